#include "web/shared_frame.h"

#include <memory>

namespace {
void releaseArray(gpointer array) { std::unique_ptr<QByteArray>(static_cast<QByteArray*>(array)); }

SharedBytes staticBytes(const char* text) {
    return SharedBytes::Adopt(g_bytes_new_static(text, std::char_traits<char>::length(text)));
}

// The part's header. The boundary follows the JPEG at once: a browser shows a part only once
// the next boundary has arrived, so a boundary held back until the next frame would show
// every frame one frame late.
QByteArray partHeader(qsizetype jpegSize) {
    return QByteArrayLiteral("Content-Type: image/jpeg\r\nContent-Length: ") +
           QByteArray::number(jpegSize) + QByteArrayLiteral("\r\n\r\n");
}
constexpr QByteArrayView kPartClosing = "\r\n--zornikframe\r\n";

// The part for the JPEG, and where in it the JPEG starts.
SharedBytes makePart(QByteArrayView jpeg, gsize* jpegOffset) {
    const QByteArray header = partHeader(jpeg.size());
    QByteArray part;
    part.reserve(header.size() + jpeg.size() + kPartClosing.size());
    part.append(header).append(jpeg).append(kPartClosing);
    *jpegOffset = static_cast<gsize>(header.size());
    return BytesOf(part);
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

SharedFrame MakeSharedFrame(const QByteArray& jpeg) { return {BytesOf(jpeg), {}}; }

SharedFrame MakeStreamFrame(QByteArrayView jpeg) {
    SharedFrame frame;
    gsize offset = 0;
    frame.part = makePart(jpeg, &offset);
    frame.jpeg = SharedBytes::Adopt(
        g_bytes_new_from_bytes(frame.part.get(), offset, static_cast<gsize>(jpeg.size())));
    return frame;
}

SharedFrame WithPart(const SharedFrame& frame) {
    if (frame.part || !frame.jpeg) return frame;
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(frame.jpeg.get(), &size));
    gsize offset = 0;
    return {frame.jpeg, makePart(QByteArrayView(data, static_cast<qsizetype>(size)), &offset)};
}

SharedBytes StreamOpening() { return staticBytes("--zornikframe\r\n"); }
