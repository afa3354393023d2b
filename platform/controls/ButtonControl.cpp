/*
 * Runs the messages of a button window over one ButtonState per window. buttonProc offers a
 * message to commonMessage first and handles what is left: mouse and space key move the look
 * through setPushed, a completed press ends in clicked, which changes the check before it tells
 * the parent, and paintButton draws from the state and the style. The kind is read from the live
 * window style each time, so BM_SETSTYLE can turn one kind into another. Calls such as SetFocus
 * and ReleaseCapture send messages that may destroy the window, so IsWindow is asked before the
 * state is used again.
 */
#include "platform/controls/ButtonControl.h"

#include "platform/controls/ControlPainting.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/StaticControl.h"
#include "platform/gdi/FrameControl.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinImages.h"
#include "platform/win/Input.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowManager.h"
#include "platform/win/WindowState.h"

namespace dzt::controls {

namespace {

// What the style bits do not hold. pushed is the look alone; mouseDown and spaceDown tell which
// input began the press, so that a release without its press does nothing.
struct ButtonState : ControlState {
    // Written by setCheck alone, which keeps it to the three BST_ values.
    LRESULT check = BST_UNCHECKED;
    // Goes off and on while a captured mouse leaves and enters the button; BM_SETSTATE sets it
    // without a press.
    bool pushed = false;
    bool focus = false;
    bool mouseDown = false; // the left button went down inside, the mouse is captured
    bool spaceDown = false;
    // Kept as BM_SETIMAGE gave them. Nothing here deletes them, so they stay the sender's to free.
    HANDLE bitmap = nullptr;
    HANDLE icon = nullptr;
};

// The type is a number in the low bits, not a set of flags: BS_AUTOCHECKBOX (3) has the bits of
// BS_DEFPUSHBUTTON (1) and BS_CHECKBOX (2). Kinds must be masked and compared whole.
DWORD kindOf(DWORD style)
{
    return style & BS_TYPEMASK;
}

bool isCheckKind(DWORD kind)
{
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}

bool isRadioKind(DWORD kind)
{
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

// Group boxes and owner-drawn buttons are left out because paintButton has branches of their own
// for them.
bool isPushKind(DWORD kind)
{
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_USERBUTTON || kind == BS_PUSHBOX;
}

ButtonState& state(HWND h)
{
    return stateOf<ButtonState>(h);
}

void redraw(HWND h)
{
    InvalidateRect(h, nullptr, TRUE);
}

// BS_CENTER is BS_LEFT and BS_RIGHT together, so the mask gives four cases. With neither bit set
// the caller's default counts: centred on a push face, left beside a box.
UINT textFormat(DWORD style, bool centred)
{
    // DT_VCENTER works with DT_SINGLELINE alone, which is why drawLabel centres wrapped text
    // itself.
    UINT format = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
    switch (style & BS_CENTER) {
    case BS_LEFT:
        format |= DT_LEFT;
        break;
    case BS_RIGHT:
        format |= DT_RIGHT;
        break;
    case BS_CENTER:
        format |= DT_CENTER;
        break;
    default:
        format |= centred ? DT_CENTER : DT_LEFT;
        break;
    }
    return format;
}

// Multi-line text is centred vertically by its measured height.
void drawLabel(HDC dc, const std::u16string& text, RECT r, UINT format)
{
    if (text.empty())
        return;
    if (format & DT_WORDBREAK) {
        // DT_CALCRECT overwrites the rectangle it gets, so a copy is measured. Text 26 high in a
        // label 40 high starts (40 - 26) / 2 = 7 lower; text higher than the label stays at the
        // top and loses its end, not its beginning.
        RECT measure = r;
        const int height = DrawText(dc, text.c_str(), static_cast<int>(text.size()), &measure, format | DT_CALCRECT);
        r.top += std::max(0, (r.bottom - r.top - height) / 2);
    }
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
}

// The drawing is left to the parent, which gets the whole button to draw even when just the focus
// or the pushed look changed. The call is synchronous, so item may live on the stack.
void paintOwnerDrawn(HWND h, HDC dc, const ButtonState& s)
{
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = (s.pushed ? ODS_SELECTED : 0) | (s.focus ? ODS_FOCUS : 0) | (isEnabled(h) ? 0 : ODS_DISABLED);
    item.hwndItem = h;
    item.hDC = dc;
    GetClientRect(h, &item.rcItem);
    if (HWND to = notifyTarget(h))
        SendMessage(to, WM_DRAWITEM, static_cast<WPARAM>(item.CtlID), reinterpret_cast<LPARAM>(&item));
}

void paintButton(HWND h, HDC dc)
{
    const DWORD style = styleOf(h);
    const DWORD kind = kindOf(style);
    ButtonState& s = state(h);
    RECT client;
    GetClientRect(h, &client);
    // Leaves before colours are asked and a font is selected, so there is nothing to restore.
    if (kind == BS_OWNERDRAW) {
        paintOwnerDrawn(h, dc, s);
        return;
    }
    const bool enabled = isEnabled(h);
    HBRUSH brush = askColors(h, dc, WM_CTLCOLORBTN);
    HGDIOBJ oldFont = SelectObject(dc, fontOf(h));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    const std::u16string text = textOf(h);
    const UINT flat = (style & BS_FLAT) ? DFCS_FLAT : 0;
    // BS_PUSHLIKE counts for check boxes and radio buttons alone; other kinds ignore it.
    const bool pushLike = isPushKind(kind) || ((style & BS_PUSHLIKE) && (isCheckKind(kind) || isRadioKind(kind)));
    if (kind == BS_GROUPBOX) {
        // The frame runs through the middle of the text's line; the text sits on the brush at 8 pixels.
        TEXTMETRIC tm;
        GetTextMetrics(dc, &tm);
        RECT frame = client;
        frame.top += tm.tmHeight / 2;
        etchedFrame(dc, frame);
        if (!text.empty()) {
            RECT label { client.left + 8, client.top, client.right - 8, client.top + tm.tmHeight };
            RECT measure = label;
            DrawText(dc, text.c_str(), static_cast<int>(text.size()), &measure, DT_SINGLELINE | DT_CALCRECT);
            // Wipes the frame line under the text, with 2 pixels to spare on both sides. In a
            // client 100 wide the label runs from 8 to 92; text 30 wide ends at 38 and the wiped
            // part is 6 to 40. The min stops a long text from wiping the frame's corner.
            RECT back { label.left - 2, label.top, std::min(label.right, measure.right) + 2, label.bottom };
            FillRect(dc, &back, brush);
            DrawText(dc, text.c_str(), static_cast<int>(text.size()), &label, DT_SINGLELINE | DT_LEFT);
        }
    } else if (pushLike) {
        RECT face = client;
        if (kind == BS_DEFPUSHBUTTON) {
            // The dark border takes one pixel; the face shrinks so that the label and the focus
            // rectangle, both placed from it, lie inside.
            FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
            InflateRect(&face, -1, -1);
        }
        // A push-like box stays down while checked. The indeterminate state leaves it up.
        const bool down = s.pushed || (!isPushKind(kind) && s.check == BST_CHECKED);
        DrawFrameControl(
            dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0) | flat | (enabled ? 0 : DFCS_INACTIVE));
        RECT label = face;
        if (down)
            OffsetRect(&label, 1, 1);
        // A BS_BITMAP button without a bitmap falls through to the later cases, so its text can
        // still show.
        if ((style & BS_BITMAP) && s.bitmap)
            drawBitmap(dc, reinterpret_cast<HBITMAP>(s.bitmap), label, true);
        else if (style & BS_ICON)
            drawIcon(dc, reinterpret_cast<HICON>(s.icon), label, true);
        else
            drawLabel(dc, text, label, textFormat(style, true));
        if (s.focus) {
            RECT focus = face;
            InflateRect(&focus, -3, -3);
            DrawFocusRect(dc, &focus);
        }
    } else if (isCheckKind(kind) || isRadioKind(kind)) {
        FillRect(dc, &client, brush);
        const bool leftText = (style & BS_LEFTTEXT) != 0;
        // In a client 20 high the 13 pixel box starts at (20 - 13) / 2 = 3 and ends at 16.
        const int top = client.top + (client.bottom - client.top - kCheckBoxSize) / 2;
        RECT box { leftText ? client.right - kCheckBoxSize : client.left, top, 0, top + kCheckBoxSize };
        box.right = box.left + kCheckBoxSize;
        UINT kindBits = isRadioKind(kind) ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
        // A check left indeterminate from a three-state style, after BM_SETSTYLE made it a
        // two-state box, meets neither condition and is drawn unchecked.
        if (s.check == BST_INDETERMINATE && (kind == BS_3STATE || kind == BS_AUTO3STATE))
            kindBits = DFCS_BUTTON3STATE | DFCS_CHECKED;
        else if (s.check == BST_CHECKED)
            kindBits |= DFCS_CHECKED;
        DrawFrameControl(
            dc, &box, DFC_BUTTON, kindBits | (s.pushed ? DFCS_PUSHED : 0) | flat | (enabled ? 0 : DFCS_INACTIVE));
        RECT label = client;
        if (leftText)
            label.right = box.left - kCheckTextGap;
        else
            label.left = box.right + kCheckTextGap;
        if ((style & BS_BITMAP) && s.bitmap)
            drawBitmap(dc, reinterpret_cast<HBITMAP>(s.bitmap), label, false);
        else if (style & BS_ICON)
            drawIcon(dc, reinterpret_cast<HICON>(s.icon), label, false);
        else
            drawLabel(dc, text, label, textFormat(style, false));
        if (s.focus && !text.empty()) {
            RECT measure = label;
            DrawText(dc, text.c_str(), static_cast<int>(text.size()), &measure,
                DT_CALCRECT | (textFormat(style, false) & ~DT_VCENTER));
            const int height = measure.bottom - measure.top;
            // Fits the rectangle to the measured text with one pixel around. Text 14 high in a
            // label 20 high gives a top of 3 - 1 = 2 and a bottom of 2 + 14 + 2 = 18.
            RECT focus { label.left - 1, label.top + (label.bottom - label.top - height) / 2 - 1,
                std::min(label.right, measure.right) + 1, 0 };
            focus.bottom = focus.top + height + 2;
            DrawFocusRect(dc, &focus);
        }
    }
    SelectObject(dc, oldFont);
}

// The buttons of h's group: from the nearest WS_GROUP sibling at or before h
// to the next one after it.
void uncheckGroup(HWND h)
{
    // For siblings A (WS_GROUP), B, C and D (WS_GROUP) with h = C, the walk back stops at A, then
    // A and B are unchecked, C is skipped and D ends the loop. Without a WS_GROUP before h the
    // group starts at the first sibling.
    HWND first = h;
    while (!(GetWindowLong(first, GWL_STYLE) & WS_GROUP)) {
        HWND prev = GetWindow(first, GW_HWNDPREV);
        if (!prev)
            break;
        first = prev;
    }
    for (HWND s = first; s; s = GetWindow(s, GW_HWNDNEXT)) {
        if (s != first && (GetWindowLong(s, GWL_STYLE) & WS_GROUP))
            break;
        if (s == h)
            continue;
        // The style's low bits mean something else in other window classes, so the window is asked
        // whether it is a radio button before they are read. BM_SETCHECK sends no BN_CLICKED, so
        // the others go off silently.
        if ((SendMessage(s, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
            && kindOf(static_cast<DWORD>(GetWindowLong(s, GWL_STYLE))) == BS_AUTORADIOBUTTON)
            SendMessage(s, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// Kinds without a check are ignored. Other values are brought into range: indeterminate on a
// two-state box and unknown numbers both become BST_CHECKED. Neither the parent nor the radio
// group is touched, so BM_SETCHECK on a radio button leaves its neighbours as they are.
void setCheck(HWND h, LRESULT check)
{
    ButtonState& s = state(h);
    const DWORD kind = kindOf(styleOf(h));
    if (!isCheckKind(kind) && !isRadioKind(kind))
        return;
    if (check == BST_INDETERMINATE && kind != BS_3STATE && kind != BS_AUTO3STATE)
        check = BST_CHECKED;
    if (check != BST_UNCHECKED && check != BST_CHECKED && check != BST_INDETERMINATE)
        check = BST_CHECKED;
    if (s.check != check) {
        s.check = check;
        redraw(h);
    }
}

// The comparison keeps mouse moves during a press from repainting until the pointer crosses the
// border.
void setPushed(HWND h, bool pushed)
{
    ButtonState& s = state(h);
    if (s.pushed == pushed)
        return;
    s.pushed = pushed;
    redraw(h);
}

// What a click does: an automatic box changes its check, an automatic radio
// button checks itself and unchecks its group; then BN_CLICKED.
void clicked(HWND h)
{
    // BS_CHECKBOX, BS_3STATE and BS_RADIOBUTTON match no branch below: their check is left to the
    // parent's handler.
    const DWORD kind = kindOf(styleOf(h));
    ButtonState& s = state(h);
    if (kind == BS_AUTOCHECKBOX)
        setCheck(h, s.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    else if (kind == BS_AUTO3STATE)
        setCheck(h,
            s.check == BST_UNCHECKED     ? BST_CHECKED
                : s.check == BST_CHECKED ? BST_INDETERMINATE
                                         : BST_UNCHECKED);
    else if (kind == BS_AUTORADIOBUTTON) {
        setCheck(h, BST_CHECKED);
        uncheckGroup(h);
    }
    // Comes last, so the parent reads the new check, and nothing here uses the window afterwards
    // if the handler destroys it.
    notifyParent(h, BN_CLICKED);
}

// The signed macros matter because a captured mouse reports points outside: x = -5 read as an
// unsigned word would be 65531.
bool inside(HWND h, LPARAM lParam)
{
    RECT client;
    GetClientRect(h, &client);
    POINT p { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
    return PtInRect(&client, p);
}

// uncheckGroup relies on DLGC_RADIOBUTTON from here to recognise its members.
LRESULT dialogCode(DWORD kind)
{
    switch (kind) {
    case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_USERBUTTON:
    case BS_PUSHBOX:
    case BS_OWNERDRAW:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
        return DLGC_STATIC;
    default:
        return DLGC_BUTTON;
    }
}

} // namespace

// The cast gives null for a window without a state or with another control's state, so a wrong
// handle reads as unchecked.
LRESULT buttonCheck(HWND h)
{
    auto* s = dynamic_cast<ButtonState*>(findState(h));
    return s ? s->check : BST_UNCHECKED;
}

LRESULT buttonProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (commonMessage(h, msg, wParam, lParam, result))
        return result;
    switch (msg) {
    case WM_NCCREATE:
        // Called for its effect, so that the state is there before the messages that follow.
        state(h);
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(h, &ps)) {
            paintButton(h, dc);
            EndPaint(h, &ps);
        }
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_SETTEXT:
        result = DefWindowProc(h, msg, wParam, lParam);
        redraw(h);
        return result;
    case WM_NCHITTEST:
        // A group box lets the mouse through to what lies under it.
        return kindOf(styleOf(h)) == BS_GROUPBOX ? HTTRANSPARENT : DefWindowProc(h, msg, wParam, lParam);
    case WM_GETDLGCODE:
        return dialogCode(kindOf(styleOf(h)));
    case WM_LBUTTONDBLCLK:
        // These kinds report the double click and start no press, so the release after it sends no
        // BN_CLICKED. For the others the second press counts as a new one, and two quick clicks
        // toggle a check box twice.
        if (isRadioKind(kindOf(styleOf(h))) || kindOf(styleOf(h)) == BS_OWNERDRAW || hasStyle(h, BS_NOTIFY)) {
            notifyParent(h, BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        if (kindOf(styleOf(h)) == BS_GROUPBOX)
            return 0;
        SetFocus(h);
        SetCapture(h);
        if (!IsWindow(h))
            return 0;
        // Set after SetFocus and SetCapture, so that a WM_CAPTURECHANGED they cause finds no press
        // to end.
        state(h).mouseDown = true;
        setPushed(h, true);
        return 0;
    case WM_MOUSEMOVE:
        if (state(h).mouseDown)
            setPushed(h, inside(h, lParam));
        return 0;
    case WM_LBUTTONUP: {
        ButtonState& s = state(h);
        if (!s.mouseDown)
            return 0;
        // A release outside cancels the click. The answer is taken before ReleaseCapture, which
        // may run code that destroys the window.
        const bool click = inside(h, lParam);
        ReleaseCapture();
        if (!IsWindow(h))
            return 0;
        // WM_CAPTURECHANGED has ended the press and the pushed look.
        state(h).mouseDown = false;
        setPushed(h, false);
        if (click)
            clicked(h);
        return 0;
    }
    case WM_CAPTURECHANGED: {
        ButtonState& s = state(h);
        // Reached with mouseDown still set when the capture goes, be it to another window or
        // through ReleaseCapture; the press ends without a click from here.
        if (s.mouseDown) {
            s.mouseDown = false;
            setPushed(h, false);
        }
        return 0;
    }
    case WM_KEYDOWN:
        // Space is ignored during a mouse press, so the two never overlap. Repeated key downs of a
        // held key change nothing.
        if (wParam == VK_SPACE && !state(h).mouseDown && kindOf(styleOf(h)) != BS_GROUPBOX) {
            state(h).spaceDown = true;
            setPushed(h, true);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && state(h).spaceDown) {
            // Cleared before clicked, whose handler may move the focus or destroy the window.
            state(h).spaceDown = false;
            setPushed(h, false);
            clicked(h);
        }
        return 0;
    case WM_SETFOCUS:
        state(h).focus = true;
        redraw(h);
        if (hasStyle(h, BS_NOTIFY))
            notifyParent(h, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS: {
        ButtonState& s = state(h);
        s.focus = false;
        // Losing the focus cancels a space press without a click, as the key's release will go
        // elsewhere. pushed is written directly because the redraw below comes anyway.
        if (s.spaceDown) {
            s.spaceDown = false;
            s.pushed = false;
        }
        redraw(h);
        if (hasStyle(h, BS_NOTIFY))
            notifyParent(h, BN_KILLFOCUS);
        return 0;
    }
    case BM_GETCHECK:
        return state(h).check;
    case BM_SETCHECK:
        setCheck(h, static_cast<LRESULT>(wParam));
        return 0;
    case BM_GETSTATE: {
        const ButtonState& s = state(h);
        // The bits do not overlap: checked (1), pushed (4) and focused (8) together give 13.
        return s.check | (s.pushed ? BST_PUSHED : 0) | (s.focus ? BST_FOCUS : 0);
    }
    case BM_SETSTATE:
        setPushed(h, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        // The low word, with the kind and the BS_ flags, is replaced; the WS_ bits above it stay.
        const DWORD style = (styleOf(h) & 0xFFFF0000u) | LOWORD(wParam);
        SetWindowLong(h, GWL_STYLE, static_cast<LONG>(style));
        if (lParam)
            redraw(h);
        return 0;
    }
    case BM_CLICK:
        // Goes straight to the effect of a click, without the pushed look, focus or capture.
        if (isEnabled(h))
            clicked(h);
        return 0;
    case BM_SETIMAGE: {
        ButtonState& s = state(h);
        if (wParam != IMAGE_BITMAP && wParam != IMAGE_ICON)
            return 0;
        // Bitmap and icon have separate slots, so setting one keeps the other; the style decides
        // which is drawn. The earlier handle goes back to the sender.
        HANDLE& slot = wParam == IMAGE_ICON ? s.icon : s.bitmap;
        HANDLE old = slot;
        slot = reinterpret_cast<HANDLE>(lParam);
        redraw(h);
        return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE: {
        const ButtonState& s = state(h);
        return reinterpret_cast<LRESULT>(wParam == IMAGE_ICON ? s.icon : wParam == IMAGE_BITMAP ? s.bitmap : nullptr);
    }
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

} // namespace dzt::controls
