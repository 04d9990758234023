// The frame turned and mirrored: where each corner goes, for every turn and mirror.
#include <gtest/gtest.h>

#include "capture/frame_orientation.h"

namespace {

// A bitmap whose every pixel tells its own place: B = x, G = y.
Bitmap Numbered(int w, int h) {
    Bitmap bmp;
    bmp.resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bmp.row(y)[3 * x] = static_cast<std::uint8_t>(x);
            bmp.row(y)[3 * x + 1] = static_cast<std::uint8_t>(y);
            bmp.row(y)[3 * x + 2] = 7;
        }
    return bmp;
}

struct Pixel {
    int x, y;  // the source pixel shown
    bool operator==(const Pixel& o) const { return x == o.x && y == o.y; }
};
Pixel At(const Bitmap& bmp, int x, int y) { return {bmp.row(y)[3 * x], bmp.row(y)[3 * x + 1]}; }

TEST(FrameOrientation, CornersGoWhereTheTurnAndMirrorSay) {
    // A 5 x 3 source (odd, so rows are padded), seen through each orientation: the output's
    // top-left and top-right pixels name the source pixels they show.
    const int w = 5, h = 3;
    const struct {
        Orientation o;
        Pixel topLeft, topRight;
    } cases[] = {
        {{0, Mirror::None}, {0, 0}, {4, 0}},
        {{90, Mirror::None}, {0, 2}, {0, 0}},  // clockwise: the left column on top
        {{180, Mirror::None}, {4, 2}, {0, 2}},
        {{270, Mirror::None}, {4, 0}, {4, 2}},
        {{0, Mirror::Horizontal}, {4, 0}, {0, 0}},
        {{0, Mirror::Vertical}, {0, 2}, {4, 2}},
        {{90, Mirror::Horizontal}, {0, 0}, {0, 2}},
        {{90, Mirror::Vertical}, {4, 2}, {4, 0}},
        {{180, Mirror::Horizontal}, {0, 2}, {4, 2}},
        {{270, Mirror::Vertical}, {0, 0}, {0, 2}},
    };
    const Bitmap src = Numbered(w, h);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.o.turn << " mirror " << int(c.o.mirror));
        Bitmap out;
        OrientBitmap(src, c.o, out);
        ASSERT_EQ(out.width, c.o.SwapsSides() ? h : w);
        ASSERT_EQ(out.height, c.o.SwapsSides() ? w : h);
        EXPECT_EQ(At(out, 0, 0), c.topLeft);
        EXPECT_EQ(At(out, out.width - 1, 0), c.topRight);
        // Every pixel is some source pixel, each one once: a turn loses and repeats nothing.
        std::vector<int> seen(w * h, 0);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                const Pixel p = At(out, x, y);
                ASSERT_LT(p.x, w);
                ASSERT_LT(p.y, h);
                ++seen[p.y * w + p.x];
                EXPECT_EQ(out.row(y)[3 * x + 2], 7);
            }
        for (int n : seen) EXPECT_EQ(n, 1);
    }
}

// A frame larger than a tile, turned four times a quarter: the same frame again.
TEST(FrameOrientation, FourQuarterTurnsGiveTheFrameBack) {
    const Bitmap src = Numbered(101, 67);
    Bitmap a = src, b;
    for (int i = 0; i < 4; ++i) {
        OrientBitmap(a, {90, Mirror::None}, b);
        std::swap(a, b);
    }
    EXPECT_EQ(a.width, src.width);
    EXPECT_EQ(a.pixels, src.pixels);
}

}  // namespace
