#include "snapshot/file_size_text.h"

namespace {
// n / 2^shift with two decimals. The quotient of a count by a power of two is exact in
// binary, but 100 times it is not always, so the rounding is done on integers: no binary
// fraction can turn 1.125 into 1.12.
QString scaled(std::int64_t n, int shift, const QLocale& locale) {
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    const auto hundredths = static_cast<std::uint64_t>(
        (static_cast<unsigned __int128>(n) * 100 + half) >> shift);  // n is positive here
    QString text = QString::number(hundredths / 100);
    int decimals = static_cast<int>(hundredths % 100);
    if (decimals != 0) {
        QString digits = QString::number(decimals).rightJustified(2, u'0');
        if (digits.endsWith(u'0')) digits.chop(1);
        text += locale.decimalPoint() + digits;
    }
    return text;
}
}  // namespace

QString FormatFileSize(std::int64_t n, const QLocale& locale) {
    if (n < 1024) return QString::number(n) + QStringLiteral(" bytes");
    if (n < 1048576) return scaled(n, 10, locale) + QStringLiteral(" Kb");
    if (n < 1073741824) return scaled(n, 20, locale) + QStringLiteral(" Mb");
    return scaled(n, 30, locale) + QStringLiteral(" Gb");
}
