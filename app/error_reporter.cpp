#include "error_reporter.h"

#include <QDateTime>
#include <QMessageBox>
#include <cstdio>

QString ErrorReporter::MessageOf(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

void ErrorReporter::Report(const QString& message) {
    if (headless_ && !failures_.Failed(message)) return;
    Note(message);
    if (sink_ || unattended_ || openBox_) return;

    // A window that is not shown yet (its creation failed) gets no box of its own: that would
    // create its native window before it is placed.
    QWidget* parent = boxParent_ && boxParent_->isVisible() ? boxParent_.data() : nullptr;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Zornik"), message, QMessageBox::Ok,
                    parent);
    openBox_ = &box;
    box.exec();
    openBox_ = nullptr;
}

void ErrorReporter::Note(const QString& message) {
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
    if (sink_) sink_(message);
}

void ErrorReporter::SetHeadless() {
    headless_ = true;
    SetUnattended();
}

void ErrorReporter::SetUnattended() {
    unattended_ = true;
    if (openBox_) openBox_->reject();
}
