#include "snapshot/command_group.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#if __has_include(<linux/close_range.h>)
#include <linux/close_range.h>
#endif

namespace {

// Marks descriptors 3 and above close-on-exec by listing /proc/self/fd with the raw system
// call (opendir allocates, which the child may not).
bool MarkListedDescriptors() noexcept {
    const int dir = open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    struct Entry {
        std::uint64_t ino;
        std::int64_t off;
        unsigned short reclen;
        unsigned char type;
        char name[1];
    };
    alignas(Entry) char buffer[4096];
    for (;;) {
        const long n = syscall(SYS_getdents64, dir, buffer, sizeof buffer);
        if (n <= 0) break;
        for (long at = 0; at < n;) {
            const auto* e = reinterpret_cast<const Entry*>(buffer + at);
            at += e->reclen;
            int fd = 0;
            bool digits = e->name[0] != '\0';
            for (const char* c = e->name; *c && digits; ++c) {
                digits = *c >= '0' && *c <= '9';
                fd = fd * 10 + (*c - '0');
            }
            if (digits && fd > 2 && fd != dir) fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    close(dir);
    return true;
}

// The group id of a process and whether it has ended, from /proc/PID/stat.
struct ProcessState {
    pid_t group = 0;
    bool zombie = false;
};

bool ReadState(const char* pid, ProcessState& state) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%s/stat", pid);
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "re"), &std::fclose);
    if (!file) return false;
    char text[1024];
    const size_t n = std::fread(text, 1, sizeof text - 1, file.get());
    text[n] = '\0';
    // The name in parentheses may hold anything, ")" too: the fields follow the last one.
    const char* end = std::strrchr(text, ')');
    char s = 0;
    int parent = 0;
    int group = 0;
    if (!end || std::sscanf(end + 1, " %c %d %d", &s, &parent, &group) != 3) return false;
    state.group = group;
    state.zombie = s == 'Z' || s == 'X';
    return true;
}

void SignalGroup(pid_t group, int signal) {
    if (group > 0) kill(-group, signal);
}

}  // namespace

int DescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 65536;
    return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 1 << 20));
}

void PrepareCommandChild(int descriptorLimit) noexcept {
    setsid();
#if defined(SYS_close_range) && defined(CLOSE_RANGE_CLOEXEC)
    if (syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
#endif
    // Kernels before 5.11 know no such flag.
    if (MarkListedDescriptors()) return;
    for (int fd = 3; fd < descriptorLimit; ++fd) fcntl(fd, F_SETFD, FD_CLOEXEC);
}

bool GroupAlive(pid_t group) {
    if (group <= 0) return false;
    if (kill(-group, 0) != 0 && errno == ESRCH) return false;
    // Something is in the group, but an ended process stays there until its parent reaps it,
    // which an init that does not reap never does: look for one that has not ended.
    std::unique_ptr<DIR, int (*)(DIR*)> proc(opendir("/proc"), &closedir);
    if (!proc) return true;
    while (const dirent* e = readdir(proc.get())) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
        ProcessState state;
        if (ReadState(e->d_name, state) && state.group == group && !state.zombie) return true;
    }
    return false;
}

void EndGroups(const std::vector<pid_t>& groups, int graceMs) {
    for (pid_t group : groups) {
        SignalGroup(group, SIGTERM);
        SignalGroup(group, SIGCONT);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
    auto anyAlive = [&] {
        for (pid_t group : groups)
            if (GroupAlive(group)) return true;
        return false;
    };
    while (anyAlive()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            for (pid_t group : groups) SignalGroup(group, SIGKILL);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
