#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>

// A timer with the class-library semantics the window relies on: the interval is in
// milliseconds; an interval of 0 keeps the timer from ticking while it stays "enabled";
// a different interval restarts a running timer, the same interval leaves it alone; a
// disabled timer stays disabled whatever its interval.
class SnapshotTimer : public QObject {
    Q_OBJECT
  public:
    explicit SnapshotTimer(QObject* parent = nullptr);

    std::uint32_t interval() const { return interval_; }
    void setInterval(std::uint32_t ms);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // True while ticks are actually scheduled (enabled and a non-zero interval).
    bool isActive() const { return timer_.isActive(); }

  signals:
    void timeout();

  private:
    void update();

    QTimer timer_;
    std::uint32_t interval_ = 1000;
    bool enabled_ = true;
};
