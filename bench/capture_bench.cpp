// Frame delivery into a bitmap, measured against a plain memcpy of the same bytes.
// Run: build/bench/capture_bench  (prints the ratio at the end; the goal is at most 1.5)
#include "capture_system.h"
#include "device_list.h"
#include "filter_graph.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
const std::size_t kFrameBytes = std::size_t(Bitmap::strideFor(kWidth)) * kHeight;

// A graph that streamed camera 2 (1920x1080) and was then stopped: the grabber keeps its
// connected format and last frame, and no streaming thread competes for the CPU.
FilterGraph* StoppedFullHdGraph() {
    static std::unique_ptr<FilterGraph> graph = [] {
        RegisterSyntheticCamera();
        auto g = std::make_unique<FilterGraph>();
        DeviceList list;
        int index = -1;
        for (int i = 0; i < list.Count(); ++i)
            if (list.DeviceFriendlyName(i) == QStringLiteral("Zornik testovací kamera 2"))
                index = i;
        g->StartPreview(&list, index);
        Bitmap probe;
        QDeadlineTimer deadline(30000);
        while (!g->GrabFrame(probe) && !deadline.hasExpired()) QThread::msleep(10);
        g->EmptyGraph();
        if (probe.width != kWidth) std::fprintf(stderr, "no 1920x1080 frame from the camera\n");
        return g;
    }();
    return graph.get();
}

void BM_Memcpy(benchmark::State& state) {
    std::vector<std::uint8_t> src(kFrameBytes, 0x5A);
    std::vector<std::uint8_t> dst(kFrameBytes);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), kFrameBytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kFrameBytes));
}
BENCHMARK(BM_Memcpy);

// The online-mode path: a delivered buffer copied into the window's bitmap.
void BM_GrabFrameWithBuffer(benchmark::State& state) {
    FilterGraph* graph = StoppedFullHdGraph();
    std::vector<std::uint8_t> src(kFrameBytes, 0x5A);
    Bitmap bmp;
    for (auto _ : state) {
        if (!graph->GrabFrame(bmp, src.data(), src.size())) state.SkipWithError("no format");
        benchmark::DoNotOptimize(bmp.pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kFrameBytes));
}
BENCHMARK(BM_GrabFrameWithBuffer);

// The snapshot path: the grabber's latest frame copied into a bitmap.
void BM_GrabFrameLatest(benchmark::State& state) {
    FilterGraph* graph = StoppedFullHdGraph();
    Bitmap bmp;
    for (auto _ : state) {
        if (!graph->GrabFrame(bmp)) state.SkipWithError("no frame");
        benchmark::DoNotOptimize(bmp.pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kFrameBytes));
}
BENCHMARK(BM_GrabFrameLatest);

// Prints as usual and remembers each benchmark's time for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double base = reporter.times["BM_Memcpy"];
    for (const char* name : {"BM_GrabFrameWithBuffer", "BM_GrabFrameLatest"})
        if (base > 0 && reporter.times.count(name))
            std::printf("%s / memcpy = %.2f\n", name, reporter.times[name] / base);
    benchmark::Shutdown();
    return 0;
}
