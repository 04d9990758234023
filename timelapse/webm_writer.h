#pragma once

#include <QString>
#include <functional>
#include <gst/gst.h>
#include <gst/video/video.h>
#include <memory>

// Encodes I420 frames as VP8 into a WebM file through a GStreamer pipeline
// (appsrc -> vp8enc -> webmmux -> fdsink) on an open, seekable descriptor, which stays the
// caller's: the muxer goes back to the start at the end to write the duration and the index.
// Frames are encoded on the pipeline's own thread while the caller prepares the next one; a
// push waits once a few frames are queued.
class WebmWriter {
  public:
    // The encoder's settings, shared with the comparison pipeline of the benchmark.
    static QString EncoderProperties(int width, int height, int fps);

    WebmWriter(int fd, int width, int height, int fps);
    ~WebmWriter();  // stops the pipeline; what was written stays in the file
    WebmWriter(const WebmWriter&) = delete;
    WebmWriter& operator=(const WebmWriter&) = delete;

    // Builds and starts the pipeline; false with the reason in error.
    bool Start(QString& error);
    const GstVideoInfo& Info() const { return info_; }
    // A new frame's buffer of Info()'s size, to fill and push.
    GstBuffer* NewFrame() const;
    // Takes the buffer as the next frame; false (the reason in error) once the pipeline failed.
    bool Push(GstBuffer* frame, QString& error);
    // Ends the stream and waits until the file is complete; false when the pipeline failed or
    // cancelled() turned true meanwhile (checked every 100 ms).
    bool Finish(const std::function<bool()>& cancelled, QString& error);

  private:
    bool pipelineError(QString& error, GstClockTime wait);

    struct ObjectUnref {
        void operator()(gpointer o) const { gst_object_unref(o); }
    };
    int fd_;
    int fps_;
    GstVideoInfo info_{};
    std::unique_ptr<GstElement, ObjectUnref> pipeline_;
    GstElement* source_ = nullptr;  // owned by the pipeline
    std::unique_ptr<GstBus, ObjectUnref> bus_;
    guint64 frames_ = 0;
};
