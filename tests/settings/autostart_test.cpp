#include "settings/autostart.h"
#include "common/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <glib.h>

#include "tests/common/qt_print.h"

namespace {

// Reads an entry back the way a desktop session does: GLib's key file, the "%%" field code,
// then the Exec quoting rules of the shell-like parser.
struct ParsedEntry {
    QStringList keys;
    QStringList groups;
    QString type, name;
    QStringList argv;
};

ParsedEntry Parse(const QString& path) {
    ParsedEntry parsed;
    GKeyFile* file = g_key_file_new();
    GError* error = nullptr;
    EXPECT_TRUE(g_key_file_load_from_file(file, QFile::encodeName(path).constData(),
                                          G_KEY_FILE_NONE, &error))
        << (error ? error->message : "");
    g_clear_error(&error);

    gchar** groups = g_key_file_get_groups(file, nullptr);
    for (gchar** g = groups; *g; ++g) parsed.groups << QString::fromUtf8(*g);
    g_strfreev(groups);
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
    for (qsizetype i = 0; i < exec.size(); ++i) {
        if (exec[i] == u'%') {
            EXPECT_TRUE(i + 1 < exec.size() && exec[i + 1] == u'%') << exec.toStdString();
            ++i;
        }
        expanded += exec[i];
    }
    gint argc = 0;
    gchar** argv = nullptr;
    EXPECT_TRUE(g_shell_parse_argv(expanded.toUtf8().constData(), &argc, &argv, &error))
        << (error ? error->message : "");
    g_clear_error(&error);
    for (gint i = 0; i < argc; ++i) parsed.argv << QString::fromUtf8(argv[i]);
    g_strfreev(argv);
    return parsed;
}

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

TEST(Autostart, HostileExecutablePathsStayOneArgument) {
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
    };
    for (const QString& program : paths) {
        SCOPED_TRACE(program.toStdString());
        QTemporaryDir dir;
        const QString entry = dir.filePath("autostart/TZornik.desktop");
        WriteAutostartEntry(program, entry);

        EXPECT_EQ(Validate(entry), QString());
        const ParsedEntry parsed = Parse(entry);
        EXPECT_EQ(parsed.groups, QStringList{"Desktop Entry"});
        EXPECT_EQ(parsed.keys, (QStringList{"Type", "Name", "Exec", "Terminal"}));
        EXPECT_EQ(parsed.type, "Application");
        EXPECT_EQ(parsed.name, "Zornik");
        EXPECT_EQ(parsed.argv, QStringList{program});
    }
}

TEST(Autostart, RewritesInPlaceAndRemovesQuietly) {
    QTemporaryDir dir;
    const QString entry = dir.filePath("deep/autostart/TZornik.desktop");
    WriteAutostartEntry("/old/place/zornik", entry);
    WriteAutostartEntry("/new/place/zornik", entry);
    EXPECT_EQ(Parse(entry).argv, QStringList{"/new/place/zornik"});
    EXPECT_EQ(QDir(dir.filePath("deep/autostart")).entryList(QDir::Files),
              QStringList{"TZornik.desktop"})
        << "no temporary file left behind";

    RemoveAutostartEntry(entry);
    EXPECT_FALSE(QFile::exists(entry));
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
        try {
            WriteAutostartEntry("/opt/zornik", entry);
            ADD_FAILURE() << "no error for " << entry.toStdString();
        } catch (const ERegistryException& e) {
            EXPECT_STREQ(e.what(), "Failed to set data for 'TZornik'");
        }
    }
    EXPECT_TRUE(QFileInfo(dir.filePath("other/TZornik.desktop")).isDir());

    // A control character that the entry's text cannot carry is refused, not mangled.
    const QString entry = dir.filePath("ok/TZornik.desktop");
    WriteAutostartEntry("/opt/zornik", entry);
    EXPECT_THROW(WriteAutostartEntry(QStringLiteral("/opt/bell\a/zornik"), entry),
                 ERegistryException);
    EXPECT_EQ(Parse(entry).argv, QStringList{"/opt/zornik"});
}

TEST(Autostart, EntryPathFollowsXdgConfigHome) {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/somewhere/conf");
    EXPECT_EQ(AutostartEntryPath(), "/somewhere/conf/autostart/TZornik.desktop");
    for (const char* ignored : {"", "relative/conf"}) {
        SCOPED_TRACE(ignored);
        qputenv("XDG_CONFIG_HOME", ignored);
        EXPECT_EQ(AutostartEntryPath(), QDir::homePath() + "/.config/autostart/TZornik.desktop");
    }
    qputenv("XDG_CONFIG_HOME", saved);
}

TEST(Autostart, RunningExecutableIsThisTest) {
    const QString path = RunningExecutablePath();
    EXPECT_TRUE(QFileInfo(path).isAbsolute());
    EXPECT_EQ(QFileInfo(path).canonicalFilePath(),
              QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
}
