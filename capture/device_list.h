#pragma once

#include "capture/gst_handle.h"

#include <QString>
#include <QStringList>

#include <vector>

// The video input devices ("Video/Source") in the device monitor's order, real cameras first,
// with their friendly names as they were when the list was last enumerated.
class DeviceList {
  public:
    DeviceList();  // enumerates now; no device is no error

    int Count() const { return static_cast<int>(names_.size()); }
    QString DeviceFriendlyName(int i) const;  // EListError(i) outside the list
    // The device at position i of a fresh enumeration (so it may differ from the stored names
    // when cameras came or went); null outside 0 .. Count() - 1.
    GstDevicePtr DeviceMoniker(int i) const;
    void RefreshDevices();

  private:
    QStringList names_;
};

// The video input devices of monitor (filtered to "Video/Source") in the order of DeviceList.
std::vector<GstDevicePtr> ListedDevices(GstDeviceMonitor* monitor);

// A device name as stored: at most 255 bytes of UTF-8, cut on a character boundary.
QString CutFriendlyName(const QString& name);

// The camera's device path ("device.path", or "api.v4l2.path"); empty when it has none.
QString DevicePath(GstDevice* device);

// What a camera is known by when it comes back: its device path ("device.path", or
// "api.v4l2.path"), else its display name. Its position in the list is no identity: that
// changes as other cameras come and go.
QString DeviceIdentity(GstDevice* device);
