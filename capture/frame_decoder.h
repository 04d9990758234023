#pragma once

#include "common/bitmap.h"
#include "decode/jpeg_decoder.h"

#include <gst/gst.h>

// Turns a frame as the camera sent it (a sample whose caps say JPEG, raw YUY2 or raw BGR) into
// a B,G,R bitmap, whole or reduced for display. The frame is read, never changed. The decoder
// keeps its libjpeg object and a spare bitmap between frames, so a steady stream costs no
// allocation of ours; use one decoder on one thread at a time.
class FrameDecoder {
  public:
    // The whole frame into out; false, with out untouched, for a sample that holds no frame of
    // a known kind or that cannot be decoded (the reason goes to the capture log).
    bool Decode(GstSample* sample, Bitmap& out);

    // The frame reduced as far as it goes while still covering minWidth x minHeight (JPEG by
    // the DCT scaling, raw frames by taking every n-th pixel); same results as Decode.
    bool DecodeReduced(GstSample* sample, int minWidth, int minHeight, Bitmap& out);

  private:
    bool decode(GstSample* sample, int minWidth, int minHeight, Bitmap& out);

    JpegDecoder jpeg_;
    Bitmap spare_;          // decoded into, then swapped with the caller's bitmap
    bool failing_ = false;  // the last JPEG frame failed (and was reported)
};
