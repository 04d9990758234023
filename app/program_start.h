#pragma once

#include <QString>
#include <optional>

#include "app/command_line.h"

class QCoreApplication;

// Once the end is asked for, nothing may keep the program alive for long: should closing hang
// (a camera that does not stop) or the event loop be blocked, the process ends this long after.
inline constexpr unsigned EndDeadlineSeconds = 10;

// Diagnostics carry their time and category unless the user set a pattern of their own.
void SetMessagePattern();

// The application's name, version and translations; then the settings file the command line
// asks for (or the program's own), with the start's log lines. A folder or a pipe, a device as
// the settings file is refused before anything reads it: then the exit status to end with.
std::optional<int> StartProgram(QCoreApplication& app, const CommandLine& command,
                                QString& settingsFile);
