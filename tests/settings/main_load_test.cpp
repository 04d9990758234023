/*
 * Writes small INI files to a temporary directory, loads them with LoadMainSettings and checks
 * what lands in RuntimeSettings, in the window and in the returned list of problems. In the
 * fixture, put replaces the file and load expects no problem; tests of reported values call
 * LoadMainSettings themselves. The fixture's settings and window last through one test, so a
 * second load also shows what is reset and what stays. Some value parsers are called directly as
 * well.
 */
#include "settings/main_load.h"
#include "common/snapshot_timer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Stands in for the main window: records what the load sets and drives a real timer.
class WindowRecorder : public MainLoadTarget {
  public:
    void SetPathLabel(const QString& text) override { pathLabel = text; }
    void SetSnapshotInterval(std::uint32_t ms) override { timer.setInterval(ms); }
    // Takes no argument: a load can ask for on but has no way to ask for off.
    void SetAlwaysOnTop() override { alwaysOnTop = true; }
    void SetWindowTop(int t) override { top = t; }
    void SetWindowLeft(int l) override { left = l; }

    // The start values differ from the load's defaults (an empty label, 50 and 50), so a setter
    // that was not called shows up.
    QString pathLabel = QStringLiteral("<unset>");
    SnapshotTimer timer;
    bool alwaysOnTop = false;
    int top = -999;
    int left = -999;
};

// Everything the load sets, in one value to compare.
struct Loaded {
    QString folder, pathLabel, baseName;
    std::uint32_t intervalMs;
    int secondsLeft;
    bool singleImage, archive, alwaysOnTop;
    int top, left, cameraIndex, formatIndex;
    bool operator==(const Loaded&) const = default;
};

// Gathers settings and window state by position, so the order here must match the fields of
// Loaded.
Loaded loaded(const RuntimeSettings& rs, const WindowRecorder& w) {
    return {rs.Folder,      w.pathLabel,    rs.BaseName,    w.timer.interval(),
            rs.SecondsLeft, rs.SingleImage, rs.Archive,     w.alwaysOnTop,
            w.top,          w.left,         rs.CameraIndex, rs.FormatIndex};
}

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it must stay in
// the namespace of Loaded.
void PrintTo(const Loaded& l, std::ostream* os) {
    *os << "{" << l.folder.toStdString() << ", " << l.pathLabel.toStdString() << ", "
        << l.baseName.toStdString() << ", " << l.intervalMs << " ms, " << l.secondsLeft
        << " s left, single " << l.singleImage << ", archive " << l.archive << ", on top "
        << l.alwaysOnTop << ", top " << l.top << ", left " << l.left << ", camera " << l.cameraIndex
        << ", format " << l.formatIndex << "}";
}

class MainLoad : public ::testing::Test {
  protected:
    QString iniPath() const { return dir.filePath(QStringLiteral("setting.ini")); }
    // Replaces the whole file, so keys from an earlier put are gone at the next load. The QFile
    // closes on return, which flushes the bytes before they are read. A failed ASSERT leaves this
    // helper but not the calling test.
    void put(const QByteArray& bytes) {
        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A load of values that are all usable, or lenient ones: nothing to report.
    void load() { EXPECT_EQ(LoadMainSettings(iniPath(), rs, window), QStringList()); }

    QTemporaryDir dir;
    RuntimeSettings rs;
    WindowRecorder window;
};

TEST_F(MainLoad, NoFileGivesTheDefaultsAndCreatesNothing) {
    load();
    // The empty second field shows that the path label is set even without a path. The interval
    // appears twice: 15000 ms in the timer and 15 s in the countdown.
    const Loaded defaults{
        QString(), QString(), QStringLiteral("obrazek"), 15000, 15, true, false, false, 50, 50,
        0,         -1};  // no format stored: the camera's first
    EXPECT_EQ(loaded(rs, window), defaults);
    EXPECT_FALSE(QFile::exists(iniPath()));
}

TEST_F(MainLoad, LoadsEveryKey) {
    // The expected values all differ from the defaults, so a skipped key would show. 0x20 gives a
    // top of 32, and the negative left and camera index are kept as they are.
    put("[SNIMKY]\r\nCesta=/srv/web cam\r\nJmeno=kamera\r\nInterval=  30\r\nJedenSnimek=0\r\n"
        "SerieSnimku=1\r\n[APP]\r\nSpoutetPriStartu=1\r\nVzdyNaVrchu=1\r\nwindows_top=0x20\r\n"
        "windows_left=-7\r\n[KAMERA]\r\nIndex=-1\r\nFilter=3\r\n");
    load();
    const Loaded expected{QStringLiteral("/srv/web cam"),
                          QStringLiteral("/srv/web cam"),
                          QStringLiteral("kamera"),
                          30000,
                          30,
                          false,
                          true,
                          true,
                          32,
                          -7,
                          -1,
                          3};
    EXPECT_EQ(loaded(rs, window), expected);
    EXPECT_TRUE(window.timer.isActive());
}

// The optional keys: missing or unusable values switch their feature off; a command keeps
// its quotes, which the word splitting needs.
TEST_F(MainLoad, OptionalSnapshotKeys) {
    load();
    EXPECT_EQ(rs.ArchiveMaxFiles, 0);
    EXPECT_EQ(rs.ArchiveMaxDays, 0);
    EXPECT_EQ(rs.StampSize, 0);
    EXPECT_EQ(rs.AfterSnapshotCommand, QString());

    // The word for an automatic size is matched in any case and becomes -1, distinct from 0 for
    // off.
    put("[SNIMKY]\r\nArchivMaxSouboru=5\r\nArchivMaxDni=30\r\nVelikostRazitka=AUTO\r\n"
        "PrikazPoSnimku=\"/opt/my hooks/up.sh\" \"%f\"\r\n");
    load();
    EXPECT_EQ(rs.ArchiveMaxFiles, 5);
    EXPECT_EQ(rs.ArchiveMaxDays, 30);
    EXPECT_EQ(rs.StampSize, -1);
    EXPECT_EQ(rs.AfterSnapshotCommand, QStringLiteral("\"/opt/my hooks/up.sh\" \"%f\""));

    EXPECT_EQ(rs.UploadTarget, QString());
    EXPECT_EQ(rs.UploadS3Region, QStringLiteral("us-east-1"));

    put("[ODESILANI]\r\nCil= s3://kamery/k1/ \r\nS3Adresa=http://127.0.0.1:9000\r\n"
        "S3Oblast=eu-central-1\r\nUzivatel=AKIA1\r\nHesloSoubor=/run/credentials/z/key\r\n");
    load();
    EXPECT_EQ(rs.UploadTarget, QStringLiteral("s3://kamery/k1/"));
    EXPECT_EQ(rs.UploadS3Endpoint, QStringLiteral("http://127.0.0.1:9000"));
    EXPECT_EQ(rs.UploadS3Region, QStringLiteral("eu-central-1"));
    EXPECT_EQ(rs.UploadUser, QStringLiteral("AKIA1"));
    EXPECT_EQ(rs.UploadSecretFile, QStringLiteral("/run/credentials/z/key"));

    // Negative numbers and words fall back to 0 here without a message, since load expects an
    // empty problem list.
    put("[SNIMKY]\r\nArchivMaxSouboru=-3\r\nArchivMaxDni=x\r\nVelikostRazitka=-4\r\n");
    load();
    EXPECT_EQ(rs.ArchiveMaxFiles, 0);
    EXPECT_EQ(rs.ArchiveMaxDays, 0);
    EXPECT_EQ(rs.StampSize, 0);

    const std::pair<const char*, int> sizes[] = {{"", 0},     {"0", 0},     {"24", 24},
                                                 {" 24", 24}, {"auto", -1}, {"Auto", -1},
                                                 {"2x", 0},   {"velka", 0}};
    for (const auto& [text, size] : sizes) EXPECT_EQ(ParseStampSize(text), size) << text;
}

// The web server's keys: off without a port, loopback by default; a port or a rate out of
// range is reported and takes its default.
TEST_F(MainLoad, WebKeys) {
    load();
    EXPECT_EQ(rs.Web.Port, 0);
    EXPECT_EQ(rs.Web.Address, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(rs.Web.LiveFps, 5);
    EXPECT_EQ(rs.Web.User, QString());
    EXPECT_EQ(rs.Web.PasswordHash, QString());

    put("[WEB]\r\nPort=8080\r\nAdresa=::\r\nUzivatel=host\r\nHesloHash=$y$j9T$abc$def\r\n"
        "Certifikat=/etc/zornik/cert.pem\r\nKlic=/etc/zornik/key.pem\r\nZivyObrazFps=0\r\n");
    load();
    EXPECT_EQ(rs.Web.Port, 8080);
    EXPECT_EQ(rs.Web.Address, QStringLiteral("::"));
    EXPECT_EQ(rs.Web.User, QStringLiteral("host"));
    EXPECT_EQ(rs.Web.PasswordHash, QStringLiteral("$y$j9T$abc$def"));
    EXPECT_EQ(rs.Web.Certificate, QStringLiteral("/etc/zornik/cert.pem"));
    EXPECT_EQ(rs.Web.Key, QStringLiteral("/etc/zornik/key.pem"));
    EXPECT_EQ(rs.Web.LiveFps, 0);

    // 70000 is above 65535, the highest port, and gives 0; the rate -2 gives 5. The empty address
    // takes loopback without a message, so two problems are expected, not three.
    put("[WEB]\r\nPort=70000\r\nAdresa=\r\nZivyObrazFps=-2\r\n");
    const QStringList problems = LoadMainSettings(iniPath(), rs, window);
    ASSERT_EQ(problems.size(), 2);
    EXPECT_TRUE(problems[0].contains(QStringLiteral("Port"))) << problems[0].toStdString();
    EXPECT_TRUE(problems[1].contains(QStringLiteral("ZivyObrazFps"))) << problems[1].toStdString();
    EXPECT_EQ(rs.Web.Port, 0);
    EXPECT_EQ(rs.Web.Address, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(rs.Web.LiveFps, 5);
}

TEST_F(MainLoad, UnreadableValuesGiveTheirDefaults) {
    // These keys want numbers, so true and yes are not understood and the default decides:
    // JedenSnimek=true ends as true because that is its default, SerieSnimku=true as false. None
    // of this is reported.
    put("[SNIMKY]\r\nJedenSnimek=true\r\nSerieSnimku=true\r\n[APP]\r\nVzdyNaVrchu=yes\r\n"
        "windows_top=\r\nwindows_left=abc\r\n[KAMERA]\r\nIndex=1.5\r\nFilter=x\r\n");
    load();
    EXPECT_TRUE(rs.SingleImage);
    EXPECT_FALSE(rs.Archive);
    EXPECT_FALSE(window.alwaysOnTop);
    EXPECT_EQ(window.top, 50);
    EXPECT_EQ(window.left, 50);
    EXPECT_EQ(rs.CameraIndex, 0);
    EXPECT_EQ(rs.FormatIndex, -1);
}

// A value that cannot be used takes its key's default, with one message that names the key
// and the file; every other key is read as if it were not there.
TEST_F(MainLoad, AnUnusableValueTakesItsDefaultAndTheLoadGoesOn) {
    // Each row spoils one key, and its message lists words to look for. The quotes keep the blank
    // in '15 ', which makes it unusable. In the long row the control character is shown as a
    // question mark and the digits are cut off with an ellipsis. The last name needs an explicit
    // length, as a plain char pointer would end at the NUL.
    const struct {
        QByteArray name, interval;
        const char* message;  // "" for none
    } cases[] = {
        {"novy", "", "hodnota klíče Interval celé číslo ('')"},
        {"novy", "abc", "hodnota klíče Interval celé číslo ('abc')"},
        {"novy", "15s", "hodnota klíče Interval celé číslo ('15s')"},
        {"novy", "\"15 \"", "hodnota klíče Interval celé číslo ('15 ')"},
        {"novy", "1\x01" + QByteArray(60, '9'), "celé číslo ('1?999 9…')"},
        {QByteArray("ob\0razek", 9), "20", "hodnota klíče Jmeno nulový znak"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        put("[SNIMKY]\r\nCesta=/new\r\nJmeno=" + c.name + "\r\nInterval=" + c.interval +
            "\r\nJedenSnimek=0\r\nSerieSnimku=1\r\nArchivMaxSouboru=4\r\n[APP]\r\n"
            "VzdyNaVrchu=1\r\nwindows_top=1\r\nwindows_left=2\r\n[KAMERA]\r\nIndex=3\r\n"
            "Filter=1\r\n");
        // Settings and window start afresh, so a value left from the row before cannot pass for
        // one just loaded.
        rs = RuntimeSettings();
        WindowRecorder fresh;
        const QStringList problems = LoadMainSettings(iniPath(), rs, fresh);
        // The spoilt key decides what to expect: a bad name gives obrazek with the row's own 20 s
        // (20000 ms), a bad interval gives novy with the default 15 s (15000 ms).
        const bool badName = c.name.contains('\0');
        const Loaded expected{QStringLiteral("/new"),
                              QStringLiteral("/new"),
                              badName ? QStringLiteral("obrazek") : QStringLiteral("novy"),
                              badName ? 20000u : 15000u,
                              badName ? 20 : 15,
                              false,
                              true,
                              true,
                              1,
                              2,
                              3,
                              1};
        EXPECT_EQ(loaded(rs, fresh), expected);
        EXPECT_EQ(rs.ArchiveMaxFiles, 4);
        ASSERT_EQ(problems.size(), 1) << problems.join(u'\n').toStdString();
        const QString& problem = problems.front();
        EXPECT_TRUE(problem.startsWith(QStringLiteral("V souboru nastavení ") + iniPath()))
            << problem.toStdString();
        for (const QString& part : QString::fromUtf8(c.message).split(QStringLiteral(" ")))
            EXPECT_TRUE(problem.contains(part)) << problem.toStdString();
        EXPECT_TRUE(problem.endsWith(badName ? QStringLiteral("platí výchozí hodnota obrazek.")
                                             : QStringLiteral("platí výchozí hodnota 15.")))
            << problem.toStdString();
    }
}

TEST_F(MainLoad, IntervalsOutsideTheTimersRangeNeverMakeItRace) {
    // The limit is the last whole second whose milliseconds stay within 2147483647: 2147483 s
    // gives 2147483000 ms, while 2147484 s would give 2147484000 and is held at 2147483. Zero and
    // negative values, $FFFFFFFF being -1, give 0 and an idle timer. The countdown takes the same
    // limited value.
    const struct {
        const char* text;
        std::uint32_t ms;
        int secondsLeft;
        bool active;
    } cases[] = {
        {"0", 0, 0, false},
        {"-5", 0, 0, false},
        {"$FFFFFFFF", 0, 0, false},
        {"2147483", 2147483000u, 2147483, true},
        {"2147484", 2147483000u, 2147483, true},
        {"2147483647", 2147483000u, 2147483, true},
        {"$10", 16000, 16, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The rows share one window, so a positive interval after a zero one must also start the
        // timer again.
        put(QByteArray("[SNIMKY]\r\nInterval=") + c.text + "\r\n");
        load();
        EXPECT_EQ(window.timer.interval(), c.ms) << c.text;
        EXPECT_EQ(window.timer.isActive(), c.active) << c.text;
        EXPECT_EQ(rs.SecondsLeft, c.secondsLeft) << c.text;
    }
}

TEST_F(MainLoad, AReloadKeepsAStoppedTimerStoppedAndAlwaysOnTopOn) {
    put("[SNIMKY]\r\nInterval=20\r\n[APP]\r\nVzdyNaVrchu=1\r\n");
    load();
    EXPECT_TRUE(window.alwaysOnTop);
    // Being enabled is separate from the interval: the reload stores 25000 ms but must not start
    // the timer.
    window.timer.setEnabled(false);  // camera switched off
    rs.SecondsLeft = 3;
    // The countdown left at 3 restarts from 25, while the flag from the first load stays on.
    put("[SNIMKY]\r\nInterval=25\r\n[APP]\r\nVzdyNaVrchu=0\r\n");
    load();
    EXPECT_EQ(window.timer.interval(), 25000u);
    EXPECT_FALSE(window.timer.isActive());
    EXPECT_EQ(rs.SecondsLeft, 25);
    EXPECT_TRUE(window.alwaysOnTop);
}

}  // namespace

// The stamp's keys: missing ones give today's stamp; a place no one knows is reported and
// takes the top-left; the template is read as written, "\n" and "%" included.
TEST_F(MainLoad, StampKeys) {
    load();
    EXPECT_EQ(rs.StampTemplate, QString());
    EXPECT_EQ(rs.StampPosition, StampPlace::TopLeft);
    EXPECT_FALSE(rs.StampOutline);

    // The doubled backslash puts a backslash and an n into the file, and both reach the template
    // as two characters; nothing is expanded at load time.
    put("[RAZITKO]\r\nText=Chata %k\\n%d.%m.%Y %%\r\nPoloha=Vpravo-Dole\r\nObrys=1\r\n");
    load();
    EXPECT_EQ(rs.StampTemplate, QStringLiteral("Chata %k\\n%d.%m.%Y %%"));
    EXPECT_EQ(rs.StampPosition, StampPlace::BottomRight);
    EXPECT_TRUE(rs.StampOutline);

    put("[RAZITKO]\r\nPoloha=uprostred\r\n");
    const QStringList problems = LoadMainSettings(iniPath(), rs, window);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains("Poloha")) << problems[0].toStdString();
    EXPECT_TRUE(problems[0].contains("uprostred")) << problems[0].toStdString();
    EXPECT_EQ(rs.StampPosition, StampPlace::TopLeft);

    const std::pair<const char*, StampPlace> places[] = {{"vlevo-nahore", StampPlace::TopLeft},
                                                         {"vpravo-nahore", StampPlace::TopRight},
                                                         {"vlevo-dole", StampPlace::BottomLeft},
                                                         {" vpravo-dole ", StampPlace::BottomRight},
                                                         {"nahore", StampPlace::Top},
                                                         {"DOLE", StampPlace::Bottom},
                                                         {"", StampPlace::TopLeft}};
    for (const auto& [text, place] : places) EXPECT_EQ(ParseStampPlace(text), place) << text;
    // Part of a name is no match. The empty optional differs from TopLeft, so an unknown word can
    // be told from a missing one.
    EXPECT_EQ(ParseStampPlace("vlevo"), std::nullopt);
}

// The turn, the mirror and the daily window: missing keys change nothing; good values are
// read; each bad one is reported by its key and takes the default (an end left open).
TEST_F(MainLoad, PictureKeys) {
    load();
    EXPECT_TRUE(rs.FrameOrientation.Identity());
    EXPECT_TRUE(rs.SnapshotHours.AllDay());

    put("[SNIMKY]\r\nOtoceni=270\r\nZrcadlit=Svisle\r\nOd=20:00\r\nDo=6:30\r\n");
    load();
    EXPECT_EQ(rs.FrameOrientation.turn, 270);
    EXPECT_EQ(rs.FrameOrientation.mirror, Mirror::Vertical);
    // Times are minutes after midnight: 20:00 gives 1200 and 6:30 gives 390. A start later than
    // the end is kept as written, not swapped or reported.
    EXPECT_EQ(rs.SnapshotHours.From, 20 * 60);
    EXPECT_EQ(rs.SnapshotHours.To, 6 * 60 + 30);

    // 24:00 is past the last minute and 7 lacks its minutes, so both ends are left open, which
    // counts as all day.
    put("[SNIMKY]\r\nOtoceni=45\r\nZrcadlit=ano\r\nOd=24:00\r\nDo=7\r\n");
    const QStringList problems = LoadMainSettings(iniPath(), rs, window);
    ASSERT_EQ(problems.size(), 4) << problems.join('\n').toStdString();
    const char* named[] = {"Otoceni", "Zrcadlit", "Od", "Do"};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(problems[i].contains(named[i])) << problems[i].toStdString();
    EXPECT_TRUE(rs.FrameOrientation.Identity());
    EXPECT_TRUE(rs.SnapshotHours.AllDay());

    // This asks whether a result exists, not what it is, so 0 passes as a valid turn.
    for (const char* good : {"0", " 90", "180", "270 ", ""}) EXPECT_TRUE(ParseTurn(good)) << good;
    // Other angles are not wrapped round: -90 does not become 270, nor 360 become 0.
    for (const char* bad : {"-90", "360", "90°", "1e2", "x"}) EXPECT_FALSE(ParseTurn(bad)) << bad;
    EXPECT_EQ(ParseMirror("VODOROVNE"), Mirror::Horizontal);
    EXPECT_EQ(ParseMirror("0"), Mirror::None);
    EXPECT_EQ(ParseMirror("1"), std::nullopt);
    EXPECT_EQ(ParseDayTime("00:00"), 0);
    EXPECT_EQ(ParseDayTime("23:59"), 23 * 60 + 59);
    // Blank text gives -1, an open end, which is a valid answer; an empty optional means the text
    // could not be read.
    EXPECT_EQ(ParseDayTime(" "), -1);
    // Minutes need two digits, so 12:5 fails, while the one-digit hour in 6:30 above is read.
    for (const char* bad : {"23:60", "24:00", "-1:00", "12", "12:5", "12:00:00", "noc"})
        EXPECT_EQ(ParseDayTime(bad), std::nullopt) << bad;
}
