#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "snapshot/archive_retention.h"

namespace {
using std::chrono::hours;
using std::chrono::nanoseconds;
using std::chrono::seconds;

TEST(ArchiveRetention, OnlyThisBaseNamesArchiveNamesAreCandidates) {
    struct Case {
        const char* name;
        bool ours;
        int collision;
    };
    const Case cases[] = {
        {"obrazek-20261215101010.jpg", true, 1},
        {"obrazek-20261215101010-2.jpg", true, 2},
        {"obrazek-20261215101010-17.jpg", true, 17},
        {"obrazek.jpg", false, 0},                  // the single image
        {"obrazek-2026121510101.jpg", false, 0},    // 13 digits
        {"obrazek-202612151010100.jpg", false, 0},  // 15 digits
        {"obrazek-20261215101010.jpeg", false, 0},
        {"obrazek-20261215101010.JPG", false, 0},
        {"Obrazek-20261215101010.jpg", false, 0},    // letter case counts
        {"obrazek-20261215101010-1.jpg", false, 0},  // collisions start at 2
        {"obrazek-20261215101010-02.jpg", false, 0},
        {"obrazek-20261215101010-.jpg", false, 0},
        {"obrazek-20261215101010-2a.jpg", false, 0},
        {"obrazek-20261215101010 kopie.jpg", false, 0},
        {"obrazek2-20261215101010.jpg", false, 0},  // another base name
        {"xobrazek-20261215101010.jpg", false, 0},
        // another base name, "obrazek-20261215101010", whose archive image this is
        {"obrazek-20261215101010-20261215101011.jpg", false, 0},
        {".zornik-obrazek-20261215101010.jpg.tmp", false, 0},
    };
    for (const Case& c : cases) {
        const auto entry = ParseArchiveName(c.name, "obrazek");
        EXPECT_EQ(entry.has_value(), c.ours) << c.name;
        if (entry) {
            EXPECT_EQ(entry->collision, c.collision) << c.name;
        }
    }
    // An empty base name makes names that start with "-".
    EXPECT_TRUE(ParseArchiveName("-20261215101010.jpg", "").has_value());
    EXPECT_FALSE(ParseArchiveName("a-20261215101010.jpg", "").has_value());
}

std::vector<ArchiveEntry> Entries(std::initializer_list<const char*> names) {
    std::vector<ArchiveEntry> out;
    for (const char* n : names) out.push_back(*ParseArchiveName(n, "b"));
    return out;
}
// An image this run saved at that reading of the save clock.
ArchiveEntry Saved(const char* name, nanoseconds at) {
    ArchiveEntry e = *ParseArchiveName(name, "b");
    e.savedAt = at;
    return e;
}
QStringList Names(const std::vector<ArchiveEntry>& entries) {
    QStringList out;
    for (const ArchiveEntry& e : entries) out << QString::fromLatin1(e.fileName);
    return out;
}

TEST(ArchiveRetention, VictimsAreTheOldestBeyondTheCountAndThoseTooOld) {
    const QDateTime now(QDate(2026, 12, 15), QTime(12, 0, 0));
    const auto entries =
        Entries({"b-20261215115959.jpg", "b-20261215115958-3.jpg", "b-20261215115958-2.jpg",
                 "b-20261215115958.jpg", "b-20261213120001.jpg", "b-20261213115959.jpg"});
    const nanoseconds clock{};  // none of them this run's: the save clock plays no part
    EXPECT_EQ(
        Names(RetentionVictims(entries, "b-20261215115959.jpg", {3, 0}, now, clock)),
        (QStringList{"b-20261213115959.jpg", "b-20261213120001.jpg", "b-20261215115958.jpg"}));
    // Two days: the one a second older than two days goes.
    EXPECT_EQ(Names(RetentionVictims(entries, "b-20261215115959.jpg", {0, 2}, now, clock)),
              QStringList{"b-20261213115959.jpg"});
    EXPECT_TRUE(RetentionVictims(entries, "b-20261215115959.jpg", {0, 0}, now, clock).empty());
    // The image just saved stays, and counts as the newest, even when its name is the oldest
    // (the clock went back).
    EXPECT_EQ(Names(RetentionVictims(entries, "b-20261213115959.jpg", {1, 1}, now, clock)),
              (QStringList{"b-20261213120001.jpg", "b-20261215115958.jpg", "b-20261215115958-2.jpg",
                           "b-20261215115958-3.jpg", "b-20261215115959.jpg"}));
}

// The wall clock may step: this run's images go in the order they were saved and age by the
// save clock; an earlier run's go first, by name, and age by name.
TEST(ArchiveRetention, ThisRunsImagesGoInTheOrderSavedAndAgeByTheSaveClock) {
    const QDateTime now(QDate(2026, 10, 25), QTime(2, 30, 5));
    const nanoseconds start = hours(1000);  // the save clock at the run's first image
    // Summer time ended at 3:00: the run saved 2:59:58 .. 2:59:59 (summer time), then
    // 2:30:00 .. 2:30:05 (winter time, names an hour "earlier"). An earlier run left two
    // images, one of them named in the future (its clock was ahead).
    std::vector<ArchiveEntry> entries{*ParseArchiveName("b-20261025023000.jpg", "b"),
                                      *ParseArchiveName("b-20991231000000.jpg", "b")};
    int i = 0;
    for (const char* n : {"b-20261025025958.jpg", "b-20261025025959.jpg", "b-20261025023000-2.jpg",
                          "b-20261025023001.jpg", "b-20261025023002.jpg", "b-20261025023005.jpg"})
        entries.push_back(Saved(n, start + seconds(i++)));
    const nanoseconds clockNow = start + seconds(i - 1);
    const QByteArray last = "b-20261025023005.jpg";

    struct Case {
        RetentionLimits limits;
        nanoseconds clockNow;
        QStringList victims;  // in the order they were saved
    };
    const Case cases[] = {
        // The four saved last stay, whatever their names say.
        {{4, 0},
         clockNow,
         {"b-20261025023000.jpg", "b-20991231000000.jpg", "b-20261025025958.jpg",
          "b-20261025025959.jpg"}},
        {{7, 0}, clockNow, {"b-20261025023000.jpg"}},
        {{1, 0},
         clockNow,
         {"b-20261025023000.jpg", "b-20991231000000.jpg", "b-20261025025958.jpg",
          "b-20261025025959.jpg", "b-20261025023000-2.jpg", "b-20261025023001.jpg",
          "b-20261025023002.jpg"}},
        // A day: none of this run's is a day old by the save clock, whatever the names
        // say; neither earlier run's name is a day old either.
        {{0, 1}, clockNow, {}},
        // A day and three seconds after the run's first image by the save clock: its first
        // three are over a day old (the wall clock plays no part for them).
        {{0, 1},
         start + hours(24) + seconds(3),
         {"b-20261025025958.jpg", "b-20261025025959.jpg", "b-20261025023000-2.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.limits.MaxFiles << " files, " << c.limits.MaxDays << " days");
        EXPECT_EQ(Names(RetentionVictims(entries, last, c.limits, now, c.clockNow)), c.victims);
    }
}

// A number of days that reaches back before the first year is no limit: nothing can be that
// old. (The cut-off date used to fall out of range and take the whole archive.)
TEST(ArchiveRetention, DaysBeyondTheDateRangeAreNoLimit) {
    const QDateTime now(QDate(2026, 12, 15), QTime(12, 0, 0));
    const auto entries = Entries({"b-00010101000000.jpg", "b-19000101000000.jpg",
                                  "b-20261215115959.jpg", "b-20261215120000.jpg"});
    for (const int days : {1000000, 1268941479, INT_MAX}) {
        SCOPED_TRACE(days);
        EXPECT_TRUE(RetentionVictims(entries, "b-20261215120000.jpg", {0, days}, now, nanoseconds{})
                        .empty());
    }
    // The dialog's largest, a hundred years, still holds.
    EXPECT_EQ(Names(RetentionVictims(entries, "b-20261215120000.jpg", {0, 36500}, now, {})),
              (QStringList{"b-00010101000000.jpg", "b-19000101000000.jpg"}));
}

QStringList ArchiveImages(const QString& folder) {
    return QDir(folder).entryList({"obrazek-*.jpg"}, QDir::Files, QDir::Name);
}
QStringList Sorted(QStringList names) {
    names.sort();
    return names;
}

void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("x");
}

// Makes a file undeletable or deletable again: the folder write-protected, or (for root, whom
// that does not stop) the file immutable where the file system allows it.
bool Undeletable(const QString& folder, const QString& name, bool on) {
    if (geteuid() != 0) return chmod(QFile::encodeName(folder).constData(), on ? 0555 : 0755) == 0;
    const int fd = open(QFile::encodeName(folder + '/' + name).constData(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return ok;
}

// A real folder: only this base name's archive images go, the planted look-alikes stay; a
// failing deletion is reported once, not at every snapshot, and again after a clean run.
TEST(ArchiveRetention, DeletesInARealFolderAndReportsAFailureOnce) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/snímky s mezerou");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QStringList planted{"obrazek.jpg",
                              "jiny-20200101000000.jpg",
                              "obrazek2-20200101000000.jpg",
                              "obrazek-2020.jpg",
                              "obrazek-20200101000000 (1).jpg",
                              "poznamky.txt",
                              "obrazek-20200101000000.jpg.bak"};
    for (const QString& n : planted) Touch(folder + '/' + n);
    ASSERT_TRUE(QDir(folder).mkdir("obrazek-20200101000001.jpg"));  // a folder is no image
    const QStringList ours{"obrazek-20200101000000.jpg", "obrazek-20261215100000.jpg",
                           "obrazek-20261215100001.jpg", "obrazek-20261215100001-2.jpg",
                           "obrazek-20261215100002.jpg"};
    for (const QString& n : ours) Touch(folder + '/' + n);

    ArchiveRetention retention;
    const QDateTime now(QDate(2026, 12, 15), QTime(10, 0, 2));
    EXPECT_FALSE(retention.Apply(folder + "/obrazek-20261215100002.jpg", "obrazek", {2, 30}, now));
    EXPECT_EQ(retention.LastDeleted(), 3);
    QStringList expected =
        planted + QStringList{"obrazek-20200101000001.jpg", "obrazek-20261215100001-2.jpg",
                              "obrazek-20261215100002.jpg"};
    expected.sort();
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              expected);

    Touch(folder + "/obrazek-20261215100003.jpg");
    if (!Undeletable(folder, "obrazek-20261215100001-2.jpg", true))
        GTEST_SKIP() << "no way to make a file undeletable here";
    struct Lift {  // the temporary folder must be removable whatever fails below
        QString folder;
        ~Lift() { Undeletable(folder, "obrazek-20261215100001-2.jpg", false); }
    } lift{folder};
    const auto first =
        retention.Apply(folder + "/obrazek-20261215100003.jpg", "obrazek", {1, 0}, now);
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(first->contains("obrazek-20261215100001-2.jpg")) << first->toStdString();
    EXPECT_FALSE(retention.Apply(folder + "/obrazek-20261215100003.jpg", "obrazek", {1, 0}, now));
    ASSERT_TRUE(Undeletable(folder, "obrazek-20261215100001-2.jpg", false));
    EXPECT_FALSE(retention.Apply(folder + "/obrazek-20261215100003.jpg", "obrazek", {1, 0}, now));
    EXPECT_EQ(retention.LastDeleted(), 1);  // the other one went at the first try
    EXPECT_FALSE(QFile::exists(folder + "/obrazek-20261215100001-2.jpg"));
    EXPECT_TRUE(QFile::exists(folder + "/obrazek-20261215100003.jpg"));
}

// In a real folder, with the folder listed at every call and once a minute: after the clock
// went back an hour, the five images saved last are the ones kept; after it went a day
// forward, none of the images saved seconds before is taken for a day old.
// An image still waiting (for its upload) is kept beyond the limit, and deleted by the first
// Apply after it no longer waits.
TEST(ArchiveRetention, KeepsWaitingImagesUntilTheyNoLongerWait) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    QSet<QString> waiting;
    ArchiveRetention retention;
    retention.KeepWhile([&](const QStringList& paths) {
        QSet<QString> kept;
        for (const QString& path : paths)
            if (waiting.contains(path)) kept.insert(path);
        return kept;
    });
    const QDateTime now(QDate(2026, 12, 15), QTime(10, 0, 9));
    for (int i = 0; i < 5; ++i) {
        const QString path = folder + QStringLiteral("/obrazek-2026121510000%1.jpg").arg(i);
        Touch(path);
        waiting.insert(path);
        EXPECT_FALSE(retention.Apply(path, "obrazek", {2, 0}, now));
    }
    EXPECT_EQ(ArchiveImages(folder).size(), 5);
    waiting.clear();
    const QString last = folder + "/obrazek-20261215100005.jpg";
    Touch(last);
    EXPECT_FALSE(retention.Apply(last, "obrazek", {2, 0}, now));
    EXPECT_EQ(ArchiveImages(folder),
              (QStringList{"obrazek-20261215100004.jpg", "obrazek-20261215100005.jpg"}));
}

TEST(ArchiveRetention, ClockStepsKeepTheImagesSavedLast) {
    for (const auto relist : {std::chrono::milliseconds(0), std::chrono::milliseconds(60000)}) {
        SCOPED_TRACE(relist.count());
        QTemporaryDir dir;
        const QString folder = dir.path();
        // An earlier run's images: one named in the future, one a week old.
        for (const char* n : {"obrazek-20991231000000.jpg", "obrazek-20261208100000.jpg"})
            Touch(folder + '/' + n);
        ArchiveRetention retention(relist);
        QDateTime wall(QDate(2026, 12, 15), QTime(10, 0, 0));
        nanoseconds clock = hours(5);
        QStringList saved;
        const auto save = [&](const RetentionLimits& limits) {
            QString name = "obrazek-" + wall.toString("yyyyMMddHHmmss") + ".jpg";
            for (int n = 2; QFile::exists(folder + '/' + name); ++n)
                name = "obrazek-" + wall.toString("yyyyMMddHHmmss") + '-' + QString::number(n) +
                       ".jpg";
            Touch(folder + '/' + name);
            saved << name;
            EXPECT_FALSE(retention.Apply(folder + '/' + name, "obrazek", limits, wall, clock));
            wall = wall.addSecs(1);
            clock += seconds(1);
        };
        for (int i = 0; i < 4; ++i) save({5, 0});
        wall = wall.addSecs(-3600);  // back an hour
        for (int i = 0; i < 8; ++i) save({5, 0});
        EXPECT_EQ(ArchiveImages(folder), Sorted(saved.mid(saved.size() - 5)));

        wall = wall.addDays(1);  // a day forward
        save({0, 1});
        EXPECT_EQ(ArchiveImages(folder), Sorted(saved.mid(saved.size() - 6)));
        // Exactly a day after the image saved before by the save clock: only older ones go.
        clock += hours(24) - seconds(1);
        save({0, 1});
        EXPECT_EQ(ArchiveImages(folder), Sorted(saved.mid(saved.size() - 2)));
    }
}

}  // namespace
