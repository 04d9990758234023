#include "decode/jpeg_decoder.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "common/errors.h"
#include "snapshot/jpeg_compress.h"

namespace {

// A camera-like picture: gradients, a few hard edges and a little noise.
Bitmap CameraPicture(int w, int h) {
    Bitmap bmp;
    bmp.resize(w, h);
    std::mt19937 noise(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = bmp.row(y) + 3 * x;
            const int n = int(noise() % 7) - 3;
            const bool block = (x / 37 + y / 23) % 5 == 0;
            p[0] = std::uint8_t(std::clamp(x * 255 / w + n, 0, 255));
            p[1] = std::uint8_t(std::clamp(block ? 240 : y * 200 / h + n, 0, 255));
            p[2] = std::uint8_t(std::clamp((x + y) * 255 / (w + h) + n, 0, 255));
        }
    return bmp;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Tools : ::testing::Test {
    QTemporaryDir dir;

    // Runs a libjpeg-turbo tool; its output file's bytes.
    QByteArray Run(const QString& tool, QStringList args, const QByteArray& input) {
        const QString in = dir.filePath("in"), out = dir.filePath("out");
        QFile f(in);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(input);
        f.close();
        QFile::remove(out);
        args << "-outfile" << out << in;
        QProcess p;
        p.start(tool, args);
        EXPECT_TRUE(p.waitForFinished(60000)) << tool.toStdString();
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return ReadAll(out);
    }

    // A JPEG of the picture with the given chroma sampling, made by cjpeg from a PPM.
    QByteArray Jpeg(const Bitmap& bmp, const char* sampling) {
        QByteArray ppm =
            QStringLiteral("P6\n%1 %2\n255\n").arg(bmp.width).arg(bmp.height).toLatin1();
        for (int y = 0; y < bmp.height; ++y)
            for (int x = 0; x < bmp.width; ++x) {
                const std::uint8_t* p = bmp.row(y) + 3 * x;
                ppm.append(char(p[2])).append(char(p[1])).append(char(p[0]));
            }
        return Run("cjpeg", {"-quality", "85", "-sample", sampling}, ppm);
    }

    // djpeg's picture as a Bitmap (PPM is R,G,B).
    Bitmap Djpeg(const QByteArray& jpeg, QStringList args) {
        const QByteArray ppm = Run("djpeg", args << "-pnm", jpeg);
        Bitmap bmp;
        int w = 0, h = 0, max = 0, offset = 0;
        if (std::sscanf(ppm.constData(), "P6 %d %d %d%n", &w, &h, &max, &offset) != 3) return bmp;
        ++offset;  // the one white-space byte after the maximum
        bmp.resize(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const char* s = ppm.constData() + offset + (std::size_t(y) * w + x) * 3;
                std::uint8_t* p = bmp.row(y) + 3 * x;
                p[0] = std::uint8_t(s[2]);
                p[1] = std::uint8_t(s[1]);
                p[2] = std::uint8_t(s[0]);
            }
        return bmp;
    }
};

const std::uint8_t* Bytes(const QByteArray& a) {
    return reinterpret_cast<const std::uint8_t*>(a.constData());
}

bool SamePixels(const Bitmap& a, const Bitmap& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y)
        if (!std::equal(a.row(y), a.row(y) + 3 * a.width, b.row(y))) return false;
    return true;
}

// The whole picture is what djpeg gives with its defaults; a reduced one what djpeg gives at
// the same scale with the fast paths: the same pixels, byte for byte, in B,G,R order.
TEST_F(Tools, DecodesAsDjpegDoes) {
    struct Case {
        int w, h;
        const char* sampling;  // 2x2: 4:2:0 as GStreamer's encoder; 2x1: 4:2:2 as most webcams
        int minW, minH;        // 0: the whole picture
        const char* scale;
    };
    const Case cases[] = {
        {640, 480, "2x2", 0, 0, nullptr},     {640, 480, "2x1", 0, 0, nullptr},
        {333, 211, "2x1", 0, 0, nullptr},     {1920, 1080, "2x2", 97, 73, "1/8"},
        {1920, 1080, "2x1", 312, 233, "2/8"}, {640, 480, "2x1", 97, 73, "2/8"},
        {640, 480, "2x2", 312, 233, "4/8"},   {333, 211, "2x2", 97, 73, "3/8"},
    };
    JpegDecoder decoder;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << c.sampling << " min "
                                        << c.minW << "x" << c.minH);
        const QByteArray jpeg = Jpeg(CameraPicture(c.w, c.h), c.sampling);
        Bitmap ours;
        Bitmap theirs;
        if (c.minW == 0) {
            decoder.Decode(Bytes(jpeg), jpeg.size(), ours);
            theirs = Djpeg(jpeg, {});
            EXPECT_EQ(ours.width, c.w);
            EXPECT_EQ(ours.height, c.h);
        } else {
            decoder.DecodeReduced(Bytes(jpeg), jpeg.size(), c.minW, c.minH, ours);
            theirs = Djpeg(jpeg, {"-scale", c.scale, "-dct", "fast", "-nosmooth"});
            EXPECT_GE(ours.width, c.minW);
            EXPECT_GE(ours.height, c.minH);
            int w = 0, h = 0;
            JpegDecoder::ReducedSize(c.w, c.h, c.minW, c.minH, w, h);
            EXPECT_EQ(w, ours.width);
            EXPECT_EQ(h, ours.height);
        }
        EXPECT_TRUE(SamePixels(ours, theirs));
    }
}

// No scale covers the minimum: the whole picture, never an enlarged one.
TEST(JpegDecoderSizes, ReducedSizeNeverEnlarges) {
    struct Case {
        int w, h, minW, minH, outW, outH;
    };
    const Case cases[] = {
        {1920, 1080, 97, 73, 240, 135},  {1920, 1080, 312, 233, 480, 270},
        {640, 480, 97, 73, 160, 120},    {640, 480, 312, 233, 320, 240},
        {160, 120, 312, 233, 160, 120},  {32, 32, 97, 73, 32, 32},
        {1280, 720, 312, 233, 480, 270},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        JpegDecoder::ReducedSize(c.w, c.h, c.minW, c.minH, w, h);
        EXPECT_EQ(w, c.outW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.outH) << c.w << "x" << c.h;
    }
}

// Bad data raises EJPEG and leaves the decoder able to decode the next frame; a frame cut
// short, as cameras send now and then, still decodes. The output's memory is reused.
TEST_F(Tools, SurvivesBadFramesAndReusesMemory) {
    const Bitmap picture = CameraPicture(320, 240);
    const std::vector<std::uint8_t> good = EncodeJpeg(picture, 80);
    JpegDecoder decoder;
    Bitmap out;
    decoder.Decode(good.data(), good.size(), out);
    const std::uint8_t* memory = out.pixels.data();

    const std::uint8_t garbage[] = {0xFF, 0xD8, 0xFF, 0x00, 0x12, 0x34};
    EXPECT_THROW(decoder.Decode(garbage, sizeof garbage, out), EJPEG);
    EXPECT_THROW(decoder.Decode(nullptr, 0, out), EJPEG);
    EXPECT_THROW(decoder.DecodeReduced(good.data(), 100, 97, 73, out), EJPEG);  // header cut

    Bitmap again;
    decoder.Decode(good.data(), good.size() / 2, again);  // body cut: the rest is grey
    EXPECT_EQ(again.width, 320);
    EXPECT_EQ(again.height, 240);

    decoder.Decode(good.data(), good.size(), out);
    EXPECT_EQ(out.pixels.data(), memory);
    Bitmap fresh;
    JpegDecoder().Decode(good.data(), good.size(), fresh);
    EXPECT_TRUE(SamePixels(out, fresh));
}

}  // namespace
