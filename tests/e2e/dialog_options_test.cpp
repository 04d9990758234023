// The settings dialog's new fields in the built program on a real X server: a bad number is
// refused with a box that names the field, and a good one is stored.
#include <gtest/gtest.h>

#include "tests/e2e/x_display.h"

namespace {
class DialogOptions : public OnDisplay {
  protected:
    // The program on a quiet interval, its window, then the settings dialog by the keys;
    // empty on failure.
    QString OpenDialog() {
        Start({"Interval=3600", "[APP]", "windows_top=40", "windows_left=40"});
        const QString window = MainWindow();
        EXPECT_FALSE(window.isEmpty()) << run.Errors().toStdString();
        if (window.isEmpty()) return {};
        std::string failure;
        const QString dialog = x.OpenSettingsDialog(window, XDisplay::MenuBy::ShiftF10, &failure);
        EXPECT_FALSE(dialog.isEmpty()) << failure << run.Errors().toStdString();
        return dialog;
    }
};
}  // namespace

TEST_P(DialogOptions, BadArchiveLimitIsRefusedThenAGoodOneStored) {
    const QString dialog = OpenDialog();
    ASSERT_FALSE(dialog.isEmpty());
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

// The page of the stamp and the picture, reached by the keys: a time out of the day is refused
// with a box naming the field, and nothing is written.
TEST_P(DialogOptions, PicturePageRefusesABadTime) {
    const QString dialog = OpenDialog();
    ASSERT_FALSE(dialog.isEmpty());
    const QString before = run.ReadSettings();
    ASSERT_TRUE(x.Focus(dialog));
    // Back over the upload page's five fields to the tabs, two pages on, then the text, the
    // place, the outline and the start of the daily window.
    ASSERT_TRUE(
        x.Keys({"shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab",
                "Right", "Right", "Tab", "Tab", "Tab", "Tab", "2", "5", "colon", "0", "0"}));
    x.Shot("picture-page");
    ASSERT_TRUE(x.Keys({"Return"}));
    ASSERT_TRUE(XDisplay::WaitFor([&] { return x.Windows("Zornik").size() == 2; }))
        << "no box for the bad time";
    x.Shot("picture-page-refused");
    EXPECT_TRUE(run.WaitFor([&] { return run.Errors().contains("„25:00“"); }, 10000))
        << run.Errors().toStdString();
    EXPECT_EQ(run.ReadSettings(), before);
    ASSERT_TRUE(x.Focus(x.Transient("Zornik")));
    ASSERT_TRUE(x.Keys({"Return"}));
    ASSERT_TRUE(XDisplay::WaitFor([&] { return x.Windows("Zornik").size() == 1; }));
    EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, DialogOptions, ::testing::Values(false, true),
                         WindowManagerNamed);
