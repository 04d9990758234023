#pragma once

#include <cstdint>
#include <vector>

#include "common/bitmap.h"

// Encodes a 24-bit B,G,R bitmap with libjpeg as a baseline JFIF image: libjpeg's defaults,
// the floating-point DCT, the given quality with baseline tables, rows from the top down.
// The bytes equal `cjpeg -quality <q> -dct float -baseline` on the same pixels. An empty
// bitmap gives no bytes and libjpeg sees no image. A fatal libjpeg error raises EJPEG.
std::vector<std::uint8_t> EncodeJpeg(const Bitmap& bmp, int quality);
// The same into out, whose memory is reused.
void EncodeJpeg(const Bitmap& bmp, int quality, std::vector<std::uint8_t>& out);
