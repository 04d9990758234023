#include "snapshot/stamp.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "snapshot/bitmap_image.h"

namespace {
QFont stampFont(int pixelSize) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

int autoPixelSize(int frameWidth, int frameHeight, const QString& text, int dpi) {
    const int least = StampPixelSize(dpi);
    // The digits' height grows with the pixel size; measure it once at a large size.
    constexpr int probe = 200;
    const QFontMetricsF probeMetrics(stampFont(probe));
    const double digitShare =
        probeMetrics.tightBoundingRect(QStringLiteral("0123456789")).height() / probe;
    int size = static_cast<int>(std::lround(StampAutoShare * frameHeight / digitShare));
    // Never wider than the frame: shrink until the advance fits.
    auto advance = [&](int px) { return QFontMetrics(stampFont(px)).horizontalAdvance(text); };
    if (const int wide = advance(size); wide > frameWidth && wide > 0)
        size = static_cast<int>(static_cast<long long>(size) * frameWidth / wide);
    while (size > least && advance(size) > frameWidth) --size;
    return std::max(least, size);
}
}  // namespace

int StampPixelSize(int dpi) { return static_cast<int>(std::lround(8.0 * dpi / 72.0)); }

int StampFontPixelSize(int size, int frameWidth, int frameHeight, const QString& text, int dpi) {
    if (size == StampSizeAuto) return autoPixelSize(frameWidth, frameHeight, text, dpi);
    return size > 0 ? size : StampPixelSize(dpi);
}

void DrawStamp(Bitmap& bmp, const QString& text, int dpi, int size) {
    if (bmp.empty()) return;
    QImage surface = BitmapImage(bmp);  // the painter draws straight into the picture

    const QFont font = stampFont(StampFontPixelSize(size, bmp.width, bmp.height, text, dpi));
    const QFontMetrics metrics(font);

    QPainter painter(&surface);
    painter.fillRect(0, 0, metrics.horizontalAdvance(text), metrics.height(), Qt::black);
    painter.setFont(font);
    painter.setPen(QColor(0, 255, 0));
    painter.drawText(0, metrics.ascent(), text);
}
