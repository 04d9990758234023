#pragma once

#include <QString>
#include <QTime>

#include "settings/runtime_settings.h"

// Whether the time of day lies in the daily window: from From (inclusive) to To (exclusive);
// a window whose From is later than its To runs across midnight; equal ends, or both missing,
// mean the whole day.
bool InDailyWindow(const DailyWindow& window, const QTime& time);

// The window as the user wrote it, "20:00-06:00" ("00:00" and "24:00" for missing ends).
QString DailyWindowText(const DailyWindow& window);

// Remembers whether the window was open at the last snapshot, so that its closing and its
// opening are told once each. Unknown before the first check: a window open then is no news.
class DailyWindowWatch {
  public:
    enum class Change { None, Closed, Opened };
    // Whether the window is open at time, and whether that changed since the last check.
    Change Check(const DailyWindow& window, const QTime& time);
    bool Open() const { return open_ != State::Closed; }

  private:
    enum class State { Unknown, Open, Closed };
    State open_ = State::Unknown;
};

// What lInfo and the log say when the window closes, and when it opens again.
QString DailyWindowClosedText(const DailyWindow& window);
QString DailyWindowOpenedText(const DailyWindow& window);
