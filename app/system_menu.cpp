/*
 * Describes the window's menu as plain data, turns that data into Qt actions, and maps a chosen
 * identifier to what the window does with it. SystemMenuItems builds the list from the window's
 * state, FillSystemMenu hangs each identifier on its action, and DefaultSysAction decodes an
 * identifier read back from there.
 */
#include "app/system_menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

SysAction DefaultSysAction(unsigned commandId) {
    // The mask drops the low four bits, so 0xF012 counts as ScMove (0xF010). The two items of the
    // program's own, 100 and 101, both become 0x60, match no case and give None.
    switch (commandId & 0xFFF0u) {
        case ScMove:
            return SysAction::Move;
        case ScMinimize:
            return SysAction::Minimize;
        case ScClose:
            return SysAction::Close;
        case ScRestore:
            return SysAction::Restore;
        default:
            return SysAction::None;  // size and maximise: the window is fixed in size
    }
}

std::vector<SysMenuItem> SystemMenuItems(bool minimized, bool withSettingsItem) {
    std::vector<SysMenuItem> items = {
        {ScRestore, QCoreApplication::translate("SystemMenu", "Obnovit"), minimized},
        {ScMove, QCoreApplication::translate("SystemMenu", "Přesunout"), !minimized},
        {ScSize, QCoreApplication::translate("SystemMenu", "Velikost"), false},
        {ScMinimize, QCoreApplication::translate("SystemMenu", "Minimalizovat"), !minimized},
        {ScMaximize, QCoreApplication::translate("SystemMenu", "Maximalizovat"), false},
        {0, QString(), true},
        {ScClose, QCoreApplication::translate("SystemMenu", "Zavřít\tAlt+F4"), true},
    };
    if (withSettingsItem) {
        items.push_back({0, QString(), true});
        items.push_back(
            {TimelapseMenuId, QCoreApplication::translate("SystemMenu", "Časosběr…"), true});
        items.push_back(
            {SettingsMenuId, QCoreApplication::translate("SystemMenu", "Nastaveni"), true});
    }
    return items;
}

void FillSystemMenu(QMenu& menu, const std::vector<SysMenuItem>& items) {
    for (const SysMenuItem& item : items) {
        // Identifier 0 is taken by separators, so no command can use it.
        if (item.id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(item.text);
        action->setEnabled(item.enabled);
        action->setData(item.id);
    }
}
