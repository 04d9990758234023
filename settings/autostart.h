#pragma once

#include "settings/settings_path.h"

#include <QString>

// Start at log-on: an XDG autostart entry that runs the program from where it runs now. It
// exists while start at log-on is chosen. A copy kept on a settings file other than the one
// the program finds by itself (--settings) has an entry of its own that names the file, so
// it comes back with its own settings and copies on different files keep apart.

// The name the entry is known by in messages ("Failed to set data for 'TZornik'").
inline constexpr const char* kAutostartValueName = "TZornik";

// The settings file an entry has to name for a copy reading `iniFile`, made absolute; empty
// when it is `ownChoice`, the file the program finds without being told, so a plain start
// finds it again and the entry stays "TZornik.desktop".
QString AutostartSettingsFile(const QString& iniFile, const QString& ownChoice = SettingsFile());

// The entry's file name: "TZornik.desktop" without a settings file, else
// "TZornik-<16 hex digits>.desktop", the digits from a hash of the settings file's path, so
// one file always has the same entry and two files two entries.
QString AutostartEntryName(const QString& settingsFile = {});

// $XDG_CONFIG_HOME/autostart/ and the entry's name; ~/.config when the variable is unset,
// empty or not an absolute path (a relative value is invalid for XDG and ignored).
QString AutostartEntryPath(const QString& settingsFile = {});

// Full path of the running executable as the system reports it (/proc/self/exe).
QString RunningExecutablePath();

// The Exec value that runs `program`, with `--settings settingsFile` when a file is given:
// each path quoted as one argument, then escaped as a desktop-entry string, "%" doubled, so no
// path can add a key, a field code or another command. Returns an empty text when a path
// cannot be written safely (a control character other than tab, newline or carriage return).
QString DesktopExecValue(const QString& program, const QString& settingsFile = {});

// The whole entry for `program` (and its settings file).
QString AutostartEntryText(const QString& program, const QString& settingsFile = {});

// Writes the entry atomically (temporary file, then rename), creating the folder when missing.
// A refused write raises ERegistryException("TZornik") and leaves any old entry whole.
void WriteAutostartEntry(const QString& program, const QString& settingsFile,
                         const QString& entryPath);

// Removes the entry; a missing entry or a failed removal is no error.
void RemoveAutostartEntry(const QString& entryPath);
