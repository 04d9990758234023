/*
 * Translates between a camera's control values and the lines of its section in the settings file.
 * Reading and storing both get the section's name from ControlsSection, so a changed character in
 * an identity is changed alike both ways. StoredControlChanges only builds the list; writing it is
 * left to the caller.
 */
#include "settings/stored_controls.h"

#include "settings/setting_keys.h"

QString ControlsSection(const QString& identity) {
    // Brackets or line breaks in a device's name would end the section's header early.
    QString name = identity;
    for (QChar& c : name)
        if (c == u'[' || c == u']' || c == u'\r' || c == u'\n') c = u'_';
    return QLatin1String(keys::ControlsSectionPrefix) + u' ' + name;
}

QString ControlKey(std::uint32_t id) { return QStringLiteral("0x%1").arg(id, 8, 16, QChar(u'0')); }

std::map<std::uint32_t, std::int64_t> ReadStoredControls(const IniReader& ini,
                                                         const QString& identity) {
    std::map<std::uint32_t, std::int64_t> values;
    for (const auto& [key, text] : ini.SectionValues(ControlsSection(identity))) {
        if (!key.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) continue;
        bool idOk = false;
        bool valueOk = false;
        const std::uint32_t id = key.mid(2).toUInt(&idOk, 16);
        const std::int64_t value = text.toLongLong(&valueOk);
        // "0x980900" and "0x00980900" are the same id, so the later line replaces the earlier.
        if (idOk && valueOk) values[id] = value;
    }
    return values;
}

std::vector<IniChange> StoredControlChanges(const QString& identity,
                                            const std::vector<ControlSetting>& settings) {
    std::vector<IniChange> changes;
    const QString section = ControlsSection(identity);
    for (const ControlSetting& s : settings) {
        IniChange change{section, ControlKey(s.id), QString::number(s.value)};
        // A control at its default still yields a change, because a line stored earlier would
        // otherwise stay and bring the old value back.
        change.remove = s.value == s.def;
        changes.push_back(change);
    }
    return changes;
}
