#pragma once

#include "app/command_line.h"

// zornik --timelapse OUT.webm [--od ...] [--do ...] [--fps N]: the video from the archive of the
// settings' folder and base name, at low priority, with a progress bar when standard error is
// a terminal. SIGINT, SIGTERM and SIGHUP cancel it: nothing is left, and the program then ends
// by that signal. Returns the exit status: 0 written, 1 nothing to write or a failure, 2 a
// range or rate that is not understood.
int RunTimelapseCommand(int& argc, char** argv, const CommandLine& command);
