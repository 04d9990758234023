/*
 * Keeps the picture controls of the synthetic cameras in memory, one set of values per camera
 * index. Ports from MakeSyntheticControlPort read and write one shared map, and SyntheticBalanceOf
 * turns the same values into picture factors, so a Set shows in the next balance read. valuesMutex
 * guards the map and readers work on copies. A camera without an entry has the defaults, which is
 * how ResetSyntheticControls restores them.
 */
#include "capture/synthetic_controls.h"

#include "common/errors.h"

#include <QCoreApplication>
#include <linux/videodev2.h>

#include <array>
#include <map>
#include <mutex>

namespace {

// One control of the synthetic cameras: its id, name, range and default, as a V4L2 driver gives
// them.
struct ControlRange {
    std::uint32_t id;
    const char* name;
    std::int64_t minimum, maximum, def;
};

// The order matters: Values is indexed in step with this table, and SyntheticBalanceOf reads
// positions 0 to 3 as brightness, contrast, saturation and hue.
constexpr std::array<ControlRange, 4> kControlRanges{{
    {V4L2_CID_BRIGHTNESS, "Brightness", 0, 255, 128},
    {V4L2_CID_CONTRAST, "Contrast", 0, 255, 128},
    {V4L2_CID_SATURATION, "Saturation", 0, 255, 128},
    {V4L2_CID_HUE, "Hue", -180, 180, 0},
}};

using Values = std::array<std::int64_t, kControlRanges.size()>;

std::mutex valuesMutex;
std::map<std::size_t, Values>& cameraValues() {
    static std::map<std::size_t, Values> values;
    return values;
}

// Returns a copy taken under the lock, and adds no entry for a camera that was never set.
Values valuesOf(std::size_t camera) {
    std::lock_guard lock(valuesMutex);
    const auto found = cameraValues().find(camera);
    if (found != cameraValues().end()) return found->second;
    Values defaults{};
    for (std::size_t i = 0; i < kControlRanges.size(); ++i) defaults[i] = kControlRanges[i].def;
    return defaults;
}

int rangeIndex(std::uint32_t id) {
    for (std::size_t i = 0; i < kControlRanges.size(); ++i)
        if (kControlRanges[i].id == id) return static_cast<int>(i);
    return -1;
}

CameraControl control(std::size_t i, std::int64_t value) {
    CameraControl c;
    c.id = kControlRanges[i].id;
    c.name = QString::fromLatin1(kControlRanges[i].name);
    c.minimum = kControlRanges[i].minimum;
    c.maximum = kControlRanges[i].maximum;
    c.def = kControlRanges[i].def;
    c.value = value;
    return c;
}

// Holds only the camera's index, so ports for the same camera see each other's changes.
class SyntheticPort : public ControlPort {
  public:
    explicit SyntheticPort(std::size_t camera) : camera_(camera) {}

    ControlList List() override {
        const Values values = valuesOf(camera_);
        ControlList list;
        for (std::size_t i = 0; i < kControlRanges.size(); ++i)
            list.push_back(control(i, values[i]));
        return list;
    }
    std::optional<CameraControl> Query(std::uint32_t id) override {
        const int i = rangeIndex(id);
        if (i < 0) return std::nullopt;
        return control(std::size_t(i), valuesOf(camera_)[std::size_t(i)]);
    }
    void Set(std::uint32_t id, std::int64_t value) override {
        const int i = rangeIndex(id);
        // A driver's answers: no such control, a value outside its range.
        if (i < 0) throw ZornikError(SystemReason(EINVAL));
        if (value < kControlRanges[std::size_t(i)].minimum ||
            value > kControlRanges[std::size_t(i)].maximum)
            throw ZornikError(SystemReason(ERANGE));
        // Read before locking, because valuesOf takes the same non-recursive mutex. try_emplace
        // uses this copy only when the camera has no entry yet, so another control set in between
        // is not overwritten.
        const Values current = valuesOf(camera_);
        std::lock_guard lock(valuesMutex);
        cameraValues().try_emplace(camera_, current).first->second[std::size_t(i)] = value;
    }
    std::int64_t Get(std::uint32_t id) override {
        const int i = rangeIndex(id);
        if (i < 0) throw ZornikError(SystemReason(EINVAL));
        return valuesOf(camera_)[std::size_t(i)];
    }

  private:
    std::size_t camera_;
};

}  // namespace

std::unique_ptr<ControlPort> MakeSyntheticControlPort(std::size_t camera) {
    return std::make_unique<SyntheticPort>(camera);
}

SyntheticBalance SyntheticBalanceOf(std::size_t camera) {
    const Values v = valuesOf(camera);
    SyntheticBalance b;
    // Full brightness lifts the picture by half the range: clearly brighter, not white.
    b.brightness = double(v[0] - 128) / 255.0;
    // The default 128 gives 1.0, 0 gives 0.0 and 255 about 1.99.
    b.contrast = double(v[1]) / 128.0;
    b.saturation = double(v[2]) / 128.0;
    // Maps -180 to 180 onto -1.0 to 1.0, with 0 for no shift.
    b.hue = double(v[3]) / 180.0;
    return b;
}

void ResetSyntheticControls() {
    std::lock_guard lock(valuesMutex);
    cameraValues().clear();
}
