/*
 * Paints bars, buttons, menu items, captions and tab areas with two-colour gradients, the dark end
 * at the bottom. OnUpdateSystemColors works out the colour pairs and pens from the global data,
 * and the drawing operations only read those members, so an update has to run before the first
 * drawing and again when the global colours change. The operations record their class and method
 * name first, then paint. Button interiors go through the virtual OnFillHighlightedArea, which
 * tells pressed from highlighted by the brush it is handed.
 */
#include "platform/afx/CMFCVisualManagerOffice2003.h"

#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CDrawingManager.h"
#include "platform/afx/CMFCTasksPane.h"

// The run-time class lets a manager be created by class through its default constructor. The
// second name must be the real base, because derivation checks follow that chain.
IMPLEMENT_DYNCREATE(CMFCVisualManagerOffice2003, CMFCVisualManagerOfficeXP)

using dzt::afx::mixColors;

namespace {

constexpr const char* kClass = "CMFCVisualManagerOffice2003";
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The dark colour comes first; swapping the two turns the picture upside down. The drawing manager
// is a temporary bound to *pDC, so pDC must not be null.
void gradient(CDC* pDC, const CRect& rect, COLORREF dark, COLORREF light)
{
    CDrawingManager(*pDC).FillGradient(rect, dark, light, TRUE);
}

} // namespace

CMFCVisualManagerOffice2003::CMFCVisualManagerOffice2003() = default;
CMFCVisualManagerOffice2003::~CMFCVisualManagerOffice2003() = default;

void CMFCVisualManagerOffice2003::OnUpdateSystemColors()
{
    CMFCVisualManagerOfficeXP::OnUpdateSystemColors();
    const AFX_GLOBAL_DATA& g = afxGlobalData;
    // When this is false, lighter hands its colour back unchanged, so both ends of a pair are
    // equal and the gradient comes out flat.
    const bool mix = canMixColors();
    auto lighter = [&](COLORREF c, int p) { return mix ? mixColors(c, kWhite, p) : c; };
    // The percentage is the share of the first colour, so a smaller number is paler: a bar-face
    // channel of 200 gives 200 * 40% + 255 * 60% = 233.
    m_clrBarGradientLight = lighter(g.clrBarFace, 40);
    m_clrBarGradientDark = g.clrBarFace;
    m_clrToolBarGradientLight = lighter(g.clrBarFace, 30);
    // This end mixes towards black, which lighter cannot do, so the flat case is tested again
    // here: a channel of 200 becomes 180, or stays 200 without mixing.
    m_clrToolBarGradientDark = mix ? mixColors(g.clrBarFace, kBlack, 90) : g.clrBarFace;
    m_clrToolBarGradientVertLight = m_clrToolBarGradientLight;
    m_clrToolBarGradientVertDark = m_clrToolBarGradientDark;
    m_clrToolBarGradientMix = CDrawingManager::SmartMixColors(m_clrToolBarGradientDark, m_clrToolBarGradientLight);
    m_clrCustomizeButtonGradientLight = lighter(g.clrBarShadow, 60);
    m_clrCustomizeButtonGradientDark = g.clrBarShadow;
    m_clrToolBarBottomLine = g.clrBarShadow;
    // These four are copies, so they must follow the toolbar assignments; placed earlier they
    // would keep the previous update's colours.
    m_clrMenuBarGradientLight = m_clrToolBarGradientLight;
    m_clrMenuBarGradientDark = m_clrToolBarGradientDark;
    m_clrMenuBarGradientVertLight = m_clrToolBarGradientVertLight;
    m_clrMenuBarGradientVertDark = m_clrToolBarGradientVertDark;
    // For a highlight channel of 100 the pair is 224 and 193, and the pressed pair below is 193
    // and 162, so pressing continues where highlighting ends.
    m_clrHighlightGradientLight = lighter(g.clrHilite, 20);
    m_clrHighlightGradientDark = lighter(g.clrHilite, 40);
    m_clrHighlightDnGradientLight = lighter(g.clrHilite, 40);
    m_clrHighlightDnGradientDark = lighter(g.clrHilite, 60);
    m_clrHighlightCheckedGradientLight = lighter(g.clrHilite, 30);
    m_clrHighlightCheckedGradientDark = lighter(g.clrHilite, 50);
    m_clrCaptionBarGradientLight = lighter(g.clrBarShadow, 70);
    m_clrCaptionBarGradientDark = g.clrBarShadow;
    // The light end is the window colour and no mix of the bar face, so it needs its own test to
    // keep the pair flat.
    m_clrTaskPaneGradientLight = mix ? g.clrWindow : g.clrBarFace;
    m_clrTaskPaneGradientDark = g.clrBarFace;
    m_clrTaskGroupBorder = g.clrBarShadow;
    m_clrTabFlatBlack = g.clrBarDkShadow;
    m_clrTabFlatHighlight = g.clrBarHilite;
    dzt::afx::remakePen(m_penBottomLine, m_clrToolBarBottomLine);
    dzt::afx::remakePen(m_penBottomLineLight, CDrawingManager::PixelAlpha(m_clrToolBarBottomLine, kWhite, 95));
    dzt::afx::remakePen(m_penWhiteLine, kWhite);
    dzt::afx::remakePen(m_penTaskGroupBorder, m_clrTaskGroupBorder);
    for (CPen& pen : m_penTabFlatInner)
        dzt::afx::remakePen(pen, g.clrBarHilite);
    for (CPen& pen : m_penTabFlatOuter)
        dzt::afx::remakePen(pen, g.clrBarShadow);
}

void CMFCVisualManagerOffice2003::OnFillBarBackground(CDC* pDC, CBasePane*, CRect rectClient, CRect, BOOL)
{
    recordBase(pDC, kClass, "OnFillBarBackground", rectClient);
    gradient(pDC, rectClient, m_clrBarGradientDark, m_clrBarGradientLight);
}

// A regular button gets no fill, which leaves the bar background behind it visible.
void CMFCVisualManagerOffice2003::OnFillButtonInterior(
    CDC* pDC, CMFCToolBarButton* pButton, CRect rect, AFX_BUTTON_STATE state)
{
    recordBase(pDC, kClass, "OnFillButtonInterior", rect);
    // Through the highlighted-area fill, so a derived manager's fill reaches buttons too.
    if (state == ButtonsIsPressed)
        OnFillHighlightedArea(pDC, rect, &m_brHighlightDn, pButton);
    else if (state == ButtonsIsHighlighted)
        OnFillHighlightedArea(pDC, rect, &m_brHighlight, pButton);
}

void CMFCVisualManagerOffice2003::OnHighlightMenuItem(CDC* pDC, CMFCToolBarMenuButton*, CRect rect, COLORREF& clrText)
{
    recordBase(pDC, kClass, "OnHighlightMenuItem", rect);
    gradient(pDC, rect, m_clrHighlightGradientDark, m_clrHighlightGradientLight);
    pDC->Draw3dRect(&rect, m_clrMenuItemBorder, m_clrMenuItemBorder);
    clrText = afxGlobalData.clrMenuText;
}

// Only the address of the brush counts, not its colour: a null brush or an equal copy of the
// pressed brush gives the highlighted gradient.
void CMFCVisualManagerOffice2003::OnFillHighlightedArea(CDC* pDC, CRect rect, CBrush* pBrush, CMFCToolBarButton*)
{
    recordBase(pDC, kClass, "OnFillHighlightedArea", rect);
    // The pressed brush stands for the pressed gradient, any other for the highlighted one.
    if (pBrush == &m_brHighlightDn)
        gradient(pDC, rect, m_clrHighlightDnGradientDark, m_clrHighlightDnGradientLight);
    else
        gradient(pDC, rect, m_clrHighlightGradientDark, m_clrHighlightGradientLight);
}

// An active caption borrows the highlight pair; the text colour returned is the same for both
// states.
COLORREF CMFCVisualManagerOffice2003::OnDrawPaneCaption(
    CDC* pDC, CDockablePane*, BOOL bActive, CRect rectCaption, CRect)
{
    recordBase(pDC, kClass, "OnDrawPaneCaption", rectCaption);
    if (bActive)
        gradient(pDC, rectCaption, m_clrHighlightGradientDark, m_clrHighlightGradientLight);
    else
        gradient(pDC, rectCaption, m_clrCaptionBarGradientDark, m_clrCaptionBarGradientLight);
    return afxGlobalData.clrBarText;
}

void CMFCVisualManagerOffice2003::OnDrawComboBorder(
    CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped, BOOL bIsHighlighted, CMFCToolBarComboBoxButton*)
{
    recordBase(pDC, kClass, "OnDrawComboBorder", rect);
    // Disabled is tested first, so a disabled combo keeps the shadow colour even while dropped or
    // highlighted.
    const COLORREF c = bDisabled       ? afxGlobalData.clrBtnShadow
        : bIsDropped || bIsHighlighted ? m_clrMenuItemBorder
                                       : m_clrToolBarGradientDark;
    pDC->Draw3dRect(&rect, c, c);
}

void CMFCVisualManagerOffice2003::OnEraseTabsArea(CDC* pDC, CRect rect, const CMFCBaseTabCtrl*)
{
    recordBase(pDC, kClass, "OnEraseTabsArea", rect);
    gradient(pDC, rect, m_clrBarGradientDark, m_clrBarGradientLight);
}

BOOL CMFCVisualManagerOffice2003::OnEraseTabsFrame(CDC* pDC, CRect rect, const CMFCBaseTabCtrl*)
{
    recordBase(pDC, kClass, "OnEraseTabsFrame", rect);
    pDC->FillSolidRect(&rect, m_clrBarGradientLight);
    // TRUE tells the caller that the frame is already erased.
    return TRUE;
}

void CMFCVisualManagerOffice2003::OnFillTasksPaneBackground(CDC* pDC, CRect rectWorkArea)
{
    recordBase(pDC, kClass, "OnFillTasksPaneBackground", rectWorkArea);
    gradient(pDC, rectWorkArea, m_clrTaskPaneGradientDark, m_clrTaskPaneGradientLight);
}

// The task is read only for its rectangle, and a null task is recorded with a default one.
void CMFCVisualManagerOffice2003::OnDrawTask(CDC* pDC, CMFCTasksPaneTask* pTask, CImageList*, BOOL, BOOL)
{
    recordBase(pDC, kClass, "OnDrawTask", pTask ? pTask->m_rect : CRect());
}
