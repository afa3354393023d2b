#pragma once
// A view larger than its window: a total size in MM_TEXT (pixels), a page and
// a line per direction, the window's own scroll bars shown while the total
// does not fit, and WM_HSCROLL and WM_VSCROLL moving the position. Scrolling
// moves the child windows and redraws; drawing is offset by the position.

#include "platform/afx/CView.h"

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    ~CScrollView() override;

    // Zero: a tenth of the total for a page, a tenth of the page for a line.
    static const SIZE sizeDefault;
    // Only MM_TEXT is known; another mode changes nothing (named on the debug output).
    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
        const SIZE& sizeLine = sizeDefault);
    CSize GetTotalSize() const { return m_totalDev; }
    // The position in the view's logical units (pixels).
    CPoint GetScrollPosition() const { return m_position; }
    CPoint GetDeviceScrollPosition() const { return m_position; }
    // Kept within 0 and the total less the client size.
    void ScrollToPosition(POINT pt);

    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

protected:
    CScrollView();
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnHScrollMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnVScrollMessage(WPARAM wParam, LPARAM lParam);

    // Shows or hides each bar for the client size and sets its range and page.
    void UpdateBars();

    int m_nMapMode = 0;
    CSize m_totalDev;
    CSize m_pageDev;
    CSize m_lineDev;

private:
    void scroll(int bar, WORD code);
    // The client size the bars leave.
    CSize clientSize() const;
    CPoint m_position;
    bool m_inUpdate = false;
    DECLARE_MESSAGE_MAP()
};
