#pragma once
// Menu objects under never-reused HMENU keys (a stale one answers none):
// items with ids, texts, states and sub-menus, as far as the system menu
// needs them. The state calls take and answer the system's raw flags. Popup
// menus and their tracking are not here.

#include "platform/core/Handles.h"
#include "platform/core/StateRegistration.h"
#include "platform/core/WinTypes.h"

constexpr UINT MF_BYCOMMAND = 0x0000, MF_BYPOSITION = 0x0400, MF_ENABLED = 0x0000, MF_GRAYED = 0x0001,
               MF_DISABLED = 0x0002, MF_UNCHECKED = 0x0000, MF_CHECKED = 0x0008, MF_STRING = 0x0000,
               MF_POPUP = 0x0010, MF_HILITE = 0x0080, MF_SEPARATOR = 0x0800, MF_DEFAULT = 0x1000;
constexpr UINT GMDI_USEDISABLED = 0x0001, GMDI_GOINTOPOPUPS = 0x0002;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and its sub-menus.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// MF_POPUP: `item` is the sub-menu's handle; MF_SEPARATOR: no text.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR item, LPCTSTR text);
int GetMenuItemCount(HMENU menu);
// The id at the position; -1 for a sub-menu or no item, 0 for a separator.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
// The item's flags (a sub-menu's item count in the high byte of the low word); -1 when absent.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuString(HMENU menu, UINT item, LPTSTR buffer, int size, UINT flags);
// The previous MF_ENABLED, MF_GRAYED or MF_DISABLED bits; -1 when absent.
DWORD EnableMenuItem(HMENU menu, UINT item, UINT enable);
// The previous MF_CHECKED or MF_UNCHECKED; -1 when absent.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
// RemoveMenu keeps a removed sub-menu; DeleteMenu destroys it.
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);
// Item -1 leaves the menu without a default.
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);
UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags);

// The window's own copy of the system menu (made on first use): Restore, Move,
// Size, Minimize, Maximize, a separator and Close; a window with
// WS_EX_DLGMODALFRAME gets the short form Move and Close. With revert TRUE
// the copy goes and the answer is null.
HMENU GetSystemMenu(HWND window, BOOL revert);

namespace dzt::win {

// False while the window's system menu has no enabled SC_CLOSE: its close box is greyed and does nothing.
bool systemCloseEnabled(HWND window);

} // namespace dzt::win

extern const dzt::StateRegistration kMenusState;
