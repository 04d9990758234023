#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "settings/ini_file.h"

// Every key of the settings file, with its section and default: the one table that the main
// load, the dialog's load and save, and the main window's close read and write through.
// A key's form (text, whole number, flag) is its type.

struct TextKey {
    const char* section;
    const char* name;
    const char* def;
    bool keepQuotes = false;  // a value whose quotes carry meaning (a command line)
};
struct IntKey {
    const char* section;
    const char* name;
    int def;
};
struct FlagKey {
    const char* section;
    const char* name;
    bool def;
};

namespace keys {
// [SNIMKY]: the snapshots.
inline constexpr TextKey Cesta{"SNIMKY", "Cesta", ""};                 // snapshot folder
inline constexpr TextKey Jmeno{"SNIMKY", "Jmeno", "obrazek"};          // image base name
inline constexpr TextKey Interval{"SNIMKY", "Interval", "15"};         // seconds, stored as text
inline constexpr FlagKey JedenSnimek{"SNIMKY", "JedenSnimek", true};   // the single image
inline constexpr FlagKey SerieSnimku{"SNIMKY", "SerieSnimku", false};  // the archive
inline constexpr IntKey ArchivMaxSouboru{"SNIMKY", "ArchivMaxSouboru", 0};  // 0: no limit
inline constexpr IntKey ArchivMaxDni{"SNIMKY", "ArchivMaxDni", 0};          // 0: no limit
inline constexpr TextKey VelikostRazitka{"SNIMKY", "VelikostRazitka", ""};  // "", "auto", px
inline constexpr TextKey PrikazPoSnimku{"SNIMKY", "PrikazPoSnimku", "", true};
inline constexpr TextKey Otoceni{"SNIMKY", "Otoceni", "0"};    // 0, 90, 180, 270 clockwise
inline constexpr TextKey Zrcadlit{"SNIMKY", "Zrcadlit", "0"};  // 0, vodorovne, svisle
inline constexpr TextKey Od{"SNIMKY", "Od", ""};               // HH:MM; "" = from midnight
inline constexpr TextKey Do{"SNIMKY", "Do", ""};               // HH:MM; "" = to midnight
// [RAZITKO]: the stamp on every snapshot.
inline constexpr TextKey RazitkoText{"RAZITKO", "Text", ""};  // template; "" = the date and time
inline constexpr TextKey Poloha{"RAZITKO", "Poloha", "vlevo-nahore"};  // where the stamp sits
inline constexpr FlagKey Obrys{"RAZITKO", "Obrys", false};  // outlined text instead of a box
// [ODESILANI]: sending the images to a server or bucket; off while Cil is empty.
inline constexpr TextKey Cil{"ODESILANI", "Cil", ""};                     // target folder URL
inline constexpr TextKey S3Adresa{"ODESILANI", "S3Adresa", ""};           // S3 endpoint; "" = AWS
inline constexpr TextKey S3Oblast{"ODESILANI", "S3Oblast", "us-east-1"};  // S3 region
inline constexpr TextKey Uzivatel{"ODESILANI", "Uzivatel", ""};           // user name or access key
inline constexpr TextKey HesloSoubor{"ODESILANI", "HesloSoubor", ""};     // file holding the secret
// [APP]: the program and its window.
inline constexpr FlagKey SpoutetPriStartu{"APP", "SpoutetPriStartu", false};
inline constexpr FlagKey VzdyNaVrchu{"APP", "VzdyNaVrchu", false};
inline constexpr IntKey WindowsTop{"APP", "windows_top", 50};
inline constexpr IntKey WindowsLeft{"APP", "windows_left", 50};
// [KAMERA]: the camera.
inline constexpr IntKey Index{"KAMERA", "Index", 0};
inline constexpr IntKey Filter{"KAMERA", "Filter", 0};
// [WEB]: the HTTP server; no port, no server.
inline constexpr IntKey Port{"WEB", "Port", 0};
inline constexpr TextKey Adresa{"WEB", "Adresa", "127.0.0.1"};   // the address listened on
inline constexpr TextKey WebUzivatel{"WEB", "Uzivatel", ""};     // Basic authentication's user
inline constexpr TextKey HesloHash{"WEB", "HesloHash", ""};      // its crypt(3) password hash
inline constexpr TextKey Certifikat{"WEB", "Certifikat", ""};    // PEM certificate: HTTPS
inline constexpr TextKey Klic{"WEB", "Klic", ""};                // its PEM private key
inline constexpr IntKey ZivyObrazFps{"WEB", "ZivyObrazFps", 5};  // live stream rate; 0: none
// [OVLADANI <camera>]: a camera's controls changed from their defaults, "0x00980900=160"
// (settings/stored_controls.h); one section for each camera.
inline constexpr const char* ControlsSectionPrefix = "OVLADANI";
}  // namespace keys

// The settings file read once: its bytes read a single time, every key of the table found in
// one pass over them. For a load, which reads many keys.
IniValues ReadSettings(const IniFile& ini);

QString Read(const IniReader& ini, const TextKey& key);
int Read(const IniReader& ini, const IntKey& key);
bool Read(const IniReader& ini, const FlagKey& key);
// A save of several keys: collected here, then written by Commit in one replacement of the
// file, so that a failure leaves the file as it was and a large file is rewritten once.
class SettingsWrite {
  public:
    explicit SettingsWrite(IniFile& ini) : ini_(ini) {}

    void Set(const TextKey& key, const QString& value);
    void Set(const IntKey& key, int value);
    void Set(const FlagKey& key, bool value);
    // Sets a key that older files lack only when it holds something other than its default
    // or the file has it already: a user who never sets it keeps a file as before.
    void SetOptional(const TextKey& key, const QString& value);
    void SetOptional(const IntKey& key, int value);
    void SetOptional(const FlagKey& key, bool value);

    // Raises EIniFileException as IniFile::WriteStrings does.
    void Commit();

  private:
    void add(const char* section, const char* name, const QString& value);
    bool stored(const char* section, const char* name);

    IniFile& ini_;
    std::optional<IniValues> old_;  // the file as it was, read for the first optional key
    std::vector<IniChange> changes_;
};
