#pragma once

#include <QByteArray>
#include <QString>

// How the HTTP server is set up.
struct WebConfig {
    int port = 0;  // 0: no server, nothing listens
    QString address = QStringLiteral("127.0.0.1");
    // Basic authentication when both are set; passwordHash is a crypt(3) hash.
    QString user;
    QByteArray passwordHash;
    // PEM files: with both set the port speaks HTTPS only.
    QString certificate;
    QString key;
    int liveFps = 5;  // the live stream's rate; 0: no live stream
    // Viewers of the two streams together; one more is answered 503.
    int maxViewers = 32;
    // A connection that waits this long for the other side (a request that does not come, a
    // viewer that does not read) is closed.
    int ioTimeoutSeconds = 30;
};
