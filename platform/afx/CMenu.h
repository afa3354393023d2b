#pragma once
// The class library's menu object over an HMENU: creation and loading,
// items by command and by position, states, sub-menus, item bitmaps and
// tracking as a popup. Bitmaps are taken as HBITMAP. FromHandle hands out
// one object per handle, kept until the handle is destroyed through it or
// the map is reset.

#include "platform/afx/CWnd.h"
#include "platform/core/CString.h"
#include "platform/core/StateRegistration.h"
#include "platform/win/Menus.h"
#include "platform/win/PopupTracking.h"

class CMenu : public CObject {
    DECLARE_DYNAMIC(CMenu)
public:
    CMenu() = default;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;
    // Destroys the menu it still holds.
    ~CMenu() override;

    HMENU m_hMenu = nullptr;
    operator HMENU() const { return GetSafeHmenu(); }
    HMENU GetSafeHmenu() const { return m_hMenu; }
    // The menu of a pointer that may be null.
    static HMENU hmenuOf(const CMenu* menu) { return menu ? menu->m_hMenu : nullptr; }

    // The object of the handle (made on first ask); nullptr for a stale handle.
    static CMenu* FromHandle(HMENU hMenu);

    // False when the object already holds a menu or the menu cannot be made or read.
    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL LoadMenu(LPCTSTR lpszResourceName);
    BOOL LoadMenu(UINT nIDResource) { return LoadMenu(MAKEINTRESOURCE(nIDResource)); }
    BOOL LoadMenuIndirect(const void* lpMenuTemplate);
    // Destroys the menu with its sub-menus; false when there is none.
    BOOL DestroyMenu();
    BOOL Attach(HMENU hMenu);
    HMENU Detach();

    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    BOOL SetMenuItemBitmaps(UINT nPosition, UINT nFlags, HBITMAP unchecked, HBITMAP checked);

    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    int GetMenuItemCount() const;
    UINT GetMenuItemID(int nPos) const;
    int GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    // The sub-menu's object; nullptr when the item opens none.
    CMenu* GetSubMenu(int nPos) const;
    BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE);
    UINT GetDefaultItem(UINT gmdiFlags, BOOL fByPos = FALSE) const;

    // As TrackPopupMenu, owned by the window.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);
    BOOL TrackPopupMenuEx(UINT fuFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm);
};

namespace dzt::afx {

// Asks the target's command route for the update of every command item of
// the popup (sub-menus and separators skipped); an item no handler takes stays as it is.
void updateMenuItems(CCmdTarget* target, HMENU popup);

} // namespace dzt::afx

// The handle map as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kMenuHandleMapState;
