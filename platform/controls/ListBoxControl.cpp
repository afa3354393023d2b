/*
 * Runs a scrolling list of items in a window, either on its own or as the drop-down part of a
 * combo box. A message goes first to commonMessage, then to the window messages in commonListProc,
 * and what is left goes to itemMessage for the LB_ commands. They share one ListState per window,
 * where the items, the current index and the top index must stay in step. Visible changes end in
 * redraw, and drawItems later paints from that state. Messages to the owner can change the list or
 * destroy the window, so the state has to be looked up again after them.
 */
#include "platform/controls/ListBoxControl.h"

#include "platform/controls/ControlSupport.h"
#include "platform/controls/ScrollBars.h"
#include "platform/core/Utf.h"
#include "platform/gdi/WinGdi.h"
#include "platform/win/Input.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowManager.h"
#include "platform/win/WindowState.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace dzt::controls {

namespace {

// Selection is a flag on each item, so single, multiple and extended lists share one form. An
// owner-drawn list without strings stores just data and leaves text empty. height counts with
// LBS_OWNERDRAWVARIABLE; other lists use the one height in ListState.
struct Item {
    std::u16string text;
    ULONG_PTR data = 0;
    bool selected = false;
    int height = 0;
};

struct ListState : ControlState {
    std::vector<Item> items;
    int current = -1; // the selected item (single selection) or the caret item
    // The fixed end of a shift-click range in an extended list; -1 while there is none.
    int anchor = -1;
    // Index of the first item drawn, not a pixel offset, so scrolling moves by whole items.
    int top = 0;
    int itemHeight = 0; // fixed height; 0 until measured
    bool focus = false;
    // Null for a list that stands alone. When set, owner messages carry this window's identity
    // instead of the list's.
    HWND combo = nullptr;
};

ListState& state(HWND h)
{
    return stateOf<ListState>(h);
}

DWORD style(HWND h)
{
    return styleOf(h);
}

bool ownerDraw(HWND h)
{
    return style(h) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE);
}

// Decides how the lParam of the add, insert and find messages is read: as a text pointer when
// true, as a plain data value when false. Only owner draw without LBS_HASSTRINGS gives false.
bool hasStrings(HWND h)
{
    return !ownerDraw(h) || (style(h) & LBS_HASSTRINGS);
}

bool multiple(HWND h)
{
    return style(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
}

int count(HWND h)
{
    return static_cast<int>(state(h).items.size());
}

// A WPARAM that holds -1 turns negative in the cast and is refused; an empty list refuses every
// index.
bool valid(HWND h, WPARAM index)
{
    return static_cast<int>(index) >= 0 && static_cast<int>(index) < count(h);
}

// Where owner draw, measuring and notifications go: the combo box's parent for a combo box's list.
HWND ownerOf(HWND h)
{
    const ListState& s = state(h);
    return s.combo ? notifyTarget(s.combo) : notifyTarget(h);
}

// With a combo box attached, owner-draw messages name the combo box by type, id and window (see
// controlId and itemWindow), because they go to the combo box's parent and not to the parent of
// the inner list.
UINT controlType(HWND h)
{
    return state(h).combo ? ODT_COMBOBOX : ODT_LISTBOX;
}

UINT controlId(HWND h)
{
    const ListState& s = state(h);
    return static_cast<UINT>(GetDlgCtrlID(s.combo ? s.combo : h));
}

HWND itemWindow(HWND h)
{
    const ListState& s = state(h);
    return s.combo ? s.combo : h;
}

// A combo box gets the code whatever the list's style is; a list on its own tells its parent only
// with LBS_NOTIFY. The receiver may destroy the list, so the callers here notify as their last
// step.
void notify(HWND h, WORD code)
{
    const ListState& s = state(h);
    if (s.combo) {
        SendMessage(s.combo, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), code), reinterpret_cast<LPARAM>(h));
        return;
    }
    if (style(h) & LBS_NOTIFY)
        notifyParent(h, code);
}

int fontHeight(HWND h)
{
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, fontOf(h));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    // At least 1, because WM_CREATE divides by this height when it fits a plain list to whole
    // items.
    return std::max<int>(1, tm.tmHeight);
}

// The height is preset to the font height, so an owner that does not answer WM_MEASUREITEM still
// leaves a usable value.
int measure(HWND h, int index, ULONG_PTR data)
{
    MEASUREITEMSTRUCT m;
    m.CtlType = controlType(h);
    m.CtlID = controlId(h);
    m.itemID = static_cast<UINT>(index);
    m.itemHeight = static_cast<UINT>(fontHeight(h));
    RECT client;
    GetClientRect(h, &client);
    m.itemWidth = static_cast<UINT>(client.right);
    m.itemData = data;
    if (HWND to = ownerOf(h))
        SendMessage(to, WM_MEASUREITEM, m.CtlID, reinterpret_cast<LPARAM>(&m));
    return static_cast<int>(m.itemHeight);
}

// Only the variable style reads an item, so there the index must be valid. With one height for the
// whole list, index 0 works even when the list is empty. That height is measured at first need and
// kept until WM_SETFONT or LB_SETITEMHEIGHT changes it.
int heightOf(HWND h, int index)
{
    ListState& s = state(h);
    if (style(h) & LBS_OWNERDRAWVARIABLE)
        return s.items[static_cast<std::size_t>(index)].height;
    if (!s.itemHeight)
        s.itemHeight = (style(h) & LBS_OWNERDRAWFIXED) ? measure(h, 0, 0) : fontHeight(h);
    return s.itemHeight;
}

// The item's rectangle in client coordinates (above the client area for items before the top one).
RECT itemRect(HWND h, int index)
{
    const ListState& s = state(h);
    RECT client;
    GetClientRect(h, &client);
    int y = 0;
    // Heights are added up from the top item because they can differ. With top 2 and heights of
    // 16, item 5 starts at 48 and item 0 at -32.
    if (index >= s.top) {
        for (int i = s.top; i < index; ++i)
            y += heightOf(h, i);
    } else {
        for (int i = index; i < s.top; ++i)
            y -= heightOf(h, i);
    }
    return RECT { 0, y, client.right, y + heightOf(h, index) };
}

// A point below the last item still gives the last item, and a point above the client area gives
// the top one, both with outside set. -1 comes only from an empty list. clickAt drops outside
// points, while LB_ITEMFROMPOINT passes the flag on to its caller.
int itemAt(HWND h, POINT p, bool& outside)
{
    RECT client;
    GetClientRect(h, &client);
    outside = !PtInRect(&client, p);
    const int n = count(h);
    if (!n)
        return -1;
    int y = 0;
    for (int i = state(h).top; i < n; ++i) {
        const int next = y + heightOf(h, i);
        if (p.y < next || i == n - 1) {
            if (p.y >= next)
                outside = true;
            return i;
        }
        y = next;
    }
    return n - 1;
}

// The scroll bar counts items, not pixels. Its page is the number of items that fit whole from the
// top one on: ten items of which four fit give the range 0 to 9 and a page of 4.
void updateScroll(HWND h)
{
    if (!(style(h) & WS_VSCROLL))
        return;
    RECT client;
    GetClientRect(h, &client);
    const int n = count(h);
    int visible = 0, used = 0;
    for (int i = state(h).top; i < n && used + heightOf(h, i) <= client.bottom; ++i) {
        used += heightOf(h, i);
        ++visible;
    }
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = std::max(0, n - 1);
    si.nPage = static_cast<UINT>(std::max(1, visible));
    si.nPos = state(h).top;
    SetScrollInfo(h, SB_VERT, &si, TRUE);
}

void redraw(HWND h)
{
    updateScroll(h);
    InvalidateRect(h, nullptr, TRUE);
}

// Sorting and finding both use this, so both ignore case: "apple" against "Banana" is compared as
// APPLE with BANANA and gives -1.
int compareTexts(const std::u16string& a, const std::u16string& b)
{
    const int order = dzt::upperCase(a).compare(dzt::upperCase(b));
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// The place of a new item in a sorted list: after every item that does not sort after it.
int sortedPlace(HWND h, const Item& item)
{
    ListState& s = state(h);
    const int n = static_cast<int>(s.items.size());
    // Stops at the first item the new one sorts before. Putting "b" into a, b, b, c compares as 1,
    // 0, 0, -1 and gives place 3, so equal items keep the order they were added in.
    for (int i = 0; i < n; ++i) {
        int order = 0;
        if (hasStrings(h)) {
            order = compareTexts(item.text, s.items[static_cast<std::size_t>(i)].text);
        } else {
            COMPAREITEMSTRUCT c;
            c.CtlType = controlType(h);
            c.CtlID = controlId(h);
            c.hwndItem = itemWindow(h);
            // The new item is not in the list yet and has no index, so the owner has to compare by
            // the data values.
            c.itemID1 = static_cast<UINT>(-1);
            c.itemData1 = item.data;
            c.itemID2 = static_cast<UINT>(i);
            c.itemData2 = s.items[static_cast<std::size_t>(i)].data;
            if (HWND to = ownerOf(h))
                order = static_cast<int>(SendMessage(to, WM_COMPAREITEM, c.CtlID, reinterpret_cast<LPARAM>(&c)));
        }
        if (order < 0)
            return i;
    }
    return n;
}

// With sorted the given index is ignored; otherwise -1 appends, and an index outside 0 to the
// count answers LB_ERR with nothing added. A null text pointer becomes an empty text.
LRESULT insert(HWND h, int index, LPARAM value, bool sorted)
{
    ListState& s = state(h);
    Item item;
    if (hasStrings(h))
        item.text = value ? reinterpret_cast<LPCTSTR>(value) : u"";
    else
        item.data = static_cast<ULONG_PTR>(value);
    const int n = static_cast<int>(s.items.size());
    if (sorted)
        index = sortedPlace(h, item);
    else if (index == -1)
        index = n;
    if (index < 0 || index > n)
        return LB_ERR;
    const ULONG_PTR data = item.data;
    s.items.insert(s.items.begin() + index, std::move(item));
    // Keeps the current index on the same item: with item 3 current, an insertion at 3 makes it 4.
    if (s.current >= index)
        ++s.current;
    // The item is in the list when its owner measures it, so the owner can read its text.
    if (style(h) & LBS_OWNERDRAWVARIABLE) {
        const int height = measure(h, index, data);
        // Measuring runs the owner's code, which may have destroyed the window or removed the
        // item, so both are checked before the height is stored.
        if (!IsWindow(h))
            return index;
        if (valid(h, static_cast<WPARAM>(index)))
            state(h).items[static_cast<std::size_t>(index)].height = height;
    }
    redraw(h);
    return index;
}

// The index must be valid. The item is copied and taken out before WM_DELETEITEM, so the owner
// already sees the shorter list and still gets the item's data. Deleting item 2 moves a current
// index of 5 to 4; deleting the current item leaves none. Callers do the redraw.
void deleteItem(HWND h, int index)
{
    ListState& s = state(h);
    const Item item = s.items[static_cast<std::size_t>(index)];
    s.items.erase(s.items.begin() + index);
    if (s.current == index)
        s.current = -1;
    else if (s.current > index)
        --s.current;
    if (ownerDraw(h)) {
        DELETEITEMSTRUCT d;
        d.CtlType = controlType(h);
        d.CtlID = controlId(h);
        d.itemID = static_cast<UINT>(index);
        d.hwndItem = itemWindow(h);
        d.itemData = item.data;
        if (HWND to = ownerOf(h))
            SendMessage(to, WM_DELETEITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
    }
}

void resetContent(HWND h)
{
    // Going from the end means no remaining item changes its index. Window and count are tested
    // each time round because the owner's WM_DELETEITEM handler can change either.
    while (IsWindow(h) && count(h))
        deleteItem(h, count(h) - 1);
    if (IsWindow(h)) {
        ListState& s = state(h);
        s.top = 0;
        s.current = s.anchor = -1;
        redraw(h);
    }
}

int find(HWND h, int start, LPARAM value, bool exact)
{
    const ListState& s = state(h);
    const int n = static_cast<int>(s.items.size());
    if (!n)
        return -1;
    const std::u16string wanted = hasStrings(h) && value ? reinterpret_cast<LPCTSTR>(value) : u"";
    const int from = start < -1 || start >= n ? -1 : start;
    // The search begins after the start item, wraps round and tries the start item last. With five
    // items and start 3 the order is 4, 0, 1, 2, 3; a start of -1 or out of range begins at 0.
    for (int k = 1; k <= n; ++k) {
        const int i = (from + k) % n;
        const Item& item = s.items[static_cast<std::size_t>(i)];
        if (!hasStrings(h)) {
            if (item.data == static_cast<ULONG_PTR>(value))
                return i;
            continue;
        }
        // Without exact the wanted text has to match only the beginning, so "ap" finds "Apple",
        // and an empty text matches the first item tried.
        if (exact ? compareTexts(item.text, wanted) == 0
                  : item.text.size() >= wanted.size() && compareTexts(item.text.substr(0, wanted.size()), wanted) == 0)
            return i;
    }
    return -1;
}

void ensureVisible(HWND h, int index)
{
    ListState& s = state(h);
    if (index < 0)
        return;
    RECT client;
    GetClientRect(h, &client);
    if (index < s.top) {
        s.top = index;
    } else {
        // Heights can differ, so the top moves one item at a time until the item's bottom edge
        // fits. An item taller than the client area ends up as the top item.
        while (s.top < index && itemRect(h, index).bottom > client.bottom)
            ++s.top;
    }
}

// Single selection: the one selected item; answers whether it changed.
bool selectSingle(HWND h, int index)
{
    ListState& s = state(h);
    const int old = s.current;
    // Clearing every flag before setting one keeps the flags and the current index in agreement.
    // index must be valid or -1, which leaves nothing selected. No notification is sent here: the
    // result lets mouse and key input send one, while LB_SETCURSEL stays silent.
    for (auto& item : s.items)
        item.selected = false;
    s.current = index;
    if (index >= 0)
        s.items[static_cast<std::size_t>(index)].selected = true;
    ensureVisible(h, index);
    redraw(h);
    return old != index;
}

void drawItems(HWND h, HDC dc)
{
    ListState& s = state(h);
    RECT client;
    GetClientRect(h, &client);
    // A combo box's list asks the combo box, which asks its parent.
    HBRUSH brush = s.combo ? reinterpret_cast<HBRUSH>(SendMessage(
                       s.combo, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(h)))
                           : askColors(h, dc, WM_CTLCOLORLISTBOX);
    if (!IsWindow(h))
        return;
    if (!brush)
        brush = GetSysColorBrush(COLOR_WINDOW);
    FillRect(dc, &client, brush);
    const bool enabled = isEnabled(h);
    HGDIOBJ oldFont = SelectObject(dc, fontOf(h));
    // Read after the colour message, because the answer to it may have set a text colour in the
    // DC. A disabled list takes the system grey instead.
    const COLORREF textColor = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    SetBkMode(dc, TRANSPARENT);
    const int n = count(h);
    for (int i = state(h).top; i < n; ++i) {
        const RECT r = itemRect(h, i);
        // Rectangles only go further down from the top item, so the first one below the client
        // area ends the painting.
        if (r.top >= client.bottom)
            break;
        const Item& item = state(h).items[static_cast<std::size_t>(i)];
        const bool focused = state(h).focus && i == state(h).current;
        if (ownerDraw(h)) {
            DRAWITEMSTRUCT d;
            d.CtlType = controlType(h);
            d.CtlID = controlId(h);
            d.itemID = static_cast<UINT>(i);
            d.itemAction = ODA_DRAWENTIRE;
            d.itemState = (item.selected ? ODS_SELECTED : 0) | (focused ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
            d.hwndItem = itemWindow(h);
            d.hDC = dc;
            d.rcItem = r;
            d.itemData = item.data;
            if (HWND to = ownerOf(h))
                SendMessage(to, WM_DRAWITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
            if (!IsWindow(h))
                return;
            continue;
        }
        if (item.selected) {
            FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            SetTextColor(dc, textColor);
        }
        RECT text = r;
        text.left += kListTextIndent;
        DrawText(
            dc, item.text.c_str(), static_cast<int>(item.text.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (focused)
            DrawFocusRect(dc, &r);
    }
    SelectObject(dc, oldFont);
}

void clickAt(HWND h, POINT p, WPARAM keys)
{
    bool outside = false;
    const int index = itemAt(h, p, outside);
    if (index < 0 || outside)
        return;
    ListState& s = state(h);
    if (!multiple(h)) {
        if (selectSingle(h, index))
            notify(h, LBN_SELCHANGE);
        return;
    }
    const bool extended = style(h) & LBS_EXTENDEDSEL;
    // In a multiple-selection list each click flips its item; an extended list does so only with
    // Ctrl. Either way the item becomes the anchor for a later range.
    if (!extended || (keys & MK_CONTROL)) {
        s.items[static_cast<std::size_t>(index)].selected = !s.items[static_cast<std::size_t>(index)].selected;
        s.anchor = index;
    } else if ((keys & MK_SHIFT) && s.anchor >= 0) {
        // Rewrites every flag, so the old selection outside the range goes. With anchor 2, a
        // shift-click on 5 selects 2 to 5, and one on 0 after that selects 0 to 2, since the
        // anchor stays.
        for (int i = 0; i < count(h); ++i)
            s.items[static_cast<std::size_t>(i)].selected
                = i >= std::min(s.anchor, index) && i <= std::max(s.anchor, index);
    } else {
        for (auto& item : s.items)
            item.selected = false;
        s.items[static_cast<std::size_t>(index)].selected = true;
        s.anchor = index;
    }
    s.current = index;
    redraw(h);
    notify(h, LBN_SELCHANGE);
}

void keyDown(HWND h, WPARAM vk)
{
    ListState& s = state(h);
    const int n = count(h);
    if (!n)
        return;
    RECT client;
    GetClientRect(h, &client);
    // One item less than fits, so an item of the old page stays in sight: 96 pixels with items of
    // 16 give 6 - 1 = 5. The inner max guards the division, and the outer one makes the key move
    // at all in a very low list.
    const int page = std::max(1, static_cast<int>(client.bottom / std::max(1, heightOf(h, 0))) - 1);
    int to = s.current < 0 ? 0 : s.current;
    switch (vk) {
    case VK_UP:
        // Without a current item, an arrow key lands on item 0 instead of stepping away from it.
        to = s.current < 0 ? 0 : to - 1;
        break;
    case VK_DOWN:
        to = s.current < 0 ? 0 : to + 1;
        break;
    case VK_HOME:
        to = 0;
        break;
    case VK_END:
        to = n - 1;
        break;
    case VK_PRIOR:
        to -= page;
        break;
    case VK_NEXT:
        to += page;
        break;
    case VK_SPACE:
        if ((style(h) & LBS_MULTIPLESEL) && s.current >= 0) {
            s.items[static_cast<std::size_t>(s.current)].selected
                = !s.items[static_cast<std::size_t>(s.current)].selected;
            redraw(h);
            notify(h, LBN_SELCHANGE);
        }
        return;
    default:
        return;
    }
    to = std::clamp(to, 0, n - 1);
    // Here the keys move just the caret, and the space key flips the item under it. The selection
    // is unchanged, so no LBN_SELCHANGE is sent.
    if (style(h) & LBS_MULTIPLESEL) {
        s.current = to;
        ensureVisible(h, to);
        redraw(h);
        return;
    }
    // In an extended list a key selects the new item alone and makes it the anchor, so a
    // shift-click afterwards ranges from there.
    if (style(h) & LBS_EXTENDEDSEL) {
        for (auto& item : s.items)
            item.selected = false;
        s.items[static_cast<std::size_t>(to)].selected = true;
        s.current = s.anchor = to;
        ensureVisible(h, to);
        redraw(h);
        notify(h, LBN_SELCHANGE);
        return;
    }
    if (selectSingle(h, to))
        notify(h, LBN_SELCHANGE);
}

LRESULT itemMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case LB_ADDSTRING:
        return insert(h, -1, lParam, (style(h) & LBS_SORT) != 0);
    // The cast through LONG keeps -1 as -1 whether the caller passed it in 32 or 64 bits; insert
    // then appends. The given place holds even in a list with LBS_SORT.
    case LB_INSERTSTRING:
        return insert(h, static_cast<int>(static_cast<LONG>(wParam)), lParam, false);
    case LB_DELETESTRING:
        if (!valid(h, wParam))
            return LB_ERR;
        deleteItem(h, static_cast<int>(wParam));
        if (IsWindow(h))
            redraw(h);
        return count(h);
    case LB_RESETCONTENT:
        resetContent(h);
        return LB_OKAY;
    case LB_GETCOUNT:
        return count(h);
    case LB_GETTEXT: {
        if (!valid(h, wParam))
            return LB_ERR;
        const Item& item = state(h).items[wParam];
        // Without strings the "text" is the data value itself, copied as raw bytes, and the answer
        // is its size in bytes.
        if (!hasStrings(h)) {
            if (lParam)
                std::memcpy(reinterpret_cast<void*>(lParam), &item.data, sizeof item.data);
            return sizeof item.data;
        }
        // The caller's buffer must have room for the text and a terminator, while the length
        // answered here and by LB_GETTEXTLEN leaves the terminator out. A null buffer just gets
        // the length.
        if (auto* buffer = reinterpret_cast<char16_t*>(lParam)) {
            std::copy(item.text.begin(), item.text.end(), buffer);
            buffer[item.text.size()] = 0;
        }
        return static_cast<LRESULT>(item.text.size());
    }
    case LB_GETTEXTLEN:
        if (!valid(h, wParam))
            return LB_ERR;
        return hasStrings(h) ? static_cast<LRESULT>(state(h).items[wParam].text.size()) : sizeof(ULONG_PTR);
    case LB_SETITEMDATA:
        if (!valid(h, wParam))
            return LB_ERR;
        state(h).items[wParam].data = static_cast<ULONG_PTR>(lParam);
        return LB_OKAY;
    case LB_GETITEMDATA:
        if (!valid(h, wParam))
            return LB_ERR;
        return static_cast<LRESULT>(state(h).items[wParam].data);
    case LB_SETCURSEL: {
        if (multiple(h))
            return LB_ERR;
        const int index = static_cast<int>(static_cast<LONG>(wParam));
        if (index != -1 && !valid(h, wParam))
            return LB_ERR;
        selectSingle(h, index);
        // Clearing the selection with -1 succeeds and yet answers LB_ERR, as Win32 does.
        return index == -1 ? LB_ERR : index;
    }
    case LB_GETCURSEL:
        if (multiple(h))
            return state(h).current;
        return state(h).current < 0 ? LB_ERR : state(h).current;
    // The roles are swapped against the other messages: lParam is the index and wParam the new
    // state. -1 changes every item and leaves the caret where it was.
    case LB_SETSEL: {
        if (!multiple(h))
            return LB_ERR;
        const int index = static_cast<int>(static_cast<LONG>(lParam));
        if (index == -1) {
            for (auto& item : state(h).items)
                item.selected = wParam != 0;
        } else if (valid(h, static_cast<WPARAM>(index))) {
            state(h).items[static_cast<std::size_t>(index)].selected = wParam != 0;
            state(h).current = index;
        } else {
            return LB_ERR;
        }
        redraw(h);
        return LB_OKAY;
    }
    case LB_GETSEL:
        if (!valid(h, wParam))
            return LB_ERR;
        return state(h).items[wParam].selected ? 1 : 0;
    case LB_GETSELCOUNT: {
        if (!multiple(h))
            return LB_ERR;
        return std::count_if(state(h).items.begin(), state(h).items.end(), [](const Item& i) { return i.selected; });
    }
    case LB_GETSELITEMS: {
        if (!multiple(h))
            return LB_ERR;
        auto* out = reinterpret_cast<int*>(lParam);
        int n = 0;
        // Stops once wParam indexes are found, so the caller's array is not overrun. With a null
        // array they are just counted up to that limit.
        for (int i = 0; i < count(h) && n < static_cast<int>(wParam); ++i)
            if (state(h).items[static_cast<std::size_t>(i)].selected) {
                if (out)
                    out[n] = i;
                ++n;
            }
        return n;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return find(h, static_cast<int>(static_cast<LONG>(wParam)), lParam, msg == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
        const int index = find(h, static_cast<int>(static_cast<LONG>(wParam)), lParam, false);
        if (index < 0)
            return LB_ERR;
        if (multiple(h))
            return index;
        selectSingle(h, index);
        return index;
    }
    // With one height for all items, wParam is not looked at, and a height of 0 means unmeasured
    // again, so the next heightOf call works it out anew.
    case LB_SETITEMHEIGHT: {
        if (LOWORD(lParam) > 255)
            return LB_ERR;
        if (style(h) & LBS_OWNERDRAWVARIABLE) {
            if (!valid(h, wParam))
                return LB_ERR;
            state(h).items[wParam].height = LOWORD(lParam);
        } else {
            state(h).itemHeight = LOWORD(lParam);
        }
        redraw(h);
        return LB_OKAY;
    }
    case LB_GETITEMHEIGHT:
        if (style(h) & LBS_OWNERDRAWVARIABLE) {
            if (!valid(h, wParam))
                return LB_ERR;
            return heightOf(h, static_cast<int>(wParam));
        }
        if (!count(h) && style(h) & LBS_OWNERDRAWFIXED)
            return state(h).itemHeight ? state(h).itemHeight : heightOf(h, 0);
        return heightOf(h, 0);
    case LB_GETITEMRECT:
        if (!valid(h, wParam) || !lParam)
            return LB_ERR;
        *reinterpret_cast<RECT*>(lParam) = itemRect(h, static_cast<int>(wParam));
        return LB_OKAY;
    case LB_SETTOPINDEX:
        if (!valid(h, wParam))
            return LB_ERR;
        state(h).top = static_cast<int>(wParam);
        redraw(h);
        return LB_OKAY;
    case LB_GETTOPINDEX:
        return state(h).top;
    case LB_SETCARETINDEX:
        if (!valid(h, wParam))
            return LB_ERR;
        state(h).current = static_cast<int>(wParam);
        redraw(h);
        return LB_OKAY;
    case LB_GETCARETINDEX:
        return state(h).current;
    case LB_ITEMFROMPOINT: {
        bool outside = false;
        const int index = itemAt(h, POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) }, outside);
        // The high word is 1 for a point outside; an empty list answers index 0 with that mark.
        if (index < 0)
            return MAKELONG(0, 1);
        return MAKELONG(static_cast<WORD>(index), outside ? 1 : 0);
    }
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

// comboList is true for the dropped list, which does not take the focus or activation and keeps
// the size it was given.
LRESULT commonListProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, bool comboList)
{
    LRESULT result = 0;
    if (msg == WM_NCDESTROY || msg == WM_DESTROY) {
        // The items go before commonMessage handles WM_DESTROY, so the owner of an owner-drawn
        // list still gets WM_DELETEITEM for what is left.
        if (msg == WM_DESTROY && findState(h))
            resetContent(h);
    }
    if (commonMessage(h, msg, wParam, lParam, result)) {
        if (msg == WM_SETFONT && IsWindow(h)) {
            // The kept height belongs to the old font; 0 has it measured again at the next use.
            state(h).itemHeight = 0;
            redraw(h);
        }
        return result;
    }
    switch (msg) {
    case WM_NCCREATE:
        state(h);
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_CREATE:
        if (style(h) & LBS_OWNERDRAWFIXED)
            heightOf(h, 0);
        // Without LBS_NOINTEGRALHEIGHT a list shows whole items only: it is made lower to fit them.
        if (!comboList && !(style(h) & (LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWVARIABLE))) {
            RECT client, window;
            GetClientRect(h, &client);
            GetWindowRect(h, &window);
            const int item = heightOf(h, 0);
            // A client height of 100 with items of 16 gives 96, and the window loses the 4 spare
            // pixels. If not even one item fits, the window grows to hold one.
            const int fits = std::max(item, static_cast<int>(client.bottom) / item * item);
            if (fits != client.bottom)
                SetWindowPos(h, nullptr, 0, 0, window.right - window.left,
                    window.bottom - window.top - (client.bottom - fits), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(h, &ps)) {
            drawItems(h, dc);
            EndPaint(h, &ps);
        }
        return 0;
    }
    case WM_ERASEBKGND:
        // drawItems fills the whole client area itself, so erasing first would only add flicker.
        return 1;
    case WM_SIZE:
        redraw(h);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        state(h).focus = true;
        redraw(h);
        if (!comboList && (style(h) & LBS_NOTIFY))
            notifyParent(h, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        state(h).focus = false;
        redraw(h);
        if (!comboList && (style(h) & LBS_NOTIFY))
            notifyParent(h, LBN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
        if (!comboList)
            SetFocus(h);
        // Taking the focus runs other handlers, and one of them may destroy the list.
        if (!IsWindow(h))
            return 0;
        clickAt(h, POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) }, wParam);
        return 0;
    case WM_LBUTTONUP:
        // For a combo box's list the release over an item ends the choice, not the press, so the
        // user can press, move to another item and let go. A release outside the items chooses
        // nothing.
        if (comboList && state(h).combo) {
            bool outside = false;
            const int index = itemAt(h, POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) }, outside);
            if (index >= 0 && !outside)
                SendMessage(state(h).combo, kComboListChosen, static_cast<WPARAM>(index), 1);
        }
        // The release that ends a drag of the list's scroll bar.
        return IsWindow(h) ? DefWindowProc(h, msg, wParam, lParam) : 0;
    case WM_LBUTTONDBLCLK:
        clickAt(h, POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) }, wParam);
        if (IsWindow(h))
            notify(h, LBN_DBLCLK);
        return 0;
    case WM_KEYDOWN:
        keyDown(h, wParam);
        return 0;
    case WM_MOUSEACTIVATE:
        // The dropped list of a combo box never takes activation.
        return comboList ? MA_NOACTIVATE : DefWindowProc(h, msg, wParam, lParam);
    case WM_VSCROLL: {
        ListState& s = state(h);
        const int n = count(h);
        switch (LOWORD(wParam)) {
        case SB_LINEUP:
        case SB_PAGEUP:
            s.top = std::max(0, s.top - 1);
            break;
        case SB_LINEDOWN:
        case SB_PAGEDOWN:
            s.top = std::min(std::max(0, n - 1), s.top + 1);
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            s.top = std::clamp(static_cast<int>(static_cast<short>(HIWORD(wParam))), 0, std::max(0, n - 1));
            break;
        case SB_TOP:
            s.top = 0;
            break;
        case SB_BOTTOM:
            s.top = std::max(0, n - 1);
            break;
        default:
            break;
        }
        redraw(h);
        return 0;
    }
    default:
        return itemMessage(h, msg, wParam, lParam);
    }
}

} // namespace

void attachListToCombo(HWND list, HWND combo)
{
    state(list).combo = combo;
}

// Looks the state up without assuming what the window is: no state, or the state of another kind
// of control, makes the cast give null.
int listCurrent(HWND h)
{
    if (auto* s = dynamic_cast<ListState*>(findState(h)))
        return s->current;
    return -1;
}

LRESULT listBoxProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return commonListProc(h, msg, wParam, lParam, false);
}

LRESULT comboListProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return commonListProc(h, msg, wParam, lParam, true);
}

} // namespace dzt::controls
