/*
 * Compares the bytes of EncodeJpeg and JpegEncoder with those CjpegOf gives for the same bitmap,
 * and checks what a save does to the files already in the folder. BmpToJpeg hands a bitmap and a
 * quality to the encoder; the first SaveToFile after it compresses, and later saves write the same
 * data again. Errors of libjpeg therefore come out of the save, next to those of the file system.
 */
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <jerror.h>

#include "common/errors.h"
#include "snapshot/jpeg_compress.h"
#include "snapshot/jpeg_encoder.h"
#include "tests/snapshot/test_pictures.h"

namespace {

class JpegEncoderTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.path() + '/' + name; }
};

TEST_F(JpegEncoderTest, BytesEqualLibjpegsOwnEncoder) {
    // Odd widths have padded rows; 1x1 and thin pictures exercise the edge blocks.
    const struct { int w, h; } sizes[] = {{1, 1}, {37, 23}, {3, 65}, {640, 480}, {641, 17}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        const Bitmap bmp = PatternBitmap(s.w, s.h, s.w);
        const QByteArray expected = CjpegOf(bmp, dir.path());
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(ToBytes(EncodeJpeg(bmp, 80)), expected);
    }
}

TEST_F(JpegEncoderTest, IsBaselineJfifWithTwoByTwoLuma) {
    const std::vector<std::uint8_t> jpeg = EncodeJpeg(PatternBitmap(640, 480), 80);
    const QByteArray bytes = ToBytes(jpeg);
    // The length of 14 is given because the signature holds zero bytes, at which a plain C string
    // would end. The searches for two-byte markers below pass theirs in the same way.
    ASSERT_TRUE(bytes.startsWith(QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00", 14)));
    EXPECT_TRUE(bytes.endsWith("\xFF\xD9"));
    const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    // length 17, precision 8, height 480, width 640, three components: Y 2x2, Cb and Cr 1x1
    EXPECT_EQ(
        bytes.mid(sof + 2, 17),
        QByteArray("\x00\x11\x08\x01\xE0\x02\x80\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 17));
    EXPECT_EQ(bytes.indexOf(QByteArray("\xFF\xC2", 2)), -1);  // not progressive
}

TEST_F(JpegEncoderTest, EmptyPictureGivesNoBytes) {
    Bitmap empty;
    EXPECT_TRUE(EncodeJpeg(empty, 80).empty());
    // A height without a width is still an empty picture.
    empty.resize(0, 10);
    EXPECT_TRUE(EncodeJpeg(empty, 80).empty());
}

TEST_F(JpegEncoderTest, FatalLibjpegErrorRaisesItsCode) {
    Bitmap tooWide;
    // libjpeg takes at most 65500 pixels a side, so 70000 is refused although the picture is a
    // single row.
    tooWide.resize(70000, 1);
    try {
        EncodeJpeg(tooWide, 80);
        FAIL() << "no error";
    } catch (const EJPEG& e) {
        EXPECT_EQ(e.code(), JERR_IMAGE_TOO_BIG);
        EXPECT_EQ(e.message(), QString("JPEG error #%1").arg(int(JERR_IMAGE_TOO_BIG)));
    }
}

TEST_F(JpegEncoderTest, EncodesOnceForEverySave) {
    const Bitmap bmp = PatternBitmap(64, 48);
    JpegEncoder encoder;
    BmpToJpeg(bmp, 80, encoder);
    EXPECT_EQ(encoder.CompressionQuality(), 80);
    encoder.SaveToFile(path("a.jpg"));
    // The address is compared after the second save: the same buffer means the picture was not
    // compressed again.
    const std::uint8_t* encoded = encoder.Data().data();
    encoder.SaveToFile(path("b.jpg"));
    EXPECT_EQ(encoder.Data().data(), encoded);
    EXPECT_EQ(ReadAll(path("a.jpg")), CjpegOf(bmp, dir.path()));
    EXPECT_EQ(ReadAll(path("a.jpg")), ReadAll(path("b.jpg")));

    BmpToJpeg(PatternBitmap(64, 48, 9), 80, encoder);  // a new copy discards the old data
    encoder.SaveToFile(path("a.jpg"));
    EXPECT_NE(ReadAll(path("a.jpg")), ReadAll(path("b.jpg")));
}

TEST_F(JpegEncoderTest, BackslashSeparatesFoldersInNames) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    JpegEncoder encoder;
    BmpToJpeg(PatternBitmap(8, 8), 80, encoder);
    encoder.SaveToFile(dir.path() + "\\sub\\x.jpg");
    EXPECT_TRUE(QFile::exists(path("sub/x.jpg")));
}

TEST_F(JpegEncoderTest, FailedSaveKeepsThePreviousFileAndLeavesNoTemporaryFile) {
    JpegEncoder encoder;
    BmpToJpeg(PatternBitmap(32, 32), 80, encoder);
    encoder.SaveToFile(path("obrazek.jpg"));
    // The reference for the end of the test: after every failed save below, this file must still
    // hold these bytes.
    const QByteArray before = ReadAll(path("obrazek.jpg"));

    // A missing folder: the message carries the name as a path and the system's reason.
    try {
        encoder.SaveToFile(dir.path() + "\\chybi\\obrazek.jpg");
        FAIL() << "no error";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.message(), "Cannot create file " + dir.path() + "/chybi/obrazek.jpg: " +
                                   QString::fromLocal8Bit(std::strerror(ENOENT)));
    }

    // A directory in the way of the name.
    ASSERT_TRUE(QDir(dir.path()).mkdir("adresar.jpg"));
    // The name is taken by a folder, which must not be removed to make room; the listing at the
    // end still expects it.
    EXPECT_THROW(encoder.SaveToFile(path("adresar.jpg")), EFCreateError);

    // A write that fails half way (the file-size limit stands in for a full disk).
    BmpToJpeg(PatternBitmap(320, 240), 80, encoder);
    {
        // 100 bytes are fewer than the two quantization tables of a colour JPEG take (2 x 69), so
        // the write breaks off within the headers whatever the picture holds.
        FileSizeLimit limit(100);
        EXPECT_THROW(encoder.SaveToFile(path("obrazek.jpg")), EInOutError);
    }

    // A libjpeg failure touches no file.
    Bitmap tooWide;
    tooWide.resize(70000, 1);
    // This stands outside the EXPECT_THROW because handing over an oversized bitmap raises
    // nothing; the error appears when the save compresses it.
    BmpToJpeg(tooWide, 80, encoder);
    EXPECT_THROW(encoder.SaveToFile(path("obrazek.jpg")), EJPEG);

    EXPECT_EQ(ReadAll(path("obrazek.jpg")), before);
    EXPECT_EQ(FolderEntries(dir.path()), QStringList({"adresar.jpg", "obrazek.jpg"}));
}

TEST_F(JpegEncoderTest, ReplacedFileKeepsItsPermissions) {
    JpegEncoder encoder;
    BmpToJpeg(PatternBitmap(8, 8), 80, encoder);
    encoder.SaveToFile(path("web.jpg"));
    // QFile::permissions reports the rights of the owner and of the current user as separate
    // flags, so both sets are named or the comparison at the end would fail. Group and others may
    // read: a save that put a new file in place with a private mode would lose that.
    const auto readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                          QFile::ReadOther | QFile::ReadUser | QFile::WriteUser;
    ASSERT_TRUE(QFile::setPermissions(path("web.jpg"), readable));
    encoder.SaveToFile(path("web.jpg"));
    EXPECT_EQ(QFile::permissions(path("web.jpg")), readable);
}

}  // namespace
