/*
 * Expands a template in one pass from left to right, copying ordinary characters and replacing
 * sequences of two. Zero-padded date and time pairs come from twoDigitField; the remaining letters
 * are handled in the switch of ExpandStampTemplate.
 */
#include "snapshot/stamp_template.h"

namespace {
// The fields written as two digits, by their letter; -1 for any other letter.
int twoDigitField(QChar letter, const QDate& date, const QTime& time) {
    switch (letter.unicode()) {
        case u'm':
            return date.month();
        case u'd':
            return date.day();
        case u'H':
            return time.hour();
        case u'M':
            return time.minute();
        case u'S':
            return time.second();
        default:
            return -1;
    }
}
}  // namespace

QString ExpandStampTemplate(const QString& tmpl, const QDateTime& t, const QLocale& locale,
                            const QString& camera) {
    const QDate date = t.date();
    const QTime time = t.time();
    QString out;
    out.reserve(tmpl.size() + 16);
    for (qsizetype i = 0; i < tmpl.size(); ++i) {
        const QChar c = tmpl[i];
        // A last character is copied as it is, so reading the next one below never runs past the
        // end.
        if (i + 1 >= tmpl.size() || (c != u'%' && c != u'\\')) {
            out += c;
            continue;
        }
        const QChar next = tmpl[i + 1];
        if (c == u'\\') {
            if (next == u'n') {
                out += u'\n';
                ++i;
            } else {
                // Only the backslash is consumed; the next character gets its own turn, so "\%Y"
                // gives a backslash and the year.
                out += c;
            }
            continue;
        }
        ++i;
        if (const int n = twoDigitField(next, date, time); n >= 0) {
            out += QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
            continue;
        }
        // The letter's case picks the name's length: %a is short, %A long.
        const auto form = next.isUpper() ? QLocale::LongFormat : QLocale::ShortFormat;
        switch (next.unicode()) {
            case u'Y':
                out += QString::number(date.year());
                break;
            case u'j':
                out += QStringLiteral("%1").arg(date.dayOfYear(), 3, 10, QLatin1Char('0'));
                break;
            case u'a':
            case u'A':
                out += locale.dayName(date.dayOfWeek(), form);
                break;
            case u'b':
            case u'B':
                out += locale.standaloneMonthName(date.month(), form);
                break;
            case u'k':
                out += camera;
                break;
            case u'%':
                out += u'%';
                break;
            default:
                // An unknown sequence keeps both characters, since the index has already moved
                // past the letter.
                out += c;
                out += next;
        }
    }
    return out;
}
