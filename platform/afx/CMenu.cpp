/*
 * Wraps the system menu functions around one handle, which a CMenu owns from Attach until Detach,
 * DestroyMenu or its destructor. Creating and loading both go through Attach, which keeps the rule
 * of one menu per object. FromHandle instead answers objects from a shared map that only borrow
 * their handles. The item methods pass straight to the system, and updateMenuItems walks a popup
 * and lets a command target set each command's state through CMenuItemCmdUI.
 */
#include "platform/afx/CMenu.h"

#include "platform/module/ResourceChain.h"
#include "platform/module/Resources.h"

#include <map>
#include <memory>

IMPLEMENT_DYNAMIC(CMenu, CObject)

namespace {

// The objects FromHandle made, by handle. Handles are never given out twice, so a stale entry is never asked again.
// A mapped object never owns its menu, so it is emptied before it goes.
struct Release {
    void operator()(CMenu* menu) const
    {
        // Without this the destructor of CMenu would destroy a menu that belongs to someone else.
        menu->m_hMenu = nullptr;
        delete menu;
    }
};
using Mapped = std::unique_ptr<CMenu, Release>;

std::map<HMENU, Mapped>& handleMap()
{
    static std::map<HMENU, Mapped> map;
    return map;
}

// Deletes the mapped objects but not their menus; pointers earlier returned by FromHandle are
// invalid afterwards.
void resetHandleMap()
{
    handleMap().clear();
}

} // namespace

CMenu::~CMenu()
{
    if (m_hMenu)
        ::DestroyMenu(m_hMenu);
}

// The map knows only objects made here. For a handle held by an ordinary CMenu the result is a
// second object, not that one. The caller must not delete the result, since the map owns it.
CMenu* CMenu::FromHandle(HMENU hMenu)
{
    if (!::IsMenu(hMenu))
        return nullptr;
    auto& map = handleMap();
    auto it = map.find(hMenu);
    if (it != map.end())
        return it->second.get();
    Mapped menu(new CMenu);
    menu->m_hMenu = hMenu;
    return map.emplace(hMenu, std::move(menu)).first->second.get();
}

BOOL CMenu::CreateMenu()
{
    // The test comes before the system call, so no new menu is made that Attach would then refuse
    // and nobody would destroy. A failed creation gives a null handle, which Attach turns into
    // FALSE.
    return m_hMenu ? FALSE : Attach(::CreateMenu());
}

BOOL CMenu::CreatePopupMenu()
{
    return m_hMenu ? FALSE : Attach(::CreatePopupMenu());
}

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName)
{
    if (m_hMenu)
        return FALSE;
    HINSTANCE module = AfxFindResourceHandle(lpszResourceName, RT_MENU);
    return Attach(::LoadMenu(module, lpszResourceName));
}

BOOL CMenu::LoadMenuIndirect(const void* lpMenuTemplate)
{
    return m_hMenu ? FALSE : Attach(::LoadMenuIndirect(lpMenuTemplate));
}

BOOL CMenu::DestroyMenu()
{
    // Detaching first empties the object, so its destructor does not destroy the same handle
    // again.
    HMENU h = Detach();
    return h ? ::DestroyMenu(h) : FALSE;
}

BOOL CMenu::Attach(HMENU hMenu)
{
    // Refusing a second menu keeps the one already held from being lost. After success the object
    // owns the handle and destroys it in its destructor.
    if (m_hMenu || !::IsMenu(hMenu))
        return FALSE;
    m_hMenu = hMenu;
    return TRUE;
}

// Hands ownership to the caller, who must destroy the menu or attach it elsewhere; null when
// nothing was held.
HMENU CMenu::Detach()
{
    HMENU h = m_hMenu;
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::AppendMenu(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::InsertMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::ModifyMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

// Takes the item out but leaves its sub-menu alive, so that handle still needs an owner;
// DeleteMenu destroys the sub-menu as well.
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    return ::RemoveMenu(m_hMenu, nPosition, nFlags);
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    return ::DeleteMenu(m_hMenu, nPosition, nFlags);
}

// The menu does not take over the bitmaps: the caller keeps them alive while the item uses them
// and deletes them afterwards.
BOOL CMenu::SetMenuItemBitmaps(UINT nPosition, UINT nFlags, HBITMAP unchecked, HBITMAP checked)
{
    return ::SetMenuItemBitmaps(m_hMenu, nPosition, nFlags, unchecked, checked);
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    return ::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable);
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck);
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
    return ::GetMenuState(m_hMenu, nID, nFlags);
}

int CMenu::GetMenuItemCount() const
{
    return ::GetMenuItemCount(m_hMenu);
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    return ::GetMenuItemID(m_hMenu, nPos);
}

int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const
{
    return ::GetMenuString(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // The first call, without a buffer, only measures. For "Open" it gives 4, the buffer gets 5
    // units for the terminator, the second call copies 4, and the resize drops the terminator. A
    // length of 0 ends as an empty string.
    const int n = ::GetMenuString(m_hMenu, nIDItem, nullptr, 0, nFlags);
    std::u16string buffer(static_cast<std::size_t>(n) + 1, u'\0');
    const int got = ::GetMenuString(m_hMenu, nIDItem, buffer.data(), n + 1, nFlags);
    buffer.resize(static_cast<std::size_t>(got));
    rString = CString(std::move(buffer));
    return got;
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    // The result is a borrowed object from the map; the parent menu still owns the sub-menu.
    return FromHandle(::GetSubMenu(m_hMenu, nPos));
}

BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos)
{
    return ::SetMenuDefaultItem(m_hMenu, uItem, fByPos);
}

UINT CMenu::GetDefaultItem(UINT gmdiFlags, BOOL fByPos) const
{
    // The system function takes the position flag before the search flags, the reverse of this
    // method's order.
    return ::GetMenuDefaultItem(m_hMenu, fByPos, gmdiFlags);
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    // The 0 is the system call's reserved argument. With TPM_RETURNCMD the result is the chosen
    // command rather than a plain success flag.
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, CWnd::hwndOf(pWnd), lpRect);
}

BOOL CMenu::TrackPopupMenuEx(UINT fuFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm)
{
    return ::TrackPopupMenuEx(m_hMenu, fuFlags, x, y, CWnd::hwndOf(pWnd), lptpm);
}

namespace {

// A command item's update: the states go to the item at m_nIndex.
class CMenuItemCmdUI final : public CCmdUI {
public:
    explicit CMenuItemCmdUI(HMENU menu)
        : m_menu(menu)
    {
    }
    ~CMenuItemCmdUI() override;

    void Enable(BOOL bOn) override
    {
        // Records that a handler has decided the enabled state, so that DoUpdate does not decide
        // it instead.
        m_bEnableChanged = TRUE;
        ::EnableMenuItem(m_menu, m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
    }
    void SetCheck(int nCheck) override
    {
        ::CheckMenuItem(m_menu, m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    }
    // A radio item shows the ordinary check mark, and its neighbours are not cleared; their own
    // handlers must do that.
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    void SetText(LPCTSTR lpszText) override
    {
        // ModifyMenu replaces the item's flags, so the grayed, disabled and checked bits are read
        // first and passed back. Otherwise a new text would enable and uncheck the item.
        const UINT kept = ::GetMenuState(m_menu, m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        ::ModifyMenu(m_menu, m_nIndex, MF_BYPOSITION | MF_STRING | kept, m_nID, lpszText);
    }

private:
    HMENU m_menu;
};

CMenuItemCmdUI::~CMenuItemCmdUI() = default;

} // namespace

namespace dzt::afx {

void updateMenuItems(CCmdTarget* target, HMENU popup)
{
    const int count = ::GetMenuItemCount(popup);
    // A failed count of -1 or a null target means the loop never runs.
    for (int i = 0; i < count && target; ++i) {
        const UINT id = ::GetMenuItemID(popup, i);
        if (id == 0 || id == static_cast<UINT>(-1))
            continue; // a separator or a sub-menu
        // A fresh object for each item keeps the flags set by one handler from reaching the next
        // item.
        CMenuItemCmdUI state(popup);
        state.m_nID = id;
        state.m_nIndex = static_cast<UINT>(i);
        // FALSE asks DoUpdate not to disable commands that have no handler.
        state.DoUpdate(target, FALSE);
    }
}

} // namespace dzt::afx

constinit const dzt::StateRegistration kMenuHandleMapState { "menu handle map", nullptr, nullptr, &resetHandleMap };
