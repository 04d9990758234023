#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "station/failure_report.h"

class QMessageBox;

// The window's end of the failure report: a message is also shown in a message box with the
// error icon and the title "Zornik".
//
// The box never waits inside the handler that failed: it is opened from the event loop
// afterwards and does not block it, so a failed snapshot tick returns at once and the timer
// goes on at its interval while the box is open. Only one box is open at a time: a failure
// while a box waits for its answer is written to standard error only, so lasting failures
// never stack boxes. Once nobody can answer (the session ends, SIGTERM), no box is shown at
// all and the open one is closed.
//
// A box stays open for the user to read and close, but once the condition it reports has
// ended it says so: "Od HH:MM:SS opět funguje." (works again since) under the message, taken
// back if the same failure comes again while the box is open.
class ErrorReporter : public FailureReport {
    Q_DECLARE_TR_FUNCTIONS(ErrorReporter)
  public:
    explicit ErrorReporter(QWidget* boxParent = nullptr) : boxParent_(boxParent) {}
    // A message whose box never got its turn (the program ends right after a failure) is
    // shown here, waiting for its answer, so nobody misses why the program ended.
    ~ErrorReporter() override;

    void SetBoxParent(QWidget* parent) { boxParent_ = parent; }
    // A box is open, or about to open.
    bool BoxOpen() const { return pending_ || !openBox_.isNull(); }

  protected:
    void Show(const QString& message) override;
    void Dismiss() override;
    void Recovered(const QString& message, const QTime& since) override;

  private:
    void ShowPending();
    QString BoxText() const;  // the message, with the line since when it works, if it does

    QPointer<QWidget> boxParent_;
    QPointer<QMessageBox> openBox_;
    QObject queue_;           // the queued box call dies with the reporter
    QString pendingMessage_;  // the message of the box open or about to open
    QString worksAgain_;      // its "works again" line, once its condition ended
    bool pending_ = false;
};
