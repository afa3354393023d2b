#pragma once
// The frame's menu as a bar: one menu button per item of a menu made with
// CreateMenu and AppendMenu, in a row of its own. Pressing a button with a
// sub-menu opens a popup menu under it: a popup window whose bar holds the
// sub-menu's items as menu buttons (separators between), painted with the
// image column, the highlighted item and the border through the manager.
// Choosing an item sends its command to the frame and closes the popup.

#include "platform/afx/CMFCToolBar.h"

#include <memory>

class CMFCPopupMenu;

class CMFCPopupMenuBar : public CMFCToolBar {
    DECLARE_DYNCREATE(CMFCPopupMenuBar)
public:
    CMFCPopupMenuBar();
    ~CMFCPopupMenuBar() override;
    // The items of the menu, as buttons one under the other.
    void FillFromMenu(HMENU hMenu);
    void DoPaint(CDC* pDC) override;
    // The highlight to the next item that is not a separator (step 1) or the one
    // before (-1), round the end; false when there is none.
    BOOL moveHighlight(int step);
    void setHighlighted(int iIndex);
    // The highlighted item as if clicked; false when none is or it is disabled.
    BOOL chooseHighlighted();
    // Set: no image column.
    BOOL m_bDisableSideBarInXPMode = FALSE;

protected:
    void onButtonClicked(CMFCToolBarButton* pButton) override;
};

class CMFCPopupMenu : public CWnd {
    DECLARE_DYNCREATE(CMFCPopupMenu)
public:
    CMFCPopupMenu();
    ~CMFCPopupMenu() override;
    // A visible popup at x, y (screen) over the items of hMenu; commands go to pCommandTarget.
    BOOL Create(CWnd* pCommandTarget, int x, int y, HMENU hMenu);
    using CWnd::Create;
    CMFCPopupMenuBar* GetMenuBar() { return &m_wndMenuBar; }
    CWnd* GetCommandTarget() const { return m_pCommandTarget; }
    CMFCToolBarMenuButton* GetParentButton() const { return m_pParentBtn; }
    // The keys of an open popup, which it takes whatever window has the focus:
    // Up and Down move the highlight, Enter chooses, Esc closes, Left and Right
    // open the menu bar's menu before or after. False for any other key.
    BOOL OnKey(UINT nChar);
    // The shadow's depth of this popup: the manager's, 0 without m_bShadow (as it
    // was at creation) or menu shadows, at 8 bits per pixel or fewer and in high contrast.
    int GetShadowDepth() const { return m_nShadowDepth; }
    CMFCToolBarMenuButton* m_pParentBtn = nullptr;
    // Whether the popup casts a shadow, and so its dropped-down menu-bar button one.
    BOOL m_bShadow = TRUE;
    static constexpr int kBorder = 2;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    // This popup no longer takes the keys; the last one out removes the hook.
    void releaseKeys();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    CMFCPopupMenuBar m_wndMenuBar;
    CWnd* m_pCommandTarget = nullptr;
    CMFCPopupMenu* m_pPreviousKeyPopup = nullptr;
    int m_nShadowDepth = 0;
    DECLARE_MESSAGE_MAP()
};

class CMFCMenuBar : public CMFCToolBar {
    DECLARE_DYNCREATE(CMFCMenuBar)
public:
    CMFCMenuBar();
    ~CMFCMenuBar() override;
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
        UINT nID = 0xE81A, DWORD dwControlBarStyle = 0) override;
    using CWnd::Create;
    // The buttons again from the menu, which the bar keeps (and destroys).
    void CreateFromMenu(HMENU hMenu, BOOL bDefaultMenu = FALSE, BOOL bForceUpdate = FALSE);
    HMENU GetHMenu() const { return m_hMenu; }
    BOOL IsExclusiveRow() const override { return TRUE; }
    // The popup open from the bar, or nullptr.
    CMFCPopupMenu* GetActivePopup() const { return m_popup.get(); }
    // Opens the sub-menu of the button; false for a button without one.
    BOOL ShowPopupMenu(int iIndex);
    void ClosePopupMenu();
    // Opens the next menu with a sub-menu after (step 1) or before (-1) the open one, round the end.
    BOOL ShowNextPopupMenu(int step);

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void onButtonClicked(CMFCToolBarButton* pButton) override;
    HMENU m_hMenu = nullptr;
    std::unique_ptr<CMFCPopupMenu> m_popup;
    DECLARE_MESSAGE_MAP()
};
