/*
 * Shows a message-box call as a modal dialog and returns the id of the button that ended it.
 * runBox, registered as the runner, builds an empty template in memory and passes the address of a
 * Box on its own stack to boxProc. On WM_INITDIALOG layOut creates the children, sizes and centres
 * the window and picks the default button; later WM_COMMAND ends the dialog with a button id. The
 * dialog keeps just the address of the Box, so the Box has to live until runModal returns.
 */
#include "platform/controls/MessageBoxDialog.h"

#include "platform/controls/Dialogs.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinImages.h"
#include "platform/win/Menus.h"
#include "platform/win/MessageBox.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowManager.h"
#include "platform/win/WindowState.h"

#include <algorithm>

namespace dzt::controls {

namespace {

// The order of buttons is both their order from left to right and the index that the MB_DEFBUTTON
// bits select; layOut needs at least one.
struct Box {
    const dzt::win::MessageBoxCall* call = nullptr;
    std::vector<int> buttons;
};

// The ampersand marks the mnemonic letter. An id outside the list gets an empty label, which still
// yields a button of the minimum width.
const char16_t* labelOf(int id)
{
    switch (id) {
    case IDOK:
        return u"OK";
    case IDCANCEL:
        return u"Abbrechen";
    case IDABORT:
        return u"&Abbrechen";
    case IDRETRY:
        return u"&Wiederholen";
    case IDIGNORE:
        return u"&Ignorieren";
    case IDYES:
        return u"&Ja";
    case IDNO:
        return u"&Nein";
    case IDTRYAGAIN:
        return u"&Wiederholen";
    case IDCONTINUE:
        return u"&Weiter";
    default:
        return u"";
    }
}

// The system icon of the MB_ICON bits; 0 for none.
WORD iconOf(UINT type)
{
    // The same word also carries the button set and the default button, so those bits have to be
    // masked off before comparing.
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return 32513;
    case MB_ICONQUESTION:
        return 32514;
    case MB_ICONEXCLAMATION:
        return 32515;
    case MB_ICONASTERISK:
        return 32516;
    default:
        return 0;
    }
}

constexpr int kMargin = 12, kIconSize = 32, kIconGap = 18, kButtonWidth = 74, kButtonHeight = 23, kButtonGap = 6,
              kMaxTextWidth = 480;

// Takes r in the client coordinates of box. For a child window the menu parameter carries the
// control id, which GetDlgItem and WM_COMMAND use later.
HWND child(HWND box, const char16_t* cls, const char16_t* text, DWORD style, int id, const RECT& r)
{
    HWND h = CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
        r.bottom - r.top, box, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
    // A new control does not take over the dialog's font by itself. Without this the text would be
    // drawn in another font than the one measure used, and might not fit.
    if (h)
        SendMessage(h, WM_SETFONT, static_cast<WPARAM>(SendMessage(box, WM_GETFONT, 0, 0)), FALSE);
    return h;
}

// DT_CALCRECT makes DrawText compute the rectangle without drawing. With DT_WORDBREAK the width is
// the wrapping limit; for a single line it may be 0, as the rectangle grows to the text.
SIZE measure(HWND box, const std::u16string& text, UINT format, int width)
{
    HDC dc = GetDC(box);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(box, WM_GETFONT, 0, 0)));
    RECT r { 0, 0, width, 0 };
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(box, dc);
    return SIZE { r.right - r.left, r.bottom - r.top };
}

// Works downwards from the icon and text to the button row, so the window's size follows from its
// contents and is set after all of them are known.
void layOut(HWND h, const Box& box)
{
    const UINT type = box.call->type;
    const WORD icon = iconOf(type);
    int left = kMargin;
    int contentBottom = kMargin;
    if (icon) {
        // A Static with SS_ICON reads a title starting with 0xFFFF as a resource number, held in
        // the next character.
        const char16_t name[] = { 0xFFFF, icon, 0 };
        child(h, u"Static", name, SS_ICON, 20, RECT { kMargin, kMargin, kMargin + kIconSize, kMargin + kIconSize });
        left += kIconSize + kIconGap;
        contentBottom = kMargin + kIconSize;
    }
    const std::u16string& text = box.call->text;
    const SIZE t = measure(h, text, DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS, kMaxTextWidth);
    // Text lower than the icon is centred beside it: a height of 16 gives 12 + (32 - 16) / 2 = 20.
    // Taller text starts at the margin and runs on below the icon.
    const int textTop = icon && t.cy < kIconSize ? kMargin + (kIconSize - t.cy) / 2 : kMargin;
    child(h, u"Static", text.c_str(), SS_LEFT | SS_NOPREFIX, 0xFFFF,
        RECT { left, textTop, left + t.cx, textTop + t.cy });
    contentBottom = std::max<int>(contentBottom, textTop + t.cy);
    std::vector<int> widths;
    int row = 0;
    for (int id : box.buttons) {
        // A label up to 64 pixels wide keeps the standard 74; a wider one gets its own width plus
        // 10. The format leaves out DT_NOPREFIX, so the mnemonic ampersand is not counted.
        const int w = std::max<int>(kButtonWidth, measure(h, labelOf(id), DT_SINGLELINE, 0).cx + 10);
        widths.push_back(w);
        row += w;
    }
    // Gaps lie between buttons, not outside them: three standard buttons need 3 * 74 + 2 * 6 = 234
    // pixels.
    row += kButtonGap * static_cast<int>(box.buttons.size() - 1);
    const int width = std::max<int>(left + t.cx + kMargin, row + 2 * kMargin);
    const int top = contentBottom + kMargin + 4;
    int x = (width - row) / 2;
    for (std::size_t i = 0; i < box.buttons.size(); ++i) {
        // WS_GROUP on the first button alone joins the row into one group for the arrow keys.
        child(h, u"Button", labelOf(box.buttons[i]), BS_PUSHBUTTON | WS_TABSTOP | (i == 0 ? WS_GROUP : 0),
            box.buttons[i], RECT { x, top, x + widths[i], top + kButtonHeight });
        x += widths[i] + kButtonGap;
    }
    RECT outer { 0, 0, width, top + kButtonHeight + kMargin };
    // Up to here the size is that of the client area; this adds the caption and borders for the
    // window's actual styles.
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)), FALSE,
        static_cast<DWORD>(GetWindowLong(h, GWL_EXSTYLE)));
    const int w = outer.right - outer.left, hh = outer.bottom - outer.top;
    RECT area;
    // A hidden owner is no useful place to centre on, so the work area of the screen takes its
    // part.
    HWND owner = GetWindow(h, GW_OWNER);
    if (owner && IsWindowVisible(owner))
        GetWindowRect(owner, &area);
    else
        SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    SetWindowPos(h, nullptr, area.left + (area.right - area.left - w) / 2, area.top + (area.bottom - area.top - hh) / 2,
        w, hh, SWP_NOZORDER | SWP_NOACTIVATE);
    // The default button: MB_DEFBUTTON1 to 4, the first when the set has fewer.
    std::size_t index = (type & MB_DEFMASK) >> 8;
    // MB_DEFBUTTON3 is 0x200 and gives index 2, which is valid for three buttons but falls back to
    // 0 for two.
    if (index >= box.buttons.size())
        index = 0;
    const int def = box.buttons[index];
    SendMessage(h, DM_SETDEFID, static_cast<WPARAM>(def), 0);
    // Without Cancel (and more than OK) the box cannot be closed: Close is greyed.
    if (std::find(box.buttons.begin(), box.buttons.end(), IDCANCEL) == box.buttons.end()
        && box.buttons != std::vector<int> { IDOK })
        EnableMenuItem(GetSystemMenu(h, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    // With TRUE the message takes the window to focus as its first parameter. It has to come after
    // the buttons exist, and it is why boxProc answers WM_INITDIALOG with FALSE: TRUE would let
    // the dialog manager set the focus again.
    SendMessage(h, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(h, def)), TRUE);
}

INT_PTR boxProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG: {
        // Stored before layOut runs; a WM_COMMAND that finds no Box yet is ignored.
        SetWindowLongPtr(h, DWLP_USER, lParam);
        layOut(h, *reinterpret_cast<const Box*>(lParam));
        return FALSE; // the focus is on the default button
    }
    case WM_COMMAND: {
        const auto* box = reinterpret_cast<const Box*>(GetWindowLongPtr(h, DWLP_USER));
        if (!box || HIWORD(wParam) != BN_CLICKED)
            return FALSE;
        const int id = LOWORD(wParam);
        // An id outside the set does not end the dialog, so Esc, which arrives as IDCANCEL, has no
        // effect in a Yes/No box.
        if (std::find(box->buttons.begin(), box->buttons.end(), id) != box->buttons.end())
            EndDialog(h, id);
        else if (id == IDCANCEL && box->buttons == std::vector<int> { IDOK })
            EndDialog(h, IDOK); // Esc and the close box end a box of one OK button with it
        return TRUE;
    }
    default:
        return FALSE;
    }
}

int runBox(const dzt::win::MessageBoxCall& call)
{
    Box box;
    box.call = &call;
    box.buttons = dzt::win::messageBoxButtons(call.type);
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE;
    // The size is provisional, as layOut replaces it once the contents are measured.
    t.cx = 100;
    t.cy = 50;
    t.title = call.caption;
    t.pointSize = 9;
    t.face = u"Segoe UI";
    const std::string bytes = writeDialogTemplate(t);
    // A null or destroyed owner becomes no owner, and layOut then centres the box in the work
    // area.
    HWND owner = call.owner && IsWindow(call.owner) ? call.owner : nullptr;
    const INT_PTR answer = runModal(nullptr, bytes, owner, &boxProc, reinterpret_cast<LPARAM>(&box), -1,
        dzt::win::messageBoxDefaultAnswer(call.type));
    // A negative result is not a button id, so the caller gets the default answer of the box's
    // type instead.
    return answer < 0 ? dzt::win::messageBoxDefaultAnswer(call.type) : static_cast<int>(answer);
}

} // namespace

void installMessageBoxDialog()
{
    dzt::win::MessageBoxScript::instance().setRunner(&runBox);
}

} // namespace dzt::controls
