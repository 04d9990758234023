/*
 * Pins down the exact wording of the program's exceptions and the codes that I/O errors carry. An
 * errno value reaches a message in two ways: directly, as the second argument of EFCreateError, or
 * through EInOutError::FromErrno, which first translates it to a code and adds the system's reason
 * only for some errors.
 */
#include "common/errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

TEST(Errors, MessagesAreTheUserVisibleTexts) {
    EXPECT_STREQ(EFCreateError("C:\\snimky\\obrazek.jpg").what(),
                 "Cannot create file C:\\snimky\\obrazek.jpg");
    // An empty value leaves the fixed text whole, trailing space included.
    EXPECT_STREQ(EFOpenError("").what(), "Cannot open file ");
    EXPECT_STREQ(EJPEG(42).what(), "JPEG error #42");
    EXPECT_STREQ(EConvertError("").what(), "'' is not a valid integer value");
    EXPECT_STREQ(EIniFileException("/x/Setting.ini").what(), "Unable to write to /x/Setting.ini");
    EXPECT_STREQ(EListError(2).what(), "List index out of bounds (2)");
    EXPECT_STREQ(EIntfCastError().what(), "Interface not supported");
    EXPECT_STREQ(ERegistryException("TZornik").what(), "Failed to set data for 'TZornik'");
    // The code is printed in upper-case hexadecimal after a dollar sign, so 0x8007001f reads
    // $8007001F.
    EXPECT_STREQ(ECameraError("Device busy", 0x8007001f).what(), "Device busy ($8007001F).");
}

// A NUL in a settings value (a folder, a base name, an interval) cuts no message short.
TEST(Errors, ANulByteInAValueKeepsTheWholeMessage) {
    const QString folder = QStringLiteral("/srv/a") + QChar(u'\0') + QStringLiteral("b");
    // The NUL is shown as U+2400, the visible symbol for it; left raw, it would end a C string
    // right after "/srv/a".
    EXPECT_EQ(EFCreateError(folder + QStringLiteral("\\obrazek.jpg")).message(),
              QStringLiteral("Cannot create file /srv/a\u2400b\\obrazek.jpg"));
    EXPECT_EQ(EConvertError(QStringLiteral("1") + QChar(u'\0') + QStringLiteral("5")).message(),
              QStringLiteral("'1\u24005' is not a valid integer value"));
}

TEST(Errors, InOutMessagesByCode) {
    // Codes without a text of their own fall back to "I/O error" and the number. That includes
    // 112, which is separate from 101, "Disk full".
    const std::pair<int, const char*> cases[] = {
        {2, "File not found"},
        {3, "Invalid filename"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {100, "Read beyond end of file"},
        {101, "Disk full"},
        {106, "Invalid numeric input"},
        {32, "I/O error 32"},
        {112, "I/O error 112"},
    };
    for (const auto& [code, text] : cases) EXPECT_STREQ(EInOutError(code).what(), text) << code;
}

TEST(Errors, ErrnoMapsToTheCodesUsersKnow) {
    // ENOENT gives 3, "Invalid filename", and not 2, "File not found".
    EXPECT_EQ(EInOutError::codeFromErrno(ENOENT), 3);
    EXPECT_EQ(EInOutError::codeFromErrno(EACCES), 5);
    EXPECT_EQ(EInOutError::codeFromErrno(ENOSPC), 112);
}

// A full disk, no inodes or no descriptors: the defined text, then the system's own reason.
// Other I/O failures keep the defined text alone.
TEST(Errors, ResourceFailuresGiveTheSystemsReason) {
    for (const int err : {ENOSPC, EDQUOT, EMFILE, ENFILE}) {
        // Taken from the system at run time, so the test does not depend on the language of its
        // messages.
        const QString reason = QString::fromLocal8Bit(std::strerror(err));
        EXPECT_EQ(EFCreateError("/s/obrazek.jpg", err).message(),
                  "Cannot create file /s/obrazek.jpg: " + reason);
        const EInOutError io = EInOutError::FromErrno(err);
        // The plain text is rebuilt from the code the error reports, so for ENOSPC this expects
        // "I/O error 112: " and the reason.
        EXPECT_EQ(io.message(), EInOutError(io.code()).message() + ": " + reason);
    }
    // A file that cannot be created always says why.
    EXPECT_EQ(
        EFCreateError("/s/obrazek.jpg", EACCES).message(),
        "Cannot create file /s/obrazek.jpg: " + QString::fromLocal8Bit(std::strerror(EACCES)));
    // An errno of 0 means no known reason, so no colon follows the path.
    EXPECT_EQ(EFCreateError("/s/obrazek.jpg", 0).message(), "Cannot create file /s/obrazek.jpg");
    EXPECT_EQ(EInOutError::FromErrno(ENOENT).message(), "Invalid filename");
    EXPECT_EQ(EInOutError::FromErrno(ENOSPC).code(), 112);
}
