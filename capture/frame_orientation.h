#pragma once

#include "common/bitmap.h"
#include "common/orientation.h"

// The bitmap src turned and mirrored as o says, into dst (whose allocation is kept when large
// enough); a quarter turn swaps width and height. src and dst must be different bitmaps.
void OrientBitmap(const Bitmap& src, const Orientation& o, Bitmap& dst);
