/*
 * Measures and draws a single toolbar button, leaving colours, interior and border to the visual
 * manager. The bar calls OnCalculateSize during layout and later passes the resulting rectangle to
 * OnDraw, so both must agree on margins and on when text shows. The menu variant adds a menu
 * handle and otherwise relies on the same code.
 */
#include "platform/afx/CMFCToolBarButton.h"

#include "platform/afx/AfxGlobalData.h"

#include <algorithm>

IMPLEMENT_SERIAL(CMFCToolBarButton, CObject, 1)
IMPLEMENT_SERIAL(CMFCToolBarMenuButton, CMFCToolBarButton, 1)

namespace {

// Used between image and text, and as the extra width and height around measured text.
constexpr int kTextMargin = 6;

} // namespace

CMFCToolBarButton::CMFCToolBarButton() = default;

CMFCToolBarButton::CMFCToolBarButton(UINT uiID, int iImage, LPCTSTR lpszText, BOOL bUserButton, BOOL bLocked)
    : m_nID(uiID)
    , m_strText(lpszText ? lpszText : u"")
    , m_bUserButton(bUserButton)
    , m_bLocked(bLocked)
    , m_iImage(iImage)
{
}

CMFCToolBarButton::~CMFCToolBarButton() = default;

void CMFCToolBarButton::CopyFrom(const CMFCToolBarButton& src)
{
    // A new field must be added here, or buttons inserted by copy lose it. The measured text size
    // is left out because OnCalculateSize works it out again.
    m_nID = src.m_nID;
    m_strText = src.m_strText;
    m_bText = src.m_bText;
    m_bImage = src.m_bImage;
    m_bUserButton = src.m_bUserButton;
    m_bLocked = src.m_bLocked;
    m_nStyle = src.m_nStyle;
    m_iImage = src.m_iImage;
    m_bVisible = src.m_bVisible;
    m_bHorz = src.m_bHorz;
}

CMFCVisualManager::AFX_BUTTON_STATE CMFCToolBarButton::drawState(BOOL bHighlight) const
{
    if (bHighlight)
        return CMFCVisualManager::ButtonsIsHighlighted;
    // The disabled and indeterminate bits play no part, so a disabled button counts as regular
    // unless it is highlighted, checked or pressed.
    if (m_nStyle & (TBBS_PRESSED | TBBS_CHECKED))
        return CMFCVisualManager::ButtonsIsPressed;
    return CMFCVisualManager::ButtonsIsRegular;
}

void CMFCToolBarButton::FillInterior(CDC* pDC, const CRect& rect, BOOL bHighlight, BOOL)
{
    CMFCVisualManager::GetInstance()->OnFillButtonInterior(pDC, this, rect, drawState(bHighlight));
}

void CMFCToolBarButton::OnDraw(CDC* pDC, const CRect& rect, CMFCToolBarImages* pImages, BOOL bHorz,
    BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder, BOOL bGrayDisabledButtons)
{
    m_bHorz = bHorz;
    CMFCVisualManager* manager = CMFCVisualManager::GetInstance();
    const CMFCVisualManager::AFX_BUTTON_STATE state = drawState(bHighlight);
    const BOOL disabled = (m_nStyle & TBBS_DISABLED) != 0;
    FillInterior(pDC, rect, bHighlight);

    CRect textRect = rect;
    if (m_bImage && m_iImage >= 0 && pImages) {
        const CSize image = pImages->GetImageSize();
        // Beside text, an image 16 wide takes a strip of 22, is drawn 3 from the left, and the
        // text begins at 22. Otherwise it is centred in the whole rectangle.
        const int width = m_bText && bHorz ? image.cx + kTextMargin : rect.Width();
        int x = rect.left + (width - image.cx) / 2;
        int y = rect.top + (rect.Height() - image.cy) / 2;
        // A pressed image moves one pixel right and down.
        if (state == CMFCVisualManager::ButtonsIsPressed) {
            ++x;
            ++y;
        }
        pImages->Draw(pDC, x, y, m_iImage, FALSE, disabled && bGrayDisabledButtons);
        textRect.left += width;
    }
    if (m_bText && !m_strText.IsEmpty() && bHorz) {
        CFont* old = pDC->SelectObject(&afxGlobalData.fontRegular);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(disabled ? afxGlobalData.clrGrayedText : manager->GetToolbarButtonTextColor(this, state));
        pDC->DrawText(m_strText, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        pDC->SelectObject(old);
    }
    // A disabled button gets no border for being highlighted, but one that is checked keeps it.
    if (bDrawBorder && !bCustomizeMode && state != CMFCVisualManager::ButtonsIsRegular
        && !(state == CMFCVisualManager::ButtonsIsHighlighted && disabled))
        manager->OnDrawButtonBorder(pDC, this, rect, state);
}

SIZE CMFCToolBarButton::OnCalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz)
{
    if (!m_bVisible)
        return CSize(0, 0);
    if (IsSeparator())
        return bHorz ? CSize(8, sizeDefault.cy) : CSize(sizeDefault.cx, 8);
    CSize size = sizeDefault;
    const bool image = m_bImage && m_iImage >= 0;
    // Without an image the length starts at zero so that the text alone sets it; the checks at the
    // end restore the default if there is no text either.
    if (!image)
        (bHorz ? size.cx : size.cy) = 0;
    m_sizeText = CSize(0, 0);
    if (m_bText && !m_strText.IsEmpty() && pDC) {
        CFont* old = pDC->SelectObject(&afxGlobalData.fontRegular);
        CSize text = pDC->GetTextExtent(m_strText);
        pDC->SelectObject(old);
        m_sizeText = CSize(text.cx + kTextMargin, text.cy);
        // With a default of 23 by 22 and text measuring 40 by 13, an image button becomes 69 by 22
        // and one without an image 46 by 22. A vertical bar shows no text, so its size is
        // unaffected.
        if (bHorz) {
            size.cx += m_sizeText.cx;
            size.cy = std::max(size.cy, m_sizeText.cy + kTextMargin);
        }
    }
    if (bHorz && size.cx == 0)
        size.cx = sizeDefault.cx;
    if (!bHorz && size.cy == 0)
        size.cy = sizeDefault.cy;
    return size;
}

CMFCToolBarMenuButton::CMFCToolBarMenuButton() = default;

CMFCToolBarMenuButton::CMFCToolBarMenuButton(UINT uiID, HMENU hMenu, int iImage, LPCTSTR lpszText)
    : CMFCToolBarButton(uiID, iImage, lpszText)
    , m_hMenu(hMenu)
{
    m_bText = TRUE;
}

CMFCToolBarMenuButton::~CMFCToolBarMenuButton() = default;

void CMFCToolBarMenuButton::CopyFrom(const CMFCToolBarButton& src)
{
    CMFCToolBarButton::CopyFrom(src);
    // Only the handle is copied, so both buttons refer to the same menu. A source of another class
    // leaves the present handle alone, and the open popup is not carried over.
    if (auto* menu = dynamic_cast<const CMFCToolBarMenuButton*>(&src))
        m_hMenu = menu->m_hMenu;
}
