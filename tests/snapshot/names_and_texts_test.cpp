/*
 * Checks the texts a snapshot is labelled and named with: the stamp's time, the archive time,
 * image and folder names, and file sizes. Each test runs a table of inputs against exact expected
 * strings, then adds single checks for cases the table leaves out. The tests share no state, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include "snapshot/file_size_text.h"
#include "snapshot/image_names.h"
#include "snapshot/time_text.h"

namespace {

TEST(TimeTexts, StampAndArchiveForms) {
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const struct {
        QDateTime t;
        const char* stamp;
        // Fixed width, unlike the stamp: 5 March 2008 8:04:09 gives "5.3." and "8:" in the stamp
        // but "0305" and "08" here. The 14 digits make names sort by time.
        const char* archive;
    } cases[] = {
        {QDateTime(QDate(2008, 3, 14), QTime(17, 59, 34)), "14.3.2008 17:59:34", "20080314175934"},
        {QDateTime(QDate(2008, 3, 5), QTime(8, 4, 9)), "5.3.2008 8:04:09", "20080305080409"},
        {QDateTime(QDate(2024, 12, 31), QTime(0, 0, 0)), "31.12.2024 0:00:00", "20241231000000"},
        {QDateTime(QDate(999, 1, 2), QTime(23, 5, 6)), "2.1.0999 23:05:06", "09990102230506"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stamp);
        EXPECT_EQ(FormatStampTime(c.t, czech), c.stamp);
        EXPECT_EQ(FormatStampTime(c.t, english), c.stamp);  // 24-hour, dots, whatever the locale
        EXPECT_EQ(FormatArchiveTime(c.t), c.archive);
    }
}

TEST(TimeTexts, TheLocalesTimeSeparator) {
    EXPECT_EQ(TimeSeparator(QLocale(QLocale::Czech)), ":");
    EXPECT_EQ(TimeSeparator(QLocale(QLocale::English)), ":");
    EXPECT_EQ(TimeSeparator(QLocale(QLocale::Finnish)), ".");
    // Only the time part follows the locale's separator; the date has dots in either case.
    EXPECT_EQ(
        FormatStampTime(QDateTime(QDate(2008, 3, 5), QTime(8, 4, 9)), QLocale(QLocale::Finnish)),
        "5.3.2008 8.04.09");
}

TEST(ImageNames, JoinedAsTheyStand) {
    const QString t = "20080314175934";
    const struct {
        // The folder is joined with a backslash even if it already ends in one, so "C:\snimky\"
        // yields two. An empty folder adds no separator, which leaves a relative name.
        const char *folder, *base, *single, *archive, *infoFolder;
    } cases[] = {
        {"C:\\snimky", "obrazek", "C:\\snimky\\obrazek.jpg",
         "C:\\snimky\\obrazek-20080314175934.jpg", "C:\\snimky/"},
        {"", "obrazek", "obrazek.jpg", "obrazek-20080314175934.jpg", ""},
        {"/srv/www", "", "/srv/www\\.jpg", "/srv/www\\-20080314175934.jpg", "/srv/www/"},
        {"C:\\snimky\\", " a b ", "C:\\snimky\\\\ a b .jpg",
         "C:\\snimky\\\\ a b -20080314175934.jpg", "C:\\snimky\\/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.single);
        EXPECT_EQ(SingleImageName(c.folder, c.base), c.single);
        EXPECT_EQ(ArchiveImageName(c.folder, c.base, t), c.archive);
        EXPECT_EQ(InfoFolderText(c.folder), c.infoFolder);
    }
    // Each backslash becomes one slash, and a doubled separator stays doubled.
    EXPECT_EQ(FilePath("C:\\snimky\\\\obrazek.jpg"), "C:/snimky//obrazek.jpg");
}

// The unit is chosen before rounding: 1048575 is still below 1 Mb, so 1023.999 Kb shows as "1024
// Kb". Negative sizes stay in bytes, and Gb is the largest unit however big the number.
TEST(FileSizeText, Bands) {
    const QLocale point(QLocale::English);
    const struct {
        std::int64_t n;
        const char* text;
    } cases[] = {
        {0, "0 bytes"},
        {1023, "1023 bytes"},
        {1024, "1 Kb"},
        {1152, "1.13 Kb"},  // 1.125: an exact half goes up
        {1536, "1.5 Kb"},
        {5000, "4.88 Kb"},
        {1048575, "1024 Kb"},
        {1048576, "1 Mb"},
        {1073741824, "1 Gb"},
        {-1, "-1 bytes"},
        {-5000000, "-5000000 bytes"},
        {1034, "1.01 Kb"},  // 1.009765625
        {1029, "1 Kb"},     // 1.0048828125: both decimals drop
        {11796480, "11.25 Mb"},
        {INT64_C(1099511627776), "1024 Gb"},
        {INT64_MAX, "8589934592 Gb"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFileSize(c.n, point), c.text) << c.n;
    // The decimal sign comes from the locale: 1536 / 1024 = 1.5, written with a comma in Czech.
    EXPECT_EQ(FormatFileSize(1536, QLocale(QLocale::Czech)), "1,5 Kb");
}

}  // namespace
