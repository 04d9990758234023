/*
 * Paints a shared bitmap scaled to the control. SetSource keeps only the addresses of the lock and
 * the bitmap, so both must outlive the view; paintEvent then holds the lock while it checks,
 * scales and draws.
 */
#include "app/picture_view.h"

#include "capture/bitmap_scale.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
    // Every paint covers the whole control, so the window behind it is never painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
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
    // With fewer pixels than its size calls for, the bitmap would be read past its end, so the
    // background is painted instead.
    if (bitmap.empty() || bitmap.pixels.size() < bitmap.imageSize()) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    ScaleToImage(bitmap, size(), scaled_);
    painter.drawImage(0, 0, scaled_);
}

void PictureView::UpdateUncovered() {
    QRegion dirty(rect());
    if (QWidget* parent = parentWidget()) {
        const QObjectList& siblings = parent->children();
        // Qt stacks later siblings above earlier ones, so only those after this control are cut
        // out. If it is not found, indexOf gives -1, i starts at 0 and the loop does not run.
        for (qsizetype i = siblings.indexOf(this) + 1; i > 0 && i < siblings.size(); ++i) {
            auto* above = qobject_cast<QWidget*>(siblings.at(i));
            // A sibling's geometry is in the parent's coordinates: with this control at x 4, a
            // sibling at x 10 is cut out at x 6.
            if (above && above->isVisible()) dirty -= QRegion(above->geometry().translated(-pos()));
        }
    }
    update(dirty);
}
