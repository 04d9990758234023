// The whole snapshot against the bare libjpeg encoding of the same frame.
//
//   build/bench/snapshot_bench
//
// Snapshot/<w>/<h>: a snapshot with both modes on, as the timer takes it: the frame copied
// from a delivered buffer into the picture, the stamp, the encoder's copy, one encoding, the
// single and the archive image written, the info file rewritten (into a temporary folder).
// BareEncode/<w>/<h>: libjpeg alone on the same pixels with the same settings, into its own
// memory destination. Their ratio is the snapshot's cost beyond the encoding.
// FrameCopy/<w>/<h> and SaveImage/<w>/<h>: the two parts of that cost that grow with the
// frame, for reading the ratio: one copy of the frame (the snapshot makes two: the grab and
// the encoder's copy) and one image file replaced with the frame's JPEG (the snapshot writes
// two, and the info file).
// SnapshotRetention/<w>/<h>: the same snapshot into a folder that holds 10,000 archive images
// of the base name and 100 other files, with ArchivMaxSouboru=10000: every snapshot deletes
// the oldest image, the folder listed once a minute and the images known kept in memory in
// between. Retention/<w>/<h>: the retention step with a listing of such a folder (the first
// snapshot's, and once a minute), choosing and one deletion. Divide either by Snapshot for
// the README's ratios.
//
// SnapshotFromJpeg/1920/1080: the same snapshot from a camera's MJPG frame, as the grabber
// keeps it: the frame decoded at full size (the grab), then as above; DecodeEncode/1920/1080:
// libjpeg alone decoding that frame with the same settings and encoding the pixels. Goal: at
// most 1.25 x.
//
// SnapshotTemplate/1920/1080: the snapshot with the user's stamp: a template with the
// camera's name, the date with the month's name, a second line, set at the bottom right
// with the outline. Goal: at most 1.1 x Snapshot.
// Turn/<w>/<h>: the frame turned a quarter clockwise (Otoceni=90), as the grab does it for a
// turned camera; divide by Snapshot for its share.
//
// At the end the ratios of the CPU times (medians with --benchmark_repetitions) are printed.
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <map>
#include <random>
#include <string>

#include "common/errors.h"
#include "snapshot/image_names.h"
#include "snapshot/info_file.h"
#include "snapshot/jpeg_compress.h"
#include "decode/jpeg_decoder.h"
#include "snapshot/jpeg_encoder.h"
#include "snapshot/snapshot.h"
#include "snapshot/time_text.h"
#include "capture/frame_orientation.h"

namespace {

// A camera-like picture: smooth gradients with a little sensor noise, so the encoder works
// about as hard as on a real frame. Rows padded to four bytes, as the grabber delivers them.
std::vector<std::uint8_t> DeliveredBuffer(int w, int h) {
    std::vector<std::uint8_t> buf(static_cast<std::size_t>(Bitmap::strideFor(w)) * h);
    std::mt19937 noise(42);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* p = buf.data() + static_cast<std::size_t>(y) * Bitmap::strideFor(w);
        for (int x = 0; x < w; ++x) {
            const int n = static_cast<int>(noise() % 9) - 4;
            p[3 * x + 0] = static_cast<std::uint8_t>(std::clamp(x * 255 / w + n, 0, 255));
            p[3 * x + 1] = static_cast<std::uint8_t>(std::clamp(y * 255 / h + n, 0, 255));
            p[3 * x + 2] =
                static_cast<std::uint8_t>(std::clamp((x + y) * 128 / (w + h) + 64 + n, 0, 255));
        }
    }
    return buf;
}

// The delivered picture as a camera sends it in MJPG.
std::vector<std::uint8_t> CameraJpeg(int w, int h) {
    Bitmap bmp;
    bmp.resize(w, h);
    bmp.pixels = DeliveredBuffer(w, h);
    return EncodeJpeg(bmp, 85);
}

class BenchWindow : public SnapshotHost, public InfoSource {
  public:
    BenchWindow(int w, int h, bool fromJpeg = false)
        : width_(w), height_(h), buffer_(DeliveredBuffer(w, h)) {
        if (fromJpeg) jpeg_ = CameraJpeg(w, h);
        rs.Folder = dir_.path();
        rs.BaseName = "obrazek";
        rs.SingleImage = true;
        rs.Archive = true;
    }
    RuntimeSettings rs;

    // What the grabber does with a delivered buffer: the frame's rows into the bitmap.
    // From an MJPG camera: the newest frame decoded at full size.
    bool GrabFrame(Bitmap& bmp, FrameStamp& stamp) override {
        if (!jpeg_.empty()) {
            decoder_.Decode(jpeg_.data(), jpeg_.size(), bmp);
        } else {
            bmp.resize(width_, height_);
            std::memcpy(bmp.pixels.data(), buffer_.data(), bmp.imageSize());
        }
        stamp = {++frames_, FrameStamp::Clock::now()};  // a new frame at every snapshot
        return true;
    }
    QDateTime Now() override { return QDateTime::currentDateTime(); }
    std::uint32_t SnapshotInterval() const override { return 15000; }
    void SetInfoLabel(const QString&) override {}
    void SetPathLabel(const QString&) override {}
    void PictureChanged() override {}
    void SnapshotSaved(const SavedSnapshot& snapshot) override {
        WriteInfoFile(snapshot.infoFolderText, snapshot.info, rs, *this, QLocale::system());
    }
    QString CameraName(int) override { return QStringLiteral("Zornik testovací kamera 1"); }
    QString StampCameraName() override { return CameraName(0); }
    ArchiveRetention* Retention() override { return &retention_; }
    QString folder() const { return dir_.path(); }
    const std::vector<std::uint8_t>& buffer() const { return buffer_; }

  private:
    ArchiveRetention retention_;
    QTemporaryDir dir_;
    int width_, height_;
    std::uint64_t frames_ = 0;
    std::vector<std::uint8_t> buffer_;
    std::vector<std::uint8_t> jpeg_;
    JpegDecoder decoder_;
};

void Snapshot(benchmark::State& state) {
    BenchWindow window(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Picture picture;
    const QLocale locale = QLocale::system();
    for (auto _ : state) TakeSnapshot(picture, window.rs, window, locale);
}

[[noreturn]] void bareError(j_common_ptr cinfo) { throw EJPEG(cinfo->err->msg_code); }

// libjpeg alone: the pixels encoded with the snapshot's settings into its own memory.
void bareEncode(std::vector<JSAMPROW>& rows, int w, int h) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jerr.error_exit = &bareError;
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    cinfo.dct_method = JDCT_FLOAT;
    jpeg_set_quality(&cinfo, 80, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        jpeg_write_scanlines(&cinfo, rows.data() + cinfo.next_scanline,
                             cinfo.image_height - cinfo.next_scanline);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    benchmark::DoNotOptimize(out);
    std::free(out);
}

std::vector<JSAMPROW> rowsOf(std::vector<std::uint8_t>& pixels, int w, int h) {
    std::vector<JSAMPROW> rows(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        rows[y] = pixels.data() + static_cast<std::size_t>(y) * Bitmap::strideFor(w);
    return rows;
}

void BareEncode(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    std::vector<std::uint8_t> pixels = DeliveredBuffer(w, h);
    std::vector<JSAMPROW> rows = rowsOf(pixels, w, h);
    for (auto _ : state) bareEncode(rows, w, h);
}

void SnapshotTemplate(benchmark::State& state) {
    BenchWindow window(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    window.rs.StampTemplate = QStringLiteral("%k, Horní náměstí\\n%A %d. %B %Y %H:%M:%S");
    window.rs.StampPosition = StampPlace::BottomRight;
    window.rs.StampOutline = true;
    Picture picture;
    const QLocale locale = QLocale::system();
    for (auto _ : state) TakeSnapshot(picture, window.rs, window, locale);
}

void Turn(benchmark::State& state) {
    BenchWindow window(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Bitmap frame, turned;
    FrameStamp stamp;
    window.GrabFrame(frame, stamp);
    for (auto _ : state) {
        OrientBitmap(frame, {90, Mirror::None}, turned);
        benchmark::ClobberMemory();
    }
}

void SnapshotFromJpeg(benchmark::State& state) {
    BenchWindow window(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true);
    Picture picture;
    const QLocale locale = QLocale::system();
    for (auto _ : state) TakeSnapshot(picture, window.rs, window, locale);
}

// libjpeg alone: the camera's frame decoded to B,G,R with its default settings, then encoded.
void DecodeEncode(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const std::vector<std::uint8_t> jpeg = CameraJpeg(w, h);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(Bitmap::strideFor(w)) * h);
    std::vector<JSAMPROW> rows = rowsOf(pixels, w, h);
    for (auto _ : state) {
        jpeg_decompress_struct cinfo{};
        jpeg_error_mgr jerr{};
        cinfo.err = jpeg_std_error(&jerr);
        jerr.error_exit = &bareError;
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
        jpeg_read_header(&cinfo, TRUE);
        cinfo.out_color_space = JCS_EXT_BGR;
        jpeg_start_decompress(&cinfo);
        while (cinfo.output_scanline < cinfo.output_height) {
            jpeg_read_scanlines(&cinfo, rows.data() + cinfo.output_scanline,
                                cinfo.output_height - cinfo.output_scanline);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        bareEncode(rows, w, h);
    }
}

void FrameCopy(benchmark::State& state) {
    BenchWindow window(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Bitmap bmp;
    for (auto _ : state) {
        FrameStamp stamp;
        window.GrabFrame(bmp, stamp);
        benchmark::ClobberMemory();
    }
}

void SaveImage(benchmark::State& state) {
    BenchWindow window(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Bitmap frame;
    FrameStamp stamp;
    window.GrabFrame(frame, stamp);
    JpegEncoder encoder;
    BmpToJpeg(frame, 80, encoder);
    encoder.Data();
    const QString name = SingleImageName(window.rs.Folder, window.rs.BaseName);
    for (auto _ : state) encoder.SaveToFile(name);
}

constexpr int kArchiveFiles = 10000;

// Fills the folder with kArchiveFiles empty archive images, a second apart from 2020 on, and
// 100 files of other names.
void FillArchive(const QString& folder, const QString& baseName) {
    QDateTime t(QDate(2020, 1, 1), QTime(0, 0, 0));
    for (int i = 0; i < kArchiveFiles; ++i, t = t.addSecs(1))
        QFile(folder + '/' + baseName + '-' + FormatArchiveTime(t) + QStringLiteral(".jpg"))
            .open(QIODevice::WriteOnly);
    for (int i = 0; i < 100; ++i)
        QFile(folder + QStringLiteral("/jiny-%1.jpg").arg(i)).open(QIODevice::WriteOnly);
}

void SnapshotRetention(benchmark::State& state) {
    BenchWindow window(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    window.rs.SingleImage = false;
    window.rs.ArchiveMaxFiles = kArchiveFiles;
    FillArchive(window.folder(), window.rs.BaseName);
    Picture picture;
    const QLocale locale = QLocale::system();
    for (auto _ : state) TakeSnapshot(picture, window.rs, window, locale);
}

void Retention(benchmark::State& state) {
    BenchWindow window(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    FillArchive(window.folder(), window.rs.BaseName);
    const QString saved = window.folder() + QStringLiteral("/obrazek-20991231235959.jpg");
    QFile(saved).open(QIODevice::WriteOnly);
    for (auto _ : state) {
        // One image past the limit each time, as after an archive save.
        state.PauseTiming();
        QFile(window.folder() + QStringLiteral("/obrazek-20000101000000.jpg"))
            .open(QIODevice::WriteOnly);
        state.ResumeTiming();
        ArchiveRetention retention;  // a fresh one lists the folder
        retention.Apply(saved, window.rs.BaseName, {kArchiveFiles + 1, 0},
                        QDateTime::currentDateTime());
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({640, 480})->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BareEncode)->Apply(Sizes);
BENCHMARK(Snapshot)->Apply(Sizes);
BENCHMARK(SnapshotTemplate)->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(Turn)->Args({640, 480})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(FrameCopy)->Apply(Sizes);
BENCHMARK(SaveImage)->Apply(Sizes);
BENCHMARK(DecodeEncode)->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(SnapshotFromJpeg)->Args({1920, 1080})->Unit(benchmark::kMillisecond);

BENCHMARK(SnapshotRetention)->Apply(Sizes);
BENCHMARK(Retention)->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// Prints as usual and remembers each benchmark's CPU time (the median when repeated).
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                times[run.run_name.function_name + "/" + run.run_name.args] =
                    run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatio(const std::string& a, const std::string& b, const std::string& args) {
        if (times.count(a + "/" + args) && times[b + "/" + args] > 0)
            std::printf("%s / %s at %s: %.2f x (CPU)\n", a.c_str(), b.c_str(), args.c_str(),
                        times[a + "/" + args] / times[b + "/" + args]);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    // The stamp needs fonts, hence a GUI application; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* size : {"640/480", "1920/1080", "3840/2160"})
        reporter.PrintRatio("Snapshot", "BareEncode", size);
    reporter.PrintRatio("SnapshotFromJpeg", "DecodeEncode", "1920/1080");
    reporter.PrintRatio("SnapshotTemplate", "Snapshot", "1920/1080");
    reporter.PrintRatio("Turn", "Snapshot", "1920/1080");
    benchmark::Shutdown();
    return 0;
}
