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
        // colour over its edge.
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}
