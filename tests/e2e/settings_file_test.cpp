// The settings file as the program finds it: named as a folder, a pipe or a device, or
// holding values it cannot use; the built program run headless as a process.
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/e2e/program_run.h"

namespace {

const QString Headless = QStringLiteral("--headless");

// Every file below dir with its bytes, for showing that a run touched none.
QMap<QString, QByteArray> Contents(const QString& dir) {
    QMap<QString, QByteArray> contents;
    for (const QString& name :
         QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        QFile f(dir + u'/' + name);
        contents[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    return contents;
}

}  // namespace

// A folder (with or without a separator at the end), a pipe or a device named as the settings
// file: the program ends at once with status 2 and says why, and every file stays as it was,
// the user's hidden files in that folder included.
TEST(SettingsFile, AFolderAPipeOrADeviceIsRefusedAtOnceAndNothingIsTouched) {
    ProgramRun run;
    const QString home = run.Root() + QStringLiteral("/home");
    ASSERT_TRUE(QDir().mkpath(home));
    for (const char* name : {".bashrc", ".pgpass", ".abcdef", "setting.ini.old123"})
        ASSERT_TRUE(
            PutOld(home + u'/' + QString::fromLatin1(name), QByteArray("user data ") + name));
    const QString pipe = run.Root() + QStringLiteral("/kamera.ini");
    ASSERT_EQ(mkfifo(qPrintable(pipe), 0600), 0);
    const QMap<QString, QByteArray> before = Contents(home);

    const struct {
        QString settings;
        const char* why;
    } cases[] = {
        {home + u'/', "je složka, ne soubor nastavení"},
        {home, "je složka, ne soubor nastavení"},
        {run.Root() + QStringLiteral("/chybi/"), "je složka, ne soubor nastavení"},
        {pipe, "není obyčejný soubor"},
        {QStringLiteral("/dev/null"), "není obyčejný soubor"},
        {QStringLiteral("/dev/zero"), "není obyčejný soubor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings.toStdString());
        QProcess& process = run.Process();
        run.StartWithoutDisplay(run.ExePath(),
                                {Headless, QStringLiteral("--settings"), c.settings});
        ASSERT_TRUE(process.waitForFinished(20000)) << "still running";
        const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 2) << errors.toStdString();
        EXPECT_TRUE(errors.contains(c.settings)) << errors.toStdString();
        EXPECT_TRUE(errors.contains(QString::fromUtf8(c.why))) << errors.toStdString();
    }
    EXPECT_EQ(Contents(home), before);
    EXPECT_FALSE(QFileInfo::exists(run.Root() + QStringLiteral("/chybi")));
    struct stat st {};
    ASSERT_EQ(lstat(qPrintable(pipe), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(lstat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// An interval that is no number and a base name with a NUL in it: each is said once, naming
// its key and the file, takes its default, and the program saves into its folder with every
// other setting in force; SIGTERM ends it with status 0.
TEST(SettingsFile, UnusableValuesTakeTheirDefaultsAndTheProgramSaves) {
    ProgramRun run;
    const QString folder = run.Root() + QStringLiteral("/snimky");
    ASSERT_TRUE(QDir().mkpath(folder));
    run.WriteSettings({QStringLiteral("[SNIMKY]"), QStringLiteral("Cesta=") + folder,
                       QStringLiteral("Jmeno=ob") + QChar(u'\0') + QStringLiteral("razek"),
                       QStringLiteral("Interval=abc"), QStringLiteral("JedenSnimek=1"),
                       QStringLiteral("SerieSnimku=1")});
    run.StartWithoutDisplay(run.ExePath(), {Headless});
    ASSERT_TRUE(run.WaitFor([&] {
        return !ArchiveImages(folder).isEmpty() &&
               QFileInfo(folder + QStringLiteral("/obrazek.jpg")).size() > 0;
    })) << run.Errors().toStdString();
    EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();

    const QString errors = run.Errors();
    const QString file = run.ProgramDir() + QStringLiteral("/setting.ini");
    for (const char* key : {"klíče Interval", "klíče Jmeno"}) {
        const QString mention = QStringLiteral("V souboru nastavení %1 ").arg(file);
        const QStringList lines = errors.split(u'\n').filter(QString::fromUtf8(key));
        ASSERT_EQ(lines.size(), 1) << key << "\n" << errors.toStdString();
        EXPECT_TRUE(lines.front().contains(mention)) << lines.front().toStdString();
    }
    // Nothing under the name cut at the NUL.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("ob.jpg"), QStringLiteral("ob-*")}),
              QStringList());
}

// A file named with --settings that is not there (a service instance whose NAME.ini was never
// written, or a slip of the name): said once, in the user's language, then the defaults run
// and the file is created at the first write. A file that is there under another letter case
// is the file, and nothing is said.
TEST(SettingsFile, ANamedFileThatIsMissingIsSaidOnceAndCreated) {
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Czech");
        ProgramRun run;
        const QString file = run.Root() + QStringLiteral("/kamera1.ini");
        QProcessEnvironment env;
        if (english) env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        run.StartWithoutDisplay(run.ExePath(), {Headless, QStringLiteral("--settings"), file}, env);
        ASSERT_TRUE(run.WaitFor([&] { return QFileInfo(run.Root() + "/obrazek.jpg").size() > 0; }))
            << run.Errors().toStdString();
        EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
        const QString said =
            english ? QStringLiteral(
                          "The settings file %1 does not exist: the defaults apply and "
                          "the file is created at the first save.")
                          .arg(file)
                    : QStringLiteral(
                          "Soubor nastavení %1 neexistuje: platí výchozí nastavení a "
                          "soubor vznikne při prvním uložení.")
                          .arg(file);
        EXPECT_EQ(run.Errors().count(said), 1) << run.Errors().toStdString();
        EXPECT_TRUE(QFileInfo::exists(file));
    }
    ProgramRun run;
    const QString file = run.Root() + QStringLiteral("/kamera1.ini");
    QFile existing(run.Root() + QStringLiteral("/Kamera1.INI"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    run.StartWithoutDisplay(run.ExePath(), {Headless, QStringLiteral("--settings"), file});
    ASSERT_TRUE(run.WaitFor([&] { return QFileInfo(run.Root() + "/obrazek.jpg").size() > 0; }))
        << run.Errors().toStdString();
    EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
    EXPECT_FALSE(run.Errors().contains(QStringLiteral("neexistuje"))) << run.Errors().toStdString();
}
