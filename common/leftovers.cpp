#include "common/leftovers.h"

#include "common/own_temporary.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

int RemoveLeftovers(const QString& folder, std::chrono::seconds minAge) {
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QRegularExpression ours = OwnTemporaryName();
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-minAge.count());
    int removed = 0;
    // Hidden names included. Only regular files: a link, a pipe or a device is none of ours.
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks)) {
        if (!ours.match(entry.fileName()).hasMatch()) continue;
        if (entry.lastModified() > before) continue;
        const QByteArray path = QFile::encodeName(entry.absoluteFilePath());
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(path.constData()) == 0) ++removed;
    }
    return removed;
}
