#pragma once

#include "capture/gst_handle.h"

// Which format a camera streams. Formats are the structures of the camera's caps, in the
// order of its format lines; only raw video and JPEG are usable.

// The largest frame asked of a camera that offers a range of sizes, and the frame rate asked
// of one that offers a range of rates.
inline constexpr int kPreferredWidth = 1920;
inline constexpr int kPreferredHeight = 1080;
inline constexpr int kPreferredFps = 30;

bool IsUsableFormat(const GstStructure* format);

// One format settled to a single size and rate: a range or list of sizes to the largest not
// above 1920 x 1080 (the smallest when all are above), the rate to the one nearest 30 a
// second. A fixed format stays as it is.
GstStructure* FixedFormat(const GstStructure* format);  // caller owns the result

// The caps to stream for format line index of offered: that line, settled, when it is usable;
// otherwise, and for -1 or an index outside the list, the first usable line. Null when the
// camera offers nothing usable. taken receives the line used (-1 with null).
GstCapsPtr StreamCaps(const GstCaps* offered, int index, int* taken = nullptr);
