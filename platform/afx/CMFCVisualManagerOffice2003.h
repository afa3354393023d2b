#pragma once
// The Office 2003 manager: the Office XP colours, then gradients. Its
// OnUpdateSystemColors derives them from the global data; with P(a, b, p) =
// a * p% + b * (100 - p)% per channel, W white, K black:
//   bars:      m_clrBarGradientLight = P(bar face, W, 40), m_clrBarGradientDark = bar face
//   toolbars:  m_clrToolBarGradientLight = P(bar face, W, 30), ...Dark = P(bar face, K, 90),
//              the vertical pair the same, ...Mix = SmartMixColors(dark, light),
//              m_clrCustomizeButtonGradientLight = P(bar shadow, W, 60), ...Dark = bar shadow,
//              m_clrToolBarBottomLine = bar shadow; the menu bar takes the toolbar's four
//   highlight: Light / Dark = P(highlight, W, 20) / P(highlight, W, 40); pressed (Dn)
//              40 / 60; checked 30 / 50
//   caption bar: Light = P(bar shadow, W, 70), Dark = bar shadow
//   task pane: Light = window, Dark = bar face; m_clrTaskGroupBorder = bar shadow
//   flat tabs: m_clrTabFlatBlack = bar dark shadow, m_clrTabFlatHighlight = bar highlight,
//              inner pens bar highlight, outer pens bar shadow
// In high contrast or at 8 bits per pixel or fewer each pair is flat: both ends
// the plain colour (bar face, highlight, bar shadow).
// The gradient operations fill with CDrawingManager::FillGradient, horizontal
// flag TRUE (the dark colour at the bottom).

#include "platform/afx/CMFCVisualManagerOfficeXP.h"

class CMFCVisualManagerOffice2003 : public CMFCVisualManagerOfficeXP {
    DECLARE_DYNCREATE(CMFCVisualManagerOffice2003)
public:
    CMFCVisualManagerOffice2003();
    ~CMFCVisualManagerOffice2003() override;

    void OnUpdateSystemColors() override;
    void OnFillBarBackground(
        CDC* pDC, CBasePane* pBar, CRect rectClient, CRect rectClip, BOOL bNCArea = FALSE) override;
    void OnFillButtonInterior(CDC* pDC, CMFCToolBarButton* pButton, CRect rect, AFX_BUTTON_STATE state) override;
    void OnHighlightMenuItem(CDC* pDC, CMFCToolBarMenuButton* pButton, CRect rect, COLORREF& clrText) override;
    void OnFillHighlightedArea(CDC* pDC, CRect rect, CBrush* pBrush, CMFCToolBarButton* pButton) override;
    COLORREF OnDrawPaneCaption(
        CDC* pDC, CDockablePane* pBar, BOOL bActive, CRect rectCaption, CRect rectButtons) override;
    void OnDrawComboBorder(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped, BOOL bIsHighlighted,
        CMFCToolBarComboBoxButton* pButton) override;
    void OnEraseTabsArea(CDC* pDC, CRect rect, const CMFCBaseTabCtrl* pTabWnd) override;
    BOOL OnEraseTabsFrame(CDC* pDC, CRect rect, const CMFCBaseTabCtrl* pTabWnd) override;
    void OnFillTasksPaneBackground(CDC* pDC, CRect rectWorkArea) override;
    void OnDrawTask(CDC* pDC, CMFCTasksPaneTask* pTask, CImageList* pIcons, BOOL bIsHighlighted = FALSE,
        BOOL bIsSelected = FALSE) override;

    // All black (0) until the first colour update.
    COLORREF m_clrBarGradientLight = 0, m_clrBarGradientDark = 0;
    COLORREF m_clrToolBarGradientLight = 0, m_clrToolBarGradientDark = 0, m_clrToolBarGradientMix = 0;
    COLORREF m_clrToolBarGradientVertLight = 0, m_clrToolBarGradientVertDark = 0;
    COLORREF m_clrCustomizeButtonGradientLight = 0, m_clrCustomizeButtonGradientDark = 0;
    COLORREF m_clrToolBarBottomLine = 0;
    CPen m_penBottomLine, m_penBottomLineLight, m_penWhiteLine;
    COLORREF m_clrMenuBarGradientLight = 0, m_clrMenuBarGradientDark = 0;
    COLORREF m_clrMenuBarGradientVertLight = 0, m_clrMenuBarGradientVertDark = 0;
    COLORREF m_clrHighlightGradientLight = 0, m_clrHighlightGradientDark = 0;
    COLORREF m_clrHighlightDnGradientLight = 0, m_clrHighlightDnGradientDark = 0;
    COLORREF m_clrHighlightCheckedGradientLight = 0, m_clrHighlightCheckedGradientDark = 0;
    COLORREF m_clrCaptionBarGradientLight = 0, m_clrCaptionBarGradientDark = 0;
    COLORREF m_clrTaskPaneGradientLight = 0, m_clrTaskPaneGradientDark = 0;
    COLORREF m_clrTaskGroupBorder = 0;
    CPen m_penTaskGroupBorder;
    COLORREF m_clrTabFlatBlack = 0, m_clrTabFlatHighlight = 0;
    // [0] normal, [1] active.
    CPen m_penTabFlatInner[2], m_penTabFlatOuter[2];
};
