#include "decode/yuy2.h"

#include <algorithm>

namespace {

// Fixed-point factors (x 2^16) of one conversion: R = y + rv v, G = y - gu u - gv v,
// B = y + bu u, with y = ky (Y - y0) and u, v centred on 128.
struct Factors {
    int y0, ky, rv, gu, gv, bu;
};

constexpr int fix(double f) { return static_cast<int>(f * 65536.0 + 0.5); }

Factors factorsFor(const YuvColours& c) {
    const bool bt709 = c.matrix == YuvColours::Matrix::Bt709;
    const double kr = bt709 ? 0.2126 : 0.299;
    const double kb = bt709 ? 0.0722 : 0.114;
    const double kg = 1.0 - kr - kb;
    // Video range: Y over 219 steps, U and V over 224.
    const double ys = c.fullRange ? 1.0 : 255.0 / 219.0;
    const double cs = c.fullRange ? 1.0 : 255.0 / 224.0;
    return {c.fullRange ? 0 : 16,
            fix(ys),
            fix(2.0 * (1.0 - kr) * cs),
            fix(2.0 * (1.0 - kb) * kb / kg * cs),
            fix(2.0 * (1.0 - kr) * kr / kg * cs),
            fix(2.0 * (1.0 - kb) * cs)};
}

inline std::uint8_t clamp8(int v) { return static_cast<std::uint8_t>(std::clamp(v >> 16, 0, 255)); }

// The factors applied to every possible byte once, so that a pixel costs lookups and adds.
struct Tables {
    int y[256], bu[256], gu[256], gv[256], rv[256];
    explicit Tables(const Factors& f) {
        for (int i = 0; i < 256; ++i) {
            y[i] = (i - f.y0) * f.ky + (1 << 15);  // rounds the shift
            bu[i] = f.bu * (i - 128);
            gu[i] = f.gu * (i - 128);
            gv[i] = f.gv * (i - 128);
            rv[i] = f.rv * (i - 128);
        }
    }
};

inline void toBgr(const Tables& t, int y, int u, int v, std::uint8_t* out) {
    const int yy = t.y[y];
    out[0] = clamp8(yy + t.bu[u]);
    out[1] = clamp8(yy - t.gu[u] - t.gv[v]);
    out[2] = clamp8(yy + t.rv[v]);
}

// Pixel x of a row: its own Y and the U, V of its pair.
inline void pixel(const Tables& t, const std::uint8_t* row, int x, std::uint8_t* out) {
    const std::uint8_t* pair = row + (x & ~1) * 2;
    toBgr(t, pair[(x & 1) * 2], pair[1], pair[3], out);
}

}  // namespace

int SubsampleStep(int width, int height, int minWidth, int minHeight) {
    int step = 1;
    while (width / (step + 1) >= minWidth && height / (step + 1) >= minHeight) ++step;
    return step;
}

bool Yuy2Frame::Complete() const {
    if (!data || width <= 0 || height <= 0) return false;
    const std::size_t rowBytes = static_cast<std::size_t>((width + 1) / 2) * 4;  // whole pairs
    return stride > 0 && static_cast<std::size_t>(stride) >= rowBytes &&
           size >= static_cast<std::size_t>(stride) * (height - 1) + rowBytes;
}

bool Yuy2ToBgr(const Yuy2Frame& frame, const YuvColours& colours, Bitmap& out) {
    if (!frame.Complete()) return false;
    const Tables t(factorsFor(colours));
    out.resize(frame.width, frame.height);
    for (int y = 0; y < frame.height; ++y) {
        const std::uint8_t* src = frame.data + static_cast<std::size_t>(y) * frame.stride;
        std::uint8_t* dst = out.row(y);
        int x = 0;
        for (; x + 1 < frame.width; x += 2, src += 4, dst += 6) {
            toBgr(t, src[0], src[1], src[3], dst);
            toBgr(t, src[2], src[1], src[3], dst + 3);
        }
        if (x < frame.width) toBgr(t, src[0], src[1], src[3], dst);
    }
    return true;
}

bool Yuy2ToBgrReduced(const Yuy2Frame& frame, const YuvColours& colours, int minWidth,
                      int minHeight, Bitmap& out) {
    if (!frame.Complete()) return false;
    const int step = SubsampleStep(frame.width, frame.height, minWidth, minHeight);
    const Tables t(factorsFor(colours));
    out.resize(frame.width / step, frame.height / step);
    for (int y = 0; y < out.height; ++y) {
        const std::uint8_t* src = frame.data + static_cast<std::size_t>(y) * step * frame.stride;
        std::uint8_t* dst = out.row(y);
        for (int x = 0; x < out.width; ++x) pixel(t, src, x * step, dst + 3 * x);
    }
    return true;
}

void Yuy2ReducedSize(int width, int height, int minWidth, int minHeight, int& outWidth,
                     int& outHeight) {
    const int step = SubsampleStep(width, height, minWidth, minHeight);
    outWidth = width / step;
    outHeight = height / step;
}
