#pragma once

#include <QDateTime>
#include <cstdint>

// The clock and the snapshot interval, as both the snapshot and the info writer read them
// from the main window. Their ports inherit it virtually, so a window that serves both
// answers once.
class SnapshotClock {
  public:
    virtual ~SnapshotClock() = default;
    virtual QDateTime Now() = 0;                         // the wall clock
    virtual std::uint32_t SnapshotInterval() const = 0;  // Timer1's interval, ms
};
