#include "web/mjpeg_viewer.h"

namespace {
SoupMessageBody* bodyOf(SoupServerMessage* msg) {
    return soup_server_message_get_response_body(msg);
}
}  // namespace

MjpegViewer::MjpegViewer(SoupServerMessage* msg, std::function<void(MjpegViewer*)> ended)
    : msg_(SOUP_SERVER_MESSAGE(g_object_ref(msg))), ended_(std::move(ended)) {
    // Written chunks are dropped from the body at once: it never holds more than is in flight.
    soup_message_body_set_accumulate(bodyOf(msg_), FALSE);
    g_signal_connect(msg_, "wrote-chunk", G_CALLBACK(onWroteChunk), this);
    g_signal_connect(msg_, "finished", G_CALLBACK(onFinished), this);
    const SharedBytes opening = StreamOpening();
    soup_message_body_append_bytes(bodyOf(msg_), opening.get());
    chunksInFlight_ = 1;
    inFlightSince_ = g_get_monotonic_time();
}

MjpegViewer::~MjpegViewer() {
    g_signal_handlers_disconnect_by_data(msg_, this);
    g_object_unref(msg_);
}

void MjpegViewer::Offer(const SharedFrame& frame) {
    // The same frame may be offered twice: at the start and by the delivery that announced it.
    // The reference held keeps its buffer, so a later frame cannot come at the same address.
    if (over_ || ending_ || frame.part.get() == lastOffered_.get()) return;
    lastOffered_ = frame.part;
    if (chunksInFlight_ > 0) {
        waiting_ = frame;
        return;
    }
    send(frame);
}

void MjpegViewer::send(const SharedFrame& frame) {
    // Header, JPEG and closing boundary in one buffer: one write, one wake-up of the reader.
    soup_message_body_append_bytes(bodyOf(msg_), frame.part.get());
    chunksInFlight_ = 1;
    inFlightSince_ = g_get_monotonic_time();
    soup_server_message_unpause(msg_);
}

void MjpegViewer::Check(gint64 now, gint64 timeout) {
    if (over_ || ending_) return;
    GSocket* socket = soup_server_message_get_socket(msg_);
    if (!socket) return;
    // A frame that has not gone out in the time: the viewer does not read.
    if (chunksInFlight_ > 0 && now - inFlightSince_ > timeout) {
        end(socket);
        return;
    }
    // A viewer sends nothing after its request: anything readable is its leaving (or a
    // request the stream does not take). While idle the server does not look at the
    // connection, so without this a viewer that left would count until the next frame.
    if (g_socket_condition_check(socket, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR)))
        end(socket);
}

void MjpegViewer::end(GSocket* socket) {
    ending_ = true;
    waiting_ = SharedFrame{};
    lastOffered_ = SharedBytes{};
    // A write waiting on the connection fails at once; an idle response ends its body.
    g_socket_shutdown(socket, TRUE, TRUE, nullptr);
    soup_message_body_complete(bodyOf(msg_));
    soup_server_message_unpause(msg_);
}

void MjpegViewer::onWroteChunk(SoupServerMessage*, gpointer self) {
    auto* viewer = static_cast<MjpegViewer*>(self);
    if (--viewer->chunksInFlight_ > 0 || !viewer->waiting_) return;
    const SharedFrame next = std::exchange(viewer->waiting_, SharedFrame{});
    viewer->send(next);
}

void MjpegViewer::onFinished(SoupServerMessage*, gpointer self) {
    auto* viewer = static_cast<MjpegViewer*>(self);
    if (viewer->over_) return;
    viewer->over_ = true;
    viewer->waiting_ = SharedFrame{};
    viewer->lastOffered_ = SharedBytes{};
    viewer->ended_(viewer);
}
