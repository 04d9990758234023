/*
 * Checks that GetJPGSize walks from marker to marker to a frame header and reports the width and
 * height found there. Small builders joined with + make whole, damaged or cut JPEG files byte by
 * byte, and encode() makes real ones with libjpeg. The fixture writes the bytes to a file and
 * calls the reader with two marker values in place of the results, so a test can tell "nothing
 * found" from any size it expects, including a height of 0.
 */
#include "common/errors.h"
#include "snapshot/jpeg_size.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <jpeglib.h>
#include <stdexcept>
#include <vector>

namespace {

// The two values differ from each other and from every size expected in the tests, so a result
// that was assigned, swapped or only half assigned shows up.
constexpr std::uint16_t kUntouchedWidth = 0xBEEF;
constexpr std::uint16_t kUntouchedHeight = 0xCAFE;

using Bytes = std::vector<std::uint8_t>;
using Size = std::pair<std::uint16_t, std::uint16_t>;  // width, height

// The left operand is taken by value, so a chain that begins with kSoi extends a copy and leaves
// the constant as it is.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Bytes kSoi = {0xFF, 0xD8};

// A segment: FF, code, the big-endian length (counting itself), the payload.
Bytes segment(std::uint8_t code, const Bytes& payload) {
    // The two length bytes count themselves: the 14 payload bytes of jfif() give 16, stored as 00
    // 10. Payloads must stay below 65534 bytes, or the field would wrap.
    const std::size_t length = payload.size() + 2;
    return Bytes{0xFF, code, std::uint8_t(length >> 8), std::uint8_t(length)} + payload;
}

Bytes jfif() { return segment(0xE0, {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0}); }

// A three-component frame header with the height first, as the file holds it.
Bytes frame(std::uint8_t code, std::uint16_t height, std::uint16_t width) {
    // The payload is 15 bytes, so the length is 17 and the whole segment 19 bytes. A height of 480
    // is stored as 01 E0.
    return segment(code,
                   {8, std::uint8_t(height >> 8), std::uint8_t(height), std::uint8_t(width >> 8),
                    std::uint8_t(width), 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
}

Bytes scanAndData() {
    // In the scan data FF 00 stands for a plain FF byte and is no marker; the closing FF D9 is the
    // end of the image.
    return segment(0xDA, {3, 1, 0, 2, 0x11, 3, 0x11, 0, 0x3F, 0}) +
           Bytes{0x12, 0x34, 0xFF, 0x00, 0x56, 0xFF, 0xD9};
}

Bytes exifWithThumbnail() {
    // A complete small JPEG of 160x120 inside the APP1 payload. A reader that searched for FF C0
    // instead of stepping over segments by their length would report this size.
    Bytes thumb = kSoi + jfif() + frame(0xC0, 120, 160) + scanAndData();
    return segment(0xE1, Bytes{'E', 'x', 'i', 'f', 0, 0} + thumb);
}

Bytes cut(Bytes b, std::size_t n) {
    // n must not exceed the size, since the subtraction is unsigned. Cutting 10 of the 19 bytes of
    // a frame() leaves 9, which end with the width's low byte; cutting 11 loses that byte, and
    // cutting 12 the whole width.
    b.resize(b.size() - n);
    return b;
}

// Encodes a grey test picture with libjpeg; `tune` chooses the kind of file.
template <class Tune>
Bytes encode(int width, int height, Tune tune) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    // The default handler ends the process. Throwing makes a libjpeg failure fail one test instead
    // of stopping the whole run.
    err.error_exit = [](j_common_ptr) { throw std::runtime_error("libjpeg failed"); };
    jpeg_create_compress(&c);
    // A null buffer of size 0 makes jpeg_mem_dest allocate one and enlarge it as needed. It
    // belongs to the caller: jpeg_destroy_compress does not release it, hence the free() below.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    c.input_components = 1;
    c.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&c);
    // The place matters: jpeg_set_defaults would overwrite what tune sets, and jpeg_start_compress
    // already works from the settings.
    tune(c);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(std::size_t(width), 128);
    while (c.next_scanline < c.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    // Writes out the last data and sets out and size to their final values, so the bytes can be
    // copied only after it.
    jpeg_finish_compress(&c);
    Bytes result(out, out + size);
    jpeg_destroy_compress(&c);
    std::free(out);
    return result;
}

class JpegSize : public ::testing::Test {
  protected:
    QString write(const Bytes& bytes) {
        // The counter gives each call its own file, so the many cases of one test never write over
        // each other.
        const QString path = dir.filePath(QStringLiteral("f%1.jpg").arg(++count));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return path;
    }

    // Width and height after a call that starts from the untouched values.
    Size sizeOf(const Bytes& bytes) {
        std::uint16_t w = kUntouchedWidth;
        std::uint16_t h = kUntouchedHeight;
        GetJPGSize(write(bytes), w, h);
        return {w, h};
    }

    QTemporaryDir dir;
    int count = 0;
};

const Size kUntouched{kUntouchedWidth, kUntouchedHeight};

struct Case {
    const char* name;
    Bytes bytes;
    Size expected;
};

TEST_F(JpegSize, WalksTheMarkersToTheFrameHeader) {
    const Bytes baseline = kSoi + jfif() + frame(0xC0, 480, 640) + scanAndData();
    // Only SOF0 and SOF1 give a size; other frame types, a scan or the end of the image met first,
    // and broken structure leave both results alone without an error. Lengths 0 and 1 are broken
    // because the field counts its own two bytes, so 2 is the least it can hold.
    const std::vector<Case> cases = {
        {"baseline", baseline, {640, 480}},
        {"the exact SOF0 bytes",
         kSoi + jfif() + Bytes{0xFF, 0xC0, 0x00, 0x11, 0x08, 0x01, 0xE0, 0x02, 0x80} + Bytes(12, 0),
         {640, 480}},
        {"fill bytes before markers",
         kSoi + Bytes{0xFF, 0xFF} + jfif() + Bytes{0xFF, 0xFF, 0xFF} + frame(0xC0, 480, 640),
         {640, 480}},
        {"TEM and RST without a length",
         kSoi + Bytes{0xFF, 0x01, 0xFF, 0xD0, 0xFF, 0xD7} + jfif() + frame(0xC0, 480, 640),
         {640, 480}},
        {"SOF1", kSoi + jfif() + frame(0xC1, 600, 800), {800, 600}},
        {"SOF2 left alone", kSoi + jfif() + frame(0xC2, 480, 640) + scanAndData(), kUntouched},
        {"SOF3, SOF9 left alone", kSoi + frame(0xC3, 1, 1) + frame(0xC9, 2, 2), kUntouched},
        {"thumbnail in APP1 skipped",
         kSoi + exifWithThumbnail() + frame(0xC0, 480, 640),
         {640, 480}},
        {"full 16-bit dimensions", kSoi + frame(0xC0, 0xFFFF, 0x8000), {0x8000, 0xFFFF}},
        {"height left to a later marker", kSoi + frame(0xC0, 0, 640), {640, 0}},
        {"empty file", {}, kUntouched},
        {"one byte", {0xFF}, kUntouched},
        {"signature only", kSoi, kUntouched},
        {"not a JPEG", Bytes{0x89, 'P', 'N', 'G'} + frame(0xC0, 480, 640), kUntouched},
        {"third byte not FF", kSoi + Bytes{0x00} + frame(0xC0, 480, 640), kUntouched},
        {"scan met first", kSoi + scanAndData() + frame(0xC0, 480, 640), kUntouched},
        {"stray byte after a segment", kSoi + jfif() + Bytes{0x00} + frame(0xC0, 480, 640),
         kUntouched},
        {"length 0", kSoi + Bytes{0xFF, 0xE0, 0x00, 0x00} + frame(0xC0, 480, 640), kUntouched},
        {"length 1", kSoi + Bytes{0xFF, 0xE0, 0x00, 0x01} + frame(0xC0, 480, 640), kUntouched},
        {"length past the end", kSoi + Bytes{0xFF, 0xE0, 0x10, 0x00, 1, 2, 3}, kUntouched},
        {"length cut off after one byte", kSoi + Bytes{0xFF, 0xE0, 0x00}, kUntouched},
        {"length cut off before its bytes", kSoi + Bytes{0xFF, 0xE0}, kUntouched},
        {"end of image met first", kSoi + Bytes{0xFF, 0xD9}, kUntouched},
        // A frame header cut off by the end of the file gives no results.
        {"frame header without the width's low byte", cut(kSoi + frame(0xC0, 480, 640), 11),
         kUntouched},
        {"frame header without the width", cut(kSoi + frame(0xC0, 480, 640), 12), kUntouched},
        {"frame header without the precision", kSoi + Bytes{0xFF, 0xC0, 0x00, 0x11}, kUntouched},
        {"frame header up to the width", cut(kSoi + frame(0xC0, 480, 640), 10), {640, 480}},
    };
    for (const Case& c : cases) EXPECT_EQ(sizeOf(c.bytes), c.expected) << c.name;
}

TEST_F(JpegSize, AgreesWithLibjpegOnRealFiles) {
    const auto baseline = [](jpeg_compress_struct&) {};
    // Fitted Huffman tables and a restart marker between the blocks change the tables and the scan
    // data, but the file stays baseline, so its size must be found.
    const auto optimized = [](jpeg_compress_struct& c) {
        c.optimize_coding = TRUE;
        c.restart_interval = 1;
    };
    EXPECT_EQ(sizeOf(encode(640, 480, baseline)), Size(640, 480));
    EXPECT_EQ(sizeOf(encode(17, 9, optimized)), Size(17, 9));
    // Progressive files carry SOF2 and arithmetic-coded ones SOF9, so these two real files must
    // give no size, as in the hand-made cases.
    EXPECT_EQ(sizeOf(encode(33, 5, [](jpeg_compress_struct& c) { jpeg_simple_progression(&c); })),
              kUntouched);
    EXPECT_EQ(sizeOf(encode(33, 5, [](jpeg_compress_struct& c) { c.arith_code = TRUE; })),
              kUntouched);
}

TEST_F(JpegSize, AFileThatCannotBeOpenedRaisesAndLeavesTheResults) {
    // Shared by all the calls below and compared once after the loop, so none of the four failures
    // may change either value.
    std::uint16_t w = kUntouchedWidth;
    std::uint16_t h = kUntouchedHeight;
    const QString missing = dir.filePath(QStringLiteral("missing.jpg"));
    const QString fifo = dir.filePath(QStringLiteral("fifo.jpg"));  // would wait for a writer
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    for (const QString& path : {missing, dir.path(), fifo, QString()}) {
        SCOPED_TRACE(path.toStdString());
        try {
            GetJPGSize(path, w, h);
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const EFOpenError& e) {
            // The path appears as it was passed; for the empty one the message ends after the
            // space.
            EXPECT_EQ(e.message(), QStringLiteral("Cannot open file ") + path);
        }
    }
    EXPECT_EQ(std::make_pair(w, h), kUntouched);
}

TEST_F(JpegSize, ReadMWordIsBigEndianAndTellsAMissingByte) {
    // Three bytes are one and a half words: the first read gives 0x1234, where the other byte
    // order would give 0x3412. The second finds only AB, so just its flag is checked and not its
    // value.
    QFile f(write({0x12, 0x34, 0xAB}));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    bool ok = false;
    EXPECT_EQ(ReadMWord(f, &ok), 0x1234);
    EXPECT_TRUE(ok);
    ReadMWord(f, &ok);
    EXPECT_FALSE(ok);
}

}  // namespace
