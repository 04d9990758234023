#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <thread>

#include "common/bitmap.h"
#include "web/station_status.h"
#include "web/status_sections.h"
#include "web/web_config.h"

// The program's HTTP server: the latest snapshot (/latest.jpg), the snapshots as a stream
// (/stream.mjpg), the camera's live picture (/live.mjpg), the station's state (/status.json)
// and a status page (/). It runs on a thread of its own with its own GLib main context, so
// neither a busy caller nor the caller's event loop can hold it up, and it holds every frame
// once, shared by all its viewers.
//
// The Publish and Set calls may come from any thread; each takes a short lock and returns.
class WebServer {
  public:
    // A port that tests use: any free one, see Port().
    static constexpr int kAnyPort = -1;

    // sections: the objects other outputs add to /status.json, read at each request; may be
    // null.
    explicit WebServer(WebConfig config, std::shared_ptr<const StatusSections> sections = nullptr);
    ~WebServer();  // stops the server: every connection is closed
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Listens as configured. Empty when the server listens or is off (port 0); otherwise
    // what kept it from listening (the port in use, a certificate that cannot be read), for
    // the caller to report; the server then stays off.
    QString Start();
    bool Listening() const { return listening_; }
    int Port() const { return port_; }  // the port listened on, once listening

    // A snapshot as saved: its JPEG bytes (shared, not copied) and what the status tells of it.
    void PublishSnapshot(const QByteArray& jpeg, const SnapshotInfo& info);
    // The camera's live picture: a frame that is a JPEG already (an MJPG camera's; copied once,
    // into the stream's part), or a raw frame, encoded here at quality 80. Call only when
    // WantsLiveFrame() said yes.
    void PublishLiveJpeg(QByteArrayView jpeg);
    void PublishLiveFrame(const Bitmap& frame);
    // Whether somebody watches /live.mjpg and the next live frame is due at the configured
    // rate: a yes counts as the frame being taken. Without viewers it stays false, so the camera
    // side never encodes a frame that nobody sees.
    bool WantsLiveFrame();

    void SetCamera(const QString& name, CameraState state, const QString& format);
    void SetErrors(const QStringList& errors);

    int StreamViewers() const { return streamViewers_; }
    int LiveViewers() const { return liveViewers_; }

  private:
    class Loop;

    void run(std::shared_ptr<struct StartResult> result);
    void wake();

    const WebConfig config_;
    const std::shared_ptr<const StatusSections> sections_;
    std::unique_ptr<struct SharedState> shared_;
    std::unique_ptr<Loop> loop_;  // made and used on the server's thread only
    std::thread thread_;
    struct _GMainContext* context_ = nullptr;
    std::atomic<bool> stopping_ = false;
    std::atomic<bool> listening_ = false;
    std::atomic<int> port_ = 0;
    std::atomic<int> streamViewers_ = 0;
    std::atomic<int> liveViewers_ = 0;
    std::atomic<long long> lastLiveNs_ = 0;

    friend class Loop;
};
