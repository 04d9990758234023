#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Failing conditions for a log that nobody watches: a condition (one message) is written when
// it starts and when it ends, not at every repetition. The action that runs again and again
// (the snapshot timer's tick) tells: a condition it reported ends at its first successful run
// that does not report it. A message reported only outside its runs (a start that failed) is
// an event: it is dropped without an end line at that run, so that it is written again when
// it happens again. (A lost camera bypasses this: FailureReport::ReportEvent writes each loss.)
class RepeatedFailures {
  public:
    // A condition that ended: its message and how often it failed.
    struct Ended {
        QString message;
        int count = 0;
        // The log's line for it: "Ended after <count> failures: <message>", on one line.
        QString Line() const;
    };

    // True when the message is to be written: it is not on already.
    bool Failed(const QString& message);

    // A run of the repeated action begins.
    void BeginRun();
    // The run ended: after a success, the conditions it reported before and not this time, in
    // the order they started.
    QList<Ended> EndRun(bool succeeded);

    bool Failing() const { return !on_.isEmpty(); }
    // The conditions on now, in the order they started.
    QStringList Messages() const;

  private:
    struct Condition {
        QString message;
        int count = 0;          // failures with this message so far
        bool seen = false;      // reported during the current run
        bool repeated = false;  // reported during a run at least once
    };
    QList<Condition> on_;
    bool inRun_ = false;
};
