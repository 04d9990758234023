/*
 * Exports an unmangled symbol for dlsym; its argc and command must be non-null, since RunWindowed
 * takes references.
 */
#include "app/window_run.h"

extern "C" __attribute__((visibility("default"))) int ZornikRunWindow(int* argc, char** argv,
                                                                      const CommandLine* command) {
    return RunWindowed(*argc, argv, *command);
}
