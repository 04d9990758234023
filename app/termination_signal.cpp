#include "app/termination_signal.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <stdexcept>
#include <unistd.h>

namespace {
// The write end of the pipe and the end deadline; a signal handler can reach nothing else.
volatile sig_atomic_t g_writeFd = -1;
volatile sig_atomic_t g_deadlineSeconds = 0;
volatile sig_atomic_t g_deadlineArmed = 0;

// alarm() is async-signal-safe; the alarm's default action ends the process.
void armDeadline() {
    if (g_deadlineSeconds <= 0 || g_deadlineArmed) return;
    g_deadlineArmed = 1;
    alarm(static_cast<unsigned>(g_deadlineSeconds));
}

// Each ends the program as the end of the user's log-on does: Ctrl+C in a terminal
// (SIGINT), the terminal closed (SIGHUP), a service manager's stop (SIGTERM).
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void onTerminate(int) {
    const int saved = errno;
    const char byte = 1;
    if (g_writeFd >= 0) {
        [[maybe_unused]] ssize_t n = write(g_writeFd, &byte, 1);
    }
    armDeadline();
    errno = saved;
}
}  // namespace

void TerminationSignal::ArmEndDeadline() { armDeadline(); }

TerminationSignal::TerminationSignal(unsigned endDeadlineSeconds, QObject* parent)
    : QObject(parent) {
    if (pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("Cannot create the termination pipe");
    g_writeFd = fds_[1];
    g_deadlineSeconds = static_cast<sig_atomic_t>(endDeadlineSeconds);
    g_deadlineArmed = 0;
    notifier_ = new QSocketNotifier(fds_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignal::drain);

    struct sigaction action = {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : kSignals) sigaction(sig, &action, nullptr);
    if (endDeadlineSeconds > 0) {
        // The alarm must end the process even when whoever started it ignored or blocked
        // SIGALRM (both are inherited); threads started from here on inherit the mask.
        signal(SIGALRM, SIG_DFL);
        sigset_t alarmOnly;
        sigemptyset(&alarmOnly);
        sigaddset(&alarmOnly, SIGALRM);
        pthread_sigmask(SIG_UNBLOCK, &alarmOnly, nullptr);
    }
}

TerminationSignal::~TerminationSignal() {
    for (int sig : kSignals) signal(sig, SIG_DFL);
    g_writeFd = -1;
    g_deadlineSeconds = 0;
    close(fds_[0]);
    close(fds_[1]);
}

void TerminationSignal::drain() {
    char buffer[64];
    bool any = false;
    while (read(fds_[0], buffer, sizeof buffer) > 0) any = true;
    if (any) emit terminationRequested();
}
