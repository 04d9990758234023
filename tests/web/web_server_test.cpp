/*
 * Checks what a client sees on the plain routes: the snapshot with its cache headers, the status
 * document, the page and the refusals. The fixture tests start a server, change its state through
 * its own methods or the shared sections_, and read the result back over HTTP. Requests before and
 * after a change are compared, so the order of the calls is part of the test.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <future>

#include "tests/web/web_fixture.h"

namespace {
// Whole seconds in UTC, because HTTP dates carry no fraction; the Last-Modified check spells out
// this same instant.
const QDateTime kSaved = QDateTime(QDate(2026, 5, 4), QTime(13, 14, 15), Qt::UTC);
}  // namespace

TEST(WebServerOff, NothingListensWithoutAPort) {
    // Start returns an empty string here as well, since being off is not a problem. Listening is
    // what tells an idle server from a running one.
    WebServer server(WebConfig{});
    EXPECT_EQ(server.Start(), QString());
    EXPECT_FALSE(server.Listening());
    server.PublishSnapshot(TestJpeg(8, 8, 1), TestInfo(kSaved));  // harmless while off
    EXPECT_FALSE(server.WantsLiveFrame());
}

TEST_F(WebServerTest, LatestIsTheSnapshotAsSavedWithCacheHeaders) {
    StartServer();
    HttpAnswer before = Curl(Url("/latest.jpg"));
    // The route exists but has nothing to give yet, so the client is told to come back later
    // instead of getting 404.
    EXPECT_EQ(before.status, 503);
    EXPECT_FALSE(before.headers.value("retry-after").isEmpty());

    const QByteArray jpeg = TestJpeg(64, 48, 10);
    server_->PublishSnapshot(jpeg, TestInfo(kSaved));
    HttpAnswer got = Curl(Url("/latest.jpg"));
    ASSERT_EQ(got.status, 200) << got.error.constData();
    // Compared byte for byte: a server that encoded the picture again would fail here.
    EXPECT_EQ(got.body, jpeg);
    EXPECT_EQ(got.headers.value("content-type"), "image/jpeg");
    // no-cache lets a client keep the picture but makes it ask before each reuse, which the 304
    // answers below keep cheap.
    EXPECT_EQ(got.headers.value("cache-control"), "no-cache");
    EXPECT_EQ(got.headers.value("last-modified"), "Mon, 04 May 2026 13:14:15 GMT");
    const QByteArray etag = got.headers.value("etag");
    // The quotes are part of an HTTP entity tag, so the value goes back in If-None-Match just as
    // it came.
    ASSERT_TRUE(etag.startsWith('"') && etag.endsWith('"')) << etag.constData();

    EXPECT_EQ(
        Curl(Url("/latest.jpg"), {"-H", "If-None-Match: " + QString::fromLatin1(etag)}).status,
        304);
    // An equal time counts as not modified: for a snapshot of 13:14:15 the date 13:14:15 gives
    // 304, while 13:14:14 gives 200.
    EXPECT_EQ(
        Curl(Url("/latest.jpg"), {"-H", "If-Modified-Since: Mon, 04 May 2026 13:14:15 GMT"}).status,
        304);
    EXPECT_EQ(
        Curl(Url("/latest.jpg"), {"-H", "If-Modified-Since: Mon, 04 May 2026 13:14:14 GMT"}).status,
        200);
    // With -I curl sends HEAD: the length of the picture is still told, but no body follows.
    HttpAnswer head = Curl(Url("/latest.jpg"), {"-I"});
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.headers.value("content-length").toInt(), jpeg.size());
    EXPECT_TRUE(head.body.isEmpty());

    // A new snapshot: new bytes, a new tag, and the old tag no longer matches.
    const QByteArray next = TestJpeg(64, 48, 90);
    server_->PublishSnapshot(next, TestInfo(kSaved.addSecs(15)));
    HttpAnswer again =
        Curl(Url("/latest.jpg"), {"-H", "If-None-Match: " + QString::fromLatin1(etag)});
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body, next);
    EXPECT_NE(again.headers.value("etag"), etag);
}

TEST_F(WebServerTest, StatusTellsCameraSnapshotAndErrors) {
    StartServer();
    // Asks anew on each call, so before and after are separate documents. EXPECT is needed here
    // because ASSERT does not compile in a function that returns a value.
    auto status = [&] {
        const HttpAnswer answer = Curl(Url("/status.json"));
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.headers.value("content-type"), "application/json");
        return QJsonDocument::fromJson(answer.body).object();
    };
    QJsonObject before = status();
    // A missing key would be undefined, not null, so this also shows that the key is present
    // before the first snapshot.
    EXPECT_TRUE(before.value(QStringLiteral("lastSnapshot")).isNull());
    EXPECT_EQ(before.value(QStringLiteral("camera"))[QStringLiteral("state")].toString(),
              QStringLiteral("absent"));

    // The quotes in the name, and the markup in the error text below, check that JSON escaping
    // brings them back unchanged.
    server_->SetCamera(QStringLiteral("Kamera \"1\""), CameraState::Running,
                       QStringLiteral("MJPG 1920x1080"));
    const QByteArray jpeg = TestJpeg(64, 48, 3);
    server_->PublishSnapshot(jpeg, TestInfo(kSaved));
    server_->SetCamera(QStringLiteral("Kamera \"1\""), CameraState::Lost,
                       QStringLiteral("MJPG 1920x1080"));
    server_->SetErrors({QStringLiteral("Kamera ztracena </script>")});
    // The server was built with this same object, so a section shows up under its name without a
    // call on the server.
    sections_->Set(QStringLiteral("upload"),
                   QJsonObject{{QStringLiteral("state"), QStringLiteral("ok")}});
    sections_->Set(QStringLiteral("other"), QJsonValue::Null);
    QJsonObject after = status();
    const QJsonObject camera = after.value(QStringLiteral("camera")).toObject();
    EXPECT_EQ(camera.value(QStringLiteral("name")).toString(), QStringLiteral("Kamera \"1\""));
    EXPECT_EQ(camera.value(QStringLiteral("state")).toString(), QStringLiteral("lost"));
    EXPECT_EQ(camera.value(QStringLiteral("format")).toString(), QStringLiteral("MJPG 1920x1080"));
    const QJsonObject last = after.value(QStringLiteral("lastSnapshot")).toObject();
    EXPECT_EQ(
        QDateTime::fromString(last.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs),
        kSaved);
    EXPECT_EQ(last.value(QStringLiteral("file")).toString(),
              QStringLiteral("/srv/cam/obrazek.jpg"));
    // TestInfo is not given the JPEG, so this size has to come from the bytes that were published.
    EXPECT_EQ(last.value(QStringLiteral("bytes")).toInteger(), jpeg.size());
    EXPECT_EQ(last.value(QStringLiteral("width")).toInt(), 64);
    EXPECT_EQ(last.value(QStringLiteral("height")).toInt(), 48);
    EXPECT_EQ(after.value(QStringLiteral("snapshots")).toInt(), 1);
    EXPECT_EQ(after.value(QStringLiteral("errors")).toArray(),
              QJsonArray{QStringLiteral("Kamera ztracena </script>")});
    EXPECT_EQ(after.value(QStringLiteral("upload"))[QStringLiteral("state")].toString(),
              QStringLiteral("ok"));
    EXPECT_TRUE(after.contains(QStringLiteral("other")));
    EXPECT_TRUE(after.value(QStringLiteral("other")).isNull());
    // While the camera is lost the last good snapshot is still served.
    EXPECT_EQ(Curl(Url("/latest.jpg")).body, jpeg);
}

TEST_F(WebServerTest, OnlyTheFiveRoutesAndOnlyGetOrHead) {
    StartServer();
    server_->PublishSnapshot(TestJpeg(16, 16, 1), TestInfo(kSaved));
    struct Case {
        const char* path;
        QStringList extra;
        int status;
    };
    // A query does not affect the match, but letter case and a trailing slash do. --path-as-is
    // keeps curl from folding the dot segments itself, so the server gets them as written. A known
    // path with a wrong method gives 405, not 404.
    const QList<Case> cases{
        {"/", {}, 200},
        {"/status.json", {}, 200},
        {"/latest.jpg?t=123", {}, 200},
        {"/index.html", {}, 404},
        {"/latest.jpg/", {}, 404},
        {"/latest.JPG", {}, 404},
        {"/../../../../etc/passwd", {"--path-as-is"}, 404},
        {"/%2e%2e/etc/passwd", {"--path-as-is"}, 404},
        {"/latest.jpg", {"-X", "POST", "--data", "x"}, 405},
        {"/latest.jpg", {"-X", "PUT", "--data", "x"}, 405},
        {"/", {"-X", "DELETE"}, 405},
        {"/stream.mjpg", {"-X", "OPTIONS"}, 405},
    };
    for (const Case& c : cases) {
        const HttpAnswer answer = Curl(Url(c.path), c.extra);
        EXPECT_EQ(answer.status, c.status) << c.path << " " << c.extra.join(' ').toStdString();
        // HTTP requires a 405 answer to list the permitted methods in Allow.
        if (c.status == 405) {
            EXPECT_EQ(answer.headers.value("allow"), "GET, HEAD");
        }
    }
    const HttpAnswer page = Curl(Url("/"));
    EXPECT_EQ(page.headers.value("content-type"), "text/html; charset=utf-8");
    EXPECT_TRUE(page.body.contains("status.json"));
    EXPECT_FALSE(page.body.contains("http://")) << "the page loads nothing from elsewhere";
}
