#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "settings/runtime_settings.h"

// The main window's load of the settings file (its Nacti) and the rules for the numbers it
// reads, which the settings dialog follows when it stores them.

// The stamp size setting as text: empty, "0", or anything that is not a positive whole
// number or "auto" gives 0; "auto" (any letter case) gives -1; a positive number itself.
int ParseStampSize(const QString& text);

// The stamp place setting ("vlevo-nahore", "vpravo-nahore", "vlevo-dole", "vpravo-dole",
// "nahore", "dole", any letter case, blanks around ignored; empty is the default top-left);
// nothing for any other text.
std::optional<StampPlace> ParseStampPlace(const QString& text);

// The turn setting: "0", "90", "180", "270" (blanks around ignored; empty is 0); nothing
// for any other text.
std::optional<int> ParseTurn(const QString& text);
// The mirror setting: "0" or empty, "vodorovne", "svisle" (any letter case); nothing for any
// other text.
std::optional<Mirror> ParseMirror(const QString& text);
// A daily window's end, "HH:MM" (H:MM too) from 00:00 to 23:59, as minutes after midnight; -1
// for empty text; nothing for any other text.
std::optional<int> ParseDayTime(const QString& text);

// What the main load sets on the main window.
class MainLoadTarget {
  public:
    virtual ~MainLoadTarget() = default;
    virtual void SetPathLabel(const QString& text) = 0;
    virtual void SetSnapshotInterval(std::uint32_t ms) = 0;  // SnapshotTimer::setInterval rules
    virtual void SetAlwaysOnTop() = 0;                       // only ever switched on
    virtual void SetWindowTop(int top) = 0;
    virtual void SetWindowLeft(int left) = 0;
};

// The longest interval the snapshot timer can hold, in seconds (its milliseconds must fit
// in a signed 32-bit count).
inline constexpr int kMaxIntervalSeconds = 2147483;

// The interval, in seconds, that an interval setting of n seconds gives the snapshot timer.
// Negative intervals stop the timer as 0 does, and longer ones than kMaxIntervalSeconds are
// cut to it: a wrapped millisecond count could make the timer fire in a tight loop. The
// countdown (SecondsLeft) starts from this same number, so it matches the timer.
int EffectiveIntervalSeconds(int n);

// Whether the text is a whole number in the settings' number syntax from min to max; the
// dialog stores no other number. Empty text counts as 0 when emptyIsZero.
bool IsWholeNumberIn(const QString& text, int min, int max, bool emptyIsZero = false);

// Whether the text is an interval the dialog may store: a whole number of seconds in the
// settings' number syntax, from 0 to kMaxIntervalSeconds.
bool IsIntervalText(const QString& text);

// The largest stamp size in pixels the dialog stores.
inline constexpr int kMaxStampSize = 1000;

// The oldest archive images the dialog lets one keep: about a hundred years, in days. The
// retention takes a larger number from the file as no limit.
inline constexpr int kMaxArchiveDays = 36500;

// Whether the text is a stamp size the dialog may store: empty, "auto" (any letter case), or
// a whole number of pixels from 0 to kMaxStampSize.
bool IsStampSizeText(const QString& text);

// The highest live stream rate, in frames a second.
inline constexpr int kMaxLiveFps = 60;

// The main load: fills rs from the settings file at iniPath (read once) and applies the path
// label, the snapshot interval, always-on-top and the window position to the window, in this
// order. A value that cannot be used, an interval that is no number or a base name with a NUL
// in it, takes its key's default, and the rest of the load goes on: returned is one message
// for each such key, naming it and the file, for the caller to report.
QStringList LoadMainSettings(const QString& iniPath, RuntimeSettings& rs, MainLoadTarget& window);
