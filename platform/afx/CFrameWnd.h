#pragma once
// The class library's frame windows: a main frame in the class "AfxFrameOrView90ud"
// with its client view (the child AFX_IDW_PANE_FIRST) and docked bars in rows,
// laid out again on every WM_SIZE; the active flag from WM_NCACTIVATE; the
// title; commands routed to the active view, the frame, then the application;
// the global colours read again on WM_SYSCOLORCHANGE and WM_SETTINGCHANGE.
// Moving, sizing and the system commands are the window's default processing.

#include "platform/afx/CDockingManager.h"
#include "platform/afx/CWnd.h"

class CView;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    // Destroys the window first, so the bars still find their frame.
    ~CFrameWnd() override;

    // A top-level frame (nullptr class: the frame class); a menu is made from a
    // menu resource of that name when one is given.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
        CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr, DWORD dwExStyle = 0, void* pContext = nullptr);
    using CWnd::Create;

    // Lays the docked bars out in their rows and the view in what is left.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // The view commands go to first: the one set, else the child AFX_IDW_PANE_FIRST when it is a view.
    CView* GetActiveView() const;
    // With bNotify the view before hears it lost activation, then the new one that it has it.
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    // Whether the frame shows itself active (its last WM_NCACTIVATE).
    BOOL IsActive() const { return m_bActive; }
    void SetTitle(LPCTSTR lpszTitle);
    CString GetTitle() const { return m_strTitle; }
    CDockingManager* GetDockingManager() { return &m_dockManager; }
    // Each docked bar updates its items through the frame's command route.
    void OnIdleUpdateCmdUI(BOOL bDisableIfNoHndler = TRUE);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnNcActivateMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSysColorChangeMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSettingChangeMessage(WPARAM wParam, LPARAM lParam);
    void colorsChanged(UINT message, WPARAM wParam, LPARAM lParam);

    CView* m_pViewActive = nullptr;
    BOOL m_bActive = FALSE;
    CString m_strTitle;
    CDockingManager m_dockManager;
    DECLARE_MESSAGE_MAP()
};

// The feature pack's frame: panes are docked through its docking manager.
class CFrameWndEx : public CFrameWnd {
    DECLARE_DYNCREATE(CFrameWndEx)
public:
    CFrameWndEx();
    ~CFrameWndEx() override;

    BOOL EnableDocking(DWORD dwDockStyle);
    // Docks the pane in the rows of its side (see CDockingManager::DockPane).
    BOOL DockPane(CBasePane* pBar, DWORD dwAlignment = 0);
    BOOL AddPane(CBasePane* pBar) { return DockPane(pBar); }
    void RemovePaneFromDockManager(CBasePane* pBar) { m_dockManager.RemovePane(pBar); }
};
