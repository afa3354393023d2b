#pragma once
// The feature pack's tab control: a row of tabs (at the top or the bottom)
// over the window of the active tab, flat or 3D, erased and drawn through the
// manager with the queries the managers ask of it.

#include "platform/afx/CWnd.h"

#include <vector>

class CMFCBaseTabCtrl : public CWnd {
    DECLARE_DYNCREATE(CMFCBaseTabCtrl)
public:
    enum Style { STYLE_3D = 0, STYLE_FLAT = 1 };
    enum Location { LOCATION_BOTTOM = 0, LOCATION_TOP = 1 };

    CMFCBaseTabCtrl();
    ~CMFCBaseTabCtrl() override;

    BOOL Create(Style style, const RECT& rect, CWnd* pParentWnd, UINT nID, Location location = LOCATION_BOTTOM);
    using CWnd::Create;
    // The window is shown while its tab is active (nullptr: a tab without one).
    void AddTab(CWnd* pTabWnd, LPCTSTR lpszTabLabel);
    int GetTabsNum() const { return static_cast<int>(m_tabs.size()); }
    int GetActiveTab() const { return m_iActiveTab; }
    BOOL SetActiveTab(int iTab);
    CString GetTabLabel(int iTab) const;
    BOOL GetTabRect(int iTab, CRect& rect) const;
    // The tab under the point (client), -1 for none.
    int GetTabFromPoint(CPoint pt) const;

    BOOL IsFlatTab() const { return m_style == STYLE_FLAT; }
    BOOL IsFlatFrame() const { return m_style == STYLE_FLAT; }
    Location GetLocation() const { return m_location; }
    int GetTabsHeight() const { return m_nTabsHeight; }
    BOOL IsDialogControl() const { return FALSE; }
    BOOL IsOneNoteStyle() const { return FALSE; }
    BOOL IsColored() const { return FALSE; }
    BOOL IsVS2005Style() const { return FALSE; }
    BOOL IsLeftRightRounded() const { return FALSE; }

    void DoPaint(CDC* pDC);

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnSize(UINT nType, int cx, int cy);
    CRect tabArea() const;
    void placeWindows();

    struct Tab {
        CString label;
        CWnd* wnd = nullptr;
    };
    std::vector<Tab> m_tabs;
    int m_iActiveTab = -1;
    Style m_style = STYLE_3D;
    Location m_location = LOCATION_BOTTOM;
    int m_nTabsHeight = 22;
    DECLARE_MESSAGE_MAP()
};
