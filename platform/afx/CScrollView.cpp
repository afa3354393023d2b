/*
 * Keeps a scroll position over contents larger than the window and makes bars, child windows and
 * drawing follow it. SetScrollSizes stores the sizes and, like OnSize, leads to UpdateBars, which
 * decides on the bars and puts the position back in range. Bar messages go through scroll, which
 * works out a wanted position and leaves the limits to ScrollToPosition, the one place that
 * changes m_position. OnPrepareDC then turns that position into a drawing offset.
 */
#include "platform/afx/CScrollView.h"

#include "platform/controls/ScrollBars.h"
#include "platform/gdi/WinGdi.h"
#include "platform/sys/DebugOutput.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowGeometry.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
ON_WM_SIZE()
ON_MESSAGE(WM_HSCROLL, OnHScrollMessage)
ON_MESSAGE(WM_VSCROLL, OnVScrollMessage)
END_MESSAGE_MAP()

const SIZE CScrollView::sizeDefault = { 0, 0 };

CScrollView::CScrollView() = default;
CScrollView::~CScrollView() = default;

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine)
{
    if (nMapMode != MM_TEXT) {
        dzt::sys::debugOutput("CScrollView::SetScrollSizes: only MM_TEXT is known");
        return;
    }
    m_nMapMode = nMapMode;
    m_totalDev = CSize(std::max(0L, static_cast<long>(sizeTotal.cx)), std::max(0L, static_cast<long>(sizeTotal.cy)));
    m_pageDev = sizePage;
    // A zero page or line is derived by integer division, page first because the line depends on
    // it: a total of 1000 gives a page of 100 and a line of 10. A total of 50 gives 5 and 0, and
    // scroll copes with such zeros.
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    m_lineDev = sizeLine;
    if (m_lineDev.cx == 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0)
        m_lineDev.cy = m_pageDev.cy / 10;
    // Without a window the sizes are just stored; OnSize applies them once the window gets its
    // size.
    if (m_hWnd)
        UpdateBars();
}

CSize CScrollView::clientSize() const
{
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    return CSize(client.Width(), client.Height());
}

void CScrollView::UpdateBars()
{
    // m_inUpdate stops the nested WM_SIZE from starting a second pass while the bars are still
    // being settled.
    if (!m_hWnd || m_inUpdate)
        return;
    // Showing a bar changes the client size, which comes back here through WM_SIZE.
    m_inUpdate = true;
    CRect window;
    ::GetClientRect(m_hWnd, &window);
    const DWORD style = GetStyle();
    // The whole area the bars may take from.
    int cx = window.Width() + ((style & WS_VSCROLL) ? ::GetSystemMetrics(SM_CXVSCROLL) : 0);
    int cy = window.Height() + ((style & WS_HSCROLL) ? ::GetSystemMetrics(SM_CYHSCROLL) : 0);
    // Example with 17-pixel bars, an area of 300 by 200 and a total of 290 by 500: the height
    // needs a vertical bar, that leaves a width of 283, and 290 no longer fits, so the horizontal
    // bar is needed too.
    bool needH = m_totalDev.cx > cx, needV = m_totalDev.cy > cy;
    // One bar can make the other one needed.
    if (needH && !needV)
        needV = m_totalDev.cy > cy - ::GetSystemMetrics(SM_CYHSCROLL);
    if (needV && !needH)
        needH = m_totalDev.cx > cx - ::GetSystemMetrics(SM_CXVSCROLL);
    ::ShowScrollBar(m_hWnd, SB_HORZ, needH);
    ::ShowScrollBar(m_hWnd, SB_VERT, needV);
    // Measured after the bars are shown or hidden, since they change the client area that becomes
    // the page.
    const CSize client = clientSize();
    const CPoint wanted = m_position;
    auto setBar = [&](int bar, bool shown, long total, long page, long pos) {
        if (!shown)
            return;
        SCROLLINFO info {};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        // The range is inclusive. A total of 1000 and a page of 300 give a maximum of 999 and a
        // last thumb position of 999 - 299 = 700, the same limit ScrollToPosition computes as 1000
        // - 300.
        info.nMax = static_cast<int>(total - 1);
        info.nPage = static_cast<UINT>(std::max(0L, page));
        info.nPos = static_cast<int>(pos);
        ::SetScrollInfo(m_hWnd, bar, &info, TRUE);
    };
    m_inUpdate = false;
    // A direction without a bar fits entirely, so it goes back to 0.
    CPoint target(needH ? wanted.x : 0, needV ? wanted.y : 0);
    ScrollToPosition(target);
    // Written after ScrollToPosition because that call may clamp m_position, and because it
    // returns before touching the bars when nothing moves.
    setBar(SB_HORZ, needH, m_totalDev.cx, client.cx, m_position.x);
    setBar(SB_VERT, needV, m_totalDev.cy, client.cy, m_position.y);
}

void CScrollView::ScrollToPosition(POINT pt)
{
    if (!m_hWnd)
        return;
    const CSize client = clientSize();
    const long maxX = std::max(0L, static_cast<long>(m_totalDev.cx - client.cx));
    const long maxY = std::max(0L, static_cast<long>(m_totalDev.cy - client.cy));
    const CPoint to(std::clamp(static_cast<long>(pt.x), 0L, maxX), std::clamp(static_cast<long>(pt.y), 0L, maxY));
    // Old minus new: scrolling from 0 down to 40 gives dy = -40, which moves the children up by
    // 40.
    const int dx = m_position.x - to.x, dy = m_position.y - to.y;
    if (dx == 0 && dy == 0)
        return;
    m_position = to;
    // The children move with the contents.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT r {};
        ::GetWindowRect(child, &r);
        // SetWindowPos places a child relative to its parent's client area, so the screen
        // rectangle has to be converted first. The z-order is left alone, which keeps the sibling
        // walk intact.
        POINT topLeft { r.left, r.top };
        ::ScreenToClient(m_hWnd, &topLeft);
        ::SetWindowPos(child, nullptr, topLeft.x + dx, topLeft.y + dy, 0, 0,
            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (GetStyle() & WS_HSCROLL)
        ::SetScrollPos(m_hWnd, SB_HORZ, m_position.x, TRUE);
    if (GetStyle() & WS_VSCROLL)
        ::SetScrollPos(m_hWnd, SB_VERT, m_position.y, TRUE);
    Invalidate(TRUE);
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CView::OnPrepareDC(pDC, pInfo);
    // The negative origin puts the contents' point at m_position on the client's top left corner,
    // so drawing code can use unscrolled coordinates.
    if (pDC)
        pDC->SetViewportOrg(-m_position.x, -m_position.y);
}

void CScrollView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // A map mode of 0 means SetScrollSizes has not been accepted yet, so there is no total to fit.
    // Minimizing is skipped because its client size says nothing about the view.
    if (nType != SIZE_MINIMIZED && m_nMapMode != 0)
        UpdateBars();
}

void CScrollView::scroll(int bar, WORD code)
{
    const bool horz = bar == SB_HORZ;
    const CSize client = clientSize();
    // A page of 0 falls back to the visible size and the line is at least 1, so these commands
    // still move when the derived sizes round down to 0.
    const long page = horz ? (m_pageDev.cx ? m_pageDev.cx : client.cx) : (m_pageDev.cy ? m_pageDev.cy : client.cy);
    const long line = std::max(1L, static_cast<long>(horz ? m_lineDev.cx : m_lineDev.cy));
    long pos = horz ? m_position.x : m_position.y;
    const long total = horz ? m_totalDev.cx : m_totalDev.cy;
    switch (code) {
    case SB_LINEUP:
        pos -= line;
        break;
    case SB_LINEDOWN:
        pos += line;
        break;
    case SB_PAGEUP:
        pos -= page;
        break;
    case SB_PAGEDOWN:
        pos += page;
        break;
    case SB_TOP:
        pos = 0;
        break;
    case SB_BOTTOM:
        // Past the last valid position on purpose; ScrollToPosition clamps it to the total less
        // the client size.
        pos = total;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The thumb position is asked for because the message itself carries just 16 bits of it,
        // too few for contents above 65535 pixels.
        SCROLLINFO info {};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        if (!::GetScrollInfo(m_hWnd, bar, &info))
            return;
        pos = info.nTrackPos;
        break;
    }
    default:
        // Other codes, such as SB_ENDSCROLL, leave the position as it is.
        return;
    }
    ScrollToPosition(horz ? CPoint(pos, m_position.y) : CPoint(m_position.x, pos));
}

LRESULT CScrollView::OnHScrollMessage(WPARAM wParam, LPARAM lParam)
{
    // A scroll-bar control's messages are its own business.
    if (lParam)
        return Default();
    scroll(SB_HORZ, LOWORD(static_cast<DWORD_PTR>(wParam)));
    return 0;
}

LRESULT CScrollView::OnVScrollMessage(WPARAM wParam, LPARAM lParam)
{
    // A non-zero lParam names a scroll bar control, not the window's own bar.
    if (lParam)
        return Default();
    scroll(SB_VERT, LOWORD(static_cast<DWORD_PTR>(wParam)));
    return 0;
}
