// The settings dialog's "Obraz…" page in the built program on a real X server, with the
// synthetic camera running: a control moved shows in the next snapshots at once, OK stores it,
// Storno puts back what the camera had, "Výchozí" resets every control.
#include <gtest/gtest.h>

#include "tests/e2e/jpeg_luminance.h"
#include "tests/e2e/x_display.h"

namespace {

class PictureControls : public OnDisplay {
  protected:
    // The settings dialog, then its "Obraz…" page with the keyboard focus; empty on failure.
    QString OpenPage(const QString& window) {
        std::string failure;
        dialog = x.OpenSettingsDialog(window, XDisplay::MenuBy::ShiftF10, &failure);
        EXPECT_FALSE(dialog.isEmpty()) << failure;
        // "Obraz…" stands left of OK, on its line.
        if (dialog.isEmpty() || !x.Focus(dialog) || !x.Click(dialog, 40, 619, 1)) return {};
        const QString page = x.WaitForWindow(QStringLiteral("Obraz"));
        return x.Focus(page) ? page : QString();
    }
    void CloseDialog() {
        ASSERT_TRUE(x.Focus(dialog));
        ASSERT_TRUE(x.Keys({"Escape"}));
        ASSERT_TRUE(XDisplay::WaitFor([&] { return x.Windows(SettingsTitle).isEmpty(); }));
    }

    QString dialog;
};

const QString kStored = QStringLiteral("[OVLADANI zornik-synthetic-0]\r\n0x00980900=255\r\n");

}  // namespace

TEST_P(PictureControls, LiveChangeStoredRestoredAndReset) {
    Start({"Interval=1", "JedenSnimek=1", "SerieSnimku=0", "[KAMERA]", "Index=0", "Filter=0"});
    const QString window = MainWindow();
    ASSERT_FALSE(window.isEmpty()) << run.Errors().toStdString();
    SnapshotLuminance snapshots(run, folder);
    const double plain = snapshots.Next();
    ASSERT_GE(plain, 0) << run.Errors().toStdString();

    // The brightness slider has the focus: at its end, the camera's next pictures are brighter
    // while the page is still open; OK stores it.
    QString page = OpenPage(window);
    ASSERT_FALSE(page.isEmpty()) << run.Errors().toStdString();
    ASSERT_TRUE(x.Keys({"End"}));
    EXPECT_GT(snapshots.Next(), plain + 60);
    x.Shot("picture-controls");
    ASSERT_TRUE(x.Keys({"Return"}));
    ASSERT_TRUE(XDisplay::WaitFor([&] { return x.Windows(QStringLiteral("Obraz")).isEmpty(); }));
    EXPECT_TRUE(run.ReadSettings().contains(kStored)) << run.ReadSettings().toStdString();
    CloseDialog();
    const QString stored = run.ReadSettings();

    // "Výchozí", then Storno: the camera has its stored brightness again, the file is as it was.
    page = OpenPage(window);
    ASSERT_FALSE(page.isEmpty());
    ASSERT_TRUE(x.Keys({"alt+v"}));
    EXPECT_LT(snapshots.Next(), plain + 30);
    ASSERT_TRUE(x.Keys({"Escape"}));
    ASSERT_TRUE(XDisplay::WaitFor([&] { return x.Windows(QStringLiteral("Obraz")).isEmpty(); }));
    EXPECT_GT(snapshots.Next(), plain + 60);
    EXPECT_EQ(run.ReadSettings(), stored);
    CloseDialog();

    // "Výchozí", then OK: the camera's section loses its line.
    page = OpenPage(window);
    ASSERT_FALSE(page.isEmpty());
    ASSERT_TRUE(x.Keys({"alt+v", "Return"}));
    ASSERT_TRUE(XDisplay::WaitFor([&] { return x.Windows(QStringLiteral("Obraz")).isEmpty(); }));
    EXPECT_FALSE(run.ReadSettings().contains(QStringLiteral("0x00980900")))
        << run.ReadSettings().toStdString();
    CloseDialog();
    EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, PictureControls, ::testing::Values(false, true),
                         WindowManagerNamed);
