#pragma once
// Menu objects under never-reused HMENU keys (a stale one answers none):
// items with ids, texts, states, bitmaps, owner-draw data and sub-menus.
// The state calls take and answer the system's raw flags. Menus from
// resource templates are read bounds-checked. Tracking is PopupTracking.h.

#include "platform/core/Handles.h"
#include "platform/core/StateRegistration.h"
#include "platform/core/WinTypes.h"
#include "platform/core/ErrorOr.h"

#include <string>
#include <string_view>
#include <vector>

constexpr UINT MF_BYCOMMAND = 0x0000, MF_BYPOSITION = 0x0400, MF_ENABLED = 0x0000, MF_GRAYED = 0x0001,
               MF_DISABLED = 0x0002, MF_UNCHECKED = 0x0000, MF_CHECKED = 0x0008, MF_STRING = 0x0000,
               MF_POPUP = 0x0010, MF_HILITE = 0x0080, MF_SEPARATOR = 0x0800, MF_DEFAULT = 0x1000,
               MF_BITMAP = 0x0004, MF_OWNERDRAW = 0x0100, MF_INSERT = 0x0000, MF_CHANGE = 0x0080,
               MF_APPEND = 0x0100, MF_DELETE = 0x0200, MF_REMOVE = 0x1000, MF_END = 0x0080,
               MF_MENUBARBREAK = 0x0020, MF_MENUBREAK = 0x0040, MF_USECHECKBITMAPS = 0x0200;
constexpr UINT GMDI_USEDISABLED = 0x0001, GMDI_GOINTOPOPUPS = 0x0002;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and its sub-menus.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// MF_POPUP: `item` is the sub-menu's handle; MF_SEPARATOR: no text;
// MF_BITMAP: `text` is the HBITMAP; MF_OWNERDRAW: `text` is the item data.
// FALSE for a stale menu, a stale sub-menu or a sub-menu that holds the menu.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR item, LPCTSTR text);
// Before the item at the position or with the command (searched into
// sub-menus); position -1 or past the end appends. FALSE when no item is found.
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCTSTR text);
// The item takes the new kind, id, text and states; a sub-menu it leaves is destroyed.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCTSTR text);
// The bitmaps shown beside the item when unchecked and checked (null: none).
BOOL SetMenuItemBitmaps(HMENU menu, UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked);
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

// A menu from a template in the system's menu layout (RT_MENU); null, with
// the offset on the debug output, for a template that runs past its bytes.
HMENU LoadMenu(HINSTANCE instance, LPCTSTR name);
HMENU LoadMenuIndirect(const void* menuTemplate);

// A window covering the primary monitor, made on first use.
HWND GetDesktopWindow();

namespace dzt::win {

// One item as the tracking and the popup window see it.
struct MenuItemData {
    UINT flags = 0; // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_POPUP, MF_BITMAP, MF_OWNERDRAW
    UINT id = 0;
    std::u16string text;
    HMENU sub = nullptr;
    HBITMAP bitmap = nullptr; // MF_BITMAP
    ULONG_PTR data = 0; // MF_OWNERDRAW
    HBITMAP unchecked = nullptr;
    HBITMAP checked = nullptr;
};
// The items in order; empty for a stale menu.
std::vector<MenuItemData> menuItems(HMENU menu);

// A menu template's bytes read into a new menu; the error names the offset.
ErrorOr<HMENU> readMenuTemplate(std::string_view bytes);

// False while the window's system menu has no enabled SC_CLOSE: its close box is greyed and does nothing.
bool systemCloseEnabled(HWND window);

} // namespace dzt::win

extern const dzt::StateRegistration kMenusState;
