#include "app/headless_run.h"

#include <QGuiApplication>
#include <memory>

#include "app/program_end.h"
#include "app/program_start.h"
#include "app/termination_signal.h"
#include "capture/capture_system.h"
#include "common/log_categories.h"
#include "station/station.h"

namespace {
// Nothing is shown; only the position the settings hold is kept, and stored again at the end
// as the window would store it.
struct HeadlessView : StationView {
    int top = 0;
    int left = 0;
    void SetWindowTop(int t) override { top = t; }
    void SetWindowLeft(int l) override { left = l; }
};
}  // namespace

int RunHeadless(int& argc, char** argv, const CommandLine& command) {
    // The stamp's text needs Qt's fonts, which only a GUI application object offers; the
    // minimal platform gives them without a display, a window system or widgets.
    qputenv("QT_QPA_PLATFORM", "minimal:enable_fonts");
    SetMessagePattern();
    QGuiApplication app(argc, argv);
    QString settingsFile;
    if (const std::optional<int> status = StartProgram(app, command, settingsFile)) return *status;

    FailureReport reports;
    reports.SetHeadless();
    HeadlessView view;
    std::unique_ptr<Station> station;
    bool closed = false;
    auto close = [&] {
        if (closed || !station) return;
        closed = true;
        reports.Run([&] {
            station->Close();
            station->StorePosition(view.top, view.left);
        });
    };
    ProgramEnd end([&] {
        close();
        QCoreApplication::exit(0);
    });
    TerminationSignal termination(EndDeadlineSeconds);
    QObject::connect(&termination, &TerminationSignal::terminationRequested, &app,
                     [&] { end.Request(); });

    if (!reports.Run([&] {
            InitCapture();
            station = std::make_unique<Station>(reports, settingsFile, view);
        }))
        return 1;
    reports.Run([&] {
        station->Prepare();
        station->StartConfiguredCamera();
    });
    const int status = end.Requested() ? 0 : QGuiApplication::exec();
    close();
    return status;
}
