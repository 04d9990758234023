#include "snapshot/stamp_template.h"

namespace {
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
}  // namespace

QString ExpandStampTemplate(const QString& tmpl, const QDateTime& t, const QLocale& locale,
                            const QString& camera) {
    const QDate date = t.date();
    const QTime time = t.time();
    QString out;
    out.reserve(tmpl.size() + 16);
    for (qsizetype i = 0; i < tmpl.size(); ++i) {
        const QChar c = tmpl[i];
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
                out += c;
            }
            continue;
        }
        ++i;
        switch (next.unicode()) {
            case u'Y':
                out += QString::number(date.year());
                break;
            case u'm':
                out += twoDigits(date.month());
                break;
            case u'd':
                out += twoDigits(date.day());
                break;
            case u'H':
                out += twoDigits(time.hour());
                break;
            case u'M':
                out += twoDigits(time.minute());
                break;
            case u'S':
                out += twoDigits(time.second());
                break;
            case u'j':
                out += QStringLiteral("%1").arg(date.dayOfYear(), 3, 10, QLatin1Char('0'));
                break;
            case u'a':
                out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
                break;
            case u'A':
                out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
                break;
            case u'b':
                out += locale.standaloneMonthName(date.month(), QLocale::ShortFormat);
                break;
            case u'B':
                out += locale.standaloneMonthName(date.month(), QLocale::LongFormat);
                break;
            case u'k':
                out += camera;
                break;
            case u'%':
                out += u'%';
                break;
            default:
                out += c;
                out += next;
        }
    }
    return out;
}
