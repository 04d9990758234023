/*
 * Keeps the failing conditions, told apart by their exact message text. BeginRun clears the seen
 * marks, Failed sets them while a run lasts, and EndRun removes the conditions left unseen by a
 * successful run.
 */
#include "station/repeated_failure.h"

bool RepeatedFailures::Failed(const QString& message) {
    for (Condition& c : on_) {
        if (c.message == message) {
            ++c.count;
            c.seen = c.seen || inRun_;
            c.repeated = c.repeated || inRun_;
            return false;
        }
    }
    on_.append({message, 1, inRun_, inRun_});
    return true;
}

void RepeatedFailures::BeginRun() {
    inRun_ = true;
    for (Condition& c : on_) c.seen = false;
}

QString RepeatedFailures::Ended::Line() const {
    QString line =
        QStringLiteral("Ended after %1 %2: %3")
            .arg(count)
            .arg(count == 1 ? QStringLiteral("failure") : QStringLiteral("failures"), message);
    line.replace(u'\n', u' ');
    return line;
}

QList<RepeatedFailures::Ended> RepeatedFailures::EndRun(bool succeeded) {
    inRun_ = false;
    // A failed run may have stopped before reaching the other conditions, so it ends none of them.
    if (!succeeded) return {};
    QList<Ended> ended;
    QList<Condition> still;
    for (const Condition& c : on_) {
        if (c.seen) {
            still.append(c);
        } else if (c.repeated) {
            // Conditions never reported inside a run fall out of the list without an entry here.
            ended.append({c.message, c.count});
        }
    }
    on_ = still;
    return ended;
}

QStringList RepeatedFailures::Messages() const {
    QStringList messages;
    for (const Condition& c : on_) messages << c.message;
    return messages;
}
