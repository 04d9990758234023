#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for. Parsed before the application object exists, so --help,
// --version and a wrong option need neither a display nor any file.
struct CommandLine {
    enum class Action { Run, Help, Version, Usage, PasswordHash };
    Action action = Action::Run;
    QString settingsFile;  // --settings FILE; empty: the program finds its own
    bool headless = false;
    // --controls: list the configured camera's controls; --control NAME=VALUE (repeatable):
    // store values for them. Either one runs the controls command in place of the program.
    bool listControls = false;
    QStringList setControls;
    QString text;  // what Help and Version print on standard output, Usage on standard error
};

// args as in argv, the program's name first.
CommandLine ParseCommandLine(const QStringList& args);

// The status a command line that is not understood ends the program with.
constexpr int UsageExitStatus = 2;
