#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (the end of the user's log-on, a service manager's stop,
// Ctrl+C, a closed terminal) into a Qt signal on the user-interface thread: the handler
// writes a byte into a pipe, which a socket notifier reads in the event loop. With an end
// deadline, the handler also arms an alarm whose default action ends the process that many
// seconds later: an event loop that is blocked (or a close that hangs) cannot keep the
// program from ending. One instance per process.
class TerminationSignal : public QObject {
    Q_OBJECT
  public:
    explicit TerminationSignal(unsigned endDeadlineSeconds = 0, QObject* parent = nullptr);
    ~TerminationSignal() override;
    TerminationSignal(const TerminationSignal&) = delete;
    TerminationSignal& operator=(const TerminationSignal&) = delete;

    // Arms the end deadline now, for an end asked for without a signal (the session's end);
    // only the first arming counts, so repeated requests never put the end off.
    static void ArmEndDeadline();

  signals:
    void terminationRequested();

  private:
    void drain();

    int fds_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};
