// Start at log-on in the built program on a real X server: a copy on the settings file it
// finds by itself and a copy told its file with --settings each get an entry of their own,
// and the second entry, launched as a desktop session does, brings that copy back with its
// own settings.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/e2e/x_display.h"

namespace {

class AutostartEntries : public OnDisplay {
  protected:
    // Opens the settings dialog of the running copy and presses OK without changes, which
    // writes the entry the file's flag asks for.
    void OkInSettingsDialog() {
        const QString window = MainWindow();
        ASSERT_FALSE(window.isEmpty()) << run.Errors().toStdString();
        std::string failure;
        const QString dialog = x.OpenSettingsDialog(window, XDisplay::MenuBy::ShiftF10, &failure);
        ASSERT_FALSE(dialog.isEmpty()) << failure << run.Errors().toStdString();
        ASSERT_TRUE(x.Focus(dialog));
        ASSERT_TRUE(x.Keys({"Return"}));
        ASSERT_TRUE(XDisplay::WaitFor([&] { return x.Windows(SettingsTitle).isEmpty(); }))
            << run.Errors().toStdString();
    }
    QStringList Entries() const {
        return QDir(config + "/autostart").entryList(QDir::Files, QDir::Name);
    }
    static QString Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // The processes running this test's copy of the program, found by their executable.
    QList<pid_t> CopiesRunning() const {
        QList<pid_t> pids;
        for (const QString& name : QDir("/proc").entryList(QDir::Dirs)) {
            bool number = false;
            const pid_t pid = name.toInt(&number);
            if (number && QFile::symLinkTarget("/proc/" + name + "/exe") == run.ExePath())
                pids << pid;
        }
        return pids;
    }

    const QString config = run.Root() + "/config";
};

}  // namespace

TEST_P(AutostartEntries, EachSettingsFileComesBackWithItsOwnEntry) {
    QProcessEnvironment env = x.ProgramEnvironment();
    env.insert("XDG_CONFIG_HOME", config);
    const QStringList startAtLogOn = {"Interval=3600", "[APP]", "SpoutetPriStartu=1",
                                      "windows_top=40", "windows_left=40"};

    // The copy on the file beside it: the entry as it always was, the program alone.
    Start(startAtLogOn, env);
    OkInSettingsDialog();
    EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
    ASSERT_EQ(Entries(), QStringList{"TZornik.desktop"});
    const QString plain = Read(config + "/autostart/TZornik.desktop");
    EXPECT_TRUE(plain.contains("\nExec=\"" + run.ExePath() + "\"\n")) << plain.toStdString();

    // The copy told its file, by a relative name with a blank and a field code in it, and
    // with a folder of its own.
    const QString otherFolder = run.Root() + "/druha";
    ASSERT_TRUE(QDir().mkpath(otherFolder));
    const QString otherIni = run.Root() + "/kamera 2 %u.ini";
    {
        QFile file(otherIni);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            ("[SNIMKY]\r\nCesta=" + otherFolder + "\r\n" + startAtLogOn.join("\r\n") + "\r\n")
                .toUtf8());
    }
    run.Start(run.ExePath(), {"--settings", "kamera 2 %u.ini"}, env);
    OkInSettingsDialog();
    EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
    const QStringList entries = Entries();
    ASSERT_EQ(entries.size(), 2) << entries.join(' ').toStdString();
    EXPECT_EQ(Read(config + "/autostart/TZornik.desktop"), plain) << "the other entry is kept";
    const QString own = entries.value(entries[0] == "TZornik.desktop" ? 1 : 0);
    EXPECT_TRUE(QRegularExpression("^TZornik-[0-9a-f]{16}\\.desktop$").match(own).hasMatch())
        << own.toStdString();
    const QString text = Read(config + "/autostart/" + own);
    EXPECT_TRUE(text.contains("\nExec=\"" + run.ExePath() + "\" --settings \"" + run.Root() +
                              "/kamera 2 %%u.ini\"\n"))
        << text.toStdString();

    // Launched as a session launches it, the copy takes its first snapshot into its own
    // folder, which only its settings file names.
    ASSERT_TRUE(QDir(otherFolder).removeRecursively() && QDir().mkpath(otherFolder));
    ProgramRun launcher;
    launcher.Start("gio", {"launch", config + "/autostart/" + own}, env);
    EXPECT_TRUE(XDisplay::WaitFor([&] { return QFile::exists(otherFolder + "/obrazek.jpg"); }))
        << launcher.Errors().toStdString();
    x.Shot("autostart-launched");
    for (const pid_t pid : CopiesRunning()) ::kill(pid, SIGTERM);
    EXPECT_TRUE(XDisplay::WaitFor([&] { return CopiesRunning().isEmpty(); }, 15000));
}

INSTANTIATE_TEST_SUITE_P(WindowManager, AutostartEntries, ::testing::Values(false, true),
                         WindowManagerNamed);
