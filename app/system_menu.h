#pragma once

#include <QString>
#include <vector>

class QMenu;

// The window's system menu, realised as its context menu. Items carry the system-command
// identifiers of the platform the program was first written for, so the identifier test of
// the settings item stays exact.
constexpr unsigned SettingsMenuId = 100;
constexpr unsigned TimelapseMenuId = 101;
constexpr unsigned ScSize = 0xF000;
constexpr unsigned ScMove = 0xF010;
constexpr unsigned ScMinimize = 0xF020;
constexpr unsigned ScMaximize = 0xF030;
constexpr unsigned ScClose = 0xF060;
constexpr unsigned ScRestore = 0xF120;

// What the default system-command handling does with an identifier. As on the original
// platform the low four bits are used internally and ignored; anything else does nothing.
enum class SysAction { None, Move, Minimize, Close, Restore };
SysAction DefaultSysAction(unsigned commandId);

struct SysMenuItem {
    unsigned id = 0;  // 0 for a separator
    QString text;
    bool enabled = true;
};

// The standard items for a window that is fixed in size and has no maximise button, then,
// when the settings item has been appended, a separator, "Časosběr…" (time-lapse) and
// "Nastaveni", which stays the last item.
std::vector<SysMenuItem> SystemMenuItems(bool minimized, bool withSettingsItem);

// Fills the menu with the items; each action carries its identifier as its data.
void FillSystemMenu(QMenu& menu, const std::vector<SysMenuItem>& items);
