// The built program's HTTP server from outside: headless and with the window, what listens
// where, the image byte for byte, the streams, authentication, a lost camera, a port in use.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>

#include "tests/e2e/program_run.h"
#include "tests/web/http_client.h"
#include "tests/web/test_certificate.h"

namespace {

// The TCP ports the process listens on, each with its local address as /proc/net shows it
// (hex, 0100007F is 127.0.0.1).
QStringList ListeningSockets(qint64 pid) {
    // A descriptor that is a socket links to text such as "socket:[12345]", and the kernel's TCP
    // tables carry the same inode number. The inodes gathered here pick this process's rows out of
    // tables that list the sockets of the whole network namespace.
    QSet<QString> inodes;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    // These links point at no real path, and Qt lists such dangling links only with the System
    // filter.
    for (const QString& fd : fds.entryList(QDir::System)) {
        const QString target = QFileInfo(fds.filePath(fd)).symLinkTarget();
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("socket:\\[(\\d+)\\]")).match(target);
        if (m.hasMatch()) inodes.insert(m.captured(1));
    }
    QStringList listening;
    // An IPv6 listener appears only in the second table, so both are read; a table that cannot be
    // opened is skipped.
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile f(QString::fromLatin1(table));
        if (!f.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : f.readAll().split('\n')) {
            // The columns are padded with spaces, so they are collapsed before the split: 1 is the
            // local address and port, 3 the state (0A is LISTEN), 9 the inode. The heading has
            // "st" in column 3 and the empty last line has too few fields, so neither matches.
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() > 9 && fields[3] == "0A" &&
                inodes.contains(QString::fromLatin1(fields[9])))
                listening << QString::fromLatin1(fields[1]);
        }
    }
    return listening;
}

// The nice value of each of the process's threads by its name (/proc's comm), -100 where
// unreadable.
QMap<QString, int> ThreadNices(qint64 pid) {
    QMap<QString, int> nices;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        QFile stat(tasks.filePath(tid + QStringLiteral("/stat")));
        // A thread may end between the listing and the reading; it is then left out of the map.
        if (!comm.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly)) continue;
        // The thread's name stands in parentheses and may itself hold spaces or a parenthesis, so
        // the split starts after the last one. The first field left is number 3 of the line, hence
        // index 16 is number 19.
        const QStringList fields =
            QString::fromLatin1(stat.readAll()).section(u')', -1).split(u' ', Qt::SkipEmptyParts);
        bool ok = false;
        const int nice = fields.value(16).toInt(&ok);  // field 19 of the whole line
        // The name read from comm ends with a newline, which must go for lookups to match. Threads
        // of the same name share one entry, and the one read last stays.
        nices.insert(QString::fromUtf8(comm.readAll()).trimmed(), ok ? nice : -100);
    }
    return nices;
}

// One run of the program with a [WEB] section of the test's choosing. The constructor writes the
// settings before it starts the program, and the destructor ends it, so a test that stops at a
// failed assertion leaves no process behind. The interval of an hour keeps the first snapshot in
// place, which lets the tests compare served bytes with the file.
class WebRun {
  public:
    explicit WebRun(const QStringList& web, bool headless = true,
                    const QProcessEnvironment& env = {}) {
        folder_ = run.Root() + QStringLiteral("/snimky");
        QDir().mkpath(folder_);
        QStringList lines{QStringLiteral("[SNIMKY]"),      QStringLiteral("Cesta=") + folder_,
                          QStringLiteral("Interval=3600"), QStringLiteral("JedenSnimek=1"),
                          QStringLiteral("[KAMERA]"),      QStringLiteral("Index=1"),
                          QStringLiteral("Filter=0")};
        // An empty list leaves out the whole [WEB] section, not just its port.
        if (!web.isEmpty()) lines << QStringLiteral("[WEB]") << web;
        run.WriteSettings(lines);
        if (headless)
            run.StartWithoutDisplay(run.ExePath(), {QStringLiteral("--headless")}, env);
        else
            run.Start(run.ExePath(), {}, env);
    }
    ~WebRun() { run.Terminate(); }

    QString Image() const { return folder_ + QStringLiteral("/obrazek.jpg"); }
    bool WaitForSnapshot() {
        return run.WaitFor([&] { return QFileInfo::exists(Image()); });
    }
    // Empty when the file cannot be opened, so call it after WaitForSnapshot() has succeeded.
    QByteArray ImageBytes() const {
        QFile f(Image());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    ProgramRun run;

  private:
    QString folder_;
};

QString Url(int port, const char* path) {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(QLatin1String(path));
}

// An answer that is not JSON gives an empty object, whose nested lookups yield empty strings.
// Tests can therefore poll a state without checking for an answer first.
QJsonObject Status(int port, const QStringList& extra = {}) {
    return QJsonDocument::fromJson(Curl(Url(port, "/status.json"), extra).body).object();
}

}  // namespace

TEST(WebProgram, NothingListensWithoutAPort) {
    WebRun web({});
    // An empty list of sockets would also come from a program that had not started or had already
    // ended; the snapshot shows that it got to work.
    ASSERT_TRUE(web.WaitForSnapshot()) << web.run.Errors().toStdString();
    EXPECT_EQ(ListeningSockets(web.run.Process().processId()), QStringList());
}

// Loopback by default; the image is byte for byte the single image; the stream's parts are
// whole; a Basic password guards it all.
TEST(WebProgram, HeadlessServesTheSnapshotOnLoopbackWithAuthentication) {
    const int port = FreeLoopbackPort();
    QProcess hash;
    hash.start(QStringLiteral(ZORNIK_EXE), {QStringLiteral("--password-hash")});
    hash.write("tajné heslo\n");
    // Closing the channel gives the program the end of its input. The newline sent is not part of
    // the password: the logins below go without it.
    hash.closeWriteChannel();
    ASSERT_TRUE(hash.waitForFinished(30000));
    const QString passwordHash = QString::fromUtf8(hash.readAllStandardOutput()).trimmed();
    ASSERT_TRUE(passwordHash.startsWith(QStringLiteral("$y$"))) << passwordHash.toStdString();

    WebRun web({QStringLiteral("Port=%1").arg(port), QStringLiteral("Uzivatel=kamera"),
                QStringLiteral("HesloHash=") + passwordHash});
    ASSERT_TRUE(web.WaitForSnapshot()) << web.run.Errors().toStdString();
    // The image on disk does not say that the server listens yet, so this is awaited separately.
    ASSERT_TRUE(web.run.WaitFor(
        [&] { return !ListeningSockets(web.run.Process().processId()).isEmpty(); }));
    // The whole list is compared, so a further listener on another port or address fails too. The
    // port is four hex digits in upper case as in /proc: 8080 gives "0100007F:1F90".
    EXPECT_EQ(
        ListeningSockets(web.run.Process().processId()),
        QStringList{QStringLiteral("0100007F:%1").arg(port, 4, 16, QLatin1Char('0')).toUpper()});

    const QStringList auth{QStringLiteral("-u"), QStringLiteral("kamera:tajné heslo")};
    EXPECT_EQ(Curl(Url(port, "/latest.jpg")).status, 401);
    EXPECT_EQ(Curl(Url(port, "/latest.jpg"), {QStringLiteral("-u"), QStringLiteral("kamera:jiné")})
                  .status,
              401);
    const HttpAnswer latest = Curl(Url(port, "/latest.jpg"), auth);
    EXPECT_EQ(latest.status, 200);
    EXPECT_EQ(latest.body, web.ImageBytes());
    EXPECT_EQ(latest.body.size(),
              Status(port, auth)["lastSnapshot"][QStringLiteral("bytes")].toInteger());

    bool whole = false;
    const QList<QByteArray> parts =
        StreamParts(Curl(Url(port, "/stream.mjpg"), auth, 2).body, &whole);
    EXPECT_TRUE(whole);
    ASSERT_FALSE(parts.isEmpty());
    // The stream opens with the snapshot already taken; the next one is an hour away.
    EXPECT_EQ(parts.first(), web.ImageBytes());
    const QList<QByteArray> live = StreamParts(Curl(Url(port, "/live.mjpg"), auth, 3).body, &whole);
    EXPECT_TRUE(whole);
    ASSERT_FALSE(live.isEmpty()) << "the camera's live frames";
    // Live frames are not the saved snapshot, so only the JPEG start marker is checked.
    EXPECT_TRUE(live.first().startsWith("\xff\xd8"));
    EXPECT_EQ(Status(port, auth)["camera"][QStringLiteral("format")].toString(),
              QStringLiteral("MJPG 1920x1080"));
    // The ASCII start of the password is enough to find it, whatever encoding the accented letter
    // would have.
    EXPECT_FALSE(web.run.ReadSettings().contains(QStringLiteral("tajn")));

    // Serving yields to the snapshots: only the server's own thread runs at a lower priority.
    const QMap<QString, int> nices = ThreadNices(web.run.Process().processId());
    // The default of -100 makes a missing thread fail the check instead of passing for nice 0.
    EXPECT_EQ(nices.value(QStringLiteral("zornik-web"), -100), 10) << "the server's thread";
    EXPECT_EQ(nices.value(QStringLiteral("zornik"), -100), 0) << "the program's main thread";
}

TEST(WebProgram, WhileUnpluggedTheLastSnapshotIsServedAndTheStateIsLost) {
    const int port = FreeLoopbackPort();
    QTemporaryDir dir;
    // Only a path so far: the file's appearance is what unplugs the test camera, so it must not
    // exist when the program starts.
    const QString unplug = dir.filePath(QStringLiteral("odpojeno"));
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZORNIK_TEST_CAMERA_UNPLUG"), unplug);
    WebRun web({QStringLiteral("Port=%1").arg(port)}, true, env);
    ASSERT_TRUE(web.WaitForSnapshot());
    ASSERT_TRUE(web.run.WaitFor([&] { return Curl(Url(port, "/latest.jpg")).status == 200; }));
    const QByteArray before = web.ImageBytes();
    EXPECT_EQ(Status(port)["camera"][QStringLiteral("state")].toString(),
              QStringLiteral("running"));
    // Creating the empty file is the signal; the temporary object closes it at once.
    QFile(unplug).open(QIODevice::WriteOnly);
    ASSERT_TRUE(web.run.WaitFor([&] {
        return Status(port)["camera"][QStringLiteral("state")].toString() == QStringLiteral("lost");
    })) << web.run.Errors().toStdString();
    EXPECT_EQ(Curl(Url(port, "/latest.jpg")).body, before);
}

TEST(WebProgram, APortInUseIsReportedOnceAndTheProgramRunsOn) {
    // The test holds the port itself. The address is zeroed, so port 0 lets the kernel choose a
    // free one, and getsockname() then tells which. The socket stays open until the end, so the
    // port is taken for the program's whole run.
    const int taken = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(taken, 1), 0);
    socklen_t length = sizeof address;
    ::getsockname(taken, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);

    WebRun web({QStringLiteral("Port=%1").arg(port)});
    ASSERT_TRUE(web.WaitForSnapshot()) << web.run.Errors().toStdString();
    QThread::msleep(5000);  // the checks of the settings run meanwhile: nothing more is written
    const QString errors = web.run.Errors();
    EXPECT_EQ(errors.count(QStringLiteral("Webový server nemůže naslouchat")), 1)
        << errors.toStdString();
    EXPECT_TRUE(errors.contains(QString::number(port)));
    EXPECT_EQ(web.run.Process().state(), QProcess::Running);
    ::close(taken);
}

TEST(WebProgram, TheWindowServesAlike) {
    const int port = FreeLoopbackPort();
    // False starts the program with its window instead of --headless.
    WebRun web({QStringLiteral("Port=%1").arg(port)}, false);
    ASSERT_TRUE(web.WaitForSnapshot()) << web.run.Errors().toStdString();
    ASSERT_TRUE(web.run.WaitFor([&] { return Curl(Url(port, "/latest.jpg")).status == 200; }));
    EXPECT_EQ(Curl(Url(port, "/latest.jpg")).body, web.ImageBytes());
    EXPECT_EQ(Status(port)["camera"][QStringLiteral("state")].toString(),
              QStringLiteral("running"));

    // Garbage and a 200 KB header: the connection is closed, the server answers on.
    for (const QByteArray& bad :
         {QByteArray("\x01\x02 garbage\r\n\r\n"), "GET /latest.jpg HTTP/1.1\r\nHost: x\r\nX-Big: " +
                                                      QByteArray(200 * 1024, 'a') + "\r\n\r\n"}) {
        // Each bad request gets a connection of its own, since the server is expected to close it.
        RawConnection connection(port);
        ASSERT_TRUE(connection.Connected());
        connection.Send(bad);
        EXPECT_TRUE(connection.ClosedWithin(40000));
    }
    EXPECT_EQ(Curl(Url(port, "/latest.jpg")).body, web.ImageBytes());
    EXPECT_EQ(web.run.Process().state(), QProcess::Running);
}

// With a certificate the program speaks HTTPS only.
TEST(WebProgram, HttpsWithACertificate) {
    // Declared before the run, so the certificate's folder is removed only after the program has
    // ended.
    QTemporaryDir dir;
    QString cert, key;
    ASSERT_NO_FATAL_FAILURE(MakeTestCertificate(dir, cert, key));

    const int port = FreeLoopbackPort();
    WebRun web({QStringLiteral("Port=%1").arg(port), QStringLiteral("Certifikat=") + cert,
                QStringLiteral("Klic=") + key});
    ASSERT_TRUE(web.WaitForSnapshot()) << web.run.Errors().toStdString();
    const QString secure = QStringLiteral("https://127.0.0.1:%1/latest.jpg").arg(port);
    // The test's certificate is given to curl as the authority to trust, so its verification stays
    // on.
    const QStringList trust{QStringLiteral("--cacert"), cert};
    ASSERT_TRUE(web.run.WaitFor([&] { return Curl(secure, trust).status == 200; }))
        << web.run.Errors().toStdString();
    EXPECT_EQ(Curl(secure, trust).body, web.ImageBytes());
    // Status 0 stands for no HTTP answer at all, unlike a refusal such as 401.
    EXPECT_EQ(Curl(Url(port, "/latest.jpg")).status, 0) << "plain HTTP is not served";
}
