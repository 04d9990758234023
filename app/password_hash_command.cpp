/*
 * Reads one line byte by byte, so its length is not bound to a fixed buffer, then hashes it and
 * prints the result; an empty password or an empty hash ends with status 1.
 */
#include "app/password_hash_command.h"

#include <QByteArray>

#include "web/password_hash.h"

int PrintPasswordHash(std::FILE* in, std::FILE* out, std::FILE* err) {
    QByteArray password;
    // c is an int so that EOF stays distinct from a byte of value 0xFF.
    for (int c = std::fgetc(in); c != EOF && c != '\n'; c = std::fgetc(in))
        password.append(static_cast<char>(c));
    // Input with CRLF line ends leaves "abc\r" once the newline is consumed; one carriage return
    // is dropped.
    if (password.endsWith('\r')) password.chop(1);
    if (password.isEmpty()) {
        std::fputs("No password on standard input.\n", err);
        return 1;
    }
    const QByteArray hash = HashPassword(password);
    // The password is not kept beyond its use.
    password.fill('\0');
    if (hash.isEmpty()) {
        std::fputs("The system could not make a password hash.\n", err);
        return 1;
    }
    std::fprintf(out, "%s\n", hash.constData());
    return 0;
}
