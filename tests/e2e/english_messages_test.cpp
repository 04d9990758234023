// An English user reads the program's own messages in English: the folder held by another
// copy and a failing command after a snapshot, as the headless program writes them.
#include <QDir>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include "tests/e2e/program_run.h"

// Two headless runs with LANG set to en_US.UTF-8 share one snapshot folder; the first also runs a
// command after its snapshots. The second starts only once the first has logged the command's
// failure, so by then the first is already at work in the folder.
TEST(EnglishMessages, FolderHeldByAnotherCopyAndAFailingCommand) {
    QProcessEnvironment english;
    english.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    ProgramRun first, second;
    const QString folder = first.Root() + QStringLiteral("/snimky");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QStringList settings = {QStringLiteral("[SNIMKY]"), QStringLiteral("Cesta=") + folder,
                                  QStringLiteral("Interval=1"), QStringLiteral("JedenSnimek=1")};
    // The standard command false does nothing but exit with status 1, which gives the "code 1:
    // false" awaited below.
    first.WriteSettings(settings + QStringList{QStringLiteral("PrikazPoSnimku=false")});
    second.WriteSettings(settings);

    first.StartWithoutDisplay(first.ExePath(), {QStringLiteral("--headless")}, english);
    const QString failed = QStringLiteral("The command after a snapshot ended with code 1: false");
    ASSERT_TRUE(first.WaitFor([&] { return first.Errors().contains(failed); }))
        << first.Errors().toStdString();

    second.StartWithoutDisplay(second.ExePath(), {QStringLiteral("--headless")}, english);
    const QString held = QStringLiteral(
                             "Another running copy of Zornik saves its snapshots into "
                             "the folder %1; this copy writes nothing there until "
                             "the other one lets it go.")
                             .arg(folder);
    ASSERT_TRUE(second.WaitFor([&] { return second.Errors().contains(held); }))
        << second.Errors().toStdString();

    // The second copy ends first, while the folder is still held; in the other order it could take
    // the folder over and begin saving.
    EXPECT_EQ(second.Terminate(), 0) << second.Errors().toStdString();
    EXPECT_EQ(first.Terminate(), 0) << first.Errors().toStdString();
    // Read after both have exited, so messages written during shutdown are searched for Czech
    // words too.
    for (const QString& errors : {first.Errors(), second.Errors()})
        EXPECT_FALSE(errors.contains(QStringLiteral("Příkaz")) ||
                     errors.contains(QStringLiteral("složky")))
            << errors.toStdString();
}
