// The built program under a real X server, with and without a window manager: what the error
// box does to the snapshots, and a window that a bad settings file cannot lock.
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>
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

namespace {
// The box's height on the screen, from xdotool; 0 when unknown.
int WindowHeight(const XDisplay& x, const QString& window) {
    QString out;
    x.Tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), window}, &out);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Geometry: \\d+x(\\d+)")).match(out);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

class WorksAgain : public OnDisplay {};
}  // namespace

// The folder goes and comes back: the box stays open for the person to read, and gains a line
// saying since when it works again (its window grows to hold it), while standard error gets
// one line for the end. Czech without a window manager, English with one: the screenshots
// show that either text fits the box.
TEST_P(WorksAgain, TheBoxSaysSinceWhenTheFolderWorksAgain) {
    const bool english = GetParam();
    QProcessEnvironment language;
    language.insert(QStringLiteral("LANG"),
                    english ? QStringLiteral("en_US.UTF-8") : QStringLiteral("cs_CZ.UTF-8"));
    Start({"Interval=1", "JedenSnimek=1"}, language);
    const QString main = MainWindow();
    ASSERT_FALSE(main.isEmpty()) << run.Errors().toStdString();
    ASSERT_TRUE(run.WaitFor([&] { return QFileInfo::exists(folder + "/obrazek.jpg"); }))
        << run.Errors().toStdString();

    ASSERT_TRUE(QDir(folder).removeRecursively());
    QString box;
    ASSERT_TRUE(XDisplay::WaitFor([&] {
        box = x.Transient(QStringLiteral("Zornik"));
        return !box.isEmpty();
    })) << run.Errors().toStdString();
    // Qt sizes the box once it is shown; its height settles with its first frame.
    XDisplay::WaitFor([&] { return WindowHeight(x, box) > 0; });
    QThread::msleep(500);
    const int failingHeight = WindowHeight(x, box);
    EXPECT_EQ(run.Errors().count(QStringLiteral("Ended after")), 0);

    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(run.WaitFor([&] { return run.Errors().contains(QStringLiteral("Ended after")); }))
        << run.Errors().toStdString();
    EXPECT_TRUE(XDisplay::WaitFor([&] { return WindowHeight(x, box) > failingHeight; }))
        << "the box grew from " << failingHeight << " to " << WindowHeight(x, box);
    x.Shot(english ? QStringLiteral("works-again-en") : QStringLiteral("works-again-cs"));
    // Still one end line a few ticks later, and the box still open.
    QThread::msleep(2500);
    EXPECT_EQ(run.Errors().count(QStringLiteral("Ended after")), 1) << run.Errors().toStdString();
    EXPECT_EQ(x.Transient(QStringLiteral("Zornik")), box);
    EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, WorksAgain, ::testing::Values(false, true),
                         WindowManagerNamed);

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
