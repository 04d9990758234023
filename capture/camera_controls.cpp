/*
 * Describes camera controls as text, picks the port that reaches them, and writes stored values
 * back through it. Both OpenControls and ControlIdentity ask for a synthetic index first and turn
 * to the V4L2 device path only when there is none. ApplyControls works on either kind of port and
 * collects its complaints as messages, so one refused control does not keep the later ones from
 * being set.
 */
#include "capture/camera_controls.h"

#include "capture/device_list.h"
#include "capture/synthetic_camera.h"
#include "capture/synthetic_controls.h"
#include "capture/v4l2_controls.h"
#include "common/errors.h"

#include <QCoreApplication>
#include <linux/videodev2.h>

#include <algorithm>

namespace {

// Integer leaves the switch for the last return; without a default label the compiler can warn
// when a new type is not handled.
const char* typeName(CameraControl::Type type) {
    switch (type) {
        case CameraControl::Type::Boolean:
            return "bool";
        case CameraControl::Type::Menu:
            return "menu";
        case CameraControl::Type::Button:
            return "button";
        case CameraControl::Type::Integer:
            break;
    }
    return "int";
}

}  // namespace

// A run of other characters becomes one underscore, and none is kept at either end: "Exposure
// (Absolute)" gives "exposure_absolute". A name without letters or digits gives an empty key.
QString CameraControl::Key() const {
    QString key;
    for (const QChar c : name) {
        if (c.isLetterOrNumber())
            key += c.toLower();
        else if (!key.isEmpty() && !key.endsWith(u'_'))
            key += u'_';
    }
    while (key.endsWith(u'_')) key.chop(1);
    return key;
}

bool CameraControl::Accepts(std::int64_t v) const {
    switch (type) {
        case Type::Button:
            return false;
        case Type::Boolean:
            return v == 0 || v == 1;
        case Type::Menu:
            return std::any_of(items.begin(), items.end(),
                               [v](const auto& i) { return i.first == v; });
        case Type::Integer:
            break;
    }
    if (v < minimum || v > maximum) return false;
    // Steps count from minimum, not from zero: with minimum 3 and step 5, 8 is accepted and 10 is
    // not. Testing step first also keeps a step of 0 out of the division.
    return step <= 1 || (v - minimum) % step == 0;
}

QString CameraControl::Line() const {
    QString line = QStringLiteral("%1 0x%2 (%3) : ")
                       .arg(Key(), QStringLiteral("%1").arg(id, 8, 16, QChar(u'0')),
                            QLatin1String(typeName(type)));
    switch (type) {
        case Type::Button:
            return line + QStringLiteral("flags=write-only");
        case Type::Boolean:
            return line + QStringLiteral("default=%1 value=%2").arg(def).arg(value);
        case Type::Menu:
            line += QStringLiteral("min=%1 max=%2 default=%3 value=%4")
                        .arg(minimum)
                        .arg(maximum)
                        .arg(def)
                        .arg(value);
            // The entry's text goes in last, so a percent sign followed by a digit in it is not
            // taken for a placeholder.
            for (const auto& [index, text] : items)
                line += QStringLiteral("\n\t%1: %2").arg(index).arg(text);
            return line;
        case Type::Integer:
            break;
    }
    return line + QStringLiteral("min=%1 max=%2 step=%3 default=%4 value=%5")
                      .arg(minimum)
                      .arg(maximum)
                      .arg(step)
                      .arg(def)
                      .arg(value);
}

std::unique_ptr<ControlPort> OpenControls(GstDevice* device) {
    const int synthetic = SyntheticDeviceIndex(device);
    if (synthetic >= 0) return MakeSyntheticControlPort(static_cast<std::size_t>(synthetic));
    const QString path = DevicePath(device);
    if (path.isEmpty())
        throw ZornikError(QCoreApplication::translate(
            "CameraControls", "Kamera nemá ovládací prvky (není to zařízení V4L2)."));
    return OpenV4l2Controls(path);
}

QString ControlIdentity(GstDevice* device) {
    const int synthetic = SyntheticDeviceIndex(device);
    if (synthetic >= 0) return QStringLiteral("zornik-synthetic-%1").arg(synthetic);
    const QString path = DevicePath(device);
    if (!path.isEmpty()) {
        const QString identity = V4l2Identity(path);
        if (!identity.isEmpty()) return identity;
    }
    // The display name is the last resort, when there is no path or V4L2 gives no identity. The
    // string belongs to the caller, hence the deleter.
    std::unique_ptr<gchar, GFreeDeleter> name(gst_device_get_display_name(device));
    return QString::fromUtf8(name ? name.get() : "");
}

// The number is filled in first and both texts in a single call, so a "%3" inside the name stays
// as it is.
QString ControlRefusedText(const QString& name, std::int64_t value, const QString& reason) {
    return QCoreApplication::translate("CameraControls", "Kamera odmítla hodnotu %1 pro „%2“: %3")
        .arg(value)
        .arg(name, reason);
}

bool IsAutoModeControl(std::uint32_t id) {
    switch (id) {
        case V4L2_CID_EXPOSURE_AUTO:
        case V4L2_CID_EXPOSURE_AUTO_PRIORITY:
        case V4L2_CID_AUTO_WHITE_BALANCE:
        case V4L2_CID_AUTO_N_PRESET_WHITE_BALANCE:
        case V4L2_CID_FOCUS_AUTO:
        case V4L2_CID_AUTOGAIN:
        case V4L2_CID_HUE_AUTO:
        case V4L2_CID_AUTOBRIGHTNESS:
        case V4L2_CID_ISO_SENSITIVITY_AUTO:
            return true;
        default:
            return false;
    }
}

QStringList ApplyControls(ControlPort& port, const ControlValues& values) {
    // The map yields ascending ids, which is not enough: V4L2 numbers the absolute focus control
    // below the automatic focus switch, so the manual value would go first. The partition moves
    // the switches to the front and keeps id order within both groups.
    std::vector<std::pair<std::uint32_t, std::int64_t>> order(values.begin(), values.end());
    std::stable_partition(order.begin(), order.end(),
                          [](const auto& v) { return IsAutoModeControl(v.first); });
    QStringList problems;
    for (const auto& [id, value] : order) {
        const std::optional<CameraControl> control = port.Query(id);
        const QString hexId = QStringLiteral("0x%1").arg(id, 8, 16, QChar(u'0'));
        if (!control) {
            problems << QCoreApplication::translate(
                            "CameraControls", "Kamera nemá ovládací prvek %1 uložený v nastavení.")
                            .arg(hexId);
            continue;
        }
        try {
            port.Set(id, value);
            // A driver may accept a value yet store another, so success of Set proves little: if
            // 300 is written and 255 read back, the message names both.
            const std::int64_t now = port.Get(id);
            if (now != value)
                problems << QCoreApplication::translate("CameraControls",
                                                        "Kamera změnila hodnotu „%1“ z %2 na %3.")
                                .arg(control->name)
                                .arg(value)
                                .arg(now);
        } catch (const ZornikError& e) {
            problems << ControlRefusedText(control->name, value, e.message());
        }
    }
    return problems;
}
