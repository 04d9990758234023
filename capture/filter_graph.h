#pragma once

#include "common/bitmap.h"
#include "capture/gst_handle.h"
#include "capture/preview_feed.h"
#include "capture/sample_grabber.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <mutex>

class DeviceList;

// The preview graph: one pipeline, camera -> (JPEG decoder) -> converter -> the grabber, whose
// frames also feed the preview. Inactive (no pipeline), or active and then stopped or running.
// Everything but frame delivery runs on the user-interface thread.
class FilterGraph {
  public:
    using BufferHandler = SampleGrabber::BufferHandler;

    FilterGraph();  // throws when GStreamer lacks the grabber or the converter
    ~FilterGraph();
    FilterGraph(const FilterGraph&) = delete;
    FilterGraph& operator=(const FilterGraph&) = delete;

    // Called for every frame on the streaming thread, under the grabber's own lock, with the
    // frame laid out as a Bitmap's pixels. Stopping the graph waits for a handler that is
    // running, so never stop it (nor set the handler) while holding a lock the handler takes.
    void SetOnBuffer(BufferHandler handler);

    // Rebuilds the graph on camera index of devices and runs it. A null list or an index
    // outside it raises EIntfCastError and leaves the graph active and not running; a camera
    // that fails to start raises ECameraError and leaves it active, connected, not running.
    //
    // formatIndex is the camera's format line to stream (a range of sizes settled to the
    // largest not above 1920 x 1080, the rate nearest 30); -1, or a line outside the camera's
    // list, takes its first usable format. A line that cannot be used, or that the camera
    // refuses as it starts, falls back to that first format with one message in the log.
    void StartPreview(const DeviceList* devices, int index, int formatIndex = -1);
    // Rebuilds the graph on device and starts it without waiting (a camera that returns):
    // false when it fails at once; later failures reach the bus. Never blocks for long. A
    // chosen format line the camera does not offer falls back to its first usable format with
    // one message in the log, as in StartPreview.
    bool StartDevice(const GstDevicePtr& device);
    // The format line for the next StartDevice of a camera that StartPreview never started.
    void SetFormatIndex(int formatIndex) { formatIndex_ = formatIndex; }
    void StopPreview();  // EmptyGraph, then deactivation

    // The latest frame, or the given buffer in the connected format, as a whole B,G,R bitmap
    // in bmp (decoded now: the grabber keeps frames as the camera sent them); false, with bmp
    // untouched, when there is nothing to decode.
    bool GrabFrame(Bitmap& bmp, const std::uint8_t* buffer = nullptr, std::size_t length = 0) const;
    // The latest frame with its stamp (which frame, when it arrived).
    bool GrabFrame(Bitmap& bmp, FrameStamp& stamp) const;
    // The latest frame reduced for display, covering minWidth x minHeight (online mode).
    bool GrabReduced(Bitmap& bmp, int minWidth, int minHeight) const {
        return grabber_.GrabReduced(bmp, minWidth, minHeight);
    }
    FrameStamp LatestStamp() const { return grabber_.LatestStamp(); }

    // Every frame grabbed or previewed from now on is turned and mirrored so.
    void SetOrientation(const Orientation& o) {
        grabber_.SetOrientation(o);
        preview_.SetOrientation(o);
    }

    PreviewFeed& Preview() { return preview_; }

    bool Active() const { return static_cast<bool>(pipeline_); }
    bool Running() const { return running_; }
    void SetActive(bool active);
    void EmptyGraph();  // stops and keeps only the camera and the grabber, unconnected
    void RunGraph();    // ECameraError when the camera cannot run
    void StopGraph();

    // For inspection: the pipeline while active, else null.
    GstElement* Pipeline() const { return pipeline_.get(); }
    // The camera of the last start (kept while inactive), or null.
    const GstDevicePtr& Device() const { return device_; }
    // The pipeline's bus while active, else null. Errors and the end of the stream posted
    // after a successful start wait there for a reader (CameraWatch); other messages are
    // dropped as they are posted.
    GstBusPtr Bus() const;

  private:
    struct BusError {
        QString text;
        unsigned code = 0;
        bool set = false;
    };
    static GstBusSyncReply onBusMessage(GstBus* bus, GstMessage* message, gpointer self);
    void activate();
    void deactivate();
    void rebuild(GstDevicePtr device);
    struct Rendered {
        bool chosen = false;  // the chosen format line, not the camera's first, is asked for
        bool linked = false;
    };
    Rendered render();
    void awaitFirstFrame();  // ECameraError when the camera fails before its first frame
    // One message, then the graph rebuilt for the camera's first usable format.
    void fallBackToFirstFormat(const QString& refusal);
    void logStart() const;  // the camera and its negotiated format, for the log
    BusError takeBusError();
    void dropQueuedMessages();

    PreviewFeed preview_;
    SampleGrabber grabber_{preview_};
    GstDevicePtr device_;  // the stored camera: replaced by each StartPreview, kept otherwise
    GstElementPtr pipeline_;
    GstElementPtr source_;
    bool running_ = false;
    int formatIndex_ = -1;  // the format line asked for; restarts keep it

    std::mutex busMutex_;  // guards busError_, written on streaming threads
    BusError busError_;
};
