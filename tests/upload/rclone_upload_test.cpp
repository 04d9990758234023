// The uploader against `rclone serve sftp` and `rclone serve webdav` on 127.0.0.1: files
// arrive whole under their names through a temporary name and a rename (SFTP) or MOVE
// (WebDAV); an unknown SFTP host key and a wrong password are refused and reported.
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/upload/server_process.h"
#include "tests/upload/upload_fixture.h"
#include "upload/upload_target.h"
#include "upload/uploader.h"

namespace {
class RcloneUpload : public ::testing::TestWithParam<UploadProtocol>, public UploadFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MakeFolders(QByteArray(kSecret) + "\n"));
        knownHosts_ = local_.filePath(QStringLiteral("known_hosts"));
        writeFile(knownHosts_, "");
        QStringList args{sftp() ? QStringLiteral("sftp") : QStringLiteral("webdav"),
                         QStringLiteral("--addr"),
                         QStringLiteral("127.0.0.1:%1").arg(port_),
                         QStringLiteral("--user"),
                         QStringLiteral("kamera"),
                         QStringLiteral("--pass"),
                         QString::fromLatin1(kSecret),
                         QStringLiteral("--config"),
                         QString(),
                         QStringLiteral("--dir-cache-time"),
                         QStringLiteral("1s")};
        if (sftp()) {
            const QString key = local_.filePath(QStringLiteral("hostkey"));
            ASSERT_EQ(RunProcess(QStringLiteral("ssh-keygen"),
                                 {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("rsa"),
                                  QStringLiteral("-b"), QStringLiteral("2048"),
                                  QStringLiteral("-m"), QStringLiteral("PEM"), QStringLiteral("-N"),
                                  QString(), QStringLiteral("-f"), key}),
                      0);
            const QList<QByteArray> pub = readFile(key + QStringLiteral(".pub")).split(' ');
            ASSERT_GE(pub.size(), 2);
            hostLine_ = QStringLiteral("[127.0.0.1]:%1 ").arg(port_).toUtf8() + pub[0] + ' ' +
                        pub[1] + '\n';
            args << QStringLiteral("--key") << key;
        }
        args << remote_.path();
        server_ = std::make_unique<ServerProcess>(QStringLiteral("rclone"),
                                                  QStringList{QStringLiteral("serve")} + args);
        server_->Start(port_);
    }

    bool sftp() const { return GetParam() == UploadProtocol::Sftp; }

    UploadSettings settings() const {
        UploadSettings s;
        // The server's folder is the root of what it serves.
        s.Target = QStringLiteral("%1://127.0.0.1:%2/kam1/")
                       .arg(sftp() ? QStringLiteral("sftp") : QStringLiteral("http"))
                       .arg(port_);
        s.User = QStringLiteral("kamera");
        s.SecretFile = secretFile_;
        s.KnownHosts = knownHosts_;
        return s;
    }

    QString there(const QString& name) const {
        return QDir(remote_.filePath(QStringLiteral("kam1"))).filePath(name);
    }

    QString knownHosts_;
    QByteArray hostLine_;
    std::unique_ptr<ServerProcess> server_;
};

// Archive images, then the single image twice (the second replaces the first) and the info
// file: each arrives byte for byte, no temporary name is left.
TEST_P(RcloneUpload, SendsAndReplacesWholeFiles) {
    writeFile(knownHosts_, hostLine_);
    Reports reports;
    Uploader uploader(MakeUploadTarget(settings()), folder_, reports.callback(), QuickOptions());
    const UploadItem item = MakeSnapshotFiles(folder_, 50000);
    uploader.Enqueue(item);
    ASSERT_TRUE(waitFor([&] { return uploader.Status().Queued == 0; }))
        << uploader.Status().LastError.toStdString();
    writeFile(item.Single, randomBytes(40001));
    uploader.Enqueue({{}, item.Single, {}});
    ASSERT_TRUE(waitFor([&] { return uploader.Status().Queued == 0; }));
    for (const QString& path : item.Archive + QStringList{item.Single, item.Info})
        EXPECT_EQ(readFile(there(QFileInfo(path).fileName())), readFile(path))
            << path.toStdString();
    EXPECT_TRUE(QDir(remote_.filePath(QStringLiteral("kam1")))
                    .entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden)
                    .isEmpty());
    EXPECT_TRUE(reports.get().isEmpty()) << reports.get().join(u'\n').toStdString();
}

// A refusal (an unknown host key, a wrong password) is reported once and nothing is sent.
TEST_P(RcloneUpload, RefusalIsReportedOnce) {
    if (sftp())
        writeFile(knownHosts_, "");  // the server's key unknown
    else
        writeFile(secretFile_, "wrong\n");
    Reports reports;
    Uploader uploader(MakeUploadTarget(settings()), folder_, reports.callback(), QuickOptions());
    EXPECT_FALSE(RefusedOnce(uploader, reports, folder_).contains(QString::fromLatin1(kSecret)));
    EXPECT_FALSE(QFile::exists(there(QStringLiteral("cam-20261218010000.jpg"))));
}

INSTANTIATE_TEST_SUITE_P(Rclone, RcloneUpload,
                         ::testing::Values(UploadProtocol::Sftp, UploadProtocol::WebDav),
                         [](const auto& info) {
                             return info.param == UploadProtocol::Sftp ? "Sftp" : "WebDav";
                         });
}  // namespace
