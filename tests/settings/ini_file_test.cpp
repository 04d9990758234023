/*
 * Pins down how settings are read, written and located, down to the exact bytes on disk. The table
 * tests follow one path: put() lays down raw bytes, an IniFile reads or changes them, and the
 * value or the whole file is compared with the expected one. IniValues runs through the same read
 * table as IniFile, so the lookup in one pass and the direct lookup have to agree. Later tests put
 * a link, a pipe, a device or a locked folder in the file's place and also check what is left in
 * the folder. Cases of a table share one path, so each must reset the file before it builds its
 * IniFile.
 */
#include "common/errors.h"
#include "settings/ini_file.h"
#include "settings/setting_keys.h"
#include "settings/settings_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test gets a fresh temporary folder, removed with the fixture, so no test sees the files of
// another.
class IniFileTest : public ::testing::Test {
  protected:
    QString path(const QString& name = QStringLiteral("Setting.ini")) const {
        return dir.filePath(name);
    }
    // Replaces the whole file. The QFile closes when it leaves scope, which flushes the bytes
    // before a reader opens the same path. ASSERT_TRUE leaves only this helper, not the calling
    // test, and needs its void return type.
    void put(const QByteArray& bytes, const QString& name = QStringLiteral("Setting.ini")) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // The marker text keeps a file that cannot be opened apart from an empty one, so a comparison
    // with "" cannot pass by accident.
    QByteArray get(const QString& name = QStringLiteral("Setting.ini")) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Hidden files are included so that a leftover temporary file whose name starts with a dot
    // would show up too. Folders are not listed.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
};

// One lookup in a small file. The strings are UTF-8, which the rows with Č depend on.
struct ReadCase {
    const char* name;
    QByteArray text;
    const char* section;
    const char* key;
    const char* expected;  // with the default "<def>"
};

TEST_F(IniFileTest, ReadsByTheProfileRules) {
    // Two rules are easy to break here. The search ends with the first section of a matching name:
    // in the row with [A], [B] and [a], k=2 stands under the second match, so A/k still gives the
    // default. An empty value counts as found: k= and k="" give an empty string, not "<def>".
    // Quotes go only as a matching pair, so "x' and a lone " come back as written.
    const ReadCase cases[] = {
        {"plain", "[A]\r\nk=v\r\n", "A", "k", "v"},
        {"names and values trimmed", "  [ A ]  \r\n \t k \t= \t v v \t\r\n", "A", "k", "v v"},
        {"requested names trimmed", "[A]\r\nk=v\r\n", "  A ", " k  ", "v"},
        {"case of section and key", "[snimky]\r\nCESTA=/x\r\n", "SNIMKY", "Cesta", "/x"},
        {"case beyond ASCII", "[KAMERA]\r\nČAS=1\r\n", "kamera", "čas", "1"},
        {"double quotes", "[A]\r\nk=\" a b \"\r\n", "A", "k", " a b "},
        {"single quotes", "[A]\r\nk='x'\r\n", "A", "k", "x"},
        {"quotes that do not match", "[A]\r\nk=\"x'\r\n", "A", "k", "\"x'"},
        {"a lone quote", "[A]\r\nk=\"\r\n", "A", "k", "\""},
        {"empty quotes", "[A]\r\nk=\"\"\r\n", "A", "k", ""},
        {"empty value is a value", "[A]\r\nk=\r\n", "A", "k", ""},
        {"split at the first =", "[A]\r\nk=a=b\r\n", "A", "k", "a=b"},
        {"first duplicate wins", "[A]\r\nk=1\r\nK=2\r\n", "A", "k", "1"},
        {"only the first section of a name", "[A]\r\nx=1\r\n[B]\r\n[a]\r\nk=2\r\n", "A", "k",
         "<def>"},
        {"missing key", "[A]\r\nx=1\r\n", "A", "k", "<def>"},
        {"missing section", "[B]\r\nk=1\r\n", "A", "k", "<def>"},
        {"key of another section", "[A]\r\n[B]\r\nk=1\r\n", "A", "k", "<def>"},
        {"key before any section", "k=1\r\n[A]\r\n", "A", "k", "<def>"},
        {"comment", "[A]\r\n;k=1\r\n", "A", "k", "<def>"},
        {"line without =", "[A]\r\nk\r\n", "A", "k", "<def>"},
        {"header with trailing text", "[A] ; the first [one]\r\nk=1\r\n", "A", "k", "1"},
        {"header without ] is still a header", "[A]\r\n[B\r\nk=1\r\n", "A", "k", "<def>"},
        {"header without ]: its name is the rest of the line", "[A]\r\n[ B \r\nk=1\r\n", "b", "k",
         "1"},
        {"LF line ends", "[A]\nx=1\nk=2\n", "A", "k", "2"},
        {"last line without an end", "[A]\r\nk=2", "A", "k", "2"},
        {"CR line ends", "[A]\rx=1\rk=2\r[B]\rk=3\r", "A", "k", "2"},
        {"Ctrl-Z is a blank", "[A]\r\nk=v \x1A\r\n\x1A", "A", "k", "v"},
        {"byte order mark", "\xEF\xBB\xBF[A]\r\nk=1\r\n", "A", "k", "1"},
        {"empty key name", "[A]\r\n=1\r\n", "A", "", "1"},
        {"empty file", "", "A", "k", "<def>"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Overwrites the file of the previous row, and has to come before the IniFile below is
        // built.
        put(c.text);
        const QString section = QString::fromUtf8(c.section);
        const QString key = QString::fromUtf8(c.key);
        const QString expected = QString::fromUtf8(c.expected);
        const IniFile ini(path());
        EXPECT_EQ(ini.ReadString(section, key, QStringLiteral("<def>")), expected) << c.name;
        // The file read once, the key found in the pass with others (or looked up after it).
        const IniValues once(ini, {{QStringLiteral("x"), QStringLiteral("y")},
                                   {section, key},
                                   {QStringLiteral("B"), key}});
        EXPECT_EQ(once.ReadString(section, key, QStringLiteral("<def>")), expected) << c.name;
        // Requests only B/x, which is not the wanted key in any row, so the answer must come from
        // a lookup made after the pass and still equal the direct read.
        const IniValues other(ini, {{QStringLiteral("B"), QStringLiteral("x")}});
        EXPECT_EQ(other.ReadString(section, key, QStringLiteral("<def>")), expected) << c.name;
    }
}

// Values read once: one pass finds keys of several sections, each in the first section of its
// name whatever case it is asked in, and the bytes are not read again.
TEST_F(IniFileTest, ValuesReadOnceFindEveryKeyInOnePass) {
    // The first k=0 stands before any section and belongs to none. The second [a] repeats the name
    // of [A], so its k=4 and n=5 must stay invisible: A/k is 1 and A/n is missing.
    put("k=0\r\n[A]\r\nk=1\r\n[B]\r\nk=2\r\nm=3\r\n[a]\r\nk=4\r\nn=5\r\n[C]\r\nq=\"7\"\r\n");
    const IniValues ini(IniFile(path()), {{QStringLiteral("a"), QStringLiteral("k")},
                                          {QStringLiteral("B"), QStringLiteral("M")},
                                          {QStringLiteral("A"), QStringLiteral("n")},
                                          {QStringLiteral("c"), QStringLiteral("q")},
                                          {QStringLiteral("D"), QStringLiteral("k")},
                                          {QStringLiteral("b"), QStringLiteral("k")}});
    // With the file gone and the temporary IniFile already destroyed, the answers below can only
    // come from what the IniValues object holds itself.
    QFile::remove(path());
    const auto read = [&](const char* section, const char* key) {
        return ini.ReadString(QString::fromLatin1(section), QString::fromLatin1(key),
                              QStringLiteral("-"));
    };
    EXPECT_EQ(read("A", "K"), QStringLiteral("1"));
    EXPECT_EQ(read("b", "m"), QStringLiteral("3"));
    EXPECT_EQ(read("A", "n"), QStringLiteral("-"));  // only in the second [a]
    EXPECT_EQ(read("C", "q"), QStringLiteral("7"));
    // ReadStringAsIs keeps the quotes that ReadString strips, so the same entry gives "7" with its
    // quotes here and a bare 7 above.
    EXPECT_EQ(ini.ReadStringAsIs(QStringLiteral("C"), QStringLiteral("q"), QString()),
              QStringLiteral("\"7\""));
    EXPECT_EQ(read("D", "k"), QStringLiteral("-"));
    EXPECT_EQ(read("B", "k"), QStringLiteral("2"));
    EXPECT_EQ(read("B", "other"), QStringLiteral("-"));  // not asked for: the same bytes
    EXPECT_TRUE(ini.Contains(QStringLiteral("B"), QStringLiteral("m")));
}

// No file exists here, so the default comes straight back. Only its end is trimmed: the leading
// blank of " one two  " stays, unlike the blanks around a value in the file.
TEST_F(IniFileTest, ADefaultLosesItsTrailingBlanks) {
    const IniFile ini(path());
    EXPECT_EQ(
        ini.ReadString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral(" one two  ")),
        QStringLiteral(" one two"));
}

// The limit holds for a stored value and for a default alike: the 3000 characters of k, and the
// 3000 of the default for the missing x, both come back as their first 2047.
TEST_F(IniFileTest, ReadsAtMost2047Characters) {
    put("[A]\r\nk=" + QByteArray(3000, 'a') + "\r\n");
    const IniFile ini(path());
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("k"), QString()),
              QString(2047, u'a'));
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("x"), QString(3000, u'b')),
              QString(2047, u'b'));
}

TEST_F(IniFileTest, IntegersAndFlagsAreLenient) {
    put("[A]\r\nhex=0x20\r\nword=abc\r\nblank= 12 \r\nquoted=\"7\"\r\ntrue=true\r\n"
        "two=2\r\nminus=-1\r\nzero=0\r\nempty=\r\nbig=2147483648\r\n");
    const IniFile ini(path());
    // The default of 50 equals none of the stored numbers, so a result of 50 shows that the text
    // was rejected or the key was missing.
    const auto integer = [&](const char* key) {
        return ini.ReadInteger(QStringLiteral("A"), QString::fromUtf8(key), 50);
    };
    // The 0x prefix selects base 16: 2 * 16 + 0 = 32.
    EXPECT_EQ(integer("hex"), 32);
    EXPECT_EQ(integer("word"), 50);
    EXPECT_EQ(integer("blank"), 12);
    EXPECT_EQ(integer("quoted"), 7);
    EXPECT_EQ(integer("empty"), 50);
    // 2147483648 is one more than the largest signed 32-bit value, 2147483647, and gives the
    // default instead of wrapping to a negative number.
    EXPECT_EQ(integer("big"), 50);
    EXPECT_EQ(integer("none"), 50);
    // A flag is read as a number, and any value other than zero is true, so 2 and -1 both count.
    // The word "true" is no number and gives the default, which is why it is asked with both
    // defaults.
    const auto flag = [&](const char* key, bool def) {
        return ini.ReadBool(QStringLiteral("A"), QString::fromUtf8(key), def);
    };
    EXPECT_TRUE(flag("true", true));
    EXPECT_FALSE(flag("true", false));
    EXPECT_TRUE(flag("two", false));
    EXPECT_TRUE(flag("minus", false));
    // The default is the opposite of the expected result, which shows that the stored 0 was used.
    EXPECT_FALSE(flag("zero", true));
    EXPECT_TRUE(flag("none", true));
}

// One write, with the whole file before and after it. The two texts are raw bytes and not strings,
// so line ends, a byte order mark and bytes that are no UTF-8 are compared exactly.
struct WriteCase {
    const char* name;
    QByteArray before;
    const char* section;
    const char* key;
    const char* value;
    QByteArray after;
};

TEST_F(IniFileTest, AWriteChangesOnlyItsLine) {
    // A changed line keeps everything up to its value and its own line end, while blanks after the
    // old value go: "  cesta = old  " becomes "  cesta = new". A new key goes after the last key
    // line of its section, before blank lines, or right under the header when there is none. Lines
    // without = do not count as keys, so k=1 lands above k and junk. Line breaks inside a value
    // become one blank per character: "1\r\n[B]\nx=2" is written as "1  [B] x=2".
    const WriteCase cases[] = {
        {"new file", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
        {"value in place, spelling and blanks kept",
         "; c\r\n[snimky]\r\n  cesta = old  \r\nX=1\r\n", "SNIMKY", "Cesta", "new",
         "; c\r\n[snimky]\r\n  cesta = new\r\nX=1\r\n"},
        {"empty value replaced", "[A]\r\nk=\r\n", "A", "k", "v", "[A]\r\nk=v\r\n"},
        {"value emptied", "[A]\r\nk=v\r\n", "A", "k", "", "[A]\r\nk=\r\n"},
        {"value with = inside", "[A]\r\nk=a=b\r\n", "A", "k", "c=d", "[A]\r\nk=c=d\r\n"},
        {"value written unchanged", "", "A", "k", "  \"q\" ", "[A]\r\nk=  \"q\" \r\n"},
        {"new key after the section's last key, before blank lines",
         "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", "A", "z", "3",
         "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n"},
        {"new key in a section without keys", "[A]\r\n; note\r\n[B]\r\n", "a", "k", "v",
         "[A]\r\nk=v\r\n; note\r\n[B]\r\n"},
        {"new section at the end, no blank line", "[A]\r\nx=1\r\n", "B", "k", "v",
         "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"new section after trailing blank lines", "[A]\r\nx=1\r\n\r\n", "B", "k", "v",
         "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
        {"new key after a last line without an end", "[A]\r\nx=1", "A", "y", "2",
         "[A]\r\nx=1\r\ny=2\r\n"},
        {"new section after a last line without an end", "[A]\r\nx=1", "B", "k", "v",
         "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"key changed on a last line without an end", "[A]\r\nk=1", "A", "k", "2",
         "[A]\r\nk=2\r\n"},
        {"header without ] is a header for writers", "[A\r\nk=1\r\n", "a", "k", "2",
         "[A\r\nk=2\r\n"},
        {"LF file: changed line keeps its end", "[A]\nx=1\n[B]\n", "A", "x", "2",
         "[A]\nx=2\n[B]\n"},
        {"LF file: new line ends with CR LF", "[A]\nx=1\n[B]\n", "A", "y", "2",
         "[A]\nx=1\ny=2\r\n[B]\n"},
        {"CR file: changed line keeps its end", "[A]\rx=1\r[B]\r", "A", "x", "2",
         "[A]\rx=2\r[B]\r"},
        {"CR file: new key after the section's last key", "[A]\rx=1\r[B]\r", "A", "y", "2",
         "[A]\rx=1\ry=2\r\n[B]\r"},
        {"CR file: new section, no blank line", "[A]\rx=1\r", "B", "k", "v",
         "[A]\rx=1\r[B]\r\nk=v\r\n"},
        {"first duplicate key changed", "[A]\r\nk=1\r\nk=2\r\n", "A", "K", "9",
         "[A]\r\nk=9\r\nk=2\r\n"},
        {"only the first section of a name", "[A]\r\nx=1\r\n[a]\r\nk=3\r\n", "A", "k", "9",
         "[A]\r\nx=1\r\nk=9\r\n[a]\r\nk=3\r\n"},
        {"lines without = are kept, not matched", "[A]\r\nk\r\njunk\r\n", "A", "k", "1",
         "[A]\r\nk=1\r\nk\r\njunk\r\n"},
        {"header with trailing text", "[A] ; x\r\nk=1\r\n", "A", "k", "2", "[A] ; x\r\nk=2\r\n"},
        {"case beyond ASCII", "[KAMERA]\r\nČas=1\r\n", "kamera", "čAS", "2",
         "[KAMERA]\r\nČas=2\r\n"},
        {"bytes that are no UTF-8 survive", "[A]\r\n\xFF\xFE=x\r\nk=1\r\n", "A", "k", "2",
         "[A]\r\n\xFF\xFE=x\r\nk=2\r\n"},
        {"byte order mark kept", "\xEF\xBB\xBF[A]\r\nk=1\r\n", "A", "k", "2",
         "\xEF\xBB\xBF[A]\r\nk=2\r\n"},
        {"names written trimmed", "", " A ", " k ", "v", "[A]\r\nk=v\r\n"},
        {"line breaks in a value cannot add lines", "[A]\r\n", "A", "k", "1\r\n[B]\nx=2",
         "[A]\r\nk=1  [B] x=2\r\n"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the result of the previous row, which would otherwise serve as the starting text
        // of this one.
        QFile::remove(path());
        if (!c.before.isNull()) put(c.before);
        IniFile ini(path());
        ini.WriteString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                        QString::fromUtf8(c.value));
        // Comparing the whole file catches damage to neighbouring lines that reading back the one
        // key would miss.
        EXPECT_EQ(get(), c.after) << c.name;
    }
}

// Sections and keys appear in the order of their first write, and flags are stored as 1 and 0.
TEST_F(IniFileTest, WritersBuildTheFileInTheirOrder) {
    {
        IniFile ini(path());
        ini.WriteString(QStringLiteral("SNIMKY"), QStringLiteral("Cesta"), QStringLiteral("/a b"));
        ini.WriteString(QStringLiteral("SNIMKY"), QStringLiteral("Jmeno"), QStringLiteral("obr"));
        ini.WriteString(QStringLiteral("SNIMKY"), QStringLiteral("Interval"), QStringLiteral("15"));
        ini.WriteBool(QStringLiteral("SNIMKY"), QStringLiteral("JedenSnimek"), true);
        ini.WriteBool(QStringLiteral("SNIMKY"), QStringLiteral("SerieSnimku"), false);
        ini.WriteBool(QStringLiteral("APP"), QStringLiteral("SpoutetPriStartu"), false);
        ini.WriteBool(QStringLiteral("APP"), QStringLiteral("VzdyNaVrchu"), true);
        ini.WriteInteger(QStringLiteral("KAMERA"), QStringLiteral("Index"), -1);
        ini.WriteInteger(QStringLiteral("KAMERA"), QStringLiteral("Filter"), 2);
        ini.UpdateFile();
    }
    // A second object on the same path adds to [APP], which by now stands between two other
    // sections, so its keys must be inserted in the middle of the file. The result is checked
    // while this object is alive and without UpdateFile(), so each write has to reach the disk by
    // itself.
    IniFile closing(path());
    closing.WriteInteger(QStringLiteral("APP"), QStringLiteral("windows_top"), -20);
    closing.WriteInteger(QStringLiteral("APP"), QStringLiteral("windows_left"), 300);
    EXPECT_EQ(get(),
              "[SNIMKY]\r\nCesta=/a b\r\nJmeno=obr\r\nInterval=15\r\nJedenSnimek=1\r\n"
              "SerieSnimku=0\r\n[APP]\r\nSpoutetPriStartu=0\r\nVzdyNaVrchu=1\r\n"
              "windows_top=-20\r\nwindows_left=300\r\n[KAMERA]\r\nIndex=-1\r\nFilter=2\r\n");
}

TEST_F(IniFileTest, ReadsNeverCreateTheFile) {
    const IniFile ini(path());
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("A"), QStringLiteral("k"), 50), 50);
    // The name comes back as it was given, even though no such file exists.
    EXPECT_EQ(ini.FileName(), path());
    // The folder must still be empty: neither the reads nor the constructor may leave a file.
    EXPECT_TRUE(files().isEmpty());
}

// Needs a file system that tells upper and lower case apart, since two spellings of the name stand
// side by side at the end.
TEST_F(IniFileTest, AnyCaseVariantIsTheOneFile) {
    put("[A]\r\nk=1\r\n", QStringLiteral("setting.ini"));
    IniFile writer(path(QStringLiteral("Setting.ini")));
    EXPECT_EQ(writer.ReadInteger(QStringLiteral("A"), QStringLiteral("k"), 0), 1);
    writer.WriteInteger(QStringLiteral("A"), QStringLiteral("k"), 2);
    // The write goes to the spelling found on disk; a second file under the requested spelling
    // would split the settings.
    EXPECT_EQ(files(), QStringList{QStringLiteral("setting.ini")});
    EXPECT_EQ(get(QStringLiteral("setting.ini")), "[A]\r\nk=2\r\n");

    // Of two variants, readers and writers whatever case they name agree on one.
    put("[A]\r\nk=3\r\n", QStringLiteral("SETTING.INI"));
    IniFile reader(path(QStringLiteral("setting.ini")));
    // The value 3 is the one in SETTING.INI, while setting.ini still holds 2, so this shows which
    // variant is chosen.
    EXPECT_EQ(reader.ReadInteger(QStringLiteral("A"), QStringLiteral("k"), 0), 3);
    // This writer was built, and used, when setting.ini was the only variant. The reader sees its
    // 4 only if the writer now picks SETTING.INI as well, so the choice must not be fixed at
    // construction.
    writer.WriteInteger(QStringLiteral("A"), QStringLiteral("k"), 4);
    EXPECT_EQ(reader.ReadInteger(QStringLiteral("A"), QStringLiteral("k"), 0), 4);
    EXPECT_EQ(files().size(), 2);
}

TEST_F(IniFileTest, AWriteKeepsThePermissionsAndLeavesNoTemporaryFile) {
    put("[A]\r\nk=1\r\n");
    // Group read access is unlikely to match what a freshly made temporary file gets, so a writer
    // that replaces the file must carry the bits over.
    ASSERT_TRUE(
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    IniFile ini(path());
    ini.WriteInteger(QStringLiteral("A"), QStringLiteral("k"), 2);
    // Qt also reports what the current user may do, in the 0x0700 bits. For the owner of this file
    // 0x6640 would come back; masked with 0x7077 it is 0x6040, the three bits set above.
    const auto ownerGroupOther = QFileDevice::Permissions(0x7077);  // not the "User" bits
    EXPECT_EQ(QFileInfo(path()).permissions() & ownerGroupOther,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_EQ(files(), QStringList{QStringLiteral("Setting.ini")});
}

// Both targets must fail with EIniFileException, and the message must carry the path as the caller
// gave it.
TEST_F(IniFileTest, ARefusedWriteRaisesAndChangesNothing) {
    // Tests may run as root, for whom permission bits refuse nothing: a folder that is in
    // fact a regular file, and a settings name taken by a folder, refuse every writer.
    put("plain file", QStringLiteral("folder"));
    const QString inFile = path(QStringLiteral("folder/Setting.ini"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Setting.ini")));
    for (const QString& target : {inFile, path()}) {
        SCOPED_TRACE(target.toStdString());
        IniFile ini(target);
        try {
            ini.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"));
            // Reached only when the write returned normally, so a silent failure is reported as
            // well. The loop then goes on to the other target.
            ADD_FAILURE() << "no error for " << target.toStdString();
        } catch (const EIniFileException& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Unable to write to ") + target);
        }
    }
    EXPECT_EQ(get(QStringLiteral("folder")), "plain file");
    // files() leaves folders out, so the folder named Setting.ini is not in the list, but a
    // temporary file left by either failed write would be.
    EXPECT_EQ(files(), QStringList{QStringLiteral("folder")});
}

// A folder that takes no temporary file: a writable settings file is written in place, a
// read-only one is refused and stays as it was.
TEST_F(IniFileTest, AWriteProtectedFolderWritesAWritableFileInPlace) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into a write-protected folder";
    // The file's own permission bits, and whether the write is expected to succeed with them.
    struct Case {
        QFile::Permissions file;
        bool written;
    };
    for (const Case c :
         {Case{QFile::ReadOwner | QFile::WriteOwner, true}, Case{QFile::ReadOwner, false}}) {
        // A folder for each case, apart from the fixture's, because its permissions are about to
        // be taken away.
        QTemporaryDir locked;
        const QString file = locked.filePath(QStringLiteral("Setting.ini"));
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[A]\r\nk=1\r\n");
        }
        QFile::setPermissions(file, c.file);
        // Read and search rights still let files be listed and opened, but without the write right
        // no entry can be created, renamed or removed. That rules out replacing the file through a
        // temporary one.
        QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::ExeOwner);
        IniFile ini(file);
        if (c.written)
            EXPECT_NO_THROW(ini.WriteInteger(QStringLiteral("A"), QStringLiteral("k"), 2));
        else
            EXPECT_THROW(ini.WriteInteger(QStringLiteral("A"), QStringLiteral("k"), 2),
                         EIniFileException);
        // Write access must come back before the QTemporaryDir is destroyed, or it could not
        // delete its contents. The checks above are EXPECT and not ASSERT, so a failed one does
        // not skip this line.
        QFile::setPermissions(locked.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The refused case must still read the old 1, which shows that the file was not emptied
        // before the error.
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("A"), QStringLiteral("k"), 0), c.written ? 2 : 1);
        EXPECT_EQ(QDir(locked.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("Setting.ini")});
    }
}

// A settings file that is a symbolic link stays one; the file it names gets the write.
TEST_F(IniFileTest, ASymbolicLinkKeepsPointingAtTheWrittenFile) {
    // The target lives in another folder, so it can only be reached by following the link and not
    // by looking beside it.
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("real.ini"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[A]\r\nk=1\r\n");
    }
    ASSERT_TRUE(QFile::link(target, path(QStringLiteral("setting.ini"))));
    // The path says Setting.ini while the link is called setting.ini, so finding the name in any
    // case and following the link have to work together.
    IniFile ini(path());
    ini.WriteInteger(QStringLiteral("A"), QStringLiteral("k"), 2);
    // A writer that renamed a new file over the link would leave a regular file here, and the
    // target would keep its old value.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("setting.ini"))).symLinkTarget(), target);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "[A]\r\nk=2\r\n");
    EXPECT_EQ(files(), QStringList{QStringLiteral("setting.ini")});
}

TEST_F(IniFileTest, TheFirstWriteCreatesTheFileWithItsFolders) {
    // Neither config nor zornik exists yet, so the write has to create both levels.
    const QString file = path(QStringLiteral("config/zornik/setting.ini"));
    IniFile ini(file);
    ini.WriteInteger(QStringLiteral("APP"), QStringLiteral("windows_top"), 7);
    // A new object does the reading, so the value must come from the disk and not from anything
    // the writer remembers.
    EXPECT_EQ(IniFile(file).ReadInteger(QStringLiteral("APP"), QStringLiteral("windows_top"), 0),
              7);
}

// Where the settings live: the named file, else beside the program when its folder holds one
// or can be written, else in the user's configuration folder. (A folder that the program can
// not write is met as a real read-only program folder in the end-to-end tests; here a folder
// that does not exist stands in for it, since root writes into any folder.)
// A pipe or a device in the settings file's place: reads give the defaults at once (an open
// of a pipe would wait for a writer), and a write raises and leaves the node as it was.
TEST_F(IniFileTest, APipeOrADeviceIsNeitherWaitedOnNorReplaced) {
    ASSERT_EQ(mkfifo(qPrintable(path(QStringLiteral("fifo.ini"))), 0600), 0);
    // A link to the device stands in for a device node, which an ordinary user cannot create.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), path(QStringLiteral("null.ini"))));
    for (const char* name : {"fifo.ini", "null.ini"}) {
        SCOPED_TRACE(name);
        IniFile ini(path(QString::fromLatin1(name)));
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("A"), QStringLiteral("k"), 7), 7);
        // Repeats the read through ReadSettings, which must not wait on the pipe either.
        EXPECT_EQ(ReadSettings(ini).ReadInteger(QStringLiteral("A"), QStringLiteral("k"), 7), 7);
        EXPECT_THROW(ini.WriteInteger(QStringLiteral("A"), QStringLiteral("k"), 2),
                     EIniFileException);
    }
    struct stat st {};
    // lstat describes the entry itself without opening it, so the check cannot block on the pipe.
    ASSERT_EQ(lstat(qPrintable(path(QStringLiteral("fifo.ini"))), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // Looks at the device and not at the link: a writer running as root that replaced the link's
    // target would turn it into a regular file.
    ASSERT_EQ(lstat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    // QDir::System is needed because Qt leaves pipes and devices out of a plain file listing.
    // Sorting by name gives the fixed order that the comparison needs.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
              QStringList({QStringLiteral("fifo.ini"), QStringLiteral("null.ini")}));
}

// Several keys in one write: the file as writes of their own, one after another, leave it.
TEST_F(IniFileTest, SeveralKeysInOneWrite) {
    put("; c\r\n[APP]\r\nwindows_top=1\r\n");
    IniFile ini(path());
    ini.WriteStrings({{QStringLiteral("APP"), QStringLiteral("windows_top"), QStringLiteral("5")},
                      {QStringLiteral("APP"), QStringLiteral("windows_left"), QStringLiteral("6")},
                      {QStringLiteral("B"), QStringLiteral("k"), QStringLiteral("v")}});
    EXPECT_EQ(get(), "; c\r\n[APP]\r\nwindows_top=5\r\nwindows_left=6\r\n[B]\r\nk=v\r\n");
    EXPECT_EQ(files(), QStringList{QStringLiteral("Setting.ini")});
}

TEST(SettingsPath, TheNamedFileThenBesideTheProgramThenTheConfigFolder) {
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("program"));
    const QString config = dir.filePath(QStringLiteral("config"));
    ASSERT_TRUE(QDir().mkpath(program));
    const QString missing = dir.filePath(QStringLiteral("gone"));

    // A relative name is taken from the current folder, not from the program's folder.
    EXPECT_EQ(SettingsFile(QStringLiteral("cam1.ini"), program, config),
              QDir::current().absoluteFilePath(QStringLiteral("cam1.ini")));
    // A named file is returned as it is: here neither its folder x nor the program folder exists.
    EXPECT_EQ(SettingsFile(dir.filePath("x/a.ini"), missing, config), dir.filePath("x/a.ini"));
    // An empty name starts the search. The program folder is writable and holds no settings file
    // yet, so the default spelling is used there.
    EXPECT_EQ(SettingsFile({}, program, config), program + QStringLiteral("/Setting.ini"));
    EXPECT_EQ(SettingsFile({}, missing, config), config + QStringLiteral("/zornik/setting.ini"));
    QFile existing(program + QStringLiteral("/SETTING.ini"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // A file already beside the program is found in any case and returned with its own spelling,
    // so it is not doubled by a Setting.ini.
    EXPECT_EQ(SettingsFile({}, program, config), existing.fileName());

    // Installed: a system folder, or a prefix's bin with the desktop entry beside it, never
    // keeps the file beside the program, writable or not, one there or not.
    const QString bin = dir.filePath(QStringLiteral("prefix/bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    // Opening for writing creates the empty file, and the unnamed QFile closes it at the end of
    // the statement.
    ASSERT_TRUE(QFile(bin + QStringLiteral("/Setting.ini")).open(QIODevice::WriteOnly));
    // Without a desktop entry a folder called bin is like any other and keeps its settings. The
    // entry created next is what turns the same folder into an installed one.
    EXPECT_EQ(SettingsFile({}, bin, config), bin + QStringLiteral("/Setting.ini"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("prefix/share/applications"))));
    ASSERT_TRUE(
        QFile(dir.filePath(QStringLiteral("prefix/share/applications/cz.zornik.Zornik.desktop")))
            .open(QIODevice::WriteOnly));
    // The form with a trailing slash must give the same answer, so the share folder has to be
    // found from the folder itself and not by cutting the text at its last slash.
    for (const QString& installed : {bin, bin + QStringLiteral("/"), QStringLiteral("/usr/bin"),
                                     QStringLiteral("/usr/local/bin"), QStringLiteral("/bin")}) {
        EXPECT_TRUE(InstalledProgramDir(installed)) << installed.toStdString();
        EXPECT_EQ(SettingsFile({}, installed, config),
                  config + QStringLiteral("/zornik/setting.ini"));
    }
    EXPECT_FALSE(InstalledProgramDir(program));
    // Naming a file overrides the rule for installed programs as well.
    EXPECT_EQ(SettingsFile(QStringLiteral("/x/cam1.ini"), bin, config),
              QStringLiteral("/x/cam1.ini"));

    // The program's own: beside the test executable, whose folder the tests can write.
    EXPECT_TRUE(QFileInfo(ExecutableDir() + QStringLiteral("/settings_tests")).isExecutable())
        << ExecutableDir().toStdString();
    // Without arguments the search starts from the test's own folder. This expects no settings
    // file in another spelling there, since that one would be returned instead, as with
    // SETTING.ini above.
    EXPECT_EQ(SettingsFile(), ExecutableDir() + QStringLiteral("/Setting.ini"));
}

}  // namespace
