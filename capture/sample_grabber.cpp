#include "sample_grabber.h"

#include "frame_copy.h"
#include "preview_feed.h"
#include "tsan_annotations.h"

#include <QtGlobal>

#include <cstring>
#include <exception>

SampleGrabber::SampleGrabber(PreviewFeed& preview) : preview_(preview) {
    gst_video_info_init(&info_);
}

SampleGrabber::~SampleGrabber() { Release(); }

GstElement* SampleGrabber::Create(const char* name) {
    Release();
    GstElementPtr sink = GstElementPtr::sink(gst_element_factory_make("appsink", name));
    if (!sink) return nullptr;
    GstCapsPtr caps = GstCapsPtr::adopt(
        gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGR", nullptr));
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
    GstSamplePtr oldSample;
    GstCapsPtr oldCaps;
    std::lock_guard lock(frameMutex_);
    std::swap(latest_, oldSample);
    std::swap(caps_, oldCaps);
    latestStamp_ = FrameStamp{};
    gst_video_info_init(&info_);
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
    if (!caps || !gst_sample_get_buffer(sample)) return;
    GstVideoInfo info;
    GstSamplePtr swapped = GstSamplePtr::share(sample);  // leaves with the previous frame
    {
        std::lock_guard lock(frameMutex_);
        if (caps != caps_.get()) {
            if (!gst_video_info_from_caps(&info_, caps)) {
                gst_video_info_init(&info_);
                caps_.reset();
                return;
            }
            caps_ = GstCapsPtr::share(caps);
        }
        info = info_;
        std::swap(latest_, swapped);
        latestStamp_ = FrameStamp{++received_, FrameStamp::Clock::now()};
    }
    preview_.Push(sample);
    callHandler(sample, info);
}

void SampleGrabber::callHandler(GstSample* sample, const GstVideoInfo& info) {
    std::lock_guard lock(handlerMutex_);
    if (!handler_) return;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstVideoFrame frame;
    if (!gst_video_frame_map(&frame, const_cast<GstVideoInfo*>(&info), buffer, GST_MAP_READ))
        return;
    const int width = GST_VIDEO_FRAME_WIDTH(&frame);
    const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
    const auto* data = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
    std::size_t length = frame.map[0].size;
    if (stride != Bitmap::strideFor(width)) {
        // Handlers get rows padded to four bytes, as a Bitmap holds them.
        Bitmap packed;
        packed.pixels.swap(packed_);
        CopyVideoFrame(packed, frame);
        packed_.swap(packed.pixels);
        data = packed_.data();
        length = packed_.size();
    }
    const GstClockTime pts = GST_BUFFER_PTS(buffer);
    const double sampleTime = GST_CLOCK_TIME_IS_VALID(pts) ? double(pts) / GST_SECOND : 0.0;
    try {
        handler_(sampleTime, data, length);
    } catch (const std::exception& e) {
        // Nothing may cross back into GStreamer; the frame counts as delivered.
        qWarning("Frame handler failed: %s", e.what());
    } catch (...) {
        qWarning("Frame handler failed");
    }
    gst_video_frame_unmap(&frame);
}

bool SampleGrabber::GrabFrame(Bitmap& bmp, const std::uint8_t* buffer, std::size_t length,
                              FrameStamp* stamp) const {
    if (buffer && length == 0) return false;
    GstVideoInfo info;
    GstSamplePtr sample;
    FrameStamp sampleStamp;
    {
        std::lock_guard lock(frameMutex_);
        if (!caps_) return false;
        info = info_;
        if (!buffer) {
            sample = latest_;
            sampleStamp = latestStamp_;
        }
    }
    if (buffer) return CopyPackedFrame(bmp, info.width, info.height, buffer, length);
    if (!sample) return false;
    GstVideoFrame frame;
    if (!gst_video_frame_map(&frame, &info, gst_sample_get_buffer(sample.get()), GST_MAP_READ))
        return false;
    const bool copied = CopyVideoFrame(bmp, frame);
    gst_video_frame_unmap(&frame);
    if (copied && stamp) *stamp = sampleStamp;
    return copied;
}

FrameStamp SampleGrabber::LatestStamp() const {
    std::lock_guard lock(frameMutex_);
    return latestStamp_;
}
