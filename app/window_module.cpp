#include "app/window_module.h"

#include <dlfcn.h>
#include <unistd.h>
#include <link.h>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr const char* kModule = "zornik-window.so";

// The folders the dynamic loader would search for a library of this program: its run path
// (the build folder, or the installed module folder relative to the program) first. Asked
// of the loader rather than left to dlopen's own search, which looks at the run path of the
// caller: a sanitizer's dlopen is called from the sanitizer's library, which has none. Only
// absolute folders: never the current directory.
std::vector<std::string> SearchFolders() {
    std::vector<std::string> folders;
    void* self = dlopen(nullptr, RTLD_NOW);
    if (!self) return folders;
    Dl_serinfo size{};
    if (dlinfo(self, RTLD_DI_SERINFOSIZE, &size) != 0) return folders;
    auto buffer = std::make_unique<unsigned char[]>(size.dls_size);
    auto* info = reinterpret_cast<Dl_serinfo*>(buffer.get());
    if (dlinfo(self, RTLD_DI_SERINFOSIZE, info) != 0 || dlinfo(self, RTLD_DI_SERINFO, info) != 0)
        return folders;
    for (unsigned i = 0; i < info->dls_cnt; ++i) {
        const char* folder = info->dls_serpath[i].dls_name;
        if (folder && folder[0] == '/') folders.emplace_back(folder);
    }
    return folders;
}
}  // namespace

int RunWindowModule(int& argc, char** argv, const CommandLine& command) {
    // Never unloaded: Qt's objects from it live until the process ends.
    void* module = nullptr;
    std::string why = std::string(kModule) + ": not found";
    for (const std::string& folder : SearchFolders()) {
        const std::string path = folder + '/' + kModule;
        module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module) break;
        if (const char* error = dlerror(); error && access(path.c_str(), F_OK) == 0) why = error;
    }
    if (!module) {
        std::fprintf(stderr, "Zornik: the window cannot be loaded: %s\n", why.c_str());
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
