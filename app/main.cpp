/*
 * Chooses which run of the program to start. The command line is parsed before an application
 * object exists, and the actions that only print or hash end here. What remains is tried in order:
 * the controls command, the headless run, then the window, the only one for which a display is
 * checked.
 */
#include <cstdio>

#include "app/command_line.h"
#include "app/controls_command.h"
#include "app/display_check.h"
#include "app/headless_run.h"
#include "app/password_hash_command.h"
#include "app/window_module.h"

namespace {
// Decodes argv by hand because QCoreApplication::arguments() needs an application object. The
// program's name stays in as the first entry, which the parser skips; without it the first real
// option would be lost.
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

    // Tested before headless, so a command line with both --controls and --headless runs the
    // controls command.
    if (command.listControls || !command.setControls.isEmpty())
        return RunControlsCommand(argc, argv, command);
    // Without a window the station runs alone, and the widget library is never loaded.
    if (command.headless) return RunHeadless(argc, argv, command);
    const QString noDisplay = MissingDisplayMessage();
    if (!noDisplay.isEmpty()) {
        std::fprintf(stderr, "%s\n", noDisplay.toLocal8Bit().constData());
        return 1;
    }
    return RunWindowModule(argc, argv, command);
}
