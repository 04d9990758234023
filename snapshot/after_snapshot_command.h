#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <set>
#include <sys/types.h>

class QProcess;
class QTimer;

// Which image a command run is for: the single image and the archive image queue apart.
enum class SavedImageKind { Single = 0, Archive = 1 };

// Runs the user's command after each saved image, without a shell and without waiting for
// it: the window and the next snapshot never wait for a command. At most one run per kind is
// under way; a run asked for meanwhile waits, and a newer one replaces a waiting one, so a
// slow command falls behind by at most one image and never piles up.
//
// Each run is a session and process group of its own, and inherits no descriptor but its
// standard input, output and error. A run lasts until every process of its group has ended:
// what a command leaves running in the background (an upload it does not wait for) belongs
// to its run, so the next run of that kind waits for it as for a slow command and it is never
// killed for a newer image; nor do such leftovers pile up, one group per kind at most. When
// the object goes (the program ends), each group still alive gets SIGTERM, and SIGKILL two
// seconds later if anything of it is left.
//
// A run that cannot start, exits with a status other than 0 or crashes is reported through
// the sink once per kind of failure; the same kind is reported again only after a run has
// succeeded or the command line has changed. The command's output goes to the program's own
// standard output and error; its standard input is empty.
class AfterSnapshotCommand : public QObject {
    Q_OBJECT
  public:
    using Sink = std::function<void(const QString&)>;

    explicit AfterSnapshotCommand(QObject* parent = nullptr);
    ~AfterSnapshotCommand() override;  // every run still under way is ended, as above

    void SetSink(Sink sink) { sink_ = std::move(sink); }

    // A saved image: commandLine (the setting, empty for none) with %f = imagePath and
    // %i = infoPath, both paths of this system.
    void ImageSaved(SavedImageKind kind, const QString& commandLine, const QString& imagePath,
                    const QString& infoPath);

    bool Busy() const;  // a run under way (its leader or its leftovers) or waiting

  private:
    enum class Failure { BadLine, NoStart, ExitStatus, Crash };
    struct Lane {
        QProcess* running = nullptr;  // the run's leader, while it runs
        pid_t group = 0;              // the run's group, while anything of it lives
        std::optional<QStringList> waiting;
    };

    void start(Lane& lane, QStringList words);
    void finished(Lane& lane);
    void next(Lane& lane);  // the waiting run, once nothing of the last one lives
    void checkLeftovers();  // ends the runs whose leftovers have ended
    void fail(Failure failure, const QString& message);

    std::array<Lane, 2> lanes_;
    QString lastLine_;
    std::set<Failure> reported_;
    Sink sink_;
    QTimer* leftoverCheck_;  // runs while a run's leader has ended but its group lives
};
