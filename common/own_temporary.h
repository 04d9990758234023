#pragma once

#include <QByteArray>
#include <QRegularExpression>

// The name every file this program writes before renaming it into place has while it is
// being written: hidden, with a prefix of the program's own (".zornik-", hexadecimal digits,
// ".tmp"), so that the clean-up after a crash can tell its own leftovers from every file a
// user keeps beside them, whatever the other files are called.
QRegularExpression OwnTemporaryName();

// Creates a new, empty file of such a name in folder (a path ending in '/', or empty for the
// current folder) with O_EXCL and close-on-exec, the permission bits mode less the umask.
// Returns its descriptor and sets name to its path; -1 with errno on failure.
int CreateOwnTemporary(const QByteArray& folder, QByteArray& name, unsigned mode = 0666);
