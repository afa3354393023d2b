/*
 * Keeps a row of labelled tabs and shows the window of the active one in the rest of the client
 * area. Tab positions are not stored: GetTabRect measures the labels on each call, and hit testing
 * and painting both go through it, so a click finds the tab that was drawn there. Changing the
 * active tab and resizing the control both end in placeWindows, which works from m_tabs and
 * m_iActiveTab. The visual manager erases and draws the tabs, and only the label text is added
 * here.
 */
#include "platform/afx/CMFCBaseTabCtrl.h"

#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CMFCVisualManager.h"

IMPLEMENT_DYNCREATE(CMFCBaseTabCtrl, CWnd)

namespace {

constexpr int kTabMargin = 8;

// Measures on a screen DC, so it works before the control has a window, and with the font DoPaint
// selects, so the text fits its tab. A label 40 pixels wide gives 40 + 2 * 8 = 56.
int labelWidth(const CString& label)
{
    CClientDC dc(nullptr);
    CFont* old = dc.SelectObject(&afxGlobalData.fontRegular);
    int width = dc.GetTextExtent(label).cx;
    dc.SelectObject(old);
    return width + 2 * kTabMargin;
}

} // namespace

BEGIN_MESSAGE_MAP(CMFCBaseTabCtrl, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_SIZE()
END_MESSAGE_MAP()

CMFCBaseTabCtrl::CMFCBaseTabCtrl() = default;
CMFCBaseTabCtrl::~CMFCBaseTabCtrl() = default;

BOOL CMFCBaseTabCtrl::Create(Style style, const RECT& rect, CWnd* pParentWnd, UINT nID, Location location)
{
    m_style = style;
    m_location = location;
    return CWnd::Create(AFX_WND, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParentWnd, nID);
}

void CMFCBaseTabCtrl::AddTab(CWnd* pTabWnd, LPCTSTR lpszTabLabel)
{
    m_tabs.push_back(Tab { CString(lpszTabLabel ? lpszTabLabel : u""), pTabWnd });
    // The first tab becomes active at once; the window of a later one is hidden so that it does
    // not cover the active one.
    if (m_iActiveTab < 0)
        SetActiveTab(0);
    else if (pTabWnd && pTabWnd->m_hWnd)
        pTabWnd->ShowWindow(SW_HIDE);
}

BOOL CMFCBaseTabCtrl::SetActiveTab(int iTab)
{
    // GetTabFromPoint's -1 ends here too, so a click beside the tabs changes nothing.
    if (iTab < 0 || iTab >= GetTabsNum())
        return FALSE;
    m_iActiveTab = iTab;
    placeWindows();
    if (m_hWnd)
        Invalidate();
    return TRUE;
}

CString CMFCBaseTabCtrl::GetTabLabel(int iTab) const
{
    return iTab >= 0 && iTab < GetTabsNum() ? m_tabs[static_cast<size_t>(iTab)].label : CString();
}

CRect CMFCBaseTabCtrl::tabArea() const
{
    CRect client(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&client);
    if (m_location == LOCATION_TOP)
        client.bottom = client.top + m_nTabsHeight;
    else
        client.top = client.bottom - m_nTabsHeight;
    return client;
}

BOOL CMFCBaseTabCtrl::GetTabRect(int iTab, CRect& rect) const
{
    if (iTab < 0 || iTab >= GetTabsNum())
        return FALSE;
    const CRect area = tabArea();
    int x = area.left;
    // Tabs lie side by side without gaps: with widths 56, 70 and 40, tab 2 starts at area.left +
    // 126.
    for (int i = 0; i < iTab; ++i)
        x += labelWidth(m_tabs[static_cast<size_t>(i)].label);
    rect = CRect(x, area.top, x + labelWidth(m_tabs[static_cast<size_t>(iTab)].label), area.bottom);
    return TRUE;
}

int CMFCBaseTabCtrl::GetTabFromPoint(CPoint pt) const
{
    for (int i = 0; i < GetTabsNum(); ++i) {
        CRect r;
        if (GetTabRect(i, r) && r.PtInRect(pt))
            return i;
    }
    return -1;
}

void CMFCBaseTabCtrl::placeWindows()
{
    CRect client(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&client);
    if (m_location == LOCATION_TOP)
        client.top += m_nTabsHeight;
    else
        client.bottom -= m_nTabsHeight;
    for (int i = 0; i < GetTabsNum(); ++i) {
        CWnd* wnd = m_tabs[static_cast<size_t>(i)].wnd;
        // A tab may have no window, or one not created yet; it keeps its place in the row.
        if (!wnd || !wnd->m_hWnd)
            continue;
        if (i == m_iActiveTab) {
            ::SetWindowPos(wnd->m_hWnd, nullptr, client.left, client.top, client.Width(), client.Height(),
                SWP_NOZORDER | SWP_SHOWWINDOW);
        } else {
            wnd->ShowWindow(SW_HIDE);
        }
    }
}

void CMFCBaseTabCtrl::DoPaint(CDC* pDC)
{
    CMFCVisualManager* manager = CMFCVisualManager::GetInstance();
    CRect client;
    GetClientRect(&client);
    const CRect area = tabArea();
    manager->OnEraseTabsArea(pDC, area, this);
    manager->OnEraseTabsFrame(pDC, client, this);
    CFont* old = pDC->SelectObject(&afxGlobalData.fontRegular);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(afxGlobalData.clrBarText);
    for (int i = 0; i < GetTabsNum(); ++i) {
        CRect r;
        GetTabRect(i, r);
        manager->OnDrawTab(pDC, r, i, i == m_iActiveTab, this);
        pDC->DrawText(m_tabs[static_cast<size_t>(i)].label, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    pDC->SelectObject(old);
}

void CMFCBaseTabCtrl::OnPaint()
{
    CPaintDC dc(this);
    dzt::afx::PaintSubject subject(this);
    DoPaint(&dc);
}

BOOL CMFCBaseTabCtrl::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased, since DoPaint does the erasing through the manager.
    return TRUE;
}

void CMFCBaseTabCtrl::OnLButtonDown(UINT, CPoint point)
{
    SetActiveTab(GetTabFromPoint(point));
}

void CMFCBaseTabCtrl::OnSize(UINT, int, int)
{
    // The base handling runs first; placeWindows then reads the new client size itself.
    Default();
    placeWindows();
}
