// The settings dialog's new fields in the built program on a real X server: a bad number is
// refused with a box that names the field, and a good one is stored.
#include <gtest/gtest.h>

#include "tests/e2e/x_display.h"

namespace {
class DialogOptions : public OnDisplay {};
}  // namespace

TEST_P(DialogOptions, BadArchiveLimitIsRefusedThenAGoodOneStored) {
    Start({"Interval=3600", "[APP]", "windows_top=40", "windows_left=40"});
    const QString window = MainWindow();
    ASSERT_FALSE(window.isEmpty()) << run.Errors().toStdString();
    std::string failure;
    const QString dialog = x.OpenSettingsDialog(window, XDisplay::MenuBy::ShiftF10, &failure);
    ASSERT_FALSE(dialog.isEmpty()) << failure << run.Errors().toStdString();
    const QString before = run.ReadSettings();

    // The whole dialog, OK and Storno too, is on the small screen.
    const QRect placed = x.Geometry(dialog);
    EXPECT_TRUE(XDisplay::Screen().contains(placed))
        << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
    x.Shot("settings-dialog");

    // The camera list has the focus; behind the upload page's five fields, its tabs and the
    // archive's day limit is the archive's count.
    ASSERT_TRUE(x.Focus(dialog));
    ASSERT_TRUE(x.Keys({"shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab",
                        "shift+Tab", "shift+Tab", "shift+Tab", "ctrl+a", "p", "e", "t", "Return"}));
    ASSERT_TRUE(XDisplay::WaitFor([&] { return x.Windows("Zornik").size() == 2; }))
        << "no box for the bad number";
    x.Shot("archive-limit-refused");
    EXPECT_TRUE(run.WaitFor(
        [&] { return run.Errors().contains("Počet snímků archivu musí být celé číslo od 0"); },
        10000))
        << run.Errors().toStdString();
    EXPECT_EQ(run.ReadSettings(), before);
    ASSERT_TRUE(x.Focus(x.Transient("Zornik")));
    ASSERT_TRUE(x.Keys({"Return"}));
    ASSERT_TRUE(XDisplay::WaitFor([&] { return x.Windows("Zornik").size() == 1; }));
    EXPECT_FALSE(x.Windows(SettingsTitle).isEmpty());  // the dialog stays open

    // The field keeps the focus: a good number, and OK stores it.
    ASSERT_TRUE(x.Focus(dialog));
    ASSERT_TRUE(x.Keys({"ctrl+a", "7", "Return"}));
    EXPECT_TRUE(XDisplay::WaitFor([&] { return x.Windows(SettingsTitle).isEmpty(); }));
    EXPECT_TRUE(run.ReadSettings().contains("ArchivMaxSouboru=7\r\n"))
        << run.ReadSettings().toStdString();
    EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, DialogOptions, ::testing::Values(false, true),
                         WindowManagerNamed);
