#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <utility>

#include "app/repeated_failure.h"

class QMessageBox;

// Thrown by a handler that ends because of a failure already reported (a condition reported
// once): the handler ends, counts as failed, and nothing is shown or written again.
struct ReportedAlready {};

// Every window handler runs through Run(): an exception that escapes the handler ends it
// there and its message is shown in a message box with the error icon and the title
// "Zornik"; the program goes on. Qt never sees an exception cross its event loop.
//
// The box never waits inside the handler that failed: it is opened from the event loop
// afterwards and does not block it, so a failed snapshot tick returns at once and the timer
// goes on at its interval while the box is open. Every message also goes to standard error,
// so a program left running unattended keeps a record. Only one box is open at a time: a
// failure while a box waits for its answer is written to standard error only, so lasting
// failures never stack boxes. Once nobody can answer (the session ends, SIGTERM), no box is
// shown at all and the open one is closed.
class ErrorReporter {
  public:
    using Sink = std::function<void(const QString&)>;

    explicit ErrorReporter(QWidget* boxParent = nullptr) : boxParent_(boxParent) {}
    // A message whose box never got its turn (the program ends right after a failure) is
    // shown here, waiting for its answer, so nobody misses why the program ended.
    ~ErrorReporter();
    ErrorReporter(const ErrorReporter&) = delete;
    ErrorReporter& operator=(const ErrorReporter&) = delete;

    // Runs the handler; false when it ended with an exception (already reported).
    template <class Handler>
    bool Run(Handler&& handler) noexcept {
        try {
            std::forward<Handler>(handler)();
            return true;
        } catch (const ReportedAlready&) {
            return false;
        } catch (...) {
            Report(MessageOf(std::current_exception()));
            return false;
        }
    }

    // For the handler that runs again and again (the snapshot timer's tick). Without a
    // display, a failing condition is written when it starts and once this handler succeeds
    // again without reporting it, instead of at every run.
    template <class Handler>
    bool RunRepeated(Handler&& handler) noexcept {
        failures_.BeginRun();
        const bool succeeded = Run(std::forward<Handler>(handler));
        for (const QString& line : failures_.EndRun(succeeded)) Note(line);
        return succeeded;
    }

    void Report(const QString& message);
    // An event that can happen again before any snapshot (a camera lost): written every time,
    // also without a display, where Report merges a message with the same one still failing;
    // a box as Report opens it.
    void ReportEvent(const QString& message);
    // Standard error (with its time when headless) and the sink; never a box.
    void Note(const QString& message);
    // Standard error only, as Note writes it: news that is no failure (a camera back).
    void Log(const QString& message);

    // No display: never a box, and every message is one line with its time on standard error.
    void SetHeadless();

    void SetBoxParent(QWidget* parent) { boxParent_ = parent; }
    // Messages go to the sink in place of a box (tests record them this way).
    void SetSink(Sink sink) { sink_ = std::move(sink); }
    // Nobody is there to answer: no box from now on, and the open one is closed.
    void SetUnattended();
    bool Unattended() const { return unattended_; }
    bool Headless() const { return headless_; }
    // A box is open, or about to open.
    bool BoxOpen() const { return pending_ || !openBox_.isNull(); }

    static QString MessageOf(std::exception_ptr failure);

  private:
    void ShowPending();

    QPointer<QWidget> boxParent_;
    QPointer<QMessageBox> openBox_;
    QObject queue_;  // the queued box call dies with the reporter
    QString pendingMessage_;
    bool pending_ = false;
    Sink sink_;
    bool unattended_ = false;
    bool headless_ = false;
    RepeatedFailures failures_;  // without a display only
};
