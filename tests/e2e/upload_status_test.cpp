// The built program without a display, uploading to a server on 127.0.0.1 that is down at the
// start and started later, tells the uploader's state in /status.json: the queue grows with
// the last error while the server is down, then drains to 0 with the error gone once it is up.
// FTP (pyftpdlib) and WebDAV (rclone serve webdav).
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "tests/e2e/upload_program.h"
#include "tests/web/http_client.h"

namespace {
constexpr char kSecret[] = "Stav-Heslo-31";

enum class Server { Ftp, WebDav };

class UploadStatus : public ::testing::TestWithParam<Server>, public UploadProgram {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MakeFolders(kSecret));
        webPort_ = FreePort();
        ASSERT_TRUE(port_ > 0 && webPort_ > 0 && port_ != webPort_);
        target_ =
            QStringLiteral("%1://127.0.0.1:%2/kam1/")
                .arg(GetParam() == Server::Ftp ? QStringLiteral("ftp") : QStringLiteral("http"))
                .arg(port_);
        run_.WriteSettings({QStringLiteral("[SNIMKY]"), QStringLiteral("Cesta=") + folder_,
                            QStringLiteral("Interval=1"), QStringLiteral("JedenSnimek=1"),
                            QStringLiteral("SerieSnimku=1"), QStringLiteral("[ODESILANI]"),
                            QStringLiteral("Cil=") + target_, QStringLiteral("Uzivatel=kamera"),
                            QStringLiteral("HesloSoubor=") + secretFile_, QStringLiteral("[WEB]"),
                            QStringLiteral("Port=%1").arg(webPort_)});
    }

    std::unique_ptr<ServerProcess> StartServer() {
        if (GetParam() == Server::Ftp) return StartFtpServer();
        auto server = std::make_unique<ServerProcess>(
            QStringLiteral("rclone"),
            QStringList{QStringLiteral("serve"), QStringLiteral("webdav"), QStringLiteral("--addr"),
                        QStringLiteral("127.0.0.1:%1").arg(port_), QStringLiteral("--user"),
                        QStringLiteral("kamera"), QStringLiteral("--pass"),
                        QString::fromLatin1(kSecret), QStringLiteral("--config"), QString(),
                        remote_});
        server->Start(port_);
        return server;
    }

    // The "upload" object of /status.json; empty while the server does not answer.
    QJsonObject Upload() {
        body_ = Curl(QStringLiteral("http://127.0.0.1:%1/status.json").arg(webPort_)).body;
        return QJsonDocument::fromJson(body_).object().value(QStringLiteral("upload")).toObject();
    }

    QString target_;
    int webPort_ = 0;
    QByteArray body_;  // the last /status.json
};

TEST_P(UploadStatus, QueueGrowsWithTheErrorWhileDownAndDrainsOnceUp) {
    run_.StartWithoutDisplay(run_.ExePath(), {QStringLiteral("--headless")});
    QJsonObject upload;
    // Down: each snapshot adds its archive image, the single image and the info file wait.
    ASSERT_TRUE(run_.WaitFor([&] {
        upload = Upload();
        return upload.value(QStringLiteral("queued")).toInt() >= 4 &&
               upload.value(QStringLiteral("lastError")).isObject();
    })) << body_.constData()
        << run_.Errors().toStdString();
    EXPECT_EQ(upload.value(QStringLiteral("target")).toString(), target_);
    EXPECT_TRUE(upload.value(QStringLiteral("lastUpload")).isNull()) << body_.constData();
    const QJsonObject error = upload.value(QStringLiteral("lastError")).toObject();
    EXPECT_TRUE(error.value(QStringLiteral("text")).toString().contains(target_))
        << body_.constData();
    EXPECT_TRUE(
        QDateTime::fromString(error.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs)
            .isValid())
        << body_.constData();
    const int down = upload.value(QStringLiteral("queued")).toInt();
    ASSERT_TRUE(run_.WaitFor([&] {
        return Upload().value(QStringLiteral("queued")).toInt() > down;
    })) << body_.constData();

    // Up: the queue drains while snapshots go on, the error is gone, the last file is there.
    auto server = StartServer();
    ASSERT_TRUE(run_.WaitFor([&] {
        upload = Upload();
        return upload.value(QStringLiteral("queued")).toInt() == 0 &&
               upload.value(QStringLiteral("lastError")).isNull() &&
               upload.value(QStringLiteral("lastUpload")).isObject();
    })) << body_.constData()
        << run_.Errors().toStdString();
    const QJsonObject last = upload.value(QStringLiteral("lastUpload")).toObject();
    const QString file = last.value(QStringLiteral("file")).toString();
    EXPECT_TRUE(QFile::exists(remote_ + QStringLiteral("/kam1/") + file)) << body_.constData();
    EXPECT_TRUE(
        QDateTime::fromString(last.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs)
            .isValid())
        << body_.constData();
    EXPECT_FALSE(body_.contains(kSecret));
    ASSERT_EQ(run_.Terminate(), 0) << run_.Errors().toStdString();
    EXPECT_FALSE(run_.Errors().contains(QString::fromLatin1(kSecret)));
}

INSTANTIATE_TEST_SUITE_P(Servers, UploadStatus, ::testing::Values(Server::Ftp, Server::WebDav),
                         [](const auto& info) {
                             return info.param == Server::Ftp ? "Ftp" : "WebDav";
                         });
}  // namespace
