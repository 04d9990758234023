#include "common/own_temporary.h"

#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>

QRegularExpression OwnTemporaryName() {
    return QRegularExpression(QStringLiteral("^\\.zornik-[0-9a-f]{1,8}\\.tmp$"));
}

int CreateOwnTemporary(const QByteArray& folder, QByteArray& name, unsigned mode) {
    // A short name: it fits wherever the final name fits.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray candidate =
            folder + ".zornik-" + QByteArray::number(QRandomGenerator::global()->generate(), 16) +
            ".tmp";
        const int fd = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              static_cast<mode_t>(mode));
        if (fd >= 0) {
            name = candidate;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}
