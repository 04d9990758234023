#pragma once

#include <QByteArray>
#include <QString>

// Keeps two copies of the program from writing into one snapshot folder, where each would
// replace the other's single image and info file and take archive names from under it: the
// copy that snapshots into a folder holds an advisory lock (flock) on it, for as long as it
// keeps using that folder. A folder that was removed and made again is locked afresh.
class FolderLock {
  public:
    enum class Claim {
        Ours,        // this copy holds the folder, or it cannot be opened (nothing to guard:
                     // the writes report the folder's own error)
        InUse,       // another copy holds it; the first refusal since it was last ours
        StillInUse,  // refused again
    };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // folder: a path of this system; empty is the current folder.
    Claim Take(const QString& folder);

    // The message for a folder another copy holds.
    static QString InUseMessage(const QString& folder);

  private:
    void release();

    int fd_ = -1;
    QByteArray path_;     // the folder held
    QByteArray refused_;  // the folder refused last, until it is ours
};
