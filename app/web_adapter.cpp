#include "app/web_adapter.h"

#include <QDateTime>
#include <QFile>

#include <gst/gst.h>

#include "app/error_reporter.h"
#include "capture/camera_watch.h"
#include "capture/filter_graph.h"
#include "snapshot/image_names.h"
#include "web/web_server.h"

namespace {
bool sameSettings(const WebSettings& a, const WebSettings& b) {
    return a.Port == b.Port && a.Address == b.Address && a.User == b.User &&
           a.PasswordHash == b.PasswordHash && a.Certificate == b.Certificate && a.Key == b.Key &&
           a.LiveFps == b.LiveFps;
}

// The camera's negotiated format as the program names formats: "MJPG 1920x1080", "YUY2
// 640x480"; empty while no camera runs.
QString formatText(GstElement* pipeline) {
    if (!pipeline || !GST_IS_BIN(pipeline)) return {};
    QString text;
    GstIterator* sources = gst_bin_iterate_sources(GST_BIN(pipeline));
    GValue item = G_VALUE_INIT;
    if (gst_iterator_next(sources, &item) == GST_ITERATOR_OK) {
        auto* source = GST_ELEMENT(g_value_get_object(&item));
        if (GstPad* pad = gst_element_get_static_pad(source, "src")) {
            if (GstCaps* caps = gst_pad_get_current_caps(pad)) {
                const GstStructure* s = gst_caps_get_structure(caps, 0);
                int width = 0;
                int height = 0;
                gst_structure_get_int(s, "width", &width);
                gst_structure_get_int(s, "height", &height);
                const char* format = gst_structure_get_string(s, "format");
                text = QStringLiteral("%1 %2x%3")
                           .arg(gst_structure_has_name(s, "image/jpeg")
                                    ? QStringLiteral("MJPG")
                                    : QString::fromUtf8(format ? format : "?"))
                           .arg(width)
                           .arg(height);
                gst_caps_unref(caps);
            }
            gst_object_unref(pad);
        }
        g_value_unset(&item);
    }
    gst_iterator_free(sources);
    return text;
}

// A frame as the camera sent it is a JPEG when it starts with a JPEG marker.
bool isJpeg(const std::uint8_t* buffer, std::size_t length) {
    return length > 3 && buffer[0] == 0xFF && buffer[1] == 0xD8 && buffer[2] == 0xFF;
}
}  // namespace

WebAdapter::WebAdapter(ErrorReporter& reporter, FilterGraph& graph, const CameraWatch& watch,
                       std::function<QString()> cameraName)
    : reporter_(reporter), graph_(graph), watch_(watch), cameraName_(std::move(cameraName)) {
    stateTimer_.setInterval(1000);
    connect(&stateTimer_, &QTimer::timeout, this, [this] { tellCamera(); });
    stateTimer_.start();
}

WebAdapter::~WebAdapter() {
    // The camera's streaming thread lets go of the server before it goes.
    graph_.SetOnBuffer(nullptr);
}

void WebAdapter::Follow(const WebSettings& wanted) {
    if (settled_ && sameSettings(wanted, settings_)) return;
    settled_ = true;
    settings_ = wanted;
    graph_.SetOnBuffer(nullptr);
    server_.reset();
    if (wanted.Port == 0) return;
    WebConfig config;
    config.port = wanted.Port;
    config.address = wanted.Address;
    config.user = wanted.User;
    config.passwordHash = wanted.PasswordHash.toUtf8();
    config.certificate = wanted.Certificate;
    config.key = wanted.Key;
    config.liveFps = wanted.LiveFps;
    auto server = std::make_shared<WebServer>(config);
    const QString problem = server->Start();
    if (!problem.isEmpty()) {
        // Once per configuration: the same settings are not tried again.
        reporter_.ReportEvent(problem);
        return;
    }
    server_ = server;
    tellCamera();
    // Live frames, on the camera's streaming thread: only while somebody watches, at the rate
    // asked for; a JPEG as the camera sent it, a raw frame decoded for the encoder.
    const FilterGraph& graph = graph_;
    graph_.SetOnBuffer([server, &graph](double, const std::uint8_t* buffer, std::size_t length) {
        if (!server->WantsLiveFrame()) return;
        if (isJpeg(buffer, length)) {
            server->PublishLiveJpeg(
                QByteArray(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(length)));
            return;
        }
        Bitmap frame;
        if (graph.GrabFrame(frame, buffer, length)) server->PublishLiveFrame(frame);
    });
}

void WebAdapter::tellCamera() {
    if (!server_) return;
    CameraState state = CameraState::Off;
    if (graph_.Running())
        state = CameraState::Running;
    else if (watch_.Awaiting())
        state = CameraState::Absent;
    else if (watch_.Lost())
        state = CameraState::Lost;
    server_->SetCamera(cameraName_(), state, formatText(graph_.Pipeline()));
}

void WebAdapter::SnapshotSaved(const InfoImage& image) {
    if (!server_) return;
    // The window's snapshot hands over no bytes: the file just written holds them, the same
    // bytes as every image of the snapshot.
    QFile file(FilePath(image.path));
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray jpeg = file.readAll();
    server_->PublishSnapshot(jpeg, SnapshotInfo{QDateTime::currentDateTime(), FilePath(image.path),
                                                jpeg.size(), image.width, image.height});
    tellCamera();
}
