// The built program left to run by itself: crashes, second copies, signals and links lose
// nothing and leave nothing behind.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/e2e/program_run.h"

namespace {

QStringList Settings(const QString& folder, bool archive = true) {
    return {QStringLiteral("[SNIMKY]"), QStringLiteral("Cesta=") + folder,
            QStringLiteral("Interval=1"), QStringLiteral("JedenSnimek=1"),
            QStringLiteral("SerieSnimku=%1").arg(archive ? 1 : 0)};
}

// Each archive image by name, with the file it is (inode), so a replaced image shows.
QMap<QString, ino_t> ArchiveFiles(const QString& folder) {
    QMap<QString, ino_t> files;
    for (const QString& name : ArchiveImages(folder)) {
        struct stat st {};
        if (::stat(qPrintable(folder + u'/' + name), &st) == 0) files[name] = st.st_ino;
    }
    return files;
}

}  // namespace

// What a kill between writing and renaming leaves (a hidden image or info file in the snapshot
// folder, a settings file's temporary beside it) is gone after the next start; a young one,
// which a running copy may be writing, and the user's files stay, whatever they are called.
TEST(Unattended, LeftoversOfAKillAreGoneAfterTheNextStart) {
    ProgramRun run;
    const QString folder = run.Root() + QStringLiteral("/snimky");
    ASSERT_TRUE(QDir().mkpath(folder));
    run.WriteSettings(Settings(folder, false));
    const QStringList old = {folder + QStringLiteral("/.zornik-3fa9c01b.tmp"),
                             run.ProgramDir() + QStringLiteral("/.zornik-5e.tmp")};
    QStringList users = {folder + QStringLiteral("/poznamky.txt")};
    for (const char* name : {"setting.ini.backup", "setting.ini.old123", "Setting.ini.Qx7Lp2",
                             "kamera1.ini.zaloha", ".bashrc", ".abcdef"})
        users << run.ProgramDir() + u'/' + QString::fromLatin1(name);
    for (const QString& path : old + users) ASSERT_TRUE(PutOld(path, "half")) << path.toStdString();
    QFile young(folder + QStringLiteral("/.zornik-77.tmp"));
    ASSERT_TRUE(young.open(QIODevice::WriteOnly));
    young.close();

    run.Start();
    ASSERT_TRUE(run.WaitFor([&] { return QFileInfo(folder + "/obrazek.jpg").size() > 0; }))
        << run.Errors().toStdString();
    for (const QString& path : old) EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString& path : users)
        EXPECT_TRUE(QFileInfo::exists(path)) << "removed: " << path.toStdString();
    EXPECT_TRUE(QFileInfo::exists(young.fileName()));
    EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
}

// A second copy started on the same snapshot folder says so once and writes nothing there:
// every archive image of the first copy stays as it was written. When the first copy ends,
// the second takes the folder over.
TEST(Unattended, ASecondCopyOnTheSameFolderLosesNoArchiveImage) {
    ProgramRun first, second;
    const QString folder = first.Root() + QStringLiteral("/snimky");
    ASSERT_TRUE(QDir().mkpath(folder));
    first.WriteSettings(Settings(folder));
    second.WriteSettings(Settings(folder));
    first.Start();
    ASSERT_TRUE(first.WaitFor([&] { return ArchiveImages(folder).size() >= 2; }))
        << first.Errors().toStdString();

    second.Start();
    const QString inUse = QStringLiteral("jiná spuštěná kopie programu Zornik");
    ASSERT_TRUE(second.WaitFor([&] { return second.Errors().contains(inUse); }))
        << second.Errors().toStdString();
    const QMap<QString, ino_t> written = ArchiveFiles(folder);
    const qsizetype before = written.size();
    ASSERT_TRUE(first.WaitFor([&] { return ArchiveImages(folder).size() >= before + 3; }));
    second.Errors();
    EXPECT_EQ(second.Errors().count(inUse), 1) << second.Errors().toStdString();
    const QMap<QString, ino_t> now = ArchiveFiles(folder);
    for (auto it = written.begin(); it != written.end(); ++it)
        EXPECT_EQ(now.value(it.key()), it.value()) << "replaced: " << it.key().toStdString();

    EXPECT_EQ(first.Terminate(), 0) << first.Errors().toStdString();
    const qsizetype left = ArchiveImages(folder).size();
    ASSERT_TRUE(second.WaitFor([&] { return ArchiveImages(folder).size() >= left + 2; }))
        << second.Errors().toStdString();
    EXPECT_EQ(second.Terminate(), 0) << second.Errors().toStdString();
}

// Ctrl+C and a closed terminal end the program as SIGTERM does: camera stopped, position
// stored, status 0.
TEST(Unattended, SigintAndSighupStoreThePosition) {
    for (int sig : {SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        ProgramRun run;
        const QString folder = run.Root() + QStringLiteral("/snimky");
        ASSERT_TRUE(QDir().mkpath(folder));
        run.WriteSettings(Settings(folder, false));
        run.Start();
        ASSERT_TRUE(run.WaitFor([&] { return QFileInfo(folder + "/obrazek.jpg").size() > 0; }))
            << run.Errors().toStdString();
        EXPECT_EQ(run.EndBy(sig), 0) << run.Errors().toStdString();
        const QString ini = run.ReadSettings();
        EXPECT_TRUE(ini.contains(QStringLiteral("windows_top="))) << ini.toStdString();
        EXPECT_TRUE(ini.contains(QStringLiteral("windows_left="))) << ini.toStdString();
    }
}

// The single image made a symbolic link into a web server's folder: the link stays, and the
// file it points to is each new image.
TEST(Unattended, ASymbolicLinkAsTheSingleImageStaysALink) {
    ProgramRun run;
    const QString folder = run.Root() + QStringLiteral("/snimky");
    const QString web = run.Root() + QStringLiteral("/www");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir().mkpath(web));
    ASSERT_TRUE(QFile::link(QStringLiteral("../www/kamera.jpg"), folder + "/obrazek.jpg"));
    run.WriteSettings(Settings(folder, false));
    run.Start();
    ASSERT_TRUE(run.WaitFor([&] { return QFileInfo(web + "/kamera.jpg").size() > 0; }))
        << run.Errors().toStdString();
    const QDateTime first = QFileInfo(web + "/kamera.jpg").lastModified();
    ASSERT_TRUE(run.WaitFor([&] { return QFileInfo(web + "/kamera.jpg").lastModified() > first; }))
        << run.Errors().toStdString();
    EXPECT_TRUE(QFileInfo(folder + "/obrazek.jpg").isSymLink());
    EXPECT_EQ(QDir(web).entryList(QDir::Files | QDir::Hidden), QStringList{"kamera.jpg"});
    EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
}
