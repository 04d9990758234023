/*
 * Polls a path with stat on its own thread and reports changes through a callback; a file that
 * appears and vanishes between two looks goes unnoticed.
 */
#include "capture/file_switch.h"

#include <sys/stat.h>

#include <chrono>

namespace {
constexpr std::chrono::milliseconds kLookEvery{100};

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}
}  // namespace

FileSwitch::FileSwitch(const QString& path, std::function<void(bool)> onChange)
    : path_(path.toStdString()),
      onChange_(std::move(onChange)),
      on_(exists(path_)),
      thread_([this](std::stop_token stop) { run(stop); }) {}

FileSwitch::~FileSwitch() {
    thread_.request_stop();
    wake_.notify_all();
}

void FileSwitch::run(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    // The predicate is constantly false, so wait_for returns false on a timeout and on a stop
    // alike; the check inside the loop is what ends the thread.
    while (!wake_.wait_for(lock, stop, kLookEvery, [] { return false; })) {
        if (stop.stop_requested()) return;
        const bool now = exists(path_);
        if (now == on_.load()) continue;
        on_.store(now);
        lock.unlock();
        onChange_(now);
        lock.lock();
    }
}
