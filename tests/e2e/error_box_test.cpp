// The built program under a real X server, with and without a window manager: what the error
// box does to the snapshots, and a window that a bad settings file cannot lock.
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "tests/e2e/program_run.h"
#include "tests/e2e/x_display.h"

namespace {

QStringList ArchiveImages(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("obrazek-*.jpg")}, QDir::Files, QDir::Name);
}

class ErrorBox : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        x_ = std::make_unique<XDisplay>(GetParam());
        ASSERT_TRUE(x_->Ready()) << "Xvfb did not start";
    }
    void Screenshot(const char* name) {
        const QString dir = QString::fromLocal8Bit(qgetenv("ZORNIK_SHOT_DIR"));
        if (dir.isEmpty()) return;
        x_->Screenshot(dir + QStringLiteral("/%1-%2.png")
                                 .arg(QString::fromLatin1(name), GetParam()
                                                                     ? QStringLiteral("openbox")
                                                                     : QStringLiteral("bare")));
    }
    std::unique_ptr<XDisplay> x_;
};

}  // namespace

// The snapshot folder disappears for a few seconds at a one-second interval: one box opens
// and stays open, every failed tick still reaches standard error, and once the folder is back
// the images are written again while the box waits for its answer.
TEST_P(ErrorBox, TimedSnapshotsGoOnWhileTheBoxIsOpen) {
    ProgramRun run;
    const QString folder = run.Root() + QStringLiteral("/snimky");
    ASSERT_TRUE(QDir().mkpath(folder));
    run.WriteSettings({QStringLiteral("[SNIMKY]"), QStringLiteral("Cesta=") + folder,
                       QStringLiteral("Interval=1"), QStringLiteral("JedenSnimek=1"),
                       QStringLiteral("SerieSnimku=1")});
    run.Start(run.ExePath(), {}, x_->ProgramEnvironment());
    ASSERT_TRUE(run.WaitFor([&] { return ArchiveImages(folder).size() >= 2; }))
        << run.Errors().toStdString();

    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(run.WaitFor([&] {
        return run.Errors().count(QStringLiteral("Cannot create file")) >= 3;
    })) << run.Errors().toStdString();
    ASSERT_TRUE(XDisplay::WaitFor([&] {
        return x_->Windows(QStringLiteral("Zornik")).size() == 2;
    })) << "the main window and one box";
    Screenshot("error-box");

    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(run.WaitFor([&] { return ArchiveImages(folder).size() >= 2; }))
        << run.Errors().toStdString();
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/obrazek.jpg")).size() > 0);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/zornik.xml")));
    EXPECT_EQ(x_->Windows(QStringLiteral("Zornik")).size(), 2u) << "the box is still open";

    EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
}

// A settings file whose interval is no number, with a stored camera that is not listed: the
// error is shown, and the window's menu still opens the settings dialog. OK refuses the bad
// interval and keeps the dialog open; a whole number is then stored, with the camera's index
// as it was.
TEST_P(ErrorBox, ABadIntervalLeavesTheMenuAndOkKeepsAnUnlistedCamera) {
    ProgramRun run;
    const QString folder = run.Root() + QStringLiteral("/snimky");
    ASSERT_TRUE(QDir().mkpath(folder));
    run.WriteSettings({QStringLiteral("[SNIMKY]"), QStringLiteral("Cesta=") + folder,
                       QStringLiteral("Interval=abc"), QStringLiteral("[KAMERA]"),
                       QStringLiteral("Index=7")});
    run.Start(run.ExePath(), {}, x_->ProgramEnvironment());
    const QString main = QStringLiteral("Zornik");
    const QString dialog = QStringLiteral("Zornik - Nastavení");
    ASSERT_TRUE(XDisplay::WaitFor([&] { return x_->Windows(main).size() == 2; }))
        << run.Errors().toStdString();
    EXPECT_TRUE(run.WaitFor([&] {
        return run.Errors().contains(QStringLiteral("'abc' is not a valid integer value"));
    }));
    Screenshot("bad-interval");

    // The box takes the keyboard; once answered, the menu of the window opens the dialog.
    ASSERT_TRUE(x_->Do({"key", "Return"}));
    ASSERT_TRUE(XDisplay::WaitFor([&] { return x_->Windows(main).size() == 1; }));
    const QString window = x_->Windows(main).value(0);
    // A loaded machine may show the menu late: a person would look, and try again.
    bool opened = false;
    const int windows = x_->ProgramWindows();
    for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
        ASSERT_TRUE(x_->Do({"mousemove", "--window", window, "160", "100", "click", "3"}));
        if (!XDisplay::WaitFor([&] { return x_->ProgramWindows() > windows; }, 10000)) continue;
        ASSERT_TRUE(x_->Do({"key", "Up", "Return"}));  // the menu's last item: "Nastaveni"
        opened = XDisplay::WaitFor([&] { return x_->Windows(dialog).size() == 1; }, 10000);
    }
    ASSERT_TRUE(opened) << run.Errors().toStdString();

    // OK with the bad interval: a box, and the dialog stays open with the interval chosen.
    ASSERT_TRUE(x_->Do({"key", "Return"}));
    ASSERT_TRUE(XDisplay::WaitFor([&] { return x_->Windows(main).size() == 2; }));
    Screenshot("interval-refused");
    EXPECT_TRUE(run.WaitFor(
        [&] { return run.Errors().contains(QStringLiteral("Interval musí být celé číslo")); }));
    EXPECT_EQ(x_->Windows(dialog).size(), 1u);
    EXPECT_TRUE(run.ReadSettings().contains(QStringLiteral("Interval=abc")));
    ASSERT_TRUE(x_->Do({"key", "Return"}));
    ASSERT_TRUE(XDisplay::WaitFor([&] { return x_->Windows(main).size() == 1; }));

    // Without a window manager nobody gives the dialog the keyboard back: a person would
    // click it; here it is given directly. The interval is still chosen, so typing replaces it.
    ASSERT_TRUE(x_->Do({"windowfocus", "--sync", x_->Windows(dialog).value(0)}));
    ASSERT_TRUE(x_->Do({"type", "5"}));
    ASSERT_TRUE(x_->Do({"key", "Return"}));
    ASSERT_TRUE(XDisplay::WaitFor([&] { return x_->Windows(dialog).isEmpty(); }));
    const QString ini = run.ReadSettings();
    EXPECT_TRUE(ini.contains(QStringLiteral("Interval=5\r\n"))) << ini.toStdString();
    EXPECT_TRUE(ini.contains(QStringLiteral("Index=7\r\n"))) << ini.toStdString();
    EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, ErrorBox, ::testing::Values(false, true),
                         [](const auto& info) {
                             return info.param ? std::string("Openbox") : std::string("Bare");
                         });
