/*
 * Marks the request before running the end, so a request made from within it returns at once, and
 * arms the deadline first, so that it also covers an end that hangs.
 */
#include "app/program_end.h"

#include "app/termination_signal.h"
#include "common/log_categories.h"

void ProgramEnd::Request() {
    if (requested_) return;
    requested_ = true;
    qCInfo(lcApp) << "Ending";
    TerminationSignal::ArmEndDeadline();
    end_();
}
