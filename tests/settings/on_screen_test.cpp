#include "settings/on_screen.h"

#include <gtest/gtest.h>

// The settings dialog's designed corner on screens of several sizes: kept where it fits, moved
// up or left just enough where it does not, and never above the screen's top.
TEST(KeepOnScreen, MovesOnlyWhatWouldFallOff) {
    const QSize dialog(521, 642);
    const struct {
        QRect screen;
        QPoint expected;
    } cases[] = {
        {{0, 0, 1920, 1080}, {324, 163}},     // room enough: the designed place
        {{0, 0, 1024, 768}, {324, 78}},       // up, the buttons and the title bar on the screen
        {{0, 0, 800, 600}, {279, 0}},         // too low for it: its top-left corner on it
        {{1920, 24, 1024, 744}, {1920, 78}},  // a second screen below a panel
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeepOnScreen({324, 163}, dialog, c.screen), c.expected)
            << c.screen.width() << "x" << c.screen.height();
}
