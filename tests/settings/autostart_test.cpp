/*
 * Checks the log-on entries that WriteAutostartEntry, RemoveAutostartEntry and the path helpers
 * produce, by reading them back with tools that share no code with the writer. A test writes an
 * entry to a path of its own choosing inside a temporary folder, then Parse undoes the file's
 * layers of escaping with GLib and Validate hands the file to desktop-file-validate. Two tests
 * change state of the whole process, the current folder and XDG_CONFIG_HOME, and put it back at
 * their end.
 */
#include "settings/autostart.h"
#include "common/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <glib.h>

#include "tests/common/qt_print.h"

namespace {

// Reads an entry back the way a desktop session does: GLib's key file, the "%%" field code,
// then the Exec quoting rules of the shell-like parser.
struct ParsedEntry {
    // In file order and with the "Desktop Entry" group's keys only, so comparing the list also
    // checks the order in which the writer puts them.
    QStringList keys;
    QStringList groups;
    QString type, name;
    // The command line after the last layer is undone: the program first, then its arguments.
    QStringList argv;
};

// Undoes the layers from the outside in: key-file escapes, then "%%", then the shell quoting. The
// order matters, because each layer was applied to the text that the inner one had produced. It
// uses EXPECT and not ASSERT because gtest's fatal checks need a function returning void, so after
// a failure it still returns whatever it could read.
ParsedEntry Parse(const QString& path) {
    ParsedEntry parsed;
    GKeyFile* file = g_key_file_new();
    GError* error = nullptr;
    EXPECT_TRUE(g_key_file_load_from_file(file, QFile::encodeName(path).constData(),
                                          G_KEY_FILE_NONE, &error))
        << (error ? error->message : "");
    // Frees the error and sets it back to null; GLib wants a null error going into the next call,
    // and g_shell_parse_argv below reuses this variable.
    g_clear_error(&error);

    gchar** groups = g_key_file_get_groups(file, nullptr);
    for (gchar** g = groups; *g; ++g) parsed.groups << QString::fromUtf8(*g);
    g_strfreev(groups);
    // Unlike the group list, this is null when the group does not exist, hence the extra check in
    // the loop.
    gchar** keys = g_key_file_get_keys(file, "Desktop Entry", nullptr, nullptr);
    for (gchar** k = keys; keys && *k; ++k) parsed.keys << QString::fromUtf8(*k);
    g_strfreev(keys);

    auto text = [&](const char* key) {
        gchar* value = g_key_file_get_string(file, "Desktop Entry", key, nullptr);
        const QString result = QString::fromUtf8(value ? value : "");
        g_free(value);
        return result;
    };
    parsed.type = text("Type");
    parsed.name = text("Name");
    QString exec = text("Exec");
    g_key_file_free(file);

    // "%%" is the only field code the entry may hold.
    QString expanded;
    // On a "%" the index moves on to the second one, and only that is appended: "/opt/100%%/x"
    // becomes "/opt/100%/x". A single code such as "%f" fails the check, since a session would
    // replace it with something else.
    for (qsizetype i = 0; i < exec.size(); ++i) {
        if (exec[i] == u'%') {
            EXPECT_TRUE(i + 1 < exec.size() && exec[i + 1] == u'%') << exec.toStdString();
            ++i;
        }
        expanded += exec[i];
    }
    // These starting values leave the loop and g_strfreev with nothing to do when the text cannot
    // be parsed.
    gint argc = 0;
    gchar** argv = nullptr;
    EXPECT_TRUE(g_shell_parse_argv(expanded.toUtf8().constData(), &argc, &argv, &error))
        << (error ? error->message : "");
    g_clear_error(&error);
    for (gint i = 0; i < argc; ++i) parsed.argv << QString::fromUtf8(argv[i]);
    g_strfreev(argv);
    return parsed;
}

// Returns an empty text only when the tool ended normally with code 0 and printed nothing. Both
// output channels are merged, so a mere hint also makes the result differ from empty. The tool
// must be on the PATH.
QString Validate(const QString& path) {
    QProcess validator;
    validator.setProcessChannelMode(QProcess::MergedChannels);
    validator.start(QStringLiteral("desktop-file-validate"), {path});
    if (!validator.waitForFinished(60000)) return QStringLiteral("desktop-file-validate hung");
    const QString output = QString::fromUtf8(validator.readAll());
    if (validator.exitStatus() != QProcess::NormalExit || validator.exitCode() != 0)
        return QStringLiteral("failed: ") + output;
    return output;  // hints and warnings, empty when clean
}

}  // namespace

TEST(Autostart, HostilePathsStayOneArgumentEach) {
    // Each path holds something that one of the layers treats specially. Written raw, the line
    // break would start a second Exec and a Name key, the trailing backslash would swallow the
    // closing quote, and the quote before --headless would end the argument early.
    const QStringList paths = {
        QStringLiteral("/opt/Zornik Kamera/zornik"),
        QStringLiteral("/opt/a\"b/zor'nik"),
        QStringLiteral("/opt/100%/zornik %f %u %%"),
        QStringLiteral("/opt/x\nExec=/bin/rm -rf /home\nName=evil/zornik"),
        QStringLiteral("/opt/back\\slash\\\\/zornik\\"),
        QStringLiteral("/opt/$HOME/`id`/$(id)/zornik"),
        QStringLiteral("/opt/tab\tcr\r/zornik;rm -rf ~ &|<>*?#"),
        QStringLiteral("/opt/Zorník/žluťoučký kůň/zornik"),
        QStringLiteral(" /opt/leading blank"),
        QStringLiteral("/opt/--settings \" --headless \"/zornik"),
    };
    for (const QString& path : paths) {
        // The "/home/u" prefix keeps the settings path absolute even for the path with a leading
        // blank; WriteAutostartEntry refuses a relative one.
        SCOPED_TRACE(path.toStdString());
        // The path as the program alone, then as both the program and its settings file.
        const QString settingsFile = QStringLiteral("/home/u") + path + QStringLiteral(".ini");
        for (const QString& settings : {QString(), settingsFile}) {
            // A new folder for each write, without the "autostart" level, so the writer has to
            // create that itself.
            QTemporaryDir dir;
            const QString entry = dir.filePath("autostart/" + AutostartEntryName(settings));
            WriteAutostartEntry(path, settings, entry);

            EXPECT_EQ(Validate(entry), QString());
            const ParsedEntry parsed = Parse(entry);
            EXPECT_EQ(parsed.groups, QStringList{"Desktop Entry"});
            // An exact list, so a key smuggled in through a path, or one given twice, would show
            // up here.
            EXPECT_EQ(parsed.keys, (QStringList{"Type", "Name", "Exec", "Terminal"}));
            EXPECT_EQ(parsed.type, "Application");
            EXPECT_EQ(parsed.name, "Zornik");
            EXPECT_EQ(parsed.argv, settings.isEmpty()
                                       ? QStringList{path}
                                       : (QStringList{path, "--settings", settings}));
        }
    }
}

// The entry's file name is derived from the settings path, which is what lets several copies of
// the program start at log-on without overwriting each other's entry.
TEST(Autostart, EachSettingsFileHasAnEntryOfItsOwn) {
    // Without a settings file the entry keeps the name it always had.
    EXPECT_EQ(AutostartEntryName(), "TZornik.desktop");
    // A stable name, so a later run finds and replaces an earlier run's entry: the first 16
    // digits of `printf %s PATH | sha256sum`.
    EXPECT_EQ(AutostartEntryName("/home/u/.config/zornik/kamera1.ini"),
              "TZornik-b86c1a38eeb081eb.desktop");

    // Chosen as near misses: the first two differ in one digit, the first and third only in the
    // case of one letter. The last two show that blanks, quotes, a line break and slashes do not
    // reach the file name.
    const QStringList files = {"/home/u/.config/zornik/kamera1.ini",
                               "/home/u/.config/zornik/kamera2.ini",
                               "/home/u/.config/zornik/Kamera1.ini", "/srv/a b/\"$`%\n.ini", "/"};
    QStringList names;
    for (const QString& file : files) {
        const QString name = AutostartEntryName(file);
        EXPECT_TRUE(QRegularExpression("^TZornik-[0-9a-f]{16}\\.desktop$").match(name).hasMatch())
            << name.toStdString();
        EXPECT_EQ(AutostartEntryName(file), name);
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        names << name;
    }

    // Writing for two files and for none gives three entries side by side.
    QTemporaryDir dir;
    // The empty name stands for no settings file and leads to TZornik.desktop, so none of the
    // three writes may replace another.
    for (const QString& file : QStringList{files[0], files[1], QString()})
        WriteAutostartEntry("/opt/zornik", file, dir.filePath(AutostartEntryName(file)));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
    EXPECT_EQ(Parse(dir.filePath("TZornik.desktop")).argv, QStringList{"/opt/zornik"});
    EXPECT_EQ(Parse(dir.filePath(AutostartEntryName(files[1]))).argv,
              (QStringList{"/opt/zornik", "--settings", files[1]}));
}

// AutostartSettingsFile answers with an empty text when the given file is the program's own, and
// otherwise with its absolute, tidied path, since the session may start the program in a different
// folder.
TEST(Autostart, OnlyAFileTheProgramWouldNotFindIsNamed) {
    QTemporaryDir dir;
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // The test creates neither this file nor its folder, so the expected answers rest on the paths
    // alone.
    const QString own = dir.filePath("program/Setting.ini");
    struct Case {
        QString iniFile, expected;
    };
    // The first three are spellings of the program's own file: as it is, with a ".." step, and
    // relative to the current folder. "setting.ini" differs in case and counts as another file.
    // "sub/../k.ini" is made absolute and loses its detour, giving k.ini directly in the folder.
    for (const Case& c :
         {Case{own, ""}, Case{dir.filePath("program/../program/Setting.ini"), ""},
          Case{"program/Setting.ini", ""},
          Case{dir.filePath("program/setting.ini"), dir.filePath("program/setting.ini")},
          Case{"kamera 2.ini", dir.filePath("kamera 2.ini")},
          Case{"sub/../k.ini", dir.filePath("k.ini")}}) {
        SCOPED_TRACE(c.iniFile.toStdString());
        EXPECT_EQ(AutostartSettingsFile(c.iniFile, own), c.expected);
    }
    // Has to come before the temporary folder goes out of scope, or the process would be left
    // standing in a deleted folder.
    ASSERT_TRUE(QDir::setCurrent(saved));
}

TEST(Autostart, RewritesInPlaceAndRemovesQuietly) {
    QTemporaryDir dir;
    const QString entry = dir.filePath("deep/autostart/TZornik.desktop");
    WriteAutostartEntry("/old/place/zornik", {}, entry);
    WriteAutostartEntry("/new/place/zornik", {}, entry);
    EXPECT_EQ(Parse(entry).argv, QStringList{"/new/place/zornik"});
    EXPECT_EQ(QDir(dir.filePath("deep/autostart")).entryList(QDir::Files),
              QStringList{"TZornik.desktop"})
        << "no temporary file left behind";

    RemoveAutostartEntry(entry);
    EXPECT_FALSE(QFile::exists(entry));
    // Removing what is not there counts as success, as the dialog needs when OK is pressed with
    // the log-on box off and no entry exists.
    EXPECT_NO_THROW(RemoveAutostartEntry(entry));
}

TEST(Autostart, RefusedWritesRaiseAndKeepTheOldEntry) {
    QTemporaryDir dir;
    // Made unwritable by shape rather than by mode bits, which do not stop root: a plain file
    // where the folder should be, and a folder where the entry should be.
    QFile blocker(dir.filePath("config/autostart"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("config")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(QDir().mkpath(dir.filePath("other/TZornik.desktop")));

    for (const QString& entry : {dir.filePath("config/autostart/TZornik.desktop"),
                                 dir.filePath("other/TZornik.desktop")}) {
        // Caught by hand because the message is compared too; an exception of another type passes
        // through and fails the test.
        try {
            WriteAutostartEntry("/opt/zornik", {}, entry);
            ADD_FAILURE() << "no error for " << entry.toStdString();
        } catch (const ERegistryException& e) {
            EXPECT_STREQ(e.what(), "Failed to set data for 'TZornik'");
        }
    }
    // The folder in the entry's place must survive the refused write, not be cleared away to make
    // room.
    EXPECT_TRUE(QFileInfo(dir.filePath("other/TZornik.desktop")).isDir());

    // A control character that the entry's text cannot carry is refused, not mangled.
    const QString entry = dir.filePath("ok/TZornik.desktop");
    WriteAutostartEntry("/opt/zornik", {}, entry);
    // QStringLiteral takes its length from the literal, so the text with \0 keeps its NUL and the
    // part after it. The bad character is tried in the program as well as in the settings path.
    for (const auto& [program, settings] :
         {std::pair<QString, QString>{QStringLiteral("/opt/bell\a/zornik"), {}},
          {"/opt/zornik", QStringLiteral("/home/u/bell\a.ini")},
          {"/opt/zornik", QStringLiteral("/home/u/nul\0.ini")},
          {"/opt/zornik", QStringLiteral("/home/u/del\x7f.ini")},
          // Looked up wherever the session starts the program: not the same file.
          {"/opt/zornik", QStringLiteral("kamera.ini")}}) {
        SCOPED_TRACE(settings.toStdString());
        EXPECT_THROW(WriteAutostartEntry(program, settings, entry), ERegistryException);
    }
    // The refusals have to come before the file is touched: the valid entry written first is still
    // intact after five failed attempts.
    EXPECT_EQ(Parse(entry).argv, QStringList{"/opt/zornik"});
}

TEST(Autostart, EntryPathFollowsXdgConfigHome) {
    // An unset variable reads as empty and is put back as empty; the loop below shows that an
    // empty value gives the same path as the default.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/somewhere/conf");
    EXPECT_EQ(AutostartEntryPath(), "/somewhere/conf/autostart/TZornik.desktop");
    EXPECT_EQ(AutostartEntryPath("/k.ini"),
              "/somewhere/conf/autostart/" + AutostartEntryName("/k.ini"));
    // The XDG base directory rules call for an absolute path, so a relative value is ignored just
    // like an empty one.
    for (const char* ignored : {"", "relative/conf"}) {
        SCOPED_TRACE(ignored);
        qputenv("XDG_CONFIG_HOME", ignored);
        EXPECT_EQ(AutostartEntryPath(), QDir::homePath() + "/.config/autostart/TZornik.desktop");
    }
    qputenv("XDG_CONFIG_HOME", saved);
}

// Both sides are resolved to their canonical path, so a symbolic link on the way to the test
// program makes no difference.
TEST(Autostart, RunningExecutableIsThisTest) {
    const QString path = RunningExecutablePath();
    EXPECT_TRUE(QFileInfo(path).isAbsolute());
    EXPECT_EQ(QFileInfo(path).canonicalFilePath(),
              QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
}
