#include "web/web_server.h"

#include <libsoup/soup.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cerrno>
#include <chrono>
#include <future>
#include <list>
#include <vector>

#include "snapshot/jpeg_compress.h"
#include "web/basic_auth.h"
#include "web/glib_handles.h"
#include "web/mjpeg_viewer.h"
#include "web/routes.h"
#include "web/shared_state.h"
#include "web/status_page.h"

namespace {
constexpr int kLiveQuality = 80;

// Serving is extra work beside the snapshots: when the processors are contended, the server's
// thread yields to them. Linux keeps a nice value for each thread, so only this one is lowered.
// A named thread can be told apart in top and in /proc.
void becomeBackgroundThread() {
    pthread_setname_np(pthread_self(), "zornik-web");
    constexpr int kServerNice = 10;
    const pid_t self = gettid();
    errno = 0;
    const int now = getpriority(PRIO_PROCESS, id_t(self));
    if (errno == 0 && now < kServerNice) setpriority(PRIO_PROCESS, id_t(self), kServerNice);
}

long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

struct StartResult {
    std::promise<QString> problem;
};

// Everything that lives on the server's thread: the server, its authentication and the
// stream viewers.
class WebServer::Loop {
  public:
    explicit Loop(WebServer& owner) : owner_(owner) {}
    ~Loop() {
        // The viewers go before the server that holds their messages.
        streams_.clear();
        lives_.clear();
        ended_.clear();
        if (dropSource_) g_source_destroy(dropSource_.get());
        if (checkSource_) g_source_destroy(checkSource_.get());
        if (server_) soup_server_disconnect(server_.get());
    }

    QString Listen();
    void Deliver();

  private:
    using Viewers = std::list<std::unique_ptr<MjpegViewer>>;

    static void onRequestStarted(SoupServer*, SoupServerMessage* msg, gpointer self);
    static void onRequest(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*,
                          gpointer self);
    static gboolean dropEnded(gpointer self);
    static gboolean checkViewers(gpointer self);
    void answer(SoupServerMessage* msg, const char* path);
    void startStream(SoupServerMessage* msg, Viewers& viewers, std::atomic<int>& count,
                     const SharedFrame& first);
    const SharedFrame& withPart(const SharedFrame& frame);

    WebServer& owner_;
    GObjectPtr<SoupServer> server_;
    std::unique_ptr<BasicAuth> auth_;
    SharedBytes page_;
    Viewers streams_;
    Viewers lives_;
    SharedFrame partMade_;  // the last snapshot whose part was made for the stream viewers
    // Viewers whose response is over, destroyed outside the signal that told it.
    std::vector<std::unique_ptr<MjpegViewer>> ended_;
    GSourcePtr dropSource_;  // attached while ended_ holds viewers
    GSourcePtr checkSource_;
};

QString WebServer::Loop::Listen() {
    const WebConfig& config = owner_.config_;
    GObjectPtr<GTlsCertificate> certificate;
    const bool tls = !config.certificate.isEmpty() || !config.key.isEmpty();
    if (tls) {
        GError* error = nullptr;
        certificate.reset(
            g_tls_certificate_new_from_files(config.certificate.toLocal8Bit().constData(),
                                             config.key.toLocal8Bit().constData(), &error));
        if (!certificate) {
            const GErrorPtr owned(error);
            return QCoreApplication::translate(
                       "Web", "Webový server nemůže použít certifikát %1 s klíčem %2: %3")
                .arg(config.certificate, config.key,
                     QString::fromUtf8(error ? error->message : "?"));
        }
    }
    server_.reset(SOUP_SERVER(g_object_new(SOUP_TYPE_SERVER, "server-header", "Zornik",
                                           "tls-certificate", certificate.get(), nullptr)));
    if (!config.user.isEmpty() || !config.passwordHash.isEmpty()) {
        auth_ = std::make_unique<BasicAuth>(config.user, config.passwordHash);
        soup_server_add_auth_domain(server_.get(), auth_->Domain());
    }
    g_signal_connect(server_.get(), "request-started", G_CALLBACK(onRequestStarted), this);
    soup_server_add_handler(server_.get(), nullptr, onRequest, this, nullptr);
    page_ = BytesOf(StatusPageHtml());
    checkSource_.reset(g_timeout_source_new_seconds(1));
    g_source_set_callback(checkSource_.get(), checkViewers, this, nullptr);
    g_source_attach(checkSource_.get(), owner_.context_);

    GInetAddress* address = g_inet_address_new_from_string(config.address.toUtf8().constData());
    if (!address)
        return QCoreApplication::translate(
                   "Web",
                   "Webový server nemůže naslouchat na adrese %1: není to adresa IPv4 ani IPv6.")
            .arg(config.address);
    const int port = config.port == kAnyPort ? 0 : config.port;
    GObjectPtr<GSocketAddress> socketAddress(
        g_inet_socket_address_new(address, static_cast<guint16>(port)));
    g_object_unref(address);
    GError* error = nullptr;
    const auto options = tls ? SOUP_SERVER_LISTEN_HTTPS : static_cast<SoupServerListenOptions>(0);
    if (!soup_server_listen(server_.get(), socketAddress.get(), options, &error)) {
        const GErrorPtr owned(error);
        return QCoreApplication::translate("Web",
                                           "Webový server nemůže naslouchat na %1, port %2: %3")
            .arg(config.address)
            .arg(config.port)
            .arg(QString::fromUtf8(error->message));
    }
    GSList* uris = soup_server_get_uris(server_.get());
    if (uris) owner_.port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    return {};
}

void WebServer::Loop::onRequestStarted(SoupServer*, SoupServerMessage* msg, gpointer self) {
    auto* loop = static_cast<Loop*>(self);
    // A request or a viewer that keeps the connection waiting this long loses it: a slow
    // sender, a client that never reads, an idle connection kept alive.
    if (GSocket* socket = soup_server_message_get_socket(msg))
        g_socket_set_timeout(socket, static_cast<guint>(loop->owner_.config_.ioTimeoutSeconds));
    // No route takes a body: whatever a client sends is read and dropped, never collected.
    soup_message_body_set_accumulate(soup_server_message_get_request_body(msg), FALSE);
}

void WebServer::Loop::onRequest(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*,
                                gpointer self) {
    static_cast<Loop*>(self)->answer(msg, path);
}

void WebServer::Loop::answer(SoupServerMessage* msg, const char* path) {
    SetCommonHeaders(msg);
    const char* method = soup_server_message_get_method(msg);
    if (method != SOUP_METHOD_GET && method != SOUP_METHOD_HEAD) {
        soup_message_headers_replace(soup_server_message_get_response_headers(msg), "Allow",
                                     "GET, HEAD");
        AnswerText(msg, SOUP_STATUS_METHOD_NOT_ALLOWED, "Only GET and HEAD\n");
        return;
    }
    const QByteArray route(path ? path : "");
    SharedState& shared = *owner_.shared_;
    if (route == "/latest.jpg") {
        SnapshotView view;
        {
            const std::lock_guard lock(shared.mutex);
            view = {shared.snapshot, shared.etag, shared.savedAt};
        }
        AnswerLatest(msg, view);
    } else if (route == "/status.json") {
        StationStatus status;
        {
            const std::lock_guard lock(shared.mutex);
            status = shared.status;
        }
        if (owner_.sections_) status.sections = owner_.sections_->All();
        AnswerStatus(msg, StatusJson(status, owner_.streamViewers_, owner_.liveViewers_));
    } else if (route == "/") {
        AnswerPage(msg, page_);
    } else if (route == "/stream.mjpg") {
        SharedFrame first;
        {
            const std::lock_guard lock(shared.mutex);
            first = shared.snapshot;
        }
        startStream(msg, streams_, owner_.streamViewers_, first);
    } else if (route == "/live.mjpg" && owner_.config_.liveFps > 0) {
        startStream(msg, lives_, owner_.liveViewers_, SharedFrame{});
    } else {
        AnswerText(msg, SOUP_STATUS_NOT_FOUND, "Not found\n");
    }
}

void WebServer::Loop::startStream(SoupServerMessage* msg, Viewers& viewers, std::atomic<int>& count,
                                  const SharedFrame& first) {
    if (static_cast<int>(streams_.size() + lives_.size()) >= owner_.config_.maxViewers) {
        soup_message_headers_replace(soup_server_message_get_response_headers(msg), "Retry-After",
                                     "10");
        AnswerText(msg, SOUP_STATUS_SERVICE_UNAVAILABLE, "Too many viewers\n");
        return;
    }
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
    soup_server_message_set_status(msg, SOUP_STATUS_OK, nullptr);
    soup_message_headers_set_content_type(headers, "multipart/x-mixed-replace;boundary=zornikframe",
                                          nullptr);
    if (soup_server_message_get_method(msg) == SOUP_METHOD_HEAD) return;
    // The stream ends when the connection does.
    soup_message_headers_set_encoding(headers, SOUP_ENCODING_EOF);
    auto viewer = std::make_unique<MjpegViewer>(msg, [this, &viewers, &count](MjpegViewer* over) {
        for (auto it = viewers.begin(); it != viewers.end(); ++it) {
            if (it->get() != over) continue;
            ended_.push_back(std::move(*it));
            viewers.erase(it);
            --count;
            if (!dropSource_) {
                dropSource_.reset(g_idle_source_new());
                g_source_set_callback(dropSource_.get(), dropEnded, this, nullptr);
                g_source_attach(dropSource_.get(), owner_.context_);
            }
            return;
        }
    });
    if (first) viewer->Offer(withPart(first));
    viewers.push_back(std::move(viewer));
    ++count;
}

// Snapshots come without their part: it is made here, off the saving thread, once per
// snapshot and only when a stream viewer wants it.
const SharedFrame& WebServer::Loop::withPart(const SharedFrame& frame) {
    if (frame.part) return frame;
    // partMade_ holds its JPEG, so another snapshot cannot come at the same address.
    if (partMade_.jpeg.get() != frame.jpeg.get()) partMade_ = WithPart(frame);
    return partMade_;
}

gboolean WebServer::Loop::dropEnded(gpointer self) {
    auto* loop = static_cast<Loop*>(self);
    loop->ended_.clear();
    loop->dropSource_.reset();
    return G_SOURCE_REMOVE;
}

gboolean WebServer::Loop::checkViewers(gpointer self) {
    auto* loop = static_cast<Loop*>(self);
    const gint64 now = g_get_monotonic_time();
    const gint64 timeout = gint64{loop->owner_.config_.ioTimeoutSeconds} * G_USEC_PER_SEC;
    // A viewer may end (and leave its list) while checked: each list is walked on a copy.
    for (Viewers* viewers : {&loop->streams_, &loop->lives_}) {
        std::vector<MjpegViewer*> current;
        for (const auto& viewer : *viewers) current.push_back(viewer.get());
        for (MjpegViewer* viewer : current) viewer->Check(now, timeout);
    }
    return G_SOURCE_CONTINUE;
}

void WebServer::Loop::Deliver() {
    SharedState& shared = *owner_.shared_;
    SharedFrame snapshot;
    SharedFrame live;
    {
        const std::lock_guard lock(shared.mutex);
        shared.wakeQueued = false;
        if (std::exchange(shared.snapshotNew, false)) snapshot = shared.snapshot;
        if (std::exchange(shared.liveNew, false)) live = shared.live;
    }
    if (snapshot && !streams_.empty()) {
        const SharedFrame& frame = withPart(snapshot);
        for (const auto& viewer : streams_) viewer->Offer(frame);
    }
    if (live)
        for (const auto& viewer : lives_) viewer->Offer(live);
}

WebServer::WebServer(WebConfig config, std::shared_ptr<const StatusSections> sections)
    : config_(std::move(config)),
      sections_(std::move(sections)),
      shared_(std::make_unique<SharedState>()) {}

WebServer::~WebServer() {
    if (thread_.joinable()) {
        // A flag and a wake-up rather than g_main_loop_quit, which is lost when it comes
        // before the loop has begun to run (a server ended right after its start).
        stopping_ = true;
        g_main_context_wakeup(context_);
        thread_.join();
    }
    if (context_) g_main_context_unref(context_);
}

QString WebServer::Start() {
    if (config_.port == 0 || thread_.joinable()) return {};
    context_ = g_main_context_new();
    auto result = std::make_shared<StartResult>();
    std::future<QString> problem = result->problem.get_future();
    thread_ = std::thread([this, result] { run(result); });
    QString text = problem.get();
    if (!text.isEmpty()) {
        thread_.join();
        return text;
    }
    listening_ = true;
    return {};
}

void WebServer::run(std::shared_ptr<StartResult> result) {
    becomeBackgroundThread();
    g_main_context_push_thread_default(context_);
    loop_ = std::make_unique<Loop>(*this);
    const QString problem = loop_->Listen();
    result->problem.set_value(problem);
    if (problem.isEmpty())
        while (!stopping_) g_main_context_iteration(context_, TRUE);
    loop_.reset();
    // Whatever the closed connections left queued runs down here, on this thread.
    while (g_main_context_iteration(context_, FALSE)) {
    }
    g_main_context_pop_thread_default(context_);
}

void WebServer::wake() {
    // Called with the lock held; one delivery at a time is on its way.
    if (shared_->wakeQueued || !context_) return;
    shared_->wakeQueued = true;
    g_main_context_invoke_full(
        context_, G_PRIORITY_DEFAULT,
        [](gpointer self) {
            auto* server = static_cast<WebServer*>(self);
            if (server->loop_) server->loop_->Deliver();
            return G_SOURCE_REMOVE;
        },
        this, nullptr);
}

void WebServer::PublishSnapshot(const QByteArray& jpeg, const SnapshotInfo& info) {
    SharedFrame frame = MakeSharedFrame(jpeg);
    const std::lock_guard lock(shared_->mutex);
    StationStatus& status = shared_->status;
    ++status.snapshots;
    status.lastSnapshot = info;
    status.lastSnapshot->bytes = jpeg.size();
    shared_->snapshot = std::move(frame);
    shared_->savedAt = info.time;
    // Unique across restarts of the program too: the time goes into the tag.
    shared_->etag = '"' + QByteArray::number(info.time.toMSecsSinceEpoch(), 36) + '-' +
                    QByteArray::number(static_cast<qulonglong>(status.snapshots), 36) + '"';
    shared_->snapshotNew = true;
    wake();
}

bool WebServer::WantsLiveFrame() {
    if (liveViewers_ == 0 || config_.liveFps <= 0) return false;
    const long long now = nowNs();
    const long long period = 1'000'000'000LL / config_.liveFps;
    long long last = lastLiveNs_;
    // Frames a little early still count, so a camera at exactly the rate is not halved.
    while (now - last >= period - period / 10) {
        if (lastLiveNs_.compare_exchange_weak(last, now)) return true;
    }
    return false;
}

void WebServer::PublishLiveJpeg(QByteArrayView jpeg) {
    SharedFrame frame = MakeStreamFrame(jpeg);
    const std::lock_guard lock(shared_->mutex);
    shared_->live = std::move(frame);
    shared_->liveNew = true;
    wake();
}

void WebServer::PublishLiveFrame(const Bitmap& frame) {
    const std::vector<std::uint8_t> jpeg = EncodeJpeg(frame, kLiveQuality);
    PublishLiveJpeg(QByteArrayView(jpeg.data(), static_cast<qsizetype>(jpeg.size())));
}

void WebServer::SetCamera(const QString& name, CameraState state, const QString& format) {
    const std::lock_guard lock(shared_->mutex);
    shared_->status.cameraName = name;
    shared_->status.cameraState = state;
    shared_->status.cameraFormat = format;
}

void WebServer::SetErrors(const QStringList& errors) {
    const std::lock_guard lock(shared_->mutex);
    shared_->status.errors = errors;
}
