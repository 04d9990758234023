/*
 * Checks the system menu's items, the default meaning of command identifiers and the countdown's
 * arithmetic, without a main window. Each menu action carries its identifier in its data, and the
 * tests find items by that number.
 */
#include "app/system_menu.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include "app/countdown.h"

TEST(SystemMenu, SettingsItemFollowsTheStandardItemsAfterASeparator) {
    QMenu menu;
    FillSystemMenu(menu, SystemMenuItems(false, true));
    const QList<QAction*> actions = menu.actions();
    // The indexes below reach back three places from the end.
    ASSERT_GE(actions.size(), 3);
    QAction* last = actions.last();
    EXPECT_EQ(last->text(), QStringLiteral("Nastaveni"));
    EXPECT_EQ(last->data().toUInt(), 100u);
    EXPECT_EQ(actions[actions.size() - 2]->data().toUInt(), 101u);  // "Časosběr…"
    EXPECT_TRUE(actions[actions.size() - 3]->isSeparator());
    bool minimize = false, close = false;
    // The order of the standard items is left open; each must be present and enabled.
    for (QAction* a : actions) {
        minimize |= a->data().toUInt() == ScMinimize && a->isEnabled();
        close |= a->data().toUInt() == ScClose && a->isEnabled();
    }
    EXPECT_TRUE(minimize);
    EXPECT_TRUE(close);

    QMenu without;
    FillSystemMenu(without, SystemMenuItems(false, false));
    EXPECT_NE(without.actions().last()->data().toUInt(), 100u);
}

TEST(SystemMenu, DefaultHandlingIgnoresTheLowFourBits) {
    // With the low four bits cleared, 0xF063 becomes 0xF060 and 0xF012 becomes 0xF010.
    EXPECT_EQ(DefaultSysAction(0xF020), SysAction::Minimize);
    EXPECT_EQ(DefaultSysAction(0xF060), SysAction::Close);
    EXPECT_EQ(DefaultSysAction(0xF063), SysAction::Close);
    EXPECT_EQ(DefaultSysAction(0xF120), SysAction::Restore);
    EXPECT_EQ(DefaultSysAction(0xF012), SysAction::Move);
    EXPECT_EQ(DefaultSysAction(0xF030), SysAction::None);  // no maximise
    EXPECT_EQ(DefaultSysAction(100), SysAction::None);
    EXPECT_EQ(DefaultSysAction(101), SysAction::None);
}

// Zero is no stop: 0 steps to -1, then to -2, and the text keeps the sign.
TEST(Countdown, RunsBelowZeroWithASign) {
    EXPECT_EQ(CountdownText(CountdownStep(15)), QStringLiteral("14 sekund"));
    EXPECT_EQ(CountdownText(CountdownStep(0)), QStringLiteral("-1 sekund"));
    EXPECT_EQ(CountdownText(CountdownStep(-1)), QStringLiteral("-2 sekund"));
    EXPECT_EQ(CountdownStep(INT_MIN), INT_MAX);  // wraps rather than overflowing
}
