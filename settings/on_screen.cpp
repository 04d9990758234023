#include "settings/on_screen.h"

#include <algorithm>

QPoint KeepOnScreen(QPoint designed, QSize size, const QRect& available, int titleBar) {
    const int right = available.x() + available.width() - size.width();
    // The corner is the frame's: a window manager's title bar adds to the height below it.
    const int bottom = available.y() + available.height() - size.height() - titleBar;
    const int x = std::max(available.x(), std::min(designed.x(), right));
    const int y = std::max(available.y(), std::min(designed.y(), bottom));
    return {x, y};
}
