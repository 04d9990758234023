#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <set>

class QProcess;

// Which image a command run is for: the single image and the archive image queue apart.
enum class SavedImageKind { Single = 0, Archive = 1 };

// Runs the user's command after each saved image, without a shell and without waiting for
// it: the window and the next snapshot never wait for a command. At most one run per kind is
// under way; a run asked for meanwhile waits, and a newer one replaces a waiting one, so a
// slow command falls behind by at most one image and never piles up.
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
    ~AfterSnapshotCommand() override;  // a run still under way is ended

    void SetSink(Sink sink) { sink_ = std::move(sink); }

    // A saved image: commandLine (the setting, empty for none) with %f = imagePath and
    // %i = infoPath, both paths of this system.
    void ImageSaved(SavedImageKind kind, const QString& commandLine, const QString& imagePath,
                    const QString& infoPath);

    bool Busy() const;  // a run under way or waiting

  private:
    enum class Failure { BadLine, NoStart, ExitStatus, Crash };
    struct Lane {
        QProcess* running = nullptr;
        std::optional<QStringList> waiting;
    };

    void start(Lane& lane, QStringList words);
    void finished(Lane& lane);
    void fail(Failure failure, const QString& message);

    std::array<Lane, 2> lanes_;
    QString lastLine_;
    std::set<Failure> reported_;
    Sink sink_;
};
