/*
 * Turns the formats a camera offers into caps holding exactly one format with a single size and
 * rate. StreamCaps picks the line with the help of IsUsableFormat and passes it to FixedFormat,
 * which settles width and height through fixDimension and leaves what is still open to GStreamer's
 * own fixation. The offered caps are only read; every change goes into a copy.
 */
#include "capture/stream_format.h"

#include <algorithm>
#include <climits>

namespace {

// The largest value not above limit that the field allows (its smallest when none is).
void fixDimension(GstStructure* s, const char* field, int limit) {
    const GValue* v = gst_structure_get_value(s, field);
    if (!v || G_VALUE_HOLDS_INT(v)) return;
    if (GST_VALUE_HOLDS_INT_RANGE(v)) {
        const int min = gst_value_get_int_range_min(v);
        const int max = gst_value_get_int_range_max(v);
        const int step = std::max(1, gst_value_get_int_range_step(v));
        int chosen = std::clamp(limit, min, max);
        // Rounds down onto the range's step, counted from its minimum: 32 to 2592 in steps of 16
        // with limit 1080 gives 32 + 65 * 16 = 1072. A limit below the range has already been
        // clamped to the minimum.
        chosen = min + (chosen - min) / step * step;
        gst_structure_set(s, field, G_TYPE_INT, chosen, nullptr);
        return;
    }
    if (GST_VALUE_HOLDS_LIST(v)) {
        int below = INT_MIN, smallest = INT_MAX;
        for (guint i = 0; i < gst_value_list_get_size(v); ++i) {
            const GValue* item = gst_value_list_get_value(v, i);
            if (!G_VALUE_HOLDS_INT(item)) continue;
            const int n = g_value_get_int(item);
            if (n <= limit) below = std::max(below, n);
            smallest = std::min(smallest, n);
        }
        // A list without a plain integer leaves the field as it was, for the final fixation in
        // FixedFormat.
        if (below != INT_MIN || smallest != INT_MAX)
            gst_structure_set(s, field, G_TYPE_INT, below != INT_MIN ? below : smallest, nullptr);
        return;
    }
    gst_structure_fixate_field_nearest_int(s, field, limit);
}

}  // namespace

bool IsUsableFormat(const GstStructure* format) {
    return gst_structure_has_name(format, "video/x-raw") ||
           gst_structure_has_name(format, "image/jpeg");
}

GstStructure* FixedFormat(const GstStructure* format) {
    GstStructure* s = gst_structure_copy(format);
    fixDimension(s, "width", kPreferredWidth);
    fixDimension(s, "height", kPreferredHeight);
    if (gst_structure_has_field(s, "framerate"))
        gst_structure_fixate_field_nearest_fraction(s, "framerate", kPreferredFps, 1);
    gst_structure_fixate(s);
    return s;
}

GstCapsPtr StreamCaps(const GstCaps* offered, int index, int* taken) {
    if (taken) *taken = -1;
    if (!offered || gst_caps_is_any(offered)) return nullptr;
    const int count = static_cast<int>(gst_caps_get_size(offered));
    auto usable = [&](int i) {
        return i >= 0 && i < count && IsUsableFormat(gst_caps_get_structure(offered, guint(i)));
    };
    int line = usable(index) ? index : -1;
    for (int i = 0; line < 0 && i < count; ++i)
        if (usable(i)) line = i;
    if (line < 0) return nullptr;
    GstCapsPtr caps = GstCapsPtr::adopt(gst_caps_new_empty());
    // The append takes ownership of the structure and the features, so both are passed as copies.
    gst_caps_append_structure_full(
        caps.get(), FixedFormat(gst_caps_get_structure(offered, guint(line))),
        gst_caps_features_copy(gst_caps_get_features(offered, guint(line))));
    if (taken) *taken = line;
    return caps;
}
