#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Room kept for the frame a window manager adds: on a window's first showing its title bar
// can count twice (the toolkit's guess of the frame, then the manager placing the frame below
// the corner asked for: 20 px title bars moved a dialog down by 40 px under openbox).
constexpr int kTitleBarAllowance = 48;

// A window's designed top-left corner (its frame's, as QWidget::move takes it), moved up or
// left just enough for the whole window, a title bar included, to lie on the screen's
// available area; a window larger than that area keeps its top-left corner on it.
QPoint KeepOnScreen(QPoint designed, QSize size, const QRect& available,
                    int titleBar = kTitleBarAllowance);
