#include "tests/capture/capture_fixture.h"

#include "common/errors.h"
#include "capture/filter_graph.h"
#include "capture/synthetic_camera.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Counts the elements of the running graph whose name starts with prefix.
int ElementsNamed(GstElement* pipeline, const char* prefix) {
    int n = 0;
    GstIterator* it = gst_bin_iterate_elements(GST_BIN(pipeline));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        gchar* name = gst_element_get_name(GST_ELEMENT(g_value_get_object(&item)));
        n += g_str_has_prefix(name, prefix) ? 1 : 0;
        g_free(name);
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    return n;
}

int ElementCount(GstElement* pipeline) { return ElementsNamed(pipeline, ""); }

bool AllZero(const Bitmap& bmp) {
    for (std::uint8_t b : bmp.pixels)
        if (b) return false;
    return true;
}

class FilterGraphTest : public CaptureTest {
  protected:
    void StartCamera(const QString& name) {
        const int index = IndexOf(list, name);
        ASSERT_GE(index, 0) << name.toStdString();
        graph.StartPreview(&list, index);
        ASSERT_TRUE(graph.Active());
        ASSERT_TRUE(graph.Running());
    }
    void WaitForFrame(Bitmap& bmp) {
        ASSERT_TRUE(WaitFor([&] { return graph.GrabFrame(bmp); }));
    }

    DeviceList list;
    FilterGraph graph;
};

TEST_F(FilterGraphTest, StartGrabRestartOnAnotherCameraAndStop) {
    Bitmap bmp;
    EXPECT_FALSE(graph.GrabFrame(bmp)) << "never activated";
    EXPECT_TRUE(bmp.empty());

    StartCamera(kCamera1);
    WaitForFrame(bmp);
    EXPECT_EQ(bmp.width, 640);
    EXPECT_EQ(bmp.height, 480);
    EXPECT_EQ(bmp.pixels.size(), 640u * 3 * 480);
    EXPECT_FALSE(AllZero(bmp));

    // The picture moves: a later frame differs.
    const Bitmap first = bmp;
    ASSERT_TRUE(WaitFor([&] { return graph.GrabFrame(bmp) && bmp.pixels != first.pixels; }));

    // Restarting while running rebuilds the graph on the other camera, which sends MJPG; the
    // grabber keeps its JPEG frames, and only the grab decodes one.
    StartCamera(kCamera2);
    EXPECT_EQ(ElementsNamed(graph.Pipeline(), "Filter"), 1);
    EXPECT_EQ(ElementsNamed(graph.Pipeline(), "jpegdec"), 0);
    EXPECT_EQ(ElementsNamed(graph.Pipeline(), "videoconvert"), 0);
    ASSERT_TRUE(WaitFor([&] { return graph.GrabFrame(bmp) && bmp.width == 1920; }));
    EXPECT_EQ(bmp.height, 1080);
    EXPECT_EQ(bmp.pixels.size(), std::size_t(Bitmap::strideFor(1920)) * 1080);

    // The same camera again: still one camera and no leftover converters.
    const int elements = ElementCount(graph.Pipeline());
    StartCamera(kCamera2);
    EXPECT_EQ(ElementCount(graph.Pipeline()), elements);
    EXPECT_EQ(ElementsNamed(graph.Pipeline(), "Filter"), 1);

    graph.StopPreview();
    EXPECT_FALSE(graph.Active());
    EXPECT_FALSE(graph.Running());
    const Bitmap kept = bmp;
    EXPECT_FALSE(graph.GrabFrame(bmp)) << "after StopPreview";
    EXPECT_EQ(bmp.pixels, kept.pixels);
    EXPECT_EQ(bmp.width, kept.width);
    graph.StopPreview();  // a second stop does nothing
}

TEST_F(FilterGraphTest, StopGraphKeepsTheLastFrameUntilDeactivation) {
    StartCamera(kCamera1);
    Bitmap bmp;
    WaitForFrame(bmp);
    graph.EmptyGraph();
    EXPECT_TRUE(graph.Active());
    EXPECT_FALSE(graph.Running());
    EXPECT_EQ(ElementCount(graph.Pipeline()), 2) << "camera and grabber stay";
    EXPECT_TRUE(graph.GrabFrame(bmp));
    graph.SetActive(false);
    EXPECT_FALSE(graph.GrabFrame(bmp));
}

TEST_F(FilterGraphTest, IndexOutsideTheListLeavesTheGraphActiveAndNotRunning) {
    for (int index : {list.Count(), -1}) {
        SCOPED_TRACE(index);
        try {
            graph.StartPreview(&list, index);
            FAIL() << "no error for " << index;
        } catch (const EIntfCastError& e) {
            EXPECT_STREQ(e.what(), "Interface not supported");
        }
        EXPECT_TRUE(graph.Active());
        EXPECT_FALSE(graph.Running());
        Bitmap bmp;
        EXPECT_FALSE(graph.GrabFrame(bmp));
        EXPECT_TRUE(bmp.empty());
    }
    EXPECT_THROW(graph.StartPreview(nullptr, 0), EIntfCastError);
    graph.StopPreview();
    EXPECT_FALSE(graph.Active());
}

TEST_F(FilterGraphTest, ACameraThatCannotRunRaisesThePlatformErrorAndAGoodOneStartsAfter) {
    struct Case {
        QString name;
        SyntheticFault fault;
        const char* text;  // part of GStreamer's own message
    };
    const Case cases[] = {
        {QStringLiteral("Zornik chybějící kamera"), SyntheticFault::CannotOpen,
         "/dev/zornik-missing-camera"},
        {QStringLiteral("Zornik rozbitá kamera"), SyntheticFault::StreamFailure,
         "data stream error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        AddSyntheticCamera({c.name, {{SyntheticFormat::Encoding::Yuy2, 320, 240}}, c.fault});
        list.RefreshDevices();
        const int index = IndexOf(list, c.name);
        ASSERT_GE(index, 0);
        try {
            graph.StartPreview(&list, index);
            FAIL() << "the broken camera started: " << c.name.toStdString();
        } catch (const ECameraError& e) {
            const QString text = e.message();
            EXPECT_TRUE(text.contains(QLatin1String(c.text))) << e.what();
            EXPECT_TRUE(text.endsWith(QStringLiteral(" ($%1).").arg(e.code(), 0, 16))) << e.what();
            EXPECT_NE(e.code(), 0u) << e.what();
        }
        EXPECT_TRUE(graph.Active());
        EXPECT_FALSE(graph.Running());
        EXPECT_EQ(ElementsNamed(graph.Pipeline(), "Filter"), 1) << "connected, not removed";
        Bitmap bmp;
        EXPECT_FALSE(graph.GrabFrame(bmp));

        StartCamera(kCamera1);
        WaitForFrame(bmp);
        EXPECT_EQ(bmp.width, 640);
    }
}

// A delivered buffer is a frame as the camera sent it: decoded whole in the connected format;
// a buffer too short for its frame gives nothing.
TEST_F(FilterGraphTest, DeliveredBuffersAreDecodedInTheConnectedFormat) {
    StartCamera(kCamera1);  // YUY2 640 x 480
    Bitmap bmp;
    WaitForFrame(bmp);

    Bitmap untouched;
    untouched.resize(2, 2);
    const std::vector<std::uint8_t> one(1, 7);
    EXPECT_FALSE(graph.GrabFrame(untouched, one.data(), 0)) << "zero length";
    EXPECT_FALSE(graph.GrabFrame(untouched, one.data(), one.size())) << "short frame";
    EXPECT_EQ(untouched.width, 2);

    std::vector<std::uint8_t> white(640u * 480u * 2u);  // Y 235, U and V 128: white
    for (std::size_t i = 0; i < white.size(); i += 2) {
        white[i] = 235;
        white[i + 1] = 128;
    }
    Bitmap target;
    ASSERT_TRUE(graph.GrabFrame(target, white.data(), white.size()));
    ASSERT_EQ(target.width, 640);
    ASSERT_EQ(target.height, 480);
    EXPECT_TRUE(std::all_of(target.pixels.begin(), target.pixels.end(),
                            [](std::uint8_t b) { return b == 255; }));
}

// The chosen format line streams at its size, ranges settled to the largest size not above
// 1920 x 1080; no choice, or a line the camera does not have, takes its first format.
TEST_F(FilterGraphTest, TheChosenFormatStreamsAtItsSize) {
    struct Case {
        QString camera;
        int format;
        int width, height;
    };
    const Case cases[] = {
        {kCamera1, 1, 320, 240},   {kCamera1, 2, 1280, 720}, {kCamera2, 1, 1280, 720},
        {kCamera3, 0, 1920, 1080}, {kCamera3, 1, 1280, 960}, {kCamera2, -1, 1920, 1080},
        {kCamera1, 3, 640, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.camera.toStdString() + " line " + std::to_string(c.format));
        graph.StartPreview(&list, IndexOf(list, c.camera), c.format);
        Bitmap bmp;
        ASSERT_TRUE(WaitFor([&] { return graph.GrabFrame(bmp); }));
        EXPECT_EQ(bmp.width, c.width);
        EXPECT_EQ(bmp.height, c.height);
    }
    graph.StopPreview();
}

// A line the program cannot use, or one the camera refuses as it starts, falls back to the
// camera's first format with one message in the log.
TEST_F(FilterGraphTest, AnUnusableOrRefusedFormatFallsBackToTheFirstWithOneMessage) {
    using E = SyntheticFormat::Encoding;
    const QString name = QStringLiteral("Zornik vybíravá kamera");
    AddSyntheticCamera({name,
                        {{E::Yuy2, 320, 240}, {E::Mjpg, 640, 480}, {E::H264, 1920, 1080}},
                        SyntheticFault::FirstFormatOnly});
    list.RefreshDevices();
    static QStringList messages;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (type == QtWarningMsg && QLatin1String(context.category) == "zornik.capture")
                messages << text;
        });
    for (int format : {0, 1, 2}) {
        SCOPED_TRACE(format);
        messages.clear();
        graph.StartPreview(&list, IndexOf(list, name), format);
        Bitmap bmp;
        ASSERT_TRUE(WaitFor([&] { return graph.GrabFrame(bmp); }));
        EXPECT_EQ(bmp.width, 320);
        EXPECT_EQ(bmp.height, 240);
        EXPECT_EQ(messages.size(), format == 0 ? 0 : 1) << messages.join('\n').toStdString();
    }
    graph.StopPreview();

    // The same for a camera started again by its watcher (it came back, or came late): the
    // line it does not offer falls back at once instead of failing every retry.
    messages.clear();
    graph.SetFormatIndex(1);
    ASSERT_TRUE(graph.StartDevice(list.DeviceMoniker(IndexOf(list, name))));
    Bitmap bmp;
    ASSERT_TRUE(WaitFor([&] { return graph.GrabFrame(bmp); }));
    EXPECT_EQ(bmp.width, 320);
    EXPECT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
    qInstallMessageHandler(previous);
    graph.StopPreview();
}

TEST_F(FilterGraphTest, FramesArriveOnAStreamingThreadAndCanBeGrabbedThere) {
    std::mutex mutex;
    Bitmap picture;  // guarded by mutex, as the window's picture lock guards its bitmap
    std::vector<std::thread::id> threads;
    std::size_t lastLength = 0;
    std::atomic<int> frames{0};
    graph.SetOnBuffer([&](double, const std::uint8_t* buffer, std::size_t length) {
        std::lock_guard lock(mutex);
        graph.GrabFrame(picture, buffer, length);
        threads.push_back(std::this_thread::get_id());
        lastLength = length;
        ++frames;
    });
    StartCamera(kCamera1);
    ASSERT_TRUE(WaitFor([&] { return frames >= 5; }));
    graph.StopPreview();
    const int stopped = frames;

    std::lock_guard lock(mutex);
    for (const auto& id : threads) EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 480);
    EXPECT_EQ(lastLength, 640u * 480u * 2u) << "the camera's YUY2 bytes";
    EXPECT_FALSE(AllZero(picture));
    EXPECT_EQ(frames, stopped) << "no delivery after StopPreview";
}

TEST_F(FilterGraphTest, PreviewIsRefreshedAtItsOwnPaceWithSmallFrames) {
    std::atomic<int> frames{0};
    graph.SetOnBuffer([&](double, const std::uint8_t*, std::size_t) { ++frames; });
    int ready = 0;
    QObject::connect(&graph.Preview(), &PreviewFeed::frameReady, [&] { ++ready; });
    QImage image;
    EXPECT_FALSE(graph.Preview().Latest(image));

    StartCamera(kCamera2);
    // While the user-interface thread is busy, frames go on arriving but nothing waits for it
    // but the one request to start looking (two answers when a tick is due meanwhile).
    const int target = frames + 5;
    QDeadlineTimer limit(30000);
    while (frames < target && !limit.hasExpired()) QThread::msleep(10);
    ASSERT_GE(frames, target);
    QCoreApplication::processEvents();
    EXPECT_GE(ready, 1);
    EXPECT_LE(ready, 2);

    // Then the window hears of new frames at the preview's pace, not at the camera's 30 a second.
    ready = 0;
    const int before = frames;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    const double seconds = clock.elapsed() / 1000.0;
    EXPECT_GE(frames - before, 20) << "the camera streams on";
    EXPECT_GE(ready, 5);
    EXPECT_LE(ready, PreviewFeed::RefreshesPerSecond * seconds + 2);

    ASSERT_TRUE(graph.Preview().Latest(image));
    EXPECT_EQ(image.size(), QSize(97, 73));
    graph.Preview().SetTargetSize(QSize());
    ASSERT_TRUE(graph.Preview().Latest(image));
    EXPECT_EQ(image.size(), QSize(1920, 1080));

    graph.StopPreview();
    EXPECT_FALSE(graph.Preview().Latest(image));
}

}  // namespace
