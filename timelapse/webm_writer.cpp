/*
 * Feeds raw frames into an encoding pipeline and brings its errors back to the caller's thread.
 * Start must succeed before Push or Finish is called, because it makes the source and the bus they
 * use, and no frame may follow Finish. Errors arise on the pipeline's threads and wait on the bus
 * until they are fetched, so a push may report a failure that an earlier frame caused.
 */
#include "timelapse/webm_writer.h"

#include <QStringList>
#include <algorithm>
#include <gst/app/gstappsrc.h>

namespace {
// The encoder's bit rate: a tenth of a bit for each pixel of each frame keeps a time-lapse's
// large changes between frames sharp (768 kbit/s at 640 x 480 and 25 frames a second).
gint bitRate(int width, int height, int fps) {
    // Multiplied in 64 bits: 8000 x 6000 at 120 frames a second is 5,760,000,000 before the
    // division, more than an int holds.
    const qint64 rate = qint64(width) * height * fps / 10;
    return gint(std::min<qint64>(rate, G_MAXINT));
}

QString errorText(GstMessage* message) {
    GError* error = nullptr;
    // The parsed error is a copy that has to be freed here; the message stays the caller's.
    gst_message_parse_error(message, &error, nullptr);
    const QString text = QString::fromUtf8(error ? error->message : "?");
    if (error) g_error_free(error);
    return text;
}
}  // namespace

QString WebmWriter::EncoderProperties(int width, int height, int fps) {
    // Real-time speed: the encoder is most of a time-lapse's cost. One encoder thread: the
    // images are decoded beside it, and libvpx's row threads wait for each other by spinning,
    // which costs processor time on a busy machine.
    return QStringLiteral("deadline=1 cpu-used=8 threads=1 target-bitrate=%1")
        .arg(bitRate(width, height, fps));
}

WebmWriter::WebmWriter(int fd, int width, int height, int fps) : fd_(fd), fps_(fps) {
    // This call clears the whole info first, so the frame rate must be set after it.
    gst_video_info_set_format(&info_, GST_VIDEO_FORMAT_I420, guint(width), guint(height));
    info_.fps_n = fps;
    info_.fps_d = 1;
}

WebmWriter::~WebmWriter() {
    // GStreamer requires an element to be in the NULL state before its last reference goes. The
    // change also stops the streaming threads, so nothing writes to the descriptor afterwards.
    if (pipeline_) gst_element_set_state(pipeline_.get(), GST_STATE_NULL);
}

bool WebmWriter::Start(QString& error) {
    pipeline_.reset(gst_pipeline_new("timelapse"));
    source_ = gst_element_factory_make("appsrc", nullptr);
    GstElement* encoder = gst_element_factory_make("vp8enc", nullptr);
    GstElement* muxer = gst_element_factory_make("webmmux", nullptr);
    GstElement* sink = gst_element_factory_make("fdsink", nullptr);
    if (!source_ || !encoder || !muxer || !sink) {
        // None of the elements is in the pipeline yet, so each one that was made holds just a
        // floating reference, which is sunk and dropped here.
        for (GstElement* e : {source_, encoder, muxer, sink})
            if (e) gst_object_unref(gst_object_ref_sink(e));
        source_ = nullptr;
        error = QStringLiteral("GStreamer: appsrc, vp8enc, webmmux, fdsink");
        return false;
    }
    // The pipeline owns the elements from here on; the later error returns leave them to it.
    gst_bin_add_many(GST_BIN(pipeline_.get()), source_, encoder, muxer, sink, nullptr);
    GstCaps* caps = gst_video_info_to_caps(&info_);
    // At most a few frames wait for the encoder: the next push waits, memory stays small.
    g_object_set(source_, "caps", caps, "format", GST_FORMAT_TIME, "block", TRUE, "max-bytes",
                 guint64(info_.size) * 4, nullptr);
    gst_caps_unref(caps);
    for (const QString& property :
         EncoderProperties(int(info_.width), int(info_.height), fps_).split(u' ')) {
        const QByteArray name = property.section(u'=', 0, 0).toLatin1();
        const QByteArray value = property.section(u'=', 1).toLatin1();
        // Sets the value from its text, converting it to the property's own type.
        gst_util_set_object_arg(G_OBJECT(encoder), name.constData(), value.constData());
    }
    // With sync on, the sink would pace its writing by the time stamps, and a minute of video
    // would take a minute to write.
    g_object_set(sink, "fd", fd_, "sync", FALSE, nullptr);
    if (!gst_element_link_many(source_, encoder, muxer, sink, nullptr)) {
        error = QStringLiteral("GStreamer: appsrc ! vp8enc ! webmmux ! fdsink");
        return false;
    }
    // Fetched before the start, so that an error raised by the state change can be read below.
    bus_.reset(gst_element_get_bus(pipeline_.get()));
    if (gst_element_set_state(pipeline_.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        if (!pipelineError(error, 0)) error = QStringLiteral("GStreamer");
        return false;
    }
    return true;
}

GstBuffer* WebmWriter::NewFrame() const {
    return gst_buffer_new_allocate(nullptr, info_.size, nullptr);
}

bool WebmWriter::Push(GstBuffer* frame, QString& error) {
    GST_BUFFER_PTS(frame) = gst_util_uint64_scale(frames_, GST_SECOND, guint64(fps_));
    // Taken as the distance to the next frame's start, so rounding doesn't add up: at 30 frames a
    // second frames 0 and 1 last 33,333,333 ns, frame 2 lasts 33,333,334 ns, and frame 3 starts at
    // exactly 100,000,000.
    GST_BUFFER_DURATION(frame) =
        gst_util_uint64_scale(frames_ + 1, GST_SECOND, guint64(fps_)) - GST_BUFFER_PTS(frame);
    ++frames_;
    if (pipelineError(error, 0)) {
        gst_buffer_unref(frame);
        return false;
    }
    if (gst_app_src_push_buffer(GST_APP_SRC(source_), frame) != GST_FLOW_OK) {
        // The push has taken the buffer whatever it returned. Its failure can show before the
        // error message is on the bus, hence the wait of up to a second for the reason.
        if (!pipelineError(error, GST_SECOND)) error = QStringLiteral("GStreamer");
        return false;
    }
    return true;
}

bool WebmWriter::Finish(const std::function<bool()>& cancelled, QString& error) {
    gst_app_src_end_of_stream(GST_APP_SRC(source_));
    for (;;) {
        // A cancel leaves the pipeline running; the destructor stops it.
        if (cancelled && cancelled()) return false;
        GstMessage* message = gst_bus_timed_pop_filtered(
            bus_.get(), 100 * GST_MSECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        // Nothing came within the 100 ms: go round to ask about a cancel again.
        if (!message) continue;
        const bool done = GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
        if (!done) error = errorText(message);
        gst_message_unref(message);
        gst_element_set_state(pipeline_.get(), GST_STATE_NULL);
        return done;
    }
}

bool WebmWriter::pipelineError(QString& error, GstClockTime wait) {
    // A wait of 0 only looks. Messages of other types that it meets are discarded, and a fetched
    // error is gone from the bus, so it is reported once.
    GstMessage* message = gst_bus_timed_pop_filtered(bus_.get(), wait, GST_MESSAGE_ERROR);
    if (!message) return false;
    error = errorText(message);
    gst_message_unref(message);
    return true;
}
