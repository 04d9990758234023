#include "snapshot/folder_lock.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Whether the open folder is still the one the path names.
bool stillThere(int fd, const QByteArray& path) {
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}
}  // namespace

FolderLock::~FolderLock() { release(); }

void FolderLock::release() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor drops the lock
    fd_ = -1;
    path_.clear();
}

FolderLock::Claim FolderLock::Take(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
    if (fd_ >= 0 && path == path_ && stillThere(fd_, path)) return Claim::Ours;
    release();
    // Close-on-exec: a program the snapshot starts must not keep the folder locked.
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Claim::Ours;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        if (!busy) return Claim::Ours;  // a file system without locks: nothing to guard
        const bool first = refused_ != path;
        refused_ = path;
        return first ? Claim::InUse : Claim::StillInUse;
    }
    fd_ = fd;
    path_ = path;
    refused_.clear();
    return Claim::Ours;
}

QString FolderLock::InUseMessage(const QString& folder) {
    return QCoreApplication::translate(
               "FolderLock",
               "Do složky %1 ukládá snímky jiná spuštěná kopie programu Zornik; "
               "tato kopie do ní nic nezapíše, dokud ji ta druhá neuvolní.")
        .arg(folder.isEmpty() ? QStringLiteral(".") : folder);
}
