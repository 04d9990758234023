#pragma once

#include <QString>

// One second of the countdown: no lower bound, and wrapping instead of overflowing at the
// far end of the range.
inline int CountdownStep(int secondsLeft) {
    return static_cast<int>(static_cast<unsigned>(secondsLeft) - 1u);
}

inline QString CountdownText(int secondsLeft) {
    return QString::number(secondsLeft) + QStringLiteral(" sekund");
}
