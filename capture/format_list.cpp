/*
 * Describes a camera's formats as text in DirectShow's wording. ListDeviceFormats fetches the
 * device's caps and walks their structures in order, making one FormatLine and, on request, one
 * FormatSummary from each. Both take the subtype from videoHeader, which looks a format up in the
 * two constant tables and works out compression and depth for raw formats outside them. Sizes and
 * rates come from a settled copy made by FixedFormat, while the subtype is read from the structure
 * as announced. Nothing is kept between calls.
 */
#include "capture/format_list.h"

#include "capture/device_list.h"
#include "common/errors.h"
#include "capture/gst_handle.h"
#include "capture/stream_format.h"

#include <gst/video/video.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;

// Packs four characters with the first in the lowest byte, so "YUY2" gives 0x32595559. The array
// reference of length 5 admits only four characters plus the terminator, and the cast through
// uint8_t keeps a negative char from spreading its sign over the higher bytes.
constexpr std::uint32_t fourcc(const char (&s)[5]) {
    return std::uint32_t(std::uint8_t(s[0])) | std::uint32_t(std::uint8_t(s[1])) << 8 |
           std::uint32_t(std::uint8_t(s[2])) << 16 | std::uint32_t(std::uint8_t(s[3])) << 24;
}

// A video format as DirectShow names it: subtype, bitmap-header compression and bit depth.
struct VideoSubtype {
    const char* caps;  // media type, or the x-raw format
    const char* name;  // the subtype constant without MEDIASUBTYPE_
    std::uint32_t compression;
    int bits;
};

// Keyed by GStreamer's format name, which lists components in memory order, whereas the DirectShow
// name does not: bytes B, G, R are "BGR" here and RGB24 there. RGB565 needs BITFIELDS because a
// 16-bit bitmap with plain RGB compression means 5-5-5.
constexpr std::array kRawSubtypes{
    VideoSubtype{"YUY2", "YUY2", fourcc("YUY2"), 16},
    VideoSubtype{"UYVY", "UYVY", fourcc("UYVY"), 16},
    VideoSubtype{"YVYU", "YVYU", fourcc("YVYU"), 16},
    VideoSubtype{"NV12", "NV12", fourcc("NV12"), 12},
    VideoSubtype{"I420", "I420", fourcc("I420"), 12},
    VideoSubtype{"YV12", "YV12", fourcc("YV12"), 12},
    VideoSubtype{"YVU9", "YVU9", fourcc("YVU9"), 9},
    VideoSubtype{"AYUV", "AYUV", fourcc("AYUV"), 32},
    VideoSubtype{"BGR", "RGB24", kBiRgb, 24},
    VideoSubtype{"BGRx", "RGB32", kBiRgb, 32},
    VideoSubtype{"BGRA", "ARGB32", kBiRgb, 32},
    VideoSubtype{"RGB16", "RGB565", kBiBitfields, 16},
    VideoSubtype{"RGB15", "RGB555", kBiRgb, 16},
};

// Matched by media type instead of by a format field. The 24 bits are a nominal depth, since a
// compressed frame has no fixed number of bits per pixel.
constexpr std::array kCodedSubtypes{
    VideoSubtype{"image/jpeg", "MJPG", fourcc("MJPG"), 24},
    VideoSubtype{"video/x-h264", "H264", fourcc("H264"), 24},
};

// The trailing space belongs to the value and shows up in the output. FormatSummary compares
// against this same constant to detect a missing subtype name.
const char* const kUnknownSubtype = "UnKnown ";

// Undoes fourcc(): apart from the small bitmap-header codes 0 to 3, the value is read as
// characters from the lowest byte up.
QString compressionName(std::uint32_t compression) {
    switch (compression) {
        case 0:
            return QStringLiteral("RGB");
        case 1:
            return QStringLiteral("RLE8");
        case 2:
            return QStringLiteral("RLE4");
        case 3:
            return QStringLiteral("BITFIELDS");
        default:
            break;
    }
    QByteArray text;
    for (int i = 0; i < 4; ++i) {
        const char c = char((compression >> (8 * i)) & 0xFF);
        // A code shorter than four characters is padded with zero bytes and ends at the first one:
        // 0x00003859 becomes "Y8".
        if (c == 0) break;
        text.append(c);
    }
    return QString::fromLatin1(text);
}

// Only the prefix of the media type counts, so image/jpeg is reported as Video just like
// video/x-raw.
QString majorName(const GstStructure* s) {
    const char* media = gst_structure_get_name(s);
    if (g_str_has_prefix(media, "video/") || g_str_has_prefix(media, "image/")) return "Video";
    if (g_str_has_prefix(media, "audio/")) return "Audio";
    if (g_str_has_prefix(media, "text/")) return "Text";
    return kUnknownSubtype;
}

// Bits per pixel of an x-raw format outside the table: packed formats by their pixel stride,
// planar ones by their components' depths and subsampling.
int rawBits(GstVideoFormat format) {
    const GstVideoFormatInfo* info = gst_video_format_get_info(format);
    if (!info || format == GST_VIDEO_FORMAT_UNKNOWN) return 0;
    // The pixel stride is in bytes: RGBA with a stride of 4 gives 32 bits.
    if (GST_VIDEO_FORMAT_INFO_N_PLANES(info) == 1)
        return GST_VIDEO_FORMAT_INFO_PSTRIDE(info, 0) * 8;
    // The subsampling values are shifts, so each component adds its depth divided by the pixels
    // that share one sample. For 8-bit 4:2:2 that is 8 + (8 >> 1) + (8 >> 1) = 16, for 4:2:0 it is
    // 8 + 2 + 2 = 12.
    int bits = 0;
    for (guint c = 0; c < GST_VIDEO_FORMAT_INFO_N_COMPONENTS(info); ++c)
        bits += GST_VIDEO_FORMAT_INFO_DEPTH(info, c) >>
                (GST_VIDEO_FORMAT_INFO_W_SUB(info, c) + GST_VIDEO_FORMAT_INFO_H_SUB(info, c));
    return bits;
}

// The video header of a format: the subtype's name, compression and depth; a raw format
// outside the table keeps its FOURCC but has no subtype name.
struct VideoHeader {
    QString subtype = kUnknownSubtype;
    std::uint32_t compression = 0;
    QString compressionText;  // for a raw format without a FOURCC: its GStreamer name
    int bits = 0;
    // Set for raw video and for the coded types in the table; FormatLine writes picture details
    // only when it is true.
    bool isVideoInfo = false;
};

VideoHeader videoHeader(const GstStructure* s) {
    VideoHeader h;
    if (gst_structure_has_name(s, "video/x-raw")) {
        h.isVideoInfo = true;
        // Null when the field is absent or holds a list instead of one string; the table loop and
        // the fallbacks below check for that.
        const char* format = gst_structure_get_string(s, "format");
        for (const VideoSubtype& t : kRawSubtypes)
            if (format && std::strcmp(format, t.caps) == 0) {
                return {t.name, t.compression, {}, t.bits, true};
            }
        const GstVideoFormat f =
            format ? gst_video_format_from_string(format) : GST_VIDEO_FORMAT_UNKNOWN;
        // Zero when GStreamer has no FOURCC for the format; the format's own name then stands in
        // for it.
        h.compression = gst_video_format_to_fourcc(f);
        if (h.compression == 0) h.compressionText = QString::fromLatin1(format ? format : "");
        h.bits = rawBits(f);
        return h;
    }
    for (const VideoSubtype& t : kCodedSubtypes)
        if (gst_structure_has_name(s, t.caps)) return {t.name, t.compression, {}, t.bits, true};
    return h;
}

// Width and height as the camera would stream them (ranges and lists settled as StartPreview
// settles them, so a camera that offers ranges shows the size it gives).
bool frameSize(const GstStructure* s, int& width, int& height) {
    // The settled structure is a separate one that must be freed here; the caller's structure
    // keeps its ranges.
    std::unique_ptr<GstStructure, GstStructureDeleter> fixed(FixedFormat(s));
    // The width may already be written when the height is missing, so the outputs count only when
    // the result is true.
    return gst_structure_get_int(fixed.get(), "width", &width) &&
           gst_structure_get_int(fixed.get(), "height", &height);
}

// Raw audio as a WAVE header would carry it; the sample width is the number in the format name
// (S16LE -> 16, F32LE -> 32).
QString audioDetails(const GstStructure* s, QString& subtype) {
    const char* format = gst_structure_get_string(s, "format");
    int rate = 0;
    int channels = 0;
    // A rate or channel count given as a range is not an int and ends here too, leaving subtype as
    // the caller set it. The test for an empty name keeps format + 1 below within the string.
    if (!gst_structure_has_name(s, "audio/x-raw") || !format || format[0] == 0 ||
        !gst_structure_get_int(s, "rate", &rate) ||
        !gst_structure_get_int(s, "channels", &channels))
        return QStringLiteral("Unknown");
    const bool isFloat = format[0] == 'F';
    // atoi stops at the first character that is not a digit, so S24_32LE gives 24 and U8 gives 8.
    const int bits = std::atoi(format + 1);
    subtype = isFloat ? QStringLiteral("IEEE_FLOAT") : QStringLiteral("PCM");
    return QStringLiteral("WaveFormatEx: %1, %2 Hertz, %3 Bits, %4 Channels")
        .arg(isFloat ? QStringLiteral("IEEE Float") : QStringLiteral("PCM"))
        .arg(rate)
        .arg(bits)
        .arg(channels);
}

}  // namespace

QString FormatLine(const GstStructure* format) {
    QString subtype = kUnknownSubtype;
    QString details = QStringLiteral("Unknown");
    if (g_str_has_prefix(gst_structure_get_name(format), "audio/")) {
        details = audioDetails(format, subtype);
    } else if (const VideoHeader h = videoHeader(format); h.isVideoInfo) {
        subtype = h.subtype;
        // Stays as the whole detail text when the format has no usable width and height.
        details = QStringLiteral("VideoInfo ");
        int width = 0;
        int height = 0;
        if (frameSize(format, width, height))
            details += QStringLiteral("%1 %2X%3, %4 bits")
                           .arg(h.compressionText.isEmpty() ? compressionName(h.compression)
                                                            : h.compressionText)
                           .arg(width)
                           .arg(height)
                           .arg(h.bits);
    }
    return QStringLiteral("Major Type: ") + majorName(format) + QStringLiteral(" - Sub Type: ") +
           subtype + QStringLiteral(" Format: ") + details;
}

QString FormatSummary(const GstStructure* format) {
    std::unique_ptr<GstStructure, GstStructureDeleter> fixed(FixedFormat(format));
    int width = 0;
    int height = 0;
    if (!gst_structure_get_int(fixed.get(), "width", &width) ||
        !gst_structure_get_int(fixed.get(), "height", &height))
        return {};
    QString summary = QStringLiteral("%1 x %2").arg(width).arg(height);
    int num = 0;
    int den = 0;
    // A rate of 0/1 stands for a variable frame rate and is left out. Four significant digits turn
    // 30000/1001 into "29.97" and 30/1 into "30".
    if (gst_structure_get_fraction(fixed.get(), "framerate", &num, &den) && num > 0 && den > 0)
        summary += QStringLiteral(", %1 fps").arg(double(num) / den, 0, 'g', 4);
    const VideoHeader h = videoHeader(format);
    // Prefers the subtype name, then the FOURCC as text, then GStreamer's format name; if that is
    // empty too, the summary ends after the size and rate.
    const QString subtype = h.subtype != kUnknownSubtype ? h.subtype
                            : h.compression != 0         ? compressionName(h.compression)
                                                         : h.compressionText;
    if (!subtype.isEmpty()) summary += QStringLiteral(", ") + subtype;
    return summary;
}

void ListDeviceFormats(DeviceList& list, int index, QStringList& lines, QStringList* summaries) {
    GstDevicePtr device = list.DeviceMoniker(index);
    // Checked before the lists are cleared, so that a bad index leaves the caller's lines as they
    // were.
    if (!device) throw EIntfCastError();
    GstCapsPtr caps = GstCapsPtr::adopt(gst_device_get_caps(device.get()));
    lines.clear();
    if (summaries) summaries->clear();
    // A camera that announces no formats is the counterpart of a filter without pins.
    if (!caps || gst_caps_is_any(caps.get()) || gst_caps_is_empty(caps.get())) throw EListError(0);
    for (guint i = 0; i < gst_caps_get_size(caps.get()); ++i) {
        // Borrowed from caps, so it is valid only while caps is held.
        const GstStructure* format = gst_caps_get_structure(caps.get(), i);
        lines.append(FormatLine(format));
        // Appended even when empty, so that summaries[i] stays paired with lines[i].
        if (summaries) summaries->append(FormatSummary(format));
    }
}
