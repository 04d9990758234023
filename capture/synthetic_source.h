#pragma once

#include <gst/gst.h>

#include <cstddef>

// The synthetic cameras' source element: live, paced by the pipeline clock, streaming whichever
// of the offered formats the pipeline settles on. A JPEG format sends a cycle of frames of the
// moving test picture encoded once, as a real camera's own hardware encodes them so that the
// host pays nothing: at least 90 frames and at least 3 seconds, so that no two frames less
// than 3 seconds apart are equal; the cycle is encoded as it is first streamed and then shared
// by every source of that size for the rest of the process. A raw format is drawn frame by
// frame, as before.
//
// The frames follow the controls of synthetic camera camera (SyntheticBalanceOf) as they
// change; -1: the plain picture. Returns a floating element, as a device's create_element
// does; offered is not taken over.
GstElement* MakeSyntheticSource(const GstCaps* offered, const gchar* name, int camera = -1);

// The number of frames in the JPEG cycle at a frame rate.
std::size_t SyntheticCycleLength(int fpsN, int fpsD);
