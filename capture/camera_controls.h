#pragma once

#include "capture/gst_handle.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// One adjustable control of a camera (brightness, exposure, white balance, focus, ...), as the
// camera describes it: known by its numeric id, which stays when kernels rename controls.
struct CameraControl {
    enum class Type { Integer, Boolean, Menu, Button };
    std::uint32_t id = 0;
    QString name;  // as the driver names it ("Brightness", "Auto Exposure")
    Type type = Type::Integer;
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    std::int64_t step = 1;
    std::int64_t def = 0;
    std::int64_t value = 0;
    std::vector<std::pair<std::int64_t, QString>> items;  // a menu's entries: index and text

    // The name as command lines spell it: lower case, words joined by "_" ("auto_exposure").
    QString Key() const;
    // Whether the control would take the value (in range, on a step, a menu's entry).
    bool Accepts(std::int64_t v) const;
    // "brightness 0x00980900 (int) : min=0 max=255 step=1 default=128 value=128", with a
    // menu's entries on lines of their own below.
    QString Line() const;
};

using ControlList = std::vector<CameraControl>;

// The stored values of a camera's controls, by id.
using ControlValues = std::map<std::uint32_t, std::int64_t>;

// The controls of one camera, open for as long as this lives.
class ControlPort {
  public:
    virtual ~ControlPort() = default;
    // Every control that can be set now: no inactive, read-only or class entries.
    virtual ControlList List() = 0;
    // One control by id, also while it is inactive; nothing when the camera lacks it.
    virtual std::optional<CameraControl> Query(std::uint32_t id) = 0;
    // Sets the control; a ZornikError with the camera's reason when it refuses.
    virtual void Set(std::uint32_t id, std::int64_t value) = 0;
    // The control's value now; a ZornikError when it cannot be read.
    virtual std::int64_t Get(std::uint32_t id) = 0;
};

// The controls of a listed camera: a synthetic one's own, else V4L2 on its device path. A
// ZornikError when the camera has no such path or cannot be opened.
std::unique_ptr<ControlPort> OpenControls(GstDevice* device);

// What the camera's stored controls are kept under: its /dev/v4l/by-id/ name where there is
// one, else its name and bus; a synthetic camera's own fixed name.
QString ControlIdentity(GstDevice* device);

// Sets the values: the automatic modes first (an exposure time is ignored while automatic
// exposure is on), then the others, each read back. One message for each control the camera
// lacks, refuses or changes, naming it; the rest are set all the same.
QStringList ApplyControls(ControlPort& port, const ControlValues& values);

// "The camera refused the value 300 for “Brightness”: reason", in the user's language.
QString ControlRefusedText(const QString& name, std::int64_t value, const QString& reason);

// Whether a control switches an automatic mode, which must be set before manual values.
bool IsAutoModeControl(std::uint32_t id);
