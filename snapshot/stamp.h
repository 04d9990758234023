#pragma once

#include <QString>

#include "common/bitmap.h"
#include "settings/runtime_settings.h"

// The stamp's character height in pixels: 8 points at the given logical resolution.
int StampPixelSize(int dpi = 96);

// The stamp size setting: 0 is the look of StampPixelSize(dpi); StampSizeAuto scales the
// text with the frame; a positive number is the font's pixel size (11 is today's look at 96
// dpi).
inline constexpr int StampSizeAuto = -1;

// The share of the frame's height that the digits' height takes with StampSizeAuto.
inline constexpr double StampAutoShare = 0.025;

// The font's pixel size for a stamp of this text on a frame of this size. StampSizeAuto: the
// digits stand StampAutoShare of the frame's height tall, never smaller than at size 0 and
// never wider than the frame (on a frame narrower than the size-0 text, the size-0 text).
int StampFontPixelSize(int size, int frameWidth, int frameHeight, const QString& text,
                       int dpi = 96);

// Draws text at (0, 0) of the bitmap: lime, bold, "MS Sans Serif" (or the system's fallback
// face) at StampFontPixelSize, on an opaque black box as wide as the text's advance and as
// tall as the font's cell, clipped by the bitmap's edges. Nothing else of the bitmap changes;
// an empty bitmap is left alone. Needs a QGuiApplication (fonts).
void DrawStamp(Bitmap& bmp, const QString& text, int dpi = 96, int size = 0);

// How the stamp looks beyond its text: its size (as DrawStamp's size), its place, and whether
// the text is outlined in black on the picture instead of standing on the black box.
struct StampLook {
    int size = 0;
    StampPlace place = StampPlace::TopLeft;
    bool outline = false;
};

// DrawStamp with a look: the text may hold several lines ('\n'), set flush to the place's
// side (centred in a band across the frame for Top and Bottom). The default look of a
// one-line text draws exactly what DrawStamp(bmp, text, dpi, look.size) draws. Text wider or
// taller than the frame is cut at the frame's edge, its start kept in view.
void DrawStamp(Bitmap& bmp, const QString& text, int dpi, const StampLook& look);
