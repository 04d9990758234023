// The settings dialog's new fields in the built program on a real X server: a bad number is
// refused with a box that names the field, and a good one is stored.
#include <QDir>
#include <gtest/gtest.h>

#include "tests/e2e/program_run.h"
#include "tests/e2e/x_display.h"

TEST(DialogOptions, BadArchiveLimitIsRefusedThenAGoodOneStored) {
    for (bool withWindowManager : {false, true}) {
        SCOPED_TRACE(withWindowManager ? "openbox" : "no window manager");
        XDisplay x(withWindowManager);
        ASSERT_TRUE(x.Ready());
        ProgramRun run;
        const QString folder = run.Root() + "/snimky";
        ASSERT_TRUE(QDir().mkpath(folder));
        run.WriteSettings({"[SNIMKY]", "Cesta=" + folder, "Interval=3600", "[APP]",
                           "windows_top=40", "windows_left=40"});
        QProcessEnvironment env = x.ProgramEnvironment();
        env.insert("ZORNIK_TEST_CAMERA", "1");
        run.Start(run.ExePath(), {}, env);
        QString window;
        ASSERT_TRUE(XDisplay::WaitFor([&] {
            window = x.Windows("Zornik").value(0);
            return !window.isEmpty();
        })) << run.Errors().toStdString();
        ASSERT_TRUE(x.Focus(window));
        x.Keys({"shift+F10"});
        x.Keys({"Up", "Return"});  // "Nastaveni"
        QString dialog;
        ASSERT_TRUE(XDisplay::WaitFor([&] {
            dialog = x.Windows("Zornik - Nastavení").value(0);
            return !dialog.isEmpty();
        }));
        const QString before = run.ReadSettings();

        // The camera list has the focus; two steps back is the archive's count.
        ASSERT_TRUE(x.Focus(dialog));
        x.Keys({"shift+Tab", "shift+Tab", "ctrl+a", "p", "e", "t", "Return"});
        ASSERT_TRUE(XDisplay::WaitFor([&] { return x.Windows("Zornik").size() == 2; }))
            << "no box for the bad number";
        if (qEnvironmentVariableIsSet("ZORNIK_KEEP_SHOT")) x.Screenshot("/tmp/uf/box.png");
        EXPECT_TRUE(run.WaitFor(
            [&] { return run.Errors().contains("Počet snímků archivu musí být celé číslo od 0"); },
            10000))
            << run.Errors().toStdString();
        EXPECT_EQ(run.ReadSettings(), before);
        const QString box = x.Windows("Zornik").last() == window ? x.Windows("Zornik").first()
                                                                 : x.Windows("Zornik").last();
        ASSERT_TRUE(x.Focus(box));
        x.Keys({"Return"});
        ASSERT_TRUE(XDisplay::WaitFor([&] { return x.Windows("Zornik").size() == 1; }));
        EXPECT_FALSE(x.Windows("Zornik - Nastavení").isEmpty());  // the dialog stays open

        // The field keeps the focus: a good number, and OK stores it.
        ASSERT_TRUE(x.Focus(dialog));
        x.Keys({"ctrl+a", "7", "Return"});
        EXPECT_TRUE(XDisplay::WaitFor([&] { return x.Windows("Zornik - Nastavení").isEmpty(); }));
        EXPECT_TRUE(run.ReadSettings().contains("ArchivMaxSouboru=7\r\n"))
            << run.ReadSettings().toStdString();
        EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
    }
}
