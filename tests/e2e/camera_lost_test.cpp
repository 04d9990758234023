// The built program under a real X server, its synthetic camera pulled out and put back.
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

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
