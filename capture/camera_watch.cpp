#include "capture/camera_watch.h"

#include "capture/device_list.h"
#include "common/errors.h"
#include "capture/filter_graph.h"
#include "capture/tsan_annotations.h"

#include <QSocketNotifier>

#include <utility>
#include <vector>

namespace {

constexpr int kCheckEveryMs = 200;
// A running camera silent for this long is lost; one that has not sent its first frame yet
// gets longer, as cameras may take a while to start.
constexpr qint64 kSilentMs = 3000;
constexpr qint64 kFirstFrameMs = 10000;
// While lost: how often the device list is looked at, besides the monitor's own news.
constexpr qint64 kRetryEveryMs = 2000;
// A removed device's own error usually follows at once; its text says more than the removal.
constexpr qint64 kRemovalGraceMs = 500;

// A reader for a bus's poll descriptor: readable while messages wait.
std::unique_ptr<QSocketNotifier> readerFor(GstBus* bus, QObject* receiver,
                                           void (CameraWatch::*slot)(), CameraWatch* watch) {
    GPollFD fd{};
    gst_bus_get_pollfd(bus, &fd);
    auto reader = std::make_unique<QSocketNotifier>(fd.fd, QSocketNotifier::Read);
    QObject::connect(reader.get(), &QSocketNotifier::activated, receiver,
                     [watch, slot] { (watch->*slot)(); });
    return reader;
}

QString errorText(GstMessage* message) {
    GError* raw = nullptr;
    gchar* debug = nullptr;
    gst_message_parse_error(message, &raw, &debug);
    std::unique_ptr<GError, GErrorDeleter> error(raw);
    std::unique_ptr<gchar, GFreeDeleter> details(debug);
    return ECameraError(QString::fromUtf8(error->message), unsigned(error->code)).message();
}

}  // namespace

CameraWatch::CameraWatch(FilterGraph& graph, QObject* parent) : QObject(parent), graph_(graph) {
    checkTimer_.setInterval(kCheckEveryMs);
    connect(&checkTimer_, &QTimer::timeout, this, &CameraWatch::check);
}

CameraWatch::~CameraWatch() {
    Stop();
    monitorReader_.reset();
    if (monitorBus_) gst_device_monitor_stop(monitor_.get());
}

// The monitor runs from the first watch to the end: started and stopped monitors on the same
// device providers cut each other's news of devices.
void CameraWatch::startMonitor() {
    if (monitor_) return;
    monitor_ = GstDeviceMonitorPtr::sink(gst_device_monitor_new());
    gst_device_monitor_add_filter(monitor_.get(), "Video/Source", nullptr);
    if (!gst_device_monitor_start(monitor_.get())) return;  // then the list is looked at only
    monitorBus_ = GstBusPtr::adopt(gst_device_monitor_get_bus(monitor_.get()));
    monitorReader_ = readerFor(monitorBus_.get(), this, &CameraWatch::readMonitor, this);
}

void CameraWatch::follow(GstDevice* device) {
    identity_ = DeviceIdentity(device);
    std::unique_ptr<gchar, GFreeDeleter> name(gst_device_get_display_name(device));
    name_ = QString::fromUtf8(name ? name.get() : "");
}

void CameraWatch::Watch() {
    Stop();
    const GstDevicePtr& device = graph_.Device();
    if (!device || !graph_.Running()) return;
    follow(device.get());
    awaiting_ = false;

    startMonitor();
    // What the monitor said before is no news about this camera.
    if (monitorBus_)
        while (GstMessage* m = gst_bus_pop(monitorBus_.get())) gst_message_unref(m);
    attachBus();
    state_ = State::Live;
    sinceStart_.start();
    sinceRemoved_.invalidate();
    checkTimer_.start();
}

void CameraWatch::Await(int index, int formatIndex) {
    Stop();
    graph_.StopGraph();
    identity_.clear();
    name_.clear();
    if (const GstDevicePtr& tried = graph_.Device())
        follow(tried.get());
    else
        graph_.SetFormatIndex(formatIndex);
    index_ = index;
    awaiting_ = true;
    waitForCamera();
}

void CameraWatch::Switch(GstDevicePtr device, int index, int formatIndex) {
    const bool awaited = Awaiting();
    Stop();
    graph_.StopGraph();
    graph_.SetFormatIndex(formatIndex);
    identity_.clear();
    name_.clear();
    index_ = index;
    awaiting_ = awaited;
    waitForCamera();
    if (device) tryRestart(std::move(device));
}

// Lost until the camera starts: the device list is looked at from now on, and what the monitor
// said before is no news of it.
void CameraWatch::waitForCamera() {
    startMonitor();
    if (monitorBus_)
        while (GstMessage* m = gst_bus_pop(monitorBus_.get())) gst_message_unref(m);
    state_ = State::Lost;
    sinceRetry_.start();
    checkTimer_.start();
}

void CameraWatch::Stop() {
    checkTimer_.stop();
    busReader_.reset();
    bus_.reset();
    state_ = State::Idle;
}

bool CameraWatch::GrabFrame(Bitmap& bmp, FrameStamp& stamp) const {
    return state_ != State::Lost && graph_.GrabFrame(bmp, stamp);
}

void CameraWatch::attachBus() {
    busReader_.reset();
    bus_ = graph_.Bus();
    if (bus_) busReader_ = readerFor(bus_.get(), this, &CameraWatch::readBus, this);
}

void CameraWatch::readBus() {
    while (bus_) {
        GstHandle<GstMessage> message = GstHandle<GstMessage>::adopt(gst_bus_pop(bus_.get()));
        if (!message) return;
        AnnotateReceive(message.get());  // paired with FilterGraph's bus handler
        QString text;
        if (GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_ERROR)
            text = errorText(message.get());
        else if (GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_EOS)
            text = QStringLiteral("The camera's stream ended.");
        else
            continue;
        if (state_ == State::Live) {
            lose(text);
        } else if (state_ == State::Restarting) {
            // The returning camera failed again: still lost, nothing new to tell.
            graph_.StopGraph();
            state_ = State::Lost;
        }
    }
}

void CameraWatch::readMonitor() {
    while (monitorBus_) {
        GstHandle<GstMessage> message =
            GstHandle<GstMessage>::adopt(gst_bus_pop(monitorBus_.get()));
        if (!message) return;
        GstDevice* device = nullptr;
        if (GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_DEVICE_ADDED) {
            gst_message_parse_device_added(message.get(), &device);
            GstDevicePtr added = GstDevicePtr::adopt(device);
            if (state_ != State::Lost) continue;
            if (!identity_.isEmpty()) {
                if (ours(added.get())) tryRestart(added);
            } else if (GstDevicePtr wanted = listedDevice()) {
                tryRestart(wanted);
            }
        } else if (GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_DEVICE_REMOVED) {
            gst_message_parse_device_removed(message.get(), &device);
            GstDevicePtr removed = GstDevicePtr::adopt(device);
            if (state_ == State::Live && ours(removed.get())) sinceRemoved_.start();
        }
    }
}

void CameraWatch::check() {
    if (state_ == State::Live) {
        if (sinceRemoved_.isValid() && sinceRemoved_.elapsed() >= kRemovalGraceMs) {
            lose(QStringLiteral("The device was removed."));
            return;
        }
        const FrameStamp latest = graph_.LatestStamp();
        const bool silent = latest.sequence == 0 ? sinceStart_.elapsed() > kFirstFrameMs
                                                 : FrameStamp::Clock::now() - latest.arrival >
                                                       std::chrono::milliseconds(kSilentMs);
        if (silent) lose(QStringLiteral("The camera sends no frames."));
    } else if (state_ == State::Restarting) {
        if (graph_.LatestStamp().sequence != 0) {
            state_ = State::Live;
            sinceStart_.start();
            const QString message = tr("Kamera „%1“ opět dodává obraz.").arg(name_);
            if (std::exchange(awaiting_, false))
                emit cameraStarted(message);
            else
                emit cameraBack(message);
        } else if (sinceStart_.elapsed() > kFirstFrameMs) {
            graph_.StopGraph();
            state_ = State::Lost;
        }
    } else if (state_ == State::Lost && sinceRetry_.elapsed() >= kRetryEveryMs) {
        if (GstDevicePtr device = listedDevice())
            tryRestart(device);
        else
            sinceRetry_.start();
    }
}

void CameraWatch::lose(const QString& platformText) {
    state_ = State::Lost;
    sinceRemoved_.invalidate();
    sinceRetry_.start();
    graph_.StopGraph();
    graph_.Preview().Clear();
    emit cameraLost(tr("Kamera „%1“ nedodává obraz: %2").arg(name_, platformText));
}

// Starts the returning camera without waiting for it; its first frame, an error on its bus or
// silence decides (check, readBus).
void CameraWatch::tryRestart(GstDevicePtr device) {
    sinceRetry_.start();
    // An awaited camera is known by its identity from its first start on.
    if (identity_.isEmpty()) follow(device.get());
    if (!graph_.StartDevice(device)) return;
    attachBus();
    state_ = State::Restarting;
    sinceStart_.start();
}

GstDevicePtr CameraWatch::listedDevice() const {
    if (!monitor_) return nullptr;
    if (identity_.isEmpty()) {
        // Awaited by position: as the device list would number the cameras now.
        std::vector<GstDevicePtr> devices = ListedDevices(monitor_.get());
        if (index_ < 0 || static_cast<std::size_t>(index_) >= devices.size()) return nullptr;
        return devices[static_cast<std::size_t>(index_)];
    }
    GList* list = gst_device_monitor_get_devices(monitor_.get());
    GstDevicePtr found;
    for (GList* item = list; item; item = item->next) {
        GstDevicePtr device = GstDevicePtr::adopt(GST_DEVICE(item->data));
        if (!found && ours(device.get())) found = device;
    }
    g_list_free(list);
    return found;
}

bool CameraWatch::ours(GstDevice* device) const {
    return device && DeviceIdentity(device) == identity_;
}
