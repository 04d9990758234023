/*
 * Runs the time-lapse command from its options to its exit status. The options and the settings
 * file are checked and gathered into a job before any signal handler or GStreamer is set up, so a
 * usage error returns early. MakeTimelapse then does the work and speaks through three callbacks:
 * one reports a caught signal, one prints messages, one shows progress. Progress goes to standard
 * output as number pairs when asked for, and to a bar on standard error when that is a terminal.
 */
#include "app/timelapse_command.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <gst/gst.h>
#include <sys/resource.h>
#include <tuple>
#include <unistd.h>

#include "app/program_start.h"
#include "app/translations.h"
#include "settings/ini_file.h"
#include "settings/setting_keys.h"
#include "settings/settings_path.h"
#include "snapshot/image_names.h"
#include "timelapse/timelapse_run.h"

namespace {
// The number of the signal caught last, 0 while there is none. A signal handler may touch an
// atomic only when it is lock-free, hence the assertion below.
std::atomic<int> endSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

void onEndSignal(int signal) { endSignal.store(signal); }

// The messages' translation context.
struct Timelapse {
    Q_DECLARE_TR_FUNCTIONS(Timelapse)
};

void printLine(std::FILE* to, const QString& text) {
    std::fprintf(to, "%s\n", text.toLocal8Bit().constData());
    std::fflush(to);
}

// A video is extra work beside the snapshots: it yields the processor to them. Threads
// started from here on (the encoder's) inherit the priority.
void lowerPriority() {
    errno = 0;
    // A priority of -1 is a valid answer as well as the error value, so only errno, cleared
    // beforehand, tells them apart. A process already at 10 or above keeps its value.
    const int now = getpriority(PRIO_PROCESS, 0);
    if (errno == 0 && now < 10) setpriority(PRIO_PROCESS, 0, 10);
}

// Hours are not padded and may pass 24; 3725 seconds give 1:02:05.
QString clockText(qint64 seconds) {
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QChar(u'0'))
        .arg(seconds % 60, 2, 10, QChar(u'0'));
}

// The bar on a terminal: drawn over itself on one line, at most ten times a second.
class ProgressBar {
  public:
    void Show(int done, int total) {
        // The first call finds shown_ not started and the last has done equal to total, so both
        // are drawn however soon they come.
        if (done < total && shown_.isValid() && shown_.elapsed() < 100) return;
        if (!clock_.isValid()) clock_.start();
        shown_.start();
        constexpr int width = 30;
        // Widened to 64 bits so that the product cannot overflow. 50 of 200 fills 7 of the 30
        // places; an empty total shows a full bar.
        const int filled = total > 0 ? int(qint64(done) * width / total) : width;
        QString left = QStringLiteral("--:--:--");
        // The average pace so far is applied to the rest and rounded up to whole seconds: 50 of
        // 200 after 10 s leaves 10000 * 150 / 50 = 30000 ms, shown as 0:00:30.
        if (done > 0) left = clockText((clock_.elapsed() * (total - done) / done + 999) / 1000);
        line_ = QStringLiteral("[%1%2] %3/%4  %5")
                    .arg(QString(filled, u'#'), QString(width - filled, u'.'))
                    .arg(done)
                    .arg(total)
                    .arg(Timelapse::tr("zbývá %1").arg(left));
        draw();
    }
    // A message above the bar.
    void Message(const QString& text) {
        // Erases the bar's line first, so that the message takes its place and the bar is drawn
        // again below.
        std::fputs("\r\033[K", stderr);
        printLine(stderr, text);
        draw();
    }
    // The newline keeps the last bar on the screen and lets later output start on a fresh line.
    // With the line cleared, a second call prints nothing.
    void End() {
        if (!line_.isEmpty()) std::fputs("\n", stderr);
        line_.clear();
    }

  private:
    void draw() {
        if (line_.isEmpty()) return;
        std::fprintf(stderr, "\r\033[K%s", line_.toLocal8Bit().constData());
        std::fflush(stderr);
    }
    QElapsedTimer clock_, shown_;
    QString line_;
};
}  // namespace

int RunTimelapseCommand(int& argc, char** argv, const CommandLine& command) {
    lowerPriority();
    QCoreApplication app(argc, argv);
    InstallTranslations(app);
    const QString settingsFile = SettingsFile(command.settingsFile);
    const QString settingsProblem =
        SettingsFileProblem(command.settingsFile.isEmpty() ? settingsFile : command.settingsFile);
    if (!settingsProblem.isEmpty()) {
        printLine(stderr, settingsProblem);
        return UsageExitStatus;
    }

    TimelapseJob job;
    job.output = command.timelapse.output;
    for (const auto& [text, asEnd, option] : {std::tuple{command.timelapse.from, false, "--od"},
                                              std::tuple{command.timelapse.to, true, "--do"}}) {
        // An option that was not given leaves its bound unset.
        if (text.isEmpty()) continue;
        const std::optional<quint64> bound = ParseArchiveTimeBound(text, asEnd);
        if (!bound) {
            printLine(stderr,
                      Timelapse::tr("%1 %2: čas musí mít tvar RRRR-MM-DD nebo RRRR-MM-DDTHH:MM.")
                          .arg(QString::fromLatin1(option), text));
            return UsageExitStatus;
        }
        (asEnd ? job.range.to : job.range.from) = bound;
    }
    if (job.range.from && job.range.to && *job.range.from > *job.range.to) {
        printLine(stderr, Timelapse::tr("Začátek rozsahu (--od) leží za jeho koncem (--do)."));
        return UsageExitStatus;
    }
    if (!command.timelapse.fps.isEmpty()) {
        bool number = false;
        job.fps = command.timelapse.fps.toInt(&number);
        if (!number || job.fps < 1 || job.fps > kMaxTimelapseFps) {
            printLine(
                stderr,
                Timelapse::tr("--fps %1: počet snímků za sekundu musí být celé číslo od 1 do %2.")
                    .arg(command.timelapse.fps)
                    .arg(kMaxTimelapseFps));
            return UsageExitStatus;
        }
    }
    // Only read: the running program's settings file is never written from here.
    const IniValues ini = ReadSettings(IniFile(settingsFile));
    job.folder = FilePath(Read(ini, keys::Cesta));
    job.baseName = Read(ini, keys::Jmeno);

    // From here on these signals only record their number; the run learns of them through the
    // cancelled callback.
    struct sigaction action {};
    action.sa_handler = &onEndSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    gst_init(nullptr, nullptr);

    ProgressBar bar;
    const bool onTerminal = isatty(STDERR_FILENO) != 0;
    TimelapseEvents events;
    events.cancelled = [] { return endSignal.load() != 0; };
    events.skipped = [&](const QString& message) {
        if (onTerminal)
            bar.Message(message);
        else
            printLine(stderr, message);
    };
    events.progress = [&](int done, int total) {
        // These are the lines TimelapseDialog::readOutput parses. Standard output into a pipe is
        // buffered in blocks, so without the flush the dialog would see progress late.
        if (command.timelapse.progressLines) {
            std::printf("%d %d\n", done, total);
            std::fflush(stdout);
        }
        if (onTerminal) bar.Show(done, total);
    };
    const TimelapseResult result = MakeTimelapse(job, events);
    bar.End();
    if (result.outcome == TimelapseResult::Outcome::Cancelled) {
        printLine(stderr, result.message);
        // Ended by the signal, as its sender expects.
        const int signal = endSignal.load();
        // The default action must be back before the raise, or onEndSignal would merely store the
        // number again. The return below serves only if the raise does not end the process; it
        // follows the shells' convention, 130 for SIGINT.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return 128 + signal;
    }
    if (result.outcome != TimelapseResult::Outcome::Written) {
        printLine(stderr, result.message);
        return 1;
    }
    printLine(stdout, result.message);
    return 0;
}
