#include "common/snapshot_timer.h"

#include <limits>

SnapshotTimer::SnapshotTimer(QObject* parent) : QObject(parent) {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &SnapshotTimer::timeout);
    update();
}

void SnapshotTimer::setInterval(std::uint32_t ms) {
    if (ms == interval_) return;
    interval_ = ms;
    timer_.stop();
    update();
}

void SnapshotTimer::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    timer_.stop();
    update();
}

void SnapshotTimer::update() {
    if (!enabled_ || interval_ == 0) return;
    // QTimer takes a signed int; anything larger would wrap into a tight loop.
    const auto max = static_cast<std::uint32_t>(std::numeric_limits<int>::max());
    timer_.start(static_cast<int>(interval_ > max ? max : interval_));
}
