/*
 * Sizes and paints two kinds of text tab for a toolbar with the colours and fonts of
 * CdorVisualManager. Each size or draw call first asks for that manager and falls back to the base
 * button when another one is current, so size and picture follow the same style. Sizing goes
 * through a shared measuring step that also stores the text size in the button. Painting fills the
 * interior, then draws the text, then the border. The first class pads its text by fixed amounts,
 * the second takes its height from the ribbon scale.
 */
#include "ui/CModuleTabButton.h"

#include "platform/afx/AfxGlobalData.h"
#include "ui/CdorVisualManager.h"

#include <algorithm>

// The records' registration objects enter both classes into the class list
// when the library loads.
IMPLEMENT_SERIAL(CModuleTabButton, CMFCToolBarButton, 1)
IMPLEMENT_SERIAL(CModuleSubTabButton, CMFCToolBarButton, 1)

namespace {

// Asks for the current manager at each call and keeps no pointer, so a change of style takes
// effect at the next size or draw call. The result is null when the current manager is of another
// class.
CdorVisualManager* libraryManager()
{
    return DYNAMIC_DOWNCAST(CdorVisualManager, CMFCVisualManager::GetInstance());
}

bool checkedOrPressed(const CMFCToolBarButton& b) { return (b.m_nStyle & (TBBS_CHECKED | TBBS_PRESSED)) != 0; }

bool disabledOrIndeterminate(const CMFCToolBarButton& b)
{
    return (b.m_nStyle & (TBBS_DISABLED | TBBS_INDETERMINATE)) != 0;
}

// Steps shared by both classes: start from the default size, take the image's
// extent away when no image shows, and measure the text in `font`.
struct TextMeasure {
    // The callers add their own padding to this size when `measured` is true; otherwise they
    // return it as it is.
    CSize size;
    bool measured = false;
};

TextMeasure measure(CMFCToolBarButton& b, CDC* pDC, const CSize& sizeDefault, BOOL bHorz, CFont& font)
{
    TextMeasure m { sizeDefault };
    // The default size includes room for an image along the bar's direction, so a button without
    // one gives up the width on a horizontal bar and the height on a vertical one.
    if (!b.IsSeparator() && (!b.m_bImage || b.GetImage() < 0))
        (bHorz ? m.size.cx : m.size.cy) = 0;
    // On this way out m_sizeText keeps its earlier value, so callers may read it only when
    // `measured` is set.
    if (b.m_strText.IsEmpty() || !b.m_bText || !pDC)
        return m;
    CFont* old = pDC->SelectObject(&font);
    // When toolbar text wraps, three default widths are the limit at which a line breaks; without
    // wrapping the calculation widens the rectangle to fit the text.
    CRect text(0, 0, 3 * sizeDefault.cx, sizeDefault.cy);
    pDC->DrawText(b.m_strText, &text,
        DT_CALCRECT | DT_CENTER | (afxGlobalData.m_bToolBarTextWrap ? DT_WORDBREAK : 0));
    pDC->SelectObject(old);
    // The 6 extra pixels are part of the stored width: text 50 wide and 13 high is stored as 56 by
    // 13.
    b.m_sizeText = CSize(text.Width() + 6, text.Height());
    m.measured = true;
    return m;
}

} // namespace

CModuleTabButton::CModuleTabButton() { m_bText = TRUE; }

CModuleTabButton::CModuleTabButton(LPCTSTR lpszText, UINT nID) : CMFCToolBarButton(nID, -1, lpszText)
{
    m_bText = TRUE;
}

CModuleTabButton::~CModuleTabButton() = default;

void CModuleTabButton::OnDraw(CDC* pDC, const CRect& rect, CMFCToolBarImages* pImages, BOOL bHorz,
    BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder, BOOL bGrayDisabledButtons)
{
    if (!pDC)
        return;
    CdorVisualManager* manager = libraryManager();
    // Another manager has no module colours or fonts: the plain button of the class library.
    if (!manager) {
        CMFCToolBarButton::OnDraw(
            pDC, rect, pImages, bHorz, bCustomizeMode, bHighlight, bDrawBorder, bGrayDisabledButtons);
        return;
    }
    m_bHorz = bHorz;
    // A checked tab gets the module gradient from the manager's highlighted-area fill.
    FillInterior(pDC, rect, bHighlight, FALSE);

    const CMFCVisualManager::AFX_BUTTON_STATE state = drawState(bHighlight);
    CFont* old = pDC->SelectObject(&afxGlobalData.fontBold);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(manager->GetToolbarButtonTextColor(this, state));
    // An unchecked tab's text lies 5 pixels lower.
    CRect text = rect;
    // Pressed counts like checked here, so the text of an unchecked tab moves up while the tab is
    // held down.
    if (!checkedOrPressed(*this))
        text.OffsetRect(0, 5);
    if (bHorz)
        pDC->DrawText(m_strText, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SelectObject(old);

    if (bCustomizeMode || !bDrawBorder)
        return;
    // Checked or pressed goes before highlighted, so a checked tab under the mouse keeps the
    // pressed border. A disabled or indeterminate tab gets no highlight border.
    if (checkedOrPressed(*this))
        manager->OnDrawButtonBorder(pDC, this, rect, CMFCVisualManager::ButtonsIsPressed);
    else if (bHighlight && !disabledOrIndeterminate(*this))
        manager->OnDrawButtonBorder(pDC, this, rect, CMFCVisualManager::ButtonsIsHighlighted);
}

SIZE CModuleTabButton::OnCalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz)
{
    if (!libraryManager())
        return CMFCToolBarButton::OnCalculateSize(pDC, sizeDefault, bHorz);
    if (!IsVisible())
        return CSize(0, 0);
    // The font must be the one OnDraw selects, or the text would not fit the calculated width.
    TextMeasure m = measure(*this, pDC, sizeDefault, bHorz, afxGlobalData.fontBold);
    if (m.measured) {
        // Text measured 50 by 13 on a horizontal bar without an image gives max(0, 56) + 18 = 74
        // wide and 13 + 11 = 24 high. The default height is replaced, not compared.
        m.size.cx = std::max<LONG>(m.size.cx, m_sizeText.cx) + 18;
        m.size.cy = m_sizeText.cy + 11;
    }
    return m.size;
}

CModuleSubTabButton::CModuleSubTabButton() { m_bText = TRUE; }

CModuleSubTabButton::CModuleSubTabButton(LPCTSTR lpszText, UINT nID) : CMFCToolBarButton(nID, -1, lpszText)
{
    m_bText = TRUE;
}

CModuleSubTabButton::~CModuleSubTabButton() = default;

void CModuleSubTabButton::OnDraw(CDC* pDC, const CRect& rect, CMFCToolBarImages* pImages, BOOL bHorz,
    BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder, BOOL bGrayDisabledButtons)
{
    if (!pDC)
        return;
    CdorVisualManager* manager = libraryManager();
    if (!manager) {
        CMFCToolBarButton::OnDraw(
            pDC, rect, pImages, bHorz, bCustomizeMode, bHighlight, bDrawBorder, bGrayDisabledButtons);
        return;
    }
    m_bHorz = bHorz;
    // Without the checked bit the interior is filled only while highlighted or pressed.
    const UINT checked = m_nStyle & TBBS_CHECKED;
    // The bit has to be back before drawState and the border test below, which would otherwise
    // treat the current sub-tab as unchecked. `checked` holds the bit itself, so putting it back
    // leaves a clear bit clear.
    m_nStyle &= ~TBBS_CHECKED;
    FillInterior(pDC, rect, bHighlight, FALSE);
    m_nStyle |= checked;

    const CMFCVisualManager::AFX_BUTTON_STATE state = drawState(bHighlight);
    CFont* old = pDC->SelectObject(checked ? &manager->m_fontBold : &manager->m_fontRegular);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(manager->GetToolbarButtonTextColor(this, state));
    CRect text = rect;
    if (bHorz)
        pDC->DrawText(m_strText, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    pDC->SelectObject(old);

    if (bCustomizeMode || !bDrawBorder)
        return;
    // A checked sub-tab at rest has no frame and differs by its bold font; it is framed while
    // pressed or highlighted. An unchecked one is framed when pressed, or when highlighted and
    // neither disabled nor indeterminate.
    const bool frame = checkedOrPressed(*this) ? ((m_nStyle & TBBS_PRESSED) || bHighlight)
                                               : (bHighlight && !disabledOrIndeterminate(*this));
    if (frame)
        pDC->Draw3dRect(&rect, manager->m_clrModuleBarButtonBorder, manager->m_clrModuleBarButtonBorder);
}

SIZE CModuleSubTabButton::OnCalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz)
{
    CdorVisualManager* manager = libraryManager();
    if (!manager)
        return CMFCToolBarButton::OnCalculateSize(pDC, sizeDefault, bHorz);
    if (!IsVisible())
        return CSize(0, 0);
    // Measured in bold even when the sub-tab is drawn in the regular font, so checking it does not
    // change its width.
    TextMeasure m = measure(*this, pDC, sizeDefault, bHorz, manager->m_fontBold);
    if (m.measured) {
        m.size.cx = std::max<LONG>(m.size.cx, m_sizeText.cx);
        // The text height plays no part, which gives sub-tabs with text one common height: a scale
        // of 1.5 makes it 36, and fractions are cut off.
        m.size.cy = static_cast<int>(24 * afxGlobalData.GetRibbonImageScale());
    }
    return m.size;
}
