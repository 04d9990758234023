/*
 * Joins names as plain text without checking them, so a folder that already ends in a separator
 * gets a second one. An empty folder adds no separator, which keeps the name relative instead of
 * pointing at the root.
 */
#include "snapshot/image_names.h"

namespace {
QString inFolder(const QString& folder, const QString& fileName) {
    return folder.isEmpty() ? fileName : folder + u'\\' + fileName;
}
}  // namespace

QString SingleImageName(const QString& folder, const QString& baseName) {
    return inFolder(folder, baseName + QStringLiteral(".jpg"));
}

QString ArchiveImageName(const QString& folder, const QString& baseName,
                         const QString& archiveTime) {
    return inFolder(folder, baseName + u'-' + archiveTime + QStringLiteral(".jpg"));
}

QString InfoFolderText(const QString& folder) {
    return folder.isEmpty() ? QString() : folder + u'/';
}

QString FilePath(const QString& name) {
    QString path = name;
    path.replace(u'\\', u'/');
    return path;
}
