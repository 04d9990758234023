#include "capture/sample_grabber.h"

#include "capture/frame_copy.h"
#include "common/log_categories.h"
#include "capture/preview_feed.h"
#include "capture/tsan_annotations.h"

#include <QtGlobal>

#include <cstring>
#include <exception>
#include <memory>

SampleGrabber::SampleGrabber(PreviewFeed& preview) : preview_(preview) {}

SampleGrabber::~SampleGrabber() { Release(); }

GstElement* SampleGrabber::Create(const char* name) {
    Release();
    GstElementPtr sink = GstElementPtr::sink(gst_element_factory_make("appsink", name));
    if (!sink) return nullptr;
    // What FrameDecoder reads; a camera's other raw formats are converted to BGR before it.
    GstCapsPtr caps = GstCapsPtr::adopt(
        gst_caps_from_string("image/jpeg; video/x-raw, format=(string){ YUY2, BGR }"));
    // Only the newest frame matters; a slow handler drops frames instead of queueing them.
    g_object_set(sink.get(), "caps", caps.get(), "max-buffers", 1u, "drop", TRUE, "sync", FALSE,
                 "enable-last-sample", FALSE, nullptr);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = &SampleGrabber::onNewSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink.get()), &callbacks, this, nullptr);
    sink_ = sink;
    AnnotateHandOff(this);
    return sink_.get();
}

void SampleGrabber::Release() {
    if (sink_) {
        GstAppSinkCallbacks none{};
        gst_app_sink_set_callbacks(GST_APP_SINK(sink_.get()), &none, nullptr, nullptr);
    }
    sink_.reset();
    // The pipeline has stopped; taking the handler lock waits out a delivery still on its way
    // out and orders everything it touched before what follows.
    { std::lock_guard handlerLock(handlerMutex_); }
    CameraFrame old;
    std::lock_guard lock(frameMutex_);
    std::swap(latest_, old);
    latestStamp_ = FrameStamp{};
}

void SampleGrabber::SetOnBuffer(BufferHandler handler) {
    std::lock_guard lock(handlerMutex_);
    handler_ = std::move(handler);
}

GstFlowReturn SampleGrabber::onNewSample(GstAppSink* sink, gpointer self) {
    AnnotateReceive(self);  // paired with Create(): the grabber was built before streaming
    GstSamplePtr sample = GstSamplePtr::adopt(gst_app_sink_pull_sample(sink));
    if (sample) static_cast<SampleGrabber*>(self)->deliver(sample.get());
    return GST_FLOW_OK;
}

void SampleGrabber::deliver(GstSample* sample) {
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    if (!caps || !buffer) return;
    // The frame is kept by its buffer and caps, not by the sample, so that the appsink can
    // reuse its sample for the next frame instead of making a new one.
    CameraFrame swapped{GstBufferPtr::share(buffer), GstCapsPtr()};  // leaves with the previous
    bool newFormat = false;
    {
        std::lock_guard lock(frameMutex_);
        if (caps != latest_.caps.get()) {
            // A camera restarted in the format it had says nothing new to the log.
            newFormat = !loggedCaps_ || !gst_caps_is_equal(caps, loggedCaps_.get());
            if (newFormat) loggedCaps_ = GstCapsPtr::share(caps);
            swapped.caps = GstCapsPtr::share(caps);
        } else {
            swapped.caps = std::move(latest_.caps);
        }
        std::swap(latest_, swapped);
        latestStamp_ = FrameStamp{++received_, FrameStamp::Clock::now()};
    }
    if (newFormat) {
        const std::unique_ptr<gchar, GFreeDeleter> text(gst_caps_to_string(caps));
        qCInfo(lcCapture, "Camera format negotiated: %s", text.get());
    }
    preview_.Push(buffer, caps);
    callHandler(buffer);
}

void SampleGrabber::callHandler(GstBuffer* buffer) {
    std::lock_guard lock(handlerMutex_);
    if (!handler_) return;
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return;
    const GstClockTime pts = GST_BUFFER_PTS(buffer);
    const double sampleTime = GST_CLOCK_TIME_IS_VALID(pts) ? double(pts) / GST_SECOND : 0.0;
    try {
        handler_(sampleTime, map.data, map.size);
    } catch (const std::exception& e) {
        // Nothing may cross back into GStreamer; the frame counts as delivered.
        qWarning("Frame handler failed: %s", e.what());
    } catch (...) {
        qWarning("Frame handler failed");
    }
    gst_buffer_unmap(buffer, &map);
}

bool SampleGrabber::GrabFrame(Bitmap& bmp, const std::uint8_t* buffer, std::size_t length,
                              FrameStamp* stamp) const {
    if (buffer && length == 0) return false;
    CameraFrame frame;
    FrameStamp sampleStamp;
    {
        std::lock_guard lock(frameMutex_);
        if (!latest_.caps) return false;
        frame = latest_;
        sampleStamp = latestStamp_;
    }
    if (buffer) {
        GstVideoInfo info;
        if (gst_video_info_from_caps(&info, frame.caps.get()) &&
            GST_VIDEO_INFO_FORMAT(&info) == GST_VIDEO_FORMAT_BGR) {
            if (!CopyPackedFrame(bmp, info.width, info.height, buffer, length)) return false;
            std::lock_guard lock(decodeMutex_);
            decoder_.Orient(bmp);
            return true;
        }
        // A frame of another format is decoded from the caller's bytes, which stay theirs.
        frame.buffer = GstBufferPtr::adopt(
            gst_buffer_new_wrapped_full(GST_MEMORY_FLAG_READONLY, const_cast<std::uint8_t*>(buffer),
                                        length, 0, length, nullptr, nullptr));
    }
    if (!frame) return false;
    std::lock_guard lock(decodeMutex_);
    if (!decoder_.Decode(frame, bmp)) return false;
    if (stamp && !buffer) *stamp = sampleStamp;
    return true;
}

bool SampleGrabber::GrabReduced(Bitmap& bmp, int minWidth, int minHeight) const {
    CameraFrame frame;
    {
        std::lock_guard lock(frameMutex_);
        frame = latest_;
    }
    if (!frame) return false;
    std::lock_guard lock(decodeMutex_);
    return decoder_.DecodeReduced(frame, minWidth, minHeight, bmp);
}

void SampleGrabber::SetOrientation(const Orientation& o) {
    std::lock_guard lock(decodeMutex_);
    decoder_.SetOrientation(o);
}

FrameStamp SampleGrabber::LatestStamp() const {
    std::lock_guard lock(frameMutex_);
    return latestStamp_;
}
