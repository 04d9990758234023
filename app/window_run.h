#pragma once

#include "app/command_line.h"

// The program with its window, until the window is closed or the session ends.
int RunWindowed(int& argc, char** argv, const CommandLine& command);

// The window module's entry (window_module.cpp loads it by this name).
extern "C" int ZornikRunWindow(int* argc, char** argv, const CommandLine* command);
