#include "app/error_reporter.h"

#include <QApplication>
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

ErrorReporter::~ErrorReporter() {
    delete openBox_.data();  // a box without a parent to take it along
    if (!pending_ || unattended_ || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Zornik"), pendingMessage_,
                    QMessageBox::Ok);
    box.exec();
}

void ErrorReporter::Report(const QString& message) {
    if (headless_ && !failures_.Failed(message)) return;
    ReportEvent(message);
}

void ErrorReporter::ReportEvent(const QString& message) {
    Note(message);
    if (sink_ || unattended_ || BoxOpen()) return;
    pending_ = true;
    pendingMessage_ = message;
    QMetaObject::invokeMethod(
        &queue_, [this] { ShowPending(); }, Qt::QueuedConnection);
}

void ErrorReporter::ShowPending() {
    if (!pending_) return;
    pending_ = false;
    if (unattended_) return;
    // The box belongs to the window the user works in: a modal dialog (the settings) if one
    // is open, else the main window once it is shown. A window not shown yet gets no box of
    // its own: that would create its native window before it is placed.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent && boxParent_ && boxParent_->isVisible()) parent = boxParent_.data();
    auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Zornik"), pendingMessage_,
                                QMessageBox::Ok, parent);
    QObject::connect(box, &QDialog::finished, &queue_, [this, box] {
        if (openBox_ == box) openBox_ = nullptr;
        box->deleteLater();
    });
    openBox_ = box;
    box->open();  // returns at once: the event loop, and with it every timer, goes on
}

void ErrorReporter::Note(const QString& message) {
    Log(message);
    if (sink_) sink_(message);
}

void ErrorReporter::Log(const QString& message) {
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

void ErrorReporter::SetHeadless() {
    headless_ = true;
    SetUnattended();
}

void ErrorReporter::SetUnattended() {
    unattended_ = true;
    pending_ = false;
    if (openBox_) openBox_->reject();
}
