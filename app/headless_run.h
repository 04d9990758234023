#pragma once

#include "app/command_line.h"

// The program without a window: the station alone, its messages one time-stamped line each on
// standard error, until SIGTERM, SIGINT or SIGHUP. Maps no widget library and needs no display.
int RunHeadless(int& argc, char** argv, const CommandLine& command);
