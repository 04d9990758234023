#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>
#include <functional>
#include <memory>

// A real X server of the test's own (Xvfb), optionally with a window manager (openbox), for
// what offscreen runs never show: a modal box runs against a real server, and keys and clicks
// go through it. The tools run with this display; screenshots are taken from it.
class XDisplay {
  public:
    explicit XDisplay(bool windowManager) {
        server_.setProgram(QStringLiteral("Xvfb"));
        // -displayfd 1: the server picks a free display and writes its number when ready.
        server_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                              QStringLiteral("-screen"), QStringLiteral("0"),
                              QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp")});
        server_.start();
        QElapsedTimer clock;
        clock.start();
        QByteArray out;
        while (!out.contains('\n') && clock.elapsed() < 30000 &&
               server_.state() != QProcess::NotRunning) {
            server_.waitForReadyRead(100);
            out += server_.readAllStandardOutput();
        }
        if (!out.contains('\n')) return;
        display_ = QStringLiteral(":") + QString::fromLatin1(out.trimmed());
        if (windowManager) {
            wm_ = std::make_unique<QProcess>();
            wm_->setProcessEnvironment(Environment());
            wm_->start(QStringLiteral("openbox"), {});
            wm_->waitForStarted(10000);
            // openbox manages the screen once it announces itself on the root window.
            WaitFor(
                [&] {
                    QString out;
                    Tool(QStringLiteral("xprop"),
                         {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")},
                         &out);
                    return out.contains(QStringLiteral("window id"));
                },
                20000);
        }
    }
    ~XDisplay() {
        for (QProcess* p : {wm_.get(), &server_}) {
            if (!p || p->state() == QProcess::NotRunning) continue;
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool Ready() const { return !display_.isEmpty(); }
    QString Name() const { return display_; }

    // What a program needs to run on this display (added to ProgramRun's environment).
    QProcessEnvironment ProgramEnvironment() const {
        QProcessEnvironment env;
        env.insert(QStringLiteral("DISPLAY"), display_);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return env;
    }

    // Runs a tool on this display; its exit code (-1 when it did not run), its output in *out.
    int Tool(const QString& program, const QStringList& args, QString* out = nullptr) const {
        QProcess p;
        p.setProcessEnvironment(Environment());
        p.start(program, args);
        if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit) return -1;
        if (out) *out = QString::fromLocal8Bit(p.readAllStandardOutput());
        return p.exitCode();
    }

    // The visible windows whose title is exactly the text.
    QStringList Windows(const QString& title) const {
        QString out;
        Tool(QStringLiteral("xdotool"),
             {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
              QStringLiteral("^") + QRegularExpression::escape(title) + QStringLiteral("$")},
             &out);
        return out.split(u'\n', Qt::SkipEmptyParts);
    }

    // How many windows of the program are visible, menus included (they have no title).
    int ProgramWindows() const {
        QString out;
        Tool(QStringLiteral("xdotool"),
             {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
              QStringLiteral("zornik")},
             &out);
        return int(out.split(u'\n', Qt::SkipEmptyParts).size());
    }

    // Keys and clicks through the server, as a person gives them (xdotool arguments).
    bool Do(const QStringList& args) const { return Tool(QStringLiteral("xdotool"), args) == 0; }

    // Gives the window the keyboard focus: through the window manager when there is one, else
    // directly, with the pointer over it (without a manager the focus follows the pointer).
    bool Focus(const QString& window) const {
        const QString xdotool = QStringLiteral("xdotool");
        Tool(xdotool, {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                       QStringLiteral("20"), QStringLiteral("20")});
        Tool(xdotool, {QStringLiteral("windowactivate"), window});
        Tool(xdotool, {QStringLiteral("windowfocus"), window});
        return WaitFor([&] {
            QString focused;
            Tool(xdotool, {QStringLiteral("getwindowfocus")}, &focused);
            return focused.trimmed() == window;
        });
    }

    // Presses the keys (xdotool names) one after the other.
    void Keys(const QStringList& keys) const {
        Tool(QStringLiteral("xdotool"),
             QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100")} +
                 keys);
    }

    void Screenshot(const QString& file) const {
        Tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
    }

    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 60000) {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > timeoutMs) return condition();
            QThread::msleep(100);
        }
        return true;
    }

  private:
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(ProgramEnvironment());
        return env;
    }

    QProcess server_;
    std::unique_ptr<QProcess> wm_;
    QString display_;
};
