/*
 * Checks that the server copes with wrong credentials, too many viewers, malformed requests, many
 * open connections and failed starts. The fixture tests start a server, publish a snapshot where
 * the answer needs one, and talk to it through curl or raw sockets. The WebServerStart tests build
 * servers directly, because they look at the text that Start returns: empty for success, else the
 * problem.
 */
#include <sys/socket.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "tests/web/web_fixture.h"
#include "web/password_hash.h"

namespace {
const QDateTime kSaved = QDateTime(QDate(2026, 5, 4), QTime(13, 14, 15), Qt::UTC);

// The server still answers a plain request.
bool answers(const QString& url) {
    // 503 counts as an answer too, since /latest.jpg gives it before the first snapshot. Each
    // comparison sends its own request, so a server that gives 200 is asked twice.
    return Curl(url, {}, 10).status == 503 || Curl(url, {}, 10).status == 200;
}
}  // namespace

TEST_F(WebServerTest, BasicAuthenticationGuardsEveryRoute) {
    WebConfig config;
    config.user = QStringLiteral("pozorovatel");
    config.passwordHash = HashPassword("tajné heslo");
    StartServer(config);
    server_->PublishSnapshot(TestJpeg(16, 16, 1), TestInfo(kSaved));
    // The unknown path /nothing shows that credentials are checked before the route: without them
    // it gives 401, not 404.
    for (const char* path :
         {"/", "/latest.jpg", "/status.json", "/stream.mjpg", "/live.mjpg", "/nothing"}) {
        EXPECT_EQ(Curl(Url(path)).status, 401) << path;
        // Right name with a wrong password, then a wrong name with the right password: both halves
        // have to match.
        EXPECT_EQ(Curl(Url(path), {"-u", "pozorovatel:jiné heslo"}).status, 401) << path;
        EXPECT_EQ(Curl(Url(path), {"-u", "jiný:tajné heslo"}).status, 401) << path;
    }
    const HttpAnswer in = Curl(Url("/latest.jpg"), {"-u", "pozorovatel:tajné heslo"});
    EXPECT_EQ(in.status, 200);
    EXPECT_EQ(in.body, TestJpeg(16, 16, 1));
    // Remembered credentials still need the right password.
    EXPECT_EQ(Curl(Url("/status.json"), {"-u", "pozorovatel:tajné heslo"}).status, 200);
    // One letter short of the password accepted just before; remembering the user name alone would
    // let this in.
    EXPECT_EQ(Curl(Url("/status.json"), {"-u", "pozorovatel:tajné hesl"}).status, 401);
    EXPECT_TRUE(
        Curl(Url("/status.json")).headers.value("www-authenticate").startsWith("Basic realm="));
}

TEST_F(WebServerTest, ViewersBeyondTheLimitGet503) {
    WebConfig config;
    // Both kinds of stream share this limit: one /stream.mjpg viewer and one /live.mjpg viewer
    // fill it.
    config.maxViewers = 2;
    StartServer(config);
    RawConnection a(server_->Port());
    RawConnection b(server_->Port());
    a.Send("GET /stream.mjpg HTTP/1.1\r\nHost: x\r\n\r\n");
    b.Send("GET /live.mjpg HTTP/1.1\r\nHost: x\r\n\r\n");
    QElapsedTimer clock;
    clock.start();
    // The server counts a viewer some time after the request is sent. Without this wait the third
    // request could arrive while a place is still free.
    while (server_->StreamViewers() + server_->LiveViewers() < 2 && clock.elapsed() < 10000)
        QThread::msleep(10);
    const HttpAnswer third = Curl(Url("/stream.mjpg"), {}, 5);
    EXPECT_EQ(third.status, 503);
    EXPECT_FALSE(third.headers.value("retry-after").isEmpty());
    EXPECT_EQ(Curl(Url("/status.json")).status, 200) << "other routes are not limited";
}

// Garbage, a header far too large, a body nobody asked for, a sender that stops half-way:
// each gets an error or is closed, and the server answers the next client as before.
TEST_F(WebServerTest, BadInputLeavesTheServerAnswering) {
    WebConfig config;
    // The cases without a status may end only by this timeout, so it is kept well below the 15
    // seconds that ClosedWithin allows.
    config.ioTimeoutSeconds = 2;
    StartServer(config);
    server_->PublishSnapshot(TestJpeg(16, 16, 1), TestInfo(kSaved));
    const QByteArray hugeHeader =
        "GET /latest.jpg HTTP/1.1\r\nHost: x\r\nX-Big: " + QByteArray(200 * 1024, 'a') + "\r\n\r\n";
    struct Case {
        const char* what;
        QByteArray bytes;
        // An HTTP error comes back; else the connection is closed (a request line that cannot
        // be read, a header over the HTTP library's limit: closed at once, or idle ones after
        // the timeout).
        bool expectStatus;
    };
    const QList<Case> cases{
        {"garbage", QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03 garbage\r\n\r\n"),
         false},
        {"no version", "GET /latest.jpg\r\n\r\n", true},
        {"bad method line", "GET  HTTP/1.1 /x\r\n\r\n", true},
        {"huge header", hugeHeader, false},
        {"unknown transfer encoding", "GET / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: zip\r\n\r\n",
         true},
        {"half a request", "GET /latest.jpg HTTP/1.1\r\nHost: x\r\n", false},
        {"nothing at all", "", false},
        {"a body that never comes",
         "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 100000000\r\n\r\nabc", false},
    };
    for (const Case& c : cases) {
        // The connection stays in scope until the end of the loop body, so answers() runs while
        // the test still holds it, not after letting it go.
        RawConnection bad(server_->Port());
        ASSERT_TRUE(bad.Connected());
        bad.Send(c.bytes);
        if (c.expectStatus) {
            const QByteArray answer =
                bad.ReadUntil([](const QByteArray& b) { return b.contains("\r\n\r\n"); }, 10000);
            EXPECT_TRUE(answer.startsWith("HTTP/1.1 4") || answer.startsWith("HTTP/1.1 5") ||
                        answer.startsWith("HTTP/1.0 4"))
                << c.what << ": " << answer.left(80).constData();
        } else {
            EXPECT_TRUE(bad.ClosedWithin(15000)) << c.what << " keeps its connection";
        }
        EXPECT_TRUE(answers(Url("/latest.jpg"))) << "after " << c.what;
    }
}

TEST_F(WebServerTest, ManyConnectionsAtOnce) {
    StartServer();
    server_->PublishSnapshot(TestJpeg(16, 16, 1), TestInfo(kSaved));
    std::vector<std::unique_ptr<RawConnection>> idle;
    // These connections send nothing, and the vector holds them until the test ends, so the
    // request below is served beside 200 idle clients.
    for (int i = 0; i < 200; ++i) idle.push_back(std::make_unique<RawConnection>(server_->Port()));
    EXPECT_EQ(Curl(Url("/latest.jpg"), {}, 10).status, 200);
}

TEST(WebServerStart, PortInUseIsReportedAndTheServerStaysOff) {
    WebConfig any;
    any.port = WebServer::kAnyPort;
    WebServer first(any);
    ASSERT_EQ(first.Start(), QString());
    WebConfig same;
    // Taking the port that the first server was given makes the clash certain without relying on a
    // fixed number.
    same.port = first.Port();
    WebServer second(same);
    const QString problem = second.Start();
    EXPECT_TRUE(problem.contains(QString::number(first.Port()))) << problem.toStdString();
    EXPECT_FALSE(second.Listening());
    second.PublishSnapshot(TestJpeg(8, 8, 1), TestInfo(kSaved));  // still harmless

    WebConfig nowhere;
    nowhere.port = WebServer::kAnyPort;
    nowhere.address = QStringLiteral("kamera.local");
    WebServer third(nowhere);
    EXPECT_TRUE(third.Start().contains(QStringLiteral("kamera.local")));
}

// A server ended at once after its start still stops (its loop may not have begun to run).
TEST(WebServerStart, EndedRightAfterItsStart) {
    WebConfig any;
    any.port = WebServer::kAnyPort;
    // Whether the loop has begun when the destructor runs is a matter of timing, so one round
    // could miss the early case.
    for (int i = 0; i < 50; ++i) {
        WebServer server(any);
        ASSERT_EQ(server.Start(), QString());
    }
}
