#pragma once
// The feature pack's button: always owner drawn (the reflected DrawItem fills
// the background, draws the border, then OnDraw and the focus), with a tooltip
// of its own and the pushed and highlighted state. The highlight follows the
// mouse: the button holds the capture while the mouse is over it. A derived
// button that replaces DrawItem draws itself alone: the base erases nothing.

#include "platform/afx/CButton.h"
#include "platform/afx/CToolTipCtrl.h"

class CMFCButton : public CButton {
    DECLARE_DYNCREATE(CMFCButton)
public:
    enum FlatStyle { BUTTONSTYLE_3D, BUTTONSTYLE_FLAT, BUTTONSTYLE_SEMIFLAT, BUTTONSTYLE_NOBORDERS };

    CMFCButton();
    ~CMFCButton() override;

    // The tooltip's text; the tooltip is made on the first call (the button needs a window).
    void SetTooltip(LPCTSTR lpszToolTipText);
    CToolTipCtrl& GetToolTipCtrl() { return m_wndToolTip; }
    // The text the tooltip shows; empty without a tooltip.
    CString GetTooltip() const;

    BOOL IsPressed() const { return m_bPushed; }
    BOOL IsPushed() const { return m_bPushed; }
    BOOL IsHighlighted() const { return m_bHighlighted; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // The button's face (text) inside rect; uiState is the item's ODS_ state.
    virtual void OnDraw(CDC* pDC, const CRect& rect, UINT uiState);
    virtual void OnFillBackground(CDC* pDC, const CRect& rectClient);
    virtual void OnDrawBorder(CDC* pDC, CRect& rectClient, UINT uiState);
    virtual void OnDrawFocusRect(CDC* pDC, const CRect& rectClient);

    // The settings: the look of the border, whether the background is left
    // unfilled, and whether the focus rectangle is drawn.
    int m_nFlatStyle = BUTTONSTYLE_3D;
    BOOL m_bTransparent = FALSE;
    BOOL m_bDrawFocus = TRUE;

protected:
    void PreSubclassWindow() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnCaptureChanged(CWnd* pWnd);
    void OnKillFocus(CWnd* pNewWnd);
    BOOL OnEraseBkgnd(CDC* pDC);

    BOOL m_bPushed = FALSE;
    BOOL m_bHighlighted = FALSE;
    BOOL m_bCaptured = FALSE;
    CToolTipCtrl m_wndToolTip;
    DECLARE_MESSAGE_MAP()

private:
    void leaveHighlight();
};
