// The optional snapshot settings, run in the built program on the synthetic camera: archive
// retention, the stamp's size and the command after each image.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRect>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <signal.h>

#include "tests/e2e/program_run.h"
#include "tests/common/script_files.h"

namespace {

QStringList Settings(const QString& folder, const QStringList& snimky,
                     const QString& cameraIndex = QStringLiteral("0")) {
    return QStringList{"[SNIMKY]", "Cesta=" + folder, "Jmeno=obrazek", "Interval=1"} + snimky +
           QStringList{"[APP]", "windows_top=100", "windows_left=100", "[KAMERA]",
                       "Index=" + cameraIndex};
}

QStringList OurArchive(const QString& folder) {
    static const QRegularExpression ours(QStringLiteral("^obrazek-\\d{14}(-\\d+)?\\.jpg$"));
    return QDir(folder).entryList(QDir::Files, QDir::Name).filter(ours);
}

void Plant(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("planted");
}

QString ArchiveTime(const QDateTime& t) { return t.toString(QStringLiteral("yyyyMMddHHmmss")); }

// The other files in the folder that must survive any retention.
const QStringList kLookAlikes{"jiny-20200101000000.jpg",    "obrazek2-20200101000000.jpg",
                              "obrazek-2020010100000.jpg",  "obrazek-20200101000000.jpg.orig",
                              "Obrazek-20200101000000.jpg", "moje dovolena.jpg"};

// At most five archive images: after a while exactly the five newest of the base name
// remain; the look-alikes stay, and the single image is still written.
TEST(SnapshotSettings, ArchiveKeepsTheFiveNewest) {
    ProgramRun run;
    const QString folder = run.Root() + "/snimky";
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& n : kLookAlikes) Plant(folder + '/' + n);
    Plant(folder + "/obrazek-20200101000000.jpg");  // ours, old: goes first
    run.WriteSettings(Settings(folder, {"JedenSnimek=1", "SerieSnimku=1", "ArchivMaxSouboru=5"}));
    run.Start();
    const QDateTime start = QDateTime::currentDateTime();
    // Eight seconds of snapshots at least, so more than five were taken.
    ASSERT_TRUE(run.WaitFor([&] {
        const QStringList a = OurArchive(folder);
        return !a.isEmpty() && a.last() > "obrazek-" + ArchiveTime(start.addSecs(8));
    })) << run.Errors().toStdString();
    EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();

    const QStringList left = OurArchive(folder);
    ASSERT_EQ(left.size(), 5) << left.join(' ').toStdString();
    for (const QString& n : left) EXPECT_GT(n, "obrazek-" + ArchiveTime(start.addSecs(-1)));
    QFile info(folder + "/zornik.xml");
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    const QString lastSaved = QString::fromUtf8(info.readAll()).split("\r\n").value(2);
    EXPECT_EQ(lastSaved, folder + '\\' + left.last());  // the newest of all is among them
    for (const QString& n : kLookAlikes + QStringList{"obrazek.jpg"})
        EXPECT_TRUE(QFile::exists(folder + '/' + n)) << n.toStdString();
    EXPECT_FALSE(run.Errors().contains("nelze")) << run.Errors().toStdString();
}

// At most one day: the older archive images of the base name go, and nothing else.
TEST(SnapshotSettings, ArchiveDropsImagesOlderThanTheDays) {
    ProgramRun run;
    const QString folder = run.Root() + "/snimky";
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& n : kLookAlikes) Plant(folder + '/' + n);
    const QDateTime now = QDateTime::currentDateTime();
    const QStringList old{"obrazek-20200101000000.jpg", "obrazek-20200101000000-2.jpg",
                          "obrazek-" + ArchiveTime(now.addDays(-1).addSecs(-60)) + ".jpg"};
    const QStringList recent{"obrazek-" + ArchiveTime(now.addDays(-1).addSecs(3600)) + ".jpg",
                             "obrazek-" + ArchiveTime(now.addSecs(-5)) + "-2.jpg"};
    for (const QString& n : old + recent) Plant(folder + '/' + n);
    run.WriteSettings(Settings(folder, {"JedenSnimek=0", "SerieSnimku=1", "ArchivMaxDni=1"}));
    run.Start();
    ASSERT_TRUE(run.WaitFor([&] {
        return OurArchive(folder).filter("obrazek-" + ArchiveTime(now).left(8)).size() >= 3;
    })) << run.Errors().toStdString();
    EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
    for (const QString& n : old) EXPECT_FALSE(QFile::exists(folder + '/' + n)) << n.toStdString();
    for (const QString& n : kLookAlikes + recent)
        EXPECT_TRUE(QFile::exists(folder + '/' + n)) << n.toStdString();
}

// The rows of the frame's top that hold lime text, top to bottom: the stamp's digits.
int LimeRows(const QImage& image) {
    int top = -1, bottom = -1;
    for (int y = 0; y < std::min(image.height(), 300); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.green() > 160 && c.red() < 100 && c.blue() < 100) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
        }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

// "auto" on the 1920 x 1080 camera: digits at least 2 % of the frame's height. Without the
// key, the stamp of today (11 px: digits 8 px tall).
TEST(SnapshotSettings, StampSizeAutoOnAFullHdFrame) {
    for (const bool automatic : {true, false}) {
        ProgramRun run;
        const QString folder = run.Root() + "/snimky";
        ASSERT_TRUE(QDir().mkpath(folder));
        QStringList keys{"JedenSnimek=1", "SerieSnimku=0"};
        if (automatic) keys << "VelikostRazitka=auto";
        run.WriteSettings(Settings(folder, keys, "1"));
        run.Start();
        QImage image;
        ASSERT_TRUE(run.WaitFor([&] {
            return image.load(folder + "/obrazek.jpg") && image.height() == 1080 &&
                   LimeRows(image) > 0;
        })) << run.Errors().toStdString();
        EXPECT_EQ(run.Terminate(), 0);
        const int rows = LimeRows(image);
        if (automatic) {
            EXPECT_GE(rows, 0.02 * 1080) << rows;
            EXPECT_LE(rows, 0.035 * 1080) << rows;
        } else {
            EXPECT_LE(rows, 10) << rows;
        }
    }
}

// Where the frame holds lime (the stamp's text): one rectangle around all of it.
QRect LimeArea(const QImage& image) {
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.green() > 160 && c.red() < 100 && c.blue() < 100) r |= QRect(x, y, 1, 1);
        }
    return r;
}

// Without the stamp keys the date sits at the top-left; a long text of the user's at
// "vpravo-dole" sits in the bottom-right corner, wider than the date, the camera's name in it.
TEST(SnapshotSettings, StampTextAndPlace) {
    QRect date, own;
    for (const bool keys : {false, true}) {
        ProgramRun run;
        const QString folder = run.Root() + "/snimky";
        ASSERT_TRUE(QDir().mkpath(folder));
        QStringList lines = Settings(folder, {"JedenSnimek=1", "SerieSnimku=0"});
        if (keys)
            lines << "[RAZITKO]"
                  << "Text=%k - chata u lesa, %d.%m.%Y %H:%M:%S"
                  << "Poloha=vpravo-dole";
        run.WriteSettings(lines);
        run.Start();
        QImage image;
        ASSERT_TRUE(run.WaitFor([&] {
            return image.load(folder + "/obrazek.jpg") && !LimeArea(image).isEmpty();
        })) << run.Errors().toStdString();
        EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
        ASSERT_EQ(image.size(), QSize(640, 480));
        (keys ? own : date) = LimeArea(image);
    }
    EXPECT_LT(date.left(), 5);
    EXPECT_LT(date.top(), 5);
    EXPECT_LT(date.bottom(), 20);
    EXPECT_GT(own.right(), 640 - 5);
    EXPECT_GT(own.bottom(), 480 - 8);
    EXPECT_GT(own.top(), 480 - 20);
    EXPECT_GT(own.width(), date.width() + 100);  // the camera's name and the text too
}

// The info file's lines (CR LF ended).
QStringList InfoLines(const QString& folder) {
    QFile info(folder + "/zornik.xml");
    if (!info.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(info.readAll()).split("\r\n");
}

// A quarter turn of the 640 x 480 camera: upright 480 x 640 images, the info file says so,
// and the stamp stays upright at the top-left (a one-line band, wider than tall). The mirror
// keeps the size.
TEST(SnapshotSettings, TurnedCameraGivesTurnedImages) {
    const struct {
        QStringList keys;
        QSize size;
    } cases[] = {{{"Otoceni=90"}, {480, 640}},
                 {{"Otoceni=270", "Zrcadlit=vodorovne"}, {480, 640}},
                 {{"Otoceni=180", "Zrcadlit=svisle"}, {640, 480}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.join(' ').toStdString());
        ProgramRun run;
        const QString folder = run.Root() + "/snimky";
        ASSERT_TRUE(QDir().mkpath(folder));
        run.WriteSettings(Settings(folder, QStringList{"JedenSnimek=1", "SerieSnimku=0"} + c.keys));
        run.StartWithoutDisplay(run.ExePath(), {"--headless"});
        QImage image;
        ASSERT_TRUE(run.WaitFor([&] {
            return image.load(folder + "/obrazek.jpg") && InfoLines(folder).size() >= 7;
        })) << run.Errors().toStdString();
        EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
        EXPECT_EQ(image.size(), c.size);
        const QStringList info = InfoLines(folder);
        EXPECT_EQ(info.value(5), QString::number(c.size.width()));
        EXPECT_EQ(info.value(6), QString::number(c.size.height()));
        const QRect stamp = LimeArea(image);
        EXPECT_LT(stamp.left(), 5);
        EXPECT_LT(stamp.top(), 5);
        EXPECT_GT(stamp.width(), 3 * stamp.height());
        EXPECT_FALSE(run.Errors().contains("Otoceni")) << run.Errors().toStdString();
    }
}

// A daily window that excludes now: nothing is saved while the countdown goes on, and the log
// says so once; one that includes now (also across midnight) saves as always.
TEST(SnapshotSettings, DailyWindowDecidesWhetherSnapshotsAreSaved) {
    const QTime now = QTime::currentTime();
    const auto at = [&](int minutes) { return now.addSecs(minutes * 60).toString("HH:mm"); };
    const struct {
        QString from, to;
        bool saves;
    } cases[] = {{at(60), at(120), false},  // later today (or across midnight)
                 {at(-120), at(-60), false},
                 {at(-10), at(10), true},
                 {at(-10), at(-20), true}};  // across midnight, all but ten minutes
    for (const auto& c : cases) {
        SCOPED_TRACE((c.from + "-" + c.to).toStdString());
        ProgramRun run;
        const QString folder = run.Root() + "/snimky";
        ASSERT_TRUE(QDir().mkpath(folder));
        run.WriteSettings(
            Settings(folder, {"JedenSnimek=1", "SerieSnimku=1", "Od=" + c.from, "Do=" + c.to}));
        run.StartWithoutDisplay(run.ExePath(), {"--headless"});
        if (c.saves) {
            ASSERT_TRUE(run.WaitFor([&] { return OurArchive(folder).size() >= 2; }))
                << run.Errors().toStdString();
        } else {
            // Several ticks of the one-second countdown.
            ASSERT_TRUE(run.WaitFor([&] { return run.Errors().contains("snímky se neukládají"); }))
                << run.Errors().toStdString();
            QThread::msleep(3000);
        }
        EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
        EXPECT_EQ(QFile::exists(folder + "/obrazek.jpg"), c.saves);
        EXPECT_EQ(OurArchive(folder).isEmpty(), !c.saves);
        EXPECT_EQ(run.Errors().count("snímky se neukládají"), c.saves ? 0 : 1)
            << run.Errors().toStdString();
    }
}

// A program run with the snapshot folder "snimky" and a command after each snapshot.
struct CommandRun {
    ProgramRun run;
    QString folder = run.Root() + "/snimky";
    QString log = run.Root() + "/hook.log";
    // Writes the script and the settings (with PrikazPoSnimku = the script and args).
    void Prepare(const QString& body, const QStringList& keys, const QString& args) {
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString hook = WriteScript(run.Root() + "/hook.sh", body);
        run.WriteSettings(Settings(folder, keys + QStringList{"PrikazPoSnimku=" + hook + args}));
    }
};

// The command runs once per saved image, with the image's full path as one argument even
// though the folder's name holds blanks and quotes, and never through a shell.
TEST(SnapshotSettings, CommandRunsOncePerImageWithThePathAsOneArgument) {
    CommandRun c;
    c.folder = c.run.Root() + "/snímky \"web\" 'cam' $(touch boom)";
    c.Prepare("echo \"$#|$1|$2\" >> '" + c.log + "'", {"JedenSnimek=1", "SerieSnimku=1"}, " %f %i");
    auto& [run, folder, log] = c;
    run.Start();
    ASSERT_TRUE(run.WaitFor([&] { return LogLines(log).size() >= 8; }))
        << run.Errors().toStdString();
    EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();

    const QString info = "|" + folder + "/zornik.xml";
    const QString single = "2|" + folder + "/obrazek.jpg" + info;
    int singles = 0;
    QStringList archives;
    for (const QString& line : LogLines(log)) {
        if (line == single) {
            ++singles;
            continue;
        }
        ASSERT_TRUE(line.startsWith("2|" + folder + "/obrazek-") && line.endsWith(info))
            << line.toStdString();
        archives << line.section('|', 1, 1);
    }
    // Every archive image, and as many single-image runs, but for a run the end of the
    // program may have cut short. (Two snapshots in one second save one archive name twice.)
    QStringList onDisk;
    for (const QString& n : OurArchive(folder)) onDisk << folder + '/' + n;
    EXPECT_GE(singles, archives.size() - 1);
    EXPECT_LE(singles, archives.size() + 1);
    archives.removeDuplicates();
    archives.sort();
    EXPECT_GE(archives.size(), onDisk.size() - 1);
    EXPECT_EQ(archives, onDisk.mid(0, archives.size()));
    EXPECT_FALSE(QFile::exists(run.Root() + "/boom"));
    EXPECT_FALSE(QFile::exists(folder + "/boom"));
}

// A command that takes ten seconds: the snapshots keep their one-second pace, and at the
// end the program leaves no command running behind it.
TEST(SnapshotSettings, SlowCommandDoesNotDelayTheSnapshots) {
    CommandRun c;
    c.Prepare("echo $$ >> '" + c.log + "'\nexec sleep 10", {"JedenSnimek=0", "SerieSnimku=1"},
              " %f");
    auto& [run, folder, pids] = c;
    run.Start();
    ASSERT_TRUE(run.WaitFor([&] { return !OurArchive(folder).isEmpty(); }))
        << run.Errors().toStdString();
    const QDateTime first = QDateTime::currentDateTime();
    ASSERT_TRUE(run.WaitFor([&] { return OurArchive(folder).size() >= 7; }, 30000));
    // Seven images in well under the ten seconds one run of the command takes.
    EXPECT_LT(first.secsTo(QDateTime::currentDateTime()), 9);
    EXPECT_EQ(LogLines(pids).size(), 1);  // one run at a time; the newest waits
    EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
    for (const QString& pid : LogLines(pids))
        EXPECT_FALSE(SignalOwnProcess(pid.toLongLong(), 0))
            << "command " << pid.toStdString() << " left running";
}

// Headless, a command that leaves a child running in the background: one such child at a
// time however many images follow, none left a few seconds after the program ended, and the
// command sees none of the program's descriptors.
TEST(SnapshotSettings, CommandLeftoversEndWithTheProgram) {
    CommandRun c;
    const QString fds = c.run.Root() + "/fds";
    c.Prepare("ls /proc/self/fd > '" + fds + "'\nsleep 300 &\necho $! >> '" + c.log + "'",
              {"JedenSnimek=0", "SerieSnimku=1"}, " %f");
    auto& [run, folder, pids] = c;
    run.StartWithoutDisplay(run.ExePath(), {"--headless"});
    ASSERT_TRUE(run.WaitFor([&] { return OurArchive(folder).size() >= 4; }))
        << run.Errors().toStdString();
    const QStringList children = LogLines(pids);
    ASSERT_EQ(children.size(), 1) << children.join(' ').toStdString();
    const QString proc = "/proc/" + children[0];
    ASSERT_TRUE(QFile::exists(proc));
    EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
    // Gone, or at most a zombie its new parent has not reaped yet.
    auto ended = [&] {
        QFile stat(proc + "/stat");
        return !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
    };
    QElapsedTimer clock;
    clock.start();
    while (!ended() && clock.elapsed() < 10000) QThread::msleep(50);
    EXPECT_TRUE(ended()) << "left running: " << children[0].toStdString();
    // Standard input, output and error, and the folder ls lists.
    EXPECT_EQ(LogLines(fds), (QStringList{"0", "1", "2", "3"}));
}

// A command that fails at every snapshot is reported once, not at every tick.
TEST(SnapshotSettings, FailingCommandIsReportedOnce) {
    CommandRun c;
    c.Prepare("echo x >> '" + c.log + "'\nexit 4", {"JedenSnimek=1", "SerieSnimku=0"}, "");
    auto& [run, folder, log] = c;
    run.Start();
    ASSERT_TRUE(run.WaitFor([&] { return LogLines(log).size() >= 4; }))
        << run.Errors().toStdString();
    EXPECT_EQ(run.Terminate(), 0);
    EXPECT_EQ(run.Errors().count("kódem 4"), 1) << run.Errors().toStdString();
}

}  // namespace
