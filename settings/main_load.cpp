#include "ini_file.h"
#include "int_syntax.h"
#include "runtime_settings.h"

int EffectiveIntervalSeconds(int n) {
    if (n < 0) return 0;
    return n > kMaxIntervalSeconds ? kMaxIntervalSeconds : n;
}

bool IsIntervalText(const QString& text) {
    int n = 0;
    return TryStrToInt(text, n) && n >= 0 && n <= kMaxIntervalSeconds;
}

void LoadMainSettings(const QString& iniPath, RuntimeSettings& rs, MainLoadTarget& window) {
    const IniFile ini(iniPath);
    rs.Folder = ini.ReadString(QStringLiteral("SNIMKY"), QStringLiteral("Cesta"), QString());
    rs.BaseName = ini.ReadString(QStringLiteral("SNIMKY"), QStringLiteral("Jmeno"),
                                 QStringLiteral("obrazek"));
    window.SetPathLabel(rs.Folder);
    // A bad interval ends the load here; what follows keeps its old state.
    const int n = StrToInt(
        ini.ReadString(QStringLiteral("SNIMKY"), QStringLiteral("Interval"), QStringLiteral("15")));
    const int seconds = EffectiveIntervalSeconds(n);
    window.SetSnapshotInterval(static_cast<std::uint32_t>(seconds) * 1000u);
    rs.SecondsLeft = seconds;
    rs.SingleImage = ini.ReadBool(QStringLiteral("SNIMKY"), QStringLiteral("JedenSnimek"), true);
    rs.Archive = ini.ReadBool(QStringLiteral("SNIMKY"), QStringLiteral("SerieSnimku"), false);
    if (ini.ReadBool(QStringLiteral("APP"), QStringLiteral("VzdyNaVrchu"), false))
        window.SetAlwaysOnTop();
    window.SetWindowTop(ini.ReadInteger(QStringLiteral("APP"), QStringLiteral("windows_top"), 50));
    window.SetWindowLeft(
        ini.ReadInteger(QStringLiteral("APP"), QStringLiteral("windows_left"), 50));
    rs.CameraIndex = ini.ReadInteger(QStringLiteral("KAMERA"), QStringLiteral("Index"), 0);
}
