#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "upload/transfer.h"
#include "upload/upload_queue.h"
#include "upload/upload_target.h"

// What one saved snapshot gives the uploader: absolute paths, any of them empty.
struct UploadItem {
    QStringList Archive;  // archive images: each is sent once, in order
    QString Single;       // the single image: a slot, only the newest is sent
    QString Info;         // the info file: sent after the images
};

struct UploadStatus {
    QString Target;     // the target folder's URL, without user or secret
    qint64 Queued = 0;  // files waiting, the single image and info file included
    QString LastSent;   // the file name of the last file sent, empty before the first
    QDateTime LastSentAt;
    QString LastError;      // empty while the server takes the files
    QDateTime LastErrorAt;  // when the last send failed
};

struct UploaderOptions {
    TransferLimits Limits;
    std::chrono::milliseconds FirstRetry{1000};  // doubled after each failure...
    std::chrono::milliseconds MaxRetry{300000};  // ...up to this
};

// Sends saved snapshots to the target on a thread of its own, from a queue on disk in the
// snapshot folder (UploadQueue). A failing server is retried with a growing pause; report is
// called on the uploader's thread once when the sends begin to fail (with the reason) and once
// when they work again (with an empty text). changed is called with the new status after each
// file sent, each failed send and each Enqueue, on the thread that changed it.
class Uploader {
  public:
    using Report = std::function<void(const QString& error)>;
    using Changed = std::function<void(const UploadStatus& status)>;
    // Raises ZornikError when the queue in folder cannot be opened.
    Uploader(UploadTarget target, const QString& folder, Report report,
             UploaderOptions options = {}, Changed changed = {});
    ~Uploader();
    Uploader(const Uploader&) = delete;
    Uploader& operator=(const Uploader&) = delete;

    // Queues a saved snapshot's files; never waits for the network. Raises ZornikError when
    // the queue cannot be written.
    void Enqueue(const UploadItem& item);
    UploadStatus Status();
    // Those of the archive images (absolute paths) that still wait to be sent: retention
    // keeps them.
    QSet<QString> Waiting(const QStringList& archivePaths) { return queue_.Waiting(archivePaths); }

  private:
    void run();
    bool sendNext();
    void failed(const QString& error);
    void tellChanged();

    UploadQueue queue_;
    const Report report_;
    const Changed changed_;
    const QString shown_;
    const UploaderOptions options_;
    std::atomic<bool> stop_{false};
    Transfer transfer_;

    std::mutex mutex_;
    std::condition_variable wake_;
    QString single_;  // waiting single image, empty when none
    QString info_;
    quint64 singleVersion_ = 0;
    quint64 infoVersion_ = 0;
    QString lastSent_;
    QDateTime lastSentAt_;
    QString lastError_;
    QDateTime lastErrorAt_;
    std::chrono::milliseconds pause_{0};
    std::thread thread_;  // last: starts when everything else is made
};
