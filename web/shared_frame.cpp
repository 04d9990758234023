#include "web/shared_frame.h"

#include <memory>

namespace {
void releaseArray(gpointer array) { std::unique_ptr<QByteArray>(static_cast<QByteArray*>(array)); }

SharedBytes staticBytes(const char* text) {
    return SharedBytes::Adopt(g_bytes_new_static(text, std::char_traits<char>::length(text)));
}
}  // namespace

SharedBytes BytesOf(const QByteArray& data) {
    // The GBytes holds its own QByteArray: a reference to the same buffer, released with it.
    auto keeper = std::make_unique<QByteArray>(data);
    const char* bytes = keeper->constData();
    const auto size = static_cast<gsize>(keeper->size());
    return SharedBytes::Adopt(
        g_bytes_new_with_free_func(bytes, size, releaseArray, keeper.release()));
}

SharedFrame MakeSharedFrame(const QByteArray& jpeg) {
    SharedFrame frame;
    frame.jpeg = BytesOf(jpeg);
    frame.partHeader = BytesOf(QByteArrayLiteral("Content-Type: image/jpeg\r\nContent-Length: ") +
                               QByteArray::number(jpeg.size()) + QByteArrayLiteral("\r\n\r\n"));
    return frame;
}

SharedBytes StreamOpening() { return staticBytes("--zornikframe\r\n"); }
// The boundary goes out right after the JPEG: a browser shows a part only once the next
// boundary has arrived, so a boundary held back until the next frame would show every frame
// one frame late.
SharedBytes PartClosing() { return staticBytes("\r\n--zornikframe\r\n"); }
