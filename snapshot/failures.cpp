/*
 * Keeps errors as exception pointers, so a single one is raised with its original type, while
 * several become one plain ZornikError. Raising does not empty the list: a second RaiseAny throws
 * again.
 */
#include "snapshot/failures.h"

void Failures::Add(const QString& message) {
    failures_.push_back(std::make_exception_ptr(ZornikError(message)));
}

void Failures::RaiseAny() const {
    if (failures_.empty()) return;
    if (failures_.size() == 1) std::rethrow_exception(failures_.front());
    QStringList lines;
    for (const std::exception_ptr& failure : failures_) {
        try {
            std::rethrow_exception(failure);
        } catch (const ZornikError& e) {
            lines << e.message();
        }
    }
    throw ZornikError(lines.join(u'\n'));
}

void Failures::keepSaveFailure(const QString& cause) {
    if (saveCauses_.contains(cause)) return;
    saveCauses_ << cause;
    failures_.push_back(std::current_exception());
}
