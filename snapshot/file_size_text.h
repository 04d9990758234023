#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>

// A byte count as a short text: "n bytes" below 1024 (negative counts too), else Kb, Mb or Gb
// with at most two decimals ("####0.##": a half rounded away from zero, trailing zeros and a
// lone separator dropped), the locale's decimal separator and no thousands separator.
QString FormatFileSize(std::int64_t n, const QLocale& locale);
