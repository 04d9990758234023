#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Failing conditions for a log that nobody watches: a condition (one message) is written when
// it starts and when it ends, not at every repetition. A condition ends at the first run of
// the action that runs again and again (the snapshot timer's tick) that succeeds without
// reporting it.
class RepeatedFailures {
  public:
    // A run of the repeated action begins.
    void BeginRun();
    // True when the message is to be written: it is not on already.
    bool Failed(const QString& message);
    // The run succeeded: the lines that end every condition it did not report, in the order
    // they started.
    QStringList Succeeded();

    bool Failing() const { return !on_.isEmpty(); }

  private:
    struct Condition {
        QString message;
        int count = 0;      // failures with this message so far
        bool seen = false;  // reported during the current run
    };
    QList<Condition> on_;
};
