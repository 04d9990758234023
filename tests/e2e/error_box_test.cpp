// The built program under a real X server, with and without a window manager: what the error
// box does to the snapshots, and a window that a bad settings file cannot lock.
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "tests/e2e/x_display.h"

namespace {
class ErrorBox : public OnDisplay {};
}  // namespace

// The snapshot folder disappears for a few seconds at a one-second interval: one box opens
// and stays open, every failed tick still reaches standard error, and once the folder is back
// the images are written again while the box waits for its answer.
TEST_P(ErrorBox, TimedSnapshotsGoOnWhileTheBoxIsOpen) {
    Start({"Interval=1", "JedenSnimek=1", "SerieSnimku=1"});
    ASSERT_TRUE(run.WaitFor([&] { return ArchiveImages(folder).size() >= 2; }))
        << run.Errors().toStdString();

    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(run.WaitFor([&] {
        return run.Errors().count(QStringLiteral("Cannot create file")) >= 3;
    })) << run.Errors().toStdString();
    ASSERT_TRUE(XDisplay::WaitFor([&] { return x.Windows("Zornik").size() == 2; }))
        << "the main window and one box";
    x.Shot("error-box");

    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(run.WaitFor([&] { return ArchiveImages(folder).size() >= 2; }))
        << run.Errors().toStdString();
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/obrazek.jpg")).size() > 0);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/zornik.xml")));
    EXPECT_EQ(x.Windows("Zornik").size(), 2u) << "the box is still open";

    EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
}

// A settings file whose interval is no number, with a stored camera that is not listed: the
// error is shown, and the window's menu still opens the settings dialog. OK refuses the bad
// interval and keeps the dialog open; a whole number is then stored, with the camera's index
// as it was.
TEST_P(ErrorBox, ABadIntervalLeavesTheMenuAndOkKeepsAnUnlistedCamera) {
    Start({"Interval=abc", "[KAMERA]", "Index=7"});
    const QString main = QStringLiteral("Zornik");
    const QString window = MainWindow();
    ASSERT_FALSE(window.isEmpty()) << run.Errors().toStdString();
    QString box;
    ASSERT_TRUE(XDisplay::WaitFor([&] {
        box = x.Transient(main);
        return !box.isEmpty();
    })) << run.Errors().toStdString();
    EXPECT_TRUE(run.WaitFor([&] {
        return run.Errors().contains(QStringLiteral("není hodnota klíče Interval celé číslo"));
    }));
    x.Shot("bad-interval");

    // The box takes the keyboard; once answered, the menu of the window opens the dialog.
    ASSERT_TRUE(x.WaitForFocus(box));
    ASSERT_TRUE(x.Keys({"Return"}));
    ASSERT_TRUE(XDisplay::WaitFor([&] { return x.Windows(main).size() == 1; }));
    std::string failure;
    const QString dialog = x.OpenSettingsDialog(window, XDisplay::MenuBy::RightClick, &failure);
    ASSERT_FALSE(dialog.isEmpty()) << failure << run.Errors().toStdString();

    // OK with the bad interval: a box, and the dialog stays open with the interval chosen.
    ASSERT_TRUE(x.WaitForFocus(dialog));
    ASSERT_TRUE(x.Keys({"Return"}));
    ASSERT_TRUE(XDisplay::WaitFor([&] { return x.Windows(main).size() == 2; }));
    box = x.Transient(main);
    x.Shot("interval-refused");
    EXPECT_TRUE(run.WaitFor(
        [&] { return run.Errors().contains(QStringLiteral("Interval musí být celé číslo")); }));
    EXPECT_EQ(x.Windows(SettingsTitle).size(), 1u);
    EXPECT_TRUE(run.ReadSettings().contains(QStringLiteral("Interval=abc")));
    ASSERT_TRUE(x.WaitForFocus(box));
    ASSERT_TRUE(x.Keys({"Return"}));
    ASSERT_TRUE(XDisplay::WaitFor([&] { return x.Windows(main).size() == 1; }));

    // Without a window manager nobody gives the dialog the keyboard back: a person would
    // click it; here it is given directly. The interval is still chosen, so typing replaces it.
    ASSERT_TRUE(x.Focus(dialog));
    ASSERT_TRUE(x.Type("5"));
    ASSERT_TRUE(x.Keys({"Return"}));
    ASSERT_TRUE(XDisplay::WaitFor([&] { return x.Windows(SettingsTitle).isEmpty(); }));
    const QString ini = run.ReadSettings();
    EXPECT_TRUE(ini.contains(QStringLiteral("Interval=5\r\n"))) << ini.toStdString();
    EXPECT_TRUE(ini.contains(QStringLiteral("Index=7\r\n"))) << ini.toStdString();
    EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, ErrorBox, ::testing::Values(false, true),
                         WindowManagerNamed);
