#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "snapshot/archive_retention.h"

// A range of archive times, both ends included, as the 14 digits of an archive name's local
// time read as a number (yyyyMMddHHmmss); a missing end is open.
struct ArchiveTimeRange {
    std::optional<quint64> from;
    std::optional<quint64> to;
    bool Contains(quint64 time) const { return (!from || time >= *from) && (!to || time <= *to); }
};

// "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM" (a blank instead of the T too) as the first second it
// names (the day's 00:00:00, the minute's :00), or as the last (23:59:59, :59) when asEnd;
// nothing when the text is no such date and time.
std::optional<quint64> ParseArchiveTimeBound(const QString& text, bool asEnd);

struct ArchiveImage {
    QString path;  // a path of this system
    ArchiveEntry entry;
};

// The archive images of baseName in folder (a path of this system; empty is the current
// folder) that lie in range, oldest first by the time in their names, then by collision
// number. Only names the program gives its archive images count. A folder that can't be
// listed leaves error set (the system's text) and returns nothing.
std::vector<ArchiveImage> ArchiveImagesIn(const QString& folder, const QString& baseName,
                                          const ArchiveTimeRange& range, QString* error);
