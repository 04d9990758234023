#pragma once

#include <QString>
#include <QStringList>
#include <QTime>
#include <exception>
#include <functional>
#include <utility>

#include "station/repeated_failure.h"

// Thrown by a handler that ends because of a failure already reported (a condition reported
// once): the handler ends, counts as failed, and nothing is shown or written again.
struct ReportedAlready {};

// The one way the program tells of a failure: every handler runs through Run(), and an
// exception that escapes it ends the handler there and is reported; the program goes on.
// Every message goes to standard error. Without a display (SetHeadless) it is one line with
// its time, and a failing condition is written when it starts and when it ends, not at every
// repetition; with a window, the window's end (Show) also puts it in a box. Either way the
// conditions reported and not yet recovered are known (Active), for whoever shows the state.
class FailureReport {
  public:
    using Sink = std::function<void(const QString&)>;

    FailureReport() = default;
    virtual ~FailureReport() = default;
    FailureReport(const FailureReport&) = delete;
    FailureReport& operator=(const FailureReport&) = delete;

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

    // For the handler that runs again and again (the snapshot timer's tick): a condition it
    // reported ends at its first successful run that does not report it again; that end is
    // written as a line of its own, and what shows the condition says since when it works.
    template <class Handler>
    bool RunRepeated(Handler&& handler) noexcept {
        failures_.BeginRun();
        const bool succeeded = Run(std::forward<Handler>(handler));
        for (const RepeatedFailures::Ended& ended : failures_.EndRun(succeeded)) {
            Note(ended.Line());
            Ended(ended.message);
        }
        return succeeded;
    }

    // A failing condition: reported once until it recovers when headless, shown every time
    // with a window.
    void Report(const QString& message);
    // An event that can happen again before any snapshot (a camera lost): written every time,
    // also without a display; shown as Report shows it.
    void ReportEvent(const QString& message);
    // Standard error (with its time when headless) and the sink; never shown.
    void Note(const QString& message);
    // Standard error only, as Note writes it: news that is no failure (a camera back).
    void Log(const QString& message);
    // The condition that message reported has ended now (its end is written by whoever tells
    // of it): what shows it says since when it works again. Nothing is written.
    void Ended(const QString& message) { Recovered(message, QTime::currentTime()); }

    // No display: nothing is shown, and every message is one line with its time.
    void SetHeadless();
    // Messages go to the sink in place of being shown (tests record them this way).
    void SetSink(Sink sink) { sink_ = std::move(sink); }
    // Nobody is there to answer: nothing is shown from now on.
    void SetUnattended();
    bool Unattended() const { return unattended_; }
    bool Headless() const { return headless_; }

    // The failing conditions reported and not recovered yet, oldest first.
    QStringList Active() const { return failures_.Messages(); }

    static QString MessageOf(std::exception_ptr failure);

  protected:
    // The window's end: shows the message to the user; called unless headless, unattended
    // or a sink records the messages.
    virtual void Show(const QString& message) { (void)message; }
    // Nobody will answer any more: what is shown is taken away.
    virtual void Dismiss() {}
    // The condition message reported works again since then: what shows it says so.
    virtual void Recovered(const QString& message, const QTime& since) {
        (void)message;
        (void)since;
    }

  private:
    Sink sink_;
    bool unattended_ = false;
    bool headless_ = false;
    RepeatedFailures failures_;
};
