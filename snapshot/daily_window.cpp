/*
 * Tests a time of day against a window held in minutes since midnight, and turns changes between
 * open and closed into news for the caller. A negative end is a missing one, read as 0 or 1440 by
 * both the test and the text, which must agree. DailyWindowWatch runs the test and compares the
 * result with the state left by its previous check.
 */
#include "snapshot/daily_window.h"

#include <QCoreApplication>
#include <utility>

namespace {
QString clock(int minutes) {
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}
}  // namespace

bool InDailyWindow(const DailyWindow& window, const QTime& time) {
    const int from = window.From < 0 ? 0 : window.From;
    const int to = window.To < 0 ? 24 * 60 : window.To;
    if (from == to || (from == 0 && to == 24 * 60)) return true;
    const int now = time.hour() * 60 + time.minute();
    // For 20:00-06:00 (1200 to 360), 23:00 is 1380 and passes the first half, 05:59 is 359 and
    // passes the second, and 06:00 fails both.
    return from < to ? from <= now && now < to : now >= from || now < to;
}

QString DailyWindowText(const DailyWindow& window) {
    return clock(window.From < 0 ? 0 : window.From) + u'-' +
           clock(window.To < 0 ? 24 * 60 : window.To);
}

DailyWindowWatch::Change DailyWindowWatch::Check(const DailyWindow& window, const QTime& time) {
    const State now = InDailyWindow(window, time) ? State::Open : State::Closed;
    const State before = std::exchange(open_, now);
    // Unknown differs from Closed, so a first check outside the window reports Closed at once.
    if (now == State::Closed && before != State::Closed) return Change::Closed;
    if (now == State::Open && before == State::Closed) return Change::Opened;
    return Change::None;
}

QString DailyWindowClosedText(const DailyWindow& window) {
    return QCoreApplication::translate("Snapshot",
                                       "Mimo denní dobu snímkování %1: snímky se neukládají")
        .arg(DailyWindowText(window));
}

QString DailyWindowOpenedText(const DailyWindow& window) {
    return QCoreApplication::translate("Snapshot",
                                       "Denní doba snímkování %1 začala: snímky se opět ukládají")
        .arg(DailyWindowText(window));
}
