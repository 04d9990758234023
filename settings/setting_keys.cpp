/*
 * Turns the typed key constants into lookups and writes on the settings file. A load takes one
 * snapshot of the listed keys and picks values from it through the Read overloads, which supply
 * each key's default. A save runs the other way: the setters turn values into text and queue them,
 * and the file changes only when Commit hands over the whole queue.
 */
#include "settings/setting_keys.h"

namespace {
QString latin(const char* text) { return QString::fromLatin1(text); }

// A template because the three key structs share no base, only the members section and name.
template <typename Key>
ini::KeyName nameOf(const Key& key) {
    return {latin(key.section), latin(key.name)};
}
}  // namespace

// IniValues is told to look for just the keys named here, so a key added to the table needs its
// line here too.
IniValues ReadSettings(const IniFile& ini) {
    using namespace keys;
    return IniValues(ini, {nameOf(Cesta),
                           nameOf(Jmeno),
                           nameOf(Interval),
                           nameOf(JedenSnimek),
                           nameOf(SerieSnimku),
                           nameOf(ArchivMaxSouboru),
                           nameOf(ArchivMaxDni),
                           nameOf(VelikostRazitka),
                           nameOf(PrikazPoSnimku),
                           nameOf(Otoceni),
                           nameOf(Zrcadlit),
                           nameOf(Od),
                           nameOf(Do),
                           nameOf(RazitkoText),
                           nameOf(Poloha),
                           nameOf(Obrys),
                           nameOf(Cil),
                           nameOf(S3Adresa),
                           nameOf(S3Oblast),
                           nameOf(Uzivatel),
                           nameOf(HesloSoubor),
                           nameOf(SpoutetPriStartu),
                           nameOf(VzdyNaVrchu),
                           nameOf(WindowsTop),
                           nameOf(WindowsLeft),
                           nameOf(Index),
                           nameOf(Filter),
                           nameOf(Port),
                           nameOf(Adresa),
                           nameOf(WebUzivatel),
                           nameOf(HesloHash),
                           nameOf(Certifikat),
                           nameOf(Klic),
                           nameOf(ZivyObrazFps)});
}

QString Read(const IniReader& ini, const TextKey& key) {
    const QString def = QString::fromUtf8(key.def);
    return key.keepQuotes ? ini.ReadStringAsIs(latin(key.section), latin(key.name), def)
                          : ini.ReadString(latin(key.section), latin(key.name), def);
}
int Read(const IniReader& ini, const IntKey& key) {
    return ini.ReadInteger(latin(key.section), latin(key.name), key.def);
}
bool Read(const IniReader& ini, const FlagKey& key) {
    return ini.ReadBool(latin(key.section), latin(key.name), key.def);
}
// Nothing is merged: setting a key twice queues two changes, in call order.
void SettingsWrite::add(const char* section, const char* name, const QString& value) {
    changes_.push_back({latin(section), latin(name), value});
}
void SettingsWrite::Set(const TextKey& key, const QString& value) {
    add(key.section, key.name, value);
}
void SettingsWrite::Set(const IntKey& key, int value) {
    add(key.section, key.name, QString::number(value));
}
void SettingsWrite::Set(const FlagKey& key, bool value) {
    add(key.section, key.name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// Looks at the file's content, not at queued changes. The file is read on the first call and that
// snapshot serves the later ones.
bool SettingsWrite::stored(const char* section, const char* name) {
    if (!old_) old_.emplace(ReadSettings(ini_));
    return old_->Contains(latin(section), latin(name));
}
void SettingsWrite::SetOptional(const TextKey& key, const QString& value) {
    if (value != QString::fromUtf8(key.def) || stored(key.section, key.name)) Set(key, value);
}
// With Port=8080 in the file and a new value of 0, the default, the stored key forces the write;
// otherwise 8080 would stay. With no Port in the file, 0 queues nothing.
void SettingsWrite::SetOptional(const IntKey& key, int value) {
    if (value != key.def || stored(key.section, key.name)) Set(key, value);
}
void SettingsWrite::SetOptional(const FlagKey& key, bool value) {
    if (value != key.def || stored(key.section, key.name)) Set(key, value);
}

void SettingsWrite::Commit() {
    ini_.WriteStrings(changes_);
    // Reached only when the write did not throw, so after a failure the changes are still queued.
    changes_.clear();
}
