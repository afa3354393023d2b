/*
 * Shows a text, a filled or framed rectangle, an etched line, a picture, or whatever its notify
 * target draws. Each message goes to commonMessage first, and staticProc handles what that leaves.
 * The type bits of the window style choose both the painting branch and the kind of picture loaded
 * at creation. Picture handles sit in a StaticState attached to the window: WM_NCCREATE sets it
 * up, creation text or the STM_ messages fill it, and painting reads it. A changed picture or text
 * only invalidates the window, and the next WM_PAINT draws it.
 */
#include "platform/controls/StaticControl.h"

#include "platform/controls/ControlPainting.h"
#include "platform/controls/ControlSupport.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinImages.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowManager.h"

namespace dzt::controls {

namespace {

// The two slots are independent. Painting reads only the one that matches the style's type, so an
// icon given to a bitmap static is kept and can be asked for, but is not drawn.
struct StaticState : ControlState {
    HANDLE bitmap = nullptr;
    HANDLE icon = nullptr;
};

// Builds the DrawText flags in layers: the type gives alignment and wrapping, then the prefix,
// ellipsis and centering bits adjust them. For example, SS_CENTER with SS_ENDELLIPSIS starts as
// DT_CENTER | DT_WORDBREAK and ends as DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS.
UINT textFormat(DWORD style)
{
    UINT format = 0;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER:
        format = DT_CENTER | DT_WORDBREAK;
        break;
    case SS_RIGHT:
        format = DT_RIGHT | DT_WORDBREAK;
        break;
    case SS_LEFTNOWORDWRAP:
        format = DT_LEFT | DT_EXPANDTABS;
        break;
    case SS_SIMPLE:
        format = DT_LEFT | DT_SINGLELINE;
        break;
    default:
        format = DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS;
        break;
    }
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    // The ellipses work on one line.
    switch (style & SS_ELLIPSISMASK) {
    case SS_ENDELLIPSIS:
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_END_ELLIPSIS;
        break;
    case SS_PATHELLIPSIS:
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_PATH_ELLIPSIS;
        break;
    case SS_WORDELLIPSIS:
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_WORD_ELLIPSIS;
        break;
    default:
        break;
    }
    // DT_VCENTER has an effect only together with DT_SINGLELINE, so word wrapping is given up here
    // too.
    if (style & SS_CENTERIMAGE)
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    return format;
}

// Types that return from the first switch never ask the parent for colors. The rest get the
// WM_CTLCOLORSTATIC brush over the whole client area before their picture or text.
void paintStatic(HWND h, HDC dc)
{
    const DWORD style = styleOf(h);
    RECT client;
    GetClientRect(h, &client);
    switch (style & SS_TYPEMASK) {
    case SS_BLACKRECT:
        FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
        return;
    case SS_GRAYRECT:
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
        return;
    case SS_WHITERECT:
        FillRect(dc, &client, GetSysColorBrush(COLOR_3DHILIGHT));
        return;
    // FrameRect draws only the border, so the inside keeps whatever was there.
    case SS_BLACKFRAME:
        FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
        return;
    case SS_GRAYFRAME:
        FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
        return;
    case SS_WHITEFRAME:
        FrameRect(dc, &client, GetSysColorBrush(COLOR_3DHILIGHT));
        return;
    // The line takes the top two pixels, however tall the window is.
    case SS_ETCHEDHORZ: {
        RECT line { client.left, client.top, client.right, client.top + 2 };
        etchedLine(dc, line, true);
        return;
    }
    case SS_ETCHEDVERT: {
        RECT line { client.left, client.top, client.left + 2, client.bottom };
        etchedLine(dc, line, false);
        return;
    }
    case SS_ETCHEDFRAME:
        etchedFrame(dc, client);
        return;
    // Nothing is filled beforehand: the receiver of WM_DRAWITEM has the whole client area to draw.
    // Without a notify target the area stays untouched.
    case SS_OWNERDRAW: {
        DRAWITEMSTRUCT item;
        item.CtlType = ODT_STATIC;
        item.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = isEnabled(h) ? 0 : ODS_DISABLED;
        item.hwndItem = h;
        item.hDC = dc;
        item.rcItem = client;
        if (HWND to = notifyTarget(h))
            SendMessage(to, WM_DRAWITEM, static_cast<WPARAM>(item.CtlID), reinterpret_cast<LPARAM>(&item));
        return;
    }
    default:
        break;
    }
    HBRUSH brush = askColors(h, dc, WM_CTLCOLORSTATIC);
    FillRect(dc, &client, brush);
    const DWORD kind = style & SS_TYPEMASK;
    if (kind == SS_BITMAP) {
        // A missing state, or one of another type, gives null here, and then the background alone
        // is shown.
        auto* s = dynamic_cast<StaticState*>(findState(h));
        if (s && s->bitmap)
            drawBitmap(dc, reinterpret_cast<HBITMAP>(s->bitmap), client, (style & SS_CENTERIMAGE) != 0);
        return;
    }
    if (kind == SS_ICON) {
        auto* s = dynamic_cast<StaticState*>(findState(h));
        if (s && s->icon)
            drawIcon(dc, reinterpret_cast<HICON>(s->icon), client, (style & SS_CENTERIMAGE) != 0);
        return;
    }
    if (kind == SS_USERITEM || kind == SS_ENHMETAFILE)
        return;
    const std::u16string text = textOf(h);
    if (text.empty())
        return;
    HGDIOBJ oldFont = SelectObject(dc, fontOf(h));
    SetBkMode(dc, TRANSPARENT);
    // This comes after askColors, so on a disabled static the gray replaces a text color set in
    // the DC while answering it.
    if (!isEnabled(h))
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    RECT r = client;
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, textFormat(style));
    SelectObject(dc, oldFont);
}

// Returns the handle that was replaced, null the first time, so the sender can dispose of it.
// Every type but IMAGE_ICON lands in the bitmap slot, so callers must filter the type first, as
// STM_SETIMAGE does.
HANDLE setImage(HWND h, WPARAM type, HANDLE image)
{
    auto& s = stateOf<StaticState>(h);
    HANDLE& slot = type == IMAGE_ICON ? s.icon : s.bitmap;
    HANDLE old = slot;
    slot = image;
    InvalidateRect(h, nullptr, TRUE);
    return old;
}

// A picture static's creation text names its picture: an ordinal title
// (0xFFFF, N), "#N" or a name, loaded from the creating instance. The
// window keeps no text for an ordinal.
bool loadNamedPicture(HWND h, CREATESTRUCT& cs)
{
    const DWORD kind = static_cast<DWORD>(cs.style) & SS_TYPEMASK;
    // IS_INTRESOURCE must be tested before name[0] is read: such a name is a small integer in a
    // pointer, not the address of a string.
    if ((kind != SS_ICON && kind != SS_BITMAP) || !cs.lpszName || IS_INTRESOURCE(cs.lpszName))
        return false;
    LPCTSTR name = cs.lpszName;
    // The units 0xFFFF, 101 become MAKEINTRESOURCE(101). A title such as "#101" stays a string,
    // and the load call resolves it.
    const bool ordinal = name[0] == 0xFFFF;
    if (ordinal)
        name = MAKEINTRESOURCE(name[1]);
    else if (name[0] == 0)
        return false;
    auto& s = stateOf<StaticState>(h);
    if (kind == SS_ICON)
        s.icon = LoadIcon(cs.hInstance, name);
    else
        s.bitmap = LoadBitmap(cs.hInstance, name);
    // Tells the caller whether to drop the window text, not whether the load succeeded.
    return ordinal;
}

} // namespace

LRESULT staticProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (commonMessage(h, msg, wParam, lParam, result))
        return result;
    switch (msg) {
    case WM_NCCREATE: {
        stateOf<StaticState>(h);
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        if (cs && loadNamedPicture(h, *cs)) {
            // Default processing gets a copy without the name, so the raw ordinal units do not
            // become the window's text and the creator's structure stays unchanged.
            CREATESTRUCT plain = *cs;
            plain.lpszName = nullptr;
            return DefWindowProc(h, msg, wParam, reinterpret_cast<LPARAM>(&plain));
        }
        return DefWindowProc(h, msg, wParam, lParam);
    }
    case WM_CREATE:
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(h, &ps)) {
            paintStatic(h, dc);
            EndPaint(h, &ps);
        }
        return 0;
    }
    case WM_ERASEBKGND:
        // Painting fills what it owns; frames leave the parent's background.
        return 1;
    case WM_SETTEXT:
        // The new text is stored before the repaint is requested, and the default result is passed
        // on.
        result = DefWindowProc(h, msg, wParam, lParam);
        InvalidateRect(h, nullptr, TRUE);
        return result;
    case WM_NCHITTEST:
        // Without SS_NOTIFY a static lets the mouse through to its parent.
        return hasStyle(h, SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    // A click message can still be sent here directly despite the hit test, so the style is
    // checked again before notifying.
    case WM_LBUTTONDOWN:
        if (hasStyle(h, SS_NOTIFY))
            notifyParent(h, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (hasStyle(h, SS_NOTIFY))
            notifyParent(h, STN_DBLCLK);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    // This message carries the handle in wParam, while STM_SETIMAGE has the type there and the
    // handle in lParam.
    case STM_SETICON:
        return reinterpret_cast<LRESULT>(setImage(h, IMAGE_ICON, reinterpret_cast<HANDLE>(wParam)));
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(stateOf<StaticState>(h).icon);
    case STM_SETIMAGE:
        if (wParam != IMAGE_BITMAP && wParam != IMAGE_ICON)
            return 0;
        return reinterpret_cast<LRESULT>(setImage(h, wParam, reinterpret_cast<HANDLE>(lParam)));
    case STM_GETIMAGE: {
        auto& s = stateOf<StaticState>(h);
        return reinterpret_cast<LRESULT>(wParam == IMAGE_ICON ? s.icon : wParam == IMAGE_BITMAP ? s.bitmap : nullptr);
    }
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

} // namespace dzt::controls
