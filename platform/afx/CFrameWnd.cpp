/*
 * Runs a frame window around a docking manager and a client view. Size and colour messages end in
 * RecalcLayout, which places the bars first and gives the view the remaining rectangle. Commands
 * and activation go by the active view, which is either set explicitly or found as the child with
 * the first pane ID. The extended frame adds docking calls on the same manager.
 */
#include "platform/afx/CFrameWnd.h"

#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinApp.h"
#include "platform/win/Menus.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)
IMPLEMENT_DYNCREATE(CFrameWndEx, CFrameWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_SIZE()
ON_MESSAGE(WM_NCACTIVATE, OnNcActivateMessage)
ON_MESSAGE(WM_SYSCOLORCHANGE, OnSysColorChangeMessage)
ON_MESSAGE(WM_SETTINGCHANGE, OnSettingChangeMessage)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd()
{
    m_dockManager.Create(this);
}

// Members are destroyed after this body, so the docking manager still exists while the window goes
// down and the panes are taken out. Virtual calls made from here no longer reach a derived class.
CFrameWnd::~CFrameWnd()
{
    if (m_hWnd)
        DestroyWindow();
    for (CBasePane* pane : m_dockManager.GetPanes())
        m_dockManager.RemovePane(pane);
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
    CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, void*)
{
    HMENU menu = nullptr;
    if (lpszMenuName) {
        menu = ::LoadMenu(AfxGetInstanceHandle(), lpszMenuName);
        if (!menu)
            return FALSE;
    }
    // Stored before the window is made, so messages handled during creation already find the
    // title.
    m_strTitle = lpszWindowName ? lpszWindowName : u"";
    if (!CreateEx(dwExStyle, lpszClassName ? lpszClassName : AFX_WNDFRAMEORVIEW, lpszWindowName, dwStyle, rect.left,
            rect.top, rect.right - rect.left, rect.bottom - rect.top, CWnd::hwndOf(pParentWnd), menu)) {
        // A window that was made owns its menu and destroys it with itself; without one the menu
        // has to be freed here.
        if (menu)
            ::DestroyMenu(menu);
        return FALSE;
    }
    return TRUE;
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    // The docking manager shrinks client to what the bars leave, so the view must be placed after
    // this call. With a client of 800 by 600 and one 30 pixel row at the top, the view gets 800 by
    // 570 at y = 30.
    m_dockManager.AdjustDockingLayout(client);
    if (CWnd* view = FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_PANE_FIRST)))) {
        ::SetWindowPos(view->m_hWnd, nullptr, client.left, client.top, client.Width(), client.Height(),
            SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

CView* CFrameWnd::GetActiveView() const
{
    if (m_pViewActive)
        return m_pViewActive;
    if (!m_hWnd)
        return nullptr;
    return DYNAMIC_DOWNCAST(CView, FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_PANE_FIRST))));
}

// Setting the view that is already active does nothing. A null view clears the choice, and with
// bNotify the former one hears of it.
void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* old = m_pViewActive;
    if (old == pViewNew)
        return;
    // Changed before anyone is notified, so a handler asking for the active view gets the new one.
    // If A is replaced by B and A's handler activates C, the inner call notifies C, and B is
    // skipped below because it is no longer active.
    m_pViewActive = pViewNew;
    if (!bNotify)
        return;
    if (old)
        old->OnActivateView(FALSE, pViewNew, old);
    // The old view may have made another one active meanwhile.
    if (pViewNew && m_pViewActive == pViewNew)
        pViewNew->OnActivateView(TRUE, pViewNew, old);
}

void CFrameWnd::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle ? lpszTitle : u"";
    if (m_hWnd)
        SetWindowText(m_strTitle);
}

// Panes that have no window yet are passed over; the flag travels in wParam.
void CFrameWnd::OnIdleUpdateCmdUI(BOOL bDisableIfNoHndler)
{
    for (CBasePane* pane : m_dockManager.GetPanes())
        if (pane->m_hWnd)
            pane->SendMessage(WM_IDLEUPDATECMDUI, static_cast<WPARAM>(bDisableIfNoHndler));
}

// The first handler to answer TRUE ends the search. The comparison with this keeps the frame from
// calling itself without end.
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The view first, so it can take over the frame's commands (a pane window that is no view too).
    CWnd* view = GetActiveView();
    if (!view && m_hWnd)
        view = FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(AFX_IDW_PANE_FIRST)));
    if (view && view != this && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFrameWnd::OnSize(UINT nType, int, int)
{
    Default();
    // A minimized frame has no useful client area, and laying out in it would squeeze the bars and
    // the view. The sizes in the message are not needed, since RecalcLayout asks for the client
    // rectangle itself.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

LRESULT CFrameWnd::OnNcActivateMessage(WPARAM wParam, LPARAM lParam)
{
    // Only the flag is recorded; the default processing still redraws the caption and supplies the
    // answer that lets activation go on.
    m_bActive = wParam != 0;
    return DefWindowProc(WM_NCACTIVATE, wParam, lParam);
}

void CFrameWnd::colorsChanged(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Must come first: the bars and the repaint below use the shared colours and would otherwise
    // see the old ones.
    dzt::afx::updateSystemColors();
    // The bars hear of it too (a bar may choose to ignore it).
    for (CBasePane* pane : m_dockManager.GetPanes())
        if (pane->m_hWnd)
            pane->SendMessage(message, wParam, lParam);
    RecalcLayout();
    Invalidate();
}

LRESULT CFrameWnd::OnSysColorChangeMessage(WPARAM wParam, LPARAM lParam)
{
    colorsChanged(WM_SYSCOLORCHANGE, wParam, lParam);
    return DefWindowProc(WM_SYSCOLORCHANGE, wParam, lParam);
}

LRESULT CFrameWnd::OnSettingChangeMessage(WPARAM wParam, LPARAM lParam)
{
    colorsChanged(WM_SETTINGCHANGE, wParam, lParam);
    return DefWindowProc(WM_SETTINGCHANGE, wParam, lParam);
}

CFrameWndEx::CFrameWndEx() = default;
CFrameWndEx::~CFrameWndEx() = default;

BOOL CFrameWndEx::EnableDocking(DWORD dwDockStyle)
{
    m_dockManager.EnableDocking(dwDockStyle);
    return TRUE;
}

// A refused pane leaves the layout as it was; an accepted one gets its place at once, without
// waiting for the next size message.
BOOL CFrameWndEx::DockPane(CBasePane* pBar, DWORD dwAlignment)
{
    if (!m_dockManager.DockPane(pBar, dwAlignment))
        return FALSE;
    RecalcLayout();
    return TRUE;
}
