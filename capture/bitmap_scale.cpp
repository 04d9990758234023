#include "capture/bitmap_scale.h"

void ScaleToImage(const Bitmap& frame, QSize size, QImage& out) {
    const int w = frame.width;
    const int h = frame.height;
    if (!size.isValid() || size.isEmpty()) size = QSize(w, h);
    if (out.size() != size || out.format() != QImage::Format_RGB32)
        out = QImage(size, QImage::Format_RGB32);
    const int outW = size.width();
    const int outH = size.height();
    for (int y = 0; y < outH; ++y) {
        const std::uint8_t* srcRow =
            frame.row(static_cast<int>((2 * y + 1) * qint64(h) / (2 * outH)));
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < outW; ++x) {
            const std::uint8_t* p = srcRow + ((2 * x + 1) * qint64(w) / (2 * outW)) * 3;
            dst[x] = qRgb(p[2], p[1], p[0]);
        }
    }
}
