// The time-lapse dialog in the built program on a real X server: it makes the video in the
// background while the snapshots go on, and Storno (Esc) leaves no file.
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "tests/e2e/timelapse_fixture.h"
#include "tests/e2e/x_display.h"

namespace {
const QString kTitle = QStringLiteral("Zornik - Časosběr");

class TimelapseDialogRun : public OnDisplay {
  protected:
    // The video's file: the default, in the home folder (there is no Videos folder).
    QString Video() const { return run.Root() + "/obrazek-casosber.webm"; }
    bool Writing() const {
        return !QDir(run.Root()).entryList({".zornik-*.tmp"}, QDir::Files | QDir::Hidden).isEmpty();
    }
    int CameraImages() const {
        return ArchiveImages(folder).filter(QRegularExpression("^obrazek-2026")).size();
    }
};
}  // namespace

TEST_P(TimelapseDialogRun, MakesTheVideoBesideTheSnapshotsAndStornoLeavesNoFile) {
    // An archive of an earlier year; the camera adds this year's images every second.
    constexpr int kOld = 300;
    for (int i = 0; i < kOld; ++i)
        PutArchiveImage(
            folder + QStringLiteral("/obrazek-2020010107%1.jpg").arg(i, 4, 10, QChar(u'0')), i);
    QProcessEnvironment home;
    home.insert("HOME", run.Root());
    Start({"Interval=1", "SerieSnimku=1", "[APP]", "windows_top=40", "windows_left=40"}, home);
    const QString window = MainWindow();
    ASSERT_FALSE(window.isEmpty()) << run.Errors().toStdString();

    ASSERT_TRUE(x.Focus(window));
    ASSERT_TRUE(x.Keys({"shift+F10"}));
    ASSERT_TRUE(XDisplay::WaitFor([&] { return !x.Menus().isEmpty(); }, 20000));
    ASSERT_TRUE(x.Keys({"Up", "Up", "Return"}));  // the item above "Nastaveni"
    const QString dialog = x.WaitForWindow(kTitle);
    ASSERT_FALSE(dialog.isEmpty()) << run.Errors().toStdString();
    x.Shot("timelapse-dialog");

    // Vytvořit, then Storno while the video is written.
    ASSERT_TRUE(x.Focus(dialog));
    ASSERT_TRUE(x.Keys({"Return"}));
    ASSERT_TRUE(XDisplay::WaitFor([&] { return Writing(); }, 60000)) << run.Errors().toStdString();
    const int before = CameraImages();
    EXPECT_TRUE(XDisplay::WaitFor([&] { return CameraImages() > before; }, 20000))
        << "no snapshot while the video was made";
    x.Shot("timelapse-running");
    ASSERT_TRUE(x.Focus(dialog));
    ASSERT_TRUE(x.Keys({"Escape"}));
    EXPECT_TRUE(XDisplay::WaitFor([&] { return !Writing(); }, 30000));
    EXPECT_FALSE(QFile::exists(Video()));
    EXPECT_FALSE(x.Windows(kTitle).isEmpty()) << "Storno while running closes nothing";
    x.Shot("timelapse-cancelled");

    // Vytvořit to its end: every image, the camera's included. Fewer old images, so a niced
    // run on a loaded machine ends in time.
    constexpr int kKept = 20;
    for (int i = kKept; i < kOld; ++i)
        QFile::remove(folder +
                      QStringLiteral("/obrazek-2020010107%1.jpg").arg(i, 4, 10, QChar(u'0')));
    ASSERT_TRUE(x.Focus(dialog));
    ASSERT_TRUE(x.Keys({"Return"}));
    const bool written = XDisplay::WaitFor([&] { return QFile::exists(Video()); }, 400000);
    x.Shot("timelapse-done");
    ASSERT_TRUE(written) << run.Errors().toStdString();
    const VideoFacts facts = DecodeVideo(Video());
    EXPECT_TRUE(facts.complete);
    EXPECT_GT(facts.frames, kKept);
    EXPECT_EQ(facts.width, 640);
    ASSERT_TRUE(x.Focus(dialog));
    ASSERT_TRUE(x.Keys({"Escape"}));
    EXPECT_TRUE(XDisplay::WaitFor([&] { return x.Windows(kTitle).isEmpty(); }));
    EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, TimelapseDialogRun, ::testing::Values(false, true),
                         WindowManagerNamed);
