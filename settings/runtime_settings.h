#pragma once

#include <QString>
#include <cstdint>

// The main window's settings in memory, loaded from the settings file by
// LoadMainSettings (the window's Nacti).
struct RuntimeSettings {
    int CameraIndex = 0;
    QString Folder;
    QString BaseName;
    bool Archive = false;
    bool SingleImage = false;
    int SecondsLeft = 0;
};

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

// Whether the text is an interval the dialog may store: a whole number of seconds in the
// settings' number syntax, from 0 to kMaxIntervalSeconds.
bool IsIntervalText(const QString& text);

// The main load: fills rs from the settings file at iniPath and applies the path label, the
// snapshot interval, always-on-top and the window position to the window, in this order.
// An interval that is not a number raises EConvertError after the folder, the base name and
// the path label were set; everything after that keeps what it held.
void LoadMainSettings(const QString& iniPath, RuntimeSettings& rs, MainLoadTarget& window);
