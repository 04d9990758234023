/*
 * Runs the openssl tool to write a key and its self-signed certificate into the caller's folder,
 * and hands back both paths.
 */
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A self-signed certificate for 127.0.0.1 and its key, made by openssl in the folder.
inline void MakeTestCertificate(const QTemporaryDir& dir, QString& cert, QString& key) {
    cert = dir.filePath(QStringLiteral("cert.pem"));
    key = dir.filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                   "/CN=127.0.0.1", "-keyout", key, "-out", cert});
    // A failed ASSERT only leaves this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(openssl.waitForFinished(60000));
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().constData();
}
