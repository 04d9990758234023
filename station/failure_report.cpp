#include "station/failure_report.h"

#include <QDateTime>
#include <cstdio>

QString FailureReport::MessageOf(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

void FailureReport::Report(const QString& message) {
    // Known in both ends, for the state shown; merged only where nobody sees a box.
    const bool fresh = failures_.Failed(message);
    if (headless_ && !fresh) return;
    ReportEvent(message);
}

void FailureReport::ReportEvent(const QString& message) {
    Note(message);
    if (sink_ || unattended_) return;
    Show(message);
}

void FailureReport::Note(const QString& message) {
    Log(message);
    if (sink_) sink_(message);
}

void FailureReport::Log(const QString& message) {
    if (headless_) {
        // One line each, with its time, for a log read long after.
        QString line = message;
        line.replace(u'\n', u' ');
        std::fprintf(stderr, "%s Zornik: %s\n",
                     qPrintable(QDateTime::currentDateTime().toString(Qt::ISODateWithMs)),
                     line.toLocal8Bit().constData());
    } else {
        std::fprintf(stderr, "Zornik: %s\n", message.toLocal8Bit().constData());
    }
    std::fflush(stderr);
}

void FailureReport::SetHeadless() {
    headless_ = true;
    SetUnattended();
}

void FailureReport::SetUnattended() {
    unattended_ = true;
    Dismiss();
}
