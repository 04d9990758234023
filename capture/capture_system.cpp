/*
 * Both entry points run gst_init through one once_flag, so either may come first, and the
 * synthetic provider is registered only after GStreamer has started.
 */
#include "capture/capture_system.h"

#include "capture/synthetic_camera.h"

#include <QtGlobal>
#include <gst/gst.h>

#include <mutex>

namespace {
void initGstreamer() {
    static std::once_flag once;
    std::call_once(once, [] { gst_init(nullptr, nullptr); });
}
}  // namespace

void InitCapture() {
    initGstreamer();
    if (!qEnvironmentVariableIsEmpty("ZORNIK_TEST_CAMERA")) RegisterSyntheticProvider();
}

void RegisterSyntheticCamera() {
    initGstreamer();
    RegisterSyntheticProvider();
}
