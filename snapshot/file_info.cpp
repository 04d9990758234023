#include "snapshot/file_info.h"

#include <QFileInfo>
#include <QMimeDatabase>

#include "snapshot/file_size_text.h"
#include "snapshot/image_names.h"

namespace {
bool blankOrControl(QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; }

bool emptyWhenTrimmed(const QString& name) {
    for (const QChar c : name) {
        if (!blankOrControl(c)) return false;
    }
    return true;
}

// File times have a two-second resolution on the file systems this record was made for;
// outside their range (1980 to 2107) the time is taken as now.
QDateTime evenSecondBelow(const QDateTime& t) {
    const int year = t.date().year();
    if (!t.isValid() || year < 1980 || year > 2107) return QDateTime::currentDateTime();
    const QTime tm = t.time();
    return QDateTime(t.date(), QTime(tm.hour(), tm.minute(), tm.second() & ~1));
}
}  // namespace

void scGetFileInfo(const QString& fileName, TFileInfo& info, const QLocale& locale) {
    if (emptyWhenTrimmed(fileName)) return;
    const QString path = FilePath(fileName);
    const QFileInfo file(path);

    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    info.Icon = type.iconName();
    info.IconIndex = 0;
    info.DisplayName = file.fileName().left(260);
    info.TypeName = type.comment().left(80);

    // A leading "." hides a file from listings, not from this search: the snapshot's own
    // image with an empty base name is ".jpg", and its size belongs in the info file.
    if (!file.exists() || !file.isFile()) return;
    info.Modified = evenSecondBelow(file.lastModified());
    info.IsArchive = true;  // every file written since its last backup, as a fresh image is
    info.IsReadOnly = !file.isWritable();
    info.IsSystem = false;
    info.IsHidden = false;
    info.IsVolumeId = false;
    info.IsDirectory = false;
    info.Size = static_cast<std::int32_t>(static_cast<std::uint32_t>(file.size()));
    info.SizeText = FormatFileSize(info.Size, locale);
}
