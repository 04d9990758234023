/*
 * Deletes archive images that exceed the count or age limit, once after each save. Apply brings
 * its list of known images up to date, from the folder or by adding the new image, and passes a
 * copy to RetentionVictims, which chooses without touching the disk. Apply then spares the images
 * still waiting and unlinks the others. Save times kept in memory tell this run's images from
 * earlier ones, whose age and order come from the digits in their names.
 */
#include "snapshot/archive_retention.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <ctime>
#include <memory>
#include <unistd.h>

namespace {
bool allDigits(const char* p, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i)
        if (p[i] < '0' || p[i] > '9') return false;
    return true;
}

bool olderName(const ArchiveEntry& a, const ArchiveEntry& b) {
    if (a.time != b.time) return a.time < b.time;
    return a.collision < b.collision;
}

// Earlier runs' images first, by name; then this run's, in the order it saved them.
bool savedBefore(const ArchiveEntry& a, const ArchiveEntry& b) {
    // When just one of the two has a save time, the one without it comes first.
    if (a.savedAt.has_value() != b.savedAt.has_value()) return b.savedAt.has_value();
    if (a.savedAt && *a.savedAt != *b.savedAt) return *a.savedAt < *b.savedAt;
    return olderName(a, b);
}

// The name time below which an earlier run's image is too old; none when the limit reaches
// back before the first year, where no name can lie (the date arithmetic would go wrong there).
std::optional<quint64> nameCutoff(const QDateTime& now, int maxDays) {
    // The result has the form of a name's 14 digits, so the two compare as plain numbers: 30 days
    // before 2024-03-31 12:00:00 gives 20240301120000.
    const QDateTime cutoff = now.addDays(-static_cast<qint64>(maxDays));
    if (!cutoff.isValid() || cutoff.date().year() < 1 || cutoff >= now) return std::nullopt;
    return cutoff.toString(QStringLiteral("yyyyMMddHHmmss")).toULongLong();
}

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
}  // namespace

std::chrono::nanoseconds SaveClock::now() {
    timespec ts{};
    ::clock_gettime(CLOCK_BOOTTIME, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

std::optional<ArchiveEntry> ParseArchiveName(QByteArrayView fileName, QByteArrayView baseName) {
    constexpr qsizetype digits = 14;
    constexpr QByteArrayView ext(".jpg");
    const qsizetype b = baseName.size();
    // This length check keeps the reads of the '-' and the 14 digits below inside the name, and
    // keeps base name and extension from overlapping.
    if (fileName.size() < b + 1 + digits + ext.size()) return std::nullopt;
    if (!fileName.startsWith(baseName) || fileName[b] != '-' || !fileName.endsWith(ext))
        return std::nullopt;
    const char* p = fileName.data() + b + 1;
    if (!allDigits(p, digits)) return std::nullopt;
    quint64 time = 0;
    // Fourteen digits fit in 64 bits. They are not checked to be a real date.
    for (qsizetype i = 0; i < digits; ++i) time = time * 10 + static_cast<quint64>(p[i] - '0');
    int collision = 1;
    const qsizetype restStart = b + 1 + digits;
    const qsizetype restLen = fileName.size() - ext.size() - restStart;
    if (restLen != 0) {
        // "-N": N from 2, no leading zero, at most 6 digits.
        const char* r = fileName.data() + restStart;
        // For base name "cam", "cam-20240331120000-2.jpg" leaves "-2", so restLen is 2. Seven
        // characters at most means a number up to 999999, which an int holds.
        if (restLen < 2 || restLen > 7 || r[0] != '-' || r[1] == '0' ||
            !allDigits(r + 1, restLen - 1))
            return std::nullopt;
        collision = 0;
        for (qsizetype i = 1; i < restLen; ++i) collision = collision * 10 + (r[i] - '0');
        // "-1" gets this far but is refused: the first image of a second carries no suffix.
        if (collision < 2) return std::nullopt;
    }
    return ArchiveEntry{fileName.toByteArray(), time, collision, std::nullopt};
}

std::vector<ArchiveEntry> RetentionVictims(std::vector<ArchiveEntry> entries,
                                           const QByteArray& justSaved,
                                           const RetentionLimits& limits, const QDateTime& now,
                                           std::chrono::nanoseconds clockNow) {
    // The image just saved counts as the one saved last: it is one of the MaxFiles kept, and
    // never a victim.
    std::size_t keepOthers = entries.size();
    // Without a count limit keepOthers stays at the number of entries, which makes beyond 0
    // further down.
    if (limits.MaxFiles > 0) keepOthers = static_cast<std::size_t>(limits.MaxFiles);
    const auto saved = std::find_if(entries.begin(), entries.end(),
                                    [&](const ArchiveEntry& e) { return e.fileName == justSaved; });
    if (saved != entries.end()) {
        // Taken out of the list, the new image can't become a victim, yet it uses up one place.
        // With MaxFiles 3 and five images including it, two of the other four are kept and beyond
        // is 2.
        entries.erase(saved);
        if (keepOthers > 0) --keepOthers;
    }
    // Only the images beyond the count need ordering among themselves: a partition finds
    // them in linear time, which matters with a large archive.
    const std::size_t beyond = entries.size() > keepOthers ? entries.size() - keepOthers : 0;
    // Afterwards the first beyond entries are the ones saved earliest, in no particular order.
    // When beyond equals the size, every entry goes and there is nothing to divide.
    if (beyond > 0 && beyond < entries.size())
        std::nth_element(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(beyond),
                         entries.end(), savedBefore);
    std::optional<quint64> cutoff;  // names whose time lies below this are too old
    if (limits.MaxDays > 0) cutoff = nameCutoff(now, limits.MaxDays);
    const auto tooOld = [&](const ArchiveEntry& e) {
        // No cutoff switches the age limit off for this run's images too, although their age is
        // not measured by it.
        if (!cutoff) return false;
        if (!e.savedAt) return e.time < *cutoff;
        const auto age = std::chrono::duration_cast<std::chrono::seconds>(clockNow - *e.savedAt);
        // Whole seconds are compared and the limit itself is still allowed: with MaxDays 1 an
        // image goes at 86401 seconds, not at 86400. The cast keeps a large MaxDays from
        // overflowing an int.
        return age.count() > static_cast<qint64>(limits.MaxDays) * 86400;
    };
    std::vector<ArchiveEntry> victims;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (i < beyond || tooOld(entries[i])) victims.push_back(std::move(entries[i]));
    // The partition left the entries unordered, so the victims are sorted here to be deleted
    // oldest first.
    std::sort(victims.begin(), victims.end(), savedBefore);
    return victims;
}

std::optional<QString> ArchiveRetention::Apply(const QString& savedPath, const QString& baseName,
                                               const RetentionLimits& limits, const QDateTime& now,
                                               std::chrono::nanoseconds savedAt) {
    lastDeleted_ = 0;
    if (!limits.Any()) {
        savedByThisRun_.clear();
        return std::nullopt;
    }
    const QFileInfo saved(savedPath);
    const QByteArray folder = QFile::encodeName(saved.path());
    const QByteArray base = QFile::encodeName(baseName);

    std::optional<QString> failure;
    const QByteArray savedName = QFile::encodeName(saved.fileName());
    // Save times are keyed by bare file name, so those of another folder or base name must go
    // before the new one is added.
    if (folder != folder_ || base != base_) savedByThisRun_.clear();
    // Comes before the listing, which looks up the new image's save time here like that of the
    // others.
    savedByThisRun_.insert(savedName, savedAt);
    if (folder != folder_ || base != base_ || !listed_.isValid() ||
        listed_.elapsed() >= relistAfter_.count()) {
        entries_.clear();
        const std::unique_ptr<DIR, DirCloser> dir(opendir(folder.constData()));
        if (!dir) {
            // The list has just been emptied, so the next call must read the folder again instead
            // of relying on it.
            listed_.invalidate();
            return report(
                QCoreApplication::translate("ArchiveRetention", "Archiv nelze projít: %1: %2")
                    .arg(saved.path(), systemText(errno)));
        }
        QHash<QByteArray, std::chrono::nanoseconds> stillThere;
        while (const dirent* d = readdir(dir.get())) {
            // Some file systems don't report an entry's type; such entries are judged by name
            // alone.
            if (d->d_type != DT_REG && d->d_type != DT_UNKNOWN) continue;
            if (auto entry = ParseArchiveName(QByteArrayView(d->d_name), base)) {
                const auto ours = savedByThisRun_.constFind(entry->fileName);
                if (ours != savedByThisRun_.cend()) {
                    entry->savedAt = *ours;
                    stillThere.insert(ours.key(), *ours);
                }
                entries_.push_back(std::move(*entry));
            }
        }
        savedByThisRun_ = std::move(stillThere);  // what others took away is forgotten
        folder_ = folder;
        base_ = base;
        listed_.start();
    } else if (auto entry = ParseArchiveName(savedName, base)) {
        // Known since the last listing but for the image just saved.
        entry->savedAt = savedAt;
        // A name already known is not added again, since a double would take two places in the
        // count.
        if (std::none_of(entries_.begin(), entries_.end(),
                         [&](const ArchiveEntry& e) { return e.fileName == entry->fileName; }))
            entries_.push_back(std::move(*entry));
    }

    QSet<QByteArray> gone;
    // Works on a copy: victims that are spared or can't be deleted must stay in entries_ so that a
    // later call tries them again.
    const auto victims = RetentionVictims(entries_, savedName, limits, now, savedAt);
    QSet<QString> waiting;
    if (waiting_ && !victims.empty()) {
        QStringList paths;
        for (const ArchiveEntry& victim : victims)
            paths << QFile::decodeName(folder + '/' + victim.fileName);
        waiting = waiting_(paths);
    }
    for (const ArchiveEntry& victim : victims) {
        const QByteArray path = folder + '/' + victim.fileName;
        // Compared as decoded paths, so the callback has to return the strings in the form it was
        // given them.
        if (waiting.contains(QFile::decodeName(path))) continue;
        // An image that is already gone counts as deleted, otherwise it would stay in the list and
        // be tried at each save until the next listing.
        if (unlink(path.constData()) == 0 || errno == ENOENT) {
            ++lastDeleted_;
            gone.insert(victim.fileName);
            savedByThisRun_.remove(victim.fileName);
        } else if (!failure) {
            // Only the first failure is kept for the message; the loop goes on with the remaining
            // victims.
            failure = QCoreApplication::translate("ArchiveRetention",
                                                  "Starý snímek archivu nelze smazat: %1: %2")
                          .arg(QFile::decodeName(path), systemText(errno));
        }
    }
    if (!gone.isEmpty())
        std::erase_if(entries_, [&](const ArchiveEntry& e) { return gone.contains(e.fileName); });
    return report(failure);
}

std::optional<QString> ArchiveRetention::report(const std::optional<QString>& failure) {
    if (!failure) {
        reported_ = false;
        return std::nullopt;
    }
    // One flag serves listing and deleting alike, so a failed listing right after a reported
    // failed deletion stays quiet.
    if (reported_) return std::nullopt;
    reported_ = true;
    return failure;
}
