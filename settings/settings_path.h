#pragma once

#include <QString>

// Folder of the running executable (/proc/self/exe), without a trailing '/'.
QString ExecutableDir();

// The settings file, the one place every reader and writer of the settings takes it from.
// `explicitFile` (the --settings option) names it outright, relative to the current folder.
// Otherwise it lies beside the program whenever that folder holds one (any case variant of
// the name) or can be written: the portable use. An installed program, whose folder is
// neither, keeps it at `configHome`/zornik/setting.ini, created with its folder on the first
// write. Beside the program it is the existing case variant of the name, else the name a
// write gives a file it creates.
QString SettingsFile(const QString& explicitFile, const QString& programDir,
                     const QString& configHome);
// The same for this process: the executable's folder and $XDG_CONFIG_HOME (default
// ~/.config).
QString SettingsFile(const QString& explicitFile = {});

// The existing file in path's folder whose name equals path's file name ignoring letter
// case; empty when there is none. Of several case variants the first in code-point order
// is taken, so every reader and writer picks the same one whatever case it asked for.
QString FindFileIgnoringCase(const QString& path);

// Why the file at path cannot be the settings file, as a message for the user; empty when it
// can. A name that ends in a separator, or names a folder, is no file; a pipe, a device or a
// socket (a link is followed) would hold a read without end or be broken by a write. A file
// that does not exist yet is fine: the first write creates it.
QString SettingsFileProblem(const QString& path);
