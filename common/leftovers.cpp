#include "common/leftovers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

int RemoveLeftovers(const QString& folder, const QRegularExpression& pattern,
                    std::chrono::seconds minAge) {
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-minAge.count());
    int removed = 0;
    // Hidden names included; links are no file of ours (NoSymLinks).
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks)) {
        if (!pattern.match(entry.fileName()).hasMatch()) continue;
        if (entry.lastModified() > before) continue;
        if (QFile::remove(entry.absoluteFilePath())) ++removed;
    }
    return removed;
}
