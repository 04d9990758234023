#include "capture/synthetic_source.h"

#include "capture/gst_handle.h"
#include "capture/synthetic_controls.h"
#include "capture/tsan_annotations.h"

#include <gst/app/gstappsink.h>
#include <gst/base/gstpushsrc.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <tuple>
#include <vector>

namespace {

void setBalance(GstElement* balance, const SyntheticBalance& b) {
    g_object_set(balance, "brightness", b.brightness, "contrast", b.contrast, "saturation",
                 b.saturation, "hue", b.hue, nullptr);
}

// videotestsrc's moving ball -> videobalance (the camera's controls) in caps (raw; for JPEG the
// encoder's I420 input) -> [jpegenc] -> appsink, not live: it draws (and encodes) a frame
// whenever the previous one was taken, and stamps frame n with offset + n frame durations.
GstElementPtr makePainter(GstCaps* raw, bool encode, int frames, GstClockTime offset,
                          const SyntheticBalance& look, GstElement** sink,
                          GstElement** balanceOut = nullptr) {
    GstElementPtr pipeline = GstElementPtr::sink(gst_pipeline_new(nullptr));
    GstElement* src = gst_element_factory_make("videotestsrc", nullptr);
    GstElement* balance = gst_element_factory_make("videobalance", nullptr);
    GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
    GstElement* enc = encode ? gst_element_factory_make("jpegenc", nullptr) : nullptr;
    GstElement* out = gst_element_factory_make("appsink", nullptr);
    if (!src || !balance || !filter || !out || (encode && !enc)) {
        for (GstElement* e : {src, balance, filter, enc, out})
            if (e) gst_object_unref(gst_object_ref_sink(e));
        return nullptr;
    }
    setBalance(balance, look);
    gst_util_set_object_arg(G_OBJECT(src), "pattern", "ball");
    if (frames > 0) g_object_set(src, "num-buffers", frames, nullptr);
    g_object_set(src, "timestamp-offset", gint64(offset), nullptr);
    g_object_set(filter, "caps", raw, nullptr);
    g_object_set(out, "sync", FALSE, "max-buffers", 1u, "enable-last-sample", FALSE, nullptr);
    GstBin* bin = GST_BIN(pipeline.get());
    gst_bin_add_many(bin, src, balance, filter, out, nullptr);
    if (enc) gst_bin_add(bin, enc);
    const bool linked = enc ? gst_element_link_many(src, balance, filter, enc, out, nullptr)
                            : gst_element_link_many(src, balance, filter, out, nullptr);
    if (!linked ||
        gst_element_set_state(pipeline.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        gst_element_set_state(pipeline.get(), GST_STATE_NULL);
        return nullptr;
    }
    *sink = out;
    if (balanceOut) *balanceOut = balance;
    return pipeline;
}

// The frame's buffer; the appsink's sample keeps a reference until the next pull.
GstBufferPtr pull(GstElement* sink) {
    GstSamplePtr sample = GstSamplePtr::adopt(gst_app_sink_pull_sample(GST_APP_SINK(sink)));
    if (!sample) return nullptr;
    return GstBufferPtr::share(gst_sample_get_buffer(sample.get()));
}

GstCaps* i420Caps(int width, int height, int fpsN, int fpsD) {
    return gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "I420", "width", G_TYPE_INT,
                               width, "height", G_TYPE_INT, height, "framerate", GST_TYPE_FRACTION,
                               fpsN, fpsD, nullptr);
}

// The JPEG frames of one size, rate and look, encoded as they are first asked for.
class JpegCycle {
  public:
    JpegCycle(int width, int height, int fpsN, int fpsD, const SyntheticBalance& look)
        : width_(width), height_(height), fpsN_(fpsN), fpsD_(fpsD), look_(look) {
        frames_.resize(SyntheticCycleLength(fpsN, fpsD));
    }
    // A cycle of changed controls goes once no source streams it, its encoder perhaps still
    // running.
    ~JpegCycle() {
        if (encoder_) gst_element_set_state(encoder_.get(), GST_STATE_NULL);
    }
    JpegCycle(const JpegCycle&) = delete;
    JpegCycle& operator=(const JpegCycle&) = delete;

    // The cycles of the cameras' default look stay for the rest of the process; one with
    // changed controls only while a source streams it (a slider dragged makes many).
    static std::shared_ptr<JpegCycle> For(int width, int height, int fpsN, int fpsD,
                                          const SyntheticBalance& look) {
        using Key = std::tuple<int, int, int, int>;
        static std::mutex mutex;
        static std::map<Key, std::shared_ptr<JpegCycle>> cycles;
        static std::map<std::tuple<int, int, int, int, double, double, double, double>,
                        std::weak_ptr<JpegCycle>>
            changed;
        std::lock_guard lock(mutex);
        if (look.Neutral()) {
            std::shared_ptr<JpegCycle>& cycle = cycles[Key{width, height, fpsN, fpsD}];
            if (!cycle) cycle = std::make_shared<JpegCycle>(width, height, fpsN, fpsD, look);
            return cycle;
        }
        std::erase_if(changed, [](const auto& entry) { return entry.second.expired(); });
        std::weak_ptr<JpegCycle>& slot = changed[{width, height, fpsN, fpsD, look.brightness,
                                                  look.contrast, look.saturation, look.hue}];
        std::shared_ptr<JpegCycle> cycle = slot.lock();
        if (!cycle) {
            cycle = std::make_shared<JpegCycle>(width, height, fpsN, fpsD, look);
            slot = cycle;
        }
        return cycle;
    }

    // Frame i of the cycle (i below the length), or null when it cannot be encoded.
    GstBufferPtr Frame(std::size_t i) {
        std::lock_guard lock(mutex_);
        while (filled_ <= i) {
            if (!encoder_) {
                if (filled_ > 0) return nullptr;  // the encoder failed part-way
                GstCapsPtr raw = GstCapsPtr::adopt(i420Caps(width_, height_, fpsN_, fpsD_));
                encoder_ = makePainter(raw.get(), true, int(frames_.size()), 0, look_, &sink_);
                if (!encoder_) return nullptr;
            }
            GstBufferPtr frame = pull(sink_);
            if (!frame) {
                gst_element_set_state(encoder_.get(), GST_STATE_NULL);
                encoder_.reset();
                return nullptr;
            }
            frames_[filled_++] = frame;
            if (filled_ == frames_.size()) {  // done: the encoder is not needed again
                gst_element_set_state(encoder_.get(), GST_STATE_NULL);
                encoder_.reset();
            }
        }
        return frames_[i];
    }
    std::size_t Length() const { return frames_.size(); }

  private:
    const int width_, height_, fpsN_, fpsD_;
    const SyntheticBalance look_;
    std::mutex mutex_;
    std::vector<GstBufferPtr> frames_;
    std::size_t filled_ = 0;
    GstElementPtr encoder_;
    GstElement* sink_ = nullptr;  // owned by encoder_
};

// What one source streams, set when the pipeline settles its format. GStreamer calls the
// source on its streaming thread and, for caps queries and the stop, on the thread that
// changes the pipeline's state; the mutex orders those calls where ThreadSanitizer can see it.
struct SourceState {
    std::mutex mutex;
    GstCapsPtr offered;
    std::shared_ptr<JpegCycle> cycle;  // JPEG
    // For each frame of the cycle, the buffer this source sends it in: a camera's driver hands
    // out the same few buffers over and over, and so does this source once a buffer has come
    // back (only this reference left); a buffer still held downstream is copied instead.
    std::vector<GstBufferPtr> sent;
    GstCapsPtr raw;  // raw: the format to draw, and the painter once the first frame is asked for
    GstElementPtr painter;
    GstElement* painterSink = nullptr;
    GstElement* painterBalance = nullptr;  // owned by painter
    int camera = -1;                       // whose controls the frames follow; -1: none
    SyntheticBalance look;                 // what the frames are drawn with now
    int width = 0, height = 0, fpsN = 30, fpsD = 1;
    GstClockTime frameDuration = GST_CLOCK_TIME_NONE;
    GstClockTime start = GST_CLOCK_TIME_NONE;  // running time of the first frame
    guint64 frames = 0;

    void Reset() {
        if (painter) gst_element_set_state(painter.get(), GST_STATE_NULL);
        painter.reset();
        painterSink = nullptr;
        painterBalance = nullptr;
        raw.reset();
        cycle.reset();
        for (const GstBufferPtr& buffer : sent)
            if (buffer) AnnotateReceive(buffer.get());  // the streaming thread is done with it
        sent.clear();
        start = GST_CLOCK_TIME_NONE;
        frames = 0;
    }
};

}  // namespace

extern "C" {

struct ZornikSyntheticSrc {
    GstPushSrc parent;
    SourceState state;  // constructed in init, destroyed in finalize
};
struct ZornikSyntheticSrcClass {
    GstPushSrcClass parent_class;
};

G_DEFINE_TYPE(ZornikSyntheticSrc, zornik_synthetic_src, GST_TYPE_PUSH_SRC)

static GstStaticPadTemplate srcTemplate = GST_STATIC_PAD_TEMPLATE(
    "src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS("image/jpeg; video/x-raw"));

// The source is built on one thread and called on GStreamer's (pooled) streaming threads, which
// start through futexes that ThreadSanitizer cannot see; the annotation states that order.
static SourceState& stateOf(gpointer src) {
    AnnotateReceive(src);  // paired with zornik_synthetic_src_init()
    return reinterpret_cast<ZornikSyntheticSrc*>(src)->state;
}

static GstCaps* zornik_synthetic_src_get_caps(GstBaseSrc* src, GstCaps* filter) {
    SourceState& st = stateOf(src);
    std::lock_guard lock(st.mutex);
    GstCaps* caps = st.offered ? gst_caps_ref(st.offered.get())
                               : gst_pad_get_pad_template_caps(GST_BASE_SRC_PAD(src));
    if (!filter) return caps;
    GstCaps* both = gst_caps_intersect_full(filter, caps, GST_CAPS_INTERSECT_FIRST);
    gst_caps_unref(caps);
    return both;
}

static gboolean zornik_synthetic_src_set_caps(GstBaseSrc* src, GstCaps* caps) {
    SourceState& st = stateOf(src);
    std::lock_guard lock(st.mutex);
    const GstStructure* s = gst_caps_get_structure(caps, 0);
    int width = 0, height = 0, fpsN = 30, fpsD = 1;
    if (!gst_structure_get_int(s, "width", &width) || !gst_structure_get_int(s, "height", &height))
        return FALSE;
    if (!gst_structure_get_fraction(s, "framerate", &fpsN, &fpsD) || fpsN <= 0 || fpsD <= 0) {
        fpsN = 30;
        fpsD = 1;
    }
    st.Reset();
    st.frameDuration = gst_util_uint64_scale_int(GST_SECOND, fpsD, fpsN);
    st.width = width;
    st.height = height;
    st.fpsN = fpsN;
    st.fpsD = fpsD;
    st.look = st.camera >= 0 ? SyntheticBalanceOf(std::size_t(st.camera)) : SyntheticBalance{};
    if (gst_structure_has_name(s, "image/jpeg")) {
        st.cycle = JpegCycle::For(width, height, fpsN, fpsD, st.look);
        st.sent.resize(st.cycle->Length());
        return TRUE;
    }
    st.raw = GstCapsPtr::adopt(gst_caps_copy(caps));
    return TRUE;
}

// Frame n of the cycle in a buffer of this source's, stamped; null when it cannot be made.
static GstBuffer* cycleFrame(SourceState& st, GstClockTime pts) {
    const std::size_t i = st.frames % st.cycle->Length();
    GstBufferPtr frame = st.cycle->Frame(i);
    if (!frame) return nullptr;
    GstBufferPtr& mine = st.sent[i];
    if (!mine || GST_MINI_OBJECT_REFCOUNT_VALUE(mine.get()) != 1)
        mine = GstBufferPtr::adopt(gst_buffer_copy(frame.get()));  // same memory, own stamps
    GstBuffer* buffer = mine.get();
    // Back from downstream (only our reference left): whoever read its stamps let go of it
    // through GStreamer's reference count, an order ThreadSanitizer does not see.
    AnnotateReceive(buffer);
    GST_BUFFER_PTS(buffer) = pts;
    GST_BUFFER_DTS(buffer) = GST_CLOCK_TIME_NONE;
    GST_BUFFER_DURATION(buffer) = st.frameDuration;
    GST_BUFFER_OFFSET(buffer) = st.frames;
    return gst_buffer_ref(buffer);
}

// The next drawn frame. The painter stamps it itself (it starts at the source's first frame
// time), so the buffer goes out as drawn and returns to the painter's pool when released.
static GstBuffer* drawnFrame(SourceState& st) {
    if (!st.painter) {
        st.painter = makePainter(st.raw.get(), false, 0, st.start, st.look, &st.painterSink,
                                 &st.painterBalance);
        if (!st.painter) return nullptr;
    }
    return pull(st.painterSink).release();
}

// The camera's controls changed since the last frame: the next frames show it.
static void followControls(SourceState& st) {
    if (st.camera < 0) return;
    const SyntheticBalance now = SyntheticBalanceOf(std::size_t(st.camera));
    if (now == st.look) return;
    st.look = now;
    if (st.painterBalance) setBalance(st.painterBalance, now);
    if (st.cycle) {
        st.cycle = JpegCycle::For(st.width, st.height, st.fpsN, st.fpsD, now);
        for (const GstBufferPtr& buffer : st.sent)
            if (buffer) AnnotateReceive(buffer.get());
        st.sent.assign(st.cycle->Length(), nullptr);
    }
}

static GstFlowReturn zornik_synthetic_src_create(GstPushSrc* push, GstBuffer** out) {
    SourceState& st = stateOf(push);
    std::lock_guard lock(st.mutex);
    if (!GST_CLOCK_TIME_IS_VALID(st.start)) {
        // The clock paces frames from now on, as a camera starts sending when it is started.
        st.start = 0;
        if (GstClock* clock = gst_element_get_clock(GST_ELEMENT(push))) {
            const GstClockTime now = gst_clock_get_time(clock);
            const GstClockTime base = gst_element_get_base_time(GST_ELEMENT(push));
            if (now > base) st.start = now - base;
            gst_object_unref(clock);
        }
    }
    followControls(st);
    GstBuffer* buffer = nullptr;
    if (st.cycle)
        buffer = cycleFrame(st, st.start + st.frames * st.frameDuration);
    else if (st.raw)
        buffer = drawnFrame(st);
    if (!buffer) {
        GST_ELEMENT_ERROR(push, RESOURCE, READ, ("The test picture could not be made."), (nullptr));
        return GST_FLOW_ERROR;
    }
    ++st.frames;
    AnnotateHandOff(buffer);  // read downstream, on other threads too
    *out = buffer;
    return GST_FLOW_OK;
}

static void zornik_synthetic_src_get_times(GstBaseSrc*, GstBuffer* buffer, GstClockTime* start,
                                           GstClockTime* end) {
    // Live: every frame waits for its time on the clock.
    *start = GST_BUFFER_PTS(buffer);
    *end = GST_CLOCK_TIME_IS_VALID(*start) && GST_BUFFER_DURATION_IS_VALID(buffer)
               ? *start + GST_BUFFER_DURATION(buffer)
               : GST_CLOCK_TIME_NONE;
    AnnotateHandOff(buffer);  // read: the source may stamp or free it again later
}

static gboolean zornik_synthetic_src_stop(GstBaseSrc* src) {
    SourceState& st = stateOf(src);
    std::lock_guard lock(st.mutex);
    st.Reset();
    return TRUE;
}

static void zornik_synthetic_src_finalize(GObject* object) {
    stateOf(object).~SourceState();
    G_OBJECT_CLASS(zornik_synthetic_src_parent_class)->finalize(object);
}

static void zornik_synthetic_src_class_init(ZornikSyntheticSrcClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = zornik_synthetic_src_finalize;
    GstElementClass* element = GST_ELEMENT_CLASS(klass);
    gst_element_class_add_static_pad_template(element, &srcTemplate);
    gst_element_class_set_static_metadata(element, "Zornik synthetic camera", "Source/Video",
                                          "A moving test picture posing as a camera", "Zornik");
    GstBaseSrcClass* base = GST_BASE_SRC_CLASS(klass);
    base->get_caps = zornik_synthetic_src_get_caps;
    base->set_caps = zornik_synthetic_src_set_caps;
    base->get_times = zornik_synthetic_src_get_times;
    base->stop = zornik_synthetic_src_stop;
    GST_PUSH_SRC_CLASS(klass)->create = zornik_synthetic_src_create;
}

static void zornik_synthetic_src_init(ZornikSyntheticSrc* self) {
    new (&self->state) SourceState();
    AnnotateHandOff(self);
    gst_base_src_set_live(GST_BASE_SRC(self), TRUE);
    gst_base_src_set_format(GST_BASE_SRC(self), GST_FORMAT_TIME);
}

}  // extern "C"

std::size_t SyntheticCycleLength(int fpsN, int fpsD) {
    const int threeSeconds = fpsD > 0 ? (3 * fpsN + fpsD - 1) / fpsD : 0;
    return static_cast<std::size_t>(std::max(90, threeSeconds));
}

GstElement* MakeSyntheticSource(const GstCaps* offered, const gchar* name, int camera) {
    auto* src = static_cast<ZornikSyntheticSrc*>(
        g_object_new(zornik_synthetic_src_get_type(), "name", name, nullptr));
    std::lock_guard lock(src->state.mutex);
    src->state.camera = camera;
    if (offered) src->state.offered = GstCapsPtr::share(const_cast<GstCaps*>(offered));
    return GST_ELEMENT(src);
}
