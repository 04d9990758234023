#include <algorithm>

#include "settings/ini_file.h"
#include "settings/int_syntax.h"
#include "settings/runtime_settings.h"
#include "settings/setting_keys.h"

int EffectiveIntervalSeconds(int n) {
    if (n < 0) return 0;
    return n > kMaxIntervalSeconds ? kMaxIntervalSeconds : n;
}

int ParseStampSize(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QStringLiteral("auto"), Qt::CaseInsensitive) == 0) return -1;
    int n = 0;
    return TryStrToInt(t, n) && n > 0 ? n : 0;
}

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

void LoadMainSettings(const QString& iniPath, RuntimeSettings& rs, MainLoadTarget& window) {
    const IniFile ini(iniPath);
    rs.Folder = Read(ini, keys::Cesta);
    rs.BaseName = Read(ini, keys::Jmeno);
    window.SetPathLabel(rs.Folder);
    // A bad interval ends the load here; what follows keeps its old state.
    const int seconds = EffectiveIntervalSeconds(StrToInt(Read(ini, keys::Interval)));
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
    rs.FormatIndex = ini.ReadInteger(QString::fromLatin1(keys::Filter.section),
                                     QString::fromLatin1(keys::Filter.name), -1);
    rs.ArchiveMaxFiles = std::max(0, Read(ini, keys::ArchivMaxSouboru));
    rs.ArchiveMaxDays = std::max(0, Read(ini, keys::ArchivMaxDni));
    rs.StampSize = ParseStampSize(Read(ini, keys::VelikostRazitka));
    rs.AfterSnapshotCommand = Read(ini, keys::PrikazPoSnimku);
}
