// The uploader against an S3-compatible server on 127.0.0.1 that checks SigV4 signatures
// (s3_server.sh installs it from npm into the build folder once): the files arrive byte for
// byte under the prefix, and a wrong secret is refused and reported once.
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/upload/server_process.h"
#include "tests/upload/upload_fixture.h"
#include "upload/upload_target.h"
#include "upload/uploader.h"

namespace {
class S3Upload : public ::testing::Test, public UploadFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MakeFolders(QByteArray(kSecret) + "\n"));
        server_ = std::make_unique<ServerProcess>(
            QStringLiteral("/bin/sh"),
            QStringList{QStringLiteral(ZORNIK_TEST_SOURCE_DIR "/s3_server.sh"),
                        QStringLiteral(ZORNIK_NPM_DIR), QString::number(port_), remote_.path(),
                        QStringLiteral("kamery"), QStringLiteral("AKIDZORNIKTEST"),
                        QString::fromLatin1(kSecret)});
        server_->Start(port_);
    }

    UploadSettings settings() const {
        UploadSettings s;
        s.Target = QStringLiteral("s3://kamery/kam1/");
        s.S3Endpoint = QStringLiteral("http://127.0.0.1:%1").arg(port_);
        s.S3Region = QStringLiteral("eu-central-1");
        s.User = QStringLiteral("AKIDZORNIKTEST");
        s.SecretFile = secretFile_;
        return s;
    }

    // The server keeps an object's bytes in a file of its own beside its metadata.
    QByteArray stored(const QString& name) const {
        return readFile(
            remote_.filePath(QStringLiteral("kamery/kam1/%1._S3rver_object").arg(name)));
    }

    std::unique_ptr<ServerProcess> server_;
};

TEST_F(S3Upload, SignedFilesArriveWhole) {
    Reports reports;
    Uploader uploader(MakeUploadTarget(settings()), folder_, reports.callback(), QuickOptions());
    const UploadItem item = MakeSnapshotFiles(folder_, 60000);
    uploader.Enqueue(item);
    ASSERT_TRUE(waitFor([&] { return uploader.Status().Queued == 0; }))
        << uploader.Status().LastError.toStdString();
    for (const QString& path : item.Archive + QStringList{item.Single, item.Info})
        EXPECT_EQ(stored(QFileInfo(path).fileName()), readFile(path)) << path.toStdString();
    EXPECT_TRUE(reports.get().isEmpty()) << reports.get().join(u'\n').toStdString();
}

// The server computes the signature with the real secret: a request signed with another is
// refused, reported once without the secret, and the image stays queued.
TEST_F(S3Upload, WrongSecretIsRefusedAndReportedOnce) {
    writeFile(secretFile_, "not-the-secret\n");
    Reports reports;
    Uploader uploader(MakeUploadTarget(settings()), folder_, reports.callback(), QuickOptions());
    const QString report = RefusedOnce(uploader, reports, folder_);
    EXPECT_TRUE(report.contains(QStringLiteral("403"))) << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("not-the-secret")));
    EXPECT_TRUE(stored(QStringLiteral("cam-20261218010000.jpg")).isEmpty());
}
}  // namespace
