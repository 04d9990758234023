#include "replacing_file.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ReplacingFile::ReplacingFile(const QString& path) : path_(QFile::encodeName(path)) {}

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
    const qsizetype slash = path_.lastIndexOf('/');
    const QByteArray folder = slash >= 0 ? path_.left(slash + 1) : QByteArray();
    // A short hidden name: listings that look for images skip it, and it fits wherever the
    // final name fits.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = folder + ".zornik-" +
                                QByteArray::number(QRandomGenerator::global()->generate(), 16) +
                                ".tmp";
        fd_ = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            temp_ = name;
            break;
        }
        if (errno != EEXIST) return fail();
    }
    if (fd_ < 0) return fail();
    struct stat old {};
    if (::stat(path_.constData(), &old) == 0 && S_ISREG(old.st_mode)) {
        // Readers of the old file (a web server's user) must be able to read the new one.
        ::fchmod(fd_, old.st_mode & 07777);
    }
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
    if (::rename(temp_.constData(), path_.constData()) != 0) return fail();
    temp_.clear();
    return true;
}
