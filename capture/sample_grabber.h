#pragma once

#include "common/bitmap.h"
#include "capture/frame_decoder.h"
#include "common/frame_stamp.h"
#include "capture/gst_handle.h"

#include <gst/app/gstappsink.h>
#include <gst/video/video.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

class PreviewFeed;

// The grabber: an appsink that keeps the camera's latest frame as the camera sent it (JPEG,
// raw YUY2, or BGR when the camera's raw format had to be converted) with its arrival time,
// and hands every frame to the preview and to the buffer handler. On the streaming thread it
// only swaps a reference and notifies; a frame is decoded or converted when somebody asks: at
// full size for GrabFrame (a snapshot), reduced for display.
class SampleGrabber {
  public:
    using BufferHandler =
        std::function<void(double sampleTime, const std::uint8_t* buffer, std::size_t length)>;

    explicit SampleGrabber(PreviewFeed& preview);
    ~SampleGrabber();
    SampleGrabber(const SampleGrabber&) = delete;
    SampleGrabber& operator=(const SampleGrabber&) = delete;

    // Makes a fresh appsink named name; the caller adds it to its pipeline.
    GstElement* Create(const char* name);
    // Forgets the appsink, its format and its latest frame. The pipeline must be stopped.
    void Release();
    GstElement* Element() const { return sink_.get(); }

    // The handler gets every frame's bytes as the camera sent them, in the connected format, on
    // the streaming thread under the grabber's own handler lock.
    void SetOnBuffer(BufferHandler handler);
    // The latest frame (its stamp into *stamp when asked for), or the given buffer in the
    // connected format, as a whole B,G,R bitmap in bmp; false, with bmp untouched, when there is
    // nothing to decode. A raw B,G,R buffer is copied up to the shorter of buffer and image.
    bool GrabFrame(Bitmap& bmp, const std::uint8_t* buffer, std::size_t length,
                   FrameStamp* stamp = nullptr) const;
    // The latest frame reduced as far as it goes while covering minWidth x minHeight.
    bool GrabReduced(Bitmap& bmp, int minWidth, int minHeight) const;
    // Every frame grabbed from now on comes out turned and mirrored so.
    void SetOrientation(const Orientation& o);
    // The latest frame's stamp; sequence 0 when there is none.
    FrameStamp LatestStamp() const;

  private:
    static GstFlowReturn onNewSample(GstAppSink* sink, gpointer self);
    void deliver(GstSample* sample);
    void callHandler(GstBuffer* buffer);

    PreviewFeed& preview_;
    GstElementPtr sink_;  // UI thread only

    mutable std::mutex frameMutex_;  // guards the four below; held only to swap or copy
    CameraFrame latest_;          // its caps: the connected format, known from the first frame on
    FrameStamp latestStamp_;      // the latest frame's number and arrival time
    std::uint64_t received_ = 0;  // frames received over the grabber's life
    GstCapsPtr loggedCaps_;       // the format last written to the log, kept across restarts

    std::mutex handlerMutex_;  // keeps deliveries apart and guards handler_
    BufferHandler handler_;

    mutable std::mutex decodeMutex_;  // guards decoder_: grabs may come from any thread
    mutable FrameDecoder decoder_;
};
