#pragma once

#include "capture/camera_controls.h"

#include <cstddef>
#include <memory>

// The synthetic cameras' controls: brightness, contrast, saturation and hue with the ranges and
// defaults of a typical webcam. Each camera keeps its values while it is plugged in, and they
// change its frames as they are drawn (live, as a camera's do); pulling the cameras out
// (the unplug switch) puts every camera back to its defaults, as a real camera forgets its
// settings when it loses power.
std::unique_ptr<ControlPort> MakeSyntheticControlPort(std::size_t camera);

// What the values mean for GStreamer's videobalance.
struct SyntheticBalance {
    double brightness = 0.0;  // -1 .. 1
    double contrast = 1.0;    // 0 .. 2
    double saturation = 1.0;  // 0 .. 2
    double hue = 0.0;         // -1 .. 1
    bool operator==(const SyntheticBalance&) const = default;
    bool Neutral() const { return *this == SyntheticBalance{}; }
};

// Camera's balance now; any thread.
SyntheticBalance SyntheticBalanceOf(std::size_t camera);

// Every camera back to its defaults (pulled out).
void ResetSyntheticControls();
