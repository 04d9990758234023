#pragma once

#include <QString>
#include <chrono>

// Removes this program's own temporary files that a crash (a kill between writing a file and
// renaming it) left in the folder: regular files whose whole name is one the program gives
// its temporaries (OwnTemporaryName) and that were last written more than minAge ago, so
// that a file another running copy is writing at this moment stays. Anything else in the
// folder is never touched. Returns how many were removed.
int RemoveLeftovers(const QString& folder, std::chrono::seconds minAge = std::chrono::minutes(1));
