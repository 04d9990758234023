#include <QApplication>
#include <QIcon>
#include <QSessionManager>
#include <cstdio>
#include <memory>

#include "capture/capture_system.h"
#include "app/command_line.h"
#include "app/display_check.h"
#include "app/error_reporter.h"
#include "app/password_hash_command.h"
#include "common/log_categories.h"
#include "settings/settings_path.h"
#include "app/termination_signal.h"
#include "app/translations.h"
#include "app/video_form.h"

namespace {
// Once the end is asked for, nothing may keep the program alive for long: should closing hang
// (a camera that does not stop) or the event loop be blocked, the process ends this long after.
constexpr unsigned EndDeadlineSeconds = 10;

QStringList Arguments(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    return args;
}
}  // namespace

int main(int argc, char** argv) {
    const CommandLine command = ParseCommandLine(Arguments(argc, argv));
    switch (command.action) {
        case CommandLine::Action::Help:
        case CommandLine::Action::Version:
            std::fputs(command.text.toLocal8Bit().constData(), stdout);
            return 0;
        case CommandLine::Action::Usage:
            std::fputs(command.text.toLocal8Bit().constData(), stderr);
            return UsageExitStatus;
        case CommandLine::Action::PasswordHash:
            return PrintPasswordHash(stdin, stdout, stderr);
        case CommandLine::Action::Run:
            break;
    }

    if (command.headless) {
        // The same program without a window: Qt's offscreen platform needs no display, and the
        // window is never shown.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        const QString noDisplay = MissingDisplayMessage();
        if (!noDisplay.isEmpty()) {
            std::fprintf(stderr, "%s\n", noDisplay.toLocal8Bit().constData());
            return 1;
        }
    }
    // Diagnostics carry their time and category unless the user set a pattern of their own.
    if (qEnvironmentVariableIsEmpty("QT_MESSAGE_PATTERN"))
        qSetMessagePattern(
            QStringLiteral("%{time yyyy-MM-ddThh:mm:ss.zzz} %{category}: %{message}"));

    QApplication app(argc, argv);
    InstallTranslations(app);
    // No display name: the platform would append it to every window title.
    QApplication::setApplicationName(QStringLiteral("Zornik"));
    QApplication::setApplicationVersion(QStringLiteral(ZORNIK_VERSION));
    // The window belongs to the installed desktop entry (docks and task switchers group it with
    // the menu's entry: by this id on Wayland, by the window class "Zornik", the entry's
    // StartupWMClass, on X) and carries the entry's icon, also when run from the build folder.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZORNIK_APP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/" ZORNIK_APP_ID ".svg")));

    const QString settingsFile = SettingsFile(command.settingsFile);
    // A folder or a pipe, a device as the settings file: refused before anything reads it.
    const QString settingsProblem =
        SettingsFileProblem(command.settingsFile.isEmpty() ? settingsFile : command.settingsFile);
    if (!settingsProblem.isEmpty()) {
        std::fprintf(stderr, "%s\n", settingsProblem.toLocal8Bit().constData());
        return UsageExitStatus;
    }
    qCInfo(lcApp) << "Zornik" << ZORNIK_VERSION
                  << (command.headless ? "headless" : "with a window");
    qCInfo(lcSettings) << "Settings file:" << settingsFile;
    // A file named on the command line (a service instance's NAME.ini) that is not there may be a
    // slip of the name: the program says so once, then runs on the defaults and creates the
    // file at its first write.
    if (!command.settingsFile.isEmpty() && FindFileIgnoringCase(settingsFile).isEmpty())
        std::fprintf(stderr, "%s\n",
                     QCoreApplication::translate("Settings",
                                                 "Soubor nastavení %1 neexistuje: platí výchozí "
                                                 "nastavení a soubor vznikne při prvním uložení.")
                         .arg(settingsFile)
                         .toLocal8Bit()
                         .constData());

    ErrorReporter reporter;
    if (command.headless) reporter.SetHeadless();
    std::unique_ptr<TVideoForm> form;
    bool endRequested = false;
    auto endSession = [&] {
        if (endRequested) return;
        endRequested = true;
        qCInfo(lcApp) << "Ending";
        TerminationSignal::ArmEndDeadline();
        // While the window is still being created (a box of a creation step may be waiting),
        // only the box can be closed here; the rest follows once the window exists.
        reporter.SetUnattended();
        if (form) form->EndSession();
    };
    TerminationSignal termination(EndDeadlineSeconds);
    QObject::connect(&termination, &TerminationSignal::terminationRequested, &app, endSession);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [&](QSessionManager&) { endSession(); });

    if (!reporter.Run([&] {
            InitCapture();
            form = std::make_unique<TVideoForm>(reporter, settingsFile);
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

    if (!command.headless) form->show();
    const int status = QApplication::exec();
    form.reset();
    return status;
}
