/*
 * Enumerates the video sources through GStreamer and gives them positions, display names and
 * identities. ListedDevices sets the order both for the stored names and for the fresh lookup in
 * DeviceMoniker, so an index means the same camera in both as long as none came or went in
 * between. The DeviceList constructor calls InitCapture before it enumerates, because the monitor
 * needs GStreamer started.
 */
#include "capture/device_list.h"

#include "capture/capture_system.h"
#include "common/errors.h"
#include "capture/synthetic_camera.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kMaxNameBytes = 255;

// One monitor for every enumeration, kept for the process's life: disposing of a monitor cuts
// the device news of the monitor that watches a running camera (CameraWatch) on the same
// providers.
GstDeviceMonitor* enumerationMonitor() {
    static GstDeviceMonitor* const monitor = [] {
        GstDeviceMonitor* m = gst_device_monitor_new();
        gst_object_ref_sink(m);
        gst_device_monitor_add_filter(m, "Video/Source", nullptr);
        return m;
    }();
    return monitor;
}

}  // namespace

std::vector<GstDevicePtr> ListedDevices(GstDeviceMonitor* monitor) {
    std::vector<GstDevicePtr> devices;
    GList* list = gst_device_monitor_get_devices(monitor);
    // The caller owns the list and a reference to each device in it; adopt takes over those
    // references, so only the list cells are left to free.
    for (GList* item = list; item; item = item->next)
        devices.push_back(GstDevicePtr::adopt(GST_DEVICE(item->data)));
    g_list_free(list);
    // The synthetic cameras come after every real one, whatever rank the monitor gave them.
    std::stable_partition(devices.begin(), devices.end(),
                          [](const GstDevicePtr& d) { return !IsSyntheticDevice(d.get()); });
    return devices;
}

namespace {
std::vector<GstDevicePtr> enumerateVideoSources() { return ListedDevices(enumerationMonitor()); }
}  // namespace

QString CutFriendlyName(const QString& name) {
    QByteArray bytes = name.toUtf8();
    if (bytes.size() <= kMaxNameBytes) return name;
    // The name is longer than the limit here, so bytes[end] exists and is the first byte cut off.
    // With 128 two-byte characters (256 bytes), byte 255 is a continuation byte, so end steps back
    // to 254 and 127 whole characters remain.
    int end = kMaxNameBytes;
    // Step back over continuation bytes so that no character is split.
    while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) --end;
    return QString::fromUtf8(bytes.constData(), end);
}

DeviceList::DeviceList() {
    InitCapture();
    RefreshDevices();
}

QString DeviceList::DeviceFriendlyName(int i) const {
    if (i < 0 || i >= Count()) throw EListError(i);
    return names_[i];
}

GstDevicePtr DeviceList::DeviceMoniker(int i) const {
    if (i < 0 || i >= Count()) return nullptr;
    std::vector<GstDevicePtr> devices = enumerateVideoSources();
    // Count() describes the last refresh, so the fresh list can be shorter when a camera has gone
    // since.
    if (static_cast<std::size_t>(i) >= devices.size()) return nullptr;
    return devices[i];
}

void DeviceList::RefreshDevices() {
    names_.clear();
    for (const GstDevicePtr& device : enumerateVideoSources()) {
        std::unique_ptr<gchar, GFreeDeleter> name(gst_device_get_display_name(device.get()));
        // A device without a name still gets an entry, an empty one, so that positions in names_
        // keep matching the enumeration.
        names_.append(name ? CutFriendlyName(QString::fromUtf8(name.get())) : QString());
    }
}

QString DevicePath(GstDevice* device) {
    if (!device) return {};
    std::unique_ptr<GstStructure, GstStructureDeleter> properties(
        gst_device_get_properties(device));
    if (properties)
        for (const char* key : {"device.path", "api.v4l2.path"})
            if (const gchar* path = gst_structure_get_string(properties.get(), key))
                if (*path) return QString::fromUtf8(path);
    return {};
}

QString DeviceIdentity(GstDevice* device) {
    if (!device) return {};
    const QString path = DevicePath(device);
    if (!path.isEmpty()) return QStringLiteral("path:") + path;
    std::unique_ptr<gchar, GFreeDeleter> name(gst_device_get_display_name(device));
    // Cameras that have no path and share a display name get the same identity.
    return QStringLiteral("name:") + QString::fromUtf8(name ? name.get() : "");
}
