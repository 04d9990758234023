#include "settings/setting_keys.h"

namespace {
QString latin(const char* text) { return QString::fromLatin1(text); }
}  // namespace

QString Read(const IniFile& ini, const TextKey& key) {
    const QString def = QString::fromUtf8(key.def);
    return key.keepQuotes ? ini.ReadStringAsIs(latin(key.section), latin(key.name), def)
                          : ini.ReadString(latin(key.section), latin(key.name), def);
}
int Read(const IniFile& ini, const IntKey& key) {
    return ini.ReadInteger(latin(key.section), latin(key.name), key.def);
}
bool Read(const IniFile& ini, const FlagKey& key) {
    return ini.ReadBool(latin(key.section), latin(key.name), key.def);
}
void Write(IniFile& ini, const TextKey& key, const QString& value) {
    ini.WriteString(latin(key.section), latin(key.name), value);
}
void Write(IniFile& ini, const IntKey& key, int value) {
    ini.WriteInteger(latin(key.section), latin(key.name), value);
}
void Write(IniFile& ini, const FlagKey& key, bool value) {
    ini.WriteBool(latin(key.section), latin(key.name), value);
}

void WriteOptional(IniFile& ini, const TextKey& key, const QString& value) {
    if (value != QString::fromUtf8(key.def) || ini.Contains(latin(key.section), latin(key.name)))
        Write(ini, key, value);
}
void WriteOptional(IniFile& ini, const IntKey& key, int value) {
    if (value != key.def || ini.Contains(latin(key.section), latin(key.name)))
        Write(ini, key, value);
}
