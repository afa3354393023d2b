/*
 * Drives a track bar window through TBM_ messages and keeps no copy of range, position or step
 * sizes, so the getters report what the control holds at that moment. The window has to be created
 * before they are used. The range setters take the redraw flag in wParam and the value in lParam.
 */
#include "platform/afx/CSliderCtrl.h"

#include "platform/controls/CommCtrl.h"

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

CSliderCtrl::CSliderCtrl() = default;
CSliderCtrl::~CSliderCtrl() = default;

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(TRACKBAR_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CSliderCtrl::GetRangeMin() const
{
    return static_cast<int>(SendMessage(TBM_GETRANGEMIN, 0, 0));
}
int CSliderCtrl::GetRangeMax() const
{
    return static_cast<int>(SendMessage(TBM_GETRANGEMAX, 0, 0));
}

void CSliderCtrl::GetRange(int& nMin, int& nMax) const
{
    // Two separate queries, one per end; both references are written whatever the control answers.
    nMin = GetRangeMin();
    nMax = GetRangeMax();
}

void CSliderCtrl::SetRangeMin(int nMin, BOOL bRedraw)
{
    SendMessage(TBM_SETRANGEMIN, static_cast<WPARAM>(bRedraw), nMin);
}
void CSliderCtrl::SetRangeMax(int nMax, BOOL bRedraw)
{
    SendMessage(TBM_SETRANGEMAX, static_cast<WPARAM>(bRedraw), nMax);
}

void CSliderCtrl::SetRange(int nMin, int nMax, BOOL bRedraw)
{
    // The message packs both ends into 16 bits each; two messages keep the full range.
    SetRangeMin(nMin, FALSE);
    // The first message never redraws, so the caller's bRedraw causes at most one repaint, made
    // when both ends are in place.
    SetRangeMax(nMax, bRedraw);
}

int CSliderCtrl::GetPos() const
{
    return static_cast<int>(SendMessage(TBM_GETPOS, 0, 0));
}
void CSliderCtrl::SetPos(int nPos)
{
    // TRUE makes the thumb move on screen at once; unlike the range setters, the caller has no
    // choice here.
    SendMessage(TBM_SETPOS, TRUE, nPos);
}
void CSliderCtrl::SetTicFreq(int nFreq)
{
    // The control uses the frequency for ticks it places itself, which takes the TBS_AUTOTICKS
    // style.
    SendMessage(TBM_SETTICFREQ, static_cast<WPARAM>(nFreq), 0);
}
int CSliderCtrl::GetPageSize() const
{
    return static_cast<int>(SendMessage(TBM_GETPAGESIZE, 0, 0));
}
int CSliderCtrl::SetPageSize(int nSize)
{
    return static_cast<int>(SendMessage(TBM_SETPAGESIZE, 0, nSize));
}
int CSliderCtrl::GetLineSize() const
{
    return static_cast<int>(SendMessage(TBM_GETLINESIZE, 0, 0));
}
int CSliderCtrl::SetLineSize(int nSize)
{
    return static_cast<int>(SendMessage(TBM_SETLINESIZE, 0, nSize));
}
