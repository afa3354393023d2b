/*
 * Draws a push button itself and tracks pressing and hovering. Creation and subclassing both force
 * the owner-drawn type, so painting arrives in DrawItem, which runs background, border, face and
 * focus through virtual methods. The mouse handlers keep m_bPushed and m_bHighlighted, which the
 * drawing steps read. Losing the capture or the focus ends the highlight through leaveHighlight.
 */
#include "platform/afx/CMFCButton.h"

#include "platform/afx/AfxGlobalData.h"
#include "platform/gdi/FrameControl.h"

IMPLEMENT_DYNCREATE(CMFCButton, CButton)

BEGIN_MESSAGE_MAP(CMFCButton, CButton)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_CAPTURECHANGED()
ON_WM_KILLFOCUS()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CMFCButton::CMFCButton() = default;
CMFCButton::~CMFCButton() = default;

BOOL CMFCButton::PreCreateWindow(CREATESTRUCT& cs)
{
    // The type bits hold one value rather than separate flags, so they are cleared before
    // BS_OWNERDRAW goes in; the other style bits stay.
    cs.style = (cs.style & ~static_cast<DWORD>(BS_TYPEMASK)) | BS_OWNERDRAW;
    return CButton::PreCreateWindow(cs);
}

void CMFCButton::PreSubclassWindow()
{
    // A button of a template becomes owner drawn when it is taken over.
    if ((GetStyle() & BS_TYPEMASK) != BS_OWNERDRAW)
        ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    CButton::PreSubclassWindow();
}

void CMFCButton::SetTooltip(LPCTSTR lpszToolTipText)
{
    if (!m_hWnd)
        return;
    const LPCTSTR text = lpszToolTipText ? lpszToolTipText : u"";
    // The tool is added once, right after creation; later calls change its text.
    if (!m_wndToolTip.m_hWnd) {
        if (!m_wndToolTip.Create(this))
            return;
        m_wndToolTip.AddTool(this, text);
        return;
    }
    m_wndToolTip.UpdateTipText(text, this);
}

CString CMFCButton::GetTooltip() const
{
    CString text;
    if (m_wndToolTip.m_hWnd)
        m_wndToolTip.GetText(text, const_cast<CMFCButton*>(this));
    return text;
}

void CMFCButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!lpDrawItemStruct || lpDrawItemStruct->CtlType != ODT_BUTTON)
        return;
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    if (!pDC)
        return;
    // A copy that OnDrawBorder shrinks, so the face and the focus rectangle stay inside the
    // border.
    CRect rect(lpDrawItemStruct->rcItem);
    const UINT state = lpDrawItemStruct->itemState;
    if (!m_bTransparent)
        OnFillBackground(pDC, rect);
    if (m_nFlatStyle != BUTTONSTYLE_NOBORDERS)
        OnDrawBorder(pDC, rect, state);
    OnDraw(pDC, rect, state);
    if (m_bDrawFocus && (state & ODS_FOCUS))
        OnDrawFocusRect(pDC, rect);
}

void CMFCButton::OnFillBackground(CDC* pDC, const CRect& rectClient)
{
    pDC->FillSolidRect(rectClient, afxGlobalData.clrBtnFace);
}

void CMFCButton::OnDrawBorder(CDC* pDC, CRect& rectClient, UINT uiState)
{
    const bool pressed = m_bPushed || (uiState & ODS_SELECTED);
    if (m_nFlatStyle == BUTTONSTYLE_3D) {
        UINT flags = DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0);
        ::DrawFrameControl(pDC->GetSafeHdc(), &rectClient, DFC_BUTTON, flags);
    } else if (pressed || m_bHighlighted || m_nFlatStyle == BUTTONSTYLE_SEMIFLAT) {
        // A press swaps the two colours, which makes the edge look sunken.
        pDC->Draw3dRect(rectClient, pressed ? afxGlobalData.clrBtnShadow : afxGlobalData.clrBarHilite,
            pressed ? afxGlobalData.clrBarHilite : afxGlobalData.clrBtnShadow);
    }
    // Applies even if a flat button drew no edge just now, so its text does not move when hovering
    // brings the edge up. A button of 80 by 22 leaves 76 by 18.
    rectClient.DeflateRect(2, 2);
}

void CMFCButton::OnDraw(CDC* pDC, const CRect& rect, UINT uiState)
{
    CString text;
    GetWindowText(text);
    if (text.IsEmpty())
        return;
    CRect textRect = rect;
    if (m_bPushed || (uiState & ODS_SELECTED))
        textRect.OffsetRect(1, 1);
    CFont* old = pDC->SelectObject(&afxGlobalData.fontRegular);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor((uiState & ODS_DISABLED) ? afxGlobalData.clrGrayedText : afxGlobalData.clrBtnText);
    pDC->DrawText(text, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SelectObject(old);
}

void CMFCButton::OnDrawFocusRect(CDC* pDC, const CRect& rectClient)
{
    CRect focus = rectClient;
    focus.DeflateRect(1, 1);
    pDC->DrawFocusRect(focus);
}

void CMFCButton::OnMouseMove(UINT nFlags, CPoint point)
{
    CButton::OnMouseMove(nFlags, point);
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    const bool inside = client.PtInRect(point) != 0;
    // With the capture, moves outside the button still arrive here, which is how leaving is
    // noticed. m_bCaptured records that the hover took the capture, so one held for another reason
    // is not released below.
    if (inside && !m_bHighlighted) {
        m_bHighlighted = TRUE;
        if (::GetCapture() != m_hWnd) {
            ::SetCapture(m_hWnd);
            m_bCaptured = TRUE;
        }
        Invalidate(FALSE);
    } else if (!inside && m_bHighlighted) {
        m_bHighlighted = FALSE;
        // A held press keeps the capture the control took.
        if (!(nFlags & MK_LBUTTON) && m_bCaptured && ::GetCapture() == m_hWnd) {
            // Cleared before the release, because ReleaseCapture sends WM_CAPTURECHANGED and so
            // runs OnCaptureChanged within the call.
            m_bCaptured = FALSE;
            ::ReleaseCapture();
        }
        Invalidate(FALSE);
    }
}

void CMFCButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_bPushed = TRUE;
    CButton::OnLButtonDown(nFlags, point);
}

void CMFCButton::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_bPushed = FALSE;
    // The control releases the capture and tells the parent of a click inside.
    CButton::OnLButtonUp(nFlags, point);
    // The parent's click handler runs inside the call above and may destroy the window.
    if (m_hWnd)
        Invalidate(FALSE);
}

void CMFCButton::OnCaptureChanged(CWnd* pWnd)
{
    CButton::OnCaptureChanged(pWnd);
    m_bCaptured = FALSE;
    leaveHighlight();
}

void CMFCButton::OnKillFocus(CWnd* pNewWnd)
{
    CButton::OnKillFocus(pNewWnd);
    // A press cut short by a change of focus must not leave the button drawn as pushed.
    m_bPushed = FALSE;
    leaveHighlight();
}

void CMFCButton::leaveHighlight()
{
    if (!m_bHighlighted)
        return;
    m_bHighlighted = FALSE;
    if (m_hWnd)
        Invalidate(FALSE);
}

BOOL CMFCButton::OnEraseBkgnd(CDC*)
{
    // DrawItem covers the whole button.
    return TRUE;
}
