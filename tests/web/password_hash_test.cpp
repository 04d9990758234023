/*
 * Checks that HashPassword gives a salted yescrypt hash without the plain text and that
 * PasswordMatches accepts the right password alone.
 */
#include <gtest/gtest.h>

#include "web/password_hash.h"

TEST(PasswordHash, YescryptHashMatchesOnlyItsPassword) {
    const QByteArray hash = HashPassword("heslo ž 1");
    ASSERT_TRUE(hash.startsWith("$y$")) << hash.constData();
    EXPECT_FALSE(hash.contains("heslo"));
    EXPECT_NE(HashPassword("heslo ž 1"), hash) << "every hash has a salt of its own";
    EXPECT_TRUE(PasswordMatches("heslo ž 1", hash));
    // The last value is 12 bytes: the password's 10 (ž takes two), a NUL and an x. The explicit
    // length keeps the tail.
    for (const QByteArray& wrong : {QByteArray("heslo ž 2"), QByteArray(""),
                                    QByteArray("heslo ž 1 "), QByteArray("heslo ž 1\0x", 12)})
        EXPECT_FALSE(PasswordMatches(wrong, hash)) << wrong.constData();
    for (const QByteArray& bad : {QByteArray(""), QByteArray("*"), QByteArray("heslo ž 1"),
                                  QByteArray("$y$"), QByteArray("!") + hash})
        EXPECT_FALSE(PasswordMatches("heslo ž 1", bad)) << bad.constData();
}
