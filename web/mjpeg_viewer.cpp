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
}

MjpegViewer::~MjpegViewer() {
    g_signal_handlers_disconnect_by_data(msg_, this);
    g_object_unref(msg_);
}

void MjpegViewer::Offer(const SharedFrame& frame) {
    if (over_) return;
    if (chunksInFlight_ > 0) {
        waiting_ = frame;
        return;
    }
    send(frame);
}

void MjpegViewer::send(const SharedFrame& frame) {
    SoupMessageBody* body = bodyOf(msg_);
    const SharedBytes closing = PartClosing();
    soup_message_body_append_bytes(body, frame.partHeader.get());
    soup_message_body_append_bytes(body, frame.jpeg.get());
    soup_message_body_append_bytes(body, closing.get());
    chunksInFlight_ = 3;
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
    viewer->ended_(viewer);
}
