#pragma once

#include <functional>
#include <utility>

// The program's end, asked for by a signal or by the session: the first request says so in
// the log, arms the deadline after which the program ends regardless, and runs the end; any
// later request does nothing.
class ProgramEnd {
  public:
    explicit ProgramEnd(std::function<void()> end) : end_(std::move(end)) {}

    void Request();
    bool Requested() const { return requested_; }

  private:
    std::function<void()> end_;
    bool requested_ = false;
};
