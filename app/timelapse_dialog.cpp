/*
 * Collects a range, a frame rate and a file, and runs this same program as a child process that
 * makes the video. start() checks the input, resets the state of the previous run and launches the
 * child; readOutput turns its standard output into bar positions and a summary, while its standard
 * error is gathered for the status line. Cancelling only asks the child to stop, and the controls
 * come back when ended() hears that it has finished. All of this happens in the dialog's event
 * loop; only the destructor waits.
 */
#include "app/timelapse_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <csignal>
#include <sys/prctl.h>

#include "timelapse/timelapse_run.h"

namespace {
const QString kTimeForm = QStringLiteral("yyyy-MM-ddTHH:mm");

// Falls back to the home folder when the system names no folder for videos or the named one does
// not exist. The base name "dvur" gives "dvur-casosber.webm".
QString defaultFile(const QString& baseName) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    return folder + u'/' + baseName + QStringLiteral("-casosber.webm");
}
}  // namespace

TimelapseDialog::TimelapseDialog(QWidget* parent, QString iniFile, const QString& baseName)
    : QDialog(parent), iniFile_(std::move(iniFile)) {
    setWindowTitle(tr("Zornik - Časosběr"));
    const QDateTime now = QDateTime::currentDateTime();
    fromOn_ = new QCheckBox(tr("Od:"), this);
    from_ = new QDateTimeEdit(QDateTime(now.date(), QTime(0, 0)), this);
    toOn_ = new QCheckBox(tr("Do:"), this);
    to_ = new QDateTimeEdit(now, this);
    for (QDateTimeEdit* edit : {from_, to_}) {
        edit->setDisplayFormat(QStringLiteral("d.M.yyyy H:mm"));
        edit->setCalendarPopup(true);
        // Matches the unticked boxes; the toggled connections below only pass on later changes.
        edit->setEnabled(false);
    }
    connect(fromOn_, &QCheckBox::toggled, from_, &QWidget::setEnabled);
    connect(toOn_, &QCheckBox::toggled, to_, &QWidget::setEnabled);
    fps_ = new QSpinBox(this);
    fps_->setRange(1, kMaxTimelapseFps);
    fps_->setValue(25);
    file_ = new QLineEdit(defaultFile(baseName), this);
    file_->setMinimumWidth(320);
    browse_ = new QPushButton(tr("…"), this);
    connect(browse_, &QPushButton::clicked, this, &TimelapseDialog::chooseFile);
    bar_ = new QProgressBar(this);
    // A range of 0 to 1 at value 0 draws an empty, still bar; 0 to 0 would show it as busy.
    bar_->setRange(0, 1);
    bar_->setValue(0);
    status_ = new QLabel(tr("Celý archiv, když není zaškrtnuto Od ani Do."), this);
    status_->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(fromOn_, from_);
    form->addRow(toOn_, to_);
    form->addRow(tr("Snímků za sekundu:"), fps_);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(file_);
    fileRow->addWidget(browse_);
    form->addRow(tr("Soubor:"), fileRow);
    auto* buttons = new QDialogButtonBox(this);
    startButton_ = buttons->addButton(tr("Vytvořit"), QDialogButtonBox::AcceptRole);
    cancelButton_ = buttons->addButton(tr("Storno"), QDialogButtonBox::RejectRole);
    startButton_->setDefault(true);
    connect(startButton_, &QPushButton::clicked, this, &TimelapseDialog::start);
    connect(cancelButton_, &QPushButton::clicked, this, &TimelapseDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(bar_);
    layout->addWidget(status_);
    layout->addWidget(buttons);

    connect(&process_, &QProcess::readyReadStandardOutput, this, &TimelapseDialog::readOutput);
    connect(&process_, &QProcess::readyReadStandardError, this, [this] {
        // The whole text is kept for ended(), which shows it after a failure; meanwhile the status
        // shows just its last line. Trimming keeps a closing newline from making that line empty.
        errors_ += QString::fromLocal8Bit(process_.readAllStandardError());
        const QString last = errors_.trimmed().section(u'\n', -1);
        if (!last.isEmpty()) status_->setText(last);
    });
    connect(&process_, &QProcess::finished, this, &TimelapseDialog::ended);
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // QProcess sends no finished signal for a process that never started, so the controls are
        // given back here. A crash does send it and is left to ended().
        if (error != QProcess::FailedToStart) return;
        setRunning(false);
        bar_->setRange(0, 1);
        status_->setText(tr("Příkaz pro časosběr nelze spustit: %1").arg(process_.errorString()));
    });
    // Should the window's process end first, the command ends with it.
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    startButton_->setFocus();
}

TimelapseDialog::~TimelapseDialog() {
    if (!Running()) return;
    // Waiting below can deliver the process's signals, and their handlers must not run on a dialog
    // that is being destroyed.
    process_.disconnect(this);
    process_.terminate();
    // The terminate request lets the command cancel its work in order; it is killed only when ten
    // seconds were not enough. The window's thread is blocked during the wait.
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

void TimelapseDialog::start() {
    if (Running()) return;
    const QString file = file_->text().trimmed();
    if (const QString problem = TimelapseOutputProblem(file); !problem.isEmpty()) {
        status_->setText(problem);
        return;
    }
    // The bounds are compared only when both are in use; equal times pass.
    if (fromOn_->isChecked() && toOn_->isChecked() && from_->dateTime() > to_->dateTime()) {
        status_->setText(tr("Začátek rozsahu (Od) leží za jeho koncem (Do)."));
        return;
    }
    QStringList args{QStringLiteral("--timelapse"),     file,
                     QStringLiteral("--settings"),      iniFile_,
                     QStringLiteral("--fps"),           QString::number(fps_->value()),
                     QStringLiteral("--progress-lines")};
    if (fromOn_->isChecked())
        args << QStringLiteral("--od") << from_->dateTime().toString(kTimeForm);
    if (toOn_->isChecked()) args << QStringLiteral("--do") << to_->dateTime().toString(kTimeForm);
    // Everything is reset and the controls are locked before the process starts, so that if the
    // start fails, the error handler's setRunning(false) comes last.
    out_.clear();
    errors_.clear();
    summary_.clear();
    cancelled_ = false;
    bar_->setRange(0, 0);  // busy until the command counts the images
    status_->setText(tr("Video se vytváří…"));
    setRunning(true);
    // The child is this very executable, so both sides agree on the options and on the form of the
    // progress lines.
    process_.start(QCoreApplication::applicationFilePath(), args);
}

void TimelapseDialog::cancel() {
    if (!Running()) return;
    // Remembered because the process ends only later; ended() then picks the message by it.
    cancelled_ = true;
    status_->setText(tr("Ruší se…"));
    process_.terminate();
}

void TimelapseDialog::reject() {
    // While a video is being made the dialog stays open and this only cancels; it can be closed
    // once the process has ended.
    if (Running()) {
        cancel();
        return;
    }
    QDialog::reject();
}

void TimelapseDialog::chooseFile() {
    const QString file = QFileDialog::getSaveFileName(this, tr("Soubor videa"), file_->text(),
                                                      tr("Video WebM (*.webm)"));
    if (file.isEmpty()) return;
    // The ending is added only when missing, in either case of letters: "dvur" becomes
    // "dvur.webm", "dvur.WEBM" stays.
    file_->setText(file.endsWith(QStringLiteral(".webm"), Qt::CaseInsensitive)
                       ? file
                       : file + QStringLiteral(".webm"));
}

void TimelapseDialog::readOutput() {
    out_ += process_.readAllStandardOutput();
    qsizetype end;
    // Output arrives in pieces of any length, so only lines with their newline are taken and the
    // rest waits in out_. "12 4" followed by "0" and a newline is read once, as 12 of 40.
    while ((end = out_.indexOf('\n')) >= 0) {
        const QString line = QString::fromLocal8Bit(out_.left(end));
        out_.remove(0, end + 1);
        const QStringList numbers = line.split(u' ');
        bool doneOk = false, totalOk = false;
        const int done = numbers.value(0).toInt(&doneOk);
        const int total = numbers.value(1).toInt(&totalOk);
        // Exactly two whole numbers are progress, and the first such line ends the busy display.
        // Any other line replaces the summary.
        if (numbers.size() == 2 && doneOk && totalOk) {
            bar_->setRange(0, total);
            bar_->setValue(done);
        } else {
            summary_ = line;
        }
    }
}

void TimelapseDialog::ended(int code, QProcess::ExitStatus status) {
    // Takes up what is still unread, since the summary comes at the end of the output and is shown
    // below.
    readOutput();
    setRunning(false);
    const bool written = status == QProcess::NormalExit && code == 0;
    bar_->setRange(0, 1);
    bar_->setValue(written ? 1 : 0);
    // Tested first: a cancelled command ends by the signal, which would otherwise be shown as a
    // failure.
    if (cancelled_)
        status_->setText(tr("Časosběr zrušen; video nevzniklo."));
    else if (written)
        status_->setText(summary_);
    else
        status_->setText(errors_.trimmed().isEmpty() ? tr("Časosběr selhal.") : errors_.trimmed());
}

// The Storno button is left out because it must work in both states.
void TimelapseDialog::setRunning(bool running) {
    for (QWidget* w : {static_cast<QWidget*>(fromOn_), static_cast<QWidget*>(toOn_),
                       static_cast<QWidget*>(fps_), static_cast<QWidget*>(file_),
                       static_cast<QWidget*>(browse_), static_cast<QWidget*>(startButton_)})
        w->setEnabled(!running);
    // The time fields follow their boxes too, so an unticked bound stays disabled after a run.
    from_->setEnabled(!running && fromOn_->isChecked());
    to_->setEnabled(!running && toOn_->isChecked());
    if (!running) startButton_->setFocus();
}
