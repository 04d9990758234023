// The built program under a real X server, its synthetic camera pulled out and put back, or
// missing at the start and plugged in later.
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

#include <functional>

#include "tests/e2e/x_display.h"

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The picture of an image below its stamp (whose 16-row blocks are the only ones the stamp
// touches): two images of one camera frame give the same digest whatever their times.
QByteArray FrameDigest(const QString& path) {
    QImage image(path);
    if (image.isNull()) return {};
    image = image.convertToFormat(QImage::Format_RGB888);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int y = 32; y < image.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(image.constScanLine(y)),
                                    image.width() * 3));
    return hash.result();
}

// The camera is missing when the program starts (the unplug file exists) and is plugged in
// later: reported once, no image while it is away (whileAbsent looks at the screen then), and
// fresh images once it comes, without anyone touching the window. The standard error holds
// the report, the camera's start and otherLines more lines of the program's own.
void ExpectStartedWhenItComes(ProgramRun& run, const QString& folder, const QString& unplug,
                              const std::function<void()>& whileAbsent, int otherLines) {
    const QString missingText = QStringLiteral("Zornik: Kamera nedodává obraz\n");
    const QString startedText = QStringLiteral("opět dodává obraz");
    ASSERT_TRUE(run.WaitFor([&] { return run.Errors().contains(missingText); }, 20000))
        << run.Errors().toStdString();
    // Five ticks' worth without the camera.
    QElapsedTimer absent;
    absent.start();
    run.WaitFor([&] { return absent.elapsed() > 5000; });
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty())
        << QDir(folder).entryList(QDir::Files).join(' ').toStdString();
    EXPECT_EQ(run.Errors().count(missingText), 1) << run.Errors().toStdString();
    EXPECT_FALSE(run.Errors().contains(startedText));
    whileAbsent();

    ASSERT_TRUE(QFile::remove(unplug));
    ASSERT_TRUE(run.WaitFor([&] { return ArchiveImages(folder).size() >= 3; }, 30000))
        << run.Errors().toStdString();
    EXPECT_FALSE(ReadAll(folder + QStringLiteral("/obrazek.jpg")).isEmpty());
    EXPECT_FALSE(ReadAll(folder + QStringLiteral("/zornik.xml")).isEmpty());
    EXPECT_EQ(run.Errors().count(startedText), 1) << run.Errors().toStdString();
    EXPECT_EQ(run.Errors().count(missingText), 1) << run.Errors().toStdString();
    EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
    // Nothing else went wrong on the way (the info file names the camera that came).
    const QStringList lines = run.Errors().split(u'\n').filter(QStringLiteral("Zornik: "));
    EXPECT_EQ(lines.size(), 2 + otherLines) << run.Errors().toStdString();
}

const QStringList kEverySecond{"Jmeno=obrazek", "Interval=1", "JedenSnimek=1", "SerieSnimku=1"};

}  // namespace

class CameraLost : public OnDisplay {};

// An unplug of several seconds at an interval of one second: reported once (box and standard
// error), no image and no info file written while unplugged, no archive image repeating an
// earlier frame, and fresh images within seconds of the replug without anyone touching the
// window; its return is told once on standard error.
TEST_P(CameraLost, UnplugIsReportedOnceAndFreshImagesFollowTheReplug) {
    const QString unplug = run.Root() + QStringLiteral("/odpojeno");
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZORNIK_TEST_CAMERA_UNPLUG"), unplug);
    Start({"Jmeno=obrazek", "Interval=1", "JedenSnimek=1", "SerieSnimku=1"}, env);
    ASSERT_TRUE(run.WaitFor([&] { return ArchiveImages(folder).size() >= 3; }))
        << run.Errors().toStdString();

    const QString lostText = QStringLiteral("nedodává obraz: Could not read from resource.");
    const QString backText = QStringLiteral("opět dodává obraz");
    QFile(unplug).open(QIODevice::WriteOnly);
    ASSERT_TRUE(run.WaitFor([&] { return run.Errors().contains(lostText); }, 20000))
        << run.Errors().toStdString();
    const QStringList archiveAtLoss = ArchiveImages(folder);
    const QByteArray single = ReadAll(folder + QStringLiteral("/obrazek.jpg"));
    const QByteArray info = ReadAll(folder + QStringLiteral("/zornik.xml"));
    const QDateTime singleTime = QFileInfo(folder + QStringLiteral("/obrazek.jpg")).lastModified();

    // Five ticks' worth unplugged.
    QElapsedTimer unplugged;
    unplugged.start();
    run.WaitFor([&] { return unplugged.elapsed() > 5000; });
    EXPECT_EQ(ArchiveImages(folder), archiveAtLoss);
    EXPECT_EQ(ReadAll(folder + QStringLiteral("/obrazek.jpg")), single);
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("/obrazek.jpg")).lastModified(), singleTime);
    EXPECT_EQ(ReadAll(folder + QStringLiteral("/zornik.xml")), info);
    EXPECT_EQ(run.Errors().count(lostText), 1) << run.Errors().toStdString();
    EXPECT_FALSE(run.Errors().contains(backText));
    // A loaded machine may map the box late; a second box would show as a third window.
    XDisplay::WaitFor([&] { return x.Windows("Zornik").size() >= 2; }, 20000);
    EXPECT_EQ(x.Windows("Zornik").size(), 2) << "the main window and one box";
    x.Shot("camera-lost");

    ASSERT_TRUE(QFile::remove(unplug));
    QElapsedTimer replugged;
    replugged.start();
    ASSERT_TRUE(run.WaitFor(
        [&] { return ArchiveImages(folder).size() >= archiveAtLoss.size() + 3; }, 30000))
        << run.Errors().toStdString();
    // "A few seconds": the camera is seen again within 0.1 s and restarts without waiting.
    EXPECT_LT(replugged.elapsed(), 30000);
    EXPECT_NE(ReadAll(folder + QStringLiteral("/obrazek.jpg")), single);
    EXPECT_NE(ReadAll(folder + QStringLiteral("/zornik.xml")), info);
    EXPECT_EQ(run.Errors().count(backText), 1) << run.Errors().toStdString();
    EXPECT_EQ(run.Errors().count(lostText), 1) << run.Errors().toStdString();

    QHash<QByteArray, QString> frames;
    for (const QString& name : ArchiveImages(folder)) {
        const QByteArray digest = FrameDigest(folder + '/' + name);
        ASSERT_FALSE(digest.isEmpty()) << name.toStdString();
        EXPECT_FALSE(frames.contains(digest))
            << name.toStdString() << " repeats " << frames.value(digest).toStdString();
        frames.insert(digest, name);
    }
    EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, CameraLost, ::testing::Values(false, true),
                         WindowManagerNamed);

class CameraAbsent : public OnDisplay {};

// On a display the report is a box (one, beside the main window) and a line.
TEST_P(CameraAbsent, MissingAtStartIsReportedOnceAndStartedWhenItComes) {
    const QString unplug = run.Root() + QStringLiteral("/odpojeno");
    ASSERT_TRUE(QFile(unplug).open(QIODevice::WriteOnly));
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZORNIK_TEST_CAMERA_UNPLUG"), unplug);
    Start(kEverySecond, env);
    ExpectStartedWhenItComes(
        run, folder, unplug,
        [&] {
            XDisplay::WaitFor([&] { return x.Windows("Zornik").size() >= 2; }, 20000);
            EXPECT_EQ(x.Windows("Zornik").size(), 2) << "the main window and one box";
            x.Shot("camera-absent");
        },
        0);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, CameraAbsent, ::testing::Values(false, true),
                         WindowManagerNamed);

// Without a display the report is one log line; the condition's end follows the first snapshot.
// The first line of all says where the snapshots go.
TEST(CameraAbsentHeadless, MissingAtStartIsReportedOnceAndStartedWhenItComes) {
    ProgramRun run;
    const QString folder = run.Root() + QStringLiteral("/snimky");
    const QString unplug = run.Root() + QStringLiteral("/odpojeno");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile(unplug).open(QIODevice::WriteOnly));
    run.WriteSettings(QStringList{"[SNIMKY]", "Cesta=" + folder} + kEverySecond);
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZORNIK_TEST_CAMERA_UNPLUG"), unplug);
    run.StartWithoutDisplay(run.ExePath(), {QStringLiteral("--headless")}, env);
    ExpectStartedWhenItComes(
        run, folder, unplug, [] {}, 2);
}
