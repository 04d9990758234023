#pragma once

// What the program's upload tests share: the snapshot folder, the server's folder, a secret
// file and a free port in the run's root, and the FTP server (pyftpdlib) on that port.
#include <QDir>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

#include "tests/e2e/program_run.h"
#include "tests/upload/server_process.h"

class UploadProgram {
  protected:
    void MakeFolders(const QByteArray& secret) {
        secret_ = secret;
        folder_ = run_.Root() + QStringLiteral("/snimky");
        remote_ = run_.Root() + QStringLiteral("/server");
        ASSERT_TRUE(QDir().mkpath(folder_) && QDir().mkpath(remote_));
        secretFile_ = run_.Root() + QStringLiteral("/heslo");
        ASSERT_TRUE(WriteSecretFile(secretFile_, secret));
        port_ = FreePort();
        ASSERT_GT(port_, 0);
    }

    // pyftpdlib serving the server's folder to user "kamera" with the secret.
    std::unique_ptr<ServerProcess> StartFtpServer() {
        auto server = std::make_unique<ServerProcess>(
            QStringLiteral("/usr/bin/python3"),
            QStringList{QStringLiteral(ZORNIK_TEST_SOURCE_DIR "/upload/ftp_server.py"),
                        QString::number(port_), remote_, QStringLiteral("kamera"),
                        QString::fromLatin1(secret_)});
        server->Start(port_);
        return server;
    }

    ProgramRun run_;
    QByteArray secret_;
    QString folder_;      // the snapshots
    QString remote_;      // what the server serves
    QString secretFile_;  // HesloSoubor
    int port_ = 0;        // the server's
};
