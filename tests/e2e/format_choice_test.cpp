// The format chosen in the settings is the one the program streams: each synthetic camera with
// each of its format lines gives snapshots of that format's size, in the info file and in the
// JPEG's own header.
#include <QFile>
#include <QImageReader>
#include <gtest/gtest.h>

#include "tests/e2e/program_run.h"

namespace {

QStringList InfoFileLines(const QString& folder) {
    QFile f(folder + QStringLiteral("/zornik.xml"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
}

TEST(ProgramFormats, EachFormatLineGivesSnapshotsOfItsSize) {
    struct Case {
        int camera;          // position in the camera list: the synthetic cameras 1, 2 and 3
        const char* filter;  // "KAMERA"/"Filter"; nullptr: the key is missing
        int width, height;
    };
    const Case cases[] = {
        {0, "0", 640, 480},
        {0, "1", 320, 240},
        {0, "2", 1280, 720},
        {1, "0", 1920, 1080},
        {1, "1", 1280, 720},
        // Camera 3 offers ranges: the largest size not above 1920 x 1080 of each.
        {2, "0", 1920, 1080},
        {2, "1", 1280, 960},
        // No choice, or a line the camera does not have: its first format.
        {1, "-1", 1920, 1080},
        {0, nullptr, 640, 480},
        {0, "7", 640, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "camera " << c.camera << " Filter " << (c.filter ? c.filter : "missing"));
        ProgramRun run;
        const QString folder = run.Root() + QStringLiteral("/snimky");
        ASSERT_TRUE(QDir().mkpath(folder));
        QStringList settings{
            QStringLiteral("[SNIMKY]"),      QStringLiteral("Cesta=") + folder,
            QStringLiteral("Jmeno=obrazek"), QStringLiteral("Interval=1"),
            QStringLiteral("JedenSnimek=1"), QStringLiteral("SerieSnimku=0"),
            QStringLiteral("[KAMERA]"),      QStringLiteral("Index=%1").arg(c.camera)};
        if (c.filter) settings << QStringLiteral("Filter=") + QString::fromLatin1(c.filter);
        run.WriteSettings(settings);
        run.Start();
        const QString image = folder + QStringLiteral("/obrazek.jpg");
        ASSERT_TRUE(run.WaitFor([&] {
            const QStringList info = InfoFileLines(folder);
            return info.size() == 11 && QImageReader(image).size().isValid();
        })) << run.Errors().toStdString();
        const QStringList info = InfoFileLines(folder);
        EXPECT_EQ(info[5], QString::number(c.width));
        EXPECT_EQ(info[6], QString::number(c.height));
        EXPECT_EQ(QImageReader(image).size(), QSize(c.width, c.height));
        // The negotiated format is logged.
        EXPECT_TRUE(run.Errors().contains(
            QStringLiteral("width=(int)%1, height=(int)%2").arg(c.width).arg(c.height)))
            << run.Errors().toStdString();
        EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
    }
}

}  // namespace
