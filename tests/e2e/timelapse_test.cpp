// zornik --timelapse from outside: an archive written by the program's own encoder, the video
// decoded again by GStreamer.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

#include "tests/common/own_process.h"
#include "tests/e2e/timelapse_fixture.h"

namespace {
// Runs the built command as a child process against a throwaway folder that holds an archive, a
// folder for videos and a settings file tying the archive to the image name "kamera". Each test
// fills the archive first, then starts the command and judges it by exit status, error output, the
// decoded video and the folder listings. Run covers the plain case of waiting for the end; tests
// that need another target name or a signal midway drive their own QProcess. The listings include
// hidden files, so a leftover temporary file fails a test just as a stray video does.
class Timelapse : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(archive()));
        ASSERT_TRUE(QDir().mkpath(videos()));
        QFile ini(settings());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The QFile is closed when SetUp returns, so the text is on disk before a test starts the
        // command.
        ini.write(("[SNIMKY]\r\nCesta=" + archive().toUtf8() + "\r\nJmeno=kamera\r\n"));
    }
    QString archive() const { return dir_.filePath(QStringLiteral("archiv")); }
    QString videos() const { return dir_.filePath(QStringLiteral("videa")); }
    QString settings() const { return dir_.filePath(QStringLiteral("setting.ini")); }
    QString image(const char* time) const {
        return archive() + QStringLiteral("/kamera-%1.jpg").arg(QString::fromLatin1(time));
    }
    QString video() const { return videos() + QStringLiteral("/den.webm"); }

    // The command to its end: its status (-1 when it did not end in time), its streams.
    int Run(const QStringList& extra, QString* out = nullptr, QString* err = nullptr) {
        QProcess p;
        p.start(QStringLiteral(ZORNIK_EXE), QStringList{QStringLiteral("--timelapse"), video(),
                                                        QStringLiteral("--settings"), settings()} +
                                                extra);
        if (!p.waitForFinished(120000)) {
            p.kill();
            // Waits for the killed child to be gone before QProcess is destroyed.
            p.waitForFinished();
            return -1;
        }
        if (out) *out = QString::fromLocal8Bit(p.readAllStandardOutput());
        if (err) *err = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    }

    // GoogleTest builds a new fixture for each test, so each gets its own folder, deleted with the
    // fixture.
    QTemporaryDir dir_;
};
}  // namespace

TEST_F(Timelapse, OneFramePerGoodImageInTimeOrderAtTheFirstGoodImagesSize) {
    // The first image in time is damaged (its header says 800 x 600): the video takes its size
    // from the next one. A smaller image is scaled; others' names are not the archive's.
    PutDamagedImage(image("20261218070000"), 800, 600);
    const char* good[] = {"20261218070100", "20261218070200", "20261218070200-2", "20261218070300",
                          "20261218080000"};
    for (int i = 0; i < 5; ++i) PutArchiveImage(image(good[i]), i);
    PutArchiveImage(image("20261218070400"), 9, 320, 240);
    // Three near misses: another name, a time of 13 digits instead of 14, and no time at all.
    PutArchiveImage(archive() + "/jina-20261218070000.jpg", 1);
    PutArchiveImage(archive() + "/kamera-2026121807000.jpg", 1);
    PutArchiveImage(archive() + "/kamera.jpg", 1);
    const QStringList before = FilesIn(archive());

    QString out, err;
    ASSERT_EQ(Run({}, &out, &err), 0) << err.toStdString();
    EXPECT_TRUE(err.contains(image("20261218070000"))) << err.toStdString();
    // The damaged image is the one file named in the errors; the near misses are passed over
    // without a message.
    EXPECT_EQ(err.count(QStringLiteral("kamera-")), 1) << err.toStdString();
    EXPECT_FALSE(err.contains(u'\r')) << "a progress bar without a terminal";
    const VideoFacts facts = DecodeVideo(video());
    EXPECT_TRUE(facts.complete);
    // Five good images and the scaled one make 6; the damaged one adds no frame.
    EXPECT_EQ(facts.frames, 6);
    EXPECT_EQ(facts.width, 640);
    EXPECT_EQ(facts.height, 480);
    EXPECT_EQ(FilesIn(videos()), QStringList{QStringLiteral("den.webm")});
    EXPECT_EQ(FilesIn(archive()), before);  // only read

    // A range: from 07:02 to the end of 07:03, the collision's image included.
    ASSERT_EQ(Run({"--od", "2026-12-18T07:02", "--do", "2026-12-18T07:03", "--fps", "5"}), 0);
    // 070200, 070200-2 and 070300 are in the range; 070100 and 070400 fall just outside. The
    // earlier video of 6 frames had to be replaced for this count to hold.
    EXPECT_EQ(DecodeVideo(video()).frames, 3);
}

TEST_F(Timelapse, NothingToWriteIsRefusedAndLeavesNoFile) {
    struct Case {
        const char* what;
        QStringList args;
        bool withImages;
        int status;
        const char* message;
    };
    // Status 1 stands for a valid request that finds no image, 2 for arguments that are refused.
    const Case cases[] = {
        {"empty archive", {}, false, 1, "žádný snímek"},
        {"range without images", {"--od", "2027-01-01"}, true, 1, "žádný snímek"},
        {"range backwards", {"--od", "2026-12-19", "--do", "2026-12-18"}, true, 2, "--od"},
        {"no date", {"--do", "2026-02-30"}, true, 2, "RRRR-MM-DD"},
        {"rate out of range", {"--fps", "0"}, true, 2, "--fps"},
    };
    for (const Case& c : cases) {
        // Starts each case from an empty archive, so an image from the case before can't count.
        QDir(archive()).removeRecursively();
        QDir().mkpath(archive());
        if (c.withImages) PutArchiveImage(image("20261218070000"), 1);
        QString err;
        EXPECT_EQ(Run(c.args, nullptr, &err), c.status) << c.what;
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.message)))
            << c.what << ": " << err.toStdString();
        EXPECT_TRUE(FilesIn(videos()).isEmpty()) << c.what;
    }
    // Only damaged images: no frame, no file.
    PutDamagedImage(image("20261218070100"), 640, 480);
    // The last case left this good image behind; without it only the damaged one remains.
    QDir(archive()).remove(QFileInfo(image("20261218070000")).fileName());
    EXPECT_EQ(Run({}), 1);
    EXPECT_TRUE(FilesIn(videos()).isEmpty());
    // A name the snapshots could write is no video's.
    QProcess p;
    // Started directly, since Run always passes video() as the target.
    p.start(QStringLiteral(ZORNIK_EXE),
            {"--timelapse", videos() + "/kamera.jpg", "--settings", settings()});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(FilesIn(videos()).isEmpty());
}

TEST_F(Timelapse, EndSignalLeavesNoFileAndTheRunIsNiced) {
    for (int i = 0; i < 300; ++i)
        PutArchiveImage(
            image(QStringLiteral("2026121807%1").arg(i, 4, 10, QChar(u'0')).toLatin1().constData()),
            i);
    // Both rounds share the archive and the videos folder, so the first must leave the latter
    // empty for the second.
    for (int signal : {SIGINT, SIGTERM}) {
        QProcess p;
        p.start(QStringLiteral(ZORNIK_EXE),
                {"--timelapse", video(), "--settings", settings(), "--progress-lines"});
        QByteArray out;
        // Waits for a progress line with a nonzero count, such as "1 300" but not "0 300", so the
        // signal lands once work is under way. Output is gathered in one buffer because a line may
        // arrive in pieces.
        while (!QRegularExpression(QStringLiteral("^[1-9]\\d* 300$"),
                                   QRegularExpression::MultilineOption)
                    .match(QString::fromLatin1(out))
                    .hasMatch() &&
               p.state() != QProcess::NotRunning) {
            p.waitForReadyRead(100);
            out += p.readAllStandardOutput();
        }
        ASSERT_EQ(p.state(), QProcess::Running) << "ended before the signal";
        QFile stat(QStringLiteral("/proc/%1/stat").arg(p.processId()));
        ASSERT_TRUE(stat.open(QIODevice::ReadOnly));
        // The command name in parentheses may itself hold spaces or brackets, so the split starts
        // after the last ")". The first field left is number 3 of the line, hence index 16 for 19.
        const QStringList fields =
            QString::fromLatin1(stat.readAll()).section(u')', -1).split(u' ', Qt::SkipEmptyParts);
        EXPECT_GE(fields.value(16).toInt(), 10) << "nice";  // field 19 of the whole line
        ASSERT_TRUE(SignalOwnProcess(p.processId(), signal));
        ASSERT_TRUE(p.waitForFinished(60000));
        // QProcess reports CrashExit when a signal ended the child; a handler that cleaned up and
        // then called exit would give NormalExit and fail here.
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << "ended by its signal";
        EXPECT_TRUE(FilesIn(videos()).isEmpty()) << signal;
    }
}
