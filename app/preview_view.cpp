#include "preview_view.h"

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
}
