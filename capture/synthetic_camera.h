#pragma once

#include <QString>
#include <gst/gst.h>

#include <vector>

// Cameras for machines without one: our own device provider, listing live test pictures that
// move. The program lists them only when asked (ZORNIK_TEST_CAMERA); tests always may.
//
// Each has a device path of its own ("device.path", /dev/zornik-synthetic-<n>), as a V4L2
// camera has. When ZORNIK_TEST_CAMERA_UNPLUG names a file, the cameras are pulled out while
// that file exists (looked at ten times a second): a streaming one stops delivering and posts
// the error a V4L2 camera posts when pulled out (a resource read error, "Could not read from
// resource."), and they leave the device list (device-removed on a started monitor); when the
// file goes they are listed again (device-added) and stream again once restarted.
struct SyntheticFormat {
    enum class Encoding { Yuy2, Mjpg, H264 };  // H.264: listed, but no use to the program
    Encoding encoding;
    int width;
    int height;
    // Offered as ranges (as some cameras and PipeWire do): 32 x 32 up to width x height, 1 to
    // 60 frames a second.
    bool range = false;
};

// How a camera breaks, for tests of the failure paths.
enum class SyntheticFault {
    None,
    CannotOpen,       // its element fails as it starts, like a camera that is gone
    StreamFailure,    // it starts, then its streaming thread fails, like a camera in trouble
    FirstFormatOnly,  // lists all its formats but can stream only its first one
};

struct SyntheticCameraModel {
    QString name;
    std::vector<SyntheticFormat> formats;  // its format lines, in this order
    SyntheticFault fault = SyntheticFault::None;
};

// Registers the provider with GStreamer (gst_init must have run). Idempotent.
void RegisterSyntheticProvider();

// Appends a camera to the provider's list, after those already listed (tests use it to add a
// camera that fails). Seen by every enumeration from then on.
void AddSyntheticCamera(const SyntheticCameraModel& model);

// True while the unplug switch's file exists.
bool SyntheticCamerasUnplugged();

// True for a device that the synthetic provider made.
bool IsSyntheticDevice(GstDevice* device);

// The synthetic camera's position in the provider's list (its controls' camera), else -1.
int SyntheticDeviceIndex(GstDevice* device);
