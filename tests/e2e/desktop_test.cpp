// The built program on a real X server, with and without a window manager: window titles and
// the keyboard as a person meets them.
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/e2e/program_run.h"
#include "tests/common/qt_print.h"
#include "tests/e2e/x_display.h"

namespace {
// The title the window manager reads (_NET_WM_NAME), without its quotes.
QString Title(const XDisplay& x, const QString& window) {
    QString line;
    x.Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_NAME")},
           &line);
    const qsizetype start = line.indexOf(u'"');
    return start < 0 ? line.trimmed() : line.mid(start + 1, line.lastIndexOf(u'"') - start - 1);
}

QString FirstWindow(const XDisplay& x, const QString& title) { return x.Windows(title).value(0); }

// The identity of the file now at the path: each snapshot renames a new file over the image.
ino_t FileId(const QString& path) {
    struct stat st {};
    return stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}
}  // namespace

// The titles are exactly the windows' own, and the keyboard reaches everything: Enter on the
// focused button clicks it, Shift+F10 opens the context menu whose last item opens the
// settings dialog, Esc closes it.
TEST(Desktop, TitlesAndKeysUnderAnyWindowManager) {
    for (bool withWindowManager : {false, true}) {
        SCOPED_TRACE(withWindowManager ? "openbox" : "no window manager");
        XDisplay x(withWindowManager);
        ASSERT_TRUE(x.Ready());
        ProgramRun run;
        const QString folder = run.Root() + QStringLiteral("/snimky");
        ASSERT_TRUE(QDir().mkpath(folder));
        run.WriteSettings({QStringLiteral("[SNIMKY]"), QStringLiteral("Cesta=") + folder,
                           QStringLiteral("Interval=3600"), QStringLiteral("[APP]"),
                           QStringLiteral("windows_top=40"), QStringLiteral("windows_left=40")});
        QProcessEnvironment env = x.ProgramEnvironment();
        env.insert(QStringLiteral("ZORNIK_TEST_CAMERA"), QStringLiteral("1"));
        run.Start(run.ExePath(), {}, env);

        QString window;
        ASSERT_TRUE(XDisplay::WaitFor([&] {
            window = FirstWindow(x, QStringLiteral("Zornik"));
            return !window.isEmpty();
        })) << run.Errors().toStdString();
        EXPECT_EQ(Title(x, window), QStringLiteral("Zornik"));
        const QString image = folder + QStringLiteral("/obrazek.jpg");
        ASSERT_TRUE(XDisplay::WaitFor([&] { return FileId(image) != 0; }));
        const ino_t first = FileId(image);

        // The preview has the focus first; Tab moves it to "Udělej Snimek", Enter clicks it.
        ASSERT_TRUE(x.Focus(window));
        x.Keys({QStringLiteral("Tab"), QStringLiteral("Return")});
        EXPECT_TRUE(XDisplay::WaitFor([&] { return FileId(image) != first; }))
            << "Enter on the focused button took no snapshot";

        x.Keys({QStringLiteral("shift+F10")});
        x.Keys({QStringLiteral("Up"), QStringLiteral("Return")});  // "Nastaveni", the last item
        QString dialog;
        ASSERT_TRUE(XDisplay::WaitFor([&] {
            dialog = FirstWindow(x, QStringLiteral("Zornik - Nastavení"));
            return !dialog.isEmpty();
        })) << "Shift+F10 opened no menu with the settings item";
        EXPECT_EQ(Title(x, dialog), QStringLiteral("Zornik - Nastavení"));
        ASSERT_TRUE(x.Focus(dialog));
        x.Keys({QStringLiteral("Escape")});
        EXPECT_TRUE(XDisplay::WaitFor(
            [&] { return x.Windows(QStringLiteral("Zornik - Nastavení")).isEmpty(); }));

        EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
    }
}
