// The uploader against a real FTP server (pyftpdlib) on 127.0.0.1: everything arrives byte
// for byte under its own name, nothing is lost while the server is down, frozen, or the
// uploader is killed mid-transfer; failures are reported once.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>

#include "common/errors.h"
#include "tests/upload/server_process.h"
#include "tests/upload/upload_fixture.h"
#include "upload/secret_file.h"
#include "upload/upload_queue.h"
#include "upload/upload_target.h"
#include "upload/uploader.h"

namespace {
class FtpUpload : public ::testing::Test, public UploadFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MakeFolders(QByteArray(kSecret) + "\nsecond line\n"));
    }

    std::unique_ptr<ServerProcess> makeServer(const QString& bytesPerSecond = {}) {
        QStringList args{QStringLiteral(ZORNIK_TEST_SOURCE_DIR "/ftp_server.py"),
                         QString::number(port_), remote_.path(), QStringLiteral("kamera"),
                         QString::fromLatin1(kSecret)};
        if (!bytesPerSecond.isEmpty()) args << bytesPerSecond;
        return std::make_unique<ServerProcess>(QStringLiteral("/usr/bin/python3"), args);
    }

    UploadSettings settings() const {
        UploadSettings s;
        s.Target = QStringLiteral("ftp://127.0.0.1:%1/kam1/").arg(port_);
        s.User = QStringLiteral("kamera");
        s.SecretFile = secretFile_;
        return s;
    }

    static UploaderOptions quick() {
        UploaderOptions options;
        options.Limits.Connect = std::chrono::seconds(3);
        options.Limits.Response = std::chrono::seconds(3);
        options.Limits.Slow = std::chrono::seconds(3);
        options.FirstRetry = std::chrono::milliseconds(200);
        options.MaxRetry = std::chrono::milliseconds(1000);
        return options;
    }

    // Archive images cam-<time>.jpg, each of its own content.
    QStringList makeImages(int count, int first = 0, qsizetype size = 20000) {
        QStringList paths;
        for (int i = first; i < first + count; ++i) {
            const QString path = QDir(folder_).filePath(
                QStringLiteral("cam-202612180100%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
            writeFile(path, randomBytes(size + i), 0644);
            paths << path;
        }
        return paths;
    }

    QString remoteFolder() const { return remote_.filePath(QStringLiteral("kam1")); }

    // Every local file arrived byte for byte, and no temporary name is left.
    bool arrived(const QStringList& paths) const {
        for (const QString& path : paths) {
            const QString there = QDir(remoteFolder()).filePath(QFileInfo(path).fileName());
            if (readFile(there) != readFile(path)) return false;
        }
        return QDir(remoteFolder())
            .entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden)
            .isEmpty();
    }
};

TEST_F(FtpUpload, SendsArchiveSingleAndInfoByteForByte) {
    auto server = makeServer();
    server->Start(port_);
    Reports reports;
    Uploader uploader(MakeUploadTarget(settings()), folder_, reports.callback(), quick());
    UploadItem item;
    item.Archive = makeImages(5);
    item.Single = QDir(folder_).filePath(QStringLiteral("cam.jpg"));
    item.Info = QDir(folder_).filePath(QStringLiteral("zornik.xml"));
    writeFile(item.Single, randomBytes(30000));
    writeFile(item.Info, "<xml/>\n");
    uploader.Enqueue(item);
    EXPECT_TRUE(waitFor([&] {
        return uploader.Status().Queued == 0 &&
               arrived(item.Archive + QStringList{item.Single, item.Info});
    }));
    EXPECT_TRUE(reports.get().isEmpty()) << reports.get().join(u'\n').toStdString();
    // The queue is emptied once all went.
    EXPECT_EQ(QFileInfo(QDir(folder_).filePath(QStringLiteral(".zornik-upload-queue"))).size(), 0);
}

// How the server fails for a while: stopped, then started again; or frozen (SIGSTOP: the hung
// transfer gives up and is retried), then continued.
enum class Outage { Stopped, Frozen };

class FtpOutage : public FtpUpload, public ::testing::WithParamInterface<Outage> {};

// Nothing lost, all in order, one report of the outage and one of its end.
TEST_P(FtpOutage, LosesNothingAndReportsOnce) {
    std::unique_ptr<ServerProcess> server;
    Reports reports;
    Uploader uploader(MakeUploadTarget(settings()), folder_, reports.callback(), quick());
    UploadItem item;
    QStringList all;
    if (GetParam() == Outage::Frozen) {
        server = makeServer();
        server->Start(port_);
        item.Archive = makeImages(2);
        all = item.Archive;
        uploader.Enqueue(item);
        ASSERT_TRUE(waitFor([&] { return uploader.Status().Queued == 0; }));
        server->Signal(SIGSTOP);
    }
    item.Archive = makeImages(3, int(all.size()));
    all += item.Archive;
    uploader.Enqueue(item);
    ASSERT_TRUE(waitFor([&] { return !uploader.Status().LastError.isEmpty(); }));
    EXPECT_TRUE(uploader.Status().LastErrorAt.isValid());
    item.Archive = makeImages(3, int(all.size()));
    all += item.Archive;
    uploader.Enqueue(item);
    QThread::sleep(2);  // several retries while it fails
    EXPECT_EQ(uploader.Status().Queued, 6);
    if (GetParam() == Outage::Frozen) {
        server->Signal(SIGCONT);
    } else {
        server = makeServer();
        server->Start(port_);
    }
    EXPECT_TRUE(waitFor([&] { return uploader.Status().Queued == 0; }));
    EXPECT_TRUE(arrived(all));
    const QStringList got = reports.get();
    ASSERT_EQ(got.size(), 2) << got.join(u'\n').toStdString();
    EXPECT_TRUE(got[0].contains(QStringLiteral("kam1"))) << got[0].toStdString();
    EXPECT_EQ(got[1], QStringLiteral("ok"));
    // The status: the error gone, the last file sent named, the target without the user.
    const UploadStatus status = uploader.Status();
    EXPECT_TRUE(status.LastError.isEmpty());
    EXPECT_FALSE(status.LastErrorAt.isValid());
    EXPECT_EQ(status.LastSent, QFileInfo(all.last()).fileName());
    EXPECT_TRUE(status.LastSentAt.isValid());
    EXPECT_EQ(status.Target, QStringLiteral("ftp://127.0.0.1:%1/kam1/").arg(port_));
}

INSTANTIATE_TEST_SUITE_P(Ftp, FtpOutage, ::testing::Values(Outage::Stopped, Outage::Frozen),
                         [](const auto& info) {
                             return info.param == Outage::Stopped ? "Stopped" : "Frozen";
                         });

// The uploader's process killed (SIGKILL) in the middle of a slow transfer, then started
// again: every image arrives once, whole, with no temporary name left.
TEST_F(FtpUpload, KilledMidTransferResumesFromDisk) {
    auto slow = makeServer(QStringLiteral("200000"));
    slow->Start(port_);
    const QStringList images = makeImages(4, 0, 600000);
    QStringList args{folder_, settings().Target, settings().User, secretFile_};
    QProcess tool;
    tool.start(QStringLiteral(ZORNIK_UPLOAD_TOOL), args + images);
    ASSERT_TRUE(tool.waitForStarted(30000));
    // Kill it once the first image is partly there.
    ASSERT_TRUE(waitFor([&] {
        return !QDir(remoteFolder())
                    .entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden)
                    .isEmpty();
    }));
    ::kill(pid_t(tool.processId()), SIGKILL);
    tool.waitForFinished(30000);
    slow->Stop();
    auto server = makeServer();
    server->Start(port_);
    QProcess again;
    again.start(QStringLiteral(ZORNIK_UPLOAD_TOOL), args);
    ASSERT_TRUE(again.waitForFinished(120000));
    EXPECT_EQ(again.readAllStandardOutput().trimmed(), "drained")
        << again.readAllStandardError().toStdString();
    EXPECT_TRUE(arrived(images));
}

// A wrong password: reported once (not once per image), the secret never in it.
TEST_F(FtpUpload, WrongPasswordIsReportedOnceWithoutTheSecret) {
    auto server = makeServer();
    server->Start(port_);
    writeFile(secretFile_, "wrong-password\n");
    Reports reports;
    Uploader uploader(MakeUploadTarget(settings()), folder_, reports.callback(), quick());
    for (int i = 0; i < 4; ++i) {
        UploadItem item;
        item.Archive = makeImages(1, i);
        uploader.Enqueue(item);
        QThread::msleep(500);
    }
    ASSERT_TRUE(waitFor([&] { return !reports.get().isEmpty(); }));
    QThread::sleep(1);
    const QStringList got = reports.get();
    ASSERT_EQ(got.size(), 1) << got.join(u'\n').toStdString();
    EXPECT_FALSE(got[0].contains(QStringLiteral("wrong-password")));
    EXPECT_EQ(uploader.Status().Queued, 4);
}

TEST(UploadSecret, RefusedWhenOthersMayReadItNamedNeverShown) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("heslo"));
    for (int mode : {0644, 0640, 0604, 0660}) {
        writeFile(path, "tajne\n", mode);
        try {
            ReadSecretFile(path);
            ADD_FAILURE() << "mode " << mode << " accepted";
        } catch (const ZornikError& e) {
            EXPECT_TRUE(e.message().contains(path)) << e.what();
            EXPECT_FALSE(e.message().contains(QStringLiteral("tajne"))) << e.what();
        }
    }
    writeFile(path, "tajne\r\nrest\n", 0600);
    EXPECT_EQ(ReadSecretFile(path), "tajne");
    writeFile(path, "\n", 0400);
    EXPECT_THROW(ReadSecretFile(path), ZornikError);
    EXPECT_THROW(ReadSecretFile(dir.filePath(QStringLiteral("none"))), ZornikError);
}

TEST(UploadTarget, UrlsOfEachProtocol) {
    struct Case {
        const char* target;
        const char* endpoint;
        UploadProtocol protocol;
        const char* folderUrl;
    };
    const Case cases[] = {
        {"ftp://127.0.0.1:2121/a/b", "", UploadProtocol::Ftp, "ftp://127.0.0.1:2121/a/b/"},
        {"ftps://host/", "", UploadProtocol::Ftp, "ftps://host/"},
        {"sftp://host:22/~/snimky/", "", UploadProtocol::Sftp, "sftp://host:22/~/snimky/"},
        {"https://dav.example/k 1/", "", UploadProtocol::WebDav, "https://dav.example/k%201/"},
        {"s3://bucket/cams/k1/", "", UploadProtocol::S3,
         "https://bucket.s3.us-east-1.amazonaws.com/cams/k1/"},
        {"s3://bucket", "http://127.0.0.1:9000", UploadProtocol::S3,
         "http://127.0.0.1:9000/bucket/"},
    };
    for (const Case& c : cases) {
        UploadSettings s;
        s.Target = QString::fromUtf8(c.target);
        s.S3Endpoint = QString::fromUtf8(c.endpoint);
        const UploadTarget t = MakeUploadTarget(s);
        EXPECT_EQ(t.Protocol, c.protocol) << c.target;
        EXPECT_EQ(t.FolderUrl, QByteArray(c.folderUrl)) << c.target;
    }
    // Refused; a password in the URL is not repeated in the message.
    for (const char* bad :
         {"", "/local/folder", "file:///etc/", "ftp://user:heslo99@host/",
          "gopher://user:heslo99@host/", "ftp:///nohost/", "ftp://user:heslo99@"}) {
        UploadSettings s;
        s.Target = QString::fromUtf8(bad);
        try {
            MakeUploadTarget(s);
            ADD_FAILURE() << bad << " accepted";
        } catch (const ZornikError& e) {
            EXPECT_FALSE(e.message().contains(QStringLiteral("heslo99"))) << e.what();
        }
    }
    EXPECT_EQ(ShownTarget(QStringLiteral(" ftp://user:heslo99@host:21/a/ ")),
              QStringLiteral("ftp://host:21/a/"));
}

// The queue on disk: order kept across a reopen, a line cut by a crash ignored.
TEST(UploadQueueFile, SurvivesReopenAndCutLine) {
    QTemporaryDir dir;
    {
        UploadQueue queue(dir.path());
        queue.Append(QStringLiteral("/a/1.jpg"));
        queue.Append(QStringLiteral("/a/2 %\n.jpg"));
        queue.Append(QStringLiteral("/a/3.jpg"));
        queue.PopHead();
    }
    QFile journal(QDir(dir.path()).filePath(QStringLiteral(".zornik-upload-queue")));
    ASSERT_TRUE(journal.open(QIODevice::Append));
    journal.write("/a/4.j");  // cut mid-line
    journal.close();
    UploadQueue queue(dir.path());
    EXPECT_EQ(queue.Length(), 2);
    EXPECT_EQ(queue.Head(), QStringLiteral("/a/2 %\n.jpg"));
    EXPECT_EQ(queue.Waiting({QStringLiteral("/a/1.jpg"), QStringLiteral("/a/3.jpg")}),
              QSet<QString>{QStringLiteral("/a/3.jpg")});
    queue.PopHead();
    queue.PopHead();
    EXPECT_EQ(queue.Length(), 0);
    EXPECT_FALSE(queue.Head());
}
}  // namespace
