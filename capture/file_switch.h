#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Follows whether a file exists: a thread of its own looks ten times a second and calls
// onChange(exists) there whenever the answer changes. On() is the latest answer; the first is
// taken before the constructor returns, without a call.
class FileSwitch {
  public:
    FileSwitch(const QString& path, std::function<void(bool)> onChange);
    ~FileSwitch();  // stops the thread and waits for it
    FileSwitch(const FileSwitch&) = delete;
    FileSwitch& operator=(const FileSwitch&) = delete;

    bool On() const { return on_.load(); }

  private:
    void run(std::stop_token stop);

    const std::string path_;
    const std::function<void(bool)> onChange_;
    std::atomic<bool> on_;
    std::mutex mutex_;  // for the wait only
    std::condition_variable_any wake_;
    std::jthread thread_;  // last: starts when everything above exists
};
