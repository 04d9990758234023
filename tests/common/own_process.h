#pragma once

#include <QtGlobal>
#include <csignal>
#include <sys/types.h>

// Sends the signal to one process the test started, by its id. An id of 0 or below is never
// signalled: QProcess gives 0 for a process that has ended or never started, and kill() would
// take it (or a negative id) as a whole process group, the test runner with it.
inline bool SignalOwnProcess(qint64 pid, int signal) {
    return pid > 0 && ::kill(static_cast<pid_t>(pid), signal) == 0;
}
