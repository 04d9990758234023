// The settings file at 100 MB: the main load and the window's closing write.
//
//   build/bench/settings_bench
//
// Load/<shape>: the main load (every key the window reads) of a settings file of 100 MB whose
// bulk is, by shape: 0 comment lines after the program's keys, 1 foreign keys inside
// [SNIMKY] before the program's keys, 2 one value line of 100 MB before them.
// CloseWrite/<shape>: the closing write of the window's position into the same file (read,
// two keys changed, written beside it and renamed over it).
// Goal: well under a second each; the load reads the file once.
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "settings/ini_file.h"
#include "settings/main_load.h"
#include "settings/setting_keys.h"

namespace {

constexpr qsizetype kBulk = 100 * 1024 * 1024;

class NoWindow : public MainLoadTarget {
  public:
    void SetPathLabel(const QString&) override {}
    void SetSnapshotInterval(std::uint32_t) override {}
    void SetAlwaysOnTop() override {}
    void SetWindowTop(int) override {}
    void SetWindowLeft(int) override {}
};

QByteArray Repeated(const QByteArray& line) {
    QByteArray bulk;
    bulk.reserve(kBulk + line.size());
    while (bulk.size() < kBulk) bulk += line;
    return bulk;
}

QByteArray Text(int shape) {
    const QByteArray keys =
        "Cesta=/srv/kamera\r\nJmeno=obrazek\r\nInterval=15\r\nJedenSnimek=1\r\n"
        "SerieSnimku=1\r\n[APP]\r\nwindows_top=10\r\nwindows_left=20\r\n[KAMERA]\r\nIndex=0\r\n";
    switch (shape) {
        case 0:
            return "[SNIMKY]\r\n" + keys + Repeated("; " + QByteArray(97, 'x') + "\r\n");
        case 1:
            return "[SNIMKY]\r\n" + Repeated("cizi_klic_0123=12\r\n") + keys;
        default:
            return "[JINE]\r\nX=" + QByteArray(kBulk, 'v') + "\r\n[SNIMKY]\r\n" + keys;
    }
}

QString Put(const QTemporaryDir& dir, int shape) {
    const QString path = dir.filePath(QStringLiteral("setting.ini"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(Text(shape));
    return path;
}

void Load(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = Put(dir, static_cast<int>(state.range(0)));
    NoWindow window;
    for (auto _ : state) {
        RuntimeSettings rs;
        benchmark::DoNotOptimize(LoadMainSettings(path, rs, window));
        if (rs.Folder != QStringLiteral("/srv/kamera")) state.SkipWithError("keys not found");
    }
}
BENCHMARK(Load)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

void CloseWrite(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = Put(dir, static_cast<int>(state.range(0)));
    int top = 0;
    for (auto _ : state) {
        IniFile file(path);
        SettingsWrite ini(file);
        ini.Set(keys::WindowsTop, ++top);
        ini.Set(keys::WindowsLeft, top);
        ini.Commit();
    }
}
BENCHMARK(CloseWrite)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
