/*
 * Sends files one at a time over a single reused curl handle. For FTP, SFTP and WebDAV a file goes
 * up under a temporary name and is renamed once it is complete, so the final name doesn't show a
 * half-sent file; S3 gets the final name directly. Each request follows the same steps: prepare
 * clears the handle and sets the common options, the caller adds its own, and the request is run,
 * mostly by perform, which turns a failure into an exception. A shared stop flag, polled by curl
 * while it works, aborts the running request.
 */
#include "upload/transfer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <cstdio>
#include <memory>
#include <new>

#include "common/errors.h"

namespace {
struct FileClose {
    void operator()(FILE* f) const { std::fclose(f); }
};
using CFile = std::unique_ptr<FILE, FileClose>;

// A value other than 0 makes curl abort the transfer, which perform then reports like any other
// failure. The pointer is the stop flag set in prepare, so the flag must outlive the Transfer.
int progress(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

// Returning the full byte count tells curl that the data was taken; a smaller one would fail the
// transfer. Without this callback curl would write server replies to standard output.
size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

// A temporary name in the same folder, hidden, that no image name can take.
QString temporaryName(const QString& name) { return u'.' + name + QStringLiteral(".part"); }

QByteArray sha256Hex(FILE* file) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        hash.addData({buffer, qsizetype(n)});
    // curl uploads from this same FILE afterwards; without the rewind it would start at the end
    // and find nothing to send.
    std::rewind(file);
    return hash.result().toHex();
}

// The quoted path form that libcurl's SFTP commands take.
QByteArray sftpQuoted(const QByteArray& path) {
    QByteArray quoted = path;
    // Backslashes are doubled first. In the other order, the backslash put before a quote would
    // itself be doubled: a"b has to become a\"b.
    quoted.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + quoted + '"';
}
}  // namespace

void SignForS3(CURL* curl, const UploadTarget& target, CurlList& headers,
               const QByteArray& payloadSha256Hex) {
    // curl signs with this header's value as the payload hash but does not add it; the stores
    // refuse a request without it.
    headers.Append(("x-amz-content-sha256: " + payloadSha256Hex).constData());
    // curl keeps only the pointer to the list, so headers must live until the request has run.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl, CURLOPT_USERNAME, target.User.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, target.Secret.constData());
    // String options are copied by curl, so this temporary may end with the statement.
    curl_easy_setopt(curl, CURLOPT_AWS_SIGV4, ("aws:amz:" + target.Region + ":s3").constData());
}

Transfer::Transfer(UploadTarget target, TransferLimits limits, const std::atomic<bool>& stop)
    : target_(std::move(target)), limits_(limits), stop_(stop) {
    CurlGlobalInit();
    curl_.reset(curl_easy_init());
    if (!curl_) throw std::bad_alloc();
}

QByteArray Transfer::url(const QString& name) const {
    const QByteArray utf8 = name.toUtf8();
    // Escapes the name as one path segment: "a b.jpg" becomes "a%20b.jpg", and a slash in it would
    // become %2F. The result is joined straight to FolderUrl, which therefore has to end in a
    // slash.
    std::unique_ptr<char, decltype(&curl_free)> escaped(
        curl_easy_escape(curl_.get(), utf8.constData(), int(utf8.size())), &curl_free);
    if (!escaped) throw std::bad_alloc();
    return target_.FolderUrl + escaped.get();
}

void Transfer::prepare() {
    CURL* c = curl_.get();
    // Drops the options of the previous request, among them its method and its pointers to lists
    // and files that no longer exist, but keeps open connections for reuse. Everything needed has
    // to be set again after it.
    curl_easy_reset(c);
    error_[0] = 0;
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_);
    // Keeps curl from using signals for its timeouts, which would disturb a program with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(limits_.Connect.count()));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(limits_.Response.count()));
    // Together with the next option: a transfer that stays below 1 byte a second for the Slow
    // limit is given up. There is no limit on the total time, so a slow but moving upload may
    // finish.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(limits_.Slow.count()));
    // Progress is off by default, and the stop flag would then not be polled.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &stop_);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp,ftps,sftp,http,https");
    curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
    // A reused FTP control connection waited about a second before each new data connection
    // (measured against pyftpdlib: 200-400 ms a file against 15 ms with a fresh login).
    if (target_.Protocol == UploadProtocol::Ftp) curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
    if (!target_.User.isEmpty()) curl_easy_setopt(c, CURLOPT_USERNAME, target_.User.constData());
    if (!target_.Secret.isEmpty())
        curl_easy_setopt(c, CURLOPT_PASSWORD, target_.Secret.constData());
    if (target_.Protocol == UploadProtocol::Sftp) {
        // Only a host key listed in known_hosts is accepted: without a key callback libcurl
        // refuses an unknown or changed one.
        curl_easy_setopt(c, CURLOPT_SSH_KNOWNHOSTS, target_.KnownHosts.constData());
        // Only password login is tried, not keys or an agent.
        curl_easy_setopt(c, CURLOPT_SSH_AUTH_TYPES, long(CURLSSH_AUTH_PASSWORD));
    }
}

void Transfer::perform(const QString& remoteName) {
    CURL* c = curl_.get();
    const CURLcode code = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // curl counts an HTTP reply such as 403 as a completed transfer, so for WebDAV and S3 the
    // status must be checked too. For FTP and SFTP curl's own code decides.
    const bool http =
        target_.Protocol == UploadProtocol::WebDav || target_.Protocol == UploadProtocol::S3;
    if (code == CURLE_OK && (!http || (status >= 200 && status < 300))) return;
    QString reason;
    if (code != CURLE_OK)
        reason = QString::fromUtf8(error_[0] ? error_ : curl_easy_strerror(code)).trimmed();
    else
        reason = QCoreApplication::translate("Upload", "server odpověděl %1").arg(status);
    throw ZornikError(QCoreApplication::translate("Upload", "Soubor %1 nelze odeslat na %2: %3")
                          .arg(remoteName, target_.Shown, reason));
}

// Send keeps the result in folderMade_: after true, later files skip these requests; after false,
// the next file tries them again.
bool Transfer::makeWebDavFolders() {
    CURL* c = curl_.get();
    const QByteArray& folder = target_.FolderUrl;
    // Each folder of the path from the top: "made" (201) and "there already" (405) both do.
    const qsizetype pathStart = folder.indexOf('/', folder.indexOf("://") + 3);
    for (qsizetype at = folder.indexOf('/', pathStart + 1); at > 0;
         at = folder.indexOf('/', at + 1)) {
        prepare();
        const QByteArray part = folder.left(at + 1);
        curl_easy_setopt(c, CURLOPT_URL, part.constData());
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "MKCOL");
        curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
        const CURLcode code = curl_easy_perform(c);
        long status = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        // On a failure the PUT that follows says why, in the same words as any other.
        if (code != CURLE_OK || (status >= 300 && status != 405)) return false;
    }
    return true;
}

Transfer::Result Transfer::Send(const QString& path, const QString& remoteName) {
    CFile file(std::fopen(QFile::encodeName(path).constData(), "rb"));
    // A file that can't be opened is a result for the caller to handle, not an exception as for a
    // failed upload.
    if (!file) return Result::NoFile;
    std::fseek(file.get(), 0, SEEK_END);
    const curl_off_t size = std::ftell(file.get());
    std::rewind(file.get());

    CURL* c = curl_.get();
    const QString temporary = temporaryName(remoteName);
    const QByteArray finalUrl = url(remoteName);
    const bool direct = target_.Protocol == UploadProtocol::S3;
    // An S3 store shows an object only once its upload is complete, so it needs no temporary name.
    const QByteArray putUrl = direct ? finalUrl : url(temporary);
    // A WebDAV server makes no folders on a PUT: the first send makes the target's.
    if (target_.Protocol == UploadProtocol::WebDav && !folderMade_)
        folderMade_ = makeWebDavFolders();
    // Has to come after the folders are made, since those requests leave their MKCOL options on
    // the handle.
    prepare();
    curl_easy_setopt(c, CURLOPT_URL, putUrl.constData());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    // With no read callback set, curl reads this FILE itself with fread.
    curl_easy_setopt(c, CURLOPT_READDATA, file.get());
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, size);

    // Both lists are declared outside the switch because curl uses them during perform, after the
    // cases have ended.
    CurlList commands;
    CurlList headers;
    switch (target_.Protocol) {
        case UploadProtocol::Ftp: {
            // After the upload libcurl stands in the target folder: plain names rename there.
            commands.Append(("RNFR " + temporary.toUtf8()).constData());
            commands.Append(("RNTO " + remoteName.toUtf8()).constData());
            // These commands run only if the upload succeeded, and a refused rename makes perform
            // fail as well.
            curl_easy_setopt(c, CURLOPT_POSTQUOTE, commands.get());
            break;
        }
        case UploadProtocol::Sftp: {
            const QByteArray folder = target_.FolderPath;
            // The SFTP rename takes full paths on the server, quoted but not percent-escaped, so
            // it is built from FolderPath instead of the URL.
            commands.Append(("rename " + sftpQuoted(folder + temporary.toUtf8()) + ' ' +
                             sftpQuoted(folder + remoteName.toUtf8()))
                                .constData());
            curl_easy_setopt(c, CURLOPT_POSTQUOTE, commands.get());
            break;
        }
        case UploadProtocol::WebDav:
            break;
        case UploadProtocol::S3: {
            // The hash goes into the signed header, so the whole file is read once before the
            // upload begins.
            SignForS3(c, target_, headers, sha256Hex(file.get()));
            break;
        }
    }
    perform(remoteName);

    if (target_.Protocol == UploadProtocol::WebDav) {
        // The rename is a request of its own here; the reset removes the upload options that would
        // otherwise send the file again.
        prepare();
        CurlList moveHeaders;
        moveHeaders.Append(("Destination: " + finalUrl).constData());
        // Lets the move replace an image of that name, so sending the same file twice succeeds.
        moveHeaders.Append("Overwrite: T");
        curl_easy_setopt(c, CURLOPT_URL, putUrl.constData());
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "MOVE");
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, moveHeaders.get());
        perform(remoteName);
    }
    return Result::Sent;
}
