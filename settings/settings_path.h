#pragma once

#include <QString>

// Folder of the running executable (/proc/self/exe), without a trailing '/'.
QString ExecutableDir();

// The settings file, the one place every reader and writer of the settings takes it from.
// `explicitFile` (the --settings option) names it outright, relative to the current folder.
// Otherwise a copy run from a folder of its own (a build folder, an unpacked copy) keeps it
// beside itself whenever that folder holds one (any case variant of the name) or can be
// written: the portable use. An installed program (InstalledProgramDir), or one whose folder
// is neither, keeps it at `configHome`/zornik/setting.ini, created with its folder on the
// first write: a copy installed to a prefix its user can write, or run by root from
// /usr/bin, must not leave one file there that every other user's copy then finds. Beside the
// program it is the existing case variant of the name, else the name a write gives a file it
// creates (Setting.ini).
QString SettingsFile(const QString& explicitFile, const QString& programDir,
                     const QString& configHome);
// The same for this process: the executable's folder and $XDG_CONFIG_HOME (default
// ~/.config).
QString SettingsFile(const QString& explicitFile = {});

// Whether programDir is where an install puts the program: a system folder for programs
// (/usr/bin, /usr/local/bin, /bin, /usr/sbin, ...), or the bin folder of an install prefix,
// known by the desktop entry the install puts beside it in ../share/applications.
bool InstalledProgramDir(const QString& programDir);

// The existing file in path's folder whose name equals path's file name ignoring letter
// case; empty when there is none. Of several case variants the first in code-point order
// is taken, so every reader and writer picks the same one whatever case it asked for.
QString FindFileIgnoringCase(const QString& path);

// Why the file at path cannot be the settings file, as a message for the user; empty when it
// can. A name that ends in a separator, or names a folder, is no file; a pipe, a device or a
// socket (a link is followed) would hold a read without end or be broken by a write. A file
// that does not exist yet is fine: the first write creates it.
QString SettingsFileProblem(const QString& path);
