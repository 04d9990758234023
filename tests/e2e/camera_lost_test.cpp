// The built program under a real X server, its synthetic camera pulled out and put back, or
// missing at the start and plugged in later.
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

#include <optional>

#include "tests/e2e/program_run.h"
#include "tests/e2e/x_display.h"

namespace {

QStringList ArchiveImages(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("obrazek-*.jpg")}, QDir::Files, QDir::Name);
}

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

}  // namespace

class CameraLost : public ::testing::TestWithParam<bool> {};  // with a window manager or not

// An unplug of several seconds at an interval of one second: reported once (box and standard
// error), no image and no info file written while unplugged, no archive image repeating an
// earlier frame, and fresh images within seconds of the replug without anyone touching the
// window; its return is told once on standard error.
TEST_P(CameraLost, UnplugIsReportedOnceAndFreshImagesFollowTheReplug) {
    XDisplay x(GetParam());
    ASSERT_TRUE(x.Ready()) << "Xvfb did not start";
    ProgramRun run;
    const QString folder = run.Root() + QStringLiteral("/snimky");
    const QString unplug = run.Root() + QStringLiteral("/odpojeno");
    ASSERT_TRUE(QDir().mkpath(folder));
    run.WriteSettings({QStringLiteral("[SNIMKY]"), QStringLiteral("Cesta=") + folder,
                       QStringLiteral("Jmeno=obrazek"), QStringLiteral("Interval=1"),
                       QStringLiteral("JedenSnimek=1"), QStringLiteral("SerieSnimku=1")});
    QProcessEnvironment env = x.ProgramEnvironment();
    env.insert(QStringLiteral("ZORNIK_TEST_CAMERA_UNPLUG"), unplug);
    run.Start(run.ExePath(), {}, env);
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
    EXPECT_EQ(x.Windows(QStringLiteral("Zornik")).size(), 2) << "the main window and one box";
    const QString shots = QString::fromLocal8Bit(qgetenv("ZORNIK_SHOT_DIR"));
    if (!shots.isEmpty())
        x.Screenshot(shots + (GetParam() ? QStringLiteral("/camera-lost-openbox.png")
                                         : QStringLiteral("/camera-lost-bare.png")));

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
                         [](const auto& info) {
                             return info.param ? std::string("Openbox") : std::string("Bare");
                         });

enum class Mode { Bare, Openbox, Headless };
class CameraAbsent : public ::testing::TestWithParam<Mode> {};

// The camera is not there when the program starts (a USB camera that comes a few seconds after
// a reboot): reported once (box and standard error; one log line headless), no image while it
// is away, and fresh images once it comes, without anyone touching the window.
TEST_P(CameraAbsent, MissingAtStartIsReportedOnceAndStartedWhenItComes) {
    const bool headless = GetParam() == Mode::Headless;
    std::optional<XDisplay> x;
    if (!headless) {
        x.emplace(GetParam() == Mode::Openbox);
        ASSERT_TRUE(x->Ready()) << "Xvfb did not start";
    }
    ProgramRun run;
    const QString folder = run.Root() + QStringLiteral("/snimky");
    const QString unplug = run.Root() + QStringLiteral("/odpojeno");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile(unplug).open(QIODevice::WriteOnly));
    run.WriteSettings({QStringLiteral("[SNIMKY]"), QStringLiteral("Cesta=") + folder,
                       QStringLiteral("Jmeno=obrazek"), QStringLiteral("Interval=1"),
                       QStringLiteral("JedenSnimek=1"), QStringLiteral("SerieSnimku=1")});
    QProcessEnvironment env = headless ? QProcessEnvironment() : x->ProgramEnvironment();
    env.insert(QStringLiteral("ZORNIK_TEST_CAMERA_UNPLUG"), unplug);
    if (headless)
        run.StartWithoutDisplay(run.ExePath(), {QStringLiteral("--headless")}, env);
    else
        run.Start(run.ExePath(), {}, env);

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
    if (x) {
        EXPECT_EQ(x->Windows(QStringLiteral("Zornik")).size(), 2) << "the main window, one box";
        const QString shots = QString::fromLocal8Bit(qgetenv("ZORNIK_SHOT_DIR"));
        if (!shots.isEmpty())
            x->Screenshot(shots + (GetParam() == Mode::Openbox
                                       ? QStringLiteral("/camera-absent-openbox.png")
                                       : QStringLiteral("/camera-absent-bare.png")));
    }

    ASSERT_TRUE(QFile::remove(unplug));
    ASSERT_TRUE(run.WaitFor([&] { return ArchiveImages(folder).size() >= 3; }, 30000))
        << run.Errors().toStdString();
    EXPECT_FALSE(ReadAll(folder + QStringLiteral("/obrazek.jpg")).isEmpty());
    EXPECT_FALSE(ReadAll(folder + QStringLiteral("/zornik.xml")).isEmpty());
    EXPECT_EQ(run.Errors().count(startedText), 1) << run.Errors().toStdString();
    EXPECT_EQ(run.Errors().count(missingText), 1) << run.Errors().toStdString();
    EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
    // Nothing else went wrong on the way (the info file names the camera that came).
    const QStringList reports = run.Errors().split(u'\n').filter(QStringLiteral("Zornik: "));
    EXPECT_EQ(reports.size(), 2 + (headless ? 1 : 0)) << run.Errors().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Display, CameraAbsent,
                         ::testing::Values(Mode::Bare, Mode::Openbox, Mode::Headless),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Mode::Bare:
                                     return std::string("Bare");
                                 case Mode::Openbox:
                                     return std::string("Openbox");
                                 case Mode::Headless:
                                     break;
                             }
                             return std::string("Headless");
                         });
