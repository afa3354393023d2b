#pragma once
// The Office XP manager: flat bars on a background lighter than the bar face,
// highlighted buttons and menu items filled with a light highlight and framed.
// Its colours come from the global data (OnUpdateSystemColors); with P(a, b, p)
// = a * p% + b * (100 - p)% per channel:
//   m_clrBarBkgnd = P(bar face, window, 60), m_clrMenuLight = P(window, bar face, 80),
//   m_clrMenuRarelyUsed = m_clrBarBkgnd, m_clrMenuBorder = bar dark shadow,
//   m_clrMenuItemBorder = m_clrPressedButtonBorder = highlight,
//   m_clrHighlight = P(highlight, window, 30), m_clrHighlightDn = P(highlight, window, 50),
//   m_clrHighlightChecked = P(highlight, window, 20), m_clrSeparator1 = m_clrGripper =
//   m_clrPaneBorder = m_clrMenuShadow = bar shadow, m_clrSeparator2 = bar highlight,
//   m_clrInactiveTabText = grayed text.
// In high contrast or at 8 bits per pixel or fewer nothing is mixed: the
// background is the bar face, the menu light the window and the three highlights
// the highlight colour.

#include "platform/afx/CMFCVisualManager.h"

class CMFCVisualManagerOfficeXP : public CMFCVisualManager {
    DECLARE_DYNCREATE(CMFCVisualManagerOfficeXP)
public:
    CMFCVisualManagerOfficeXP();
    ~CMFCVisualManagerOfficeXP() override;

    void OnUpdateSystemColors() override;
    void OnFillBarBackground(
        CDC* pDC, CBasePane* pBar, CRect rectClient, CRect rectClip, BOOL bNCArea = FALSE) override;
    void OnDrawMenuBorder(CDC* pDC, CMFCPopupMenu* pMenu, CRect rect) override;
    void OnDrawSeparator(CDC* pDC, CBasePane* pBar, CRect rect, BOOL bIsHoriz) override;
    void OnFillButtonInterior(CDC* pDC, CMFCToolBarButton* pButton, CRect rect, AFX_BUTTON_STATE state) override;
    void OnDrawButtonBorder(CDC* pDC, CMFCToolBarButton* pButton, CRect rect, AFX_BUTTON_STATE state) override;
    void OnHighlightMenuItem(CDC* pDC, CMFCToolBarMenuButton* pButton, CRect rect, COLORREF& clrText) override;
    void OnFillHighlightedArea(CDC* pDC, CRect rect, CBrush* pBrush, CMFCToolBarButton* pButton) override;
    COLORREF GetToolbarButtonTextColor(CMFCToolBarButton* pButton, AFX_BUTTON_STATE state) override;
    COLORREF OnDrawPaneCaption(
        CDC* pDC, CDockablePane* pBar, BOOL bActive, CRect rectCaption, CRect rectButtons) override;
    void OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped, BOOL bIsHighlighted,
        CMFCToolBarComboBoxButton* pButton) override;
    void OnDrawComboBorder(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped, BOOL bIsHighlighted,
        CMFCToolBarComboBoxButton* pButton) override;
    void OnEraseTabsArea(CDC* pDC, CRect rect, const CMFCBaseTabCtrl* pTabWnd) override;

    // All black (0) until the first colour update.
    COLORREF m_clrBarBkgnd = 0;
    CBrush m_brBarBkgnd;
    COLORREF m_clrMenuLight = 0;
    CBrush m_brMenuLight;
    COLORREF m_clrMenuRarelyUsed = 0;
    CBrush m_brMenuRarelyUsed;
    COLORREF m_clrMenuBorder = 0;
    COLORREF m_clrMenuItemBorder = 0;
    CPen m_penMenuItemBorder;
    COLORREF m_clrSeparator1 = 0;
    CPen m_penSeparator1;
    COLORREF m_clrSeparator2 = 0;
    CPen m_penSeparator2;
    COLORREF m_clrHighlight = 0;
    CBrush m_brHighlight;
    COLORREF m_clrHighlightDn = 0;
    CBrush m_brHighlightDn;
    COLORREF m_clrHighlightChecked = 0;
    CBrush m_brHighlightChecked;
    COLORREF m_clrPressedButtonBorder = 0;
    COLORREF m_clrGripper = 0;
    COLORREF m_clrPaneBorder = 0;
    COLORREF m_clrMenuShadow = 0;
    COLORREF m_clrInactiveTabText = 0;

protected:
    // Whether colours may be mixed: more than 8 bits per pixel, no high contrast.
    static bool canMixColors();
};

namespace dzt::afx {
// a * p% + b * (100 - p)% per channel.
COLORREF mixColors(COLORREF a, COLORREF b, int percent);
void remakeBrush(CBrush& brush, COLORREF color);
void remakePen(CPen& pen, COLORREF color);
} // namespace dzt::afx
