#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

#include "snapshot/after_snapshot_command.h"
#include "snapshot/command_words.h"
#include "tests/common/event_wait.h"
#include "tests/common/own_process.h"
#include "tests/common/script_files.h"

namespace {

// Whether the process runs: it exists and has not ended (a zombie waits only for its reaping).
bool Running(const QString& pid) {
    QFile stat("/proc/" + pid + "/stat");
    if (pid.isEmpty() || !stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = stat.readAll();
    const qsizetype at = text.lastIndexOf(')') + 2;  // the state follows the name
    return at >= 2 && at < text.size() && text[at] != 'Z' && text[at] != 'X';
}

TEST(CommandWords, SplitLikeAShellWithoutExpansion) {
    struct Case {
        QString line;
        std::optional<QStringList> words;
    };
    const Case cases[] = {
        {"scp %f user@host:/var/www/", QStringList{"scp", "%f", "user@host:/var/www/"}},
        {"  a\tb  \n c ", QStringList{"a", "b", "c"}},
        {"'/opt/my hooks/up.sh' \"%f\"", QStringList{"/opt/my hooks/up.sh", "%f"}},
        {"a'b c'\"d e\"f", QStringList{"ab cd ef"}},
        {R"("a \"q\" \\ \$x \n")", QStringList{R"(a "q" \ $x \n)"}},
        {R"(a\ b c\'d)", QStringList{"a b", "c'd"}},
        {"'' \"\" x", QStringList{"", "", "x"}},
        {"$(rm -rf /) `x` ; | > *", QStringList{"$(rm", "-rf", "/)", "`x`", ";", "|", ">", "*"}},
        {"", QStringList{}},
        {"a 'open", std::nullopt},
        {"a \"open", std::nullopt},
        {"a\\", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCommandWords(c.line), c.words) << c.line.toStdString();
}

TEST(CommandWords, PathsReplaceWholeAndAreNeverSplit) {
    const QString image = "/tmp/a b/\"it's\" $(x).jpg";
    EXPECT_EQ(
        ExpandCommandWords({"curl", "-F", "file=@%f", "%i", "100%%", "%x", "%"}, image,
                           "/tmp/a b/zornik.xml"),
        (QStringList{"curl", "-F", "file=@" + image, "/tmp/a b/zornik.xml", "100%", "%x", "%"}));
}

class HookRun : public ::testing::Test {
  protected:
    void SetUp() override {
        log = dir.filePath("log");
        command.SetSink([this](const QString& m) { reports << m; });
    }
    // A hook script: writes its arguments, one per line with a leading count, to the log,
    // after a pause while the file "hold" exists.
    QString Script(const QString& body) {
        QDir().mkpath(dir.filePath("hook dir"));
        return WriteScript(dir.filePath("hook dir/my hook.sh"), body);
    }
    QTemporaryDir dir;
    QString log;
    AfterSnapshotCommand command;
    QStringList reports;
};

TEST_F(HookRun, OncePerImageWithThePathAsOneArgument) {
    const QString hook = Script("echo \"$#|$1|$2|$3\" >> \"$LOG\"");
    qputenv("LOG", log.toUtf8());
    const QString line = "'" + hook + "' %f --info=%i";
    const QString image = dir.filePath("a b/\"q\" 'x' $(touch boom).jpg");
    command.ImageSaved(SavedImageKind::Single, line, image, "/x/zornik.xml");
    command.ImageSaved(SavedImageKind::Archive, line, image + "2", "/x/zornik.xml");
    ASSERT_TRUE(WaitFor([&] { return !command.Busy() && LogLines(log).size() == 2; }));
    QStringList lines = LogLines(log);
    lines.sort();
    EXPECT_TRUE(lines.contains("2|" + image + "|--info=/x/zornik.xml|"))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("2|" + image + "2|--info=/x/zornik.xml|"))
        << lines.join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("boom")));
    EXPECT_FALSE(QFile::exists("boom"));
    EXPECT_TRUE(reports.isEmpty());
    qunsetenv("LOG");
}

// A slow command: each kind runs one at a time, the newest asked-for run waits and replaces
// older waiting ones, and asking never blocks.
TEST_F(HookRun, SlowCommandRunsOneAtATimeWithTheNewestWaiting) {
    const QString hold = dir.filePath("hold");
    QFile(hold).open(QIODevice::WriteOnly);
    const QString hook = Script("echo \"$1\" >> \"$2\"\nwhile [ -e \"$3\" ]; do sleep 0.05; done");
    const QString line = "'" + hook + "' %f '" + log + "' '" + hold + "'";
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; i <= 5; ++i)
        command.ImageSaved(SavedImageKind::Archive, line, QString("img%1").arg(i), "i");
    command.ImageSaved(SavedImageKind::Single, line, "single", "i");
    EXPECT_LT(clock.elapsed(), 2000);
    ASSERT_TRUE(WaitFor([&] { return LogLines(log).size() == 2; }));
    QThread::msleep(300);  // nothing more may start while the first runs hold
    EXPECT_EQ(LogLines(log).size(), 2);
    QFile::remove(hold);
    ASSERT_TRUE(WaitFor([&] { return !command.Busy(); }));
    QStringList lines = LogLines(log);
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"img1", "img5", "single"}));
}

// Failures are reported once per kind, however often they repeat, and again after a run
// succeeded in between.
TEST_F(HookRun, FailuresReportedOncePerKind) {
    const QString fails = Script("[ -e \"$1\" ] && exit 0; exit 3");
    const QString ok = dir.filePath("ok");
    auto runAll = [&](const QString& line, int times) {
        for (int i = 0; i < times; ++i) {
            command.ImageSaved(SavedImageKind::Archive, line, ok, "i");
            ASSERT_TRUE(WaitFor([&] { return !command.Busy(); }));
        }
        QCoreApplication::processEvents();
    };
    runAll("'" + fails + "' %f", 3);
    runAll(dir.filePath("missing program") + " %f", 3);
    runAll("'unclosed %f", 2);
    ASSERT_EQ(reports.size(), 3) << reports.join('\n').toStdString();
    EXPECT_TRUE(reports[0].contains("kódem 3")) << reports[0].toStdString();
    EXPECT_TRUE(reports[1].contains("nelze spustit")) << reports[1].toStdString();
    EXPECT_TRUE(reports[2].contains("uvozovky")) << reports[2].toStdString();

    reports.clear();
    runAll("'" + fails + "' %f", 2);
    EXPECT_EQ(reports.size(), 1);
    QFile(ok).open(QIODevice::WriteOnly);
    runAll("'" + fails + "' %f", 1);
    QFile::remove(ok);
    runAll("'" + fails + "' %f", 2);
    EXPECT_EQ(reports.size(), 2);
}

// What a command leaves running in the background belongs to its run: the next run of that
// kind waits for it (the newest image replacing a waiting one) instead of piling up beside
// it, and nothing of it is killed while the object lives. At the end each group gets SIGTERM
// first, and what ignores it SIGKILL.
TEST_F(HookRun, LeftoversBelongToTheRunAndEndWithTheObject) {
    auto own = std::make_unique<AfterSnapshotCommand>();
    // Writes its image to the log, then leaves behind a child that ignores SIGTERM (archive)
    // or one that notes SIGTERM in the file "term" and ends (single); the child's pid goes to
    // the file named after the kind.
    const QString hook = Script(
        "echo \"$1\" >> \"$2\"\n"
        "if [ \"$1\" = single ]; then\n"
        "  (trap 'echo term >> \"$3/term\"; exit 0' TERM; while :; do sleep 0.05; done) &\n"
        "else\n"
        "  trap '' TERM; sleep 300 &\n"
        "fi\n"
        "echo $! >> \"$3/$1.pid\"");
    const QString line = "'" + hook + "' %f '" + log + "' '" + dir.path() + "'";
    const QString archivePids = dir.filePath("archive.pid");
    const QString singlePids = dir.filePath("single.pid");
    own->ImageSaved(SavedImageKind::Archive, line, "archive", "i");
    own->ImageSaved(SavedImageKind::Single, line, "single", "i");
    ASSERT_TRUE(
        WaitFor([&] { return LogLines(archivePids).size() + LogLines(singlePids).size() == 2; }));
    const QString archiveChild = LogLines(archivePids).value(0);
    const QString singleChild = LogLines(singlePids).value(0);

    for (int i = 0; i < 3; ++i) own->ImageSaved(SavedImageKind::Archive, line, "archive", "i");
    Pump(1500);  // the leaders have long ended; their children hold the lanes
    EXPECT_EQ(LogLines(log).size(), 2);
    EXPECT_TRUE(own->Busy());
    EXPECT_TRUE(Running(archiveChild));
    EXPECT_TRUE(Running(singleChild));

    // The archive's leftover ends: the one waiting run follows.
    ASSERT_TRUE(SignalOwnProcess(archiveChild.toLongLong(), SIGKILL));
    ASSERT_TRUE(WaitFor([&] { return LogLines(archivePids).size() == 2; }));
    EXPECT_EQ(LogLines(log).size(), 3);
    const QString nextArchiveChild = LogLines(archivePids).value(1);
    ASSERT_TRUE(Running(nextArchiveChild));

    own.reset();
    EXPECT_TRUE(WaitFor([&] { return !Running(nextArchiveChild) && !Running(singleChild); }, 5000));
    EXPECT_EQ(LogLines(dir.filePath("term")), QStringList{"term"});
}

// A command inherits no descriptor of the program but its standard input, output and error:
// the listing shows those and the one it reads the listing through.
TEST_F(HookRun, CommandInheritsOnlyTheStandardDescriptors) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);  // inheritable, as a library's
    const QString listing = dir.filePath("fds");
    command.ImageSaved(SavedImageKind::Single, "sh -c 'exec ls /proc/self/fd > \"$0\"' %f", listing,
                       "i");
    ASSERT_TRUE(WaitFor([&] { return !command.Busy(); }));
    close(pair[0]);
    close(pair[1]);
    QStringList fds = LogLines(listing);
    ASSERT_EQ(fds.size(), 4) << fds.join(' ').toStdString();
    EXPECT_EQ(fds.mid(0, 3), (QStringList{"0", "1", "2"}));
    EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();
}

}  // namespace
