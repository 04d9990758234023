// The built program, run as a process on the synthetic camera.
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/e2e/program_run.h"

namespace {
QStringList SettingsFor(const QString& folder, const QStringList& more = {}) {
    return QStringList{QStringLiteral("[SNIMKY]"),       QStringLiteral("Cesta=") + folder,
                       QStringLiteral("Jmeno=obrazek"),  QStringLiteral("Interval=1"),
                       QStringLiteral("JedenSnimek=1"),  QStringLiteral("SerieSnimku=1"),
                       QStringLiteral("[APP]"),          QStringLiteral("windows_top=120"),
                       QStringLiteral("windows_left=80")} +
           more;
}

QStringList InfoLines(const QString& folder) {
    QFile f(folder + QStringLiteral("/zornik.xml"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    return lines;
}
}  // namespace

// Snapshots at an interval of one second, the images and the info file, then SIGTERM: the
// position is stored and the program ends with status 0.
TEST(Program, SnapshotsThenSigtermStoresThePosition) {
    ProgramRun run;
    const QString folder = run.Root() + QStringLiteral("/snimky");
    ASSERT_TRUE(QDir().mkpath(folder));
    run.WriteSettings(SettingsFor(folder));
    run.Start();
    ASSERT_TRUE(run.WaitFor([&] { return ArchiveImages(folder).size() >= 3; }))
        << run.Errors().toStdString();

    QImageReader single(folder + QStringLiteral("/obrazek.jpg"));
    EXPECT_EQ(single.format(), QByteArray("jpeg"));
    EXPECT_EQ(single.size(), QSize(640, 480));
    const QString last = ArchiveImages(folder).last();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^obrazek-\\d{14}\\.jpg$")).match(last).hasMatch());

    const QStringList info = InfoLines(folder);
    ASSERT_EQ(info.size(), 11) << info.join('|').toStdString();  // ten lines, each with CR LF
    EXPECT_EQ(info[0], QStringLiteral("Zornik testovací kamera 1"));
    EXPECT_TRUE(info[2].startsWith(folder + QStringLiteral("\\obrazek-"))) << info[2].toStdString();
    EXPECT_EQ(info[3], QStringLiteral("obrazek"));
    EXPECT_EQ(info[5], QStringLiteral("640"));
    EXPECT_EQ(info[6], QStringLiteral("480"));
    EXPECT_EQ(info[7], QStringLiteral("JPEG"));
    EXPECT_EQ(info[8], QStringLiteral("archivovano"));
    EXPECT_EQ(info[9], QStringLiteral("1"));

    EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
    const QString ini = run.ReadSettings();
    EXPECT_TRUE(ini.contains(QStringLiteral("windows_top=120\r\n"))) << ini.toStdString();
    EXPECT_TRUE(ini.contains(QStringLiteral("windows_left=80\r\n"))) << ini.toStdString();
    EXPECT_TRUE(ini.contains(QStringLiteral("Interval=1\r\n")));
    EXPECT_FALSE(QFileInfo::exists(run.ProgramDir() + QStringLiteral("/Setting.ini")));
}

// A missing snapshot folder: the failure is reported (a box nobody answers here, and standard
// error), every tick tries again, and once the folder exists the snapshots land in it. SIGTERM
// closes the waiting box and ends the program.
TEST(Program, MissingSnapshotFolderIsReportedAndRetried) {
    ProgramRun run;
    const QString folder = run.Root() + QStringLiteral("/chybi");
    run.WriteSettings(SettingsFor(folder));
    run.Start();
    ASSERT_TRUE(run.WaitFor([&] {
        return run.Errors().count(QStringLiteral("Cannot create file")) >= 3;
    })) << run.Errors().toStdString();
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(run.WaitFor([&] { return QFileInfo(folder + "/obrazek.jpg").size() > 0; }))
        << run.Errors().toStdString();
    EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
    EXPECT_TRUE(run.ReadSettings().contains(QStringLiteral("windows_top=120\r\n")));
}

// The program's folder is read-only: the program runs, and at SIGTERM the position is written
// in place when the settings file itself is writable; when it is not, the write fails with its
// message on standard error (nobody can answer a box then) and the program ends all the same.
// Root ignores permissions, so as root the program runs as "nobody".
TEST(Program, ReadOnlyProgramFolderStillEnds) {
    for (const bool fileWritable : {false, true}) {
        SCOPED_TRACE(fileWritable);
        ProgramRun run;
        const QString folder = run.Root() + QStringLiteral("/snimky");
        const QString scratch = run.Root() + QStringLiteral("/scratch");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QDir().mkpath(scratch));
        run.WriteSettings({QStringLiteral("[SNIMKY]"), QStringLiteral("Cesta=") + folder,
                           QStringLiteral("Interval=1")});
        const QString settingsBefore = run.ReadSettings();
        for (const QString& dir : {run.Root(), folder, scratch}) chmod(qPrintable(dir), 0777);
        if (fileWritable)
            chmod(qPrintable(run.ProgramDir() + QStringLiteral("/setting.ini")), 0666);
        chmod(qPrintable(run.ProgramDir()), 0555);

        QProcessEnvironment env;
        env.insert(QStringLiteral("HOME"), scratch);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratch);
        env.insert(QStringLiteral("GST_REGISTRY"), scratch + QStringLiteral("/gst-registry.bin"));
        if (geteuid() == 0)
            run.Start(QStringLiteral("setpriv"),
                      {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                       QStringLiteral("--clear-groups"), run.ExePath()},
                      env);
        else
            run.Start(run.ExePath(), {}, env);
        ASSERT_TRUE(run.WaitFor([&] { return QFileInfo(folder + "/obrazek.jpg").size() > 0; }))
            << run.Errors().toStdString();
        EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
        if (fileWritable) {
            EXPECT_FALSE(run.Errors().contains(QStringLiteral("Unable to write to ")))
                << run.Errors().toStdString();
            EXPECT_TRUE(run.ReadSettings().startsWith(settingsBefore));
            EXPECT_TRUE(run.ReadSettings().contains(QStringLiteral("windows_left=")))
                << run.ReadSettings().toStdString();
        } else {
            EXPECT_TRUE(
                run.Errors().contains(QStringLiteral("Unable to write to ") + run.ProgramDir()))
                << run.Errors().toStdString();
            EXPECT_EQ(run.ReadSettings(), settingsBefore);
        }
        EXPECT_EQ(QDir(run.ProgramDir()).entryList(QDir::Files | QDir::Hidden).size(), 2)
            << "the program and its settings, nothing beside them";
        chmod(qPrintable(run.ProgramDir()), 0755);
    }
}

// Without a display the program says so instead of letting the toolkit abort.
TEST(Program, NoDisplayIsReportedClearly) {
    ProgramRun run;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(env);
    process.start(run.ExePath());
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(QString::fromLocal8Bit(process.readAllStandardError())
                    .contains(QStringLiteral("needs a display")));
}
