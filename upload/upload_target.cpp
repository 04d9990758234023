/*
 * Turns the upload settings into the UploadTarget that transfers work from, and makes target texts
 * fit to show. MakeUploadTarget checks the address first, picks the protocol from its scheme, then
 * fills in the login, secret and known hosts file. The folder URL comes last: S3 builds an HTTP
 * address from bucket, region or endpoint, the others keep the URL given. A target that does not
 * fit raises ZornikError, its text passed through ShownTarget first.
 */
#include "upload/upload_target.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUrl>

#include "common/errors.h"
#include "upload/secret_file.h"

namespace {
// An empty path becomes "/", and one that already ends in a slash is left alone.
QString withSlash(QString path) {
    if (!path.endsWith(u'/')) path += u'/';
    return path;
}
}  // namespace

QString ShownTarget(const QString& target) {
    const QString text = target.trimmed();
    const QUrl url(text, QUrl::TolerantMode);
    if (url.isValid() && !url.host().isEmpty()) return url.toString(QUrl::RemoveUserInfo);
    // Not a URL that can be taken apart: whatever stands before an "@" may be a password.
    const qsizetype at = text.lastIndexOf(u'@');
    // The last "@" counts, since a password may hold one itself: "me:a@b@host" gives "host".
    return at < 0 ? text : text.mid(at + 1);
}

UploadTarget MakeUploadTarget(const UploadSettings& settings) {
    const QString text = settings.Target.trimmed();
    const QUrl url(text, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    const QString bad = QCoreApplication::translate(
        "Upload",
        "Cíl odesílání %1 není platná adresa (ftp://, ftps://, sftp://, "
        "http://, https:// nebo s3://)");
    // A login inside the address is refused, as user and secret come from their own settings. A
    // query or fragment would get in the way of a folder path.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() ||
        url.hasFragment())
        throw ZornikError(bad.arg(ShownTarget(text)));
    UploadTarget target;
    // ftp and ftps share a protocol value, as do http and https; the difference lives on in the
    // scheme kept in FolderUrl.
    if (scheme == u"ftp" || scheme == u"ftps")
        target.Protocol = UploadProtocol::Ftp;
    else if (scheme == u"sftp")
        target.Protocol = UploadProtocol::Sftp;
    else if (scheme == u"http" || scheme == u"https")
        target.Protocol = UploadProtocol::WebDav;
    else if (scheme == u"s3")
        target.Protocol = UploadProtocol::S3;
    else
        throw ZornikError(bad.arg(ShownTarget(text)));

    // Decoded, with a slash at the end: "/a%20b" becomes "/a b/", and an address without a path
    // gives "/".
    const QString path = withSlash(url.path(QUrl::FullyDecoded));
    target.FolderPath = path.toUtf8();
    target.User = settings.User.toUtf8();
    // Without a secret file the secret stays as UploadTarget sets it up; an error from reading the
    // file passes on to the caller.
    if (!settings.SecretFile.isEmpty()) target.Secret = ReadSecretFile(settings.SecretFile);
    target.KnownHosts = QFile::encodeName(
        settings.KnownHosts.isEmpty() ? QDir::home().filePath(QStringLiteral(".ssh/known_hosts"))
                                      : settings.KnownHosts);

    if (target.Protocol == UploadProtocol::S3) {
        // A region of blanks counts as none. The value is used twice, in Region and in the default
        // host name below.
        const QString region = settings.S3Region.trimmed().isEmpty() ? QStringLiteral("us-east-1")
                                                                     : settings.S3Region.trimmed();
        target.Region = region.toUtf8();
        const QString bucket = url.host();
        const QString prefix = path.mid(1);  // without the leading "/"
        QString folder;
        if (settings.S3Endpoint.trimmed().isEmpty()) {
            folder = QStringLiteral("https://%1.s3.%2.amazonaws.com/").arg(bucket, region);
        } else {
            const QUrl endpoint(settings.S3Endpoint.trimmed(), QUrl::StrictMode);
            if (!endpoint.isValid() || endpoint.host().isEmpty() ||
                (endpoint.scheme() != u"http" && endpoint.scheme() != u"https"))
                throw ZornikError(
                    QCoreApplication::translate(
                        "Upload", "Adresa S3 %1 není platná adresa http:// nebo https://")
                        .arg(settings.S3Endpoint));
            // Path-style: the bucket as the first folder, as every compatible store accepts.
            folder = withSlash(endpoint.toString(QUrl::StripTrailingSlash)) + bucket + u'/';
        }
        target.FolderUrl = QUrl(folder + prefix).toEncoded();
        if (!target.FolderUrl.endsWith('/')) target.FolderUrl += '/';
    } else {
        target.FolderUrl = url.toEncoded();
        if (!target.FolderUrl.endsWith('/')) target.FolderUrl += '/';
    }
    target.Shown = QString::fromUtf8(target.FolderUrl);
    return target;
}
