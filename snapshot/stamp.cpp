#include "stamp.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <cmath>

#include "bitmap_image.h"

int StampPixelSize(int dpi) { return static_cast<int>(std::lround(8.0 * dpi / 72.0)); }

void DrawStamp(Bitmap& bmp, const QString& text, int dpi) {
    if (bmp.empty()) return;
    QImage surface = BitmapImage(bmp);  // the painter draws straight into the picture

    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(StampPixelSize(dpi));
    font.setBold(true);
    const QFontMetrics metrics(font);

    QPainter painter(&surface);
    painter.fillRect(0, 0, metrics.horizontalAdvance(text), metrics.height(), Qt::black);
    painter.setFont(font);
    painter.setPen(QColor(0, 255, 0));
    painter.drawText(0, metrics.ascent(), text);
}
