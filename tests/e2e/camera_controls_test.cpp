// A camera's controls from the command line and in the running program without a display:
// listed, stored per camera, refused with the file untouched, and set again on the synthetic
// camera at its start and after it was pulled out and put back (it forgets them, as a real
// camera does).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "tests/e2e/jpeg_luminance.h"
#include "tests/e2e/program_run.h"

namespace {

const QString kBackLine =
    QStringLiteral("Zornik: Kamera „Zornik testovací kamera 1“ opět dodává obraz.");

struct Finished {
    int status = -1;
    QString out;
    QString err;
};

// The program run to its end with the arguments (and --settings FILE of the run).
Finished RunToEnd(ProgramRun& run, QStringList args, const QProcessEnvironment& env = {}) {
    args << QStringLiteral("--settings") << run.ProgramDir() + QStringLiteral("/setting.ini");
    run.StartWithoutDisplay(run.ExePath(), args, env);
    Finished f;
    if (!run.Process().waitForFinished(60000)) return f;
    f.status = run.Process().exitStatus() == QProcess::NormalExit ? run.Process().exitCode() : -2;
    f.out = QString::fromLocal8Bit(run.Process().readAllStandardOutput());
    f.err = run.Errors();
    return f;
}

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList Settings(const QString& folder, int camera, int formatLine) {
    return {QStringLiteral("; kept as it is"),
            QStringLiteral("[SNIMKY]"),
            QStringLiteral("Cesta=") + folder,
            QStringLiteral("Interval=1"),
            QStringLiteral("JedenSnimek=1"),
            QStringLiteral("SerieSnimku=0"),
            QStringLiteral("[KAMERA]"),
            QStringLiteral("Index=%1").arg(camera),
            QStringLiteral("Filter=%1").arg(formatLine)};
}

}  // namespace

// --controls lists the synthetic camera's controls as v4l2-ctl -L does; a control that is not
// there, a value out of its range or no number at all ends with status 2, a message naming it
// (in the user's language), and the settings file byte for byte as it was.
TEST(CameraControls, ListedAndBadRequestsRefusedWithTheFileUntouched) {
    ProgramRun run;
    run.WriteSettings(Settings(run.Root(), 0, 0));
    const QString ini = run.ProgramDir() + QStringLiteral("/setting.ini");
    const QByteArray before = FileBytes(ini);

    const Finished list = RunToEnd(run, {QStringLiteral("--controls")});
    ASSERT_EQ(list.status, 0) << list.err.toStdString();
    EXPECT_TRUE(list.out.contains(QStringLiteral(
        "brightness 0x00980900 (int) : min=0 max=255 step=1 default=128 value=128\n")))
        << list.out.toStdString();
    EXPECT_TRUE(list.out.contains(
        QStringLiteral("hue 0x00980903 (int) : min=-180 max=180 step=1 default=0 value=0\n")))
        << list.out.toStdString();

    struct Case {
        const char* request;
        const char* czech;    // in the message of a Czech user
        const char* english;  // of an English one
    };
    const Case cases[] = {
        {"sharpness=3", "nemá ovládací prvek „sharpness“", "has no control “sharpness”"},
        {"brightness=256", "prvek bere 0 – 255", "it takes 0 – 255"},
        {"0x00980903=-181", "„-181“ pro „hue“", "“-181” for “hue”"},
        {"contrast=bright", "„bright“ pro „contrast“", "“bright” for “contrast”"},
        {"contrast", "NÁZEV=HODNOTA", "NAME=VALUE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        for (const bool english : {false, true}) {
            QProcessEnvironment env;
            env.insert(QStringLiteral("LANG"),
                       english ? QStringLiteral("en_US.UTF-8") : QStringLiteral("cs_CZ.UTF-8"));
            ProgramRun attempt;
            QFile::copy(ini, attempt.ProgramDir() + QStringLiteral("/setting.ini"));
            // A good request before the bad one is not stored either.
            const Finished f =
                RunToEnd(attempt,
                         {QStringLiteral("--control"), QStringLiteral("brightness=200"),
                          QStringLiteral("--control"), QString::fromUtf8(c.request)},
                         env);
            EXPECT_EQ(f.status, 2) << f.err.toStdString();
            EXPECT_TRUE(f.err.contains(QString::fromUtf8(english ? c.english : c.czech)))
                << f.err.toStdString();
            EXPECT_EQ(FileBytes(attempt.ProgramDir() + QStringLiteral("/setting.ini")), before);
        }
    }
}

// brightness at its maximum is stored under camera 1's identity by its id; the headless
// program's snapshots are then clearly brighter, and still are after the camera was pulled out
// and put back (which put it back to its defaults); camera 2 keeps its own default. Both of
// camera 1's formats: drawn (YUY2) and the camera's own JPEG.
TEST(CameraControls, StoredBrightnessSetAtStartAndAfterReplug) {
    ProgramRun setup;
    const QString folder = setup.Root() + QStringLiteral("/snimky");
    ASSERT_TRUE(QDir().mkpath(folder));
    setup.WriteSettings(Settings(folder, 0, 0));
    const Finished stored =
        RunToEnd(setup, {QStringLiteral("--control"), QStringLiteral("brightness=255"),
                         QStringLiteral("--control"), QStringLiteral("contrast=128")});
    ASSERT_EQ(stored.status, 0) << stored.err.toStdString();
    const QString text = setup.ReadSettings();
    EXPECT_TRUE(
        text.contains(QStringLiteral("[OVLADANI zornik-synthetic-0]\r\n0x00980900=255\r\n")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("0x00980901"))) << "a default is not written";
    EXPECT_TRUE(text.startsWith(QStringLiteral("; kept as it is\r\n[SNIMKY]")));
    const QString controls = text.mid(text.indexOf(QStringLiteral("[OVLADANI")));

    // Camera 2, same file: the picture as it always was.
    double plain = -1;
    {
        ProgramRun run;
        const QString own = run.Root() + QStringLiteral("/snimky");
        QDir().mkpath(own);
        run.WriteSettings(Settings(own, 1, 1) + controls.split(QStringLiteral("\r\n")));
        run.StartWithoutDisplay(run.ExePath(), {QStringLiteral("--headless")});
        plain = SnapshotLuminance(run, own).Next();
        EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
    }
    ASSERT_GE(plain, 0);

    for (const int formatLine : {0, 2}) {
        SCOPED_TRACE(formatLine == 0 ? "YUY2" : "MJPG");
        ProgramRun run;
        const QString own = run.Root() + QStringLiteral("/snimky");
        const QString unplug = run.Root() + QStringLiteral("/odpojeno");
        QDir().mkpath(own);
        run.WriteSettings(Settings(own, 0, formatLine) + controls.split(QStringLiteral("\r\n")));
        QProcessEnvironment env;
        env.insert(QStringLiteral("ZORNIK_TEST_CAMERA_UNPLUG"), unplug);
        run.StartWithoutDisplay(run.ExePath(), {QStringLiteral("--headless")}, env);
        SnapshotLuminance snapshots(run, own);
        const double bright = snapshots.Next();
        EXPECT_GT(bright, plain + 60) << run.Errors().toStdString();

        ASSERT_TRUE(QFile(unplug).open(QIODevice::WriteOnly));
        ASSERT_TRUE(run.WaitFor([&] { return run.Errors().contains(QStringLiteral("nedodává")); }))
            << run.Errors().toStdString();
        ASSERT_TRUE(QFile::remove(unplug));
        ASSERT_TRUE(run.WaitFor([&] { return run.Errors().contains(kBackLine); }))
            << run.Errors().toStdString();
        const double again = snapshots.Next();
        EXPECT_GT(again, plain + 60) << run.Errors().toStdString();
        EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
        EXPECT_FALSE(run.Errors().contains(QStringLiteral("ovládací")))
            << run.Errors().toStdString();
    }
}
