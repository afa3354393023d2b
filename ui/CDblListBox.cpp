/*
 * Keeps a list box and a parallel array of owned pictures in step, and measures and draws rows
 * made of both. Picture i belongs to item i, which is why DeleteString and ResetContent replace
 * the base methods; they are not virtual, so a call through a CListBox pointer or a plain list box
 * message passes the pictures by. MeasureItem and DrawItem fetch the picture through pictureOf,
 * which copes with an array shorter than the list. The two colour functions also serve the combo
 * box of the same style.
 */
#include "ui/CDblListBox.h"

#include "ui/ColorFunctions.h"

#include "platform/gdi/Gdiplus.h"
#include "platform/win/SystemSettings.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDblListBox, CListBox)

BEGIN_MESSAGE_MAP(CDblListBox, CListBox)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace dzt::ui {

COLORREF faceShade(int percent)
{
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    // 0 leaves a channel as it is and 100 makes it white: for 240 and 90 percent, 15 * 90 / 100 is
    // 13, so the result is 253.
    auto channel = [percent](int c) { return c + (255 - c) * percent / 100; };
    return RGB(channel(GetRValue(face)), channel(GetGValue(face)), channel(GetBValue(face)));
}

COLORREF listSelectionColor()
{
    return shadeColor(30, blendColors70to30(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_HIGHLIGHT)));
}

} // namespace dzt::ui

// The disabled pair is lightened less than the enabled one: from a face channel of 240 come 253
// and 247 enabled, 249 and 244 disabled.
CDblListBox::CDblListBox()
    : m_selectionColor(dzt::ui::listSelectionColor())
    , m_highlightColor(GetSysColor(COLOR_HIGHLIGHT))
    , m_oddColor(dzt::ui::faceShade(90))
    , m_evenColor(dzt::ui::faceShade(50))
    , m_oddDisabledColor(dzt::ui::faceShade(65))
    , m_evenDisabledColor(dzt::ui::faceShade(30))
{
}

CDblListBox::~CDblListBox()
{
    // The pictures are freed even if the window is already gone, because ResetContent touches the
    // items only while there is one.
    ResetContent();
}

int CDblListBox::DeleteString(UINT nIndex)
{
    // An index past the items would take a picture that belongs to no item, and
    // the pictures would drift from their items.
    if (!m_hWnd || static_cast<int>(nIndex) < 0 || static_cast<int>(nIndex) >= GetCount())
        return LB_ERR;
    const auto index = static_cast<INT_PTR>(nIndex);
    // The array may end before this item, which then has no picture. RemoveAt moves the later ones
    // up just as the list box moves its items.
    if (index < m_pictures.GetSize()) {
        delete m_pictures[index];
        m_pictures.RemoveAt(index);
    }
    CListBox::DeleteString(nIndex);
    // Answers the deleted index, unlike the base method, which answers the number of items left.
    return static_cast<int>(nIndex);
}

void CDblListBox::ResetContent()
{
    for (INT_PTR i = 0; i < m_pictures.GetSize(); ++i)
        delete m_pictures[i];
    m_pictures.RemoveAll();
    if (m_hWnd && ::IsWindow(m_hWnd))
        CListBox::ResetContent();
}

Gdiplus::Image* CDblListBox::pictureOf(int index) const
{
    if (index < 0 || index >= m_pictures.GetSize())
        return nullptr;
    return m_pictures[index];
}

void CDblListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    const int index = static_cast<int>(lpMeasureItemStruct->itemID);
    CString text;
    GetText(index, text);
    int lines = m_lineCount;
    // "a\nb\nc" has two line feeds and so counts as 3 lines.
    if (lines == 0)
        lines = 1 + static_cast<int>(std::count(text.GetString(), text.GetString() + text.GetLength(), u'\n'));
    // Measured with the DC's own font: the list box's font is not selected.
    CClientDC dc(this);
    const int h = dc.GetTextExtent(text).cy;
    // One tenth is added for spacing and the result truncated: 16 pixels and 3 lines give 52.
    auto height = static_cast<int>(static_cast<double>(h * lines) * 1.1);
    // A picture needs its height plus 2 pixels above and below; one of 60 raises that row to 64.
    if (Gdiplus::Image* picture = pictureOf(index))
        height = std::max(height, static_cast<int>(picture->GetHeight()) + 4);
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(std::max(height, 0));
}

void CDblListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    const int index = static_cast<int>(lpDrawItemStruct->itemID);
    const bool selected = lpDrawItemStruct->itemState & ODS_SELECTED;
    const bool enabled = IsWindowEnabled();
    CRect item(lpDrawItemStruct->rcItem);

    COLORREF back = selected ? m_selectionColor
        : enabled            ? (index % 2 ? m_oddColor : m_evenColor)
                             : (index % 2 ? m_oddDisabledColor : m_evenDisabledColor);
    dc->FillSolidRect(&item, back);

    const UINT action = lpDrawItemStruct->itemAction;
    if (selected && enabled && (action & (ODA_DRAWENTIRE | ODA_SELECT))) {
        CBrush frame(m_highlightColor);
        dc->FrameRect(&item, &frame);
    }

    int textStart = item.left;
    if (Gdiplus::Image* picture = pictureOf(index)) {
        Gdiplus::Graphics graphics(dc->GetSafeHdc());
        const auto w = static_cast<INT>(picture->GetWidth()), h = static_cast<INT>(picture->GetHeight());
        // The target is given in the picture's own pixel size, so GDI+ does not scale it by its
        // stored resolution.
        graphics.DrawImage(picture, Gdiplus::Rect(item.left + 2, item.top + 2, w, h), 0, 0, w, h, Gdiplus::UnitPixel);
        // A picture 16 wide covers 2 to 18 from the item's left edge and the text starts at 20.
        // Without a picture the margin of 2 below decides.
        textStart = item.left + w + 4;
    }

    // An empty list with the focus is drawn with index -1; there is no text to fetch then.
    if (index < 0)
        return;
    CString text;
    GetText(index, text);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(enabled ? RGB(0, 0, 0) : RGB(180, 180, 180));
    CRect textRect = item;
    textRect.DeflateRect(2, 2);
    textRect.left = std::max(textRect.left, static_cast<LONG>(textStart));
    dc->DrawText(text, &textRect, DT_NOPREFIX);
}

int CDblListBox::CompareItem(LPCOMPAREITEMSTRUCT)
{
    return 1;
}

BOOL CDblListBox::OnEraseBkgnd(CDC* pDC)
{
    COLORREF color;
    if (!IsWindowEnabled()) {
        if (GetCount() == 0)
            AddString(u"");
        color = GetSysColor(COLOR_3DFACE);
    } else {
        // Rows count from 0, so with 3 items the next row would be number 3, an odd one, and the
        // pattern goes on below the last item.
        color = GetCount() % 2 ? m_oddColor : m_evenColor;
    }
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, color);
    return TRUE;
}
