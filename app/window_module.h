#pragma once

#include "app/command_line.h"

// Loads the window module (zornik-window.so) and runs the program with its window; the widget
// library is mapped only from here on. 1, with the reason on standard error, when the module
// cannot be loaded.
int RunWindowModule(int& argc, char** argv, const CommandLine& command);
