#include "station/web_output.h"

#include <gst/gst.h>

#include "capture/gst_handle.h"
#include "common/errors.h"
#include "station/station.h"
#include "web/web_server.h"

namespace {
CameraState stateOf(Camera::State state) {
    switch (state) {
        case Camera::State::Running:
            return CameraState::Running;
        case Camera::State::Lost:
            return CameraState::Lost;
        case Camera::State::Absent:
            return CameraState::Absent;
        case Camera::State::Off:
            break;
    }
    return CameraState::Off;
}

// The camera's negotiated format as the program names formats: "MJPG 1920x1080", "YUY2
// 640x480"; empty before the camera ran.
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
                int width = 0, height = 0;
                gst_structure_get_int(s, "width", &width);
                gst_structure_get_int(s, "height", &height);
                const char* format = gst_structure_get_string(s, "format");
                const bool jpeg = gst_structure_has_name(s, "image/jpeg");
                text = QStringLiteral("%1 %2x%3")
                           .arg(jpeg ? QStringLiteral("MJPG")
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

bool sameSettings(const WebSettings& a, const WebSettings& b) {
    return a.Port == b.Port && a.Address == b.Address && a.User == b.User &&
           a.PasswordHash == b.PasswordHash && a.Certificate == b.Certificate && a.Key == b.Key &&
           a.LiveFps == b.LiveFps;
}

// A frame as the camera sent it is a JPEG when it starts with a JPEG marker.
bool isJpeg(const std::uint8_t* buffer, std::size_t length) {
    return length > 3 && buffer[0] == 0xFF && buffer[1] == 0xD8 && buffer[2] == 0xFF;
}
}  // namespace

WebOutput::WebOutput(Station& station, std::shared_ptr<const StatusSections> sections)
    : station_(station), sections_(std::move(sections)) {
    // The settings are loaded after the outputs are made: the server follows them from the
    // first turn of the event loop, or the first snapshot if that comes sooner.
    QTimer::singleShot(0, this, [this] { follow(); });
    connect(&station_, &Station::cameraStateChanged, this, [this] {
        follow();
        tellCamera();
    });
    errorsTimer_.setInterval(2000);
    connect(&errorsTimer_, &QTimer::timeout, this, [this] {
        follow();
        if (server_) server_->SetErrors(station_.ActiveFailures());
    });
    errorsTimer_.start();
}

WebOutput::~WebOutput() {
    // The camera's streaming thread lets go of the server before it stops.
    station_.TheCamera().Graph().SetOnBuffer(nullptr);
}

void WebOutput::follow() {
    const WebSettings& wanted = station_.Settings().Web;
    if (settled_ && sameSettings(wanted, settings_)) return;
    settled_ = true;
    settings_ = wanted;
    station_.TheCamera().Graph().SetOnBuffer(nullptr);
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
    auto server = std::make_shared<WebServer>(config, sections_);
    const QString problem = server->Start();
    if (!problem.isEmpty()) {
        // Once per configuration: the same settings are not tried again.
        station_.Reports().ReportEvent(problem);
        return;
    }
    server_ = server;
    if (const auto last = station_.LastSnapshot()) SnapshotSaved(*last);
    tellCamera();
    server_->SetErrors(station_.ActiveFailures());
    // Live frames, on the camera's streaming thread: only while somebody watches, at the rate
    // asked for; a JPEG as the camera sent it, a raw frame decoded for the encoder.
    const FilterGraph& graph = station_.TheCamera().Graph();
    station_.TheCamera().Graph().SetOnBuffer(
        [server, &graph](double, const std::uint8_t* buffer, std::size_t length) {
            if (!server->WantsLiveFrame()) return;
            if (isJpeg(buffer, length)) {
                server->PublishLiveJpeg(QByteArrayView(buffer, static_cast<qsizetype>(length)));
                return;
            }
            Bitmap frame;
            if (graph.GrabFrame(frame, buffer, length)) server->PublishLiveFrame(frame);
        });
}

void WebOutput::tellCamera() {
    if (!server_) return;
    QString name;
    try {
        name = station_.CameraName(station_.Settings().CameraIndex);
    } catch (const ZornikError&) {
        // No device list yet, or the camera not in it: unnamed.
    }
    server_->SetCamera(name, stateOf(station_.CameraState()),
                       formatText(station_.TheCamera().Graph().Pipeline()));
}

void WebOutput::SnapshotSaved(const SavedSnapshot& snapshot) {
    follow();
    if (!server_) return;
    SnapshotInfo info;
    info.time = snapshot.time;
    info.width = snapshot.width;
    info.height = snapshot.height;
    if (!snapshot.images.empty()) info.file = snapshot.images.front().path;
    server_->PublishSnapshot(snapshot.jpeg, info);
    server_->SetErrors(station_.ActiveFailures());
}
