/*
 * Reads a secret from the first line of a regular file that gives no rights to its group or
 * others. The checks run on the open descriptor before any content is read, and an owner object
 * closes it on each way out, exceptions included.
 */
#include "upload/secret_file.h"

#include <QCoreApplication>
#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/errors.h"

namespace {
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};
}  // namespace

QByteArray ReadSecretFile(const QString& path) {
    // One descriptor for the check and the read, so the file checked is the file read.
    Fd file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) {
        // Saved at once, because the calls that build the message may change errno.
        const int err = errno;
        throw ZornikError(QCoreApplication::translate("Upload", "Soubor s heslem %1 nelze číst: %2")
                              .arg(path, SystemReason(err)));
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode))
        throw ZornikError(
            QCoreApplication::translate("Upload", "Soubor s heslem %1 není obyčejný soubor")
                .arg(path));
    // Any one of the six bits is enough: 640, 620 and 601 are refused, 600 and 400 pass.
    if (st.st_mode & (S_IRWXG | S_IRWXO))
        throw ZornikError(
            QCoreApplication::translate(
                "Upload", "Soubor s heslem %1 mohou číst i jiní uživatelé; nastavte mu práva 600")
                .arg(path));
    QByteArray content;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        // A signal came before any data; the read is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            throw ZornikError(
                QCoreApplication::translate("Upload", "Soubor s heslem %1 nelze číst: %2")
                    .arg(path, SystemReason(err)));
        }
        if (n == 0) break;
        content.append(buffer, n);
        // The size limit ends the reading of a file that has no newline.
        if (content.contains('\n') || content.size() > 65536) break;
    }
    const qsizetype end = content.indexOf('\n');
    QByteArray secret = end < 0 ? content : content.left(end);
    // With Windows line ends, "abc\r\n" gives "abc"; blanks are kept as part of the secret.
    if (secret.endsWith('\r')) secret.chop(1);
    if (secret.isEmpty())
        throw ZornikError(
            QCoreApplication::translate("Upload", "Soubor s heslem %1 je prázdný").arg(path));
    return secret;
}
