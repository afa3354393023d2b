/*
 * Declares a wrapper that adds no data members to CWnd, so all slider state belongs to the control
 * window and is lost with it.
 */
#pragma once
// The class library's slider over the track bar "msctls_trackbar32".

#include "platform/afx/CWnd.h"

class CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    CSliderCtrl();
    ~CSliderCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetRangeMin() const;
    int GetRangeMax() const;
    void GetRange(int& nMin, int& nMax) const;
    // The range setters do not redraw unless asked, so several changes can be made before one
    // repaint.
    void SetRangeMin(int nMin, BOOL bRedraw = FALSE);
    void SetRangeMax(int nMax, BOOL bRedraw = FALSE);
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
    int GetPos() const;
    void SetPos(int nPos);
    void SetTicFreq(int nFreq);
    int GetPageSize() const;
    // Each answers the size before.
    int SetPageSize(int nSize);
    int GetLineSize() const;
    int SetLineSize(int nSize);
};
