/*
 * Paints bars, menus, buttons, combo boxes and tab areas in flat single colours with thin frames.
 * OnUpdateSystemColors turns the global system colours into member colours, brushes and pens, and
 * the drawing methods afterwards only read them, so it has to run before the first drawing. Some
 * methods also read afxGlobalData while drawing, for texts, the active caption and the normal
 * combo box parts. Each drawing method first passes its rectangle to recordBase and then paints.
 */
#include "platform/afx/CMFCVisualManagerOfficeXP.h"

#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CDrawingManager.h"
#include "platform/afx/CMenuImages.h"

IMPLEMENT_DYNCREATE(CMFCVisualManagerOfficeXP, CMFCVisualManager)

namespace dzt::afx {

// The percentage belongs to the first colour, so the order of the arguments matters: a channel of
// 192 with 255 at 60 gives about 217 (115.2 + 102), the same two swapped about 230.
COLORREF mixColors(COLORREF a, COLORREF b, int percent)
{
    return CDrawingManager::PixelAlpha(a, b, percent);
}

// The old GDI brush is deleted first because the object holds one handle at a time. The brush must
// not be selected into a DC during the call.
void remakeBrush(CBrush& brush, COLORREF color)
{
    brush.DeleteObject();
    brush.CreateSolidBrush(color);
}

// Works as remakeBrush does, with the same condition; the pen is solid and one pixel wide.
void remakePen(CPen& pen, COLORREF color)
{
    pen.DeleteObject();
    pen.CreatePen(PS_SOLID, 1, color);
}

} // namespace dzt::afx

using dzt::afx::mixColors;

namespace {

// Stays this class's name even when a derived manager calls down into these methods.
constexpr const char* kClass = "CMFCVisualManagerOfficeXP";

// Draw3dRect takes one colour for the top and left edges and one for the bottom and right; passing
// the same colour twice gives a flat frame, drawn inside the rectangle.
void frame(CDC* pDC, const CRect& r, COLORREF c)
{
    pDC->Draw3dRect(&r, c, c);
}

} // namespace

CMFCVisualManagerOfficeXP::CMFCVisualManagerOfficeXP() = default;
CMFCVisualManagerOfficeXP::~CMFCVisualManagerOfficeXP() = default;

// Both conditions are needed: a palette display cannot show the mixed shades reliably, and high
// contrast must keep the user's own colours. The limit is strict, so 8 bits fail and 16 pass.
bool CMFCVisualManagerOfficeXP::canMixColors()
{
    return afxGlobalData.m_nBitsPerPixel > 8 && !afxGlobalData.IsHighContrastMode();
}

void CMFCVisualManagerOfficeXP::OnUpdateSystemColors()
{
    CMFCVisualManager::OnUpdateSystemColors();
    const AFX_GLOBAL_DATA& g = afxGlobalData;
    // The bar background leans towards the bar face, while the menu light stays close to the
    // window colour. The highlights differ only in their share of the highlight colour: 20
    // checked, 30 highlighted, 50 pressed, so a pressed button is the strongest.
    if (canMixColors()) {
        m_clrBarBkgnd = mixColors(g.clrBarFace, g.clrWindow, 60);
        m_clrMenuLight = mixColors(g.clrWindow, g.clrBarFace, 80);
        m_clrHighlight = mixColors(g.clrHilite, g.clrWindow, 30);
        m_clrHighlightDn = mixColors(g.clrHilite, g.clrWindow, 50);
        m_clrHighlightChecked = mixColors(g.clrHilite, g.clrWindow, 20);
    } else {
        m_clrBarBkgnd = g.clrBarFace;
        m_clrMenuLight = g.clrWindow;
        // Without mixing, highlighted, pressed and checked parts share one fill and cannot be told
        // apart by it.
        m_clrHighlight = m_clrHighlightDn = m_clrHighlightChecked = g.clrHilite;
    }
    // Copies the background just chosen, so it has to follow the branch above.
    m_clrMenuRarelyUsed = m_clrBarBkgnd;
    m_clrMenuBorder = g.clrBarDkShadow;
    m_clrMenuItemBorder = g.clrHilite;
    m_clrPressedButtonBorder = g.clrHilite;
    m_clrSeparator1 = g.clrBarShadow;
    m_clrSeparator2 = g.clrBarHilite;
    m_clrGripper = g.clrBarShadow;
    m_clrPaneBorder = g.clrBarShadow;
    m_clrMenuShadow = g.clrBarShadow;
    m_clrInactiveTabText = g.clrGrayedText;
    // Brushes and pens keep the colour they were made with, so they are remade last, once the
    // colours are final. Code that changes one of these colours later must remake its brush or pen
    // too.
    dzt::afx::remakeBrush(m_brBarBkgnd, m_clrBarBkgnd);
    dzt::afx::remakeBrush(m_brMenuLight, m_clrMenuLight);
    dzt::afx::remakeBrush(m_brMenuRarelyUsed, m_clrMenuRarelyUsed);
    dzt::afx::remakeBrush(m_brHighlight, m_clrHighlight);
    dzt::afx::remakeBrush(m_brHighlightDn, m_clrHighlightDn);
    dzt::afx::remakeBrush(m_brHighlightChecked, m_clrHighlightChecked);
    dzt::afx::remakePen(m_penMenuItemBorder, m_clrMenuItemBorder);
    dzt::afx::remakePen(m_penSeparator1, m_clrSeparator1);
    dzt::afx::remakePen(m_penSeparator2, m_clrSeparator2);
}

void CMFCVisualManagerOfficeXP::OnFillBarBackground(CDC* pDC, CBasePane*, CRect rectClient, CRect, BOOL)
{
    recordBase(pDC, kClass, "OnFillBarBackground", rectClient);
    pDC->FillSolidRect(&rectClient, m_clrBarBkgnd);
}

void CMFCVisualManagerOfficeXP::OnDrawMenuBorder(CDC* pDC, CMFCPopupMenu*, CRect rect)
{
    recordBase(pDC, kClass, "OnDrawMenuBorder", rect);
    frame(pDC, rect, m_clrMenuBorder);
    // The rectangle is a copy, so shrinking it leaves the caller's alone. The second frame lies
    // directly inside the first: for (0, 0, 100, 50) it is (1, 1, 99, 49).
    rect.DeflateRect(1, 1);
    frame(pDC, rect, m_clrMenuLight);
}

void CMFCVisualManagerOfficeXP::OnDrawSeparator(CDC* pDC, CBasePane*, CRect rect, BOOL bIsHoriz)
{
    recordBase(pDC, kClass, "OnDrawSeparator", rect, bIsHoriz ? "vertical line" : "horizontal line");
    // The flag describes the bar, not the line: a horizontal bar gets a vertical line between its
    // buttons. The line is centred with integer division, so left 10 and right 16 put it at x =
    // 13.
    if (bIsHoriz)
        pDC->FillSolidRect((rect.left + rect.right) / 2, rect.top, 1, rect.Height(), m_clrSeparator1);
    else
        pDC->FillSolidRect(rect.left, (rect.top + rect.bottom) / 2, rect.Width(), 1, m_clrSeparator1);
}

void CMFCVisualManagerOfficeXP::OnFillButtonInterior(CDC* pDC, CMFCToolBarButton*, CRect rect, AFX_BUTTON_STATE state)
{
    recordBase(pDC, kClass, "OnFillButtonInterior", rect);
    // A state other than pressed or highlighted paints nothing, so the bar background already
    // drawn stays visible.
    if (state == ButtonsIsPressed)
        pDC->FillSolidRect(&rect, m_clrHighlightDn);
    else if (state == ButtonsIsHighlighted)
        pDC->FillSolidRect(&rect, m_clrHighlight);
}

void CMFCVisualManagerOfficeXP::OnDrawButtonBorder(CDC* pDC, CMFCToolBarButton*, CRect rect, AFX_BUTTON_STATE state)
{
    recordBase(pDC, kClass, "OnDrawButtonBorder", rect);
    // Uses the same two states as OnFillButtonInterior, so a button without a fill has no frame
    // either.
    if (state == ButtonsIsPressed)
        frame(pDC, rect, m_clrPressedButtonBorder);
    else if (state == ButtonsIsHighlighted)
        frame(pDC, rect, m_clrMenuItemBorder);
}

void CMFCVisualManagerOfficeXP::OnHighlightMenuItem(CDC* pDC, CMFCToolBarMenuButton*, CRect rect, COLORREF& clrText)
{
    recordBase(pDC, kClass, "OnHighlightMenuItem", rect);
    pDC->FillSolidRect(&rect, m_clrHighlight);
    // The frame follows the fill, which covers the whole rectangle and would otherwise paint over
    // it.
    frame(pDC, rect, m_clrMenuItemBorder);
    clrText = afxGlobalData.clrMenuText;
}

void CMFCVisualManagerOfficeXP::OnFillHighlightedArea(CDC* pDC, CRect rect, CBrush* pBrush, CMFCToolBarButton*)
{
    recordBase(pDC, kClass, "OnFillHighlightedArea", rect);
    // A brush given by the caller wins; null falls back to the highlight brush, which exists only
    // after a colour update.
    pDC->FillRect(&rect, pBrush ? pBrush : &m_brHighlight);
}

COLORREF CMFCVisualManagerOfficeXP::GetToolbarButtonTextColor(CMFCToolBarButton*, AFX_BUTTON_STATE)
{
    return afxGlobalData.clrBarText;
}

COLORREF CMFCVisualManagerOfficeXP::OnDrawPaneCaption(CDC* pDC, CDockablePane*, BOOL bActive, CRect rectCaption, CRect)
{
    recordBase(pDC, kClass, "OnDrawPaneCaption", rectCaption);
    // An inactive caption takes the bar background and so blends into the bar. The returned text
    // colour is chosen by the same flag and must stay paired with the fill.
    pDC->FillSolidRect(&rectCaption, bActive ? afxGlobalData.clrActiveCaption : m_clrBarBkgnd);
    return bActive ? afxGlobalData.clrCaptionText : afxGlobalData.clrBarText;
}

void CMFCVisualManagerOfficeXP::OnDrawComboDropButton(
    CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped, BOOL bIsHighlighted, CMFCToolBarComboBoxButton*)
{
    recordBase(pDC, kClass, "OnDrawComboDropButton", rect);
    // Dropped is tested before highlighted, so a button that is both gets the pressed fill. The
    // disabled flag changes only the arrow's image, not the fill or the frame.
    const COLORREF fill = bIsDropped ? m_clrHighlightDn : bIsHighlighted ? m_clrHighlight : afxGlobalData.clrBarFace;
    pDC->FillSolidRect(&rect, fill);
    if (bIsDropped || bIsHighlighted)
        frame(pDC, rect, m_clrMenuItemBorder);
    // The arrow comes last so that the fill does not cover it.
    CMenuImages::Draw(
        pDC, CMenuImages::IdArrowDown, rect, bDisabled ? CMenuImages::ImageGray : CMenuImages::ImageBlack);
}

void CMFCVisualManagerOfficeXP::OnDrawComboBorder(
    CDC* pDC, CRect rect, BOOL, BOOL bIsDropped, BOOL bIsHighlighted, CMFCToolBarComboBoxButton*)
{
    recordBase(pDC, kClass, "OnDrawComboBorder", rect);
    frame(pDC, rect, bIsDropped || bIsHighlighted ? m_clrMenuItemBorder : afxGlobalData.clrBarShadow);
}

void CMFCVisualManagerOfficeXP::OnEraseTabsArea(CDC* pDC, CRect rect, const CMFCBaseTabCtrl*)
{
    recordBase(pDC, kClass, "OnEraseTabsArea", rect);
    pDC->FillSolidRect(&rect, m_clrBarBkgnd);
}
