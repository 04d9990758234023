#pragma once

#include "capture/camera_controls.h"

#include <QString>

#include <memory>

// The controls of a V4L2 device through its device node (VIDIOC_QUERY_EXT_CTRL,
// VIDIOC_QUERYMENU, VIDIOC_G_EXT_CTRLS, VIDIOC_S_EXT_CTRLS). A ZornikError naming the path and
// the system's reason when the node cannot be opened.
std::unique_ptr<ControlPort> OpenV4l2Controls(const QString& path);

// The device's name in /dev/v4l/by-id/ (the link that leads to path), else its card name and
// bus ("HD Webcam usb-0000:00:14.0-1"); empty when the node cannot be opened.
QString V4l2Identity(const QString& path);
