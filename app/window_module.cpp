#include "app/window_module.h"

#include <dlfcn.h>
#include <cstdio>

int RunWindowModule(int& argc, char** argv, const CommandLine& command) {
    // Found through the program's run path (the build folder, or the installed module folder).
    // Never unloaded: Qt's objects from it live until the process ends.
    void* module = dlopen("zornik-window.so", RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "Zornik: the window cannot be loaded: %s\n", dlerror());
        return 1;
    }
    using Entry = int (*)(int*, char**, const CommandLine*);
    auto entry = reinterpret_cast<Entry>(dlsym(module, "ZornikRunWindow"));
    if (!entry) {
        std::fprintf(stderr, "Zornik: the window cannot be loaded: %s\n", dlerror());
        return 1;
    }
    return entry(&argc, argv, &command);
}
