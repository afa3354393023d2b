// The painters of the skinned standard controls and the static text store.
// Each painter draws flat on the bar face colour and names itself in a
// recording DC when it paints, so tests and the host see which controls the
// skin painted.

#include "ui/CdorVisualManager.h"

#include "base/locale/CLangResourceGuard.h"
#include "platform/afx/AfxGlobalData.h"
#include "platform/afx/CDrawingManager.h"
#include "platform/gdi/FrameControl.h"
#include "platform/gdi/WinImages.h"
#include "platform/module/ResourceChain.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowManager.h"
#include "platform/win/WindowState.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Resource numbers that DrawButton hands to makePictureList when DrawRadioButton or DrawCheckBox
// returns false and the box has to come from a picture instead.
constexpr UINT kRadioBitmap = 175, kCheckBoxBitmap = 176;
// Side of the square box beside check and radio text, and also the size of one picture in the
// fallback lists. Layout and pictures share the value, so changing it needs bitmaps cut to the new
// size.
constexpr int kBoxSize = 14;
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// GetWindowLong returns a signed LONG. The cast to DWORD lets the style be masked and compared
// with unsigned constants even when its top bit is set.
DWORD styleOf(HWND h)
{
    return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
}

DWORD exStyleOf(HWND h)
{
    return static_cast<DWORD>(GetWindowLong(h, GWL_EXSTYLE));
}

// The length is asked for first and one character is added for the closing null.
// GetWindowTextLength may report more than is really copied, so the string is cut to the count
// GetWindowText returned, or to nothing when that call fails.
CString windowText(HWND h)
{
    const int n = GetWindowTextLength(h);
    if (n <= 0)
        return CString();
    CString text;
    LPTSTR buffer = text.GetBuffer(n + 1);
    const int got = GetWindowText(h, buffer, n + 1);
    text.ReleaseBuffer(got > 0 ? got : 0);
    return text;
}

// Selects the control's own font while it lives; without one the DC's font stays.
class ControlFont {
public:
    // Keeps the raw DC handle, so the DC must outlive this object. WM_GETFONT answers 0 for a
    // control that uses the system font; m_old then stays null and the destructor has nothing to
    // put back.
    ControlFont(HWND h, CDC* dc)
        : m_dc(dc->GetSafeHdc())
    {
        if (HFONT font = reinterpret_cast<HFONT>(SendMessage(h, WM_GETFONT, 0, 0)))
            m_old = SelectObject(m_dc, font);
    }
    ~ControlFont()
    {
        if (m_old)
            SelectObject(m_dc, m_old);
    }
    // A copy would select the old font back a second time, possibly while the first object still
    // draws with the control's font.
    ControlFont(const ControlFont&) = delete;
    ControlFont& operator=(const ControlFont&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old = nullptr;
};

// Copies the bitmap's top-left w x h pixels to (x, y).
void copyBitmap(CDC* dc, HBITMAP bitmap, int x, int y, int w, int h)
{
    // The bitmap belongs to the control and can be selected into one DC at a time. It is therefore
    // taken out of the memory DC again before that DC is deleted, which leaves it free for the
    // control's next use.
    HDC memory = CreateCompatibleDC(dc->GetSafeHdc());
    HGDIOBJ old = SelectObject(memory, reinterpret_cast<HGDIOBJ>(bitmap));
    BitBlt(dc->GetSafeHdc(), x, y, w, h, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}

// Draws a connected line through the points. At least one point is required, as the first is read
// without a check. LineTo leaves out its end pixel, so { 0, 0 }, { 5, 0 } colours x = 0 to 4; the
// callers choose their end coordinates with that in mind.
void line(CDC* dc, COLORREF color, std::initializer_list<POINT> points)
{
    CPen pen(PS_SOLID, 1, color);
    CPen* old = dc->SelectObject(&pen);
    auto p = points.begin();
    dc->MoveTo(p->x, p->y);
    for (++p; p != points.end(); ++p)
        dc->LineTo(p->x, p->y);
    // The old pen goes back first, because GDI cannot delete a pen that is still selected and the
    // local CPen deletes its own on return.
    dc->SelectObject(old);
}

// A picture list of the language module's bitmap: 14 x 14, 24 bits with mask, growth 8,
// magenta transparent. Made once; a missing bitmap leaves it empty.
void makePictureList(CImageList& list, UINT bitmapId)
{
    // The list's handle doubles as the mark that the work was done. Create runs before the bitmap
    // is looked for, so a failed load still leaves a handle and is not tried again at the next
    // paint.
    if (list.GetSafeHandle())
        return;
    list.Create(kBoxSize, kBoxSize, ILC_COLOR24 | ILC_MASK, 0, 8);
    // The guard has to exist before AfxGetResourceHandle is asked, and it stays in force until the
    // bitmap has been loaded.
    CLangResourceGuard guard;
    if (HBITMAP loaded = LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(bitmapId))) {
        CBitmap bitmap;
        // Attach passes ownership to the CBitmap, which deletes the loaded bitmap at the end of
        // this block. The image list keeps its own copy of the pixels.
        bitmap.Attach(reinterpret_cast<HGDIOBJ>(loaded));
        list.Add(&bitmap, kMagenta);
    }
}

// Picture numbers: 0 normal, 1 hot, 2 checked, 3 checked and hot, 4 disabled, 5 disabled and checked.
int pictureNumber(bool disabled, bool checked, bool hot)
{
    // The disabled state has no hot variant, so hot is dropped here: disabled, checked and hot
    // gives 5, while enabled, checked and hot gives 2 + 1 = 3.
    if (disabled)
        return 4 + (checked ? 1 : 0);
    return (checked ? 2 : 0) + (hot ? 1 : 0);
}

// The button's bitmap at its own size, centred, one pixel right and down while pushed.
void drawButtonBitmap(HWND h, CDC* dc, const CRect& rect, bool pushed)
{
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(SendMessage(h, BM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP info {};
    if (!bitmap || !GetObject(bitmap, sizeof info, &info))
        return;
    // For a rectangle 80 wide at left 0 and a bitmap 15 wide, x is (80 - 15) / 2 = 32, or 33 while
    // pushed. A bitmap wider than the rectangle gives a negative offset and starts left of it.
    const int x = rect.left + (rect.Width() - info.bmWidth) / 2 + (pushed ? 1 : 0);
    const int y = rect.top + (rect.Height() - info.bmHeight) / 2 + (pushed ? 1 : 0);
    copyBitmap(dc, bitmap, x, y, info.bmWidth, info.bmHeight);
}

bool isGroupBox(HWND h)
{
    // A class name longer than 15 characters arrives cut off, which does no harm here because the
    // cut name still differs from "Button". The class is checked as well as the style, since the
    // low style bits mean something else in other window classes.
    char16_t cls[16] = {};
    GetClassName(h, cls, 16);
    return CString(cls).CompareNoCase(u"Button") == 0 && (styleOf(h) & 0x1F) == BS_GROUPBOX;
}

} // namespace

// Repaints the two-pixel border of an edit control as an outer and an inner ring. A control
// without WS_EX_CLIENTEDGE has no such border: nothing is drawn or recorded for it, yet the answer
// is still TRUE.
BOOL CdorVisualManager::DrawEditFrame(HWND hWnd, CDC* pDC, CRect rect)
{
    if (!(exStyleOf(hWnd) & WS_EX_CLIENTEDGE))
        return TRUE;
    recordBase(pDC, "CdorVisualManager", "DrawEditFrame", rect);
    const int L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    const COLORREF face = afxGlobalData.clrBarFace;
    if (!IsWindowEnabled(hWnd)) {
        const COLORREF border = m_clrHeaderNormalBorder;
        line(pDC, border, { { R, T }, { L, T } });
        line(pDC, border, { { L, T + 1 }, { L, B - 1 } });
        line(pDC, border, { { R - 1, B - 2 }, { R - 1, T } });
        line(pDC, border, { { L + 1, B - 1 }, { R - 1, B - 1 } });
        pDC->SetPixel(L, B - 1, face);
        pDC->SetPixel(R - 1, B - 1, face);
        // Covers the inner ring with the face colour, so that the disabled control shows a single
        // flat line instead of a two-pixel edge.
        line(pDC, face, { { L + 2, T + 1 }, { R - 2, T + 1 } });
        line(pDC, face, { { L + 2, B - 2 }, { R - 2, B - 2 } });
        line(pDC, face, { { R - 2, T + 1 }, { R - 2, B - 1 } });
        line(pDC, face, { { L + 1, T + 1 }, { L + 1, B - 1 } });
        return TRUE;
    }
    // One colour per group of border pixels. The top row has its own colour and softer pixels at
    // both ends; sides also covers the bottom row, and innerCorner the four corners of the inner
    // ring.
    struct Look {
        COLORREF top, corner, nextToCorner, sides, bottomCorner, innerCorner;
    };
    static constexpr Look kFocused { RGB(61, 123, 173), RGB(173, 196, 215), RGB(92, 147, 188), RGB(181, 207, 231),
        RGB(218, 228, 237), RGB(198, 222, 238) };
    static constexpr Look kUnfocused { RGB(171, 173, 179), RGB(214, 215, 217), RGB(187, 189, 194),
        RGB(226, 227, 234), RGB(235, 235, 238), RGB(233, 236, 240) };
    const Look& look = GetFocus() == hWnd ? kFocused : kUnfocused;
    // For a rectangle from 0 to 10 this line covers x = 2 to 7; the corners take 0 and 9, and the
    // pixels next to them 1 and 8, so the top row is complete without overlap.
    line(pDC, look.top, { { L + 2, T }, { R - 2, T } });
    pDC->SetPixel(L, T, look.corner);
    pDC->SetPixel(R - 1, T, look.corner);
    pDC->SetPixel(L + 1, T, look.nextToCorner);
    pDC->SetPixel(R - 2, T, look.nextToCorner);
    line(pDC, look.sides, { { L, T + 1 }, { L, B - 1 } });
    line(pDC, look.sides, { { R - 1, T + 1 }, { R - 1, B - 1 } });
    line(pDC, look.sides, { { L + 1, B - 1 }, { R - 1, B - 1 } });
    pDC->SetPixel(L, B - 1, look.bottomCorner);
    pDC->SetPixel(R - 1, B - 1, look.bottomCorner);
    for (POINT p : { POINT { L + 1, T + 1 }, POINT { R - 2, T + 1 }, POINT { L + 1, B - 2 }, POINT { R - 2, B - 2 } })
        pDC->SetPixel(p.x, p.y, look.innerCorner);
    const COLORREF white = RGB(255, 255, 255);
    // White fills the inner ring between the four corner pixels set just above. The lines start
    // and stop one pixel short of those corners so that they keep their softer colour.
    line(pDC, white, { { L + 2, T + 1 }, { R - 2, T + 1 } });
    line(pDC, white, { { L + 1, T + 2 }, { L + 1, B - 2 } });
    line(pDC, white, { { R - 2, T + 2 }, { R - 2, B - 2 } });
    line(pDC, white, { { L + 2, B - 2 }, { R - 2, B - 2 } });
    return TRUE;
}

// An enabled, writable edit is refused with FALSE before anything is recorded or drawn, and the
// caller has to let the control paint itself. Disabled and read-only edits are painted completely
// here, with grey text for the disabled ones only.
BOOL CdorVisualManager::DrawEditText(HWND hWnd, CDC* pDC, CRect rect)
{
    const DWORD style = styleOf(hWnd);
    const bool enabled = IsWindowEnabled(hWnd) != FALSE;
    const bool readOnly = (style & ES_READONLY) != 0;
    if (enabled && !readOnly)
        return FALSE;
    recordBase(pDC, "CdorVisualManager", "DrawEditText", rect);
    const CString text = windowText(hWnd);
    UINT format = DT_NOPREFIX | DT_WORDBREAK | DT_VCENTER;
    if (style & ES_RIGHT)
        format |= DT_RIGHT;
    if (style & ES_CENTER)
        format |= DT_CENTER;
    ControlFont font(hWnd, pDC);
    pDC->FillSolidRect(rect, afxGlobalData.clrBarFace);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->SetTextColor(enabled ? afxGlobalData.clrBtnText : afxGlobalData.clrGrayedText);
    pDC->DrawText(text, rect, format);
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
    return TRUE;
}

// Paints a static control from the text kept by SetStoredText, not from its window text. The four
// kinds in leftToSystem return FALSE and are not recorded, but a static edge is still drawn for
// them first.
BOOL CdorVisualManager::DrawStatic(HWND hWnd, CDC* pDC, CRect rect)
{
    const DWORD style = styleOf(hWnd);
    const DWORD exStyle = exStyleOf(hWnd);
    const DWORD kind = style & SS_TYPEMASK;
    const bool leftToSystem = kind == SS_BLACKRECT || kind == SS_GRAYRECT || kind == SS_WHITERECT
        || kind == SS_OWNERDRAW;
    if (!leftToSystem)
        recordBase(pDC, "CdorVisualManager", "DrawStatic", rect);
    bool staticEdge = false;
    if (exStyle & WS_EX_STATICEDGE) {
        pDC->Draw3dRect(rect, afxGlobalData.clrBarDkShadow, afxGlobalData.clrBarLight);
        // Moves the painting inside the edge just drawn, so that the fills below do not cover it.
        // staticEdge is remembered because the etched kinds would otherwise add a second edge.
        if (!rect.IsRectEmpty())
            rect.DeflateRect(1, 1);
        staticEdge = true;
    }
    if (leftToSystem)
        return FALSE;
    const COLORREF face = afxGlobalData.clrBarFace;
    const bool transparent = (exStyle & WS_EX_TRANSPARENT) != 0;
    UINT format = DT_WORDBREAK | DT_LEFT;
    switch (kind) {
    case SS_LEFT:
        pDC->FillSolidRect(rect, face);
        break;
    case SS_CENTER:
        pDC->FillSolidRect(rect, face);
        format = DT_WORDBREAK | DT_CENTER;
        break;
    case SS_RIGHT:
        pDC->FillSolidRect(rect, face);
        format = DT_WORDBREAK | DT_RIGHT;
        break;
    // An icon is drawn without filling the face first, so its transparent parts show whatever the
    // DC already holds.
    case SS_ICON:
        if (HICON icon = reinterpret_cast<HICON>(SendMessage(hWnd, STM_GETICON, 0, 0)))
            pDC->DrawIcon(rect.left, rect.top, icon);
        break;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: {
        if (!transparent)
            pDC->FillSolidRect(rect, face);
        const COLORREF frame = kind == SS_BLACKFRAME ? afxGlobalData.clrBarShadow
            : kind == SS_GRAYFRAME                   ? m_clrHeaderNormalBorder
                                                     : afxGlobalData.clrBarLight;
        pDC->Draw3dRect(rect, frame, frame);
        break;
    }
    case SS_USERITEM:
    case SS_ENHMETAFILE:
        pDC->FillSolidRect(rect, face);
        break;
    case SS_LEFTNOWORDWRAP:
        pDC->FillSolidRect(rect, face);
        format = DT_LEFT;
        break;
    case SS_BITMAP: {
        HBITMAP bitmap = reinterpret_cast<HBITMAP>(SendMessage(hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0));
        BITMAP info {};
        if (bitmap && GetObject(bitmap, sizeof info, &info)) {
            // The size is limited to the control, as BitBlt would otherwise draw past it: a 40 x
            // 40 bitmap in a 32 x 20 control shows its top-left 32 x 20 pixels.
            copyBitmap(pDC, bitmap, rect.left, rect.top, std::min<int>(info.bmWidth, rect.Width()),
                std::min<int>(info.bmHeight, rect.Height()));
        }
        break;
    }
    case SS_ETCHEDHORZ:
    case SS_ETCHEDVERT:
    case SS_ETCHEDFRAME:
        if (!transparent)
            pDC->FillSolidRect(rect, face);
        if (!staticEdge)
            pDC->Draw3dRect(rect, afxGlobalData.clrBarShadow, afxGlobalData.clrBarHilite);
        break;
    default: // SS_SIMPLE and the kinds without a look of their own
        break;
    }
    // Text is drawn for whatever kind reached this point, frames and pictures included, provided a
    // non-empty text was stored for the window.
    const CString* text = GetStoredText(hWnd);
    if (text && !text->IsEmpty()) {
        ControlFont font(hWnd, pDC);
        if (style & SS_ELLIPSISMASK)
            format |= DT_END_ELLIPSIS;
        if (style & SS_PATHELLIPSIS)
            format |= DT_PATH_ELLIPSIS;
        CRect measured = rect;
        // DT_CALCRECT draws nothing and changes only the copy. Its height is needed for centring
        // and its right edge shows whether a word is wider than the control.
        pDC->DrawText(*text, measured, format | DT_CALCRECT);
        if (style & SS_CENTERIMAGE) {
            format |= DT_VCENTER;
            // DrawText centres vertically only for single lines, so wrapped text is centred by
            // moving both edges. With a height of 20 and text 13 high, shrink is 3 and 14 rows
            // remain; text taller than the control makes shrink negative and enlarges the
            // rectangle.
            const int shrink = (rect.Height() - measured.Height()) / 2;
            rect.top += shrink;
            rect.bottom -= shrink;
        } else if (measured.right > rect.right) {
            rect.right = measured.right;
        }
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        const COLORREF oldColor
            = pDC->SetTextColor(IsWindowEnabled(hWnd) ? afxGlobalData.clrBtnText : afxGlobalData.clrGrayedText);
        pDC->DrawText(*text, rect, format);
        pDC->SetTextColor(oldColor);
        pDC->SetBkMode(oldMode);
    }
    return TRUE;
}

// Paints the button kinds listed in the first switch and returns FALSE for others before touching
// the DC. The state is gathered once, then one branch per kind draws, and a BS_BITMAP picture is
// put on top at the end.
BOOL CdorVisualManager::DrawButton(HWND hWnd, CDC* pDC, CRect rect)
{
    const DWORD style = styleOf(hWnd);
    const DWORD kind = style & 0x1F;
    switch (kind) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_GROUPBOX:
        break;
    default: // the three-state, user, push-box and owner-drawn kinds and any other
        return FALSE;
    }
    recordBase(pDC, "CdorVisualManager", "DrawButton", rect);
    const bool disabled = !IsWindowEnabled(hWnd);
    POINT cursor {};
    GetCursorPos(&cursor);
    ScreenToClient(hWnd, &cursor);
    // The cursor is brought into client coordinates because rect is taken to be in them. Hot
    // therefore means that the pointer is over the rectangle at the moment of painting.
    const bool hot = rect.PtInRect(cursor) != FALSE;
    const LRESULT state = SendMessage(hWnd, BM_GETSTATE, 0, 0);
    const bool pushed = (state & BST_PUSHED) != 0;
    const bool focused = (state & BST_FOCUS) != 0;
    const LRESULT check = SendMessage(hWnd, BM_GETCHECK, 0, 0);
    // Tests the checked bit, so an indeterminate state does not count as checked. The raw value in
    // check is still what DrawCheckBox receives.
    const bool checked = (check & BST_CHECKED) != 0;
    const bool transparent = (exStyleOf(hWnd) & WS_EX_TRANSPARENT) != 0;
    const bool bitmap = (style & BS_BITMAP) != 0;
    const COLORREF face = afxGlobalData.clrBarFace;
    const CString text = windowText(hWnd);

    // Sets font, colour and background mode for one piece of text and puts them back, so the
    // branches can call it in any order. The rectangle is a copy and stays unchanged for the
    // caller.
    auto drawText = [&](CRect r, UINT format, COLORREF color) {
        ControlFont font(hWnd, pDC);
        const COLORREF oldColor = pDC->SetTextColor(color);
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        pDC->DrawText(text, r, format);
        pDC->SetBkMode(oldMode);
        pDC->SetTextColor(oldColor);
    };
    const COLORREF boxTextColor = disabled ? afxGlobalData.clrGrayedText : afxGlobalData.clrBtnText;

    switch (kind) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON: {
        // The first condition that holds wins: disabled, then pushed or checked, then hot, then
        // focused. A button that is both hot and focused gets 2, and a disabled one gets 4
        // whatever else is true.
        const int themeState = disabled ? 4 : (pushed || checked) ? 3 : hot ? 2 : focused ? 5 : 1;
        if (m_pfDrawThemeBackground) {
            pDC->Draw3dRect(rect, face, face);
            if (!DrawPushButton(pDC, rect, themeState)) {
                // Fallback when DrawPushButton returns false. It picks one state flag in nearly
                // the same order as above, but keeps pushed and checked apart and shows the focus
                // as a dotted rectangle.
                UINT frame = DFCS_BUTTONPUSH;
                if (disabled)
                    frame |= DFCS_INACTIVE;
                else if (pushed)
                    frame |= DFCS_PUSHED;
                else if (checked)
                    frame |= DFCS_CHECKED;
                else if (hot)
                    frame |= DFCS_HOT;
                CRect r = rect;
                DrawFrameControl(pDC->GetSafeHdc(), &r, DFC_BUTTON, frame);
                if (focused)
                    pDC->DrawFocusRect(rect);
            }
        }
        if (!bitmap) {
            ControlFont font(hWnd, pDC);
            const COLORREF oldColor
                = pDC->SetTextColor(disabled ? afxGlobalData.clrBtnShadow : afxGlobalData.clrBtnText);
            const int oldMode = pDC->SetBkMode(TRANSPARENT);
            CRect measured = rect;
            pDC->DrawText(text, measured, DT_WORDBREAK | DT_CALCRECT);
            CRect r = rect;
            // In a 75 x 23 button with text measuring 30 x 13, the text starts at left 22 and top
            // 5, or at 23 and 6 while pushed, which makes it follow the press.
            r.top += (rect.Height() - measured.Height()) / 2 + (pushed ? 1 : 0);
            r.left += (rect.Width() - measured.Width()) / 2 + (pushed ? 1 : 0);
            pDC->DrawText(text, r, DT_WORDBREAK);
            pDC->SetBkMode(oldMode);
            pDC->SetTextColor(oldColor);
        }
        break;
    }
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX: {
        if (!transparent)
            pDC->FillSolidRect(rect, face);
        const bool leftText = (style & BS_LEFTTEXT) != 0;
        // The box sits at the left edge, or at the right one with BS_LEFTTEXT. For a rectangle 100
        // wide that is 0 to 14 with text from 16, or 86 to 100 with text ending at 84.
        const CRect box = leftText ? CRect(rect.right - kBoxSize, rect.top + 1, rect.right, rect.bottom)
                                   : CRect(rect.left, rect.top + 1, rect.left + kBoxSize, rect.bottom);
        if (!DrawCheckBox(pDC, box, hot, static_cast<int>(check), !disabled, FALSE)) {
            makePictureList(m_imlControlSkin2, kCheckBoxBitmap);
            m_imlControlSkin2.Draw(pDC, pictureNumber(disabled, checked, hot), box.TopLeft(), ILD_TRANSPARENT);
        }
        const CRect textRect = leftText ? CRect(rect.left, box.top, box.left - 2, box.bottom)
                                        : CRect(box.right + 2, box.top, rect.right, box.bottom);
        drawText(textRect, DT_VCENTER | ((style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE), boxTextColor);
        break;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        if (!bitmap) {
            if (!transparent)
                pDC->FillSolidRect(rect, face);
            const CRect box(rect.left, rect.top, rect.left + kBoxSize, rect.top + kBoxSize);
            if (!DrawRadioButton(pDC, box, hot, checked, !disabled, FALSE)) {
                makePictureList(m_imlControlSkin1, kRadioBitmap);
                m_imlControlSkin1.Draw(pDC, pictureNumber(disabled, checked, hot), box.TopLeft(), ILD_TRANSPARENT);
            }
            drawText(CRect(box.right + 4, rect.top, rect.right, rect.bottom), DT_WORDBREAK, boxTextColor);
        } else {
            // A radio button with a bitmap looks like a tool button. With neither hot nor checked
            // both gradient ends are the face colour, which gives a flat fill; hot takes
            // precedence over checked.
            COLORREF dark = face, light = face;
            if (hot) {
                dark = pushed ? m_clrHighlightDnGradientDark : m_clrHighlightGradientDark;
                light = pushed ? m_clrHighlightDnGradientLight : m_clrHighlightGradientLight;
            } else if (checked) {
                dark = m_clrHighlightCheckedGradientDark;
                light = m_clrHighlightCheckedGradientLight;
            }
            // SaveDC and RestoreDC bracket the clipping, so the gradient stays inside the button
            // and the DC's earlier clip region returns before the bitmap is drawn.
            const int saved = pDC->SaveDC();
            pDC->IntersectClipRect(rect);
            CDrawingManager(*pDC).FillGradient(rect, dark, light, TRUE);
            if (hot)
                pDC->Draw3dRect(rect, afxGlobalData.clrBarHilite, afxGlobalData.clrBarDkShadow);
            else if (checked)
                pDC->Draw3dRect(rect, afxGlobalData.clrBarDkShadow, afxGlobalData.clrBarHilite);
            pDC->RestoreDC(saved);
        }
        break;
    case BS_GROUPBOX: {
        // The controls the box holds are never painted over.
        for (HWND sibling = GetWindow(GetParent(hWnd), GW_CHILD); sibling;
             sibling = GetWindow(sibling, GW_HWNDNEXT)) {
            // Hidden siblings need no protection, and transparent ones need the face painted
            // beneath them. Other group boxes are skipped too, so their area is not cut out as a
            // whole.
            if (sibling == hWnd || !IsWindowVisible(sibling) || (exStyleOf(sibling) & WS_EX_TRANSPARENT)
                || isGroupBox(sibling))
                continue;
            CRect r;
            GetWindowRect(sibling, &r);
            POINT tl { r.left, r.top }, br { r.right, r.bottom };
            ScreenToClient(hWnd, &tl);
            ScreenToClient(hWnd, &br);
            CRect overlap;
            // Siblings that do not touch the box give an empty intersection and are not excluded.
            // The others are taken out of the clip region, which also protects them from the frame
            // and header drawn below.
            if (overlap.IntersectRect(CRect(tl.x, tl.y, br.x, br.y), rect))
                pDC->ExcludeClipRect(overlap);
        }
        pDC->FillSolidRect(rect, face);
        CRect measured = rect;
        // An empty text would measure no line height, so a blank stands in for it and the header
        // keeps its height without a caption.
        pDC->DrawText(text.IsEmpty() ? CString(u" ") : text, measured, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        const int h = measured.Height() + 1;
        const int L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
        // One line down the left side, along the bottom and up the right, stepping in by a pixel
        // at both lower corners. The end point T + h - 1 is not drawn, so the line stops at T + h,
        // just below the header.
        line(pDC, m_clrHeaderNormalBorder,
            { { L, T + h }, { L, B - 2 }, { L + 1, B - 2 }, { L + 1, B - 1 }, { R - 2, B - 1 }, { R - 2, B - 2 },
                { R - 1, B - 2 }, { R - 1, T + h - 1 } });
        CRect header(L, T, R, T + h);
        pDC->Draw3dRect(header, m_clrHeaderNormalBorder, m_clrHeaderNormalBorder);
        header.DeflateRect(1, 1);
        CDrawingManager(*pDC).FillGradient(header, m_clrHeaderNormalFinish, m_clrHeaderNormalStart, TRUE, 8, 35);
        // Indents the caption from the header's left border. It is drawn after the gradient so
        // that the fill cannot cover it.
        header.left += 8;
        drawText(header, DT_NOPREFIX, afxGlobalData.clrBtnText);
        break;
    }
    default:
        break;
    }
    if (bitmap)
        drawButtonBitmap(hWnd, pDC, rect, pushed);
    return TRUE;
}

// The return value tells whether the stored text changed, so a caller can skip repainting on
// FALSE. A null pointer counts as an empty text, and a first call for a window answers TRUE even
// with an empty one.
BOOL CdorVisualManager::SetStoredText(HWND hWnd, LPCTSTR lpszText)
{
    // The copy is made before the old string is deleted, so lpszText may point into the text
    // stored for the same window.
    const CString text(lpszText ? lpszText : u"");
    CString* stored = nullptr;
    if (s_mapWindowTexts.Lookup(hWnd, stored) && stored) {
        if (*stored == text)
            return FALSE;
        delete stored;
    }
    s_mapWindowTexts.SetAt(hWnd, new CString(text));
    return TRUE;
}

// Null when nothing was stored. The string stays owned by the map: the pointer becomes invalid
// once SetStoredText replaces the text or RemoveStoredText drops it, so it should not be kept.
const CString* CdorVisualManager::GetStoredText(HWND hWnd)
{
    CString* stored = nullptr;
    return s_mapWindowTexts.Lookup(hWnd, stored) ? stored : nullptr;
}

// Frees the string along with its entry, as the map holds plain pointers. Window handles can be
// reused by the system, so an entry left behind could show up as the text of a later window.
void CdorVisualManager::RemoveStoredText(HWND hWnd)
{
    CString* stored = nullptr;
    if (s_mapWindowTexts.Lookup(hWnd, stored)) {
        delete stored;
        s_mapWindowTexts.RemoveKey(hWnd);
    }
}
