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
    QApplication::setApplicationName(QStringLiteral("Zornik"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zornik"));

    ErrorReporter reporter;
    TerminationSignal termination;
    std::unique_ptr<TVideoForm> form;
    if (!reporter.Run([&] {
            InitCapture();
            form = std::make_unique<TVideoForm>(reporter, ExecutableDir());
        }))
        return 1;

    auto endSession = [&] {
        alarm(EndDeadlineSeconds);
        form->EndSession();
    };
    QObject::connect(&termination, &TerminationSignal::terminationRequested, form.get(),
                     endSession);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, form.get(),
                     [&](QSessionManager&) { endSession(); });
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
