#include "capture/bitmap_scale.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace {

Bitmap RandomBitmap(int w, int h) {
    Bitmap b;
    b.resize(w, h);
    std::mt19937 random(42);
    for (auto& byte : b.pixels) byte = static_cast<std::uint8_t>(random());
    return b;
}

// Each pixel's colour names its own column and row (below 4096): blue and green the low bytes,
// red the high nibbles.
Bitmap CoordinateBitmap(int w, int h) {
    Bitmap b;
    b.resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = b.row(y) + 3 * x;
            p[0] = static_cast<std::uint8_t>(x & 0xff);
            p[1] = static_cast<std::uint8_t>(y & 0xff);
            p[2] = static_cast<std::uint8_t>((x >> 8) | ((y >> 8) << 4));
        }
    return b;
}

QPoint SourceOf(QRgb c) {
    return QPoint(qBlue(c) | ((qRed(c) & 0x0f) << 8), qGreen(c) | ((qRed(c) >> 4) << 8));
}

// What the picture control painted before: Qt stretching the B,G,R picture, unsmoothed.
QImage QtStretch(const Bitmap& b, QSize size) {
    const QImage source(b.pixels.data(), b.width, b.height, b.stride(), QImage::Format_BGR888);
    QImage out(size, QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter painter(&out);
    painter.drawImage(QRect(QPoint(0, 0), size), source);
    return out;
}

// The hand-made stretch takes, for every pixel, the source pixel Qt's unsmoothed stretch takes
// or its neighbour (Qt's fixed-point steps round some centres the other way), down and up, in
// both directions, and copies at 1:1.
TEST(ScaleToImage, TakesTheSourcePixelsQtsStretchTakes) {
    struct Case {
        QSize from, to;
    } const cases[] = {
        {{320, 240}, {312, 233}}, {{106, 80}, {97, 73}}, {{97, 73}, {312, 233}},
        {{640, 480}, {97, 73}},   {{7, 5}, {7, 5}},      {{1, 1}, {3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.width() << "x" << c.from.height() << " -> "
                                        << c.to.width() << "x" << c.to.height());
        const Bitmap frame = CoordinateBitmap(c.from.width(), c.from.height());
        QImage ours;
        ScaleToImage(frame, c.to, ours);
        ASSERT_EQ(ours.size(), c.to);
        const QImage qt = QtStretch(frame, c.to);
        int same = 0, far = 0;
        for (int y = 0; y < c.to.height(); ++y)
            for (int x = 0; x < c.to.width(); ++x) {
                const QPoint d = SourceOf(ours.pixel(x, y)) - SourceOf(qt.pixel(x, y));
                same += d.isNull();
                far += std::abs(d.x()) > 1 || std::abs(d.y()) > 1;
            }
        EXPECT_EQ(far, 0);
        EXPECT_GE(same, c.to.width() * c.to.height() * 9 / 10);
    }
}

// The image is reused for frames of one size, and an empty size means the frame's own.
TEST(ScaleToImage, KeepsItsImageAndDefaultsToTheFramesSize) {
    const Bitmap frame = RandomBitmap(16, 9);
    QImage out;
    ScaleToImage(frame, QSize(8, 4), out);
    const uchar* memory = out.constBits();
    ScaleToImage(frame, QSize(8, 4), out);
    EXPECT_EQ(out.constBits(), memory);
    ScaleToImage(frame, QSize(), out);
    EXPECT_EQ(out.size(), QSize(16, 9));
    const std::uint8_t* p = frame.row(8) + 3 * 15;
    EXPECT_EQ(out.pixel(15, 8), qRgb(p[2], p[1], p[0]));
}

}  // namespace
