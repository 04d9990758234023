#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// A free TCP port on 127.0.0.1 at the time of the call.
inline int FreePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    return probe.serverPort();
}

// Starts program with arguments through fork and exec, its output going where the test's goes;
// the process id, or -1. (Not QProcess: its clone bypasses ThreadSanitizer's fork handling, which
// then no longer sees the main thread's locks and reports races that are not there.)
inline pid_t SpawnProcess(const QString& program, const QStringList& arguments) {
    std::vector<QByteArray> bytes{QFile::encodeName(program)};
    for (const QString& a : arguments) bytes.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : bytes) argv.push_back(b.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// Runs program to its end; its exit status, or -1.
inline int RunProcess(const QString& program, const QStringList& arguments) {
    const pid_t pid = SpawnProcess(program, arguments);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A server started by a test, stopped (killed) when the test ends.
class ServerProcess {
  public:
    ServerProcess(QString program, QStringList arguments)
        : program_(std::move(program)), arguments_(std::move(arguments)) {}
    ~ServerProcess() { Stop(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Starts it and waits until its port accepts connections.
    void Start(int port) {
        pid_ = SpawnProcess(program_, arguments_);
        ASSERT_GT(pid_, 0) << program_.toStdString();
        for (int i = 0; i < 600; ++i) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, quint16(port));
            if (socket.waitForConnected(200)) return;
            if (::waitpid(pid_, nullptr, WNOHANG) != 0) {
                pid_ = -1;
                FAIL() << program_.toStdString() << " ended";
            }
            QThread::msleep(100);
        }
        FAIL() << program_.toStdString() << " never listened on " << port;
    }
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGCONT);
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    void Signal(int signal) {
        if (pid_ > 0) ::kill(pid_, signal);
    }

  private:
    QString program_;
    QStringList arguments_;
    pid_t pid_ = -1;
};
