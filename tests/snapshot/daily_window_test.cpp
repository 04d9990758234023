// The daily window: which times it holds, the news of its closing and opening, and the
// snapshot it lets through or holds back, on a clock the test sets.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "snapshot/daily_window.h"
#include "tests/snapshot/test_window.h"

namespace {

QTime At(const char* text) { return QTime::fromString(QString::fromLatin1(text), "HH:mm"); }

TEST(DailyWindow, WhichTimesItHolds) {
    const struct {
        int from, to;
        const char* time;
        bool in;
    } cases[] = {
        {8 * 60, 18 * 60, "08:00", true},  {8 * 60, 18 * 60, "17:59", true},
        {8 * 60, 18 * 60, "18:00", false}, {8 * 60, 18 * 60, "07:59", false},
        {20 * 60, 6 * 60, "23:30", true},  {20 * 60, 6 * 60, "00:00", true},
        {20 * 60, 6 * 60, "05:59", true},  {20 * 60, 6 * 60, "06:00", false},
        {20 * 60, 6 * 60, "12:00", false}, {20 * 60, 6 * 60, "19:59", false},
        {-1, 6 * 60, "00:00", true},       {-1, 6 * 60, "06:00", false},
        {20 * 60, -1, "23:59", true},      {20 * 60, -1, "19:00", false},
        {9 * 60, 9 * 60, "03:00", true},   {-1, -1, "12:00", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InDailyWindow({c.from, c.to}, At(c.time)), c.in)
            << c.from << "-" << c.to << " at " << c.time;
    EXPECT_EQ(DailyWindowText({20 * 60, 6 * 60}), "20:00-06:00");
    EXPECT_EQ(DailyWindowText({-1, 6 * 60 + 5}), "00:00-06:05");
}

TEST(DailyWindow, ClosingAndOpeningAreToldOnce) {
    using Change = DailyWindowWatch::Change;
    const DailyWindow window{20 * 60, 6 * 60};
    DailyWindowWatch watch;
    EXPECT_EQ(watch.Check(window, At("21:00")), Change::None);  // open from the start: no news
    EXPECT_EQ(watch.Check(window, At("06:00")), Change::Closed);
    EXPECT_EQ(watch.Check(window, At("12:00")), Change::None);
    EXPECT_FALSE(watch.Open());
    EXPECT_EQ(watch.Check(window, At("20:00")), Change::Opened);
    EXPECT_EQ(watch.Check(window, At("20:01")), Change::None);
    EXPECT_TRUE(watch.Open());
    DailyWindowWatch closedAtStart;
    EXPECT_EQ(closedAtStart.Check(window, At("12:00")), Change::Closed);
}

// A test window whose daily window is watched; the news goes to the label and a list.
class HoursWindow : public TestWindow {
  public:
    DailyWindowWatch watch;
    QStringList told;
    DailyWindowWatch* SnapshotHoursWatch() override { return &watch; }
    void TellSnapshotHours(const QString& text) override {
        told << text;
        TestWindow::TellSnapshotHours(text);
    }
};

// Outside the window nothing is grabbed or written and the countdown restarts; at the
// window's opening the snapshot is saved as always. The clock is read once more only when the
// window is set.
TEST(DailyWindow, SnapshotsOnlyInTheWindow) {
    QTemporaryDir dir;
    HoursWindow w;
    w.rs.Folder = dir.path() + '/';
    w.rs.BaseName = "obrazek";
    w.rs.SingleImage = true;
    w.frameReady = true;
    w.frame.resize(64, 48);
    w.rs.SnapshotHours = {20 * 60, 6 * 60};
    Picture picture;
    const QDate day(2026, 12, 18);
    const auto snapshotAt = [&](const char* time) {
        w.readings = {QDateTime(day, At(time))};
        w.rs.SecondsLeft = 0;
        TakeSnapshot(picture, w.rs, w, w.locale);
    };
    snapshotAt("12:00");
    EXPECT_FALSE(QFile::exists(dir.path() + "/obrazek.jpg"));
    EXPECT_EQ(w.frameNumber, 0u);
    EXPECT_EQ(w.rs.SecondsLeft, 15);
    EXPECT_EQ(w.infoLabel, DailyWindowClosedText(w.rs.SnapshotHours));
    snapshotAt("19:59");
    EXPECT_EQ(w.told.size(), 1);
    EXPECT_FALSE(QFile::exists(dir.path() + "/obrazek.jpg"));

    int reads = w.clockReads;
    snapshotAt("20:00");
    const int readsWithWindow = w.clockReads - reads;
    EXPECT_TRUE(QFile::exists(dir.path() + "/obrazek.jpg"));
    ASSERT_EQ(w.told.size(), 2);
    EXPECT_EQ(w.told[1], DailyWindowOpenedText(w.rs.SnapshotHours));
    EXPECT_EQ(w.infoLabel, "18.12.2026 20:00:00");  // the snapshot's time follows

    // Without the window's keys the clock is read as often as without the window.
    w.rs.SnapshotHours = {};
    reads = w.clockReads;
    snapshotAt("12:00");
    EXPECT_EQ(w.clockReads - reads, readsWithWindow - 1);
    EXPECT_EQ(w.told.size(), 2);
}

}  // namespace
