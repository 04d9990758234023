/*
 * Looks up the stored values by the camera's identity and sets them through a control port held
 * only for the call.
 */
#include "station/stored_controls_apply.h"

#include "capture/camera_controls.h"
#include "common/errors.h"
#include "common/log_categories.h"
#include "settings/ini_file.h"
#include "settings/stored_controls.h"

QStringList ApplyStoredControls(GstDevice* device, const QString& iniFile) {
    if (!device) return {};
    const QString identity = ControlIdentity(device);
    const ControlValues values = ReadStoredControls(IniFile(iniFile), identity);
    if (values.empty()) return {};
    // Only opening and setting are covered: a ZornikError from reading the stored values above
    // would reach the caller.
    try {
        std::unique_ptr<ControlPort> port = OpenControls(device);
        const QStringList problems = ApplyControls(*port, values);
        // Each problem counts as one value not set: 5 stored with 2 problems logs 3 of 5.
        qCInfo(lcCapture) << "Controls set on" << identity << ":" << values.size() - problems.size()
                          << "of" << values.size();
        return problems;
    } catch (const ZornikError& e) {
        return {e.message()};
    }
}
