// The program without a display runs the station alone: no widget library and no stand-in
// display in the process, and still the snapshots, a lost camera and a folder held by another
// copy, in the user's language.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include "tests/e2e/program_run.h"

namespace {
// The shared objects the process has mapped.
QString MappedFiles(qint64 pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) ? QString::fromUtf8(maps.readAll()) : QString();
}
}  // namespace

TEST(HeadlessCore, MapsNoWidgetsNorDisplayAndReportsInEnglish) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    ProgramRun run, other;
    const QString folder = run.Root() + QStringLiteral("/snimky");
    const QString unplug = run.Root() + QStringLiteral("/odpojeno");
    env.insert(QStringLiteral("ZORNIK_TEST_CAMERA_UNPLUG"), unplug);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QStringList settings = {QStringLiteral("[SNIMKY]"), QStringLiteral("Cesta=") + folder,
                                  QStringLiteral("Interval=1"), QStringLiteral("JedenSnimek=1"),
                                  QStringLiteral("SerieSnimku=1")};
    run.WriteSettings(settings);
    other.WriteSettings(settings);

    run.StartWithoutDisplay(run.ExePath(), {QStringLiteral("--headless")}, env);
    ASSERT_TRUE(run.WaitFor([&] { return ArchiveImages(folder).size() >= 2; }))
        << run.Errors().toStdString();
    const QString maps = MappedFiles(run.Process().processId());
    ASSERT_TRUE(maps.contains(QStringLiteral("libQt6Core"))) << maps.toStdString();
    EXPECT_FALSE(maps.contains(QStringLiteral("libQt6Widgets"))) << maps.toStdString();
    EXPECT_FALSE(maps.contains(QStringLiteral("libqoffscreen"))) << maps.toStdString();
    EXPECT_FALSE(maps.contains(QStringLiteral("zornik-window"))) << maps.toStdString();

    // The camera pulled out: its loss, in English, and its return once it is back.
    ASSERT_TRUE(QFile(unplug).open(QIODevice::WriteOnly));
    const QString lost = QStringLiteral("Camera “Zornik testovací kamera 1” delivers no picture: ");
    ASSERT_TRUE(run.WaitFor([&] { return run.Errors().contains(lost); }))
        << run.Errors().toStdString();
    ASSERT_TRUE(QFile::remove(unplug));
    ASSERT_TRUE(run.WaitFor([&] {
        return run.Errors().contains(
            QStringLiteral("Camera “Zornik testovací kamera 1” delivers a picture again."));
    })) << run.Errors().toStdString();
    const qsizetype returned = ArchiveImages(folder).size();
    ASSERT_TRUE(run.WaitFor([&] { return ArchiveImages(folder).size() > returned; }))
        << run.Errors().toStdString();

    // A second copy on the same folder is refused there, once, in English.
    QProcessEnvironment plain;
    plain.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    other.StartWithoutDisplay(other.ExePath(), {QStringLiteral("--headless")}, plain);
    const QString held = QStringLiteral(
                             "Another running copy of Zornik saves its snapshots into "
                             "the folder %1;")
                             .arg(folder);
    ASSERT_TRUE(other.WaitFor([&] { return other.Errors().contains(held); }))
        << other.Errors().toStdString();
    EXPECT_FALSE(
        MappedFiles(other.Process().processId()).contains(QStringLiteral("libQt6Widgets")));

    EXPECT_EQ(other.Terminate(), 0) << other.Errors().toStdString();
    EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
    EXPECT_EQ(other.Errors().count(held), 1) << other.Errors().toStdString();
    for (const QString& errors : {run.Errors(), other.Errors()})
        EXPECT_FALSE(errors.contains(QStringLiteral("Kamera")) ||
                     errors.contains(QStringLiteral("složky")))
            << errors.toStdString();
}
