// The HTTP server in the running program: its processor time with many viewers against few or
// none, /latest.jpg's request rate under wrk and the snapshot's own time meanwhile, and a
// stalled viewer's effect on memory and on the snapshots. All in one run, as ratios.
//
//   build/bench/web_bench [--seconds=N] [--rounds=N] [--warmup=N] [--stall=N]
//                                                   (15, 5, 15 and 60 by default)
//
// The program runs headless on the 1920x1080 MJPG synthetic camera, a snapshot a second, the
// live stream at 10 frames a second; viewers are curl processes (their time is not the
// program's). The program's processor time (all its threads; its CPU clock in nanoseconds,
// /proc's utime + stime in clock ticks beside it) is taken over --seconds per case after
// --warmup (its first seconds cost more). It spends only a few per cent of a core, so a
// single short measurement on a shared machine says little: the cases alternate in --rounds
// rounds and the medians count.
// Goals: 20 /live.mjpg viewers at most 1.5x the program's time with one; 20
// /stream.mjpg viewers at most 1.1x no viewer; at least 3000 /latest.jpg requests a second
// (wrk -t1 -c4) with the whole snapshot (snapshot_bench) within 1.1x of its time without that
// load (and, measured alike, with 20 live viewers against none); one stalled viewer for 60 s:
// resident memory within 5 MB, the snapshots on time.
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <list>
#include <memory>
#include <vector>

#include "capture/capture_system.h"
#include "bench/process_figures.h"
#include "tests/web/http_client.h"

namespace {

class Program {
  public:
    Program() {
        port_ = FreeLoopbackPort();
        const QString folder = dir_.filePath(QStringLiteral("snimky"));
        QDir().mkpath(folder);
        ini_ = dir_.filePath(QStringLiteral("setting.ini"));
        QFile f(ini_);
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral(
                    "[SNIMKY]\r\nCesta=%1\r\nInterval=1\r\nJedenSnimek=1\r\nSerieSnimku=0\r\n"
                    "[KAMERA]\r\nIndex=%2\r\nFilter=0\r\n[WEB]\r\nPort=%3\r\nZivyObrazFps=10\r\n")
                    .arg(folder)
                    .arg(CameraIndex("Zornik testovací kamera 2"))
                    .arg(port_)
                    .toUtf8());
        f.close();
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(ZORNIK_EXE),
                       {QStringLiteral("--headless"), QStringLiteral("--settings"), ini_});
        process_.waitForStarted();
    }
    ~Program() {
        process_.terminate();
        if (!process_.waitForFinished(15000)) process_.kill();
        process_.waitForFinished();
    }
    bool WaitForSnapshot() {
        for (int i = 0; i < 300; ++i) {
            if (Snapshots() > 0) return true;
            QThread::msleep(100);
        }
        return false;
    }
    qint64 Pid() const { return process_.processId(); }
    int Port() const { return port_; }
    QString Url(const char* path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(QLatin1String(path));
    }
    int Snapshots() const { return status().value(QStringLiteral("snapshots")).toInt(); }
    // Viewers of a kind ("stream" or "live") that the program counts.
    int Viewers(const QString& kind) const {
        return status().value(QStringLiteral("viewers")).toObject().value(kind).toInt();
    }
    // The program's share of one core over ms, all its threads: from its CPU clock in
    // nanoseconds and, as a check, from /proc's utime + stime in clock ticks.
    struct Share {
        double fine = 0;
        double ticks = 0;
    };
    Share Cpu(int ms) {
        const auto pid = static_cast<pid_t>(Pid());
        const double f0 = ProcessCpuSecondsFine(pid);
        const double t0 = ProcessCpuSeconds(QString::number(pid));
        QElapsedTimer clock;
        clock.start();
        QThread::msleep(static_cast<unsigned long>(ms));
        const double seconds = double(clock.elapsed()) / 1000.0;
        return {(ProcessCpuSecondsFine(pid) - f0) / seconds,
                (ProcessCpuSeconds(QString::number(pid)) - t0) / seconds};
    }

  private:
    QJsonObject status() const {
        return QJsonDocument::fromJson(Curl(Url("/status.json"), {}, 5).body).object();
    }

    QTemporaryDir dir_;
    QString ini_;
    int port_ = 0;
    QProcess process_;
};

// n curl processes on the URL, their output dropped; counted connected by the program's status.
class Viewers {
  public:
    Viewers(Program& program, const char* path, int n) {
        const QString kind = QLatin1String(path) == QLatin1String("/live.mjpg")
                                 ? QStringLiteral("live")
                                 : QStringLiteral("stream");
        // The case before may still have viewers leaving: they would be counted as these.
        for (int i = 0; i < 50 && program.Viewers(kind) > 0; ++i) QThread::msleep(100);
        for (int i = 0; i < n; ++i) {
            auto& p = processes_.emplace_back(std::make_unique<QProcess>());
            p->start(QStringLiteral("curl"),
                     {QStringLiteral("-s"), QStringLiteral("-N"), QStringLiteral("-o"),
                      QStringLiteral("/dev/null"), program.Url(path)});
            p->waitForStarted();
        }
        for (int i = 0; i < 50 && (connected_ = program.Viewers(kind)) != n; ++i)
            QThread::msleep(100);
        // Past the connections' start-up before the measurement.
        QThread::msleep(1500);
    }
    ~Viewers() {
        for (auto& p : processes_) {
            p->terminate();
            p->waitForFinished(5000);
        }
    }
    int Connected() const { return connected_; }

  private:
    std::list<std::unique_ptr<QProcess>> processes_;
    int connected_ = 0;
};

QString argValue(const QStringList& args, const QString& name, const QString& def) {
    for (const QString& a : args)
        if (a.startsWith(name + u'=')) return a.mid(name.size() + 1);
    return def;
}

// snapshot_bench's whole 1920x1080 snapshot: its wall-clock and CPU time, in milliseconds.
struct SnapshotTime {
    double wallMs = 0;
    double cpuMs = 0;
};
double inMs(const QString& number, const QString& unit) {
    const double n = number.toDouble();
    return unit == QStringLiteral("ns") ? n / 1e6 : unit == QStringLiteral("us") ? n / 1e3 : n;
}
SnapshotTime snapshotTime() {
    QProcess bench;
    bench.start(
        QStringLiteral(ZORNIK_SNAPSHOT_BENCH),
        {QStringLiteral("--benchmark_filter=^Snapshot/1920/1080$"),
         QStringLiteral("--benchmark_color=false"), QStringLiteral("--benchmark_min_time=3")});
    bench.waitForFinished(120000);
    // The table may come coloured whatever the flags say: the colours are dropped.
    QString table = QString::fromUtf8(bench.readAllStandardOutput());
    table.remove(QRegularExpression(QStringLiteral("\x1b\\[[0-9;]*m")));
    for (const QString& line : table.split(u'\n')) {
        const QStringList f = line.simplified().split(u' ');
        if (f.size() >= 5 && f[0] == QStringLiteral("Snapshot/1920/1080"))
            return {inMs(f[1], f[2]), inMs(f[3], f[4])};
    }
    return {};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString listed(const std::vector<double>& values) {
    QStringList parts;
    for (const double v : values) parts << QString::number(v, 'f', 2);
    return parts.join(QStringLiteral(" "));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("ZORNIK_TEST_CAMERA", "1");
    QCoreApplication app(argc, argv);
    InitCapture();
    const QStringList args = app.arguments();
    const int ms = argValue(args, QStringLiteral("--seconds"), QStringLiteral("15")).toInt() * 1000;
    const int stallSeconds =
        argValue(args, QStringLiteral("--stall"), QStringLiteral("60")).toInt();
    const int rounds =
        std::max(1, argValue(args, QStringLiteral("--rounds"), QStringLiteral("5")).toInt());
    const int warmupSeconds =
        argValue(args, QStringLiteral("--warmup"), QStringLiteral("15")).toInt();

    Program program;
    if (!program.WaitForSnapshot()) {
        std::fprintf(stderr, "the program served no snapshot\n");
        return 1;
    }
    QThread::msleep(static_cast<unsigned long>(warmupSeconds) * 1000);

    // The four cases, measured in rounds; each round runs them in the order opposite to the
    // round before, so that a load on the machine that rises or falls meanwhile weighs on
    // each case alike. The figures are the medians of the rounds.
    struct Case {
        const char* name;
        const char* path;  // nullptr: no viewer
        int viewers;
        std::vector<double> cpu;    // from the CPU clock
        std::vector<double> ticks;  // from /proc, in clock ticks
    };
    std::vector<Case> cases{{"no viewer", nullptr, 0, {}, {}},
                            {"20 stream", "/stream.mjpg", 20, {}, {}},
                            {"1 live", "/live.mjpg", 1, {}, {}},
                            {"20 live", "/live.mjpg", 20, {}, {}}};
    std::printf(
        "program CPU, share of one core, %d s per case, %d rounds (20 stream: viewers of "
        "/stream.mjpg; live: of /live.mjpg):\n",
        ms / 1000, rounds);
    for (int r = 0; r < rounds; ++r) {
        std::printf("  round %d:", r + 1);
        for (std::size_t i = 0; i < cases.size(); ++i) {
            Case& c = cases[r % 2 == 0 ? i : cases.size() - 1 - i];
            std::unique_ptr<Viewers> v;
            if (c.path) v = std::make_unique<Viewers>(program, c.path, c.viewers);
            if (v && v->Connected() != c.viewers)
                std::printf(" [only %d of %d %s viewers connected]", v->Connected(), c.viewers,
                            c.path);
            const Program::Share share = program.Cpu(ms);
            c.cpu.push_back(share.fine);
            c.ticks.push_back(share.ticks);
        }
        for (const Case& c : cases) std::printf(" %s %.4f,", c.name, c.cpu.back());
        std::printf("\n");
        std::fflush(stdout);
    }
    std::printf("  medians:");
    for (const Case& c : cases) std::printf(" %s %.4f,", c.name, median(c.cpu));
    std::printf("\n  medians from /proc utime+stime (10 ms ticks):");
    for (const Case& c : cases) std::printf(" %s %.4f,", c.name, median(c.ticks));
    std::printf("\n");
    // Each goal: the ratio of the medians, and the rounds' own ratios for their spread.
    const auto goal = [&](const char* what, const Case& with, const Case& without, double most) {
        const double ratio = median(with.cpu) / median(without.cpu);
        std::vector<double> perRound;
        for (std::size_t r = 0; r < with.cpu.size(); ++r)
            perRound.push_back(with.cpu[r] / without.cpu[r]);
        std::printf("%s: %.2fx (goal <= %.1f: %s; from /proc %.2fx; rounds %s)\n", what, ratio,
                    most, ratio <= most ? "met" : "NOT met",
                    median(with.ticks) / median(without.ticks), qPrintable(listed(perRound)));
    };
    goal("20 stream viewers / none", cases[1], cases[0], 1.1);
    goal("20 live viewers / one   ", cases[3], cases[2], 1.5);
    std::fflush(stdout);

    // The whole snapshot's time beside the program: no viewer, then 20 live viewers.
    const SnapshotTime quiet = snapshotTime();
    SnapshotTime watched;
    {
        Viewers v(program, "/live.mjpg", 20);
        watched = snapshotTime();
    }
    std::printf(
        "whole snapshot 1920x1080, wall-clock: %.2f ms no viewer, %.2f ms with 20 live viewers: "
        "%.2fx\n",
        quiet.wallMs, watched.wallMs, watched.wallMs / quiet.wallMs);

    QProcess wrk;
    wrk.start(QStringLiteral("wrk"), {QStringLiteral("-t1"), QStringLiteral("-c4"),
                                      QStringLiteral("-d%1s").arg(std::max(ms / 1000, 10) + 5),
                                      program.Url("/latest.jpg")});
    wrk.waitForStarted();
    QThread::msleep(1000);
    const SnapshotTime loaded = snapshotTime();
    wrk.waitForFinished(120000);
    const QString wrkOut = QString::fromUtf8(wrk.readAllStandardOutput());
    const QString rps =
        wrkOut.section(QStringLiteral("Requests/sec:"), 1).trimmed().section(u'\n', 0, 0);
    std::printf("/latest.jpg under wrk -t1 -c4: %s requests/s (goal >= 3000)\n", qPrintable(rps));
    std::printf(
        "whole snapshot 1920x1080, wall-clock: %.2f ms quiet, %.2f ms under wrk: %.2fx (goal <= "
        "1.1)\n",
        quiet.wallMs, loaded.wallMs, loaded.wallMs / quiet.wallMs);
    std::printf("whole snapshot 1920x1080, CPU:        %.2f ms quiet, %.2f ms under wrk: %.2fx\n",
                quiet.cpuMs, loaded.cpuMs, loaded.cpuMs / quiet.cpuMs);

    RawConnection stalled(program.Port());
    stalled.SetSmallReceiveBuffer();
    stalled.Send("GET /stream.mjpg HTTP/1.1\r\nHost: x\r\n\r\n");
    QThread::msleep(2000);
    const long rss0 = ProcessResidentKiB(QString::number(program.Pid()));
    const int snaps0 = program.Snapshots();
    QElapsedTimer clock;
    clock.start();
    QThread::msleep(static_cast<unsigned long>(stallSeconds) * 1000);
    const long rss1 = ProcessResidentKiB(QString::number(program.Pid()));
    const int snaps1 = program.Snapshots();
    std::printf(
        "stalled viewer %d s: resident %ld -> %ld KiB (%+ld KiB, goal within 5120); %d snapshots "
        "in "
        "%.1f s at one a second\n",
        stallSeconds, rss0, rss1, rss1 - rss0, snaps1 - snaps0, double(clock.elapsed()) / 1000.0);
    return 0;
}
