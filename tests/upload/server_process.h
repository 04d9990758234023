#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <csignal>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>

// A free TCP port on 127.0.0.1 at the time of the call.
inline int FreePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    return probe.serverPort();
}

// A server started by a test, stopped (killed) when the test ends.
class ServerProcess {
  public:
    ServerProcess(QString program, QStringList arguments)
        : program_(std::move(program)), arguments_(std::move(arguments)) {}
    ~ServerProcess() { Stop(); }

    // Starts it and waits until its port accepts connections.
    void Start(int port) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(program_, arguments_);
        ASSERT_TRUE(process_.waitForStarted(30000)) << program_.toStdString();
        for (int i = 0; i < 600; ++i) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, quint16(port));
            if (socket.waitForConnected(200)) return;
            ASSERT_EQ(process_.state(), QProcess::Running) << program_.toStdString() << " ended";
            QThread::msleep(100);
        }
        FAIL() << program_.toStdString() << " never listened on " << port;
    }
    void Stop() {
        if (process_.state() == QProcess::NotRunning) return;
        Signal(SIGCONT);
        process_.kill();
        process_.waitForFinished(30000);
    }
    void Signal(int signal) {
        if (process_.processId() > 0) ::kill(pid_t(process_.processId()), signal);
    }

  private:
    QString program_;
    QStringList arguments_;
    QProcess process_;
};
