#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The time separator of the locale, as its time format writes it (":" for Czech and English).
QString TimeSeparator(const QLocale& locale);

// "d.m.YYYY h:nn:ss": day, month and 24-hour hour without a leading zero, the dots and the
// blank fixed, ":" replaced by the locale's time separator. Used by the stamp, the label and
// the info file.
QString FormatStampTime(const QDateTime& t, const QLocale& locale);

// "YYYYmmddhhnnss": every field in two digits, the year in four, nothing between them.
QString FormatArchiveTime(const QDateTime& t);
