#include "app/error_reporter.h"

#include <QApplication>
#include <QMessageBox>

ErrorReporter::~ErrorReporter() {
    delete openBox_.data();  // a box without a parent to take it along
    if (!pending_ || Unattended() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Zornik"), pendingMessage_,
                    QMessageBox::Ok);
    box.exec();
}

void ErrorReporter::Show(const QString& message) {
    if (BoxOpen()) return;
    pending_ = true;
    pendingMessage_ = message;
    QMetaObject::invokeMethod(
        &queue_, [this] { ShowPending(); }, Qt::QueuedConnection);
}

void ErrorReporter::ShowPending() {
    if (!pending_) return;
    pending_ = false;
    if (Unattended()) return;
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

void ErrorReporter::Dismiss() {
    pending_ = false;
    if (openBox_) openBox_->reject();
}
