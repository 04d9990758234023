#pragma once

#include <mutex>

#include "common/bitmap.h"
#include "common/frame_stamp.h"
#include "snapshot/jpeg_encoder.h"

// The main window's picture: the bitmap it shows and the lock that guards it. Frame delivery
// (online mode) and the snapshot change or copy the bitmap only while they hold the lock; the
// window paints it under the same lock. Nobody may wait for the frame grabber's own lock while
// holding this one: the streaming thread takes the grabber's lock first and this one second.
struct Picture {
    std::mutex lock;
    Bitmap bitmap;
    // Memory the snapshot reuses for its grab, the encoder's copy and the JPEG data, so that a
    // snapshot allocates no frame-sized memory after the first. Only the snapshot touches it,
    // on the user-interface thread; its contents mean nothing between snapshots.
    EncoderMemory spare;
    // The camera frame that the last snapshot saved; only a newer one is saved again.
    FrameStamp saved;
};
