#pragma once

#include "common/bitmap.h"

#include <QImage>
#include <QSize>

// Scales a B,G,R bitmap to size (the bitmap's own size when size is empty) into out as RGB32,
// taking for each output pixel the source pixel under its centre, as Qt's unsmoothed drawing
// does. out keeps its memory when it already has that size, so repeated frames of one size
// allocate nothing, and the result paints as a plain copy.
void ScaleToImage(const Bitmap& frame, QSize size, QImage& out);
