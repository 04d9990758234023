#pragma once

#include "common/bitmap.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Decodes camera JPEG frames (MJPG) into B,G,R bitmaps with libjpeg-turbo, at full size or
// reduced by its DCT scaling, which skips most of the work a full decode does. One decoder is
// meant to be kept and reused: its libjpeg object and row table live as long as it does, and
// the output bitmap keeps its memory when it is large enough, so a steady stream of frames
// costs no allocation of ours.
//
// A fatal libjpeg error raises EJPEG; the decoder stays usable and the output holds a partly
// written picture. Damaged data that libjpeg can get past (a truncated frame, as cameras send
// now and then) is decoded as far as it goes, the rest grey, as libjpeg does.
class JpegDecoder {
  public:
    JpegDecoder();
    ~JpegDecoder();
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    // The whole picture.
    void Decode(const std::uint8_t* data, std::size_t size, Bitmap& out);

    // The picture reduced by the smallest of libjpeg's scales n/8 (n = 1 .. 8) that still
    // covers minWidth x minHeight, so that scaling it down for display loses nothing; the
    // whole picture when it is no larger.
    void DecodeReduced(const std::uint8_t* data, std::size_t size, int minWidth, int minHeight,
                       Bitmap& out);

    // The size a picture of width x height gets from DecodeReduced.
    static void ReducedSize(int width, int height, int minWidth, int minHeight, int& outWidth,
                            int& outHeight);

  private:
    struct State;
    void decode(const std::uint8_t* data, std::size_t size, int minWidth, int minHeight,
                Bitmap& out);

    std::unique_ptr<State> state_;
};
