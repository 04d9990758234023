/*
 * Checks what scGetFileInfo puts into a TFileInfo: size, size text, time, type, icon and attribute
 * flags. Each test gets a fresh temporary folder from the fixture and makes its file with write(),
 * which returns the path to hand to the call. Some tests then change the file's time or length
 * through system calls, so the expected fields follow from known numbers.
 */
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include "snapshot/file_info.h"
#include "tests/snapshot/test_pictures.h"

namespace {

class FileInfoTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString write(const QString& name, qsizetype size) {
        QFile f(dir.path() + '/' + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'x'));
        return f.fileName();
    }
};

TEST_F(FileInfoTest, FactsOfANormalFile) {
    // 5000 / 1024 is 4.8828, which the Czech locale passed below shows as "4,88 Kb", with a
    // decimal comma.
    const QString path = write("obrazek.jpg", 5000);
    // 17:59:35 local: the record keeps the even second below
    const QDateTime odd(QDate(2008, 3, 14), QTime(17, 59, 35));
    utimbuf times{odd.toSecsSinceEpoch(), odd.toSecsSinceEpoch()};
    ASSERT_EQ(utime(QFile::encodeName(path).constData(), &times), 0);

    TFileInfo info;
    QString name = path;
    // The last separator becomes a backslash, so this call also shows that such a path finds the
    // file and that DisplayName keeps just the part after it.
    scGetFileInfo(name.replace(dir.path() + '/', dir.path() + '\\'), info, QLocale(QLocale::Czech));
    EXPECT_EQ(info.Size, 5000);
    EXPECT_EQ(info.SizeText, "4,88 Kb");
    EXPECT_EQ(info.Modified, QDateTime(QDate(2008, 3, 14), QTime(17, 59, 34)));
    EXPECT_EQ(info.DisplayName, "obrazek.jpg");
    EXPECT_EQ(info.TypeName, QMimeDatabase().mimeTypeForName("image/jpeg").comment());
    EXPECT_FALSE(info.TypeName.isEmpty());
    EXPECT_EQ(info.Icon, "image-jpeg");
    EXPECT_TRUE(info.IsArchive);
    EXPECT_FALSE(info.IsHidden || info.IsSystem || info.IsVolumeId || info.IsDirectory);
}

TEST_F(FileInfoTest, BlankNamesLeaveTheRecordAsItWas) {
    for (const QString name : {"", "   ", " \t\r\n "}) {
        SCOPED_TRACE(name.toStdString());
        TFileInfo info;
        // Values other than the defaults, so that a call which cleared the record would be noticed
        // too.
        info.Size = 7;
        info.DisplayName = "keep";
        scGetFileInfo(name, info);
        EXPECT_EQ(info.Size, 7);
        EXPECT_EQ(info.DisplayName, "keep");
    }
}

TEST_F(FileInfoTest, DirectoriesAndMissingFilesAreNotFound) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("adresar"));
    for (const QString& name : {dir.path() + "/adresar", dir.path() + "/chybi.jpg"}) {
        SCOPED_TRACE(name.toStdString());
        TFileInfo info;
        scGetFileInfo(name, info);
        EXPECT_EQ(info.Size, 0) << name.toStdString();
        EXPECT_TRUE(info.SizeText.isEmpty());
        EXPECT_FALSE(info.Modified.isValid());
        EXPECT_FALSE(info.IsHidden || info.IsDirectory);
    }
}

TEST_F(FileInfoTest, ANameStartingWithADotIsFound) {
    // The single image of an empty base name is ".jpg": the info file gives its size.
    TFileInfo info;
    scGetFileInfo(write(".jpg", 100), info);
    EXPECT_EQ(info.Size, 100);
    EXPECT_EQ(info.SizeText, "100 bytes");
    EXPECT_FALSE(info.IsHidden);
}

TEST_F(FileInfoTest, SizeIsTheLowThirtyTwoBitsSigned) {
    // Sparse files of 4 GiB + 10 bytes and of 2 GiB cost no disk.
    const QString big = write("velky.bin", 0);
    // 2^32 + 10 has 10 in its low 32 bits. The 2^31 set further down has only the sign bit there,
    // which reads as INT32_MIN.
    ASSERT_EQ(truncate(QFile::encodeName(big).constData(), (INT64_C(1) << 32) + 10), 0);
    TFileInfo info;
    scGetFileInfo(big, info, QLocale(QLocale::English));
    EXPECT_EQ(info.Size, 10);
    ASSERT_EQ(truncate(QFile::encodeName(big).constData(), INT64_C(1) << 31), 0);
    scGetFileInfo(big, info, QLocale(QLocale::English));
    EXPECT_EQ(info.Size, INT32_MIN);
    // A negative size is not scaled to larger units but written out in bytes.
    EXPECT_EQ(info.SizeText, "-2147483648 bytes");
}

}  // namespace
