#pragma once
// The feature pack's status bar: a row of its own at the bottom of the frame
// with panes side by side, each with an id and a text. A pane of style
// SBPS_STRETCH takes the width the others leave.

#include "platform/afx/CBasePane.h"

#include <vector>

constexpr UINT SBPS_NORMAL = 0x0000, SBPS_NOBORDERS = 0x0100, SBPS_POPOUT = 0x0200, SBPS_DISABLED = 0x0400,
               SBPS_STRETCH = 0x0800;
constexpr UINT ID_SEPARATOR = 0;

class CMFCStatusBar : public CPane {
    DECLARE_DYNCREATE(CMFCStatusBar)
public:
    CMFCStatusBar();
    ~CMFCStatusBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
        UINT nID = AFX_IDW_STATUS_BAR, DWORD dwControlBarStyle = 0) override;
    using CWnd::Create;
    // One pane per id; an ID_SEPARATOR pane stretches and starts empty, the
    // others start with the string resource of their id.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    // -1 when no pane has the id.
    int CommandToIndex(UINT nIDFind) const;
    BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
    CString GetPaneText(int nIndex) const;
    // Empty for an index beyond the panes.
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    void SetPaneWidth(int nIndex, int cx);
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);
    using CPane::SetPaneStyle;
    using CPane::GetPaneStyle;

    BOOL IsExclusiveRow() const override { return TRUE; }
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void DoPaint(CDC* pDC) override;

private:
    struct Pane {
        UINT nID = 0;
        UINT nStyle = SBPS_NORMAL;
        int cxText = 0; // < 0: the width of the text
        CString text;
    };
    std::vector<CRect> itemRects() const;
    std::vector<Pane> m_panes;
};
