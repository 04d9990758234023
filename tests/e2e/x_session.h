#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThread>
#include <functional>
#include <memory>

// A private X server (Xvfb), optionally with a window manager, for what only a real display
// shows: window titles as the window manager gets them, key presses through the X server.
// The tools (Xvfb, openbox, xdotool, xprop) are driven as processes.
class XSession {
  public:
    explicit XSession(bool withWindowManager) {
        server_.start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"), QStringLiteral("1280x800x24"),
                       QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!server_.waitForStarted(10000)) return;
        QElapsedTimer clock;
        clock.start();
        while (!server_.canReadLine() && clock.elapsed() < 30000) server_.waitForReadyRead(200);
        const QString number = QString::fromLatin1(server_.readLine()).trimmed();
        if (number.isEmpty()) return;
        display_ = QStringLiteral(":") + number;
        if (withWindowManager) {
            wm_.setProcessEnvironment(Environment());
            wm_.start(QStringLiteral("openbox"), {});
            // openbox announces itself on the root window once it manages windows.
            if (!WaitFor([&] {
                    return !Run(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"})
                                .contains("not found");
                }))
                display_.clear();
        }
    }
    ~XSession() {
        for (QProcess* p : {&wm_, &server_}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->terminate();
            if (!p->waitForFinished(5000)) p->kill();
            p->waitForFinished(5000);
        }
    }

    bool Up() const { return !display_.isEmpty(); }

    // The environment for a program on this display.
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("XAUTHORITY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return env;
    }

    // Runs an X tool on this display; its standard output.
    QString Run(const QString& tool, const QStringList& args) const {
        QProcess p;
        p.setProcessEnvironment(Environment());
        p.start(tool, args);
        if (!p.waitForFinished(20000)) {
            p.kill();
            p.waitForFinished();
        }
        return QString::fromUtf8(p.readAllStandardOutput()) +
               QString::fromUtf8(p.readAllStandardError());
    }

    // The first window whose title matches the pattern (a regular expression), or empty.
    QString FindWindow(const QString& pattern) const {
        QProcess p;
        p.setProcessEnvironment(Environment());
        p.start(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                 QStringLiteral("--name"), pattern});
        p.waitForFinished(20000);
        return QString::fromLatin1(p.readAllStandardOutput()).section(u'\n', 0, 0).trimmed();
    }

    // The title the window manager reads (_NET_WM_NAME), without quotes.
    QString Title(const QString& window) const {
        const QString line = Run(QStringLiteral("xprop"),
                                 {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_NAME")});
        const qsizetype start = line.indexOf(u'"');
        return start < 0 ? line.trimmed() : line.mid(start + 1, line.lastIndexOf(u'"') - start - 1);
    }

    // Gives the window the keyboard focus: through the window manager when there is one, else
    // directly, with the pointer over it (without a manager the focus follows the pointer).
    bool Focus(const QString& window) const {
        Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"),
                                        window, QStringLiteral("20"), QStringLiteral("20")});
        Run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), window});
        Run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), window});
        return WaitFor([&] {
            return Run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).trimmed() ==
                   window;
        });
    }

    void Keys(const QStringList& keys) const {
        Run(QStringLiteral("xdotool"),
            QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100")} +
                keys);
    }

    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 60000) {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > timeoutMs) return false;
            QThread::msleep(100);
        }
        return true;
    }

  private:
    QProcess server_;
    QProcess wm_;
    QString display_;
};
