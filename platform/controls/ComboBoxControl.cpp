/*
 * Makes a combo box out of a painted field, a list window and, for the kinds that have one, an
 * edit. The list owns the items and the selection; ComboState keeps handles, heights and flags,
 * and itemMessage turns CB_ messages about items into LB_ ones. Keys and a choice in the dropped
 * list go through pick, which selects, shows and reports; drop and endChoice open and close the
 * list. Notifications are synchronous and the parent may destroy the combo box in them, so
 * IsWindow has to be asked before the window or its state is used again.
 */
#include "platform/controls/ComboBoxControl.h"

#include "platform/controls/ControlSupport.h"
#include "platform/controls/ListBoxControl.h"
#include "platform/gdi/FrameControl.h"
#include "platform/gdi/WinGdi.h"
#include "platform/win/Input.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowManager.h"
#include "platform/win/WindowState.h"

#include <algorithm>

namespace dzt::controls {

namespace {

// Function key codes run on from VK_F1, so F4 is 0x70 + 3 = 0x73.
constexpr WPARAM kVkF4 = VK_F1 + 3;

// list is a child window for CBS_SIMPLE and an owned popup for the other kinds. edit stays null
// for CBS_DROPDOWNLIST, and the message code uses that null as its test for a combo box without an
// edit.
struct ComboState : ControlState {
    HWND list = nullptr;
    HWND edit = nullptr;
    // Includes kComboFieldExtra, which CB_SETITEMHEIGHT adds and CB_GETITEMHEIGHT takes off again.
    int fieldHeight = 0;
    // The height of the dropped popup; create replaces this start value for the kinds that drop.
    int listHeight = 100;
    // Written by drop alone and never true for CBS_SIMPLE, whose list is always open.
    bool dropped = false;
    bool buttonDown = false; // the button is held with the mouse captured
    bool focus = false;
};

ComboState& state(HWND h)
{
    return stateOf<ComboState>(h);
}

// The kinds are the numbers 1 to 3, and CBS_DROPDOWNLIST (3) has the bits of both others, so
// compare the value and do not test bits.
DWORD kind(HWND h)
{
    return styleOf(h) & 0x3;
}

bool ownerDraw(HWND h)
{
    return styleOf(h) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE);
}

// A fresh dc holds the system's default font, so the control's own is selected for measuring and
// taken out before the release. The result is at least 1.
int fontHeight(HWND h)
{
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, fontOf(h));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    return std::max<int>(1, tm.tmHeight);
}

// As high as the field, not the client area, and as wide as a vertical scroll bar.
RECT buttonRect(HWND h)
{
    RECT c;
    GetClientRect(h, &c);
    const int height = state(h).fieldHeight;
    return RECT { c.right - GetSystemMetrics(SM_CXVSCROLL), 0, c.right, height };
}

RECT fieldRect(HWND h)
{
    RECT c;
    GetClientRect(h, &c);
    RECT r { 0, 0, c.right, state(h).fieldHeight };
    if (kind(h) != CBS_SIMPLE)
        r.right = buttonRect(h).left;
    return r;
}

// LB_ERR and CB_ERR are both -1, so a list's answer can be returned as the combo box's own.
LRESULT toList(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    HWND list = state(h).list;
    return list ? SendMessage(list, msg, w, l) : CB_ERR;
}

std::u16string itemText(HWND h, int index)
{
    const LRESULT n = toList(h, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (n < 0)
        return {};
    // LB_GETTEXT also writes a terminating zero, so the buffer has room to spare and is cut back:
    // "abc" gets 3 + 8 characters and ends with 3.
    std::u16string s(static_cast<std::size_t>(n) + 8, u'\0');
    toList(h, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<std::size_t>(n));
    return s;
}

// Owner-drawn items without CBS_HASSTRINGS are bare values of the owner; asking the list for their
// text would not give a string.
bool hasStrings(HWND h)
{
    return !ownerDraw(h) || (styleOf(h) & CBS_HASSTRINGS);
}

// The field shows the current item: the edit's text, or the painted field.
void showCurrent(HWND h)
{
    ComboState& s = state(h);
    const int cur = listCurrent(s.list);
    // No selection, or items without strings, gives an empty text.
    const std::u16string text = cur >= 0 && hasStrings(h) ? itemText(h, cur) : std::u16string();
    if (s.edit && hasStrings(h)) {
        SetWindowText(s.edit, text.c_str());
        // Selects the whole text, so the next typed character replaces it.
        SendMessage(s.edit, EM_SETSEL, 0, -1);
    } else if (auto* w = dzt::win::WindowManager::instance().find(h)) {
        // A drop-down list's text is its current item's, in the record as readers of the record expect.
        w->text = text;
    }
    InvalidateRect(h, nullptr, TRUE);
}

// The popup lies in screen coordinates, so it is placed anew at each drop, right under the field
// and as wide as the combo box. The list of CBS_SIMPLE is a child and is placed on WM_SIZE.
void placeList(HWND h)
{
    ComboState& s = state(h);
    if (kind(h) == CBS_SIMPLE)
        return;
    RECT r;
    GetWindowRect(h, &r);
    SetWindowPos(s.list, HWND_TOPMOST, r.left, r.top + s.fieldHeight, r.right - r.left, s.listHeight, SWP_NOACTIVATE);
}

void drop(HWND h, bool show)
{
    ComboState& s = state(h);
    // A call that would change nothing ends here, so CBN_DROPDOWN and CBN_CLOSEUP go out once per
    // change.
    if (kind(h) == CBS_SIMPLE || s.dropped == show)
        return;
    if (show) {
        // Sent before the list is placed and shown, so the parent can still fill it at this
        // moment.
        notifyParent(h, CBN_DROPDOWN);
        if (!IsWindow(h))
            return;
        // Fetched again because the parent's code ran in between.
        ComboState& again = state(h);
        again.dropped = true;
        placeList(h);
        // Shown without activation, so the keys keep going to the combo box or its edit.
        ShowWindow(again.list, SW_SHOWNA);
        if (listCurrent(again.list) >= 0)
            SendMessage(again.list, LB_SETTOPINDEX, static_cast<WPARAM>(listCurrent(again.list)), 0);
    } else {
        // Cleared before hiding and notifying, so a nested call to close, such as one from a lost
        // focus, returns at once.
        s.dropped = false;
        ShowWindow(s.list, SW_HIDE);
        notifyParent(h, CBN_CLOSEUP);
    }
    if (IsWindow(h))
        InvalidateRect(h, nullptr, TRUE);
}

// Ends a choice made in the list: SELENDOK (or SELENDCANCEL), then the list closes.
void endChoice(HWND h, bool ok)
{
    // The list is still dropped while the parent hears this; CBN_CLOSEUP follows from drop.
    notifyParent(h, ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (IsWindow(h))
        drop(h, false);
}

// A user's pick of an item, from the list or the keys: the selection changes with CBN_SELCHANGE.
void pick(HWND h, int index)
{
    ComboState& s = state(h);
    // Choosing the current item again sends no CBN_SELCHANGE.
    if (listCurrent(s.list) == index)
        return;
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the notification below is the only one.
    SendMessage(s.list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    showCurrent(h);
    notifyParent(h, CBN_SELCHANGE);
}

void paintField(HWND h, HDC dc)
{
    ComboState& s = state(h);
    const bool enabled = isEnabled(h);
    // A disabled combo box asks with the static message whatever its kind, as a disabled edit
    // does.
    HBRUSH brush = askColors(h, dc, (kind(h) == CBS_DROPDOWNLIST || !enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    if (!IsWindow(h))
        return;
    RECT client;
    GetClientRect(h, &client);
    RECT field = fieldRect(h);
    FillRect(dc, &field, brush);
    if (kind(h) != CBS_SIMPLE) {
        RECT button = buttonRect(h);
        DrawFrameControl(dc, &button, DFC_BUTTON,
            DFCS_BUTTONPUSH | (s.buttonDown ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE));
        // A small triangle pointing down.
        const int cx = (button.left + button.right) / 2 + (s.buttonDown ? 1 : 0);
        const int cy = (button.top + button.bottom) / 2 + (s.buttonDown ? 1 : 0);
        for (int i = 0; i < 4; ++i) {
            // The rows are 7, 5, 3 and 1 pixels wide (7 - 2 * i) and one pixel high, centred on
            // cx.
            RECT row { cx - 3 + i, cy - 2 + i, cx + 4 - i, cy - 1 + i };
            FillRect(dc, &row, GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        }
    }
    // In the other kinds the edit window covers the field and paints itself.
    if (kind(h) != CBS_DROPDOWNLIST)
        return;
    const int cur = listCurrent(s.list);
    // While the list is open the highlight belongs to its row, not to the field.
    const bool focus = s.focus && !s.dropped;
    if (ownerDraw(h)) {
        DRAWITEMSTRUCT d;
        d.CtlType = ODT_COMBOBOX;
        d.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
        // Without a selection the id is -1 as an unsigned number and itemData is 0; the owner has
        // to expect this. ODS_COMBOBOXEDIT below tells the field from a row of the list.
        d.itemID = static_cast<UINT>(cur);
        d.itemAction = ODA_DRAWENTIRE;
        d.itemState = ODS_COMBOBOXEDIT | (focus ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
        d.hwndItem = h;
        d.hDC = dc;
        d.rcItem = field;
        InflateRect(&d.rcItem, -1, -1);
        d.itemData = cur >= 0 ? static_cast<ULONG_PTR>(toList(h, LB_GETITEMDATA, static_cast<WPARAM>(cur), 0)) : 0;
        if (HWND to = notifyTarget(h))
            SendMessage(to, WM_DRAWITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
        return;
    }
    RECT inner = field;
    InflateRect(&inner, -1, -1);
    HGDIOBJ oldFont = SelectObject(dc, fontOf(h));
    SetBkMode(dc, TRANSPARENT);
    if (focus) {
        FillRect(dc, &inner, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else if (!enabled) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    if (cur >= 0) {
        const std::u16string text = itemText(h, cur);
        RECT r = inner;
        r.left += kListTextIndent;
        // DT_NOPREFIX shows an "&" in an item as it is and does not underline the next letter.
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if (focus)
        DrawFocusRect(dc, &inner);
    SelectObject(dc, oldFont);
}

// The order matters: the field's height comes first because the list and the edit are sized from
// it, and the combo box shrinks to the field last, after its given height has been used for the
// list.
void create(HWND h, const CREATESTRUCT* cs)
{
    ComboState& s = state(h);
    const DWORD style = styleOf(h);
    s.fieldHeight = fontHeight(h) + kComboFieldExtra;
    if (ownerDraw(h)) {
        // The selection field's height comes from the owner (item -1).
        MEASUREITEMSTRUCT m;
        m.CtlType = ODT_COMBOBOX;
        m.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
        m.itemID = static_cast<UINT>(-1);
        // Preset with the font's height, so an owner that does not answer still gets a usable
        // field.
        m.itemHeight = static_cast<UINT>(fontHeight(h));
        if (HWND to = notifyTarget(h))
            SendMessage(to, WM_MEASUREITEM, m.CtlID, reinterpret_cast<LPARAM>(&m));
        s.fieldHeight = static_cast<int>(m.itemHeight) + kComboFieldExtra;
    }
    const int total = cs ? cs->cy : 0;
    DWORD listStyle = LBS_COMBOBOX | LBS_NOTIFY | WS_VSCROLL;
    if (style & CBS_SORT)
        listStyle |= LBS_SORT;
    if (style & CBS_OWNERDRAWFIXED)
        listStyle |= LBS_OWNERDRAWFIXED;
    if (style & CBS_OWNERDRAWVARIABLE)
        listStyle |= LBS_OWNERDRAWVARIABLE;
    if (style & CBS_HASSTRINGS)
        listStyle |= LBS_HASSTRINGS;
    RECT client;
    GetClientRect(h, &client);
    if (kind(h) == CBS_SIMPLE) {
        s.list = CreateWindowEx(0, u"ComboLBox", u"", WS_CHILD | WS_VISIBLE | WS_BORDER | listStyle, 0, s.fieldHeight,
            client.right, std::max(0, static_cast<int>(client.bottom) - s.fieldHeight), h, nullptr, nullptr, nullptr);
    } else {
        // A combo box made 120 high with a field of 22 gets a list of 98. One made no higher than
        // its field still gets a line of text plus 2.
        s.listHeight = std::max(total - s.fieldHeight, fontHeight(h) + 2);
        // The list is a popup owned by the combo box's top-level window, hidden until it drops.
        s.list = CreateWindowEx(WS_EX_TOOLWINDOW, u"ComboLBox", u"", WS_POPUP | WS_BORDER | listStyle, 0, 0,
            client.right, s.listHeight, GetAncestor(h, GA_ROOT), nullptr, nullptr, nullptr);
    }
    // WM_CREATE then returns -1, which makes the creation of the combo box fail.
    if (!s.list)
        return;
    // The popup is owned by the top-level window, so its owner does not lead back to this combo
    // box; this call ties the two together.
    attachListToCombo(s.list, h);
    SendMessage(s.list, WM_SETFONT, static_cast<WPARAM>(SendMessage(h, WM_GETFONT, 0, 0)), FALSE);
    if (kind(h) != CBS_DROPDOWNLIST) {
        const int width = kind(h) == CBS_SIMPLE ? client.right : client.right - GetSystemMetrics(SM_CXVSCROLL);
        DWORD editStyle = WS_CHILD | WS_VISIBLE | (style & CBS_AUTOHSCROLL ? ES_AUTOHSCROLL : 0);
        // For a child window the menu argument carries its id.
        state(h).edit = CreateWindowEx(0, u"Edit", u"", editStyle, 0, 0, width, state(h).fieldHeight, h,
            reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(kComboEditId)), nullptr, nullptr);
    }
    // A drop-down combo box is as high as its field; the height it was made with is its list's.
    if (kind(h) != CBS_SIMPLE) {
        RECT r;
        GetWindowRect(h, &r);
        SetWindowPos(
            h, nullptr, 0, 0, r.right - r.left, state(h).fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

LRESULT itemMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    struct Pair {
        UINT cb, lb;
    };
    // For these pairs wParam, lParam and the result mean the same on both sides, so they pass
    // through unchanged.
    static constexpr Pair kPairs[] = { { CB_ADDSTRING, LB_ADDSTRING }, { CB_DELETESTRING, LB_DELETESTRING },
        { CB_GETCOUNT, LB_GETCOUNT }, { CB_GETLBTEXT, LB_GETTEXT }, { CB_GETLBTEXTLEN, LB_GETTEXTLEN },
        { CB_INSERTSTRING, LB_INSERTSTRING }, { CB_FINDSTRING, LB_FINDSTRING },
        { CB_FINDSTRINGEXACT, LB_FINDSTRINGEXACT }, { CB_GETITEMDATA, LB_GETITEMDATA },
        { CB_SETITEMDATA, LB_SETITEMDATA }, { CB_GETTOPINDEX, LB_GETTOPINDEX }, { CB_SETTOPINDEX, LB_SETTOPINDEX } };
    for (const Pair& p : kPairs)
        if (p.cb == msg) {
            const LRESULT r = toList(h, p.lb, wParam, lParam);
            // The deleted item may be the one shown in the field.
            if (msg == CB_DELETESTRING)
                InvalidateRect(h, nullptr, TRUE);
            return r;
        }
    switch (msg) {
    case CB_RESETCONTENT:
        toList(h, LB_RESETCONTENT, 0, 0);
        if (state(h).edit)
            SetWindowText(state(h).edit, u"");
        InvalidateRect(h, nullptr, TRUE);
        return CB_OKAY;
    case CB_GETCURSEL: {
        const int cur = listCurrent(state(h).list);
        return cur < 0 ? CB_ERR : cur;
    }
    // Runs showCurrent whatever the result, because clearing the selection with -1 also answers
    // with an error value and the field must become empty. No CBN_SELCHANGE is sent; that is for
    // the user's picks.
    case CB_SETCURSEL: {
        const LRESULT r = toList(h, LB_SETCURSEL, wParam, 0);
        showCurrent(h);
        return r;
    }
    case CB_SELECTSTRING: {
        const LRESULT r = toList(h, LB_SELECTSTRING, wParam, lParam);
        // Without a match the selection stays, and so does the field.
        if (r >= 0)
            showCurrent(h);
        return r;
    }
    case CB_SHOWDROPDOWN:
        drop(h, wParam != 0);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return state(h).dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r)
            return CB_ERR;
        GetWindowRect(h, r);
        // The window rectangle covers just the field, so the bottom is extended: top 50, field 22
        // and list 98 give 170. A CBS_SIMPLE window already contains its list.
        if (kind(h) != CBS_SIMPLE)
            r->bottom = r->top + state(h).fieldHeight + state(h).listHeight;
        return CB_OKAY;
    }
    case CB_SETITEMHEIGHT: {
        // The cut to 32 bits makes -1 come out whether the sender widened it with or without its
        // sign.
        const int index = static_cast<int>(static_cast<LONG>(wParam));
        if (index == -1) {
            // Refused before anything has changed.
            if (LOWORD(lParam) > 255)
                return CB_ERR;
            ComboState& s = state(h);
            // fieldHeight is set before the windows are resized, since fieldRect and buttonRect
            // read it.
            s.fieldHeight = LOWORD(lParam) + kComboFieldExtra;
            RECT r;
            GetWindowRect(h, &r);
            if (kind(h) != CBS_SIMPLE)
                SetWindowPos(
                    h, nullptr, 0, 0, r.right - r.left, s.fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            if (s.edit)
                SetWindowPos(s.edit, nullptr, 0, 0, fieldRect(h).right, s.fieldHeight, SWP_NOMOVE | SWP_NOZORDER);
            InvalidateRect(h, nullptr, TRUE);
            return CB_OKAY;
        }
        return toList(h, LB_SETITEMHEIGHT, wParam, lParam);
    }
    case CB_GETITEMHEIGHT:
        if (static_cast<int>(static_cast<LONG>(wParam)) == -1)
            return state(h).fieldHeight - kComboFieldExtra;
        return toList(h, LB_GETITEMHEIGHT, wParam, 0);
    case CB_LIMITTEXT:
        if (state(h).edit)
            SendMessage(state(h).edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_GETEDITSEL:
        return state(h).edit ? SendMessage(state(h).edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
        if (!state(h).edit)
            return CB_ERR;
        // Start and end come packed in the words of lParam. Going through short keeps -1 as -1; as
        // a plain word it would arrive as 65535.
        SendMessage(state(h).edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(lParam))),
            static_cast<short>(HIWORD(lParam)));
        return TRUE;
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

// F4 opens and closes. Enter and Escape count while the list is dropped; the movement keys also
// change the selection of a closed combo box.
void keyDown(HWND h, WPARAM vk)
{
    ComboState& s = state(h);
    if (vk == kVkF4) {
        if (s.dropped)
            endChoice(h, true);
        else
            drop(h, true);
        return;
    }
    if (s.dropped && (vk == VK_RETURN || vk == VK_ESCAPE)) {
        endChoice(h, vk == VK_RETURN);
        return;
    }
    if (vk == VK_UP || vk == VK_DOWN || vk == VK_HOME || vk == VK_END || vk == VK_PRIOR || vk == VK_NEXT) {
        const int n = static_cast<int>(toList(h, LB_GETCOUNT, 0, 0));
        // With no items the upper bound of the clamp below would be -1, under its lower bound.
        if (!n)
            return;
        int cur = listCurrent(s.list);
        // Page up and page down act like Home and End. With 5 items and the last one current, Down
        // gives 5, the clamp makes it 4 again, and pick stays silent because nothing changed.
        int to = vk == VK_UP ? cur - 1 : vk == VK_DOWN ? cur + 1 : vk == VK_HOME || vk == VK_PRIOR ? 0 : n - 1;
        // Without a selection each of these keys goes to the first item.
        if (cur < 0)
            to = 0;
        pick(h, std::clamp(to, 0, n - 1));
    }
}

} // namespace

// Null for a window that has no ComboState.
HWND comboList(HWND combo)
{
    if (auto* s = dynamic_cast<ComboState*>(findState(combo)))
        return s->list;
    return nullptr;
}

int comboCurrent(HWND combo)
{
    return listCurrent(comboList(combo));
}

LRESULT comboBoxProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // Passed on ahead of commonMessage, which may finish the message. There is no return here,
    // because the combo box needs the font for itself too.
    if (msg == WM_SETFONT && IsWindow(h)) {
        ComboState& s = state(h);
        if (s.list)
            SendMessage(s.list, WM_SETFONT, wParam, lParam);
        if (s.edit)
            SendMessage(s.edit, WM_SETFONT, wParam, lParam);
    }
    // The popup is no child, so the system does not destroy it along with the combo box. The list
    // of CBS_SIMPLE and the edit are children and go by themselves.
    if (msg == WM_NCDESTROY) {
        if (auto* s = dynamic_cast<ComboState*>(findState(h)); s && s->list && kind(h) != CBS_SIMPLE)
            DestroyWindow(s->list);
    }
    if (commonMessage(h, msg, wParam, lParam, result))
        return result;
    switch (msg) {
    case WM_NCCREATE:
        state(h);
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_CREATE:
        create(h, reinterpret_cast<const CREATESTRUCT*>(lParam));
        return state(h).list ? 0 : -1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(h, &ps)) {
            paintField(h, dc);
            EndPaint(h, &ps);
        }
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_CTLCOLORLISTBOX:
        // The list's colours are the combo box's parent's to give.
        return reinterpret_cast<LRESULT>(askColors(h, reinterpret_cast<HDC>(wParam), WM_CTLCOLORLISTBOX));
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        // The parent sees the combo box's handle in place of the inner edit's, which it does not
        // know.
        if (HWND to = notifyTarget(h))
            return SendMessage(to, msg, wParam, reinterpret_cast<LPARAM>(h));
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_GETDLGCODE:
        // Keeps a dialog from using the arrow keys to move the focus to the next control.
        return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_SETFOCUS: {
        ComboState& s = state(h);
        // The focus goes on to the edit, and CBN_SETFOCUS is sent when its EN_SETFOCUS arrives, so
        // the parent hears it once.
        if (s.edit) {
            SetFocus(s.edit);
            return 0;
        }
        s.focus = true;
        InvalidateRect(h, nullptr, TRUE);
        notifyParent(h, CBN_SETFOCUS);
        return 0;
    }
    case WM_KILLFOCUS: {
        ComboState& s = state(h);
        // This is the focus moving on to the edit, not leaving the combo box; EN_KILLFOCUS reports
        // the real loss.
        if (s.edit)
            return 0;
        s.focus = false;
        // Losing the focus with the list open counts as a cancelled choice.
        if (s.dropped)
            endChoice(h, false);
        if (IsWindow(h)) {
            InvalidateRect(h, nullptr, TRUE);
            notifyParent(h, CBN_KILLFOCUS);
        }
        return 0;
    }
    case WM_COMMAND: {
        // From the edit part and the list.
        ComboState& s = state(h);
        const HWND from = reinterpret_cast<HWND>(lParam);
        const WORD code = HIWORD(wParam);
        // The null test is needed because commands from menus and accelerators have a zero lParam,
        // which would equal the null edit of a drop-down list.
        if (from && from == s.edit) {
            if (code == EN_CHANGE)
                notifyParent(h, CBN_EDITCHANGE);
            else if (code == EN_UPDATE)
                notifyParent(h, CBN_EDITUPDATE);
            else if (code == EN_SETFOCUS) {
                s.focus = true;
                notifyParent(h, CBN_SETFOCUS);
            } else if (code == EN_KILLFOCUS) {
                s.focus = false;
                if (s.dropped)
                    endChoice(h, false);
                if (IsWindow(h))
                    notifyParent(h, CBN_KILLFOCUS);
            }
        } else if (from && from == s.list) {
            if (code == LBN_SELCHANGE) {
                showCurrent(h);
                notifyParent(h, CBN_SELCHANGE);
                // An open list has no closing step to send CBN_SELENDOK, so it goes out with the
                // change.
                if (IsWindow(h) && kind(h) == CBS_SIMPLE)
                    notifyParent(h, CBN_SELENDOK);
            } else if (code == LBN_DBLCLK) {
                notifyParent(h, CBN_DBLCLK);
            }
        }
        return 0;
    }
    case kComboListChosen:
        // The parent gets CBN_SELCHANGE if the item is a new one, then CBN_SELENDOK, then
        // CBN_CLOSEUP.
        if (state(h).dropped) {
            pick(h, static_cast<int>(wParam));
            if (IsWindow(h))
                endChoice(h, true);
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        POINT p { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        ComboState& s = state(h);
        if (!s.edit)
            SetFocus(h);
        if (!IsWindow(h))
            return 0;
        RECT button = buttonRect(h);
        // The whole field of a drop-down list is its button.
        const bool onButton = kind(h) == CBS_DROPDOWNLIST || PtInRect(&button, p);
        if (kind(h) == CBS_SIMPLE || !onButton)
            return 0;
        // A press on the field of an open list closes it and keeps the selection.
        if (state(h).dropped) {
            endChoice(h, true);
            return 0;
        }
        state(h).buttonDown = true;
        // With the capture, one movement can press on the field, drag onto the list and release
        // there; WM_LBUTTONUP then comes here and not to the list.
        SetCapture(h);
        drop(h, true);
        return 0;
    }
    case WM_MOUSEMOVE:
        return 0;
    case WM_LBUTTONUP:
        if (state(h).buttonDown) {
            // A release over the dropped list chooses the item under it.
            POINT p { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
            ClientToScreen(h, &p);
            HWND list = state(h).list;
            // WM_CAPTURECHANGED clears buttonDown. The list's handle was read beforehand, and
            // IsWindow below tells whether it is still there.
            ReleaseCapture();
            RECT lr;
            if (IsWindow(list) && IsWindowVisible(list) && GetWindowRect(list, &lr) && PtInRect(&lr, p)) {
                ScreenToClient(list, &p);
                // The list gets a press and a release at that point in its own client coordinates.
                // A release elsewhere, such as on the field after a simple click, leaves the list
                // open.
                SendMessage(list, WM_LBUTTONDOWN, 0, MAKELPARAM(p.x, p.y));
                SendMessage(list, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
            }
        }
        return 0;
    case WM_CAPTURECHANGED:
        if (state(h).buttonDown) {
            state(h).buttonDown = false;
            InvalidateRect(h, nullptr, TRUE);
        }
        return 0;
    case WM_KEYDOWN:
        keyDown(h, wParam);
        return 0;
    case WM_SYSKEYDOWN:
        // With Alt held, both arrows open and close the list and do not move the selection.
        if (wParam == VK_DOWN || wParam == VK_UP) {
            if (state(h).dropped)
                endChoice(h, true);
            else
                drop(h, true);
            return 0;
        }
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_CLEAR:
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
        if (state(h).edit)
            return SendMessage(state(h).edit, msg, wParam, lParam);
        return 0;
    case WM_SETTEXT:
        if (state(h).edit)
            return SendMessage(state(h).edit, msg, wParam, lParam);
        {
            // A drop-down list selects the item of that text.
            const LRESULT index = toList(h, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam);
            // An unknown text leaves the selection and the field as they were.
            if (index < 0)
                return CB_ERR;
            toList(h, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
            showCurrent(h);
            return TRUE;
        }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        if (state(h).edit)
            return SendMessage(state(h).edit, msg, wParam, lParam);
        const int cur = listCurrent(state(h).list);
        const std::u16string text = cur >= 0 && hasStrings(h) ? itemText(h, cur) : std::u16string();
        if (msg == WM_GETTEXTLENGTH)
            return static_cast<LRESULT>(text.size());
        auto* buffer = reinterpret_cast<char16_t*>(lParam);
        const int size = static_cast<int>(wParam);
        if (!buffer || size <= 0)
            return 0;
        // The size counts the terminating zero: a text of 10 characters in a buffer of 5 gives 4
        // and the zero, and the result is 4.
        const int n = std::min<int>(static_cast<int>(text.size()), size - 1);
        std::copy_n(text.data(), n, buffer);
        buffer[n] = 0;
        return n;
    }
    case WM_SIZE: {
        ComboState& s = state(h);
        if (kind(h) == CBS_SIMPLE && s.list) {
            RECT c;
            GetClientRect(h, &c);
            // The child list fills what is left under the field; the max covers a window lower
            // than its field.
            SetWindowPos(s.list, nullptr, 0, s.fieldHeight, c.right,
                std::max(0, static_cast<int>(c.bottom) - s.fieldHeight), SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return 0;
    }
    default:
        return itemMessage(h, msg, wParam, lParam);
    }
}

} // namespace dzt::controls
