#include "app/error_reporter.h"

#include <QApplication>
#include <QMessageBox>

ErrorReporter::~ErrorReporter() {
    delete openBox_.data();  // a box without a parent to take it along
    if (!pending_ || Unattended() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Zornik"), BoxText(), QMessageBox::Ok);
    box.exec();
}

void ErrorReporter::Show(const QString& message) {
    if (BoxOpen()) {
        // The condition the box reports failed again: it no longer works since then.
        if (message == pendingMessage_ && !worksAgain_.isEmpty()) {
            worksAgain_.clear();
            if (openBox_) openBox_->setText(BoxText());
        }
        return;
    }
    pending_ = true;
    pendingMessage_ = message;
    worksAgain_.clear();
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
    auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Zornik"), BoxText(),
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

void ErrorReporter::Recovered(const QString& message, const QTime& since) {
    if (!BoxOpen() || message != pendingMessage_ || !worksAgain_.isEmpty()) return;
    worksAgain_ = tr("Od %1 opět funguje.").arg(since.toString(QStringLiteral("HH:mm:ss")));
    if (openBox_) openBox_->setText(BoxText());
}

QString ErrorReporter::BoxText() const {
    return worksAgain_.isEmpty() ? pendingMessage_
                                 : pendingMessage_ + QStringLiteral("\n\n") + worksAgain_;
}
