// The program without a display, its synthetic camera pulled out and put back again and again:
// what each loss and return writes, and what the restarts cost.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "tests/common/sanitizer_build.h"
#include "tests/e2e/program_run.h"

namespace {

const QString kCamera = QStringLiteral("Zornik testovací kamera 1");
const QString kLostLine = QStringLiteral(
                              "Zornik: Kamera „%1“ nedodává obraz: Could not read from "
                              "resource.")
                              .arg(kCamera);
const QString kBackLine = QStringLiteral("Zornik: Kamera „%1“ opět dodává obraz.").arg(kCamera);

// The program's own lines on standard error (each after its time stamp), in order.
QStringList OwnLines(const QString& errors) {
    QStringList lines;
    for (const QString& line : errors.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype at = line.indexOf(QStringLiteral(" Zornik: "));
        if (at >= 0) lines << line.mid(at + 1);
    }
    return lines;
}

// One headless run of camera 1 on a format line, with its unplug file.
class UnplugRun {
  public:
    UnplugRun(int formatLine, int intervalSeconds)
        : folder_(run.Root() + QStringLiteral("/snimky")),
          unplug_(run.Root() + QStringLiteral("/odpojeno")) {
        QDir().mkpath(folder_);
        run.WriteSettings({QStringLiteral("[SNIMKY]"), QStringLiteral("Cesta=") + folder_,
                           QStringLiteral("Interval=%1").arg(intervalSeconds),
                           QStringLiteral("JedenSnimek=1"), QStringLiteral("SerieSnimku=0"),
                           QStringLiteral("[KAMERA]"), QStringLiteral("Index=0"),
                           QStringLiteral("Filter=%1").arg(formatLine)});
        QProcessEnvironment env;
        env.insert(QStringLiteral("ZORNIK_TEST_CAMERA_UNPLUG"), unplug_);
        run.StartWithoutDisplay(run.ExePath(), {QStringLiteral("--headless")}, env);
    }

    // The first snapshot is saved: the camera runs.
    bool WaitForFirstSnapshot() {
        return run.WaitFor(
            [&] { return QFileInfo::exists(folder_ + QStringLiteral("/obrazek.jpg")); });
    }

    // Pulls the camera out until its loss is written, then puts it back until its return is
    // written: the cycle-th of each.
    void Cycle(int cycle) {
        ASSERT_TRUE(QFile(unplug_).open(QIODevice::WriteOnly));
        ASSERT_TRUE(run.WaitFor([&] { return run.Errors().count(kLostLine) >= cycle; }))
            << "loss " << cycle << "\n"
            << run.Errors().toStdString();
        ASSERT_TRUE(QFile::remove(unplug_));
        ASSERT_TRUE(run.WaitFor([&] { return run.Errors().count(kBackLine) >= cycle; }))
            << "return " << cycle << "\n"
            << run.Errors().toStdString();
    }

    struct Usage {
        int descriptors = 0;
        long residentKiB = 0;
    };
    // The process's open descriptors and resident memory, the least of a few readings half a
    // second long: a snapshot may hold a file open for a moment.
    Usage Settled() {
        const QString proc = QStringLiteral("/proc/%1").arg(run.Process().processId());
        Usage least{1 << 30, 1L << 40};
        for (int i = 0; i < 5; ++i) {
            run.WaitFor([] { return false; }, 100);
            const int fds =
                static_cast<int>(QDir(proc + QStringLiteral("/fd")).entryList(QDir::System).size());
            long rss = 0;
            QFile status(proc + QStringLiteral("/status"));
            if (status.open(QIODevice::ReadOnly))
                for (const QByteArray& line : status.readAll().split('\n'))
                    if (line.startsWith("VmRSS:"))
                        rss = line.mid(6).trimmed().split(' ').value(0).toLong();
            least.descriptors = std::min(least.descriptors, fds);
            least.residentKiB = std::min(least.residentKiB, rss);
        }
        return least;
    }

    ProgramRun run;

  private:
    QString folder_;
    QString unplug_;
};

}  // namespace

// Ten unplug cycles cost no descriptor and no memory beyond the first: each restart frees the
// pipeline it replaces, for the raw and the JPEG format (camera 1's lines 0 and 2). Each loss
// and each return is one line, snapshots going on every second in between.
TEST(HeadlessUnplug, TenCyclesKeepDescriptorsAndMemoryFlat) {
    for (const int formatLine : {0, 2}) {
        SCOPED_TRACE(formatLine == 0 ? "YUY2" : "MJPG");
        UnplugRun unplug(formatLine, 1);
        ASSERT_TRUE(unplug.WaitForFirstSnapshot()) << unplug.run.Errors().toStdString();
        unplug.Cycle(1);
        const UnplugRun::Usage first = unplug.Settled();
        for (int cycle = 2; cycle <= 10; ++cycle) {
            unplug.Cycle(cycle);
            if (HasFatalFailure()) return;
        }
        const UnplugRun::Usage tenth = unplug.Settled();
        std::printf(
            "%s: %d descriptors, %ld KiB resident after the first cycle; %d, %ld KiB "
            "after the tenth\n",
            formatLine == 0 ? "YUY2" : "MJPG", first.descriptors, first.residentKiB,
            tenth.descriptors, tenth.residentKiB);
        EXPECT_LE(std::abs(tenth.descriptors - first.descriptors), 2)
            << first.descriptors << " descriptors after the first cycle, " << tenth.descriptors
            << " after the tenth";
        // The sanitizer build's quarantine keeps every freed frame resident for a while, so
        // memory is judged in the plain build only; descriptors tell a leaked pipeline in both.
        if (!kAddressSanitized) {
            EXPECT_LT(tenth.residentKiB - first.residentKiB, 10 * 1024)
                << first.residentKiB << " KiB after the first cycle, " << tenth.residentKiB
                << " KiB after the tenth";
        }
        EXPECT_EQ(unplug.run.Terminate(), 0) << unplug.run.Errors().toStdString();
        const QString errors = unplug.run.Errors();
        EXPECT_EQ(errors.count(kLostLine), 10) << errors.toStdString();
        EXPECT_EQ(errors.count(kBackLine), 10) << errors.toStdString();
        EXPECT_FALSE(errors.contains(QStringLiteral("Ended after"))) << errors.toStdString();
    }
}

// At a 60-second interval three losses come before any snapshot after the first: each is
// written as it happens, with the camera's own error, and each return too; nothing else.
TEST(HeadlessUnplug, EachLossAndReturnIsOneLineAlsoBetweenSnapshots) {
    UnplugRun unplug(-1, 60);
    ASSERT_TRUE(unplug.WaitForFirstSnapshot()) << unplug.run.Errors().toStdString();
    for (int cycle = 1; cycle <= 3; ++cycle) {
        unplug.Cycle(cycle);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(unplug.run.Terminate(), 0) << unplug.run.Errors().toStdString();
    QStringList lines = OwnLines(unplug.run.Errors());
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.takeFirst().startsWith(QStringLiteral("Zornik: Snímky se ukládají do ")));
    const QString lost = kLostLine + QStringLiteral(" ($9).");
    EXPECT_EQ(lines, (QStringList{lost, kBackLine, lost, kBackLine, lost, kBackLine}))
        << unplug.run.Errors().toStdString();
}
