#include "app/picture_view.h"

#include "capture/bitmap_scale.h"

#include <QImage>
#include <QPainter>

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PictureView::SetSource(std::mutex& lock, const Bitmap& bitmap) {
    lock_ = &lock;
    bitmap_ = &bitmap;
}

void PictureView::paintEvent(QPaintEvent*) {
    if (!lock_) return;
    QPainter painter(this);
    std::lock_guard<std::mutex> guard(*lock_);
    const Bitmap& bitmap = *bitmap_;
    if (bitmap.empty() || bitmap.pixels.size() < bitmap.imageSize()) return;
    ScaleToImage(bitmap, size(), scaled_);
    painter.drawImage(0, 0, scaled_);
}
