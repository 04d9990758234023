#pragma once

#include <QString>

// Start at log-on: an XDG autostart entry "TZornik.desktop" that runs the program from where
// it runs now. It exists while start at log-on is chosen.

// The name the entry is known by in messages ("Failed to set data for 'TZornik'").
inline constexpr const char* kAutostartValueName = "TZornik";

// $XDG_CONFIG_HOME/autostart/TZornik.desktop; ~/.config when the variable is unset, empty or
// not an absolute path (a relative value is invalid for XDG and ignored).
QString AutostartEntryPath();

// Full path of the running executable as the system reports it (/proc/self/exe).
QString RunningExecutablePath();

// The Exec value that runs `program` with no arguments: the path quoted as one argument, then
// escaped as a desktop-entry string, "%" doubled, so no path can add a key or another command.
// Returns an empty text for a path that cannot be written safely (a control character other
// than tab, newline or carriage return).
QString DesktopExecValue(const QString& program);

// The whole entry for `program`.
QString AutostartEntryText(const QString& program);

// Writes the entry atomically (temporary file, then rename), creating the folder when missing.
// A refused write raises ERegistryException("TZornik") and leaves any old entry whole.
void WriteAutostartEntry(const QString& program, const QString& entryPath = AutostartEntryPath());

// Removes the entry; a missing entry or a failed removal is no error.
void RemoveAutostartEntry(const QString& entryPath = AutostartEntryPath());
