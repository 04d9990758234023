/*
 * Lists the configured camera's controls and stores requested values for it, from the console.
 * RunControlsCommand starts the program, opens the camera the settings point to and checks the
 * requests against the control list of that camera. The whole set is checked before the first
 * write, so one bad request means that nothing is stored or applied. Accepted values go to the
 * settings file first and to the open camera second; the listing comes last. A refused request
 * ends with UsageExitStatus, a camera that is not connected or a ZornikError with 1.
 */
#include "app/controls_command.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <cstdio>
#include <optional>

#include "app/program_start.h"
#include "capture/camera_controls.h"
#include "capture/capture_system.h"
#include "capture/device_list.h"
#include "common/errors.h"
#include "settings/ini_file.h"
#include "settings/setting_keys.h"
#include "settings/stored_controls.h"

namespace {

void printError(const QString& message) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

// Returns a pointer into the list, so it must not outlive it, or null when nothing matches. A name
// that starts with 0x and parses as hexadecimal is compared by id alone: "0x00980900" looks for id
// 0x980900. Something like "0xyz" does not parse, leaves isId false and is compared as text, with
// the key and with the name. The first match in list order wins.
const CameraControl* findControl(const ControlList& list, const QString& name) {
    bool isId = false;
    const std::uint32_t id = name.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                                 ? name.mid(2).toUInt(&isId, 16)
                                 : 0;
    for (const CameraControl& c : list) {
        if (isId ? c.id == id
                 : (c.Key().compare(name, Qt::CaseInsensitive) == 0 ||
                    c.name.compare(name, Qt::CaseInsensitive) == 0))
            return &c;
    }
    return nullptr;
}

// Describes what a control accepts, for the message that refuses a value. A menu lists its indexes
// with their texts; a number gives its limits, and its step only above 1: minimum 0, maximum 100
// and step 5 read "0 – 100, po 5".
QString rangeText(const CameraControl& c) {
    switch (c.type) {
        case CameraControl::Type::Boolean:
            return QStringLiteral("0, 1");
        case CameraControl::Type::Menu: {
            QStringList items;
            for (const auto& [index, text] : c.items)
                items << QStringLiteral("%1 (%2)").arg(index).arg(text);
            return items.join(QLatin1String(", "));
        }
        case CameraControl::Type::Integer:
        case CameraControl::Type::Button:
            break;
    }
    QString range = QStringLiteral("%1 – %2").arg(c.minimum).arg(c.maximum);
    if (c.step > 1) range += QCoreApplication::translate("ControlsCommand", ", po %1").arg(c.step);
    return range;
}

// The settings the command line asks for, checked against the camera's list; the message for
// the first that cannot be stored, else nothing.
std::optional<QString> checkRequests(const QStringList& requests, const ControlList& list,
                                     std::vector<ControlSetting>& settings) {
    for (const QString& request : requests) {
        // Splits at the first equals sign. Without one, eq is -1 and left(-1) returns the whole
        // request, so the name alone would look valid; that is why eq is tested too.
        const qsizetype eq = request.indexOf(u'=');
        const QString name = request.left(eq).trimmed();
        if (eq < 0 || name.isEmpty())
            return QCoreApplication::translate(
                       "ControlsCommand",
                       "--control %1: chybí NÁZEV=HODNOTA (například brightness=160).")
                .arg(request);
        const CameraControl* control = findControl(list, name);
        if (!control)
            return QCoreApplication::translate(
                       "ControlsCommand",
                       "Kamera nemá ovládací prvek „%1“; zornik --controls vypíše, které má.")
                .arg(name);
        if (control->type == CameraControl::Type::Button)
            return QCoreApplication::translate("ControlsCommand",
                                               "„%1“ je tlačítko bez hodnoty; nelze je uložit.")
                .arg(control->Key());
        // The number is read in base 10 after trimming: "brightness= 160" gives 160, while an
        // empty value, "abc" or "0x10" is refused. Whether the control takes the number is left to
        // Accepts().
        bool isNumber = false;
        const std::int64_t value = request.mid(eq + 1).trimmed().toLongLong(&isNumber);
        if (!isNumber || !control->Accepts(value))
            return QCoreApplication::translate("ControlsCommand",
                                               "Hodnota „%1“ pro „%2“ není platná; prvek bere %3.")
                .arg(request.mid(eq + 1).trimmed(), control->Key(), rangeText(*control));
        // A control asked for twice keeps its last value, so the list holds each id once. The
        // comparison is by id, so a control given first by name and then by its id still counts as
        // the same one.
        std::erase_if(settings, [control](const ControlSetting& s) { return s.id == control->id; });
        settings.push_back({control->id, value, control->def});
    }
    return std::nullopt;
}

}  // namespace

int RunControlsCommand(int& argc, char** argv, const CommandLine& command) {
    QCoreApplication app(argc, argv);
    // A listing for scripts and a terse answer: the program's start lines only when asked for.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("zornik.*.info=false"));
    QString settingsFile;
    if (const std::optional<int> status = StartProgram(app, command, settingsFile)) return *status;
    try {
        InitCapture();
        IniFile ini(settingsFile);
        const int index = Read(ReadSettings(ini), keys::Index);
        DeviceList devices;
        const GstDevicePtr device = devices.DeviceMoniker(index);
        if (!device) {
            // The setting counts cameras from 0 and the message from 1: index 0 is reported as
            // camera 1.
            printError(QCoreApplication::translate("ControlsCommand",
                                                   "Kamera z nastavení (č. %1) není připojena.")
                           .arg(index + 1));
            return 1;
        }
        std::unique_ptr<ControlPort> port = OpenControls(device.get());
        if (!command.setControls.isEmpty()) {
            std::vector<ControlSetting> settings;
            if (const std::optional<QString> refusal =
                    checkRequests(command.setControls, port->List(), settings)) {
                printError(*refusal);
                return UsageExitStatus;
            }
            // The identity is taken from the device, not from its index, so the values are stored
            // for this camera and not for its place in the list.
            const QString identity = ControlIdentity(device.get());
            ini.WriteStrings(StoredControlChanges(identity, settings));
            // The camera takes them now too: nobody needs to restart anything to see them.
            ControlValues values;
            for (const ControlSetting& s : settings) values[s.id] = s.value;
            // A problem in applying is printed but does not undo the stored values or change the
            // exit status: the command still ends with 0.
            for (const QString& problem : ApplyControls(*port, values)) printError(problem);
        }
        if (command.listControls)
            for (const CameraControl& c : port->List())
                std::printf("%s\n", c.Line().toLocal8Bit().constData());
        return 0;
    } catch (const ZornikError& e) {
        printError(e.message());
        return 1;
    }
}
