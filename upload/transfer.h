#pragma once

#include <QString>
#include <atomic>
#include <chrono>

#include "upload/curl_handle.h"
#include "upload/upload_target.h"

// Has libcurl sign the request for S3 (SigV4) with the target's key, secret and region. The
// payload's hash goes into headers (which must live until the request is made).
void SignForS3(CURL* curl, const UploadTarget& target, CurlList& headers,
               const QByteArray& payloadSha256Hex);

// How long a server may keep a transfer waiting before it is given up (and retried later).
struct TransferLimits {
    std::chrono::seconds Connect{10};   // to connect, TLS and SSH included
    std::chrono::seconds Response{30};  // for an answer to a command
    std::chrono::seconds Slow{30};      // below 1 byte/s for this long: hung
};

// Sends files into the target folder, one at a time, over one reused connection. Each file is
// written under a temporary name and renamed into place (an S3 PUT is atomic), so a reader of
// the remote folder never sees half a file.
class Transfer {
  public:
    // stop: when set, a transfer under way gives up at once.
    Transfer(UploadTarget target, TransferLimits limits, const std::atomic<bool>& stop);

    enum class Result { Sent, NoFile };
    // Sends the file at path as remoteName; NoFile when the local file is gone. Raises
    // ZornikError with the reason when the server refuses it or cannot be reached.
    Result Send(const QString& path, const QString& remoteName);

  private:
    void prepare();
    void perform(const QString& remoteName);
    QByteArray url(const QString& name) const;
    bool makeWebDavFolders();

    const UploadTarget target_;
    const TransferLimits limits_;
    const std::atomic<bool>& stop_;
    CurlEasy curl_;
    char error_[CURL_ERROR_SIZE] = {};
    bool folderMade_ = false;
};
