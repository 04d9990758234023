/*
 * Checks against the real event loop that a timer's enabled flag and its interval are kept apart,
 * and that it ticks only when both allow it.
 */
#include "common/snapshot_timer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "tests/common/event_wait.h"

namespace {
int ticksWithin(SnapshotTimer& t, int ms) {
    int ticks = 0;
    // The lambda counts into a local by reference, so it is disconnected before the function
    // returns; a later tick would otherwise write to a dead variable.
    auto c = QObject::connect(&t, &SnapshotTimer::timeout, [&] { ++ticks; });
    Pump(ms);
    QObject::disconnect(c);
    return ticks;
}
}  // namespace

TEST(SnapshotTimer, StartsEnabledAtOneSecond) {
    SnapshotTimer t;
    EXPECT_TRUE(t.enabled());
    EXPECT_EQ(t.interval(), 1000u);
    EXPECT_TRUE(t.isActive());
}

TEST(SnapshotTimer, ZeroIntervalStopsTicksButKeepsEnabled) {
    SnapshotTimer t;
    t.setInterval(0);
    EXPECT_TRUE(t.enabled());
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(ticksWithin(t, 100), 0);
    t.setInterval(20);
    EXPECT_TRUE(t.isActive());
    EXPECT_GE(ticksWithin(t, 200), 2);
}

TEST(SnapshotTimer, DisabledStaysDisabledWhateverTheInterval) {
    SnapshotTimer t;
    t.setEnabled(false);
    t.setInterval(20);
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(ticksWithin(t, 100), 0);
    t.setEnabled(true);
    EXPECT_TRUE(t.isActive());
}

TEST(SnapshotTimer, SameIntervalKeepsTheRhythmADifferentOneRestarts) {
    SnapshotTimer t;
    t.setInterval(600);
    Pump(300);
    t.setInterval(600);  // no restart: the tick comes ~300 ms later
    // The tick is due 600 ms after the first setInterval, inside this window of about 300 to 800
    // ms; a restart at 300 would move it to 900.
    EXPECT_EQ(ticksWithin(t, 500), 1);
    t.setInterval(601);  // restart: nothing for a full interval
    EXPECT_EQ(ticksWithin(t, 400), 0);
}
