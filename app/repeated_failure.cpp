/*
 * Tracks lasting failures by their message text, so that each is announced at its start and summed
 * up at its end. BeginRun clears the seen marks, Failed sets them and returns true for a message
 * not yet held, and Succeeded drops the conditions that did not fail since BeginRun.
 */
#include "repeated_failure.h"

void RepeatedFailures::BeginRun() {
    for (Condition& c : on_) c.seen = false;
}

bool RepeatedFailures::Failed(const QString& message) {
    for (Condition& c : on_) {
        if (c.message == message) {
            ++c.count;
            c.seen = true;
            return false;
        }
    }
    on_.append({message, 1, true});
    return true;
}

QStringList RepeatedFailures::Succeeded() {
    QStringList lines;
    QList<Condition> still;
    for (const Condition& c : on_) {
        if (c.seen) {
            still.append(c);
            continue;
        }
        // Three failures give "Ended after 3 failures: " and the message. The last two texts go
        // into one arg() call, so a %1 inside the message is not replaced.
        lines << QStringLiteral("Ended after %1 %2: %3")
                     .arg(c.count)
                     .arg(c.count == 1 ? QStringLiteral("failure") : QStringLiteral("failures"),
                          c.message);
    }
    on_ = still;
    return lines;
}
