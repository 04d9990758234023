// Camera restarts: the process's open descriptors and resident memory over many restarts by
// the camera's watcher (the camera pulled out, then put back), for a raw and a JPEG format of
// the synthetic camera in turn.
//
//   build/bench/restart_bench [--restarts=N]   (200 by default)
//
// For each format the camera starts and is restarted once (the first restart settles what
// GStreamer and the allocator keep for good); the descriptors and the resident memory are read,
// N more restarts follow, and they are read again. Each restart waits for the loss, then for a
// new frame after the return, which is decoded as a snapshot would decode it.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "capture/camera_watch.h"
#include "capture/capture_system.h"
#include "capture/device_list.h"
#include "capture/filter_graph.h"
#include "tests/common/event_wait.h"

namespace {

struct Usage {
    int descriptors = 0;
    long residentKiB = 0;
};

Usage usageNow() {
    Usage u;
    u.descriptors =
        static_cast<int>(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System).size());
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                u.residentKiB = line.mid(6).trimmed().split(' ').value(0).toLong();
    return u;
}

class Restarts {
  public:
    explicit Restarts(const QString& unplugFile) : unplugFile_(unplugFile) {
        QObject::connect(&watch_, &CameraWatch::cameraLost, [this] { ++lost_; });
        QObject::connect(&watch_, &CameraWatch::cameraBack, [this] { ++back_; });
    }

    bool Start(int camera, int formatLine) {
        try {
            graph_.StartPreview(&list_, camera, formatLine);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "the camera did not start: %s\n", e.what());
            return false;
        }
        watch_.Watch();
        return newFrame();
    }
    void Stop() {
        watch_.Stop();
        graph_.StopPreview();
    }

    // Pulled out until the loss is seen, put back until a new frame arrives.
    bool Restart() {
        const int lostBefore = lost_, backBefore = back_;
        QFile(unplugFile_).open(QIODevice::WriteOnly);
        if (!WaitFor([&] { return lost_ > lostBefore; })) return fail("no loss");
        QFile::remove(unplugFile_);
        if (!WaitFor([&] { return back_ > backBefore; })) return fail("no return");
        return newFrame() || fail("no frame after the return");
    }

    int CameraIndex(const QString& name) const {
        for (int i = 0; i < list_.Count(); ++i)
            if (list_.DeviceFriendlyName(i) == name) return i;
        return -1;
    }
    int Width() const { return frame_.width; }

  private:
    // While the camera is lost nothing is grabbed; the graph keeps no frame over a restart.
    bool newFrame() {
        return WaitFor([&] { return watch_.GrabFrame(frame_, stamp_); });
    }
    static bool fail(const char* what) {
        std::fprintf(stderr, "restart failed: %s\n", what);
        return false;
    }

    QString unplugFile_;
    DeviceList list_;
    FilterGraph graph_;
    CameraWatch watch_{graph_};
    Bitmap frame_;
    FrameStamp stamp_;
    int lost_ = 0;
    int back_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int restarts = 200;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--restarts=", 11) == 0) {
            restarts = std::atoi(argv[i] + 11);
        } else {
            std::fprintf(stderr, "usage: %s [--restarts=N]\n", argv[0]);
            return 2;
        }
    }
    QTemporaryDir dir;
    const QString unplugFile = dir.filePath(QStringLiteral("odpojeno"));
    qputenv("ZORNIK_TEST_CAMERA", "1");
    qputenv("ZORNIK_TEST_CAMERA_UNPLUG", unplugFile.toUtf8());
    // Only the program's own log lines would be noise here.
    qputenv("QT_LOGGING_RULES", "zornik.*.info=false");
    QCoreApplication app(argc, argv);
    InitCapture();

    Restarts bench(unplugFile);
    const int camera = bench.CameraIndex(QStringLiteral("Zornik testovací kamera 1"));
    if (camera < 0) {
        std::fprintf(stderr, "the synthetic camera is not listed\n");
        return 1;
    }
    const struct {
        const char* title;
        int formatLine;
    } formats[] = {{"YUY2 640x480", 0}, {"MJPG 1280x720", 2}};
    for (const auto& format : formats) {
        if (!bench.Start(camera, format.formatLine) || !bench.Restart()) return 1;
        const Usage before = usageNow();
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < restarts; ++i)
            if (!bench.Restart()) return 1;
        const Usage after = usageNow();
        std::printf(
            "%s (%d px wide): after the first restart %d descriptors, %ld KiB resident; after "
            "%d more %d descriptors (%+d), %ld KiB resident (%+ld KiB); %.2f s per restart\n",
            format.title, bench.Width(), before.descriptors, before.residentKiB, restarts,
            after.descriptors, after.descriptors - before.descriptors, after.residentKiB,
            after.residentKiB - before.residentKiB,
            restarts > 0 ? clock.elapsed() / 1000.0 / restarts : 0.0);
        std::fflush(stdout);
        bench.Stop();
    }
    return 0;
}
