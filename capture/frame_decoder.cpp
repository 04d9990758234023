/*
 * Decodes camera frames to BGR bitmaps and turns them as the orientation asks. Decode and
 * DecodeReduced both end in decode(), which lets learn() classify the caps, decodes into spare_,
 * orients it and only then swaps it with the caller's bitmap. A minimum width of 0 stands for the
 * whole frame throughout. The scratch bitmaps, the parsed format and the failure flag carry over
 * from frame to frame, so calls must not overlap.
 */
#include "capture/frame_decoder.h"

#include "common/errors.h"
#include "capture/frame_copy.h"
#include "capture/frame_orientation.h"
#include "common/log_categories.h"
#include "decode/yuy2.h"

#include <gst/video/video.h>

#include <algorithm>
#include <utility>

namespace {

// Any matrix other than BT.709 is treated as BT.601, and any range other than 0 to 255, an unknown
// one included, as not full range.
YuvColours coloursOf(const GstVideoInfo& info) {
    YuvColours c;
    c.matrix = info.colorimetry.matrix == GST_VIDEO_COLOR_MATRIX_BT709 ? YuvColours::Matrix::Bt709
                                                                       : YuvColours::Matrix::Bt601;
    c.fullRange = info.colorimetry.range == GST_VIDEO_COLOR_RANGE_0_255;
    return c;
}

// Every step-th pixel of every step-th row of a mapped BGR frame, the largest step that still
// covers the minimum.
bool reduceBgr(const GstVideoFrame& frame, int minWidth, int minHeight, Bitmap& out) {
    const int w = GST_VIDEO_FRAME_WIDTH(&frame);
    const int h = GST_VIDEO_FRAME_HEIGHT(&frame);
    const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
    const auto* src = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
    if (!src || w <= 0 || h <= 0 || frame.map[0].size < std::size_t(stride) * h) return false;
    const int step = SubsampleStep(w, h, minWidth, minHeight);
    // The division rounds down, so x * step stays inside the source: 641 pixels at step 2 give
    // 320, the last read from column 638.
    out.resize(w / step, h / step);
    for (int y = 0; y < out.height; ++y) {
        const std::uint8_t* row = src + std::size_t(y) * step * stride;
        std::uint8_t* dst = out.row(y);
        for (int x = 0; x < out.width; ++x)
            std::copy(row + 3 * x * step, row + 3 * x * step + 3, dst + 3 * x);
    }
    return true;
}

}  // namespace

bool FrameDecoder::Decode(const CameraFrame& frame, Bitmap& out) {
    return decode(frame, 0, 0, out);
}

bool FrameDecoder::DecodeReduced(const CameraFrame& frame, int minWidth, int minHeight,
                                 Bitmap& out) {
    // The minimum describes the turned picture, but decoding comes before turning: 97 x 73 after a
    // quarter turn needs 73 x 97 here.
    if (orientation_.SwapsSides()) std::swap(minWidth, minHeight);
    // At least 1, because 0 would ask decode() for the whole frame.
    return decode(frame, std::max(minWidth, 1), std::max(minHeight, 1), out);
}

void FrameDecoder::Orient(Bitmap& bmp) {
    if (orientation_.Identity()) return;
    // OrientBitmap needs two different bitmaps; the swap then hands over the result while both
    // allocations stay in use.
    OrientBitmap(bmp, orientation_, turned_);
    std::swap(bmp, turned_);
}

void FrameDecoder::learn(GstCaps* caps) {
    // Comparing pointers is enough because caps_ holds a reference, so the address cannot be
    // reused for other caps meanwhile.
    if (caps == caps_.get()) return;
    caps_ = GstCapsPtr::share(caps);
    kind_ = Kind::Unknown;
    if (gst_caps_is_empty(caps)) return;
    if (gst_structure_has_name(gst_caps_get_structure(caps, 0), "image/jpeg")) {
        kind_ = Kind::Jpeg;
    } else if (gst_video_info_from_caps(&info_, caps)) {
        // Other raw formats leave the kind Unknown, and decode() then returns false for their
        // frames.
        if (GST_VIDEO_INFO_FORMAT(&info_) == GST_VIDEO_FORMAT_YUY2) kind_ = Kind::Yuy2;
        if (GST_VIDEO_INFO_FORMAT(&info_) == GST_VIDEO_FORMAT_BGR) kind_ = Kind::Bgr;
    }
}

bool FrameDecoder::decodeRaw(GstBuffer* buffer, int minWidth, int minHeight, Bitmap& out) {
    GstVideoFrame frame;
    if (!gst_video_frame_map(&frame, &info_, buffer, GST_MAP_READ)) return false;
    bool done = false;
    if (kind_ == Kind::Yuy2) {
        // Points into the mapped buffer, so the conversion has to finish before the unmap below.
        const Yuy2Frame yuy2{
            static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)),
            frame.map[0].size, GST_VIDEO_FRAME_WIDTH(&frame), GST_VIDEO_FRAME_HEIGHT(&frame),
            GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0)};
        done = minWidth > 0 ? Yuy2ToBgrReduced(yuy2, coloursOf(info_), minWidth, minHeight, out)
                            : Yuy2ToBgr(yuy2, coloursOf(info_), out);
    } else {
        done =
            minWidth > 0 ? reduceBgr(frame, minWidth, minHeight, out) : CopyVideoFrame(out, frame);
    }
    gst_video_frame_unmap(&frame);
    return done;
}

bool FrameDecoder::decode(const CameraFrame& frame, int minWidth, int minHeight, Bitmap& out) {
    if (!frame) return false;
    learn(frame.caps.get());
    GstBuffer* buffer = frame.buffer.get();
    bool done = false;
    if (kind_ == Kind::Jpeg) {
        GstMapInfo map;
        if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return false;
        // EJPEG is caught here so that the buffer is still unmapped after a spoiled frame.
        try {
            if (minWidth > 0)
                jpeg_.DecodeReduced(map.data, map.size, minWidth, minHeight, spare_);
            else
                jpeg_.Decode(map.data, map.size, spare_);
            done = true;
        } catch (const EJPEG& e) {
            // A frame the camera spoiled: the next one will do. Said once per run of them.
            if (!failing_)
                qCWarning(lcCapture, "A camera frame could not be decoded: %s", e.what());
            failing_ = true;
        }
        gst_buffer_unmap(buffer, &map);
    } else if (kind_ != Kind::Unknown) {
        done = decodeRaw(buffer, minWidth, minHeight, spare_);
    }
    if (!done) return false;
    failing_ = false;
    Orient(spare_);
    // The caller's former bitmap becomes the next spare_, and a failed decode returns before its
    // contents are touched.
    std::swap(out, spare_);
    return true;
}
