/*
 * Reads the settings file once into an IniValues and turns it into fields of RuntimeSettings and
 * calls on the window. The Parse functions hold the text rules and report nothing themselves: on
 * unknown text they return an empty optional, or 0 for a stamp size, and the loader adds any
 * message and picks the fallback. LoadMainSettings takes most values itself and leaves the picture
 * and web ones to loadPicture and loadWeb, which append to the same list of problems. The Is
 * functions answer whether a text may be stored and change nothing.
 */
#include "settings/main_load.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>

#include "settings/ini_file.h"
#include "settings/int_syntax.h"
#include "settings/setting_keys.h"

int EffectiveIntervalSeconds(int n) {
    if (n < 0) return 0;
    return n > kMaxIntervalSeconds ? kMaxIntervalSeconds : n;
}

// The cases that give 0 cannot be told apart by the caller: "0", "-3" and "abc" all do. The number
// syntax is that of TryStrToInt, so "$10" gives 16. kMaxStampSize is not applied here: "5000"
// comes back as 5000.
int ParseStampSize(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QStringLiteral("auto"), Qt::CaseInsensitive) == 0) return -1;
    int n = 0;
    return TryStrToInt(t, n) && n > 0 ? n : 0;
}

// The text reaches TryStrToInt untrimmed, so " 5" passes and "5 " does not. Empty text still has
// to satisfy the range: with a min of 1 it is refused even when emptyIsZero is set.
bool IsWholeNumberIn(const QString& text, int min, int max, bool emptyIsZero) {
    if (emptyIsZero && text.trimmed().isEmpty()) return min <= 0 && 0 <= max;
    int n = 0;
    return TryStrToInt(text, n) && n >= min && n <= max;
}

bool IsIntervalText(const QString& text) { return IsWholeNumberIn(text, 0, kMaxIntervalSeconds); }

bool IsStampSizeText(const QString& text) {
    return text.trimmed().compare(QStringLiteral("auto"), Qt::CaseInsensitive) == 0 ||
           IsWholeNumberIn(text.trimmed(), 0, kMaxStampSize, true);
}

std::optional<StampPlace> ParseStampPlace(const QString& text) {
    static const struct {
        const char* name;
        StampPlace place;
    } kPlaces[] = {{"vlevo-nahore", StampPlace::TopLeft},
                   {"vpravo-nahore", StampPlace::TopRight},
                   {"vlevo-dole", StampPlace::BottomLeft},
                   {"vpravo-dole", StampPlace::BottomRight},
                   {"nahore", StampPlace::Top},
                   {"dole", StampPlace::Bottom}};
    const QString t = text.trimmed();
    // Tested before the table, where empty text matches no name and would be returned as an
    // unknown place.
    if (t.isEmpty()) return StampPlace::TopLeft;
    for (const auto& p : kPlaces)
        if (t.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0) return p.place;
    return std::nullopt;
}

std::optional<int> ParseTurn(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    // Compared as text, not as a number, so "090", "+90" and "$5A" are refused although each would
    // read as 90.
    for (const int turn : {0, 90, 180, 270})
        if (t == QString::number(turn)) return turn;
    return std::nullopt;
}

std::optional<Mirror> ParseMirror(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String("0")) return Mirror::None;
    if (t.compare(QLatin1String("vodorovne"), Qt::CaseInsensitive) == 0) return Mirror::Horizontal;
    if (t.compare(QLatin1String("svisle"), Qt::CaseInsensitive) == 0) return Mirror::Vertical;
    return std::nullopt;
}

// The result for empty text, -1, cannot be mistaken for a time, as times run from 0 to 1439. The
// pattern limits the digits, so toInt cannot overflow, and the ranges are checked after it: "7:05"
// gives 7 * 60 + 5 = 425, "7:5" fails the pattern and "24:00" fails the hour limit.
std::optional<int> ParseDayTime(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return -1;
    static const QRegularExpression kTime(QStringLiteral("^([0-9]{1,2}):([0-9]{2})$"));
    const QRegularExpressionMatch m = kTime.match(t);
    if (!m.hasMatch()) return std::nullopt;
    const int hours = m.captured(1).toInt();
    const int minutes = m.captured(2).toInt();
    if (hours > 23 || minutes > 59) return std::nullopt;
    return hours * 60 + minutes;
}

namespace {
QString latin(const char* text) { return QString::fromLatin1(text); }

// A value as a message quotes it: control characters as "?", and no longer than a line.
QString shown(const QString& value) {
    constexpr qsizetype kLongest = 40;
    // The cut comes before the loop, so a very long value costs no more than a short one. A value
    // of 41 characters comes out as its first 40 and the ellipsis.
    QString text = value.left(kLongest);
    for (QChar& c : text)
        if (c.unicode() < 0x20) c = u'?';
    return value.size() > kLongest ? text + QStringLiteral("…") : text;
}

// All four texts go into one arg call, which fills the markers in a single pass, so a "%4" inside
// the quoted value stays as it stands.
QString notANumber(const IniValues& ini, const TextKey& key, const QString& value) {
    return QCoreApplication::translate(
               "Settings",
               "V souboru nastavení %1 není hodnota klíče %2 celé číslo ('%3'); platí výchozí "
               "hodnota %4.")
        .arg(ini.FileName(), latin(key.name), shown(value), QString::fromUtf8(key.def));
}

// The numbers follow in separate arg calls, each filling the lowest marker left, so they must keep
// the order value, max, default.
QString outOfRange(const IniValues& ini, const IntKey& key, int value, int max) {
    return QCoreApplication::translate(
               "Settings",
               "V souboru nastavení %1 je hodnota klíče %2 (%3) mimo rozsah 0 až %4; platí výchozí "
               "hodnota %5.")
        .arg(ini.FileName(), latin(key.name))
        .arg(value)
        .arg(max)
        .arg(key.def);
}

// The [WEB] section; a port or a rate out of range takes its key's default.
void loadWeb(const IniValues& ini, WebSettings& web, QStringList& problems) {
    web.Port = Read(ini, keys::Port);
    if (web.Port < 0 || web.Port > 65535) {
        // The message is built while web.Port still holds the refused number: 70000 is reported
        // and then replaced. A port of 0 is in range and kept.
        problems << outOfRange(ini, keys::Port, web.Port, 65535);
        web.Port = keys::Port.def;
    }
    web.Address = Read(ini, keys::Adresa).trimmed();
    // A value of nothing but blanks ends up here too, since the trim comes first. The default is
    // taken without a message.
    if (web.Address.isEmpty()) web.Address = QString::fromUtf8(keys::Adresa.def);
    web.User = Read(ini, keys::WebUzivatel);
    web.PasswordHash = Read(ini, keys::HesloHash).trimmed();
    web.Certificate = Read(ini, keys::Certifikat);
    web.Key = Read(ini, keys::Klic);
    web.LiveFps = Read(ini, keys::ZivyObrazFps);
    if (web.LiveFps < 0 || web.LiveFps > kMaxLiveFps) {
        problems << outOfRange(ini, keys::ZivyObrazFps, web.LiveFps, kMaxLiveFps);
        web.LiveFps = keys::ZivyObrazFps.def;
    }
}

QString notAPlace(const IniValues& ini, const TextKey& key, const QString& value) {
    return QCoreApplication::translate(
               "Settings",
               "V souboru nastavení %1 není hodnota klíče %2 známé místo ('%3'); platí výchozí "
               "hodnota %4.")
        .arg(ini.FileName(), latin(key.name), shown(value), QString::fromUtf8(key.def));
}

QString notAllowed(const IniValues& ini, const TextKey& key, const QString& value,
                   const QString& allowed) {
    return QCoreApplication::translate(
               "Settings",
               "V souboru nastavení %1 není hodnota klíče %2 ('%3') povolená (%4); platí výchozí "
               "hodnota %5.")
        .arg(ini.FileName(), latin(key.name), shown(value), allowed, QString::fromUtf8(key.def));
}

// The turn, the mirror and the daily window of [SNIMKY]; a bad value takes its key's default
// (a bad end of the daily window leaves that end open).
void loadPicture(const IniValues& ini, RuntimeSettings& rs, QStringList& problems) {
    const QString turn = Read(ini, keys::Otoceni);
    const auto parsedTurn = ParseTurn(turn);
    if (!parsedTurn)
        problems << notAllowed(ini, keys::Otoceni, turn, QStringLiteral("0, 90, 180, 270"));
    // The fallback is written out here while the message quotes the key's own default, so the two
    // must be kept equal. The same goes for the mirror below.
    rs.FrameOrientation.turn = parsedTurn.value_or(0);
    const QString mirror = Read(ini, keys::Zrcadlit);
    const auto parsedMirror = ParseMirror(mirror);
    if (!parsedMirror)
        problems << notAllowed(ini, keys::Zrcadlit, mirror, QStringLiteral("0, vodorovne, svisle"));
    rs.FrameOrientation.mirror = parsedMirror.value_or(Mirror::None);
    // The two arrays run in step: index 0 pairs From with Od, index 1 pairs To with Do. An empty
    // end and a bad one both become -1, but only the bad one adds a message.
    int* const ends[] = {&rs.SnapshotHours.From, &rs.SnapshotHours.To};
    const TextKey* const keysOfEnds[] = {&keys::Od, &keys::Do};
    for (int i = 0; i < 2; ++i) {
        const QString text = Read(ini, *keysOfEnds[i]);
        const auto parsed = ParseDayTime(text);
        if (!parsed) problems << notAllowed(ini, *keysOfEnds[i], text, QStringLiteral("HH:MM"));
        *ends[i] = parsed.value_or(-1);
    }
}

QString notAFileName(const IniValues& ini, const TextKey& key) {
    return QCoreApplication::translate(
               "Settings",
               "V souboru nastavení %1 obsahuje hodnota klíče %2 nulový znak, který název souboru "
               "mít nemůže; platí výchozí hodnota %3.")
        .arg(ini.FileName(), latin(key.name), QString::fromUtf8(key.def));
}
}  // namespace

QStringList LoadMainSettings(const QString& iniPath, RuntimeSettings& rs, MainLoadTarget& window) {
    // One read of the file for the whole load, however large it is.
    const IniValues ini = ReadSettings(IniFile(iniPath));
    QStringList problems;
    rs.Folder = Read(ini, keys::Cesta);
    rs.BaseName = Read(ini, keys::Jmeno);
    // The system would cut the name at a NUL, and every image would then go under the cut one.
    if (rs.BaseName.contains(QChar(u'\0'))) {
        problems << notAFileName(ini, keys::Jmeno);
        rs.BaseName = QString::fromUtf8(keys::Jmeno.def);
    }
    window.SetPathLabel(rs.Folder);
    // A bad interval takes the default; nothing else of the load depends on it.
    const QString intervalText = Read(ini, keys::Interval);
    int interval = 0;
    if (!TryStrToInt(intervalText, interval)) {
        problems << notANumber(ini, keys::Interval, intervalText);
        // The key's default must itself be a valid number: StrToInt throws on other text, and the
        // load would end here.
        interval = StrToInt(QString::fromUtf8(keys::Interval.def));
    }
    const int seconds = EffectiveIntervalSeconds(interval);
    // Cannot wrap, because seconds was limited just above: at most 2147483 * 1000 = 2147483000,
    // under the signed 32-bit maximum of 2147483647, and never negative.
    window.SetSnapshotInterval(static_cast<std::uint32_t>(seconds) * 1000u);
    rs.SecondsLeft = seconds;
    rs.SingleImage = Read(ini, keys::JedenSnimek);
    rs.Archive = Read(ini, keys::SerieSnimku);
    if (Read(ini, keys::VzdyNaVrchu)) window.SetAlwaysOnTop();
    window.SetWindowTop(Read(ini, keys::WindowsTop));
    window.SetWindowLeft(Read(ini, keys::WindowsLeft));
    rs.CameraIndex = Read(ini, keys::Index);
    // A missing key, like -1, leaves the format to the camera: its first usable one. (The
    // dialog's default of 0 only preselects the first line.)
    rs.FormatIndex = ini.ReadInteger(latin(keys::Filter.section), latin(keys::Filter.name), -1);
    // A negative limit from the file becomes 0, so the users of these two fields need not handle
    // numbers below it.
    rs.ArchiveMaxFiles = std::max(0, Read(ini, keys::ArchivMaxSouboru));
    rs.ArchiveMaxDays = std::max(0, Read(ini, keys::ArchivMaxDni));
    rs.StampSize = ParseStampSize(Read(ini, keys::VelikostRazitka));
    rs.AfterSnapshotCommand = Read(ini, keys::PrikazPoSnimku);
    rs.StampTemplate = Read(ini, keys::RazitkoText);
    const QString place = Read(ini, keys::Poloha);
    if (const auto parsed = ParseStampPlace(place)) {
        rs.StampPosition = *parsed;
    } else {
        problems << notAPlace(ini, keys::Poloha, place);
        // Fixed here rather than parsed from the key's default, which the message quotes; a change
        // of that default has to be made in both places.
        rs.StampPosition = StampPlace::TopLeft;
    }
    rs.StampOutline = Read(ini, keys::Obrys);
    loadPicture(ini, rs, problems);
    // The target, endpoint and region lose the blanks around them, while the user and the secret
    // file below are taken exactly as Read gives them.
    rs.UploadTarget = Read(ini, keys::Cil).trimmed();
    rs.UploadS3Endpoint = Read(ini, keys::S3Adresa).trimmed();
    rs.UploadS3Region = Read(ini, keys::S3Oblast).trimmed();
    rs.UploadUser = Read(ini, keys::Uzivatel);
    rs.UploadSecretFile = Read(ini, keys::HesloSoubor);
    loadWeb(ini, rs.Web, problems);
    return problems;
}
