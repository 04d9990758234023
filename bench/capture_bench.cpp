// The capture path's processor time beside GStreamer's plain way of doing the old per-frame
// work, measured in one run.
//
//   build/bench/capture_bench [--seconds=N] [--rounds=N] [--warmup=N] [--case=N] [--soak=N]
//   build/bench/capture_bench --rounds=0 --soak=3600 [--case=N]   (the soak alone)
//
// For each case the program's main window runs as in the program (settings file in a
// temporary folder, a synthetic camera, the live preview painted, a snapshot every second,
// online mode off or on, the offscreen platform) and the process's CPU time over N seconds is
// read; then the yardstick pipeline runs under gst-launch-1.0 for as long and its CPU time is
// read from /proc. The rounds alternate the two so that both see the same load; the ratio is
// the median over the rounds of the per-round ratios. Also printed: allocations per frame of
// the whole process (every malloc, and those of 64 KiB and more) and the resident memory before
// and after each measured stretch; --soak=N then runs one case (--case, by default 1080p MJPG
// with online mode on) for N seconds and prints the resident memory, the heap in use and the
// allocations per frame every 10 seconds, and the growth after the first minute.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QEventLoop>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "capture/capture_system.h"
#include "bench/process_figures.h"
#include "capture/device_list.h"
#include "app/error_reporter.h"
#include "app/video_form.h"

// Every allocation of the process, counted on its way to the C library.
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
namespace {
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::uint64_t> largeAllocations{0};
constexpr std::size_t kLarge = 64 * 1024;
inline void count(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (n >= kLarge) largeAllocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace
extern "C" void* malloc(std::size_t n) {
    count(n);
    return __libc_malloc(n);
}
extern "C" void* calloc(std::size_t n, std::size_t size) {
    count(n * size);
    return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, std::size_t n) {
    count(n);
    return __libc_realloc(p, n);
}

namespace {

struct Case {
    const char* title;
    const char* camera;
    int format;  // line of the camera's format list
    bool online;
    const char* yardstick;
    double goal;
};

const char* const kMjpgYardstick =
    "videotestsrc is-live=true pattern=ball ! "
    "video/x-raw,format=I420,width=1920,height=1080,framerate=30/1 ! jpegenc ! jpegdec ! "
    "videoconvert ! video/x-raw,format=BGR ! fakesink";
const char* const kYuy2Yardstick =
    "videotestsrc is-live=true pattern=ball ! "
    "video/x-raw,format=YUY2,width=640,height=480,framerate=30/1 ! videoconvert ! "
    "video/x-raw,format=BGR ! fakesink";

const Case kCases[] = {
    {"1920x1080 MJPG, online off", "Zornik testovací kamera 2", 0, false, kMjpgYardstick, 0.25},
    {"1920x1080 MJPG, online on", "Zornik testovací kamera 2", 0, true, kMjpgYardstick, 0.4},
    {"640x480 YUY2, online off", "Zornik testovací kamera 1", 0, false, kYuy2Yardstick, 0.8},
    {"640x480 YUY2, online on", "Zornik testovací kamera 1", 0, true, kYuy2Yardstick, 0.8},
};

double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop for ms, sleeping while there is nothing to do, as the program does.
void pump(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Measured {
    double cpu = 0;                      // share of one core
    double allocs = 0, largeAllocs = 0;  // per frame at 30 frames a second
    long rssBefore = 0, rssAfter = 0;
};

// The main window on the case's camera, as the program runs it.
class ProgramRun {
  public:
    explicit ProgramRun(const Case& c) {
        QDir(dir_.path()).mkdir(QStringLiteral("snimky"));
        QFile f(dir_.filePath(QStringLiteral("setting.ini")));
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("[SNIMKY]\r\nCesta=%1\r\nJmeno=obrazek\r\nInterval=1\r\n"
                               "JedenSnimek=1\r\nSerieSnimku=0\r\n[KAMERA]\r\nIndex=%2\r\n"
                               "Filter=%3\r\n")
                    .arg(dir_.filePath(QStringLiteral("snimky")))
                    .arg(CameraIndex(c.camera))
                    .arg(c.format)
                    .toUtf8());
        f.close();
        reporter_.SetSink([](const QString& m) {
            std::fprintf(stderr, "message: %s\n", m.toUtf8().constData());
        });
        form_ =
            std::make_unique<TVideoForm>(reporter_, dir_.filePath(QStringLiteral("setting.ini")));
        form_->show();
        form_->findChild<QCheckBox*>(QStringLiteral("CallBack"))->setChecked(c.online);
    }
    ~ProgramRun() { form_.reset(); }

    Measured Measure(int warmupMs, int ms) {
        pump(warmupMs);
        Measured m;
        m.rssBefore = ProcessResidentKiB(QStringLiteral("self"));
        const std::uint64_t a0 = allocations.load(), l0 = largeAllocations.load();
        const double cpu0 = processCpuSeconds();
        QElapsedTimer clock;
        clock.start();
        pump(ms);
        const double wall = clock.elapsed() / 1000.0;
        m.cpu = (processCpuSeconds() - cpu0) / wall;
        const double frames = 30.0 * wall;
        m.allocs = double(allocations.load() - a0) / frames;
        m.largeAllocs = double(largeAllocations.load() - l0) / frames;
        m.rssAfter = ProcessResidentKiB(QStringLiteral("self"));
        return m;
    }

  private:
    QTemporaryDir dir_;
    ErrorReporter reporter_;
    std::unique_ptr<TVideoForm> form_;
};

double yardstick(const char* pipeline, int warmupMs, int ms) {
    QProcess p;
    p.setProgram(QStringLiteral("gst-launch-1.0"));
    p.setArguments(QProcess::splitCommand(QString::fromLatin1(pipeline)) << QStringLiteral("-q"));
    p.start();
    if (!p.waitForStarted()) return 0;
    pump(warmupMs);
    const double cpu0 = ProcessCpuSeconds(QString::number(p.processId()));
    QElapsedTimer clock;
    clock.start();
    pump(ms);
    const double cpu =
        (ProcessCpuSeconds(QString::number(p.processId())) - cpu0) / (clock.elapsed() / 1000.0);
    p.terminate();  // our own child, by its id
    if (!p.waitForFinished(5000)) p.kill();
    p.waitForFinished(5000);
    return cpu;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

int option(int argc, char** argv, const char* name, int fallback) {
    const std::size_t n = std::strlen(name);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], name, n) == 0 && argv[i][n] == '=')
            return std::atoi(argv[i] + n + 1);
    return fallback;
}

double loadAverage() {
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZORNIK_TEST_CAMERA", "1");
    QApplication app(argc, argv);
    InitCapture();
    const int seconds = option(argc, argv, "--seconds", 20);
    const int rounds = option(argc, argv, "--rounds", 3);
    const int warmup = option(argc, argv, "--warmup", 4);
    const int soak = option(argc, argv, "--soak", 0);
    const int only = option(argc, argv, "--case", 0);  // 1 .. 4: that case alone

    std::printf(
        "%d rounds of %d s (after %d s of warm-up) per case; load average at start %.2f, "
        "%ld processors\n",
        rounds, seconds, warmup, loadAverage(), sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("%-28s %9s %9s %7s %6s  %s\n", "case", "zornik", "plain", "ratio", "goal",
                "allocs/frame (>=64K), RSS KiB before -> after");
    for (const Case& c : kCases) {
        if (rounds <= 0 || (only > 0 && &c != &kCases[only - 1])) continue;
        std::vector<double> ratios, ours, theirs;
        Measured last;
        for (int r = 0; r < rounds; ++r) {
            {
                ProgramRun run(c);
                last = run.Measure(warmup * 1000, seconds * 1000);
            }
            const double plain = yardstick(c.yardstick, warmup * 1000, seconds * 1000);
            ours.push_back(last.cpu);
            theirs.push_back(plain);
            if (plain > 0) ratios.push_back(last.cpu / plain);
            std::printf("  round %d: zornik %.1f %%, plain %.1f %%, ratio %.2f\n", r + 1,
                        100 * last.cpu, 100 * plain, plain > 0 ? last.cpu / plain : 0.0);
            std::fflush(stdout);
        }
        std::printf("%-28s %8.1f%% %8.1f%% %6.2fx %5.2fx  %.0f (%.2f), %ld -> %ld\n", c.title,
                    100 * median(ours), 100 * median(theirs), median(ratios), c.goal, last.allocs,
                    last.largeAllocs, last.rssBefore, last.rssAfter);
        std::fflush(stdout);
    }
    std::printf("load average at end %.2f\n", loadAverage());

    if (soak > 0) {
        // The case chosen with --case (default: 1080p MJPG, online mode on), for soak seconds:
        // every 10 s the resident memory, the heap in use and the allocations per frame since
        // the last line; at the end the growth from the end of the first minute on.
        const Case& c = kCases[only > 0 ? only - 1 : 1];
        std::printf("soak: %s for %d s\n", c.title, soak);
        ProgramRun run(c);
        pump(warmup * 1000);
        long rssAtMinute = 0, heapAtMinute = 0;
        std::uint64_t allocs = allocations.load();
        QElapsedTimer clock;
        clock.start();
        for (int t = 0; t <= soak; t += 10) {
            const std::uint64_t now = allocations.load();
            const double frames = 30.0 * double(std::max<qint64>(clock.restart(), 1)) / 1000.0;
            const long rss = ProcessResidentKiB(QStringLiteral("self"));
            const long heap = static_cast<long>(mallinfo2().uordblks / 1024);
            std::printf("soak %5d s: RSS %ld KiB, heap in use %ld KiB, allocs/frame %.1f\n", t, rss,
                        heap, t > 0 ? double(now - allocs) / frames : 0.0);
            std::fflush(stdout);
            allocs = now;
            if (t == 60) {
                rssAtMinute = rss;
                heapAtMinute = heap;
            }
            if (t == soak && t >= 60)
                std::printf("soak: growth after the first minute: RSS %+ld KiB, heap %+ld KiB\n",
                            rss - rssAtMinute, heap - heapAtMinute);
            if (t < soak) pump(10000);
        }
    }
    return 0;
}
