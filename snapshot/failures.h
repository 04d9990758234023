#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <utility>
#include <vector>

#include "common/errors.h"

// The failures of one run of several steps that each go on without the others (a snapshot's
// saves, the outputs told of it), raised together once the run is done.
class Failures {
  public:
    // Runs the step; a failure is kept and the run goes on. False when it failed.
    template <class Step>
    bool Run(Step&& step) {
        try {
            std::forward<Step>(step)();
            return true;
        } catch (const ZornikError&) {
            failures_.push_back(std::current_exception());
            return false;
        }
    }
    // The same for an image's save, but a save that fails for the cause an earlier one failed
    // for (both images in a missing folder, or on one full disk) is not reported again: the
    // message stays the same from one snapshot to the next, one condition in a log.
    template <class Step>
    bool RunSave(Step&& step) {
        try {
            std::forward<Step>(step)();
            return true;
        } catch (const EFCreateError& e) {
            keepSaveFailure(QStringLiteral("create %1").arg(e.systemError()));
        } catch (const EInOutError& e) {
            keepSaveFailure(QStringLiteral("write %1").arg(e.code()));
        } catch (const ZornikError& e) {
            keepSaveFailure(e.message());
        }
        return false;
    }
    // A failure known by its message only.
    void Add(const QString& message);
    // The one failure as it was raised; several as one error with a line each.
    void RaiseAny() const;

  private:
    // Called inside the handler: keeps the failure being handled unless its cause was met.
    void keepSaveFailure(const QString& cause);

    std::vector<std::exception_ptr> failures_;
    QStringList saveCauses_;
};
