// Faults put in from outside, run in the built program without a display on the synthetic
// camera: the archive's limits across a clock step and a day limit beyond the calendar, links
// that someone else put into the snapshot folder, and a single image that can't be written.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/common/resource_limits.h"
#include "tests/e2e/program_run.h"

namespace {

const QString kBase = QStringLiteral("obrazek");

// A program run headless on the folder "snimky" of its own root, one snapshot a second.
struct FolderRun {
    ProgramRun run;
    QString folder = run.Root() + "/snimky";

    FolderRun() { QDir().mkpath(folder); }
    void Start(const QStringList& keys, const QProcessEnvironment& env = {}) {
        run.WriteSettings(
            QStringList{"[SNIMKY]", "Cesta=" + folder, "Jmeno=" + kBase, "Interval=1"} + keys +
            QStringList{"[KAMERA]", "Index=0"});
        run.StartWithoutDisplay(run.ExePath(), {"--headless"}, env);
    }
    QString File(const QString& name) const { return folder + '/' + name; }
    // The program's archive images: regular files of its archive names, oldest name first.
    QStringList Archive() const {
        static const QRegularExpression ours("^obrazek-\\d{14}(-\\d+)?\\.jpg$");
        QStringList names;
        for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files, QDir::Name))
            if (!f.isSymLink() && ours.match(f.fileName()).hasMatch()) names << f.fileName();
        return names;
    }
    // Waits for the condition while recording each archive image in the order it appeared.
    bool WaitFor(QStringList& seen, const std::function<bool()>& condition, int ms = 60000) {
        return run.WaitFor(
            [&] {
                for (const QString& n : Archive())
                    if (!seen.contains(n)) seen << n;
                return condition();
            },
            ms);
    }
};

void Plant(const QString& path, const QByteArray& bytes = "planted") {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QString ArchiveTime(const QDateTime& t) { return t.toString(QStringLiteral("yyyyMMddHHmmss")); }

// The library that shifts the wall clock of the program it is loaded into, or empty.
QString FakeTimeLibrary() {
    const QStringList dirs =
        QDir(QStringLiteral("/usr/lib")).entryList({QStringLiteral("*-linux-gnu")}, QDir::Dirs);
    QStringList candidates;
    for (const QString& d : dirs) candidates << "/usr/lib/" + d + "/faketime/libfaketime.so.1";
    candidates << QStringLiteral("/usr/lib/faketime/libfaketime.so.1");
    for (const QString& c : candidates)
        if (QFileInfo::exists(c)) return c;
    return {};
}

// A day limit beyond the calendar (the cut-off date would lie before the year 1) is no limit:
// nothing of the archive goes, however old.
TEST(SnapshotFaults, ADayLimitBeyondTheCalendarKeepsTheArchive) {
    FolderRun r;
    const QStringList old{"obrazek-19991231235959.jpg", "obrazek-20200101000000.jpg",
                          "obrazek-20200101000000-2.jpg"};
    for (const QString& n : old) Plant(r.File(n));
    r.Start({"JedenSnimek=0", "SerieSnimku=1", "ArchivMaxDni=2147483647"});
    QStringList seen;
    ASSERT_TRUE(r.WaitFor(seen, [&] { return seen.size() >= old.size() + 4; }))
        << r.run.Errors().toStdString();
    EXPECT_EQ(r.run.Terminate(), 0) << r.run.Errors().toStdString();
    for (const QString& n : seen) EXPECT_TRUE(QFile::exists(r.File(n))) << n.toStdString();
}

// The wall clock goes back an hour while the program runs (summer time ends, or the time is
// set) with at most five archive images: the five it saved last are the ones kept, and an
// earlier run's image named in the future goes first. The clock is shifted by a library
// loaded into the program; the clock it orders its own images by is left as it is.
TEST(SnapshotFaults, AfterTheClockWentBackTheFiveImagesSavedLastAreKept) {
    const QString library = FakeTimeLibrary();
    if (library.isEmpty()) GTEST_SKIP() << "libfaketime is not installed";
    FolderRun r;
    const QString future = QStringLiteral("obrazek-20991231235959.jpg");
    Plant(r.File(future));
    const QString shift = r.run.Root() + "/faketime.rc";
    Plant(shift, "+0\n");
    QProcessEnvironment env;
    env.insert("LD_PRELOAD", library);
    env.insert("FAKETIME_TIMESTAMP_FILE", shift);
    env.insert("FAKETIME_CACHE_DURATION", "1");
    env.insert("FAKETIME_DONT_FAKE_MONOTONIC", "1");
    // A sanitizer build wants its runtime first; the preloaded library comes before it here.
    const QString asan = qEnvironmentVariable("ASAN_OPTIONS");
    env.insert("ASAN_OPTIONS", (asan.isEmpty() ? asan : asan + ':') + "verify_asan_link_order=0");
    r.Start({"JedenSnimek=0", "SerieSnimku=1", "ArchivMaxSouboru=5"}, env);

    QStringList seen;
    ASSERT_TRUE(r.WaitFor(seen, [&] { return seen.size() >= 5; })) << r.run.Errors().toStdString();
    Plant(shift, "-3600\n");
    const QString before = seen.last();
    // The names fall back by an hour, and seven images are saved after the step.
    ASSERT_TRUE(r.WaitFor(seen,
                          [&] {
                              const qsizetype step = seen.indexOf(before) + 1;
                              return seen.size() >= step + 7 && seen.last() < before;
                          }))
        << r.run.Errors().toStdString() << seen.join(' ').toStdString();
    EXPECT_EQ(r.run.Terminate(), 0) << r.run.Errors().toStdString();
    // Images saved after the last look: the newest five of all are what the folder holds.
    for (const QString& n : r.Archive())
        if (!seen.contains(n)) seen << n;
    QStringList lastFive = seen.mid(seen.size() - 5);
    lastFive.sort();
    EXPECT_EQ(r.Archive().join(' ').toStdString(), lastFive.join(' ').toStdString())
        << "saved in this order: " << seen.join(' ').toStdString();
    EXPECT_FALSE(QFile::exists(r.File(future)));
}

// Links that someone else put into the folder: the info file replaces its link as a name, the
// archive images pass by links at their names (dangling, or to a user's file) under the next
// name, and the single image replaces a link of another user. The files they point to stay
// as they were, with their modes; nothing is created at a dangling link's target.
TEST(SnapshotFaults, PlantedLinksAreNeverWrittenThrough) {
    FolderRun r;
    const QString home = r.run.Root() + "/home";
    ASSERT_TRUE(QDir().mkpath(home));
    const QString bashrc = home + "/.bashrc";
    Plant(bashrc, "alias ls='ls -l'\n");
    ASSERT_EQ(chmod(QFile::encodeName(bashrc).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(bashrc, r.File("zornik.xml")));
    // Every archive name of the next two minutes: a dangling link into a missing folder, or
    // a link to the user's file.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList planted;
    for (int s = 0; s < 120; ++s) {
        const QString name = kBase + '-' + ArchiveTime(now.addSecs(s)) + ".jpg";
        ASSERT_TRUE(QFile::link(s % 2 ? bashrc : r.run.Root() + "/chybi/x.jpg", r.File(name)));
        planted << name;
    }
    // Only root can give a link to another user; as anyone else the single image is off.
    const bool stranger = geteuid() == 0;
    if (stranger) {
        ASSERT_TRUE(QFile::link(bashrc, r.File("obrazek.jpg")));
        ASSERT_EQ(lchown(QFile::encodeName(r.File("obrazek.jpg")).constData(), 12345, 12345), 0);
    }
    r.Start({stranger ? "JedenSnimek=1" : "JedenSnimek=0", "SerieSnimku=1"});
    QStringList seen;
    ASSERT_TRUE(r.WaitFor(seen, [&] { return seen.size() >= 5; })) << r.run.Errors().toStdString();
    EXPECT_EQ(r.run.Terminate(), 0) << r.run.Errors().toStdString();

    static const QRegularExpression nextName("-\\d+\\.jpg$");
    for (const QString& n : seen) EXPECT_TRUE(nextName.match(n).hasMatch()) << n.toStdString();
    for (const QString& n : planted)
        EXPECT_TRUE(QFileInfo(r.File(n)).isSymLink()) << n.toStdString();
    EXPECT_FALSE(QFileInfo(r.File("zornik.xml")).isSymLink());
    EXPECT_TRUE(QFile(r.File("zornik.xml")).size() > 0);
    if (stranger) {
        EXPECT_FALSE(QFileInfo(r.File("obrazek.jpg")).isSymLink());
        EXPECT_GT(QFile(r.File("obrazek.jpg")).size(), 1000);
    }
    QFile target(bashrc);
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), "alias ls='ls -l'\n");
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(bashrc).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{".bashrc"});
    EXPECT_FALSE(QFileInfo::exists(r.run.Root() + "/chybi"));
    EXPECT_FALSE(r.run.Errors().contains("Cannot create file")) << r.run.Errors().toStdString();
}

// The single image can't be written: a link onto a disk that is gone or full, or a FIFO in
// its place (never replaced, never opened). Every archive image is saved all the same, the
// failure is not written at every snapshot, and the info file describes the archive image. A
// full disk's message ends with the system's reason.
TEST(SnapshotFaults, ASingleImageThatCannotBeWrittenLeavesTheArchiveImage) {
    enum class Fault { MissingDisk, Fifo, FullDisk };  // the one that needs root last
    for (const Fault fault : {Fault::MissingDisk, Fault::Fifo, Fault::FullDisk}) {
        SCOPED_TRACE(static_cast<int>(fault));
        FolderRun r;
        const QString single = r.File("obrazek.jpg");
        QString target = r.run.Root() + "/odpojeny/kamera.jpg";
        // The path as the system knows it, then the system's reason.
        QString message = "Zornik: Cannot create file " + r.folder + "/obrazek.jpg: " +
                          (fault == Fault::MissingDisk ? "No such file or directory\n" : "");
        std::optional<SmallFileSystem> disk;
        if (fault == Fault::FullDisk) {
            disk.emplace("size=8k");
            if (!disk->Mounted()) GTEST_SKIP() << "mounting a file system needs root";
            QFile filler(disk->Path() + "/vypln");
            ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
            while (filler.write(QByteArray(4096, 'x')) > 0 && filler.flush()) {
            }
            target = disk->Path() + "/kamera.jpg";
            message = "Zornik: I/O error 112: No space left on device\n";
        }
        if (fault == Fault::Fifo)
            ASSERT_EQ(mkfifo(QFile::encodeName(single).constData(), 0644), 0);
        else
            ASSERT_TRUE(QFile::link(target, single));
        QProcessEnvironment env;
        env.insert("LC_ALL", "C.UTF-8");  // the system's reason in English
        r.Start({"JedenSnimek=1", "SerieSnimku=1"}, env);
        QStringList seen;
        ASSERT_TRUE(r.WaitFor(seen, [&] { return seen.size() >= 4; }))
            << r.run.Errors().toStdString();
        EXPECT_EQ(r.run.Terminate(), 0) << r.run.Errors().toStdString();

        // Once for the first snapshot at the camera's start, once as the timed ones begin:
        // not at every snapshot.
        const qsizetype reports = r.run.Errors().count(message);
        EXPECT_GE(reports, 1) << r.run.Errors().toStdString();
        EXPECT_LE(reports, 2) << r.run.Errors().toStdString();
        QFile info(r.File("zornik.xml"));
        ASSERT_TRUE(info.open(QIODevice::ReadOnly));
        const QString described = QString::fromUtf8(info.readAll()).split("\r\n").value(2);
        EXPECT_TRUE(described.startsWith(r.folder + "\\obrazek-")) << described.toStdString();
        struct stat st {};
        ASSERT_EQ(lstat(QFile::encodeName(single).constData(), &st), 0);
        EXPECT_TRUE(fault == Fault::Fifo ? S_ISFIFO(st.st_mode) : S_ISLNK(st.st_mode));
        EXPECT_FALSE(QFileInfo::exists(target));
    }
}

}  // namespace
