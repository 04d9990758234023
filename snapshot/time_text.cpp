/*
 * Turns a date and time into text, in a readable form that follows the locale's time separator and
 * in a compact form of digits that ignores the locale.
 */
#include "snapshot/time_text.h"

namespace {
bool isHourLetter(QChar c) { return c == u'h' || c == u'H'; }

QString twoDigits(int n) { return QString::number(n).rightJustified(2, u'0'); }
}  // namespace

QString TimeSeparator(const QLocale& locale) {
    // The separator is whatever stands between the hours and the minutes of the locale's own
    // time format, quotes aside ("H:mm", "h:mm AP", "HH.mm", "H' h 'mm" ...).
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    qsizetype i = 0;
    while (i < format.size() && !isHourLetter(format[i])) ++i;
    while (i < format.size() && isHourLetter(format[i])) ++i;
    QString sep;
    // For "H' h 'mm" the hour scan stops at the first quote, and this loop collects " h " up to
    // the minutes.
    for (; i < format.size() && format[i] != u'm'; ++i) {
        if (format[i] != u'\'') sep += format[i];
    }
    // A format with nothing between hours and minutes, or without minutes after the hours, falls
    // back to a colon.
    if (sep.isEmpty() || i == format.size()) return QStringLiteral(":");
    return sep;
}

QString FormatStampTime(const QDateTime& t, const QLocale& locale) {
    const QDate d = t.date();
    const QTime tm = t.time();
    const QString sep = TimeSeparator(locale);
    return QString::number(d.day()) + u'.' + QString::number(d.month()) + u'.' +
           QString::number(d.year()).rightJustified(4, u'0') + u' ' + QString::number(tm.hour()) +
           sep + twoDigits(tm.minute()) + sep + twoDigits(tm.second());
}

QString FormatArchiveTime(const QDateTime& t) {
    const QDate d = t.date();
    const QTime tm = t.time();
    return QString::asprintf("%04d%02d%02d%02d%02d%02d", d.year(), d.month(), d.day(), tm.hour(),
                             tm.minute(), tm.second());
}
