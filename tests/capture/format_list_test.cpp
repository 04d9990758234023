/*
 * Checks the two texts that describe a camera format: the long DirectShow-style line and the short
 * summary of size, rate and subtype. The first tests take the whole path, from a DeviceList and an
 * index found with IndexOf through ListDeviceFormats, which fills the caller's lists. The later
 * ones parse caps from text and hand a single structure straight to FormatLine or FormatSummary,
 * so wording can be checked for formats without a camera. Expected strings are compared whole, so
 * spaces and letter case count.
 */
#include "tests/capture/capture_fixture.h"

#include "common/errors.h"
#include "capture/format_list.h"
#include "capture/gst_handle.h"

namespace {

using FormatListTest = CaptureTest;

TEST_F(FormatListTest, ListsEachCamerasFormatsInItsOrderReplacingOldLines) {
    DeviceList list;
    // Seeded so that appending instead of replacing would show: the first call would then leave
    // four entries, not three.
    QStringList lines{QStringLiteral("old line")};
    ListDeviceFormats(list, IndexOf(list, kCamera1), lines);
    EXPECT_EQ(lines,
              QStringList({
                  "Major Type: Video - Sub Type: YUY2 Format: VideoInfo YUY2 640X480, 16 bits",
                  "Major Type: Video - Sub Type: YUY2 Format: VideoInfo YUY2 320X240, 16 bits",
                  "Major Type: Video - Sub Type: MJPG Format: VideoInfo MJPG 1280X720, 24 bits",
              }));
    // The list goes in uncleared, still holding three entries from kCamera1, and must come out
    // with exactly two. The order differs too: here MJPG comes before YUY2, so lines are not
    // grouped by subtype.
    ListDeviceFormats(list, IndexOf(list, kCamera2), lines);
    EXPECT_EQ(lines,
              QStringList({
                  "Major Type: Video - Sub Type: MJPG Format: VideoInfo MJPG 1920X1080, 24 bits",
                  "Major Type: Video - Sub Type: YUY2 Format: VideoInfo YUY2 1280X720, 16 bits",
              }));
    // Ranges show the size they stream: the largest not above 1920 x 1080.
    ListDeviceFormats(list, IndexOf(list, kCamera3), lines);
    EXPECT_EQ(lines,
              QStringList({
                  "Major Type: Video - Sub Type: MJPG Format: VideoInfo MJPG 1920X1080, 24 bits",
                  "Major Type: Video - Sub Type: YUY2 Format: VideoInfo YUY2 1280X960, 16 bits",
              }));
}

// The summaries tell the lines apart by what the stream gets: size, rate, subtype.
TEST_F(FormatListTest, SummariesGiveSizeRateAndSubtype) {
    DeviceList list;
    QStringList lines;
    // Seeded like the lines in the test above, because the optional summaries list must be
    // replaced as well, not extended.
    QStringList summaries{QStringLiteral("old")};
    ListDeviceFormats(list, IndexOf(list, kCamera1), lines, &summaries);
    // Summaries run parallel to the lines: entry 0 is the 640 x 480 YUY2 format in both lists, so
    // one index serves for both.
    EXPECT_EQ(summaries, QStringList({"640 x 480, 30 fps, YUY2", "320 x 240, 30 fps, YUY2",
                                      "1280 x 720, 30 fps, MJPG"}));
    ListDeviceFormats(list, IndexOf(list, kCamera3), lines, &summaries);
    EXPECT_EQ(summaries, QStringList({"1920 x 1080, 30 fps, MJPG", "1280 x 960, 30 fps, YUY2"}));
}

TEST_F(FormatListTest, IndexOutsideTheListRaisesAndKeepsTheLines) {
    DeviceList list;
    QStringList lines{QStringLiteral("kept")};
    // Count() is the first index past the end and -1 the last one before the start, so both edges
    // of the valid range are covered. The exception is EIntfCastError, not the EListError used for
    // list bounds.
    EXPECT_THROW(ListDeviceFormats(list, list.Count(), lines), EIntfCastError);
    EXPECT_THROW(ListDeviceFormats(list, -1, lines), EIntfCastError);
    // The same list went through both throwing calls, so the index has to be rejected before the
    // old lines are cleared.
    EXPECT_EQ(lines, QStringList{QStringLiteral("kept")});
}

using FormatLineTest = CaptureTest;

TEST_F(FormatLineTest, NamesFormatsAsDirectShowDoes) {
    struct Case {
        const char* caps;
        const char* line;
    };
    // The bit count is the average per pixel: NV12 has 8 bits of luma plus two 8-bit chroma
    // samples shared by four pixels, 8 + 16 / 4 = 12. "UnKnown " carries its own trailing space,
    // hence the two spaces before "Format:", and a JPEG without a size ends in "VideoInfo " with a
    // space. Bayer prints "Format: Unknown" even though its size is given.
    const Case cases[] = {
        {"video/x-raw, format=UYVY, width=320, height=240",
         "Major Type: Video - Sub Type: UYVY Format: VideoInfo UYVY 320X240, 16 bits"},
        {"video/x-raw, format=NV12, width=1280, height=720",
         "Major Type: Video - Sub Type: NV12 Format: VideoInfo NV12 1280X720, 12 bits"},
        {"video/x-raw, format=I420, width=640, height=480",
         "Major Type: Video - Sub Type: I420 Format: VideoInfo I420 640X480, 12 bits"},
        {"video/x-raw, format=YV12, width=640, height=480",
         "Major Type: Video - Sub Type: YV12 Format: VideoInfo YV12 640X480, 12 bits"},
        {"video/x-raw, format=BGR, width=160, height=120",
         "Major Type: Video - Sub Type: RGB24 Format: VideoInfo RGB 160X120, 24 bits"},
        {"video/x-raw, format=BGRx, width=160, height=120",
         "Major Type: Video - Sub Type: RGB32 Format: VideoInfo RGB 160X120, 32 bits"},
        {"video/x-raw, format=RGB16, width=160, height=120",
         "Major Type: Video - Sub Type: RGB565 Format: VideoInfo BITFIELDS 160X120, 16 bits"},
        // Outside the subtype table: the FOURCC, or else the format's name, stands for it.
        {"video/x-raw, format=NV21, width=160, height=120",
         "Major Type: Video - Sub Type: UnKnown  Format: VideoInfo NV21 160X120, 12 bits"},
        {"video/x-raw, format=GRAY8, width=160, height=120",
         "Major Type: Video - Sub Type: UnKnown  Format: VideoInfo GRAY8 160X120, 8 bits"},
        // A range is shown as the camera streams it (the largest size not above 1920 x 1080);
        // no size means no format block.
        {"image/jpeg, width=[160, 2592], height=[120, 1944], framerate=30/1",
         "Major Type: Video - Sub Type: MJPG Format: VideoInfo MJPG 1920X1080, 24 bits"},
        {"image/jpeg", "Major Type: Video - Sub Type: MJPG Format: VideoInfo "},
        {"video/x-bayer, format=bggr, width=640, height=480",
         "Major Type: Video - Sub Type: UnKnown  Format: Unknown"},
        {"application/x-rtp", "Major Type: UnKnown  - Sub Type: UnKnown  Format: Unknown"},
        {"audio/x-raw, format=S16LE, rate=44100, channels=2",
         "Major Type: Audio - Sub Type: PCM Format: WaveFormatEx: PCM, 44100 Hertz, 16 Bits, 2 "
         "Channels"},
    };
    for (const Case& c : cases) {
        // EXPECT_EQ lets the loop go on after a mismatch, so the trace tells which caps text a
        // failure belongs to.
        SCOPED_TRACE(c.caps);
        GstCapsPtr caps = GstCapsPtr::adopt(gst_caps_from_string(c.caps));
        // gst_caps_from_string returns null for text it cannot parse, and the next line needs real
        // caps, so the test stops here.
        ASSERT_TRUE(caps) << c.caps;
        // The structure belongs to caps and is valid only while caps lives. Each text describes
        // one format, so index 0 is the whole case.
        EXPECT_EQ(FormatLine(gst_caps_get_structure(caps.get(), 0)).toStdString(), c.line);
    }
}

TEST_F(FormatLineTest, SummaryShowsWhatTheStreamGets) {
    // Rates are printed as decimals without needless zeros: 15/2 gives 7.5, 30000/1001 = 29.97003
    // gives 29.97 and 30/1 gives plain 30. A missing rate drops only its own part, while a JPEG
    // without a size and an audio format both give an empty summary. NV21 appears by name here,
    // although its long line has UnKnown as the subtype.
    const std::pair<const char*, const char*> cases[] = {
        {"video/x-raw, format=NV21, width=160, height=120, framerate=15/2",
         "160 x 120, 7.5 fps, NV21"},
        {"video/x-raw, format=GRAY8, width=160, height=120, framerate=30000/1001",
         "160 x 120, 29.97 fps, GRAY8"},
        {"video/x-raw, format=UYVY, width=320, height=240", "320 x 240, UYVY"},
        // Ranges as the stream settles them: the largest size not above 1920 x 1080, the rate
        // nearest 30.
        {"image/jpeg, width=[160, 2592], height=[120, 1944], framerate=[1/1, 60/1]",
         "1920 x 1080, 30 fps, MJPG"},
        {"image/jpeg", ""},
        {"audio/x-raw, format=S16LE, rate=44100, channels=2", ""},
    };
    for (const auto& [text, summary] : cases) {
        SCOPED_TRACE(text);
        GstCapsPtr caps = GstCapsPtr::adopt(gst_caps_from_string(text));
        ASSERT_TRUE(caps);
        EXPECT_EQ(FormatSummary(gst_caps_get_structure(caps.get(), 0)).toStdString(), summary);
    }
}

}  // namespace
