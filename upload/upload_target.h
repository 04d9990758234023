#pragma once

#include <QByteArray>
#include <QString>

// Where the images go, from the settings of [ODESILANI].
struct UploadSettings {
    QString Target;      // Cil: the target folder as a URL; empty = no uploads
    QString S3Endpoint;  // S3Adresa: an S3-compatible store; empty = AWS
    QString S3Region;    // S3Oblast
    QString User;        // Uzivatel: user name or access key
    QString SecretFile;  // HesloSoubor: the file holding the password or secret key
    // SFTP's known host keys; empty: ~/.ssh/known_hosts.
    QString KnownHosts;
};

enum class UploadProtocol { Ftp, Sftp, WebDav, S3 };

// A checked target: the folder's URL ending in "/", ready for a file name to be appended.
struct UploadTarget {
    UploadProtocol Protocol = UploadProtocol::Ftp;
    QByteArray FolderUrl;   // scheme://host[:port]/path/ (S3: endpoint/bucket/prefix)
    QByteArray FolderPath;  // the path part, decoded (SFTP renames name it)
    QByteArray Region;      // S3
    QByteArray User;
    QByteArray Secret;      // never shown
    QByteArray KnownHosts;  // SFTP: the file of known host keys
    // The URL without user or secret, for messages.
    QString Shown;
};

// A target as typed, for messages and the status: without a user or password it may carry.
QString ShownTarget(const QString& target);

// The target for the settings; raises ZornikError for a URL it cannot use or a secret file it
// refuses (ReadSecretFile).
UploadTarget MakeUploadTarget(const UploadSettings& settings);
