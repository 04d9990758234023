#pragma once

#include <QString>

// Folder of the running executable (/proc/self/exe), without a trailing '/'.
QString ExecutableDir();
// The settings file as readers name it; IniFile finds any case variant of the name.
QString SettingsReadPath();
// The settings file as writers name it: the name a write gives a file it creates.
QString SettingsWritePath();

// The existing file in path's folder whose name equals path's file name ignoring letter
// case; empty when there is none. Of several case variants the first in code-point order
// is taken, so every reader and writer picks the same one whatever case it asked for.
QString FindFileIgnoringCase(const QString& path);
