/*
 * Feeds JPEG bytes read from a temporary folder to an ArchiveFrameDecoder and checks its verdicts
 * and one decoded pixel. A helper keeps a 640 x 480 I420 frame mapped for writing while it lives.
 * Each Decode call gets that same frame and the same decoder, so the order matters: good images,
 * then refusals, then a good one again.
 */
#include "timelapse/archive_frame_decoder.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/e2e/timelapse_fixture.h"

namespace {
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct I420Frame {
    GstVideoInfo info{};
    GstBuffer* buffer = nullptr;
    GstVideoFrame frame{};
    I420Frame(int width, int height) {
        gst_video_info_set_format(&info, GST_VIDEO_FORMAT_I420, guint(width), guint(height));
        buffer = gst_buffer_new_allocate(nullptr, info.size, nullptr);
        gst_video_frame_map(&frame, &info, buffer, GST_MAP_WRITE);
    }
    ~I420Frame() {
        gst_video_frame_unmap(&frame);
        gst_buffer_unref(buffer);
    }
    // Plane 0 holds one luma byte per pixel, with rows a stride apart: at stride 640, (600, 450)
    // is byte 450 * 640 + 600 = 288600.
    int Luma(int x, int y) const {
        return static_cast<const guint8*>(
            GST_VIDEO_FRAME_PLANE_DATA(&frame, 0))[y * GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0) + x];
    }
};
}  // namespace

// The program's own 4:2:0 images, a grey one from cjpeg (another layout) and odd sizes all
// give the frame; damaged data never does.
TEST(ArchiveFrameDecoder, DecodesAndScalesGoodImagesAndRefusesDamagedOnes) {
    gst_init(nullptr, nullptr);
    QTemporaryDir dir;
    const QString own = dir.filePath("own.jpg"), odd = dir.filePath("odd.jpg"),
                  cut = dir.filePath("cut.jpg"), grey = dir.filePath("grey.jpg");
    PutArchiveImage(own, 3);
    PutArchiveImage(odd, 3, 333, 251);
    PutDamagedImage(cut, 640, 480);
    // A white 32 x 32 grey-scale image.
    QFile pgm(dir.filePath("grey.pgm"));
    ASSERT_TRUE(pgm.open(QIODevice::WriteOnly));
    pgm.write("P5 32 32 255\n" + QByteArray(32 * 32, '\xff'));
    // Closing flushes the pixels to disk before cjpeg reads the file.
    pgm.close();
    // The shell is needed for the redirection; the arguments after the script become $0 and $1.
    ASSERT_EQ(
        QProcess::execute("sh", {"-c", "cjpeg -grayscale \"$0\" > \"$1\"", pgm.fileName(), grey}),
        0);

    ArchiveFrameDecoder decoder;
    I420Frame frame(640, 480);
    int width = 0, height = 0;
    ASSERT_TRUE(decoder.Size(ReadAll(odd), width, height));
    EXPECT_EQ(width, 333);
    EXPECT_EQ(height, 251);
    EXPECT_TRUE(decoder.Decode(ReadAll(own), frame.frame));
    EXPECT_TRUE(decoder.Decode(ReadAll(odd), frame.frame));
    EXPECT_TRUE(decoder.Decode(ReadAll(grey), frame.frame));
    // Stretched 20 times across and 15 times down, the 32 x 32 image covers this point; centred
    // with its shape kept, it would end at column 560.
    EXPECT_GT(frame.Luma(600, 450), 230);                    // white, scaled up to the whole frame
    EXPECT_TRUE(decoder.Size(ReadAll(cut), width, height));  // the header is whole
    EXPECT_FALSE(decoder.Decode(ReadAll(cut), frame.frame));
    EXPECT_FALSE(decoder.Decode(QByteArray("not a JPEG"), frame.frame));
    EXPECT_FALSE(decoder.Decode(QByteArray(), frame.frame));
    EXPECT_TRUE(decoder.Decode(ReadAll(own), frame.frame));  // still usable
}
