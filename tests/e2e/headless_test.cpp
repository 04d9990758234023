// The command line and the program without a display, run as a process.
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/e2e/program_run.h"

namespace {
const QStringList Headless{QStringLiteral("--headless")};

QStringList SettingsFor(const QString& folder, int camera = 0) {
    return {QStringLiteral("[SNIMKY]"),   QStringLiteral("Cesta=") + folder,
            QStringLiteral("Interval=1"), QStringLiteral("SerieSnimku=1"),
            QStringLiteral("[KAMERA]"),   QStringLiteral("Index=%1").arg(camera)};
}

void WriteFile(const QString& path, const QStringList& lines) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

QString ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

int ArchiveCount(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("obrazek-*.jpg")}, QDir::Files).size();
}

QString CameraOf(const QString& folder) {
    return ReadFile(folder + QStringLiteral("/zornik.xml")).section(QStringLiteral("\r\n"), 0, 0);
}

// Every file below dir, for showing that a run wrote nothing.
QStringList FilesBelow(const QString& dir) {
    QStringList files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    files.sort();
    return files;
}

// Root ignores permission bits: the program then runs as "nobody", for whom they hold.
void StartUnprivileged(ProgramRun& run, const QStringList& args, const QProcessEnvironment& env) {
    if (geteuid() == 0)
        run.StartWithoutDisplay(
            QStringLiteral("setpriv"),
            QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                        QStringLiteral("--clear-groups"), run.ExePath()} +
                args,
            env);
    else
        run.StartWithoutDisplay(run.ExePath(), args, env);
}
}  // namespace

// --help and --version print and end with 0, without any display and without writing a file;
// an option or an argument the program does not know prints the usage on standard error and
// ends with 2.
TEST(CommandLine, HelpVersionAndWrongArguments) {
    ProgramRun run;
    const QString home = run.Root() + QStringLiteral("/home");
    ASSERT_TRUE(QDir().mkpath(home));
    const QStringList before = FilesBelow(run.Root());
    struct Case {
        QStringList args;
        int status;
        const char* out;  // expected in standard output
        const char* err;  // expected in standard error
    };
    const Case cases[] = {
        {{QStringLiteral("--version")}, 0, "zornik 1.0.0\nLicense: MIT\n", ""},
        {{QStringLiteral("--help")}, 0, "--headless", ""},
        {{QStringLiteral("-h")}, 0, "--settings <FILE>", ""},
        {{QStringLiteral("--bogus")}, 2, "", "Unknown option 'bogus'."},
        // Qt's options are not taken, so there is no fuller help than --help.
        {{QStringLiteral("--help-all")}, 2, "", "Unknown option 'help-all'."},
        {{QStringLiteral("extra")}, 2, "", "Usage: zornik"},
        {{QStringLiteral("--settings")}, 2, "", "Usage: zornik"},
    };
    for (const Case& c : cases) {
        const std::string name = c.args.join(u' ').toStdString();
        SCOPED_TRACE(name);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* var : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(var));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(run.Root());
        process.start(run.ExePath(), c.args);
        ASSERT_TRUE(process.waitForFinished(30000)) << name;
        const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(process.readAllStandardError());
        EXPECT_EQ(process.exitCode(), c.status) << name << "\n" << err.toStdString();
        EXPECT_TRUE(*c.out ? out.contains(QString::fromUtf8(c.out)) : out.isEmpty())
            << name << "\n"
            << out.toStdString();
        EXPECT_TRUE(*c.err ? err.contains(QString::fromUtf8(c.err)) : err.isEmpty())
            << name << "\n"
            << err.toStdString();
        if (c.status == 2) {
            EXPECT_TRUE(err.contains(QStringLiteral("--headless"))) << name;
        }
    }
    EXPECT_EQ(FilesBelow(run.Root()), before);
}

// With no display variable at all: snapshots with the synthetic camera, a missing folder
// written once when it starts failing and once when it ends, time-stamped lines, the camera
// and its format in the log, and status 0 on SIGTERM with whole images.
TEST(Headless, SnapshotsReportsARepeatedFailureOnceAndEndsOnSigterm) {
    ProgramRun run;
    const QString folder = run.Root() + QStringLiteral("/chybi");
    run.WriteSettings(SettingsFor(folder));
    run.StartWithoutDisplay(run.ExePath(), Headless);
    const QString missing = QStringLiteral("Cannot create file ") + folder;
    ASSERT_TRUE(run.WaitFor([&] { return run.Errors().contains(missing); }))
        << run.Errors().toStdString();
    // A few ticks fail meanwhile; the end line counts them.
    QThread::msleep(3500);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QRegularExpression ended(QStringLiteral("Ended after (\\d+) failures: ") +
                                   QRegularExpression::escape(missing));
    ASSERT_TRUE(run.WaitFor([&] { return ended.match(run.Errors()).hasMatch(); }))
        << run.Errors().toStdString();
    ASSERT_TRUE(run.WaitFor([&] { return ArchiveCount(folder) >= 2; }))
        << run.Errors().toStdString();
    EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();

    const QString errors = run.Errors();
    EXPECT_GE(ended.match(errors).captured(1).toInt(), 2) << errors.toStdString();
    const QStringList lines = errors.split(u'\n', Qt::SkipEmptyParts);
    int starts = 0;
    const QRegularExpression stamped(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3} "));
    for (const QString& line : lines) {
        EXPECT_TRUE(stamped.match(line).hasMatch()) << line.toStdString();
        if (line.contains(QStringLiteral("Zornik: ") + missing)) ++starts;
    }
    EXPECT_EQ(starts, 1) << errors.toStdString();
    EXPECT_TRUE(errors.contains(
        QStringLiteral("zornik.capture: Camera Zornik testovací kamera 1 started, format "
                       "video/x-raw, format=(string)YUY2, width=(int)640, height=(int)480")))
        << errors.toStdString();

    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files)) {
        QImageReader image(folder + u'/' + name);
        EXPECT_EQ(image.size(), QSize(640, 480)) << name.toStdString();
        EXPECT_FALSE(image.read().isNull()) << name.toStdString();
    }
    EXPECT_EQ(CameraOf(folder), QStringLiteral("Zornik testovací kamera 1"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).filter(QStringLiteral(".tmp")), QStringList());
}

// SIGINT ends a headless run as SIGTERM does.
TEST(Headless, EndsOnSigint) {
    ProgramRun run;
    const QString folder = run.Root() + QStringLiteral("/snimky");
    ASSERT_TRUE(QDir().mkpath(folder));
    run.WriteSettings(SettingsFor(folder));
    run.StartWithoutDisplay(run.ExePath(), Headless);
    ASSERT_TRUE(run.WaitFor([&] { return ArchiveCount(folder) >= 1; }))
        << run.Errors().toStdString();
    ASSERT_TRUE(SignalOwnProcess(run.Process().processId(), SIGINT));
    ASSERT_TRUE(run.Process().waitForFinished(15000));
    EXPECT_EQ(run.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.Process().exitCode(), 0) << run.Errors().toStdString();
}

// Installed in a folder it cannot write, with no settings file there, the program keeps its
// settings in $XDG_CONFIG_HOME/zornik/setting.ini: created with its folder at the first write,
// read at the next start, and nothing is written beside the program.
TEST(SettingsPlace, AnUnwritableProgramFolderKeepsTheSettingsInTheConfigFolder) {
    ProgramRun run;
    const QString scratch = run.Root() + QStringLiteral("/scratch");
    const QString folder = run.Root() + QStringLiteral("/snimky");
    const QString config = scratch + QStringLiteral("/config");
    const QString file = config + QStringLiteral("/zornik/setting.ini");
    ASSERT_TRUE(QDir().mkpath(scratch) && QDir().mkpath(folder));
    for (const QString& dir : {run.Root(), scratch, folder}) chmod(qPrintable(dir), 0777);
    chmod(qPrintable(run.ProgramDir()), 0555);
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), scratch);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratch);
    env.insert(QStringLiteral("GST_REGISTRY"), scratch + QStringLiteral("/gst-registry.bin"));

    // First run: no settings anywhere; the position written at the end creates the file.
    StartUnprivileged(run, Headless, env);
    ASSERT_TRUE(run.WaitFor([&] { return run.Errors().contains(QStringLiteral("started")); }))
        << run.Errors().toStdString();
    EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
    EXPECT_TRUE(ReadFile(file).contains(QStringLiteral("windows_top=50\r\n")))
        << run.Errors().toStdString();

    // Second run: the settings put there are the program's.
    WriteFile(file, SettingsFor(folder) +
                        QStringList{QStringLiteral("[APP]"), QStringLiteral("windows_top=77")});
    chmod(qPrintable(file), 0666);
    StartUnprivileged(run, Headless, env);
    ASSERT_TRUE(run.WaitFor([&] { return ArchiveCount(folder) >= 2; }))
        << run.Errors().toStdString();
    EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
    EXPECT_TRUE(ReadFile(file).contains(QStringLiteral("windows_top=77\r\n")));
    EXPECT_TRUE(ReadFile(file).contains(QStringLiteral("Cesta=") + folder));
    chmod(qPrintable(run.ProgramDir()), 0755);
    EXPECT_EQ(QDir(run.ProgramDir()).entryList(QDir::Files), QStringList{QStringLiteral("zornik")});
}

// Two instances, each with its own settings file through --settings, its own camera and its
// own folder, run at once.
TEST(SettingsPlace, TwoInstancesWithTheirOwnSettingsRunAtOnce) {
    ProgramRun first;
    ProgramRun second;
    const QString folders[2] = {first.Root() + QStringLiteral("/kamera1"),
                                first.Root() + QStringLiteral("/kamera2")};
    const QString files[2] = {first.Root() + QStringLiteral("/kamera1.ini"),
                              first.Root() + QStringLiteral("/kamera2.ini")};
    ProgramRun* runs[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(QDir().mkpath(folders[i]));
        WriteFile(files[i], SettingsFor(folders[i], i));
        // The same program for both, as an installed one would be.
        runs[i]->StartWithoutDisplay(
            first.ExePath(), Headless + QStringList{QStringLiteral("--settings"), files[i]});
    }
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(runs[i]->WaitFor([&] { return ArchiveCount(folders[i]) >= 2; }))
            << runs[i]->Errors().toStdString();
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(runs[i]->Terminate(), 0) << runs[i]->Errors().toStdString();

    EXPECT_EQ(CameraOf(folders[0]), QStringLiteral("Zornik testovací kamera 1"));
    EXPECT_EQ(CameraOf(folders[1]), QStringLiteral("Zornik testovací kamera 2"));
    EXPECT_EQ(QImageReader(folders[1] + QStringLiteral("/obrazek.jpg")).size(), QSize(1920, 1080));
    for (const QString& file : files)
        EXPECT_TRUE(ReadFile(file).contains(QStringLiteral("windows_left=50\r\n")));
    EXPECT_EQ(QDir(first.ProgramDir()).entryList(QDir::Files),
              QStringList{QStringLiteral("zornik")});
}
