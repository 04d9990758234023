/*
 * Turns setting text into a 32-bit int. TryStrToInt skips the leading spaces, picks hexadecimal or
 * decimal by the prefix and hands the index where the number starts to one parser, which must use
 * up the rest of the text. StrToInt wraps it for callers that want an exception. The result is
 * written on success alone, so a caller's earlier value survives bad text.
 */
#include "settings/int_syntax.h"

#include "common/errors.h"

#include <cstdint>

namespace {

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

bool isDecimalDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// Hexadecimal digits from i to the end: at least one, the value within 32 bits (leading
// zeros allowed); the bits are the result, so 8 digits may give a negative number.
bool parseHex(const QString& s, qsizetype i, int& out) {
    if (i >= s.size()) return false;
    std::uint32_t value = 0;
    for (; i < s.size(); ++i) {
        const int d = hexDigit(s[i]);
        // Tested before the shift, which would push the top four bits out: in "$100000000" the
        // ninth digit meets 0x10000000 and is refused.
        if (d < 0 || value > 0x0FFFFFFFu) return false;
        value = value << 4 | std::uint32_t(d);
    }
    out = static_cast<int>(value);
    return true;
}

bool parseDecimal(const QString& s, qsizetype i, int& out) {
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    if (i >= s.size()) return false;
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (; i < s.size(); ++i) {
        if (!isDecimalDigit(s[i])) return false;
        value = value * 10 + (s[i].unicode() - '0');
        // Checked after each digit, so the 64-bit value cannot overflow on a long text. The limit
        // depends on the sign: "-2147483648" passes, "2147483648" does not.
        if (value > limit) return false;
    }
    out = static_cast<int>(negative ? -value : value);
    return true;
}

}  // namespace

bool TryStrToInt(const QString& text, int& out) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    const QStringView rest = QStringView(text).mid(i);
    int value = 0;
    bool ok = false;
    if (rest.startsWith(u'$') || rest.startsWith(u'x') || rest.startsWith(u'X'))
        ok = parseHex(text, i + 1, value);
    else if (rest.startsWith(u"0x") || rest.startsWith(u"0X"))
        ok = parseHex(text, i + 2, value);
    else
        ok = parseDecimal(text, i, value);
    if (ok) out = value;
    return ok;
}

int StrToInt(const QString& text) {
    int value = 0;
    if (!TryStrToInt(text, value)) throw EConvertError(text);
    return value;
}
