#pragma once

#include "app/command_line.h"

// zornik --controls / --control NAME=VALUE: the configured camera's controls listed on standard
// output, or values checked against them and stored in its section of the settings file (all
// of them, or with one unknown or out of range none, exit status 2). No window, no station.
int RunControlsCommand(int& argc, char** argv, const CommandLine& command);
