#include "capture/synthetic_source.h"

#include "capture/gst_handle.h"
#include "decode/jpeg_decoder.h"
#include "capture/tsan_annotations.h"

#include <gst/app/gstappsink.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The source offering offered, streaming streamed, into an appsink; the first n buffers'
// bytes and timestamps.
struct Stream {
    std::vector<std::string> frames;
    std::vector<GstClockTime> times;
    std::vector<const void*> buffers;  // which buffer, and which memory, each frame came in
    std::vector<const void*> memory;
};

Stream StreamFrames(const char* offered, const char* streamed, std::size_t n) {
    gst_init(nullptr, nullptr);
    Stream result;
    GstCapsPtr offer = GstCapsPtr::adopt(gst_caps_from_string(offered));
    GstCapsPtr want = GstCapsPtr::adopt(gst_caps_from_string(streamed));
    GstElementPtr pipeline = GstElementPtr::sink(gst_pipeline_new(nullptr));
    GstElement* src = MakeSyntheticSource(offer.get(), "camera");
    GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    g_object_set(filter, "caps", want.get(), nullptr);
    g_object_set(sink, "sync", FALSE, nullptr);
    gst_bin_add_many(GST_BIN(pipeline.get()), src, filter, sink, nullptr);
    EXPECT_TRUE(gst_element_link_many(src, filter, sink, nullptr));
    EXPECT_NE(gst_element_set_state(pipeline.get(), GST_STATE_PLAYING), GST_STATE_CHANGE_FAILURE);
    while (result.frames.size() < n) {
        GstSamplePtr sample =
            GstSamplePtr::adopt(gst_app_sink_try_pull_sample(GST_APP_SINK(sink), 20 * GST_SECOND));
        if (!sample) break;
        GstBuffer* buffer = gst_sample_get_buffer(sample.get());
        AnnotateReceive(buffer);  // paired with the source's hand-off
        GstMapInfo map;
        if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) break;
        result.frames.emplace_back(reinterpret_cast<const char*>(map.data), map.size);
        result.buffers.push_back(buffer);
        result.memory.push_back(map.data);
        gst_buffer_unmap(buffer, &map);
        result.times.push_back(GST_BUFFER_PTS(buffer));
        AnnotateHandOff(buffer);  // read: the source stamps it again when it comes back
    }
    gst_element_set_state(pipeline.get(), GST_STATE_NULL);
    return result;
}

// An MJPG format sends JPEG frames of its size, one every 1/30 s by the clock, from a cycle of
// 90 distinct frames that then repeats.
TEST(SyntheticSource, JpegFramesComeFromACycleOfDistinctFrames) {
    const std::size_t cycle = SyntheticCycleLength(30, 1);
    ASSERT_EQ(cycle, 90u);
    const Stream s =
        StreamFrames("image/jpeg, width=[32, 2592], height=[32, 1944], framerate=[1/1, 60/1]",
                     "image/jpeg, width=640, height=360, framerate=30/1", cycle + 2);
    ASSERT_EQ(s.frames.size(), cycle + 2);
    JpegDecoder decoder;
    Bitmap bmp;
    const auto* first = reinterpret_cast<const std::uint8_t*>(s.frames[0].data());
    decoder.Decode(first, s.frames[0].size(), bmp);
    EXPECT_EQ(bmp.width, 640);
    EXPECT_EQ(bmp.height, 360);
    for (std::size_t i = 0; i < cycle; ++i)
        for (std::size_t j = i + 1; j < cycle; ++j)
            ASSERT_NE(s.frames[i], s.frames[j]) << "frames " << i << " and " << j;
    EXPECT_EQ(s.frames[cycle], s.frames[0]);
    EXPECT_EQ(s.frames[cycle + 1], s.frames[1]);
    // As a camera's driver does, the source sends a frame again in the buffer it used before
    // (the very first one goes out as a copy).
    EXPECT_EQ(s.buffers[cycle + 1], s.buffers[1]);
    for (std::size_t i = 1; i < s.times.size(); ++i)
        EXPECT_EQ(s.times[i] - s.times[i - 1], gst_util_uint64_scale_int(GST_SECOND, 1, 30));
}

// A raw format is drawn frame by frame at the size the pipeline settles on, paced by the clock,
// into a few buffers that come back once released instead of new memory for every frame.
TEST(SyntheticSource, RawFramesAreDrawnAtTheSettledSize) {
    const Stream s = StreamFrames(
        "video/x-raw, format=YUY2, width=[32, 1280], height=[32, 960], "
        "framerate=[1/1, 30/1]",
        "video/x-raw, format=YUY2, width=320, height=240, framerate=30/1", 40);
    ASSERT_EQ(s.frames.size(), 40u);
    for (const std::string& f : s.frames) EXPECT_EQ(f.size(), 320u * 240u * 2u);
    EXPECT_NE(s.frames[0], s.frames[4]);
    for (std::size_t i = 1; i < s.times.size(); ++i)  // 1/30 s, rounded to whole nanoseconds
        EXPECT_NEAR(double(s.times[i] - s.times[i - 1]), double(GST_SECOND) / 30, 1.0);
    const std::set<const void*> memory(s.memory.begin(), s.memory.end());
    EXPECT_LE(memory.size(), 8u);
}

}  // namespace
