#include "upload/uploader.h"

#include <QFileInfo>

#include "common/errors.h"

Uploader::Uploader(UploadTarget target, const QString& folder, Report report,
                   UploaderOptions options, Changed changed)
    : queue_(folder),
      report_(std::move(report)),
      changed_(std::move(changed)),
      shown_(target.Shown),
      options_(options),
      transfer_(std::move(target), options.Limits, stop_),
      thread_([this] { run(); }) {}

Uploader::~Uploader() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void Uploader::Enqueue(const UploadItem& item) {
    for (const QString& path : item.Archive) queue_.Append(path);
    {
        std::lock_guard lock(mutex_);
        if (!item.Single.isEmpty()) {
            single_ = item.Single;
            ++singleVersion_;
        }
        if (!item.Info.isEmpty()) {
            info_ = item.Info;
            ++infoVersion_;
        }
    }
    wake_.notify_all();
    tellChanged();
}

UploadStatus Uploader::Status() {
    UploadStatus status;
    status.Target = shown_;
    status.Queued = queue_.Length();
    std::lock_guard lock(mutex_);
    status.Queued += (single_.isEmpty() ? 0 : 1) + (info_.isEmpty() ? 0 : 1);
    status.LastSent = lastSent_;
    status.LastSentAt = lastSentAt_;
    status.LastError = lastError_;
    status.LastErrorAt = lastErrorAt_;
    return status;
}

void Uploader::tellChanged() {
    if (changed_) changed_(Status());
}

void Uploader::run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (pause_.count() > 0) {
            // A failing server: wait, then try again whether or not new files came.
            wake_.wait_for(lock, pause_, [this] { return stop_.load(); });
            if (stop_) break;
        }
        lock.unlock();
        const bool sentOne = sendNext();
        lock.lock();
        if (!sentOne && pause_.count() == 0)
            wake_.wait(lock, [this] {
                return stop_ || !single_.isEmpty() || !info_.isEmpty() || queue_.Length() > 0;
            });
    }
}

// Sends the oldest waiting file; false when none waits or the send failed.
bool Uploader::sendNext() {
    QString path;
    bool archive = false;
    quint64 version = 0;
    QString* slot = nullptr;
    quint64* slotVersion = nullptr;
    if (auto head = queue_.Head()) {
        path = *head;
        archive = true;
    } else {
        std::lock_guard lock(mutex_);
        // The info file describes the images: it goes after them.
        if (!single_.isEmpty()) {
            slot = &single_;
            slotVersion = &singleVersion_;
        } else if (!info_.isEmpty()) {
            slot = &info_;
            slotVersion = &infoVersion_;
        } else {
            return false;
        }
        path = *slot;
        version = *slotVersion;
    }
    Transfer::Result result = Transfer::Result::NoFile;
    try {
        result = transfer_.Send(path, QFileInfo(path).fileName());
    } catch (const ZornikError& e) {
        if (stop_) return false;
        failed(e.message());
        return false;
    }
    // Sent, or the file is gone (deleted by the user): either way it no longer waits.
    if (archive) queue_.PopHead();
    bool recovered = false;
    {
        std::lock_guard lock(mutex_);
        // A newer single image or info file that came during the send waits for its own.
        if (slot && *slotVersion == version) slot->clear();
        recovered = !lastError_.isEmpty();
        lastError_.clear();
        lastErrorAt_ = {};
        if (result == Transfer::Result::Sent) {
            lastSent_ = QFileInfo(path).fileName();
            lastSentAt_ = QDateTime::currentDateTime();
        }
        pause_ = std::chrono::milliseconds(0);
    }
    if (recovered && report_) report_(QString());
    tellChanged();
    return true;
}

void Uploader::failed(const QString& error) {
    bool first = false;
    {
        std::lock_guard lock(mutex_);
        first = lastError_.isEmpty();
        lastError_ = error;
        lastErrorAt_ = QDateTime::currentDateTime();
        pause_ =
            pause_.count() == 0 ? options_.FirstRetry : std::min(pause_ * 2, options_.MaxRetry);
    }
    if (first && report_) report_(error);
    tellChanged();
}
