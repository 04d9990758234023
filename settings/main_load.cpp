#include <algorithm>

#include "ini_file.h"
#include "int_syntax.h"
#include "runtime_settings.h"
#include "setting_keys.h"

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

bool IsIntervalText(const QString& text) {
    int n = 0;
    return TryStrToInt(text, n) && n >= 0 && n <= kMaxIntervalSeconds;
}

void Nacti(const QString& iniPath, RuntimeSettings& rs, MainLoadTarget& window) {
    const IniFile ini(iniPath);
    rs.Folder = Read(ini, keys::Cesta);
    rs.BaseName = Read(ini, keys::Jmeno);
    window.setPathLabel(rs.Folder);
    // A bad interval ends the load here; what follows keeps its old state.
    const int seconds = EffectiveIntervalSeconds(StrToInt(Read(ini, keys::Interval)));
    window.setSnapshotInterval(static_cast<std::uint32_t>(seconds) * 1000u);
    rs.SecondsLeft = seconds;
    rs.SingleImage = Read(ini, keys::JedenSnimek);
    rs.Archive = Read(ini, keys::SerieSnimku);
    if (Read(ini, keys::VzdyNaVrchu)) window.setAlwaysOnTop();
    window.setWindowTop(Read(ini, keys::WindowsTop));
    window.setWindowLeft(Read(ini, keys::WindowsLeft));
    rs.CameraIndex = Read(ini, keys::Index);
    rs.ArchiveMaxFiles = std::max(0, Read(ini, keys::ArchivMaxSouboru));
    rs.ArchiveMaxDays = std::max(0, Read(ini, keys::ArchivMaxDni));
    rs.StampSize = ParseStampSize(Read(ini, keys::VelikostRazitka));
    rs.AfterSnapshotCommand = Read(ini, keys::PrikazPoSnimku);
}
