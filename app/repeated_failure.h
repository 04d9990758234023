#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Failing conditions for a log that nobody watches: a condition (one message) is written when
// it starts and when it ends, not at every repetition. Conditions end together when the action
// that runs again and again (the snapshot timer's tick) succeeds.
class RepeatedFailures {
  public:
    // True when the message is to be written: it is not on already.
    bool Failed(const QString& message);
    // The lines that end every condition that was on, in the order they started.
    QStringList Succeeded();

    bool Failing() const { return !on_.isEmpty(); }

  private:
    struct Condition {
        QString message;
        int count = 0;  // failures with this message so far
    };
    QList<Condition> on_;
};
