// The built program on a real X server, with and without a window manager: window titles and
// the keyboard as a person meets them.
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/common/qt_print.h"
#include "tests/e2e/x_display.h"

namespace {
class Desktop : public OnDisplay {};

// The title the window manager reads (_NET_WM_NAME), without its quotes.
QString Title(const XDisplay& x, const QString& window) {
    const QString line = x.Property(window, "_NET_WM_NAME");
    const qsizetype start = line.indexOf(u'"');
    return start < 0 ? line.trimmed() : line.mid(start + 1, line.lastIndexOf(u'"') - start - 1);
}

// The identity of the file now at the path: each snapshot renames a new file over the image.
ino_t FileId(const QString& path) {
    struct stat st {};
    return stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}
}  // namespace

// The titles are exactly the windows' own, and the keyboard reaches everything: Enter on the
// focused button clicks it, Shift+F10 opens the context menu whose last item opens the
// settings dialog, Esc closes it.
TEST_P(Desktop, TitlesAndKeysUnderAnyWindowManager) {
    Start({"Interval=3600", "[APP]", "windows_top=40", "windows_left=40"});
    const QString window = MainWindow();
    ASSERT_FALSE(window.isEmpty()) << run.Errors().toStdString();
    EXPECT_EQ(Title(x, window), QStringLiteral("Zornik"));
    // The window carries the desktop entry's icon, and its class is the entry's StartupWMClass,
    // by which an X desktop finds the entry (Wayland gets the entry's id from Qt).
    EXPECT_TRUE(x.Property(window, "WM_CLASS").contains("\"zornik\", \"Zornik\""))
        << x.Property(window, "WM_CLASS").toStdString();
    EXPECT_TRUE(x.Property(window, "_NET_WM_ICON").contains("Icon ("))
        << x.Property(window, "_NET_WM_ICON").left(200).toStdString();
    const QString image = folder + QStringLiteral("/obrazek.jpg");
    ASSERT_TRUE(XDisplay::WaitFor([&] { return FileId(image) != 0; }));
    const ino_t first = FileId(image);

    // The preview has the focus first; Tab moves it to "Udělej Snimek", Enter clicks it.
    ASSERT_TRUE(x.Focus(window));
    ASSERT_TRUE(x.Keys({"Tab", "Return"}));
    EXPECT_TRUE(XDisplay::WaitFor([&] { return FileId(image) != first; }))
        << "Enter on the focused button took no snapshot";

    std::string failure;
    const QString dialog = x.OpenSettingsDialog(window, XDisplay::MenuBy::ShiftF10, &failure);
    ASSERT_FALSE(dialog.isEmpty()) << "Shift+F10: " << failure;
    EXPECT_EQ(Title(x, dialog), SettingsTitle);
    ASSERT_TRUE(x.Focus(dialog));
    ASSERT_TRUE(x.Keys({"Escape"}));
    EXPECT_TRUE(XDisplay::WaitFor([&] { return x.Windows(SettingsTitle).isEmpty(); }));

    EXPECT_EQ(run.Terminate(), 0) << run.Errors().toStdString();
}

INSTANTIATE_TEST_SUITE_P(WindowManager, Desktop, ::testing::Values(false, true),
                         WindowManagerNamed);
