#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

// How many archive images to keep: at most MaxFiles, none older than MaxDays days; 0 (or
// less) is no limit, and so is a MaxDays that reaches back before the first year.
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
    // When this run saved it, by SaveClock; none for an image of an earlier run (or one that
    // someone else put there).
    std::optional<std::chrono::nanoseconds> savedAt;
};

// The clock that orders this run's saves and tells their age: the system's boot time clock,
// which setting the time of day never moves and which goes on during a suspend.
struct SaveClock {
    static std::chrono::nanoseconds now();
};
// The entry when fileName is one of baseName's archive images; both are file-system bytes.
std::optional<ArchiveEntry> ParseArchiveName(QByteArrayView fileName, QByteArrayView baseName);

// The archive images to delete, in the order they were saved: all but the MaxFiles saved last,
// and every one older than MaxDays days. The names' time can't tell the order of this run's
// images: the clock may have been set back (an hour when summer time ends) or forward since.
// So an earlier run's image counts as saved before any of this run's, and among themselves by
// name time, then collision number; this run's images by savedAt. The age of an earlier run's
// image is that of its name time against now (the wall clock), that of this run's image the
// time since savedAt by SaveClock (clockNow). The image just saved is never among them and
// counts as the one saved last.
std::vector<ArchiveEntry> RetentionVictims(std::vector<ArchiveEntry> entries,
                                           const QByteArray& justSaved,
                                           const RetentionLimits& limits, const QDateTime& now,
                                           std::chrono::nanoseconds clockNow);

// Deletes the archive images beyond the limits after an archive save; only names of
// ParseArchiveName for the base name are ever deleted. The folder is listed at most once per
// call: at the first call, when the folder or base name changed, and once relistAfter (a
// minute) has passed since the last listing (so images that others put in or took out are seen);
// between listings the images known are kept in memory with each saved image added. The images
// saved through Apply are this run's for RetentionVictims, across listings too (one saved while no
// limit was set counts as an earlier run's). Failures never throw: Apply returns a message the
// first time deleting (or listing) fails, and stays quiet while failures go on, until a call
// that fails nothing arms it again.
class ArchiveRetention {
  public:
    explicit ArchiveRetention(std::chrono::milliseconds relistAfter = std::chrono::minutes(1))
        : relistAfter_(relistAfter) {}

    // savedPath: the archive image just saved, as a path of this system ('/'); now: the wall
    // clock that named it; savedAt: SaveClock at its save.
    std::optional<QString> Apply(const QString& savedPath, const QString& baseName,
                                 const RetentionLimits& limits, const QDateTime& now,
                                 std::chrono::nanoseconds savedAt = SaveClock::now());
    int LastDeleted() const { return lastDeleted_; }
    // The images among paths that waiting returns are kept, whatever the limits (images not
    // yet uploaded); a later Apply deletes them once they no longer wait. Asked once per Apply
    // with every image the limits would delete, so a long queue is read once.
    using Waiting = std::function<QSet<QString>(const QStringList& paths)>;
    void KeepWhile(Waiting waiting) { waiting_ = std::move(waiting); }

  private:
    std::optional<QString> report(const std::optional<QString>& failure);

    std::chrono::milliseconds relistAfter_;
    QByteArray folder_, base_;
    std::vector<ArchiveEntry> entries_;
    QHash<QByteArray, std::chrono::nanoseconds> savedByThisRun_;
    QElapsedTimer listed_;
    bool reported_ = false;
    int lastDeleted_ = 0;
    Waiting waiting_;
};
