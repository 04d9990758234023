/*
 * Checks how StreamCaps turns the formats a camera offers and a chosen index into the one fixed
 * format to stream. A single table drives it: CapsText parses the offered text, StreamCaps picks
 * and settles a line, and Text turns the result back into a string for comparison. GStreamer has
 * to be initialised before the first caps text is parsed.
 */
#include "capture/stream_format.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct CapsText {
    GstCapsPtr caps;
    explicit CapsText(const char* text) : caps(GstCapsPtr::adopt(gst_caps_from_string(text))) {}
};

// Null caps become "(none)", so the case with no usable format is compared as text like the
// others.
std::string Text(const GstCaps* caps) {
    if (!caps) return "(none)";
    // gst_caps_to_string allocates the string and leaves freeing it to the caller; the return
    // copies it before the pointer lets go.
    std::unique_ptr<gchar, GFreeDeleter> text(gst_caps_to_string(caps));
    return text.get();
}

// The chosen line when it is usable, else the first usable one; ranges and lists settled to
// the largest size not above 1920 x 1080 and the rate nearest 30.
TEST(StreamFormat, TakesTheChosenLineOrTheFirstUsableAndSettlesRanges) {
    gst_init(nullptr, nullptr);
    const char* twoLines =
        "video/x-raw, format=YUY2, width=640, height=480, framerate=30/1; "
        "image/jpeg, width=1920, height=1080, framerate=30/1";
    struct Case {
        const char* offered;
        int index;
        // Zero-based position of the line really used, which differs from index when that one is
        // out of range or unusable; -1 when none is usable.
        int taken;
        // Null leaves the text unchecked; taken and fixedness are still tested.
        const char* streamed;
    };
    // Steps count: in [100, 4000, 100] the largest values within 1920 x 1080 are 1900 and 1000. A
    // range wholly above the limit gives its minimum, 2000 x 1200. Among 15, 25 and 60 the rate 25
    // wins, being 5 away from 30.
    const Case cases[] = {
        {twoLines, 1, 1, "image/jpeg, width=(int)1920, height=(int)1080, framerate=(fraction)30/1"},
        {twoLines, 0, 0,
         "video/x-raw, format=(string)YUY2, width=(int)640, height=(int)480, "
         "framerate=(fraction)30/1"},
        {twoLines, -1, 0, nullptr},
        {twoLines, 2, 0, nullptr},
        {"video/x-h264, width=1920, height=1080; "
         "video/x-raw, format=YUY2, width=320, height=240, framerate=30/1",
         0, 1,
         "video/x-raw, format=(string)YUY2, width=(int)320, height=(int)240, "
         "framerate=(fraction)30/1"},
        {"image/jpeg, width=[32, 2592], height=[32, 1944], framerate=[1/1, 60/1]", 0, 0,
         "image/jpeg, width=(int)1920, height=(int)1080, framerate=(fraction)30/1"},
        {"video/x-raw, format=YUY2, width=[2000, 4000], height=[1200, 3000], "
         "framerate=[5/1, 15/1]",
         0, 0,
         "video/x-raw, format=(string)YUY2, width=(int)2000, height=(int)1200, "
         "framerate=(fraction)15/1"},
        {"image/jpeg, width=[100, 4000, 100], height=[100, 3000, 100], framerate=30/1", 0, 0,
         "image/jpeg, width=(int)1900, height=(int)1000, framerate=(fraction)30/1"},
        {"video/x-raw, format=YUY2, width={640, 1280, 2560}, height={480, 720, 1440}, "
         "framerate={15/1, 25/1, 60/1}",
         0, 0,
         "video/x-raw, format=(string)YUY2, width=(int)1280, height=(int)720, "
         "framerate=(fraction)25/1"},
        {"audio/x-raw, rate=44100", 0, -1, "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.offered) + " line " + std::to_string(c.index));
        const CapsText offered(c.offered);
        // No case expects -2, so a call that leaves taken unwritten fails, even where -1 is the
        // answer.
        int taken = -2;
        const GstCapsPtr caps = StreamCaps(offered.caps.get(), c.index, &taken);
        EXPECT_EQ(taken, c.taken);
        if (c.streamed) {
            EXPECT_EQ(Text(caps.get()), c.streamed);
        }
        if (caps) {
            EXPECT_TRUE(gst_caps_is_fixed(caps.get()));
        }
    }
}

}  // namespace
