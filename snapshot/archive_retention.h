#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// How many archive images to keep: at most MaxFiles, none older than MaxDays days; 0 (or
// less) is no limit.
struct RetentionLimits {
    int MaxFiles = 0;
    int MaxDays = 0;
    bool Any() const { return MaxFiles > 0 || MaxDays > 0; }
};

// An archive image's name as this program forms it for one base name: the base name, "-",
// 14 digits of local time, optionally "-" and a collision number from 2 up (at most 6 digits,
// so another base name that ends in "-" and 14 digits never looks like ours), ".jpg".
struct ArchiveEntry {
    QByteArray fileName;  // as stored in the folder
    quint64 time = 0;     // the 14 digits as a number: it orders as the text does
    int collision = 1;    // 1 without a suffix
};
// The entry when fileName is one of baseName's archive images; both are file-system bytes.
std::optional<ArchiveEntry> ParseArchiveName(QByteArrayView fileName, QByteArrayView baseName);

// The archive images to delete, oldest first: all but the newest MaxFiles (by time, then
// collision number), and every one whose name time lies more than MaxDays days before now.
// The image just saved is never among them and counts as the newest, whatever its name time
// says.
std::vector<ArchiveEntry> RetentionVictims(std::vector<ArchiveEntry> entries,
                                           const QByteArray& justSaved,
                                           const RetentionLimits& limits, const QDateTime& now);

// Deletes the archive images beyond the limits after an archive save; only names of
// ParseArchiveName for the base name are ever deleted. The folder is listed at most once per
// call: at the first call, when the folder or base name changed, and once RelistAfterMs have
// passed since the last listing (so images that others put in or took out are seen); between
// listings the images known are kept in memory with each saved image added. Failures never
// throw: Apply returns a message the first time deleting (or listing) fails, and stays quiet
// while failures go on, until a call that fails nothing arms it again.
class ArchiveRetention {
  public:
    static constexpr qint64 RelistAfterMs = 60000;

    // savedPath: the archive image just saved, as a path of this system ('/').
    std::optional<QString> Apply(const QString& savedPath, const QString& baseName,
                                 const RetentionLimits& limits, const QDateTime& now);
    int LastDeleted() const { return lastDeleted_; }

  private:
    std::optional<QString> report(const std::optional<QString>& failure);

    QByteArray folder_, base_;
    std::vector<ArchiveEntry> entries_;
    QElapsedTimer listed_;
    bool reported_ = false;
    int lastDeleted_ = 0;
};
