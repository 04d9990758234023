#pragma once

#include <QImage>

#include "common/bitmap.h"

// A QImage over the bitmap's own memory: the bitmap's B,G,R bytes with padded rows are
// exactly QImage's BGR888 layout, so painting on it (or painting it) copies nothing. The image
// is valid while the bitmap keeps its size and memory.
inline QImage BitmapImage(Bitmap& bmp) {
    return QImage(bmp.pixels.data(), bmp.width, bmp.height, bmp.stride(), QImage::Format_BGR888);
}
inline QImage BitmapImage(const Bitmap& bmp) {
    return QImage(bmp.pixels.data(), bmp.width, bmp.height, bmp.stride(), QImage::Format_BGR888);
}
