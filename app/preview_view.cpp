#include "app/preview_view.h"

#include <QPainter>

PreviewView::PreviewView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::TabFocus);
}

void PreviewView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (source_ && source_(frame_) && !frame_.isNull())
        painter.drawImage(rect(), frame_);
    else
        painter.fillRect(rect(), Qt::black);
    if (hasFocus()) {
        // The picture fills the control, so the focus shows as a frame in the selection
        // colour over its edge: four filled bands, cheaper than stroking a pen on every frame.
        const QColor colour = palette().color(QPalette::Highlight);
        const int w = width(), h = height();
        painter.fillRect(0, 0, w, 2, colour);
        painter.fillRect(0, h - 2, w, 2, colour);
        painter.fillRect(0, 2, 2, h - 4, colour);
        painter.fillRect(w - 2, 2, 2, h - 4, colour);
    }
}
