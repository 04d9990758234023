#pragma once

#include <QString>
#include <gst/gst.h>

#include <vector>

// Cameras for machines without one: our own device provider, listing live test pictures that
// move. The program lists them only when asked (ZORNIK_TEST_CAMERA); tests always may.
struct SyntheticFormat {
    enum class Encoding { Yuy2, Mjpg };
    Encoding encoding;
    int width;
    int height;
};

// How a camera breaks, for tests of the failure paths.
enum class SyntheticFault {
    None,
    CannotOpen,     // its element fails as it starts, like a camera that is gone
    StreamFailure,  // it starts, then its streaming thread fails, like a camera in trouble
};

struct SyntheticCameraModel {
    QString name;
    std::vector<SyntheticFormat> formats;  // offered in this order; the first is streamed
    SyntheticFault fault = SyntheticFault::None;
};

// Registers the provider with GStreamer (gst_init must have run). Idempotent.
void RegisterSyntheticProvider();

// Appends a camera to the provider's list, after those already listed (tests use it to add a
// camera that fails). Seen by every enumeration from then on.
void AddSyntheticCamera(const SyntheticCameraModel& model);

// True for a device that the synthetic provider made.
bool IsSyntheticDevice(GstDevice* device);
