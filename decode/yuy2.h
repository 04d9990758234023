#pragma once

#include "common/bitmap.h"

#include <cstddef>
#include <cstdint>

// Raw YUY2 camera frames (Y0 U Y1 V for each pair of pixels) into B,G,R bitmaps.

// How the camera's YUV values map to colours: the matrix and whether Y spans 16..235 (video
// range, what cameras send unless they say otherwise) or 0..255.
struct YuvColours {
    enum class Matrix { Bt601, Bt709 };
    Matrix matrix = Matrix::Bt601;
    bool fullRange = false;
};

// A frame as the camera delivers it: width x height pixels, rows stride bytes apart, size bytes
// in all.
struct Yuy2Frame {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    int width = 0;
    int height = 0;
    int stride = 0;

    // True when the data holds every row the frame claims.
    bool Complete() const;
};

// The whole frame; false, with out untouched, for an incomplete frame. out keeps its memory
// when it is large enough.
bool Yuy2ToBgr(const Yuy2Frame& frame, const YuvColours& colours, Bitmap& out);

// The frame reduced by the largest whole step (1, 2, 3, ...) that still covers minWidth x
// minHeight, taking every step-th pixel of every step-th row; reads only those pixels.
bool Yuy2ToBgrReduced(const Yuy2Frame& frame, const YuvColours& colours, int minWidth,
                      int minHeight, Bitmap& out);

// The largest whole step (1, 2, 3, ...) by which a width x height frame, taking every step-th
// pixel of every step-th row, still covers minWidth x minHeight; raw frames of any format are
// reduced by it.
int SubsampleStep(int width, int height, int minWidth, int minHeight);

// The size a frame of width x height gets from Yuy2ToBgrReduced.
void Yuy2ReducedSize(int width, int height, int minWidth, int minHeight, int& outWidth,
                     int& outHeight);
