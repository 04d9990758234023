#pragma once

#include <QString>

#include "bitmap.h"

// The stamp's character height in pixels: 8 points at the given logical resolution.
int StampPixelSize(int dpi = 96);

// Draws text at (0, 0) of the bitmap: lime, bold, "MS Sans Serif" (or the system's fallback
// face) at StampPixelSize(dpi), on an opaque black box as wide as the text's advance and as
// tall as the font's cell, clipped by the bitmap's edges. Nothing else of the bitmap changes;
// an empty bitmap is left alone. Needs a QGuiApplication (fonts).
void DrawStamp(Bitmap& bmp, const QString& text, int dpi = 96);
