#pragma once
// The class library's panes: a bar window on a frame with the CBRS_ pane
// style, the control-bar abilities, borders, its dock site, row and alignment.
// The frame's docking manager lays the docked panes out in rows; each pane
// says how big it wants to be (CalcFixedLayout) and paints itself through the
// current visual manager.

#include "platform/afx/CWnd.h"

// Pane style bits (the low word, and the gripper).
constexpr DWORD CBRS_FLOATING = 0x0001, CBRS_SIZE_FIXED = 0x0002, CBRS_SIZE_DYNAMIC = 0x0004,
                CBRS_HIDE_INPLACE = 0x0008, CBRS_TOOLTIPS = 0x0010, CBRS_FLYBY = 0x0020,
                CBRS_FLOAT_MULTI = 0x0040, CBRS_BORDER_3D = 0x0080, CBRS_BORDER_LEFT = 0x0100,
                CBRS_BORDER_TOP = 0x0200, CBRS_BORDER_RIGHT = 0x0400, CBRS_BORDER_BOTTOM = 0x0800,
                CBRS_BORDER_ANY = 0x0F00, CBRS_ALIGN_LEFT = 0x1000, CBRS_ALIGN_TOP = 0x2000,
                CBRS_ALIGN_RIGHT = 0x4000, CBRS_ALIGN_BOTTOM = 0x8000, CBRS_ALIGN_ANY = 0xF000,
                CBRS_GRIPPER = 0x00400000;
constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT, CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM,
                CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT, CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP,
                CBRS_ORIENT_HORZ = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM,
                CBRS_ORIENT_VERT = CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT;
// Every bit a pane keeps of the style it was created with.
constexpr DWORD CBRS_ALL = 0x0040FFFF;
// The control-bar abilities.
constexpr DWORD AFX_CBRS_FLOAT = 0x1, AFX_CBRS_AUTOHIDE = 0x2, AFX_CBRS_RESIZE = 0x4, AFX_CBRS_CLOSE = 0x8;
// Ids of the frame's standard children.
constexpr UINT AFX_IDW_TOOLBAR = 0xE800, AFX_IDW_STATUS_BAR = 0xE801, AFX_IDW_PANE_FIRST = 0xE900;
// Sent by the frame to its bars at idle: the bars update their items (wParam: disable without handler).
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;

class CFrameWnd;

class CBasePane : public CWnd {
    DECLARE_DYNAMIC(CBasePane)
public:
    CBasePane();
    ~CBasePane() override;

    DWORD GetPaneStyle() const { return m_dwStyle; }
    virtual void SetPaneStyle(DWORD dwNewStyle) { m_dwStyle = dwNewStyle; }
    DWORD GetControlBarStyle() const { return m_dwControlBarStyle; }
    void SetControlBarStyle(DWORD dwNewStyle) { m_dwControlBarStyle = dwNewStyle; }
    DWORD GetCurrentAlignment() const { return m_dwStyle & CBRS_ALIGN_ANY; }
    // Along the top or the bottom (or not docked at all).
    BOOL IsHorizontal() const;
    // Alone in its dock row.
    virtual BOOL IsExclusiveRow() const { return FALSE; }
    BOOL IsVisible() const;

    // The size the pane wants; bStretch: as wide (high) as its row.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // The layout of the parent frame again.
    virtual void RecalcLayout();
    // The frame the pane is docked in, or its parent frame.
    CFrameWnd* GetDockSiteFrameWnd() const;
    // Its row in its side of the dock site, -1 while not docked.
    int GetDockSiteRow() const { return m_nDockRow; }

    // The items' states from the frame's command route.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler);
    // Paints the whole pane (WM_PAINT goes here): the manager's bar background and border.
    virtual void DoPaint(CDC* pDC);
    // Nothing floats here.
    virtual BOOL IsFloating() const { return FALSE; }
    // The pane's state under the profile; the base keeps none and answers TRUE.
    virtual BOOL SaveState(LPCTSTR lpszProfileName = nullptr, int nIndex = -1, UINT uiID = static_cast<UINT>(-1));

    // Set by the docking manager.
    CFrameWnd* m_pDockSite = nullptr;
    int m_nDockRow = -1;

protected:
    // A child window of the class library's class carrying the window bits of dwStyle;
    // the CBRS_ bits become the pane style.
    BOOL createPane(CWnd* pParentWnd, DWORD dwStyle, UINT nID, DWORD dwControlBarStyle = 0);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    LRESULT OnIdleUpdateCmdUIMessage(WPARAM wParam, LPARAM lParam);

    DWORD m_dwStyle = 0;
    DWORD m_dwControlBarStyle = 0;
    DECLARE_MESSAGE_MAP()
};

// A docked pane with borders and its recent rectangles.
class CPane : public CBasePane {
    DECLARE_DYNCREATE(CPane)
public:
    CPane();
    ~CPane() override;

    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID, DWORD dwControlBarStyle = 0);
    using CWnd::Create;
    void SetBorders(int cxLeft = 0, int cyTop = 0, int cxRight = 0, int cyBottom = 0);
    CRect GetBorders() const { return CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder); }
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    // Writes the docking state (see saveDockingState); answers what the base answers.
    BOOL SaveState(LPCTSTR lpszProfileName = nullptr, int nIndex = -1, UINT uiID = static_cast<UINT>(-1)) override;

    // The rectangle of the pane when it was last laid out docked, and its floating one.
    CRect m_rectRecentDocked;
    CRect m_rectRecentFloat;
    // The alignment and row it was last docked with, its most recent width and its pin state.
    DWORD m_dwRecentAlignment = 0;
    int m_nRecentRowIndex = 0;
    int m_nMRUWidth = 32767;
    BOOL m_bPinState = FALSE;

    // The settings section of a pane: "%sPane-%d" (profile as given, index), or
    // "%sPane-%d%x" with the identifier in hexadecimal when it is not -1.
    static CString paneSectionName(LPCTSTR lpszProfileName, int nIndex, UINT uiID);

protected:
    // Creates the pane's section in the settings store (current user, writable)
    // and writes, in this order, "ID", "RectRecentFloat", "RectRecentDocked",
    // "RecentFrameAlignment", "RecentRowIndex", "IsFloating", "MRUWidth" and
    // "PinState"; a docked pane takes its rectangle, alignment and row anew
    // first. An index of -1 is the control identifier. False when the section
    // cannot be created (nothing is written).
    BOOL saveDockingState(LPCTSTR lpszProfileName, int& nIndex, UINT uiID);
    int m_cxLeftBorder = 6, m_cyTopBorder = 2, m_cxRightBorder = 6, m_cyBottomBorder = 2;
};

// A pane with a caption, which the manager draws.
class CDockablePane : public CPane {
    DECLARE_DYNCREATE(CDockablePane)
public:
    CDockablePane();
    ~CDockablePane() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID, DWORD dwControlBarStyle = 0) override;
    using CWnd::Create;
    int GetCaptionHeight() const;
    CRect GetCaptionRect() const;
    BOOL IsActive() const { return m_bActive; }
    void SetActive(BOOL bActive);
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void DoPaint(CDC* pDC) override;

    // The pane's width beside the client view, or its height above or below it.
    int m_nPaneSize = 200;

protected:
    BOOL m_bActive = FALSE;
};
