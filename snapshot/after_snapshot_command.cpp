#include "snapshot/after_snapshot_command.h"

#include <QProcess>
#include <QTimer>
#include <vector>

#include "snapshot/command_group.h"
#include "snapshot/command_words.h"

namespace {
// How long the groups still alive at the end get after SIGTERM before SIGKILL.
constexpr int EndGraceMs = 2000;
// How often the group of a run whose leader has ended is looked at; there is no signal for
// the end of a process that is not the program's own child.
constexpr int LeftoverCheckMs = 500;
}  // namespace

AfterSnapshotCommand::AfterSnapshotCommand(QObject* parent)
    : QObject(parent), leftoverCheck_(new QTimer(this)) {
    leftoverCheck_->setInterval(LeftoverCheckMs);
    connect(leftoverCheck_, &QTimer::timeout, this, &AfterSnapshotCommand::checkLeftovers);
}

AfterSnapshotCommand::~AfterSnapshotCommand() {
    std::vector<pid_t> groups;
    for (Lane& lane : lanes_) {
        if (lane.running) lane.running->disconnect(this);
        if (lane.group) groups.push_back(lane.group);
    }
    EndGroups(groups, EndGraceMs);
    // The leaders are dead or killed by now: this only reaps them.
    for (Lane& lane : lanes_)
        if (lane.running) lane.running->waitForFinished(EndGraceMs);
}

bool AfterSnapshotCommand::Busy() const {
    for (const Lane& lane : lanes_)
        if (lane.running || lane.group || lane.waiting) return true;
    return false;
}

void AfterSnapshotCommand::ImageSaved(SavedImageKind kind, const QString& commandLine,
                                      const QString& imagePath, const QString& infoPath) {
    if (commandLine != lastLine_) {
        lastLine_ = commandLine;
        reported_.clear();
    }
    if (commandLine.trimmed().isEmpty()) return;
    const std::optional<QStringList> words = SplitCommandWords(commandLine);
    if (!words || words->isEmpty()) {
        fail(Failure::BadLine,
             tr("Příkaz po snímku nelze rozdělit na slova (neuzavřené uvozovky?): %1")
                 .arg(commandLine));
        return;
    }
    Lane& lane = lanes_[static_cast<int>(kind)];
    QStringList args = ExpandCommandWords(*words, imagePath, infoPath);
    if (lane.running || lane.group)
        lane.waiting = std::move(args);
    else
        start(lane, std::move(args));
}

void AfterSnapshotCommand::start(Lane& lane, QStringList words) {
    auto* process = new QProcess(this);  // owned by this object, deleted when it ends
    lane.running = process;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setChildProcessModifier([limit = DescriptorLimit()] { PrepareCommandChild(limit); });
    connect(process, &QProcess::finished, this,
            [this, &lane, process](int code, QProcess::ExitStatus st) {
                if (st == QProcess::CrashExit)
                    fail(Failure::Crash,
                         tr("Příkaz po snímku skončil pádem: %1").arg(process->program()));
                else if (code != 0)
                    fail(Failure::ExitStatus, tr("Příkaz po snímku skončil s kódem %1: %2")
                                                  .arg(code)
                                                  .arg(process->program()));
                else
                    reported_.clear();  // a run that succeeds arms every report again
                finished(lane);
            });
    connect(process, &QProcess::errorOccurred, this,
            [this, &lane, process](QProcess::ProcessError e) {
                if (e != QProcess::FailedToStart) return;  // the other errors end in finished()
                fail(Failure::NoStart, tr("Příkaz po snímku nelze spustit: %1: %2")
                                           .arg(process->program(), process->errorString()));
                finished(lane);
            });
    const QString program = words.takeFirst();
    process->start(program, words);
    // The child made itself the leader of a group with its own id. (A start that failed at
    // once has ended the run already.)
    if (lane.running == process) lane.group = static_cast<pid_t>(process->processId());
}

void AfterSnapshotCommand::finished(Lane& lane) {
    if (lane.running) {
        lane.running->disconnect(this);
        lane.running->deleteLater();
        lane.running = nullptr;
    }
    if (GroupAlive(lane.group))
        leftoverCheck_->start();
    else
        next(lane);
}

void AfterSnapshotCommand::next(Lane& lane) {
    lane.group = 0;
    if (lane.waiting) {
        QStringList words = std::move(*lane.waiting);
        lane.waiting.reset();
        start(lane, std::move(words));
    }
}

void AfterSnapshotCommand::checkLeftovers() {
    bool lingering = false;
    for (Lane& lane : lanes_) {
        if (lane.running || !lane.group) continue;
        if (GroupAlive(lane.group))
            lingering = true;
        else
            next(lane);
    }
    if (!lingering) leftoverCheck_->stop();
}

void AfterSnapshotCommand::fail(Failure failure, const QString& message) {
    if (!reported_.insert(failure).second) return;
    // Reported from the event loop, never from inside a snapshot or a process's signal: the
    // sink may open a box with an event loop of its own.
    QMetaObject::invokeMethod(
        this,
        [this, message] {
            if (sink_) sink_(message);
        },
        Qt::QueuedConnection);
}
