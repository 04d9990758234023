/*
 * Turns a typed date into a number that can be compared with the time in an archive name, and
 * lists the images of a folder whose number lies within two such bounds. Both sides use the same
 * digits-as-number form, so the range test and the sort are plain integer comparisons without
 * calendar arithmetic.
 */
#include "timelapse/archive_range.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <memory>

namespace {
struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};
}  // namespace

std::optional<quint64> ParseArchiveTimeBound(const QString& text, bool asEnd) {
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[T ](\\d{2}):(\\d{2}))?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid()) return std::nullopt;
    int hour = asEnd ? 23 : 0, minute = asEnd ? 59 : 0;
    if (m.hasCaptured(4)) {
        hour = m.captured(4).toInt();
        minute = m.captured(5).toInt();
        if (hour > 23 || minute > 59) return std::nullopt;
    }
    // The parts are joined by shifting two digits at a time: 2024-03-05T14:30 gives the day
    // 20240305, then 202403051430, then 20240305143000, or 20240305143059 as an end.
    const quint64 day = quint64(date.year()) * 10000 + quint64(date.month()) * 100 + date.day();
    return ((day * 100 + quint64(hour)) * 100 + quint64(minute)) * 100 + (asEnd ? 59 : 0);
}

std::vector<ArchiveImage> ArchiveImagesIn(const QString& folder, const QString& baseName,
                                          const ArchiveTimeRange& range, QString* error) {
    const QString dirPath = folder.isEmpty() ? QStringLiteral(".") : folder;
    const QByteArray dirBytes = QFile::encodeName(dirPath);
    const QByteArray base = QFile::encodeName(baseName);
    std::vector<ArchiveImage> images;
    const std::unique_ptr<DIR, DirCloser> dir(opendir(dirBytes.constData()));
    if (!dir) {
        if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
        return images;
    }
    while (const dirent* d = readdir(dir.get())) {
        // Some file systems report no type (DT_UNKNOWN); those entries and symbolic links are
        // judged by name alone.
        if (d->d_type != DT_REG && d->d_type != DT_UNKNOWN && d->d_type != DT_LNK) continue;
        std::optional<ArchiveEntry> entry = ParseArchiveName(QByteArrayView(d->d_name), base);
        if (!entry || !range.Contains(entry->time)) continue;
        // The path has to be built first: the next line moves the entry away.
        const QString path = QFile::decodeName(dirBytes + '/' + entry->fileName);
        images.push_back({path, std::move(*entry)});
    }
    // readdir gives no useful order; the collision number settles images of the same second.
    std::sort(images.begin(), images.end(), [](const ArchiveImage& a, const ArchiveImage& b) {
        if (a.entry.time != b.entry.time) return a.entry.time < b.entry.time;
        return a.entry.collision < b.entry.collision;
    });
    return images;
}
