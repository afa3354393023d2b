/*
 * Shows a row of text panes, some as wide as their text or a set width and some sharing what is
 * left. SetIndicators builds the pane list and the setters change single panes by index. No
 * rectangles are stored: itemRects works them out anew from the client area, borders, texts and
 * styles for both DoPaint and GetItemRect, so the two agree.
 */
#include "platform/afx/CMFCStatusBar.h"

#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CMFCVisualManager.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CMFCStatusBar, CPane)

namespace {

constexpr int kPaneGap = 2, kTextMargin = 3;

// Measures on a screen DC, so it works before the bar has a window. Empty text is measured as
// "Ag", which gives CalcFixedLayout a line height and an empty auto-sized pane some width.
CSize textSize(const CString& text)
{
    CClientDC dc(nullptr);
    CFont* old = dc.SelectObject(&afxGlobalData.fontTooltip);
    CSize size = dc.GetTextExtent(text.IsEmpty() ? CString(u"Ag") : text);
    dc.SelectObject(old);
    return size;
}

} // namespace

CMFCStatusBar::CMFCStatusBar()
{
    SetBorders(2, 2, 2, 2);
}

CMFCStatusBar::~CMFCStatusBar() = default;

BOOL CMFCStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID, DWORD dwControlBarStyle)
{
    return CPane::Create(pParentWnd, dwStyle, nID, dwControlBarStyle);
}

BOOL CMFCStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    // Checked before the old panes are cleared, so a refused call leaves them as they were. A
    // count of 0 is accepted and empties the bar.
    if (nIDCount < 0 || (nIDCount > 0 && !lpIDArray))
        return FALSE;
    m_panes.clear();
    for (int i = 0; i < nIDCount; ++i) {
        Pane pane;
        pane.nID = lpIDArray[i];
        // Below 0 means that itemRects measures the text, which is why SetPaneWidth clamps at 0.
        pane.cxText = -1;
        if (pane.nID == ID_SEPARATOR)
            pane.nStyle = SBPS_STRETCH | SBPS_NOBORDERS;
        else
            pane.text.LoadString(pane.nID);
        m_panes.push_back(pane);
    }
    if (m_hWnd)
        Invalidate();
    return TRUE;
}

int CMFCStatusBar::CommandToIndex(UINT nIDFind) const
{
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].nID == nIDFind)
            return static_cast<int>(i);
    return -1;
}

BOOL CMFCStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    m_panes[static_cast<size_t>(nIndex)].text = lpszNewText ? lpszNewText : u"";
    if (bUpdate && m_hWnd)
        Invalidate();
    return TRUE;
}

CString CMFCStatusBar::GetPaneText(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return CString();
    return m_panes[static_cast<size_t>(nIndex)].text;
}

void CMFCStatusBar::SetPaneWidth(int nIndex, int cx)
{
    if (nIndex >= 0 && nIndex < GetCount())
        m_panes[static_cast<size_t>(nIndex)].cxText = std::max(0, cx);
}

UINT CMFCStatusBar::GetPaneStyle(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].nStyle : 0;
}

void CMFCStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    if (nIndex >= 0 && nIndex < GetCount())
        m_panes[static_cast<size_t>(nIndex)].nStyle = nStyle;
}

// Stretching panes divide equally what the others and the gaps leave. With 300 pixels inside the
// borders, a stretching pane and two of 60 (text 54 plus margins), fixed is 124 and spare 176: the
// panes span 0 to 176, 178 to 238 and 240 to 300, counted from the left border.
std::vector<CRect> CMFCStatusBar::itemRects() const
{
    CRect client(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&client);
    client.DeflateRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder);
    std::vector<int> widths;
    int fixed = 0, stretching = 0;
    for (const Pane& pane : m_panes) {
        int width = (pane.cxText < 0 ? textSize(pane.text).cx : pane.cxText) + 2 * kTextMargin;
        widths.push_back(width);
        if (pane.nStyle & SBPS_STRETCH)
            ++stretching;
        else
            fixed += width;
    }
    fixed += kPaneGap * std::max(0, GetCount() - 1);
    // On too narrow a bar stretching panes get width 0 and the others run past the right edge.
    const int spare = std::max(0, client.Width() - fixed);
    std::vector<CRect> rects;
    int x = client.left;
    for (size_t i = 0; i < m_panes.size(); ++i) {
        // The division runs only for a stretching pane, so the divisor is at least 1.
        int width = (m_panes[i].nStyle & SBPS_STRETCH) ? spare / stretching : widths[i];
        rects.emplace_back(x, client.top, x + width, client.bottom);
        x += width + kPaneGap;
    }
    return rects;
}

void CMFCStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    if (!lpRect)
        return;
    std::vector<CRect> rects = itemRects();
    *lpRect = nIndex >= 0 && nIndex < GetCount() ? rects[static_cast<size_t>(nIndex)] : CRect(0, 0, 0, 0);
}

CSize CMFCStatusBar::CalcFixedLayout(BOOL, BOOL)
{
    return CSize(32767, textSize(CString()).cy + 2 * kTextMargin + m_cyTopBorder + m_cyBottomBorder);
}

void CMFCStatusBar::DoPaint(CDC* pDC)
{
    CPane::DoPaint(pDC);
    CFont* old = pDC->SelectObject(&afxGlobalData.fontTooltip);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(afxGlobalData.clrBtnText);
    std::vector<CRect> rects = itemRects();
    for (size_t i = 0; i < m_panes.size(); ++i) {
        CRect r = rects[i];
        if (!(m_panes[i].nStyle & SBPS_NOBORDERS))
            pDC->Draw3dRect(&r, afxGlobalData.clrBarShadow, afxGlobalData.clrBarHilite);
        // A disabled pane keeps its place and border but shows no text.
        if (m_panes[i].nStyle & SBPS_DISABLED)
            continue;
        r.DeflateRect(kTextMargin, 0);
        pDC->DrawText(m_panes[i].text, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    pDC->SelectObject(old);
}
