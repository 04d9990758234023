#pragma once

#include "bitmap.h"
#include "frame_stamp.h"
#include "gst_handle.h"

#include <gst/app/gstappsink.h>
#include <gst/video/video.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class PreviewFeed;

// The grabber: a BGR appsink that keeps the latest frame, hands every frame to the buffer
// handler on the streaming thread (under the grabber's own handler lock) and to the preview.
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

    void SetOnBuffer(BufferHandler handler);
    // Copies the given buffer, or without one the latest frame (its stamp into *stamp when
    // asked for), into bmp; false, with bmp untouched, when there is nothing to copy.
    bool GrabFrame(Bitmap& bmp, const std::uint8_t* buffer, std::size_t length,
                   FrameStamp* stamp = nullptr) const;
    // The latest frame's stamp; sequence 0 when there is none.
    FrameStamp LatestStamp() const;

  private:
    static GstFlowReturn onNewSample(GstAppSink* sink, gpointer self);
    void deliver(GstSample* sample);
    void callHandler(GstSample* sample, const GstVideoInfo& info);

    PreviewFeed& preview_;
    GstElementPtr sink_;  // UI thread only

    mutable std::mutex frameMutex_;  // guards the five below; held only to swap or copy
    GstSamplePtr latest_;
    FrameStamp latestStamp_;      // the latest frame's number and arrival time
    std::uint64_t received_ = 0;  // frames received over the grabber's life
    GstCapsPtr caps_;             // the connected format, known from the first frame on
    GstVideoInfo info_;

    std::mutex handlerMutex_;  // keeps deliveries apart and guards handler_ and packed_
    BufferHandler handler_;
    std::vector<std::uint8_t> packed_;  // frames with foreign strides, repacked; reused
};
