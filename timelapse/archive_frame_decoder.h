#pragma once

#include <QByteArray>
#include <gst/video/video.h>
#include <memory>

// Decodes archive JPEGs into I420 video frames of a fixed size with libjpeg-turbo. The
// program's own images (YCbCr, 4:2:0) go the short way: their planes come out of libjpeg as
// they are stored, without colour conversion or upsampling; any other JPEG is decoded to RGB.
// A picture of another size than the frame is scaled to it. One decoder is kept for a whole
// video: its buffers and scaler are reused.
class ArchiveFrameDecoder {
  public:
    ArchiveFrameDecoder();
    ~ArchiveFrameDecoder();
    ArchiveFrameDecoder(const ArchiveFrameDecoder&) = delete;
    ArchiveFrameDecoder& operator=(const ArchiveFrameDecoder&) = delete;

    // A larger picture is refused rather than decoded: its header may lie, and the memory a
    // decode would take is unbounded otherwise.
    static constexpr quint64 kMaxPixels = 100'000'000;

    // The picture's size from its header; false for anything libjpeg cannot read as a JPEG.
    bool Size(const QByteArray& jpeg, int& width, int& height);

    // Decodes the whole picture into frame (I420, mapped for writing). False when libjpeg
    // fails or warns (a truncated or corrupt image, which it would fill up with grey) or the
    // picture is larger than kMaxPixels: the frame then holds nothing usable.
    bool Decode(const QByteArray& jpeg, GstVideoFrame& frame);

  private:
    struct State;
    std::unique_ptr<State> state_;
};
