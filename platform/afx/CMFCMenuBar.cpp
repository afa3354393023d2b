/*
 * Runs a menu bar whose entries open popup menus, each popup a window around a bar of buttons
 * filled from an HMENU. The menu bar owns at most one popup, in m_popup, and the entry that opened
 * it points to it while it is open. The focus does not move to a popup: a keyboard hook of the
 * thread passes keys to g_keyPopup, the popup opened last. A choice ends in onButtonClicked, which
 * closes the popup and then sends WM_COMMAND to the target. Left and Right go back to the menu
 * bar, which opens a neighbouring popup.
 */
#include "platform/afx/CMFCMenuBar.h"

#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenuImages.h"
#include "platform/win/Hooks.h"
#include "platform/win/Menus.h"
#include "platform/win/ThreadState.h"
#include "platform/win/WindowGeometry.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CMFCPopupMenuBar, CMFCToolBar)
IMPLEMENT_DYNCREATE(CMFCPopupMenu, CWnd)
IMPLEMENT_DYNCREATE(CMFCMenuBar, CMFCToolBar)

namespace {

// Holds up to 255 characters and the terminator; the zeroed buffer gives an empty string if
// nothing is copied.
CString menuText(HMENU menu, int index)
{
    char16_t buffer[256] = {};
    ::GetMenuString(menu, static_cast<UINT>(index), buffer, 256, MF_BYPOSITION);
    return CString(buffer);
}

// The popup whose keys the keyboard hook takes: the one opened last.
CMFCPopupMenu* g_keyPopup = nullptr;
HHOOK g_keyHook = nullptr;

// A result of 1 keeps the key from the focused window. Other keys go on down the hook chain.
LRESULT popupKeys(int code, WPARAM wParam, LPARAM lParam)
{
    // Bit 31 of lParam: the key goes up; only presses act.
    const bool down = (static_cast<DWORD>(lParam) & 0x80000000u) == 0;
    if (code == HC_ACTION && g_keyPopup && down && g_keyPopup->OnKey(static_cast<UINT>(wParam)))
        return 1;
    if (code == HC_ACTION && g_keyPopup && !down)
        switch (wParam) {
        case VK_UP: case VK_DOWN: case VK_LEFT: case VK_RIGHT: case VK_RETURN: case VK_ESCAPE:
            // The release of a key the popup took goes with it.
            return 1;
        default:
            break;
        }
    return CallNextHookEx(g_keyHook, code, wParam, lParam);
}

// The image column: the manager's image size and a margin on each side.
int imageColumn()
{
    // An image 16 wide with a margin of 3 gives a column of 22.
    CMFCVisualManager* manager = CMFCVisualManager::GetInstance();
    return manager->GetMenuImageSize().cx + 2 * manager->GetMenuImageMargin();
}

} // namespace

CMFCPopupMenuBar::CMFCPopupMenuBar()
{
    m_bMenuMode = TRUE;
    SetBorders(0, 0, 0, 0);
}

CMFCPopupMenuBar::~CMFCPopupMenuBar() = default;

// Takes a snapshot: texts and states are read once, so a later change to the menu shows in the
// next popup and not in an open one.
void CMFCPopupMenuBar::FillFromMenu(HMENU hMenu)
{
    RemoveAllButtons();
    int widest = 0;
    CClientDC dc(nullptr);
    CFont* old = dc.SelectObject(&afxGlobalData.fontRegular);
    // GetMenuItemCount gives -1 on failure, which becomes an empty bar.
    const int count = std::max(0, ::GetMenuItemCount(hMenu));
    for (int i = 0; i < count; ++i) {
        const UINT state = ::GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            InsertSeparator();
            continue;
        }
        HMENU sub = ::GetSubMenu(hMenu, i);
        // An item with a sub-menu gets id 0, for which onButtonClicked sends no command.
        const UINT id = sub ? 0 : ::GetMenuItemID(hMenu, i);
        const CString text = menuText(hMenu, i);
        auto* button = new CMFCToolBarMenuButton(id, sub, CMFCToolBar::GetDefaultImage(id), text);
        if (state & (MF_GRAYED | MF_DISABLED))
            button->m_nStyle |= TBBS_DISABLED;
        if (state & MF_CHECKED)
            button->m_nStyle |= TBBS_CHECKED;
        InsertButton(button);
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(text).cx));
    }
    dc.SelectObject(old);
    // One size for the items, taken from the widest text: a column of 22 and a text of 90 give 22
    // + 90 + 24 = 136.
    m_sizeButton = CSize(imageColumn() + widest + 24, 22);
}

void CMFCPopupMenuBar::DoPaint(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    CRect clip;
    pDC->GetClipBox(&clip);
    CMFCVisualManager* manager = CMFCVisualManager::GetInstance();
    manager->OnFillBarBackground(pDC, this, client, clip);
    AdjustLocations();
    CFont* old = pDC->SelectObject(&afxGlobalData.fontRegular);
    pDC->SetBkMode(TRANSPARENT);
    const int column = m_bDisableSideBarInXPMode ? 0 : imageColumn();
    for (int i = 0; i < GetCount(); ++i) {
        CMFCToolBarButton* button = GetButton(i);
        if (!button->IsVisible())
            continue;
        CRect rect = button->Rect();
        if (button->IsSeparator()) {
            manager->OnDrawSeparator(pDC, this, rect, FALSE);
            continue;
        }
        // The cast holds because FillFromMenu inserts only separators, handled above, and
        // CMFCToolBarMenuButton items. Another class of button in this bar would break it.
        auto* item = static_cast<CMFCToolBarMenuButton*>(button);
        dzt::afx::PaintSubject subject(item);
        const BOOL disabled = (item->m_nStyle & TBBS_DISABLED) != 0;
        const BOOL highlighted = i == m_iHighlighted;
        COLORREF text = manager->GetMenuItemTextColor(item, highlighted, disabled);
        // Drawn before the image, the marks and the text, so that it lies under them.
        if (highlighted)
            manager->OnHighlightMenuItem(pDC, item, rect, text);
        // The white mark is for a highlighted item with light text, where the colour channels add
        // up to more than 384. White text gives 765 and takes it; black text gives 0 and keeps the
        // black mark.
        const CMenuImages::IMAGE_STATE mark = disabled ? CMenuImages::ImageGray
            : highlighted && GetRValue(text) + GetGValue(text) + GetBValue(text) > 3 * 128 ? CMenuImages::ImageWhite
                                                                                       : CMenuImages::ImageBlack;
        if (column && item->GetImage() >= 0) {
            // Centred in the column: an image 16 wide in a column of 22 starts 3 pixels in.
            const CSize image = GetImages().GetImageSize();
            GetImages().Draw(pDC, rect.left + (column - image.cx) / 2, rect.top + (rect.Height() - image.cy) / 2,
                item->GetImage(), FALSE, disabled);
        } else if (column && (item->m_nStyle & TBBS_CHECKED)) {
            // A checked item without an image shows the check mark in its column.
            CMenuImages::Draw(pDC, CMenuImages::IdCheck, CRect(rect.left, rect.top, rect.left + column, rect.bottom), mark);
        }
        if (item->GetMenu()) {
            // A sub-menu's arrow at the right end.
            CMenuImages::Draw(pDC, CMenuImages::IdArrowRight, CRect(rect.right - 16, rect.top, rect.right, rect.bottom), mark);
        }
        CRect textRect(rect.left + column + 4, rect.top, rect.right - 4, rect.bottom);
        pDC->SetTextColor(text);
        pDC->DrawText(item->m_strText, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    pDC->SelectObject(old);
}

// Passes over hidden items and separators and wraps at both ends. At most count tries are made, so
// a bar without a usable item ends with FALSE. Disabled items do take the highlight;
// chooseHighlighted refuses them.
BOOL CMFCPopupMenuBar::moveHighlight(int step)
{
    const int count = GetCount();
    if (count == 0 || step == 0)
        return FALSE;
    int at = m_iHighlighted;
    for (int tried = 0; tried < count; ++tried) {
        // With 5 items and no highlight, step 1 starts at 0 and step -1 at 4. From 0, step -1
        // gives (0 - 1 + 5) % 5 = 4; adding count keeps the value from going negative.
        at = at < 0 ? (step > 0 ? 0 : count - 1) : (at + step + count) % count;
        CMFCToolBarButton* button = GetButton(at);
        if (button->IsVisible() && !button->IsSeparator()) {
            setHighlighted(at);
            return TRUE;
        }
    }
    return FALSE;
}

void CMFCPopupMenuBar::setHighlighted(int iIndex)
{
    if (iIndex == m_iHighlighted)
        return;
    invalidateButton(m_iHighlighted);
    // An index without a button means no highlight, stored as -1. The old and the new item are
    // both invalidated, as both change their look.
    m_iHighlighted = GetButton(iIndex) ? iIndex : -1;
    invalidateButton(m_iHighlighted);
}

BOOL CMFCPopupMenuBar::chooseHighlighted()
{
    CMFCToolBarButton* button = GetButton(m_iHighlighted);
    if (!button || button->IsSeparator() || (button->m_nStyle & TBBS_DISABLED))
        return FALSE;
    // This may close the popup and delete the bar with it, so no member is used afterwards.
    onButtonClicked(button);
    return TRUE;
}

void CMFCPopupMenuBar::onButtonClicked(CMFCToolBarButton* pButton)
{
    auto* popup = dynamic_cast<CMFCPopupMenu*>(GetParent());
    if (!popup)
        return;
    // Target, id and parent button are read before the popup closes, because closing deletes the
    // popup together with this bar. Past that point only these locals may be used.
    CWnd* target = popup->GetCommandTarget();
    const UINT id = pButton->m_nID;
    CMFCToolBarMenuButton* parentButton = popup->GetParentButton();
    // The popup goes before the command runs, as a menu closes before its choice is made.
    if (parentButton)
        if (auto* menuBar = dynamic_cast<CMFCMenuBar*>(parentButton->GetParentWnd()))
            menuBar->ClosePopupMenu();
    // A high word of 0 marks the command as coming from a menu.
    if (target && id)
        target->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0));
}

BEGIN_MESSAGE_MAP(CMFCPopupMenu, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CMFCPopupMenu::CMFCPopupMenu() = default;

// Does nothing about the keys if OnDestroy has already released them. The button's pointer is
// cleared only if it still names this popup, as it may point to another by now.
CMFCPopupMenu::~CMFCPopupMenu()
{
    releaseKeys();
    if (m_pParentBtn && m_pParentBtn->m_pPopupMenu == this)
        m_pParentBtn->m_pPopupMenu = nullptr;
}

int CMFCPopupMenu::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The keys come to the popup through a hook of the thread, as the focus stays where it was.
    // The first open popup installs the hook (one left from a reset is gone with the hook table).
    if (!g_keyPopup)
        g_keyHook = SetWindowsHookEx(WH_KEYBOARD, &popupKeys, nullptr, GetCurrentThreadId());
    // The open popups form a stack through this pointer: when the top one closes, releaseKeys
    // gives the keys back to the one below.
    m_pPreviousKeyPopup = g_keyPopup;
    g_keyPopup = this;
    return 0;
}

// May run twice for one popup, from OnDestroy and from the destructor; the second call finds this
// popup no longer on top and returns. The hook goes when the stack is empty.
void CMFCPopupMenu::releaseKeys()
{
    if (g_keyPopup != this)
        return;
    g_keyPopup = m_pPreviousKeyPopup;
    if (!g_keyPopup && g_keyHook) {
        UnhookWindowsHookEx(g_keyHook);
        g_keyHook = nullptr;
    }
}

void CMFCPopupMenu::OnDestroy()
{
    releaseKeys();
    Default();
}

// TRUE means the key was taken, and popupKeys then withholds it from the focused window. The six
// keys are taken even when nothing happens, such as Left in a popup without a menu bar. popupKeys
// lists the same six for their release, so the two must change together.
BOOL CMFCPopupMenu::OnKey(UINT nChar)
{
    switch (nChar) {
    case VK_DOWN:
    case VK_UP:
        m_wndMenuBar.moveHighlight(nChar == VK_DOWN ? 1 : -1);
        return TRUE;
    case VK_RETURN:
        // The choice may close this popup: nothing of it is used afterwards.
        m_wndMenuBar.chooseHighlighted();
        return TRUE;
    case VK_ESCAPE:
    case VK_LEFT:
    case VK_RIGHT: {
        auto* menuBar = m_pParentBtn ? dynamic_cast<CMFCMenuBar*>(m_pParentBtn->GetParentWnd()) : nullptr;
        if (nChar == VK_ESCAPE) {
            if (menuBar)
                menuBar->ClosePopupMenu();
            else
                DestroyWindow();
        } else if (menuBar) {
            // Opening a neighbour deletes this popup, so nothing of it is used after the call.
            menuBar->ShowNextPopupMenu(nChar == VK_RIGHT ? 1 : -1);
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

BOOL CMFCPopupMenu::Create(CWnd* pCommandTarget, int x, int y, HMENU hMenu)
{
    m_pCommandTarget = pCommandTarget;
    // Starts hidden and 1 by 1, since the final size is known only once the bar has been filled
    // and laid out; the last SetWindowPos sizes and shows it.
    if (!hMenu || !CreateEx(0, AFX_WND, u"", WS_POPUP, x, y, 1, 1, CWnd::hwndOf(pCommandTarget), nullptr))
        return FALSE;
    if (!m_wndMenuBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT, 1))
        return FALSE;
    m_wndMenuBar.FillFromMenu(hMenu);
    const CSize size = m_wndMenuBar.CalcFixedLayout(FALSE, FALSE);
    CMFCVisualManager* manager = CMFCVisualManager::GetInstance();
    // A shadow needs the consent of both the popup and the manager, more than 8 bits per pixel and
    // no high contrast mode. A depth of 4 makes the window 4 wider and 4 higher, which OnPaint
    // takes off again to find the menu's rectangle.
    m_nShadowDepth = m_bShadow && manager->m_bMenuShadows && afxGlobalData.m_nBitsPerPixel > 8
            && !afxGlobalData.IsHighContrastMode()
        ? std::max(0, manager->m_nMenuShadowDepth)
        : 0;
    ::SetWindowPos(m_wndMenuBar.m_hWnd, nullptr, kBorder, kBorder, size.cx, size.cy, SWP_NOZORDER);
    // The shadow lies inside the window, right of and below the menu.
    ::SetWindowPos(m_hWnd, nullptr, x, y, size.cx + 2 * kBorder + m_nShadowDepth,
        size.cy + 2 * kBorder + m_nShadowDepth, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return TRUE;
}

void CMFCPopupMenu::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CRect menu(0, 0, client.right - m_nShadowDepth, client.bottom - m_nShadowDepth);
    dzt::afx::PaintSubject subject(this);
    CMFCVisualManager* manager = CMFCVisualManager::GetInstance();
    manager->OnDrawMenuBorder(&dc, this, menu);
    if (m_nShadowDepth <= 0)
        return;
    // What lies behind the shadow's strips is the owner's window, copied first so the shadow darkens it.
    HWND behind = ::GetAncestor(CWnd::hwndOf(m_pCommandTarget), GA_ROOT);
    if (HDC from = behind ? ::GetWindowDC(behind) : nullptr) {
        RECT screen, back;
        ::GetWindowRect(m_hWnd, &screen);
        ::GetWindowRect(behind, &back);
        // The popup's place within the owner's window: a popup at 300, 120 on the screen over an
        // owner at 250, 40 gives 50 and 80. Adding these turns the popup's coordinates into those
        // of the owner's window DC.
        const int dx = screen.left - back.left, dy = screen.top - back.top;
        ::BitBlt(dc.GetSafeHdc(), menu.right, 0, m_nShadowDepth, client.bottom, from, dx + menu.right, dy, SRCCOPY);
        ::BitBlt(dc.GetSafeHdc(), 0, menu.bottom, menu.right, m_nShadowDepth, from, dx, dy + menu.bottom, SRCCOPY);
        ::ReleaseDC(behind, from);
    }
    manager->OnDrawMenuShadow(&dc, menu, CRect(), m_nShadowDepth, 100, 75, nullptr, nullptr, FALSE);
}

BOOL CMFCPopupMenu::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

BEGIN_MESSAGE_MAP(CMFCMenuBar, CMFCToolBar)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CMFCMenuBar::CMFCMenuBar()
{
    m_bMenuMode = TRUE;
}

CMFCMenuBar::~CMFCMenuBar()
{
    // The order matters: closing the popup writes to the button that opened it, so the buttons
    // must still exist, and the buttons hold handles of sub-menus that go with m_hMenu.
    ClosePopupMenu();
    RemoveAllButtons();
    if (m_hMenu)
        ::DestroyMenu(m_hMenu);
}

BOOL CMFCMenuBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID, DWORD dwControlBarStyle)
{
    return CMFCToolBar::Create(pParentWnd, dwStyle, nID, dwControlBarStyle);
}

// Takes ownership of hMenu: the bar destroys it when another menu replaces it or when the bar
// goes. Passing the same handle again keeps it and rebuilds the buttons; null leaves the bar
// empty.
void CMFCMenuBar::CreateFromMenu(HMENU hMenu, BOOL, BOOL)
{
    ClosePopupMenu();
    RemoveAllButtons();
    if (m_hMenu && m_hMenu != hMenu)
        ::DestroyMenu(m_hMenu);
    m_hMenu = hMenu;
    const int count = hMenu ? std::max(0, ::GetMenuItemCount(hMenu)) : 0;
    for (int i = 0; i < count; ++i) {
        HMENU sub = ::GetSubMenu(hMenu, i);
        const UINT id = sub ? 0 : ::GetMenuItemID(hMenu, i);
        InsertButton(new CMFCToolBarMenuButton(id, sub, -1, menuText(hMenu, i)));
    }
    AdjustLocations();
    RecalcLayout();
}

BOOL CMFCMenuBar::ShowPopupMenu(int iIndex)
{
    auto* button = dynamic_cast<CMFCToolBarMenuButton*>(GetButton(iIndex));
    // An entry without a sub-menu is refused before ClosePopupMenu, so a popup already open stays.
    if (!button || !button->GetMenu() || !m_hWnd)
        return FALSE;
    ClosePopupMenu();
    AdjustLocations();
    POINT corner { button->Rect().left, button->Rect().bottom };
    ::ClientToScreen(m_hWnd, &corner);
    CWnd* target = GetDockSiteFrameWnd() ? static_cast<CWnd*>(GetDockSiteFrameWnd()) : GetParent();
    // Held locally until Create succeeds. On failure it is deleted here, and neither m_popup nor
    // the button ever refers to it.
    auto popup = std::make_unique<CMFCPopupMenu>();
    popup->m_pParentBtn = button;
    if (!popup->Create(target, corner.x, corner.y, button->GetMenu()))
        return FALSE;
    button->m_pPopupMenu = popup.get();
    m_popup = std::move(popup);
    m_iHighlighted = iIndex;
    Invalidate();
    return TRUE;
}

BOOL CMFCMenuBar::ShowNextPopupMenu(int step)
{
    const int count = GetCount();
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (auto* b = dynamic_cast<CMFCToolBarMenuButton*>(GetButton(i)); b && b->IsDroppedDown())
            at = i;
    if (at < 0 || count == 0)
        return FALSE;
    // Starts at 1 and stops before count, so the open entry itself is not tried: with a single
    // menu the result is FALSE and its popup stays open.
    for (int tried = 1; tried < count; ++tried) {
        // The % operator keeps the sign, hence the second addition. From entry 0 of 4 with step
        // -1, the first try is (-1 % 4 + 4) % 4 = 3.
        const int next = ((at + step * tried) % count + count) % count;
        auto* button = dynamic_cast<CMFCToolBarMenuButton*>(GetButton(next));
        if (button && button->GetMenu() && button->IsVisible())
            return ShowPopupMenu(next);
    }
    return FALSE;
}

void CMFCMenuBar::ClosePopupMenu()
{
    if (!m_popup)
        return;
    // Moved to a local first, so m_popup is already empty while the window is destroyed and a
    // nested call returns at once. The popup is deleted when this function ends.
    std::unique_ptr<CMFCPopupMenu> popup = std::move(m_popup);
    if (popup->m_pParentBtn)
        popup->m_pParentBtn->m_pPopupMenu = nullptr;
    popup->DestroyWindow();
    if (m_hWnd)
        Invalidate();
}

void CMFCMenuBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int hit = HitTest(point);
    auto* button = dynamic_cast<CMFCToolBarMenuButton*>(GetButton(hit));
    if (button && button->GetMenu()) {
        // A menu opens on the press; a second press closes it.
        if (button->IsDroppedDown())
            ClosePopupMenu();
        else
            ShowPopupMenu(hit);
        return;
    }
    // A press on an entry without a sub-menu, or beside the entries, is left to the toolbar.
    CMFCToolBar::OnLButtonDown(nFlags, point);
}

void CMFCMenuBar::onButtonClicked(CMFCToolBarButton* pButton)
{
    // An open popup closes before the toolbar acts on the click, the same order as in the popup's
    // own bar.
    ClosePopupMenu();
    CMFCToolBar::onButtonClicked(pButton);
}
