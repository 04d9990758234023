#include "picture_view.h"

#include <QImage>
#include <QPainter>

PictureView::PictureView(std::mutex& lock, const Bitmap& bitmap, QWidget* parent)
    : QWidget(parent), lock_(lock), bitmap_(bitmap) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PictureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    std::lock_guard<std::mutex> guard(lock_);
    if (bitmap_.empty() || bitmap_.pixels.size() < bitmap_.imageSize()) return;
    const QImage frame(bitmap_.pixels.data(), bitmap_.width, bitmap_.height, bitmap_.stride(),
                       QImage::Format_BGR888);
    painter.drawImage(rect(), frame);
}
