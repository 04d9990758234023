#pragma once

#include <QCoreApplication>
#include <QString>

// One second of the countdown: no lower bound, and wrapping instead of overflowing at the
// far end of the range.
inline int CountdownStep(int secondsLeft) {
    return static_cast<int>(static_cast<unsigned>(secondsLeft) - 1u);
}

// The countdown after "Další snímek za" ("next snapshot in"): Czech declines the unit by the
// count ("1 sekundu", "2 sekundy", "5 sekund"); the translations carry the plural forms, the
// source text is the form for 0, 5 and more, and for a count below zero.
inline QString CountdownText(int secondsLeft) {
    // The plural rules would decline a count below zero by its magnitude; it keeps the
    // source form instead.
    const int form = secondsLeft < 0 ? 5 : secondsLeft;
    return QCoreApplication::translate("TVideoForm", "%1 sekund", "countdown", form)
        .arg(secondsLeft);
}
