#pragma once

#include "common/bitmap.h"

#include <cstddef>
#include <cstdint>

struct _GstVideoFrame;
typedef struct _GstVideoFrame GstVideoFrame;

// Copies a delivered frame, laid out like a Bitmap (B,G,R rows padded to four bytes, top row
// first), into bmp: min(length, image size) bytes, the rest of a short frame cleared. The
// bitmap keeps its allocation when it is large enough, so a stream of frames costs one copy.
// False, with bmp untouched, when there is nothing to copy.
bool CopyPackedFrame(Bitmap& bmp, int width, int height, const std::uint8_t* data,
                     std::size_t length);

// Copies a mapped BGR video frame into bmp row by row, honouring the frame's own stride; at
// most the mapped size is read. False, with bmp untouched, for an empty frame.
bool CopyVideoFrame(Bitmap& bmp, const GstVideoFrame& frame);
