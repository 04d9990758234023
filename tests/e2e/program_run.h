#pragma once

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>

#include "tests/common/own_process.h"

// The archive images in the snapshot folder (the default name "obrazek"), oldest first.
inline QStringList ArchiveImages(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("obrazek-*.jpg")}, QDir::Files, QDir::Name);
}

// A file with these bytes, last written ten minutes ago: as old as a crash's leftovers or a
// user's own files are when the program starts.
inline bool PutOld(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush()) return false;
    return f.setFileTime(QDateTime::currentDateTime().addSecs(-600),
                         QFileDevice::FileModificationTime);
}

// A file only its owner may read, holding the secret on its first line (HesloSoubor).
inline bool WriteSecretFile(const QString& path, const QByteArray& secret) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        return false;
    return f.write(secret + '\n') == secret.size() + 1 && f.flush();
}

// A copy of the built program in a folder of its own, with its own settings file, run as a
// process.
class ProgramRun {
  public:
    ProgramRun() {
        programDir_ = temp_.filePath(QStringLiteral("program"));
        QDir().mkpath(programDir_);
        QFile::copy(QStringLiteral(ZORNIK_EXE), ExePath());
    }
    ~ProgramRun() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    QString Root() const { return temp_.path(); }
    QString ProgramDir() const { return programDir_; }
    QString ExePath() const { return programDir_ + QStringLiteral("/zornik"); }

    void WriteSettings(const QStringList& lines) {
        QFile f(programDir_ + QStringLiteral("/setting.ini"));
        f.open(QIODevice::WriteOnly);
        f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    }
    QString ReadSettings() const {
        QFile f(programDir_ + QStringLiteral("/setting.ini"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Starts the program (or a wrapper that starts it) with the synthetic camera, offscreen.
    void Start(const QString& program, const QStringList& args = {},
               const QProcessEnvironment& extra = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        StartIn(env, program, args, extra);
    }
    void Start() { Start(ExePath()); }
    // The same with no display variable at all (--headless runs).
    void StartWithoutDisplay(const QString& program, const QStringList& args,
                             const QProcessEnvironment& extra = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        StartIn(env, program, args, extra);
    }

    // Runs the event-less wait loop, collecting standard error.
    bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 60000) {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > timeoutMs || process_.state() == QProcess::NotRunning)
                return condition();
            process_.waitForReadyRead(100);
            CollectErrors();
        }
        return true;
    }
    QString Errors() {
        CollectErrors();
        return errors_;
    }

    // SIGTERM, then the exit status; -1 when the program did not end by itself in time.
    int Terminate(int timeoutMs = 15000) { return EndBy(SIGTERM, timeoutMs); }
    // The signal, then the exit status as Terminate gives it. A program that has already
    // ended (or never started) is not signalled, and gives -1.
    int EndBy(int signal, int timeoutMs = 15000) {
        if (process_.state() == QProcess::NotRunning ||
            !SignalOwnProcess(process_.processId(), signal) || !process_.waitForFinished(timeoutMs))
            return -1;
        CollectErrors();
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -2;
    }
    QProcess& Process() { return process_; }

  private:
    void StartIn(QProcessEnvironment env, const QString& program, const QStringList& args,
                 const QProcessEnvironment& extra) {
        env.insert(QStringLiteral("ZORNIK_TEST_CAMERA"), QStringLiteral("1"));
        env.remove(QStringLiteral("DISPLAY"));
        env.insert(extra);
        process_.setProcessEnvironment(env);
        process_.setWorkingDirectory(temp_.path());
        process_.start(program, args);
        process_.waitForStarted(10000);
    }

    void CollectErrors() { errors_ += QString::fromLocal8Bit(process_.readAllStandardError()); }

    QTemporaryDir temp_;
    QString programDir_;
    QProcess process_;
    QString errors_;
};
