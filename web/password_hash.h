#pragma once

#include <QByteArray>

// Password hashes in the crypt(3) form of /etc/shadow, yescrypt ("$y$..."), so the settings
// file never holds a password itself.

// A new hash of the password with a fresh random salt; empty when the system cannot make one.
QByteArray HashPassword(const QByteArray& password);

// Whether the password matches the hash. A hash that crypt(3) does not accept matches nothing.
bool PasswordMatches(const QByteArray& password, const QByteArray& hash);
