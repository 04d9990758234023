#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <mutex>
#include <optional>

// The archive images still to send, on disk beside them so that a restart or a crash loses
// none: a journal (".zornik-upload-queue") that each saved archive image is appended to, and
// the journal offset of the first one not yet sent (".zornik-upload-sent"), replaced
// atomically after each send. Once all are sent the journal is emptied, so it stays small.
// Only the head is held in memory, so memory does not grow with the queue.
// Thread-safe: the snapshot's thread appends, the uploader's thread takes from the head.
class UploadQueue {
  public:
    // Opens (or creates) the queue in folder; raises ZornikError when it cannot.
    explicit UploadQueue(const QString& folder);

    // Adds an image's absolute path at the tail.
    void Append(const QString& path);
    // The oldest image not yet sent, or none.
    std::optional<QString> Head();
    // The head was sent (or can never be): the next one becomes the head.
    void PopHead();
    // How many images wait.
    qint64 Length();
    // Those of paths that still wait to be sent (for retention): one read of the queue.
    QSet<QString> Waiting(const QStringList& paths);

  private:
    std::optional<QString> lineAt(qint64 offset, qint64* next);
    void storeSent();

    const QString journal_;
    const QString sentFile_;
    std::mutex mutex_;
    qint64 sent_ = 0;    // the journal offset of the head
    qint64 length_ = 0;  // the entries at and after sent_
};
