/*
 * Tests the YUY2 to BGR conversion against GStreamer as the reference. Draw makes one test frame
 * and GStreamer's BGR picture of it, FrameOf hands the same YUY2 bytes to the code under test, and
 * MaxDifference compares the two pictures. The reduced conversion is instead checked against the
 * whole one, pixel by pixel, so it needs no tolerance.
 */
#include "decode/yuy2.h"

#include <gst/gst.h>
#include <gst/video/video.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// A YUY2 frame drawn by videotestsrc and GStreamer's own conversion of it to BGR, with
// chroma taken per pair as it lies (no resampling filter) and no dithering.
struct Reference {
    std::vector<std::uint8_t> yuy2;
    int stride = 0;
    Bitmap bgr;
};

// Runs a one-frame pipeline, keeps the raw YUY2 bytes and converts the same buffer to BGR. If the
// pipeline cannot be built or gives no sample, a test failure is recorded and the Reference comes
// back empty.
Reference Draw(const char* pattern, int w, int h, const char* colorimetry) {
    gst_init(nullptr, nullptr);
    Reference r;
    const gchar* launch =
        "videotestsrc num-buffers=1 name=src ! capsfilter name=caps ! appsink name=sink";
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(launch, &error);
    EXPECT_TRUE(pipeline) << (error ? error->message : "");
    if (!pipeline) return r;
    GstElement* src = gst_bin_get_by_name(GST_BIN(pipeline), "src");
    gst_util_set_object_arg(G_OBJECT(src), "pattern", pattern);
    gst_object_unref(src);
    // The caps filter fixes format, size and colorimetry, so videotestsrc has to draw exactly this
    // kind of frame.
    GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "YUY2", "width",
                                        G_TYPE_INT, w, "height", G_TYPE_INT, h, "colorimetry",
                                        G_TYPE_STRING, colorimetry, nullptr);
    GstElement* filter = gst_bin_get_by_name(GST_BIN(pipeline), "caps");
    g_object_set(filter, "caps", caps, nullptr);
    gst_object_unref(filter);
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstSample* sample = nullptr;
    // Waits until the first buffer has reached the sink and returns it as a sample that the caller
    // must unref; it stays null if the pipeline fails to start.
    g_signal_emit_by_name(sink, "pull-preroll", &sample);
    gst_object_unref(sink);
    EXPECT_TRUE(sample);
    if (sample) {
        GstVideoInfo in, out;
        gst_video_info_from_caps(&in, gst_sample_get_caps(sample));
        gst_video_info_set_format(&out, GST_VIDEO_FORMAT_BGR, w, h);
        // The converter refuses two formats whose frame rates differ, and set_format leaves the
        // output's rate at its default, so the input's is copied.
        out.fps_n = in.fps_n;
        out.fps_d = in.fps_d;
        GstVideoFrame inFrame, outFrame;
        GstBuffer* outBuffer = gst_buffer_new_allocate(nullptr, out.size, nullptr);
        gst_video_frame_map(&inFrame, &in, gst_sample_get_buffer(sample), GST_MAP_READ);
        gst_video_frame_map(&outFrame, &out, outBuffer, GST_MAP_WRITE);
        GstVideoConverter* convert = gst_video_converter_new(
            &in, &out,
            gst_structure_new("options", GST_VIDEO_CONVERTER_OPT_CHROMA_MODE,
                              GST_TYPE_VIDEO_CHROMA_MODE, GST_VIDEO_CHROMA_MODE_NONE,
                              GST_VIDEO_CONVERTER_OPT_DITHER_METHOD, GST_TYPE_VIDEO_DITHER_METHOD,
                              GST_VIDEO_DITHER_NONE, nullptr));
        gst_video_converter_frame(convert, &inFrame, &outFrame);
        gst_video_converter_free(convert);
        r.stride = GST_VIDEO_FRAME_PLANE_STRIDE(&inFrame, 0);
        const auto* y = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&inFrame, 0));
        // Copies whole rows with their padding, stride times height bytes, because the mapped
        // memory is gone after the unmap below.
        r.yuy2.assign(y, y + std::size_t(r.stride) * h);
        r.bgr.resize(w, h);
        const auto* b = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&outFrame, 0));
        // GStreamer may pad its BGR rows, so each is copied on its own and only its 3 * w picture
        // bytes are taken.
        for (int row = 0; row < h; ++row)
            std::copy(b + std::size_t(row) * GST_VIDEO_FRAME_PLANE_STRIDE(&outFrame, 0),
                      b + std::size_t(row) * GST_VIDEO_FRAME_PLANE_STRIDE(&outFrame, 0) + 3 * w,
                      r.bgr.row(row));
        gst_video_frame_unmap(&outFrame);
        gst_video_frame_unmap(&inFrame);
        gst_buffer_unref(outBuffer);
        gst_sample_unref(sample);
    }
    // An element must be back in the NULL state before its last reference is dropped.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return r;
}

// The largest difference of any single colour byte. The loops follow a's size, so b must be at
// least as large; the caller checks the size first.
int MaxDifference(const Bitmap& a, const Bitmap& b) {
    int most = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < 3 * a.width; ++x)
            most = std::max(most, std::abs(a.row(y)[x] - b.row(y)[x]));
    return most;
}

// Passes the address of r's bytes and not a copy, so r has to outlive the frame.
Yuy2Frame FrameOf(const Reference& r) {
    return {r.yuy2.data(), r.yuy2.size(), r.bgr.width, r.bgr.height, r.stride};
}

// Our conversion gives GStreamer's colours for both matrices cameras use and both ranges. The
// margin is GStreamer's: its integer path rounds its factors to 8 bits (a wrong matrix, range
// or byte order is off by 20 and more on these colour bars).
TEST(Yuy2, ConvertsAsGStreamerDoes) {
    struct Case {
        const char* pattern;
        const char* colorimetry;
        YuvColours colours;
    };
    using M = YuvColours::Matrix;
    const Case cases[] = {
        {"smpte", "bt601", {M::Bt601, false}},
        {"ball", "bt601", {M::Bt601, false}},
        {"smpte", "bt709", {M::Bt709, false}},
        {"smpte", "1:4:0:0", {M::Bt601, true}},  // full range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + c.colorimetry);
        const Reference r = Draw(c.pattern, 160, 120, c.colorimetry);
        Bitmap ours;
        ASSERT_TRUE(Yuy2ToBgr(FrameOf(r), c.colours, ours));
        ASSERT_EQ(ours.width, 160);
        ASSERT_EQ(ours.height, 120);
        // The bound holds for the worst byte of the picture, not for an average, so one wrong
        // pixel is enough to fail.
        EXPECT_LE(MaxDifference(ours, r.bgr), 6);
    }
}

// The reduced frame takes every step-th pixel of the whole conversion, the largest whole step
// that still covers the minimum; an incomplete frame leaves the output alone.
TEST(Yuy2, ReducesBySamplingAndRefusesShortFrames) {
    const Reference r = Draw("smpte", 640, 480, "bt601");
    Bitmap whole;
    ASSERT_TRUE(Yuy2ToBgr(FrameOf(r), {}, whole));
    struct Case {
        int minW, minH, outW, outH, step;
    };
    // For a minimum of 97x73, 640 / 97 and 480 / 73 both give 6 in whole numbers, and a step of 6
    // gives 106x80. A minimum of 1000x1000 is larger than the frame, so the step stays 1 and the
    // size 640x480.
    for (const Case c : {Case{97, 73, 106, 80, 6}, Case{312, 233, 320, 240, 2},
                         Case{640, 480, 640, 480, 1}, Case{1000, 1000, 640, 480, 1}}) {
        Bitmap reduced;
        ASSERT_TRUE(Yuy2ToBgrReduced(FrameOf(r), {}, c.minW, c.minH, reduced));
        int w = 0, h = 0;
        Yuy2ReducedSize(640, 480, c.minW, c.minH, w, h);
        EXPECT_EQ(reduced.width, c.outW);
        EXPECT_EQ(reduced.height, c.outH);
        EXPECT_EQ(w, c.outW);
        EXPECT_EQ(h, c.outH);
        // Gathered into one flag, so a wrong step gives one failure per case and not one for every
        // pixel.
        bool same = true;
        for (int y = 0; y < reduced.height; ++y)
            for (int x = 0; x < reduced.width; ++x)
                same = same && std::equal(reduced.row(y) + 3 * x, reduced.row(y) + 3 * x + 3,
                                          whole.row(y * c.step) + 3 * x * c.step);
        EXPECT_TRUE(same) << c.minW << "x" << c.minH;
    }

    Bitmap untouched;
    Yuy2Frame cut = FrameOf(r);
    // One byte less than stride times height is already an incomplete frame, and both conversions
    // must refuse it.
    cut.size -= 1;
    EXPECT_FALSE(Yuy2ToBgr(cut, {}, untouched));
    EXPECT_FALSE(Yuy2ToBgrReduced(cut, {}, 97, 73, untouched));
    EXPECT_TRUE(untouched.empty());
    EXPECT_TRUE(untouched.pixels.empty());
}

}  // namespace
