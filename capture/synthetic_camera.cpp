#include "capture/synthetic_camera.h"

#include "capture/file_switch.h"
#include "capture/gst_handle.h"
#include "capture/tsan_annotations.h"
#include "capture/synthetic_controls.h"
#include "capture/synthetic_source.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <memory>
#include <mutex>

namespace {

std::mutex specsMutex;

// Providers that a device monitor has started: they keep their device list current, so they
// hear of cameras pulled out, put back and added. Guarded by startedMutex.
std::mutex startedMutex;
std::vector<GstDeviceProvider*>& startedProviders() {
    static std::vector<GstDeviceProvider*> list;
    return list;
}

// The unplug switch (ZORNIK_TEST_CAMERA_UNPLUG), made once with the provider after everything
// its thread uses, so that it goes (and its thread ends) first at exit; null without the
// variable. While its file exists the cameras are pulled out.
std::unique_ptr<FileSwitch>& unplugSwitch() {
    static std::unique_ptr<FileSwitch> theSwitch;
    return theSwitch;
}

// What streaming threads read: plain atomics that live as long as the process, so that no
// thread reads the switch itself.
std::atomic<bool> unplugEnabled{false};
std::atomic<bool> pulledOut{false};

bool unplugged() { return pulledOut.load(); }

std::vector<SyntheticCameraModel>& cameraModels() {
    using E = SyntheticFormat::Encoding;
    static std::vector<SyntheticCameraModel> list{
        {QStringLiteral("Zornik testovací kamera 1"),
         {{E::Yuy2, 640, 480}, {E::Yuy2, 320, 240}, {E::Mjpg, 1280, 720}}},
        {QStringLiteral("Zornik testovací kamera 2"),
         {{E::Mjpg, 1920, 1080}, {E::Yuy2, 1280, 720}}},
        {QStringLiteral("Zornik testovací kamera 3"),
         {{E::Mjpg, 2592, 1944, true}, {E::Yuy2, 1280, 960, true}}},
    };
    return list;
}

SyntheticCameraModel modelAt(std::size_t index) {
    std::lock_guard lock(specsMutex);
    return cameraModels().at(index);
}

GstStructure* formatStructure(const SyntheticFormat& f) {
    GstStructure* s = nullptr;
    switch (f.encoding) {
        case SyntheticFormat::Encoding::Mjpg:
            s = gst_structure_new_empty("image/jpeg");
            break;
        case SyntheticFormat::Encoding::H264:
            s = gst_structure_new("video/x-h264", "stream-format", G_TYPE_STRING, "byte-stream",
                                  nullptr);
            break;
        case SyntheticFormat::Encoding::Yuy2:
            s = gst_structure_new("video/x-raw", "format", G_TYPE_STRING, "YUY2", nullptr);
            break;
    }
    if (f.range)
        gst_structure_set(s, "width", GST_TYPE_INT_RANGE, 32, f.width, "height", GST_TYPE_INT_RANGE,
                          32, f.height, "framerate", GST_TYPE_FRACTION_RANGE, 1, 1, 60, 1, nullptr);
    else
        gst_structure_set(s, "width", G_TYPE_INT, f.width, "height", G_TYPE_INT, f.height,
                          "framerate", GST_TYPE_FRACTION, 30, 1, nullptr);
    return s;
}

GstCaps* offeredCaps(const SyntheticCameraModel& model) {
    GstCaps* caps = gst_caps_new_empty();
    for (const SyntheticFormat& f : model.formats)
        gst_caps_append_structure(caps, formatStructure(f));
    return caps;
}

GstCaps* rawCaps(const char* format, int width, int height) {
    return gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, format, "width", G_TYPE_INT,
                               width, "height", G_TYPE_INT, height, "framerate", GST_TYPE_FRACTION,
                               30, 1, nullptr);
}

GstElement* makeCapsFilter(GstCaps* caps) {
    GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
    if (filter) g_object_set(filter, "caps", caps, nullptr);
    gst_caps_unref(caps);
    return filter;
}

// True when every element was made; otherwise drops those that were.
bool allMade(std::initializer_list<GstElement*> elements) {
    bool ok = true;
    for (GstElement* e : elements) ok = ok && e;
    if (!ok)
        for (GstElement* e : elements)
            if (e) gst_object_unref(gst_object_ref_sink(e));
    return ok;
}

// Gives the bin the source pad of its last element and hands it out floating, as
// create_element does.
GstElement* finishBin(GstElementPtr bin, GstElement* last) {
    GstPad* target = gst_element_get_static_pad(last, "src");
    gst_element_add_pad(bin.get(), gst_ghost_pad_new("src", target));
    gst_object_unref(target);
    GstElement* result = bin.release();
    g_object_force_floating(G_OBJECT(result));
    return result;
}

GstElement* makeLiveTestSource() {
    GstElement* src = gst_element_factory_make("videotestsrc", nullptr);
    if (src) {
        g_object_set(src, "is-live", TRUE, nullptr);
        gst_util_set_object_arg(G_OBJECT(src), "pattern", "ball");
    }
    return src;
}

// What a V4L2 camera's capture element posts when the camera is pulled out while it streams.
void postPulledOut(GstElement* source) {
    gst_element_message_full(source, GST_MESSAGE_ERROR, GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_READ,
                             nullptr, g_strdup("poll error 1: No such device (19)"), __FILE__,
                             G_STRFUNC, __LINE__);
}

// On the streaming thread: once the cameras are pulled out, this one never delivers again
// (its device is gone for good, as a real camera's is); the first frame it then holds back
// posts the error. Only the streaming thread touches the pad's mark.
GstPadProbeReturn unplugProbe(GstPad* pad, GstPadProbeInfo*, gpointer source) {
    static const char* const kPulledOut = "zornik-pulled-out";
    if (g_object_get_data(G_OBJECT(pad), kPulledOut)) return GST_PAD_PROBE_DROP;
    if (!unplugged()) return GST_PAD_PROBE_OK;
    g_object_set_data(G_OBJECT(pad), kPulledOut, GINT_TO_POINTER(1));
    postPulledOut(static_cast<GstElement*>(source));
    return GST_PAD_PROBE_DROP;
}

void watchForUnplug(GstElement* source, GstElement* last) {
    if (!unplugEnabled.load()) return;
    GstPad* pad = gst_element_get_static_pad(last, "src");
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, unplugProbe, source, nullptr);
    gst_object_unref(pad);
}

// A live moving picture in whichever of the camera's formats the pipeline settles on; MJPG
// really is JPEG (encoded once, as a camera's hardware does), so the program decodes it as it
// would a real camera's. A camera that can stream only its first format offers only that one.
GstElement* makeCameraSource(const SyntheticCameraModel& model, std::size_t index,
                             const gchar* name) {
    SyntheticCameraModel streamed = model;
    if (model.fault == SyntheticFault::FirstFormatOnly && !streamed.formats.empty())
        streamed.formats.resize(1);
    std::erase_if(streamed.formats, [](const SyntheticFormat& f) {
        return f.encoding == SyntheticFormat::Encoding::H264;
    });
    GstCaps* caps = offeredCaps(streamed);
    GstElement* src = MakeSyntheticSource(caps, name, static_cast<int>(index));
    gst_caps_unref(caps);
    watchForUnplug(src, src);
    return src;
}

// A camera that cannot be opened: the capture element reports its own error when started.
GstElement* makeUnopenableElement(const gchar* name) {
    GstElement* src = gst_element_factory_make("v4l2src", name);
    if (src) g_object_set(src, "device", "/dev/zornik-missing-camera", nullptr);
    return src;
}

// A camera that starts but whose stream then fails: two formats that cannot meet, linked
// without the usual check, so the error comes from the streaming thread after the start.
GstElement* makeFailingStreamBin(const gchar* name) {
    GstElement* src = makeLiveTestSource();
    GstElement* a = makeCapsFilter(rawCaps("YUY2", 320, 240));
    GstElement* b = makeCapsFilter(rawCaps("I420", 320, 240));
    if (!allMade({src, a, b})) return nullptr;
    GstElementPtr bin = GstElementPtr::sink(gst_bin_new(name));
    gst_bin_add_many(GST_BIN(bin.get()), src, a, b, nullptr);
    gst_element_link(src, a);
    gst_element_link_pads_full(a, "src", b, "sink", GST_PAD_LINK_CHECK_NOTHING);
    return finishBin(std::move(bin), b);
}

}  // namespace

// GObject boilerplate for the device and its provider.
extern "C" {

struct ZornikSynthDevice {
    GstDevice parent;
    std::size_t index;  // into cameraModels(), which only ever grows
};
struct ZornikSynthDeviceClass {
    GstDeviceClass parent_class;
};

G_DEFINE_TYPE(ZornikSynthDevice, zornik_synth_device, GST_TYPE_DEVICE)

static GstElement* zornik_synth_device_create_element(GstDevice* device, const gchar* name) {
    AnnotateReceive(device);  // paired with makeDevice()
    const std::size_t index = reinterpret_cast<ZornikSynthDevice*>(device)->index;
    const SyntheticCameraModel model = modelAt(index);
    // A camera pulled out cannot be opened, whatever device object still names it.
    if (unplugged()) return makeUnopenableElement(name);
    switch (model.fault) {
        case SyntheticFault::CannotOpen:
            return makeUnopenableElement(name);
        case SyntheticFault::StreamFailure:
            return makeFailingStreamBin(name);
        case SyntheticFault::None:
        case SyntheticFault::FirstFormatOnly:
            break;
    }
    return makeCameraSource(model, index, name);
}

static void zornik_synth_device_class_init(ZornikSynthDeviceClass* klass) {
    GST_DEVICE_CLASS(klass)->create_element = zornik_synth_device_create_element;
}

static void zornik_synth_device_init(ZornikSynthDevice* self) { self->index = 0; }

struct ZornikSynthProvider {
    GstDeviceProvider parent;
};
struct ZornikSynthProviderClass {
    GstDeviceProviderClass parent_class;
};

G_DEFINE_TYPE(ZornikSynthProvider, zornik_synth_provider, GST_TYPE_DEVICE_PROVIDER)

// A new (floating) device for camera index of the models. Its device path stays the same for
// the life of the process, so a camera put back is known by it wherever the list puts it.
static GstDevice* makeDevice(std::size_t index, const SyntheticCameraModel& model) {
    GstCaps* caps = offeredCaps(model);
    const QByteArray name = model.name.toUtf8();
    const QByteArray path =
        QByteArrayLiteral("/dev/zornik-synthetic-") + QByteArray::number(qulonglong(index));
    GstStructure* properties = gst_structure_new("zornik-synthetic", "device.path", G_TYPE_STRING,
                                                 path.constData(), nullptr);
    auto* device = static_cast<ZornikSynthDevice*>(g_object_new(
        zornik_synth_device_get_type(), "display-name", name.constData(), "device-class",
        "Video/Source", "caps", caps, "properties", properties, nullptr));
    gst_structure_free(properties);
    gst_caps_unref(caps);
    device->index = index;
    // Made on the switch's thread, the device reaches the user-interface thread through the
    // device monitor's bus.
    AnnotateHandOff(device);
    return GST_DEVICE(device);
}

// The devices of the models from first onwards; none while the cameras are pulled out.
static std::vector<GstDevice*> makeDevices(std::size_t first = 0) {
    std::vector<SyntheticCameraModel> list;
    {
        std::lock_guard lock(specsMutex);
        list = cameraModels();
    }
    std::vector<GstDevice*> devices;
    if (unplugged()) return devices;
    for (std::size_t i = first; i < list.size(); ++i) devices.push_back(makeDevice(i, list[i]));
    return devices;
}

static GList* zornik_synth_provider_probe(GstDeviceProvider*) {
    GList* devices = nullptr;
    for (GstDevice* device : makeDevices()) devices = g_list_append(devices, device);
    return devices;
}

// A started provider lists its devices itself and keeps the list current: the unplug switch
// and AddSyntheticCamera add and remove devices, and the monitor hears of each.
static gboolean zornik_synth_provider_start(GstDeviceProvider* provider) {
    std::lock_guard lock(startedMutex);
    startedProviders().push_back(provider);
    for (GstDevice* device : makeDevices()) gst_device_provider_device_add(provider, device);
    return TRUE;
}

static void zornik_synth_provider_stop(GstDeviceProvider* provider) {
    std::lock_guard lock(startedMutex);
    std::erase(startedProviders(), provider);
}

static void zornik_synth_provider_class_init(ZornikSynthProviderClass* klass) {
    GstDeviceProviderClass* dpc = GST_DEVICE_PROVIDER_CLASS(klass);
    dpc->probe = zornik_synth_provider_probe;
    dpc->start = zornik_synth_provider_start;
    dpc->stop = zornik_synth_provider_stop;
    gst_device_provider_class_set_static_metadata(dpc, "Zornik synthetic cameras", "Video/Source",
                                                  "Moving test pictures posing as cameras",
                                                  "Zornik");
}

static void zornik_synth_provider_init(ZornikSynthProvider*) {}

static gboolean zornik_synth_plugin_init(GstPlugin* plugin) {
    return gst_device_provider_register(plugin, "zorniksyntheticprovider", GST_RANK_MARGINAL,
                                        zornik_synth_provider_get_type());
}

}  // extern "C"

// On the switch's thread: the cameras are pulled out (every started provider removes its
// devices) or put back (they are listed again).
static void pluggedChanged(bool out) {
    pulledOut.store(out);
    if (out) ResetSyntheticControls();
    std::lock_guard lock(startedMutex);
    for (GstDeviceProvider* provider : startedProviders()) {
        if (out) {
            GList* devices = gst_device_provider_get_devices(provider);
            for (GList* item = devices; item; item = item->next)
                gst_device_provider_device_remove(provider, GST_DEVICE(item->data));
            g_list_free_full(devices, gst_object_unref);
        } else {
            for (GstDevice* device : makeDevices())
                gst_device_provider_device_add(provider, device);
        }
    }
}

void RegisterSyntheticProvider() {
    static std::once_flag once;
    std::call_once(once, [] {
        const QString unplugFile = qEnvironmentVariable("ZORNIK_TEST_CAMERA_UNPLUG");
        if (!unplugFile.isEmpty()) {
            {
                std::lock_guard lock(specsMutex);
                cameraModels();
            }
            startedProviders();
            unplugSwitch() = std::make_unique<FileSwitch>(unplugFile, pluggedChanged);
            pulledOut.store(unplugSwitch()->On());
            unplugEnabled.store(true);
        }
        gst_plugin_register_static(GST_VERSION_MAJOR, GST_VERSION_MINOR, "zorniksynthetic",
                                   "Synthetic cameras for machines without one",
                                   zornik_synth_plugin_init, "1.0", "unknown", "zornik", "zornik",
                                   "zornik");
    });
}

void AddSyntheticCamera(const SyntheticCameraModel& model) {
    std::size_t index = 0;
    {
        std::lock_guard lock(specsMutex);
        index = cameraModels().size();
        cameraModels().push_back(model);
    }
    std::lock_guard lock(startedMutex);
    for (GstDeviceProvider* provider : startedProviders())
        for (GstDevice* device : makeDevices(index))
            gst_device_provider_device_add(provider, device);
}

bool SyntheticCamerasUnplugged() { return unplugged(); }

bool IsSyntheticDevice(GstDevice* device) {
    return device && G_TYPE_CHECK_INSTANCE_TYPE(device, zornik_synth_device_get_type());
}

int SyntheticDeviceIndex(GstDevice* device) {
    if (!IsSyntheticDevice(device)) return -1;
    AnnotateReceive(device);  // paired with makeDevice()
    return static_cast<int>(reinterpret_cast<ZornikSynthDevice*>(device)->index);
}
