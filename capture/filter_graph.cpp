#include "capture/filter_graph.h"

#include "capture/capture_system.h"
#include "capture/device_list.h"
#include "common/errors.h"
#include "capture/tsan_annotations.h"
#include "common/log_categories.h"
#include "capture/stream_format.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtGlobal>

#include <memory>
#include <vector>

namespace {

// How long a camera may take to reach the running state before StartPreview stops waiting.
// A camera still starting then counts as running; its later errors reach the bus's reader.
constexpr qint64 kStartTimeoutMs = 10000;
constexpr GstClockTime kStatePoll = 50 * GST_MSECOND;

const QString kNotOffered = QStringLiteral("the camera does not offer it");

bool factoryExists(const char* name) {
    GstHandle<GstElementFactory> f =
        GstHandle<GstElementFactory>::adopt(gst_element_factory_find(name));
    return static_cast<bool>(f);
}

GstElementPtr makeElement(const char* factory, const char* name = nullptr) {
    return GstElementPtr::sink(gst_element_factory_make(factory, name));
}

}  // namespace

FilterGraph::FilterGraph() {
    InitCapture();
    for (const char* name : {"appsink", "videoconvert", "capsfilter"})
        if (!factoryExists(name))
            throw ZornikError(
                QStringLiteral("The SampleGrabber Filter is not available on this system. "
                               "GStreamer element '%1' is missing.")
                    .arg(QLatin1String(name)));
}

FilterGraph::~FilterGraph() { SetActive(false); }

void FilterGraph::SetOnBuffer(BufferHandler handler) { grabber_.SetOnBuffer(std::move(handler)); }

void FilterGraph::StartPreview(const DeviceList* devices, int index, int formatIndex) {
    formatIndex_ = formatIndex;
    rebuild(devices ? devices->DeviceMoniker(index) : nullptr);
    if (!source_) throw EIntfCastError();
    const Rendered rendered = render();
    if (!rendered.chosen) {
        RunGraph();
        logStart();
        return;
    }
    // The chosen format: a camera that refuses it does so as it is linked, as it starts, or
    // with its first frames.
    QString refusal = kNotOffered;
    bool refused = !rendered.linked;
    if (!refused) {
        try {
            RunGraph();
            awaitFirstFrame();
        } catch (const ECameraError& e) {
            refused = true;
            refusal = e.message();
        }
    }
    if (refused) {
        fallBackToFirstFormat(refusal);
        RunGraph();
    }
    logStart();
}

void FilterGraph::fallBackToFirstFormat(const QString& refusal) {
    qCWarning(lcCapture,
              "The camera refused its format line %d (%s); it streams its first "
              "usable format instead.",
              formatIndex_, qUtf8Printable(refusal));
    formatIndex_ = -1;  // from now on, restarts too
    rebuild(GstDevicePtr(device_));
    render();
}

void FilterGraph::awaitFirstFrame() {
    QElapsedTimer clock;
    clock.start();
    while (grabber_.LatestStamp().sequence == 0 && clock.elapsed() < kStartTimeoutMs) {
        const BusError error = takeBusError();
        if (error.set) {
            gst_element_set_state(pipeline_.get(), GST_STATE_NULL);
            running_ = false;
            dropQueuedMessages();
            throw ECameraError(error.text, error.code);
        }
        QThread::msleep(20);
    }
}

void FilterGraph::logStart() const {
    if (!lcCapture().isInfoEnabled()) return;
    const std::unique_ptr<gchar, GFreeDeleter> name(gst_device_get_display_name(device_.get()));
    GstHandle<GstPad> pad =
        GstHandle<GstPad>::adopt(gst_element_get_static_pad(source_.get(), "src"));
    const GstCapsPtr caps =
        pad ? GstCapsPtr::adopt(gst_pad_get_current_caps(pad.get())) : GstCapsPtr();
    const std::unique_ptr<gchar, GFreeDeleter> format(caps ? gst_caps_to_string(caps.get())
                                                           : nullptr);
    qCInfo(lcCapture).noquote() << "Camera" << name.get() << "started, format"
                                << (format ? format.get() : "not negotiated yet");
}

bool FilterGraph::StartDevice(const GstDevicePtr& device) {
    rebuild(device);
    if (!source_) return false;
    // A camera that came back (or came late) without the chosen format line would otherwise
    // fail every retry; it streams its first usable format, as at a start.
    const Rendered rendered = render();
    if (rendered.chosen && !rendered.linked) fallBackToFirstFormat(kNotOffered);
    takeBusError();
    // A camera that cannot be opened fails here (its element opens it on the way to READY);
    // one that opens reports what follows on the bus.
    if (gst_element_set_state(pipeline_.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        gst_element_set_state(pipeline_.get(), GST_STATE_NULL);
        dropQueuedMessages();
        running_ = false;
        return false;
    }
    running_ = true;
    return true;
}

void FilterGraph::rebuild(GstDevicePtr device) {
    EmptyGraph();
    SetActive(false);
    device_ = std::move(device);
    SetActive(true);
}

GstBusPtr FilterGraph::Bus() const {
    return pipeline_ ? GstBusPtr::adopt(gst_element_get_bus(pipeline_.get())) : nullptr;
}

void FilterGraph::dropQueuedMessages() {
    if (GstBusPtr bus = Bus())
        while (GstMessage* message = gst_bus_pop(bus.get())) gst_message_unref(message);
}

void FilterGraph::StopPreview() {
    EmptyGraph();
    SetActive(false);
}

bool FilterGraph::GrabFrame(Bitmap& bmp, const std::uint8_t* buffer, std::size_t length) const {
    return grabber_.GrabFrame(bmp, buffer, length);
}

bool FilterGraph::GrabFrame(Bitmap& bmp, FrameStamp& stamp) const {
    return grabber_.GrabFrame(bmp, nullptr, 0, &stamp);
}

void FilterGraph::SetActive(bool active) {
    if (active == Active()) return;
    if (active)
        activate();
    else
        deactivate();
}

void FilterGraph::activate() {
    GstElementPtr pipeline = GstElementPtr::sink(gst_pipeline_new("FilterGraph"));
    GstBusPtr bus = GstBusPtr::adopt(gst_element_get_bus(pipeline.get()));
    // Messages are read as they are posted, so none pile up on the bus over months of
    // streaming: the first error is kept for RunGraph to report, and only errors and the end
    // of the stream stay queued for the camera's watcher.
    gst_bus_set_sync_handler(bus.get(), &FilterGraph::onBusMessage, this, nullptr);
    if (GstElement* sink = grabber_.Create("SampleGrabber"))
        gst_bin_add(GST_BIN(pipeline.get()), sink);
    if (device_) {
        source_ = GstElementPtr::sink(gst_device_create_element(device_.get(), "Filter"));
        if (source_) gst_bin_add(GST_BIN(pipeline.get()), source_.get());
    }
    pipeline_ = pipeline;
    running_ = false;
}

void FilterGraph::deactivate() {
    gst_element_set_state(pipeline_.get(), GST_STATE_NULL);
    grabber_.Release();
    GstBusPtr bus = GstBusPtr::adopt(gst_element_get_bus(pipeline_.get()));
    gst_bus_set_sync_handler(bus.get(), nullptr, nullptr, nullptr);
    source_.reset();
    pipeline_.reset();
    running_ = false;
    takeBusError();
    preview_.Clear();
}

void FilterGraph::EmptyGraph() {
    if (!Active()) return;
    StopGraph();
    // Removing an element unlinks its pads, so only the camera and the grabber stay, unlinked.
    std::vector<GstElementPtr> extra;
    GstIterator* it = gst_bin_iterate_elements(GST_BIN(pipeline_.get()));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        auto* element = static_cast<GstElement*>(g_value_get_object(&item));
        if (element != source_.get() && element != grabber_.Element())
            extra.push_back(GstElementPtr::share(element));
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    for (const GstElementPtr& e : extra) gst_bin_remove(GST_BIN(pipeline_.get()), e.get());
}

// Connects camera -> format -> grabber: JPEG and YUY2 frames reach the grabber as the camera
// sends them; another raw format is converted to BGR on the way. As with any graph builder, a
// camera that cannot be connected is not reported here: running the graph reports it. Tells
// whether the chosen format line (not the camera's default) is what streams, and whether the
// chain could be linked.
FilterGraph::Rendered FilterGraph::render() {
    Rendered result;
    GstElement* sink = grabber_.Element();
    if (!source_ || !sink) return result;
    GstBin* bin = GST_BIN(pipeline_.get());
    std::vector<GstElementPtr> chain{source_};
    const GstCapsPtr offered = GstCapsPtr::adopt(gst_device_get_caps(device_.get()));
    int taken = -1;
    const GstCapsPtr caps = StreamCaps(offered.get(), formatIndex_, &taken);
    int first = -1;
    StreamCaps(offered.get(), -1, &first);
    const int count = offered ? static_cast<int>(gst_caps_get_size(offered.get())) : 0;
    if (formatIndex_ >= 0 && formatIndex_ < count && taken != formatIndex_)
        qCWarning(lcCapture,
                  "The camera's format line %d cannot be used; it streams its first "
                  "usable format instead.",
                  formatIndex_);
    bool convert = true;
    if (caps) {
        GstElementPtr filter = makeElement("capsfilter");
        if (filter) g_object_set(filter.get(), "caps", caps.get(), nullptr);
        chain.push_back(filter);
        const GstStructure* s = gst_caps_get_structure(caps.get(), 0);
        const char* format = gst_structure_get_string(s, "format");
        convert = !gst_structure_has_name(s, "image/jpeg") &&
                  !(format && (g_str_equal(format, "YUY2") || g_str_equal(format, "BGR")));
    }
    if (convert) chain.push_back(makeElement("videoconvert"));
    result.chosen = taken >= 0 && taken == formatIndex_ && taken != first;
    for (std::size_t i = 1; i < chain.size(); ++i) {
        if (!chain[i]) return result;
        gst_bin_add(bin, chain[i].get());
    }
    chain.push_back(GstElementPtr::share(sink));
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        if (!gst_element_link(chain[i].get(), chain[i + 1].get())) return result;
    result.linked = true;
    return result;
}

void FilterGraph::RunGraph() {
    if (!Active()) return;
    takeBusError();
    GstStateChangeReturn result = gst_element_set_state(pipeline_.get(), GST_STATE_PLAYING);
    // Wait for the camera to deliver, or to fail, so that a failure surfaces here.
    QElapsedTimer clock;
    clock.start();
    BusError error;
    while (result != GST_STATE_CHANGE_FAILURE) {
        error = takeBusError();
        if (error.set) break;
        result = gst_element_get_state(pipeline_.get(), nullptr, nullptr, kStatePoll);
        if (result == GST_STATE_CHANGE_SUCCESS || result == GST_STATE_CHANGE_NO_PREROLL) {
            error = takeBusError();
            break;
        }
        if (clock.elapsed() > kStartTimeoutMs) break;
    }
    if (!error.set) error = takeBusError();
    if (result == GST_STATE_CHANGE_FAILURE || error.set) {
        // Stopping waits for the streaming threads, so an error that failed the state change
        // has been posted by the time it returns.
        gst_element_set_state(pipeline_.get(), GST_STATE_NULL);
        running_ = false;
        if (!error.set) error = takeBusError();
        if (!error.set) error = {QStringLiteral("The camera could not be started."), 0, true};
        dropQueuedMessages();  // reported here, so not a second time by the camera's watcher
        throw ECameraError(error.text, error.code);
    }
    running_ = true;
    // Seen only when GST_DEBUG_DUMP_DOT_DIR is set: the running graph for inspection tools.
    GST_DEBUG_BIN_TO_DOT_FILE(GST_BIN(pipeline_.get()), GST_DEBUG_GRAPH_SHOW_ALL, "zornik-preview");
}

void FilterGraph::StopGraph() {
    if (!Active()) return;
    gst_element_set_state(pipeline_.get(), GST_STATE_NULL);
    running_ = false;
}

GstBusSyncReply FilterGraph::onBusMessage(GstBus*, GstMessage* message, gpointer self) {
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) return GST_BUS_PASS;
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        GError* raw = nullptr;
        gchar* debug = nullptr;
        gst_message_parse_error(message, &raw, &debug);
        std::unique_ptr<GError, GErrorDeleter> error(raw);
        std::unique_ptr<gchar, GFreeDeleter> details(debug);
        // The user hears of it from StartPreview or the camera's watcher; the details are
        // for diagnosis.
        qCDebug(lcCapture, "Camera error: %s (%s)", error->message, debug ? debug : "");
        auto* graph = static_cast<FilterGraph*>(self);
        std::lock_guard lock(graph->busMutex_);
        if (!graph->busError_.set)
            graph->busError_ = {QString::fromUtf8(error->message), unsigned(error->code), true};
        AnnotateHandOff(message);  // read here, freed by the bus's reader on its thread
        return GST_BUS_PASS;
    }
    // A dropped message is the handler's to free. Each one holds its source (the pipeline's
    // own state changes hold the pipeline), so one left alive keeps the whole graph, its
    // threads' descriptors and its buffers alive after every restart.
    const GstHandle<GstMessage> dropped = GstHandle<GstMessage>::adopt(message);
    return GST_BUS_DROP;
}

FilterGraph::BusError FilterGraph::takeBusError() {
    std::lock_guard lock(busMutex_);
    return std::exchange(busError_, BusError{});
}
