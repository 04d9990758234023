#include "error_reporter.h"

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
    std::fprintf(stderr, "Zornik: %s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    if (sink_) {
        sink_(message);
        return;
    }
    if (unattended_ || openBox_) return;

    // A window that is not shown yet (its creation failed) gets no box of its own: that would
    // create its native window before it is placed.
    QWidget* parent = boxParent_ && boxParent_->isVisible() ? boxParent_.data() : nullptr;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Zornik"), message, QMessageBox::Ok,
                    parent);
    openBox_ = &box;
    box.exec();
    openBox_ = nullptr;
}

void ErrorReporter::SetUnattended() {
    unattended_ = true;
    if (openBox_) openBox_->reject();
}
