#include "app/window_run.h"

#include <QApplication>
#include <QIcon>
#include <QSessionManager>
#include <memory>

#include "app/error_reporter.h"
#include "app/program_end.h"
#include "app/program_start.h"
#include "app/termination_signal.h"
#include "app/video_form.h"
#include "capture/capture_system.h"
#include "common/log_categories.h"

int RunWindowed(int& argc, char** argv, const CommandLine& command) {
    SetMessagePattern();
    QApplication app(argc, argv);
    QString settingsFile;
    // The window belongs to the installed desktop entry (docks and task switchers group it with
    // the menu's entry: by this id on Wayland, by the window class "Zornik", the entry's
    // StartupWMClass, on X) and carries the entry's icon, also when run from the build folder.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZORNIK_APP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/" ZORNIK_APP_ID ".svg")));
    if (const std::optional<int> status = StartProgram(app, command, settingsFile)) return *status;

    ErrorReporter reporter;
    std::unique_ptr<TVideoForm> form;
    ProgramEnd end([&] {
        // While the window is still being created (a box of a creation step may be waiting),
        // only the box can be closed here; the rest follows once the window exists.
        reporter.SetUnattended();
        if (form) form->EndSession();
    });
    TerminationSignal termination(EndDeadlineSeconds);
    QObject::connect(&termination, &TerminationSignal::terminationRequested, &app,
                     [&] { end.Request(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [&](QSessionManager&) { end.Request(); });

    if (!reporter.Run([&] {
            InitCapture();
            form = std::make_unique<TVideoForm>(reporter, settingsFile);
        }))
        return 1;
    if (end.Requested()) {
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
