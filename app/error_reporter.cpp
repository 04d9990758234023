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

    QMessageBox box(QMessageBox::Critical, QStringLiteral("Zornik"), message, QMessageBox::Ok,
                    boxParent_);
    openBox_ = &box;
    box.exec();
    openBox_ = nullptr;
}

void ErrorReporter::SetUnattended() {
    unattended_ = true;
    if (openBox_) openBox_->reject();
}
