#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "tests/e2e/program_run.h"

// The settings dialog's title.
inline const QString SettingsTitle = QStringLiteral("Zornik - Nastavení");

// A real X server of the test's own (Xvfb), optionally with a window manager (openbox), for
// what offscreen runs never show: a modal box runs against a real server, and keys and clicks
// go through it. The tools run with this display; screenshots are taken from it.
class XDisplay {
  public:
    explicit XDisplay(bool windowManager) {
        server_.setProgram("Xvfb");
        // -displayfd 1: the server picks a free display and writes its number when ready.
        server_.setArguments(
            {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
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
        display_ = ":" + QString::fromLatin1(out.trimmed());
        if (windowManager) {
            wm_ = std::make_unique<QProcess>();
            wm_->setProcessEnvironment(Environment());
            wm_->start("openbox", {});
            wm_->waitForStarted(10000);
            // openbox manages the screen once it announces itself on the root window.
            WaitFor(
                [&] {
                    QString out;
                    Tool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}, &out);
                    return out.contains("window id");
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
    bool HasWindowManager() const { return wm_ != nullptr; }

    // What a program needs to run on this display (added to ProgramRun's environment).
    QProcessEnvironment ProgramEnvironment() const {
        QProcessEnvironment env;
        env.insert("DISPLAY", display_);
        env.insert("QT_QPA_PLATFORM", "xcb");
        return env;
    }

    // Runs a tool on this display; its exit code (-1 when it did not run), its output in *out
    // and its errors in *err.
    int Tool(const QString& program, const QStringList& args, QString* out = nullptr,
             QString* err = nullptr) const {
        QProcess p;
        p.setProcessEnvironment(Environment());
        p.start(program, args);
        if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit) return -1;
        if (out) *out = QString::fromLocal8Bit(p.readAllStandardOutput());
        if (err) *err = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitCode();
    }

    // The visible windows whose title is exactly the text.
    QStringList Windows(const QString& title) const {
        return Search({"--name", "^" + QRegularExpression::escape(title) + "$"});
    }
    // The first visible window with the title that belongs to no other window: a main window,
    // not a box or dialog over it. Empty when there is none.
    QString TopLevel(const QString& title) const {
        for (const QString& window : Windows(title))
            if (Property(window, "WM_TRANSIENT_FOR").contains("not found")) return window;
        return {};
    }
    // The first visible window with the title that stands over another window (a box or a
    // dialog). Empty when there is none.
    QString Transient(const QString& title) const {
        for (const QString& window : Windows(title))
            if (Property(window, "WM_TRANSIENT_FOR").contains("window id")) return window;
        return {};
    }
    // The program's open menus: its windows that no window manager frames (Qt's popups).
    QStringList Menus() const {
        QStringList menus;
        for (const QString& window : Search({"--class", "zornik"})) {
            QString info;
            if (Tool("xwininfo", {"-id", window}, &info) == 0 &&
                info.contains("Override Redirect State: yes"))
                menus << window;
        }
        return menus;
    }
    // The window's property as xprop prints it.
    QString Property(const QString& window, const QString& name) const {
        QString line;
        Tool("xprop", {"-id", window, name}, &line);
        return line;
    }

    // Gives the window the keyboard focus: through the window manager when there is one, else
    // directly, with the pointer over it (without a manager the focus follows the pointer).
    // True once the server reports the window focused.
    bool Focus(const QString& window) const {
        if (window.isEmpty()) return false;
        Tool("xdotool", {"mousemove", "--window", window, "20", "20"});
        Tool("xdotool", {"windowactivate", window});
        Tool("xdotool", {"windowfocus", window});
        return WaitForFocus(window);
    }
    // Waits until the window has the keyboard focus, as a person waits for a new window to
    // become active before typing into it.
    bool WaitForFocus(const QString& window) const {
        return !window.isEmpty() && WaitFor([&] {
            QString focused;
            Tool("xdotool", {"getwindowfocus"}, &focused);
            return focused.trimmed() == window;
        });
    }
    // Presses the keys (xdotool names) one after the other, where the keyboard focus is.
    bool Keys(const QStringList& keys) const {
        return Tool("xdotool", QStringList{"key", "--delay", "100"} + keys) == 0;
    }
    bool Type(const QString& text) const { return Tool("xdotool", {"type", text}) == 0; }
    // Clicks the mouse button at the point of the window.
    bool Click(const QString& window, int x, int y, int button) const {
        return !window.isEmpty() &&
               Tool("xdotool", {"mousemove", "--window", window, QString::number(x),
                                QString::number(y), "click", QString::number(button)}) == 0;
    }

    // The window's own area (without a window manager's frame) on the screen; empty on failure.
    QRect Geometry(const QString& window) const {
        QString out;
        if (Tool("xdotool", {"getwindowgeometry", "--shell", window}, &out) != 0) return {};
        QMap<QString, int> v;
        for (const QString& line : out.split('\n', Qt::SkipEmptyParts))
            v[line.section('=', 0, 0)] = line.section('=', 1).toInt();
        return QRect(v["X"], v["Y"], v["WIDTH"], v["HEIGHT"]);
    }
    static QRect Screen() { return QRect(0, 0, 1024, 768); }

    enum class MenuBy { RightClick, ShiftF10 };
    // The window's menu, then its last item, "Nastaveni", as a person chooses it: with the
    // window shown and focused, they open the menu, wait until they see it (and open it again
    // only when it never came), then pick the item and wait for the dialog. Gives the dialog's
    // window, or empty with what went wrong in *failure.
    QString OpenSettingsDialog(const QString& window, MenuBy how, std::string* failure) const {
        for (int attempt = 0; attempt < 3; ++attempt) {
            // A menu that came late to the last attempt is used as it stands.
            if (Menus().isEmpty()) {
                if (!Focus(window)) {
                    *failure = "the window did not get the keyboard focus";
                    return {};
                }
                if (how == MenuBy::RightClick)
                    Click(window, 160, 100, 3);
                else
                    Keys({"shift+F10"});
                if (!WaitFor([&] { return !Menus().isEmpty(); }, 20000)) continue;
            }
            // The keys reach the menu through the window that has the keyboard.
            Keys({"Up", "Return"});
            const QString dialog = WaitForWindow(SettingsTitle);
            *failure = dialog.isEmpty() ? "the menu was shown, its last item opened no dialog" : "";
            return dialog;
        }
        *failure = "no menu was shown, three times";
        return {};
    }

    // The first visible window with the title once there is one; empty when none came in time.
    QString WaitForWindow(const QString& title, int timeoutMs = 60000) const {
        QString window;
        WaitFor(
            [&] {
                window = Windows(title).value(0);
                return !window.isEmpty();
            },
            timeoutMs);
        return window;
    }

    // The whole screen as PNG, by the tree's own screen_grab: no image tools needed.
    void Screenshot(const QString& file) const { Tool(QStringLiteral(ZORNIK_SCREEN_GRAB), {file}); }
    // A screenshot for a person to look at, named for the moment and the window manager, in
    // the folder ZORNIK_SHOT_DIR names (none when it is not set).
    void Shot(const QString& name) const {
        const QString dir = qEnvironmentVariable("ZORNIK_SHOT_DIR");
        if (dir.isEmpty()) return;
        Screenshot(dir + "/" + name + (HasWindowManager() ? "-openbox.png" : "-bare.png"));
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

    // The visible windows xdotool finds. A window destroyed while xdotool walks the tree (the
    // frame of a box being closed) ends it with an X error and no answer at all, which is not
    // "no window": such a search is made again.
    QStringList Search(const QStringList& what) const {
        QString out, err;
        for (int attempt = 0; attempt < 20; ++attempt) {
            const int code =
                Tool("xdotool", QStringList{"search", "--onlyvisible"} + what, &out, &err);
            if ((code == 0 || code == 1) && !err.contains("X Error")) break;
            out.clear();
            QThread::msleep(50);
        }
        return out.split(u'\n', Qt::SkipEmptyParts);
    }

    QProcess server_;
    std::unique_ptr<QProcess> wm_;
    QString display_;
};

// The built program on a display of its own, with or without a window manager: a snapshot
// folder, a settings file that names it, and the program started on the display.
struct ProgramOnDisplay {
    explicit ProgramOnDisplay(bool windowManager)
        : x(windowManager), folder(run.Root() + "/snimky") {
        QDir().mkpath(folder);
    }
    // Writes the settings ("[SNIMKY]" with the folder, then the lines) and starts the program.
    void Start(const QStringList& lines, const QProcessEnvironment& extra = {}) {
        run.WriteSettings(QStringList{"[SNIMKY]", "Cesta=" + folder} + lines);
        QProcessEnvironment env = x.ProgramEnvironment();
        env.insert(extra);
        run.Start(run.ExePath(), {}, env);
    }
    // The program's main window once it is shown; empty when it was not shown in time or the
    // program ended.
    QString MainWindow() {
        QString window;
        run.WaitFor([&] {
            window = x.TopLevel("Zornik");
            return !window.isEmpty();
        });
        return window;
    }

    XDisplay x;
    ProgramRun run;
    const QString folder;
};

// A test of the program on a display, run once without and once with a window manager
// (instantiated with WindowManagerNamed).
class OnDisplay : public ::testing::TestWithParam<bool>, public ProgramOnDisplay {
  protected:
    OnDisplay() : ProgramOnDisplay(GetParam()) {}
    void SetUp() override { ASSERT_TRUE(x.Ready()) << "Xvfb did not start"; }
};

inline std::string WindowManagerNamed(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Openbox" : "Bare";
}
