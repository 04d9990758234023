// The camera watch and the synthetic cameras' unplug switch, on real pipelines. Each test is a
// process of its own (ctest), with an unplug file of its own.
#include "tests/capture/capture_fixture.h"

#include "capture/camera_watch.h"
#include "capture/filter_graph.h"
#include "capture/synthetic_camera.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>

namespace {

class UnplugTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static QTemporaryDir dir;
        unplugFile() = dir.filePath(QStringLiteral("unplugged"));
        qputenv("ZORNIK_TEST_CAMERA_UNPLUG", unplugFile().toUtf8());
        RegisterSyntheticCamera();
    }
    static QString& unplugFile() {
        static QString path;
        return path;
    }
    static void Unplug() {
        QFile f(unplugFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    static void Replug() { ASSERT_TRUE(QFile::remove(unplugFile())); }
    void TearDown() override { QFile::remove(unplugFile()); }

    // Starts the camera, watches it and waits for its first frame (into bmp and stamp).
    void Start(const QString& name) {
        const int index = IndexOf(list, name);
        ASSERT_GE(index, 0) << name.toStdString();
        graph.StartPreview(&list, index);
        ASSERT_TRUE(graph.Running());
        watch.Watch();
        ASSERT_TRUE(watch.Watching());
        ASSERT_TRUE(NewFrame(bmp, 0, stamp));
    }
    // A frame newer than after, grabbed through the watch.
    bool NewFrame(Bitmap& bmp, std::uint64_t after, FrameStamp& stamp) {
        return WaitFor([&] { return watch.GrabFrame(bmp, stamp) && stamp.sequence > after; });
    }

    DeviceList list;
    FilterGraph graph;
    CameraWatch watch{graph};
    QSignalSpy lost{&watch, &CameraWatch::cameraLost};
    QSignalSpy back{&watch, &CameraWatch::cameraBack};
    Bitmap bmp;
    FrameStamp stamp;
};

// The synthetic cameras as a started device monitor sees them: each with a device path; all
// removed while the file exists and added again when it goes.
TEST_F(UnplugTest, SwitchRemovesAndAddsTheSyntheticDevices) {
    GstDeviceMonitorPtr monitor = GstDeviceMonitorPtr::sink(gst_device_monitor_new());
    gst_device_monitor_add_filter(monitor.get(), "Video/Source", nullptr);
    ASSERT_TRUE(gst_device_monitor_start(monitor.get()));
    GstBusPtr bus = GstBusPtr::adopt(gst_device_monitor_get_bus(monitor.get()));
    while (GstMessage* m = gst_bus_pop(bus.get())) gst_message_unref(m);
    const QStringList expected{QStringLiteral("path:/dev/zornik-synthetic-0"),
                               QStringLiteral("path:/dev/zornik-synthetic-1"),
                               QStringLiteral("path:/dev/zornik-synthetic-2")};
    auto waitForPaths = [&](GstMessageType type) {
        QStringList paths;
        WaitFor([&] {
            while (GstMessage* m = gst_bus_pop_filtered(bus.get(), type)) {
                GstDevice* device = nullptr;
                if (type == GST_MESSAGE_DEVICE_ADDED)
                    gst_message_parse_device_added(m, &device);
                else
                    gst_message_parse_device_removed(m, &device);
                if (IsSyntheticDevice(device)) paths << DeviceIdentity(device);
                gst_object_unref(device);
                gst_message_unref(m);
            }
            return paths.size() >= expected.size();
        });
        paths.sort();
        return paths;
    };
    Unplug();
    EXPECT_EQ(waitForPaths(GST_MESSAGE_DEVICE_REMOVED), expected);
    EXPECT_TRUE(SyntheticCamerasUnplugged());
    list.RefreshDevices();
    EXPECT_EQ(IndexOf(list, kCamera1), -1) << "an unplugged camera is not listed";

    Replug();
    EXPECT_EQ(waitForPaths(GST_MESSAGE_DEVICE_ADDED), expected);
    list.RefreshDevices();
    EXPECT_GE(IndexOf(list, kCamera1), 0);
    gst_device_monitor_stop(monitor.get());
}

// Pulled out while streaming: the platform's error is reported once, the graph stops, nothing
// is grabbed; put back: the same camera (by its device path: camera 2, 1920 x 1080) streams
// again by itself and its return is told once.
TEST_F(UnplugTest, LostCameraIsReportedOnceAndComesBackByItself) {
    Start(kCamera2);
    const std::uint64_t beforeUnplug = stamp.sequence;

    Unplug();
    ASSERT_TRUE(WaitFor([&] { return lost.count() > 0; }));
    EXPECT_TRUE(watch.Lost());
    EXPECT_FALSE(graph.Running());
    const QString message = lost.at(0).at(0).toString();
    EXPECT_TRUE(message.contains(kCamera2)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Could not read from resource.")))
        << message.toStdString();
    Bitmap none;
    EXPECT_FALSE(watch.GrabFrame(none, stamp)) << "the last frame is no picture of now";
    EXPECT_TRUE(none.empty());
    // Several retries' worth of time: still one report, no restart while unplugged.
    QDeadlineTimer unplugged(5000);
    WaitFor([&] { return unplugged.hasExpired(); }, 10000);
    EXPECT_EQ(lost.count(), 1);
    EXPECT_EQ(back.count(), 0);
    EXPECT_TRUE(watch.Lost());

    Replug();
    ASSERT_TRUE(WaitFor([&] { return back.count() > 0; }));
    ASSERT_TRUE(NewFrame(bmp, beforeUnplug, stamp));
    EXPECT_EQ(bmp.width, 1920) << "the same camera came back";
    EXPECT_TRUE(back.at(0).at(0).toString().contains(kCamera2));
    WaitFor([] { return false; }, 1000);
    EXPECT_EQ(lost.count(), 1);
    EXPECT_EQ(back.count(), 1);

    // A second loss is a new loss: reported again.
    Unplug();
    ASSERT_TRUE(WaitFor([&] { return lost.count() == 2; }));
    watch.Stop();
    Replug();
    WaitFor([] { return false; }, 3000);
    EXPECT_EQ(back.count(), 1) << "no reconnect once the watch stopped";
    EXPECT_FALSE(graph.Running());
}

// Whether an object still exists, without keeping it.
class WeakRef {
  public:
    explicit WeakRef(gpointer object) { g_weak_ref_init(&ref_, object); }
    ~WeakRef() { g_weak_ref_clear(&ref_); }
    WeakRef(const WeakRef&) = delete;
    WeakRef& operator=(const WeakRef&) = delete;
    bool Gone() {
        gpointer object = g_weak_ref_get(&ref_);
        if (object) g_object_unref(object);
        return object == nullptr;
    }

  private:
    GWeakRef ref_;
};

// Each restart by the watch builds a new pipeline; the one it replaces is freed, with its
// camera element and its grabber, for a raw and a JPEG format alike (anything that keeps an
// old pipeline keeps its descriptors and buffers, restart after restart).
TEST_F(UnplugTest, RestartFreesThePipelineItReplaces) {
    const int index = IndexOf(list, kCamera1);
    ASSERT_GE(index, 0);
    for (const int format : {0, 2}) {  // YUY2 640 x 480, MJPG 1280 x 720
        SCOPED_TRACE(format);
        graph.StartPreview(&list, index, format);
        watch.Watch();
        ASSERT_TRUE(NewFrame(bmp, 0, stamp));
        for (int restart = 0; restart < 2; ++restart) {
            WeakRef pipeline(graph.Pipeline());
            GstElement* camera = gst_bin_get_by_name(GST_BIN(graph.Pipeline()), "Filter");
            ASSERT_NE(camera, nullptr);
            WeakRef source(camera);
            gst_object_unref(camera);
            const int lostBefore = lost.count();
            const int backBefore = back.count();
            Unplug();
            ASSERT_TRUE(WaitFor([&] { return lost.count() > lostBefore; }));
            Replug();
            ASSERT_TRUE(WaitFor([&] { return back.count() > backBefore; }));
            ASSERT_TRUE(NewFrame(bmp, 0, stamp));
            EXPECT_EQ(bmp.width, format == 0 ? 640 : 1280);
            EXPECT_TRUE(WaitFor([&] { return pipeline.Gone() && source.Gone(); }, 5000))
                << "restart " << restart;
        }
        watch.Stop();
        graph.StopPreview();
    }
}

// A camera that stays listed but falls silent (every frame dropped before the grabber) is lost
// too; it is restarted while listed, and once frames flow again it is back.
TEST_F(UnplugTest, SilentCameraIsLostAndRestarted) {
    Start(kCamera1);

    GstElement* sink = gst_bin_get_by_name(GST_BIN(graph.Pipeline()), "SampleGrabber");
    ASSERT_NE(sink, nullptr);
    GstPad* pad = gst_element_get_static_pad(sink, "sink");
    gst_pad_add_probe(
        pad, GST_PAD_PROBE_TYPE_BUFFER,
        [](GstPad*, GstPadProbeInfo*, gpointer) { return GST_PAD_PROBE_DROP; }, nullptr, nullptr);
    gst_object_unref(pad);
    gst_object_unref(sink);

    ASSERT_TRUE(WaitFor([&] { return lost.count() > 0; }));
    EXPECT_TRUE(lost.at(0).at(0).toString().contains(QStringLiteral("sends no frames")));
    // The restart builds a new pipeline, without the probe: frames flow again.
    ASSERT_TRUE(WaitFor([&] { return back.count() > 0; }));
    ASSERT_TRUE(NewFrame(bmp, stamp.sequence, stamp));
    EXPECT_EQ(bmp.width, 640);
    EXPECT_EQ(lost.count(), 1);
}

// The configured camera is not there when the program starts: the watch awaits it without a
// restart while it stays away, starts it by itself once it is listed (camera 2 on its format
// line 1, 1280 x 720), tells that once, and from then on watches it as any running camera.
TEST_F(UnplugTest, AwaitedCameraIsStartedOnceItIsListed) {
    const int index = IndexOf(list, kCamera2);
    ASSERT_GE(index, 0);
    QSignalSpy started{&watch, &CameraWatch::cameraStarted};
    Unplug();
    ASSERT_TRUE(WaitFor([] { return SyntheticCamerasUnplugged(); }));

    watch.Await(index, 1);
    EXPECT_TRUE(watch.Awaiting());
    EXPECT_TRUE(watch.Lost());
    QDeadlineTimer away(3000);  // longer than a retry's period
    WaitFor([&] { return away.hasExpired(); }, 10000);
    EXPECT_EQ(started.count(), 0);
    EXPECT_FALSE(graph.Running());
    Bitmap none;
    EXPECT_FALSE(watch.GrabFrame(none, stamp));

    Replug();
    ASSERT_TRUE(WaitFor([&] { return started.count() > 0; }));
    EXPECT_TRUE(started.at(0).at(0).toString().contains(kCamera2));
    EXPECT_FALSE(watch.Awaiting());
    EXPECT_TRUE(watch.Watching());
    ASSERT_TRUE(NewFrame(bmp, 0, stamp));
    EXPECT_EQ(bmp.width, 1280) << "the configured format line";
    EXPECT_EQ(lost.count(), 0);
    EXPECT_EQ(back.count(), 0);

    Unplug();
    ASSERT_TRUE(WaitFor([&] { return lost.count() > 0; }));
    Replug();
    ASSERT_TRUE(WaitFor([&] { return back.count() > 0; }));
    EXPECT_EQ(started.count(), 1);
}

// The camera switched off while awaited: it stays off when it comes.
TEST_F(UnplugTest, StoppedAwaitStartsNothing) {
    QSignalSpy started{&watch, &CameraWatch::cameraStarted};
    Unplug();
    ASSERT_TRUE(WaitFor([] { return SyntheticCamerasUnplugged(); }));
    watch.Await(0, -1);
    watch.Stop();
    EXPECT_FALSE(watch.Awaiting());
    Replug();
    QDeadlineTimer listed(4000);  // the device news and two retries' worth
    WaitFor([&] { return listed.hasExpired(); }, 10000);
    EXPECT_EQ(started.count(), 0);
    EXPECT_FALSE(graph.Running());
}

}  // namespace
