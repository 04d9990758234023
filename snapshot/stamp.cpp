/*
 * Paints text into a bitmap in place, after working out a font size for it. Both DrawStamp
 * overloads get that size from StampFontPixelSize, which leaves the automatic case to
 * autoPixelSize; measuring and painting share stampFont, so the measured box matches the drawn
 * text. The overload with a look hands plain one-line text at the top left to the simpler one.
 */
#include "snapshot/stamp.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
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
    // With digits 0.72 of the pixel size tall, a 1080-row frame wants 27 rows of digits: 27 / 0.72
    // = 37.5, so size 38.
    int size = static_cast<int>(std::lround(StampAutoShare * frameHeight / digitShare));
    // Never wider than the frame: shrink until the advance fits.
    auto advance = [&](int px) { return QFontMetrics(stampFont(px)).horizontalAdvance(text); };
    // Width is nearly proportional to size, so one division lands close: size 38 at 800 pixels on
    // a 640 frame gives 30. The loop below then corrects what rounding of the advances leaves
    // over.
    if (const int wide = advance(size); wide > frameWidth && wide > 0)
        size = static_cast<int>(static_cast<long long>(size) * frameWidth / wide);
    while (size > least && advance(size) > frameWidth) --size;
    return std::max(least, size);
}
}  // namespace

// At 96 dpi 8 * 96 / 72 = 10.67, so 11 pixels; at 120 dpi 13.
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
    // drawText takes the baseline, so the ascent puts the top of the font's cell on row 0, inside
    // the box.
    painter.drawText(0, metrics.ascent(), text);
}

void DrawStamp(Bitmap& bmp, const QString& text, int dpi, const StampLook& look) {
    const bool plain = look.place == StampPlace::TopLeft && !look.outline;
    if (plain && !text.contains(u'\n')) return DrawStamp(bmp, text, dpi, look.size);
    if (bmp.empty()) return;
    QImage surface = BitmapImage(bmp);

    const QStringList lines = text.split(u'\n');
    QString widest;
    // Starting at -1 lets even an empty first line count as the widest.
    int widestAdvance = -1;
    {
        // The automatic size fits the widest line at the size-0 font.
        const QFontMetrics probe(stampFont(StampPixelSize(dpi)));
        for (const QString& line : lines)
            if (const int a = probe.horizontalAdvance(line); a > widestAdvance) {
                widestAdvance = a;
                widest = line;
            }
    }
    const QFont font = stampFont(StampFontPixelSize(look.size, bmp.width, bmp.height, widest, dpi));
    const QFontMetrics metrics(font);
    int textWidth = 0;
    // Measured again at the final font, because the widest line at the probe size need not be the
    // widest here.
    for (const QString& line : lines)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    const int lineHeight = metrics.height();
    const int boxHeight = lineHeight * static_cast<int>(lines.size());
    const bool band = look.place == StampPlace::Top || look.place == StampPlace::Bottom;
    const bool right = look.place == StampPlace::TopRight || look.place == StampPlace::BottomRight;
    const bool bottom = look.place == StampPlace::BottomLeft ||
                        look.place == StampPlace::BottomRight || look.place == StampPlace::Bottom;
    const int boxWidth = band ? bmp.width : textWidth;
    // Never before the frame's start: a text too large for it keeps its beginning in view.
    const int boxX = right ? std::max(0, bmp.width - boxWidth) : 0;
    const int boxY = bottom ? std::max(0, bmp.height - boxHeight) : 0;

    QPainter painter(&surface);
    if (!look.outline) painter.fillRect(boxX, boxY, boxWidth, boxHeight, Qt::black);
    painter.setFont(font);
    // At least 1, as it is also the step of the outline loops, which would never end with 0. A
    // 38-pixel font gives 3.
    const int thickness = std::max(1, font.pixelSize() / 12);
    for (int i = 0; i < lines.size(); ++i) {
        const int advance = metrics.horizontalAdvance(lines[i]);
        int x = boxX;
        if (band)
            x = std::max(0, (bmp.width - advance) / 2);
        else if (right)
            x = std::max(0, boxX + boxWidth - advance);
        const int y = boxY + i * lineHeight + metrics.ascent();
        if (look.outline) {
            painter.setPen(Qt::black);
            // Each axis takes -thickness, 0 and thickness: eight black copies around the text's
            // own position.
            for (int dy = -thickness; dy <= thickness; dy += thickness)
                for (int dx = -thickness; dx <= thickness; dx += thickness)
                    if (dx != 0 || dy != 0) painter.drawText(x + dx, y + dy, lines[i]);
        }
        // The green text goes last, over the black copies.
        painter.setPen(QColor(0, 255, 0));
        painter.drawText(x, y, lines[i]);
    }
}
