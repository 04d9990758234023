/*
 * Checks how a typed day or minute becomes a time bound and how a pair of bounds picks archive
 * images from a folder. Times are numbers with the digits YYYYMMDDhhmmss, so comparing numbers
 * compares times. The files made here are empty, so the expected picks rest on names alone.
 */
#include "timelapse/archive_range.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ArchiveTimeBound, DayOrMinuteAsItsFirstOrLastSecond) {
    struct Case {
        const char* text;
        bool asEnd;
        std::optional<quint64> bound;
    };
    // An end bound takes the last second of what was typed, so 07:05 becomes 070559; a day the
    // calendar lacks, such as 29 February 2026, gives no bound.
    const Case cases[] = {
        {"2026-12-18", false, 20261218000000ull},
        {"2026-12-18", true, 20261218235959ull},
        {"2026-12-18T07:05", false, 20261218070500ull},
        {"2026-12-18 07:05", true, 20261218070559ull},
        {" 2024-02-29 ", false, 20240229000000ull},
        {"2026-02-29", false, std::nullopt},
        {"2026-12-18T24:00", false, std::nullopt},
        {"2026-12-18T7:05", false, std::nullopt},
        {"18.12.2026", false, std::nullopt},
        {"", false, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseArchiveTimeBound(QString::fromLatin1(c.text), c.asEnd), c.bound) << c.text;
}

TEST(ArchiveImagesIn, OnlyTheBaseNamesImagesInRangeInTimeOrder) {
    QTemporaryDir dir;
    for (const char* name :
         {"a-20261218070000-2.jpg", "a-20261218070000.jpg", "a-20261217235959.jpg",
          "a-20261218080000.jpg", "ab-20261218070000.jpg", "a-2026121807000.jpg", "a.jpg",
          ".zornik-1f.tmp"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString error;
    ArchiveTimeRange range{20261218000000ull, 20261218075959ull};
    const auto images = ArchiveImagesIn(dir.path(), QStringLiteral("a"), range, &error);
    EXPECT_TRUE(error.isEmpty());
    ASSERT_EQ(images.size(), 2u);
    // Plain byte order would put the -2 file first, since '-' sorts before '.'; here the
    // unnumbered image of that second leads.
    EXPECT_EQ(images[0].path, dir.filePath(QStringLiteral("a-20261218070000.jpg")));
    EXPECT_EQ(images[1].path, dir.filePath(QStringLiteral("a-20261218070000-2.jpg")));
    // Without bounds, the images at 235959 and 080000 join the two above.
    EXPECT_EQ(ArchiveImagesIn(dir.path(), QStringLiteral("a"), {}, &error).size(), 4u);

    EXPECT_TRUE(ArchiveImagesIn(dir.filePath("missing"), QStringLiteral("a"), {}, &error).empty());
    EXPECT_FALSE(error.isEmpty());
}
