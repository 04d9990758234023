#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

#include "settings/ini_file.h"

// A camera's controls as the settings file keeps them: a section [OVLADANI <identity>] of the
// camera, one line for each control changed from its default, keyed by the control's numeric
// id ("0x00980900=160"), never by its name (names change between kernels).

// The section of the camera known by identity.
QString ControlsSection(const QString& identity);

// The stored values by id; lines that are no id and whole number are passed over.
std::map<std::uint32_t, std::int64_t> ReadStoredControls(const IniReader& ini,
                                                         const QString& identity);

// A control's new value with its default: a value at its default is taken out of the file.
struct ControlSetting {
    std::uint32_t id = 0;
    std::int64_t value = 0;
    std::int64_t def = 0;
};

// The changes that store the settings under the camera's section, for IniFile::WriteStrings.
std::vector<IniChange> StoredControlChanges(const QString& identity,
                                            const std::vector<ControlSetting>& settings);

// "0x00980900"
QString ControlKey(std::uint32_t id);
