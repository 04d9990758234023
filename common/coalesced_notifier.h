#pragma once

#include <QObject>

#include <atomic>

// Wakes the thread it lives on once for any number of Notify() calls made before that wake-up
// is delivered: a stream of frames folds into one queued call, and the caller never waits for
// the receiving thread. The call travels by slot name, so nothing of ours crosses threads.
class CoalescedNotifier : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    void Notify();  // any thread

  signals:
    void fired();

  private slots:
    void fire();

  private:
    std::atomic<bool> pending_{false};
};
