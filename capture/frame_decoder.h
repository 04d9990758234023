#pragma once

#include "common/bitmap.h"
#include "common/orientation.h"
#include "decode/jpeg_decoder.h"

#include "capture/gst_handle.h"

#include <gst/gst.h>
#include <gst/video/video.h>

// One frame as the camera sent it: its bytes and the format they are in. Held as plain
// references, not as a GstSample, so that the camera's buffer goes back to its pool (and the
// appsink reuses its sample) as soon as nobody looks at the frame any more.
struct CameraFrame {
    GstBufferPtr buffer;
    GstCapsPtr caps;
    explicit operator bool() const { return buffer && caps; }
};

// Turns a camera frame (JPEG, raw YUY2 or raw BGR) into a B,G,R bitmap, whole or reduced for
// display. The frame is read, never changed. The decoder keeps its libjpeg object, a spare
// bitmap and the last format it parsed between frames, so a steady stream costs no allocation
// of ours; use one decoder on one thread at a time.
class FrameDecoder {
  public:
    // The whole frame into out; false, with out untouched, for a frame of no known kind or one
    // that cannot be decoded (the reason goes to the capture log).
    bool Decode(const CameraFrame& frame, Bitmap& out);

    // The frame reduced as far as it goes while still covering minWidth x minHeight (JPEG by
    // the DCT scaling, raw frames by taking every n-th pixel); same results as Decode.
    bool DecodeReduced(const CameraFrame& frame, int minWidth, int minHeight, Bitmap& out);

    // Every frame decoded from now on comes out turned and mirrored so (the minimum of a
    // reduced decode applies to the turned frame).
    void SetOrientation(const Orientation& o) { orientation_ = o; }
    // A bitmap that did not come through the decoder turned as the decoded frames are.
    void Orient(Bitmap& bmp);

  private:
    enum class Kind { Unknown, Jpeg, Yuy2, Bgr };

    bool decode(const CameraFrame& frame, int minWidth, int minHeight, Bitmap& out);
    bool decodeRaw(GstBuffer* buffer, int minWidth, int minHeight, Bitmap& out);
    void learn(GstCaps* caps);

    JpegDecoder jpeg_;
    Bitmap spare_;   // decoded into, then swapped with the caller's bitmap
    Bitmap turned_;  // the turned frame, swapped into spare_
    Orientation orientation_;
    bool failing_ = false;  // the last JPEG frame failed (and was reported)
    // The format of the last frame, parsed once: a stream's frames share one caps object.
    GstCapsPtr caps_;
    Kind kind_ = Kind::Unknown;
    GstVideoInfo info_{};
};
