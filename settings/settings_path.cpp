#include "settings_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

QString ExecutableDir() {
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

QString SettingsReadPath() { return ExecutableDir() + QStringLiteral("/setting.ini"); }

QString SettingsWritePath() { return ExecutableDir() + QStringLiteral("/Setting.ini"); }

QString FindFileIgnoringCase(const QString& path) {
    const QFileInfo info(path);
    const QString wanted = info.fileName();
    if (wanted.isEmpty()) return {};
    const QDir dir = info.dir();
    QStringList variants;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) variants << name;
    }
    if (variants.isEmpty()) return {};
    std::sort(variants.begin(), variants.end());
    return dir.filePath(variants.front());
}
