#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A 24-bit picture: pixels as B,G,R, the top row first, each row padded to a multiple of
// four bytes. Resizing keeps the allocation when it is large enough, so a stream of frames of
// one size costs no allocation after the first.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    static int strideFor(int w) { return (w * 3 + 3) & ~3; }
    int stride() const { return strideFor(width); }
    std::size_t imageSize() const { return static_cast<std::size_t>(stride()) * height; }
    bool empty() const { return width <= 0 || height <= 0; }

    void resize(int w, int h) {
        width = w;
        height = h;
        pixels.resize(imageSize());
    }
    std::uint8_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * stride(); }
    const std::uint8_t* row(int y) const {
        return pixels.data() + static_cast<std::size_t>(y) * stride();
    }
};
