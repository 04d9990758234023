#include "capture/frame_orientation.h"

#include <algorithm>
#include <cstring>

namespace {
struct Point {
    long long x;
    long long y;
};

// The source pixel that the output pixel (x, y) shows: first the mirror is undone in the
// turned picture, then the turn.
Point sourceOf(long long x, long long y, const Orientation& o, int srcW, int srcH, int outW,
               int outH) {
    if (o.mirror == Mirror::Horizontal) x = outW - 1 - x;
    if (o.mirror == Mirror::Vertical) y = outH - 1 - y;
    switch (o.turn) {
        case 90:
            return {y, srcH - 1 - x};
        case 180:
            return {srcW - 1 - x, srcH - 1 - y};
        case 270:
            return {srcW - 1 - y, x};
        default:
            return {x, y};
    }
}
}  // namespace

void OrientBitmap(const Bitmap& src, const Orientation& o, Bitmap& dst) {
    const bool swap = o.SwapsSides();
    dst.resize(swap ? src.height : src.width, swap ? src.width : src.height);
    if (src.empty()) return;
    const long long stride = src.stride();
    // Every mapping is linear: a byte offset for the output's first pixel and a step for each
    // pixel right and each row down.
    const auto offset = [&](Point p) { return p.y * stride + p.x * 3; };
    const long long origin =
        offset(sourceOf(0, 0, o, src.width, src.height, dst.width, dst.height));
    const long long stepX =
        offset(sourceOf(1, 0, o, src.width, src.height, dst.width, dst.height)) - origin;
    const long long stepY =
        offset(sourceOf(0, 1, o, src.width, src.height, dst.width, dst.height)) - origin;
    const std::uint8_t* base = src.pixels.data() + origin;
    if (stepX == 3) {  // whole rows in order (a top-bottom mirror)
        for (int y = 0; y < dst.height; ++y)
            std::memcpy(dst.row(y), base + y * stepY, static_cast<std::size_t>(dst.width) * 3);
        return;
    }
    // Tiles keep the source rows a quarter turn walks across within the cache.
    constexpr int kTile = 32;
    for (int ty = 0; ty < dst.height; ty += kTile) {
        const int yEnd = std::min(dst.height, ty + kTile);
        for (int tx = 0; tx < dst.width; tx += kTile) {
            const int xEnd = std::min(dst.width, tx + kTile);
            for (int y = ty; y < yEnd; ++y) {
                std::uint8_t* out = dst.row(y) + tx * 3;
                const std::uint8_t* in = base + y * stepY + tx * stepX;
                for (int x = tx; x < xEnd; ++x, out += 3, in += stepX) {
                    out[0] = in[0];
                    out[1] = in[1];
                    out[2] = in[2];
                }
            }
        }
    }
}
