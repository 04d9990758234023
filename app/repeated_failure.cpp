#include "repeated_failure.h"

bool RepeatedFailures::Failed(const QString& message) {
    for (Condition& c : on_) {
        if (c.message == message) {
            ++c.count;
            return false;
        }
    }
    on_.append({message, 1});
    return true;
}

QStringList RepeatedFailures::Succeeded() {
    QStringList lines;
    for (const Condition& c : on_)
        lines << QStringLiteral("Ended after %1 %2: %3")
                     .arg(c.count)
                     .arg(c.count == 1 ? QStringLiteral("failure") : QStringLiteral("failures"),
                          c.message);
    on_.clear();
    return lines;
}
