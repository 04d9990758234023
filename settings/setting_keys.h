#pragma once

#include <QString>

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
// [APP]: the program and its window.
inline constexpr FlagKey SpoutetPriStartu{"APP", "SpoutetPriStartu", false};
inline constexpr FlagKey VzdyNaVrchu{"APP", "VzdyNaVrchu", false};
inline constexpr IntKey WindowsTop{"APP", "windows_top", 50};
inline constexpr IntKey WindowsLeft{"APP", "windows_left", 50};
// [KAMERA]: the camera.
inline constexpr IntKey Index{"KAMERA", "Index", 0};
inline constexpr IntKey Filter{"KAMERA", "Filter", 0};
}  // namespace keys

QString Read(const IniFile& ini, const TextKey& key);
int Read(const IniFile& ini, const IntKey& key);
bool Read(const IniFile& ini, const FlagKey& key);
void Write(IniFile& ini, const TextKey& key, const QString& value);
void Write(IniFile& ini, const IntKey& key, int value);
void Write(IniFile& ini, const FlagKey& key, bool value);

// Writes a key that older files lack only when it holds something other than its default or
// the file has it already: a user who never sets it keeps a file as before.
void WriteOptional(IniFile& ini, const TextKey& key, const QString& value);
void WriteOptional(IniFile& ini, const IntKey& key, int value);
