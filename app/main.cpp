#include <QApplication>
#include <QSessionManager>
#include <cstdio>
#include <memory>
#include <unistd.h>

#include "capture_system.h"
#include "display_check.h"
#include "error_reporter.h"
#include "settings_path.h"
#include "termination_signal.h"
#include "video_form.h"

namespace {
// Once the end is asked for, nothing may keep the program alive for long: should closing hang
// (a camera that does not stop), the alarm's default action ends the process.
constexpr unsigned EndDeadlineSeconds = 10;
}  // namespace

int main(int argc, char** argv) {
    const QString noDisplay = MissingDisplayMessage();
    if (!noDisplay.isEmpty()) {
        std::fprintf(stderr, "%s\n", noDisplay.toLocal8Bit().constData());
        return 1;
    }

    QApplication app(argc, argv);
    // No display name: the platform would append it to every window title.
    QApplication::setApplicationName(QStringLiteral("Zornik"));

    ErrorReporter reporter;
    std::unique_ptr<TVideoForm> form;
    bool endRequested = false;
    auto endSession = [&] {
        if (endRequested) return;
        endRequested = true;
        alarm(EndDeadlineSeconds);
        // While the window is still being created (a box of a creation step may be waiting),
        // only the box can be closed here; the rest follows once the window exists.
        reporter.SetUnattended();
        if (form) form->EndSession();
    };
    TerminationSignal termination;
    QObject::connect(&termination, &TerminationSignal::terminationRequested, &app, endSession);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [&](QSessionManager&) { endSession(); });

    if (!reporter.Run([&] {
            InitCapture();
            form = std::make_unique<TVideoForm>(reporter, ExecutableDir());
        }))
        return 1;
    if (endRequested) {
        form->close();
        return 0;
    }
    QObject::connect(&app, &QCoreApplication::aboutToQuit, form.get(), [&] {
        if (!form->Closed()) {
            reporter.SetUnattended();
            form->close();
        }
    });

    form->show();
    const int status = QApplication::exec();
    form.reset();
    return status;
}
