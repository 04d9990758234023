#include "snapshot/replacing_file.h"

#include "common/own_temporary.h"

#include <QFile>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A link that this program's user or root made: a user's own set-up, not one planted by
// someone else who may write into the folder.
bool trustedLink(const struct stat& st) { return st.st_uid == ::geteuid() || st.st_uid == 0; }

// The file a chain of trusted symbolic links ends at (the path itself when it is no link), also
// when that file does not exist yet: replacing it keeps the links pointing at the new file.
// The chain stops at a link that is not trusted, which is then replaced as a name.
QByteArray followOwnLinks(QByteArray path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode) || !trustedLink(st))
            return path;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.constData(), target, sizeof target);
        if (n <= 0 || n == sizeof target) return path;
        QByteArray next(target, n);
        if (!next.startsWith('/')) {
            const qsizetype slash = path.lastIndexOf('/');
            if (slash >= 0) next.prepend(path.left(slash + 1));
        }
        path = next;
    }
    return path;
}

// Whether the path names something this file may replace: nothing yet, a regular file or a
// symbolic link (the name, never its target). errno is EPERM when not.
bool replaceable(const QByteArray& path, struct stat& st) {
    if (::lstat(path.constData(), &st) != 0) {
        st.st_mode = 0;
        return true;
    }
    if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) return true;
    errno = EPERM;
    return false;
}

// Renames from to to unless to exists (EEXIST then). Where the file system has no such
// rename, a hard link and an unlink do the same.
bool renameNew(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (::link(from.constData(), to.constData()) != 0) return false;
    ::unlink(from.constData());
    return true;
}
}  // namespace

ReplacingFile::ReplacingFile(const QString& path, Links links)
    : path_(QFile::encodeName(path)), links_(links) {}

ReplacingFile::~ReplacingFile() { discard(); }

bool ReplacingFile::fail() {
    error_ = errno;
    discard();
    return false;
}

void ReplacingFile::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.isEmpty()) ::unlink(temp_.constData());
    temp_.clear();
}

bool ReplacingFile::Open() {
    if (links_ == Links::FollowOwn) path_ = followOwnLinks(path_);
    struct stat old {};
    if (!replaceable(path_, old)) return fail();
    const qsizetype slash = path_.lastIndexOf('/');
    const QByteArray folder = slash >= 0 ? path_.left(slash + 1) : QByteArray();
    // A hidden name: listings that look for images skip it.
    fd_ = CreateOwnTemporary(folder, temp_);
    if (fd_ < 0) return fail();
    // Readers of the old file (a web server's user) must be able to read the new one. A link
    // replaced as a name gives nothing: its target's mode is none of this file's business.
    if (S_ISREG(old.st_mode)) ::fchmod(fd_, old.st_mode & 07777);
    return true;
}

bool ReplacingFile::Write(const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail();
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReplacingFile::Close() {
    if (fd_ < 0) return true;
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 || fail();
}

bool ReplacingFile::Commit() {
    if (!Close()) return false;
    struct stat now {};
    // Checked again: something else may have been put there since the open.
    if (!replaceable(path_, now) || ::rename(temp_.constData(), path_.constData()) != 0)
        return fail();
    temp_.clear();
    return true;
}

bool ReplacingFile::CommitNew(const QString& path) {
    if (!Close()) return false;
    if (!renameNew(temp_, QFile::encodeName(path))) {
        error_ = errno;
        if (error_ != EEXIST) discard();
        return false;
    }
    temp_.clear();
    return true;
}
