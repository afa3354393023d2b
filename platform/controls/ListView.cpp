/*
 * Shows rows of texts in columns under a row of headings. A child header window holds the widths,
 * formats and titles, while the list keeps which sub-item each column shows. Mouse input goes from
 * listViewProc through hitTest to userPick, key input through keyDown to userPick, and from there
 * to setItemState and changeState, which ask and tell the parent about each row's new state.
 * Column positions are worked out on demand from the header, so none has to be updated when a
 * width changes. The parent can delete rows or destroy the window during a notification, so rows
 * are looked up again after one.
 */
#include "platform/controls/ListView.h"

#include "platform/controls/ControlSupport.h"
#include "platform/controls/ScrollBars.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinImages.h"
#include "platform/win/Input.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowManager.h"
#include "platform/win/WindowState.h"

#include <algorithm>

namespace dzt::controls {

namespace {

// texts can be shorter than the number of columns; textOf gives an empty text for what is not
// there. state holds LVIS_ bits, and indent counts small-icon widths, not pixels.
struct Row {
    std::vector<std::u16string> texts; // by sub-item
    int image = 0;
    UINT state = 0;
    LPARAM param = 0;
    int indent = 0;
};

struct ListViewState : ControlState {
    std::vector<Row> rows;
    // One entry for each header item, in the same order. The messages that insert or delete a
    // column change both, and they must stay in step, since a column's index is used in both.
    std::vector<int> subItems; // each column's sub-item
    HWND header = nullptr;
    HIMAGELIST normal = nullptr;
    HIMAGELIST small = nullptr;
    HIMAGELIST stateImages = nullptr;
    DWORD exStyle = 0;
    int top = 0;
    // Kept because asking sends WM_MEASUREITEM to the owner; WM_SETFONT sets it back to 0.
    int measured = 0; // an owner-drawn row's height; 0 until asked
    // The row a shift range starts from; -1 for none. Inserting and deleting rows move it along
    // with its row.
    int anchor = -1;
    bool focus = false;
    // Where the last left press began. The click is reported for this point when the button comes
    // up.
    POINT pressed { -1, -1 };
    bool down = false;
};

ListViewState& state(HWND h)
{
    return stateOf<ListViewState>(h);
}

int count(HWND h)
{
    return static_cast<int>(state(h).rows.size());
}

bool valid(HWND h, int index)
{
    return index >= 0 && index < count(h);
}

int columns(HWND h)
{
    return static_cast<int>(state(h).subItems.size());
}

// Stays 0 by 0 without a small image list, so the icon rectangle is then empty and the label
// starts where the icon would.
SIZE smallImageSize(HWND h)
{
    int cx = 0, cy = 0;
    if (HIMAGELIST list = state(h).small)
        ImageList_GetIconSize(list, &cx, &cy);
    return SIZE { cx, cy };
}

// A plain row is as high as the taller of font and small icon, with padding. That height is also
// what the owner of an owner-drawn list finds preset in WM_MEASUREITEM.
int rowHeight(HWND h)
{
    ListViewState& s = state(h);
    const int plain = std::max<int>(fontHeightOf(h), smallImageSize(h).cy) + kListRowPadding;
    if (!(styleOf(h) & LVS_OWNERDRAWFIXED))
        return plain;
    if (!s.measured) {
        // The owner tells the height of its rows once.
        MEASUREITEMSTRUCT m {};
        m.CtlType = ODT_LISTVIEW;
        m.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
        m.itemHeight = static_cast<UINT>(plain);
        if (HWND to = notifyTarget(h))
            SendMessage(to, WM_MEASUREITEM, m.CtlID, reinterpret_cast<LPARAM>(&m));
        if (!IsWindow(h))
            return plain;
        // Looked up afresh because the message ran the owner's code. The minimum of 1 matters:
        // perPage and hitTest divide by this height, and the grid loop steps by it.
        state(h).measured = std::max(1, static_cast<int>(m.itemHeight));
    }
    return state(h).measured;
}

// Rows begin below the header, so the row geometry adds this height; a hidden header takes no
// room.
int headerBottom(HWND h)
{
    HWND header = state(h).header;
    if (!header || !IsWindowVisible(header))
        return 0;
    RECT r;
    GetWindowRect(header, &r);
    return r.bottom - r.top;
}

// Asks the header each time, as the list stores no width. The structure starts as zeros, so a
// request the header does not fill in reads as width 0.
int columnWidth(HWND h, int column)
{
    HDITEM d {};
    d.mask = HDI_WIDTH;
    SendMessage(state(h).header, HDM_GETITEM, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&d));
    return d.cxy;
}

int columnFormat(HWND h, int column)
{
    HDITEM d {};
    d.mask = HDI_FORMAT;
    SendMessage(state(h).header, HDM_GETITEM, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&d));
    return d.fmt & HDF_JUSTIFYMASK;
}

// The left and right edges of a column.
std::pair<int, int> columnSpan(HWND h, int column)
{
    int x = 0;
    // With widths 80, 60 and 40, column 1 spans 80 to 140. A column equal to the count gives 180
    // to 180, which totalWidth uses to get the sum.
    for (int c = 0; c < column; ++c)
        x += columnWidth(h, c);
    return { x, x + (column < columns(h) ? columnWidth(h, column) : 0) };
}

int totalWidth(HWND h)
{
    return columnSpan(h, columns(h)).first;
}

// Counts whole rows below the header: a client height of 200 with a header of 20 and rows of 18
// gives 10. It is at least 1, so paging and scrolling work in a very low window.
int perPage(HWND h)
{
    RECT client;
    GetClientRect(h, &client);
    return std::max(1, (static_cast<int>(client.bottom) - headerBottom(h)) / rowHeight(h));
}

// Negative for rows scrolled far enough off the top. With a header of 20, rows of 18 and top 3,
// row 5 starts at 56 and row 1 at -16.
int rowTop(HWND h, int index)
{
    return headerBottom(h) + (index - state(h).top) * rowHeight(h);
}

RECT boundsOf(HWND h, int index)
{
    const int y = rowTop(h, index);
    return RECT { 0, y, totalWidth(h), y + rowHeight(h) };
}

RECT iconOf(HWND h, int index)
{
    const RECT b = boundsOf(h, index);
    // An indent of 2 with icons 16 wide puts the icon at 32 to 48.
    const int indent = state(h).rows[static_cast<std::size_t>(index)].indent * smallImageSize(h).cx;
    return RECT { indent, b.top, indent + smallImageSize(h).cx, b.bottom };
}

RECT labelOf(HWND h, int index)
{
    const RECT icon = iconOf(h, index);
    // The max keeps the rectangle from turning inside out when the first column is narrower than
    // the indent and icon; the label is then empty.
    return RECT { icon.right, icon.top, std::max(icon.right, columnSpan(h, 0).second), icon.bottom };
}

// Answers FALSE for an unknown code.
bool itemRect(HWND h, int index, int code, RECT& r)
{
    switch (code) {
    case LVIR_BOUNDS:
        r = boundsOf(h, index);
        return true;
    case LVIR_ICON:
        r = iconOf(h, index);
        return true;
    case LVIR_LABEL:
        r = labelOf(h, index);
        return true;
    case LVIR_SELECTBOUNDS:
        r = (state(h).exStyle & LVS_EX_FULLROWSELECT) ? boundsOf(h, index) : labelOf(h, index);
        // The selection starts at the icon, so a row's indent stays outside even when the full row
        // is selected.
        r.left = iconOf(h, index).left;
        return true;
    default:
        return false;
    }
}

// Columns can show sub-items in another order than their own, so the number has to be searched
// for; -1 means no column shows it.
int columnOfSubItem(HWND h, int subItem)
{
    const auto& subs = state(h).subItems;
    auto it = std::find(subs.begin(), subs.end(), subItem);
    return it == subs.end() ? -1 : static_cast<int>(it - subs.begin());
}

bool subItemRect(HWND h, int index, int subItem, int code, RECT& r)
{
    // Sub-item 0 has the item's own rectangles, so its bounds cover the whole row and not just the
    // first column.
    if (subItem == 0)
        return itemRect(h, index, code, r);
    const int column = columnOfSubItem(h, subItem);
    if (column < 0 || code < LVIR_BOUNDS || code > LVIR_SELECTBOUNDS)
        return false;
    const RECT b = boundsOf(h, index);
    const auto [left, right] = columnSpan(h, column);
    // A sub-item has no icon, so LVIR_ICON gives a rectangle of no width at the cell's left edge.
    // The other codes give the whole cell.
    r = RECT { left, b.top, code == LVIR_ICON ? left : right, b.bottom };
    return true;
}

struct Hit {
    int item = -1;
    int subItem = 0;
    UINT flags = LVHT_NOWHERE;
};

Hit hitTest(HWND h, POINT p, bool subItems)
{
    Hit hit;
    RECT client;
    GetClientRect(h, &client);
    // A point can be outside on two sides at once, such as above and to the left, so these flags
    // are combined.
    UINT outside = 0;
    if (p.y < 0)
        outside |= LVHT_ABOVE;
    else if (p.y >= client.bottom)
        outside |= LVHT_BELOW;
    if (p.x < 0)
        outside |= LVHT_TOLEFT;
    else if (p.x >= client.right)
        outside |= LVHT_TORIGHT;
    if (outside) {
        hit.flags = outside;
        return hit;
    }
    const int top = headerBottom(h);
    if (p.y < top)
        return hit;
    const int index = state(h).top + (static_cast<int>(p.y) - top) / rowHeight(h);
    // This also covers a list without columns: its total width is 0, so no point gets as far as
    // the look-up in subItems below.
    if (!valid(h, index) || p.x >= totalWidth(h))
        return hit;
    int column = 0;
    // Walks right until a column ends beyond the point. With column ends at 80 and 140, x 100
    // passes the first and stops at column 1.
    while (column + 1 < columns(h) && p.x >= columnSpan(h, column).second)
        ++column;
    // Without full-row selection the row is hit only in its first column, unless the caller asked
    // for sub-items.
    if (column > 0 && !subItems && !(state(h).exStyle & LVS_EX_FULLROWSELECT))
        return hit;
    hit.item = index;
    hit.subItem = subItems ? state(h).subItems[static_cast<std::size_t>(column)] : 0;
    hit.flags = (column == 0 && p.x < iconOf(h, index).right && p.x >= iconOf(h, index).left) ? LVHT_ONITEMICON
                                                                                              : LVHT_ONITEMLABEL;
    return hit;
}

void updateScroll(HWND h)
{
    ListViewState& s = state(h);
    const int n = count(h);
    const int page = perPage(h);
    // Keeps the last page full: 25 rows with 10 to a page allow a top of 15 at most. Callers can
    // therefore set top roughly and leave the limits to redraw.
    s.top = std::clamp(s.top, 0, std::max(0, n - page));
    const bool need = n > page && !(styleOf(h) & LVS_NOSCROLL);
    ShowScrollBar(h, SB_VERT, need);
    if (!need)
        return;
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = n - 1;
    si.nPage = static_cast<UINT>(page);
    si.nPos = state(h).top;
    SetScrollInfo(h, SB_VERT, &si, TRUE);
}

// With LVS_NOCOLUMNHEADER the header is hidden and made 0 high but still exists, because it holds
// the column widths that the row geometry asks for.
void layoutHeader(HWND h)
{
    HWND header = state(h).header;
    if (!header)
        return;
    RECT client;
    GetClientRect(h, &client);
    const bool shown = !(styleOf(h) & LVS_NOCOLUMNHEADER);
    SetWindowPos(header, nullptr, 0, 0, client.right, shown ? headerHeight(header) : 0,
        SWP_NOZORDER | SWP_NOACTIVATE | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void redraw(HWND h)
{
    updateScroll(h);
    InvalidateRect(h, nullptr, TRUE);
}

void ensureVisible(HWND h, int index)
{
    ListViewState& s = state(h);
    const int page = perPage(h);
    if (index < s.top)
        s.top = index;
    else if (index >= s.top + page)
        s.top = index - page + 1;
    redraw(h);
}

// Returns the parent's answer, which changeState takes as a refusal when it is not 0. An item of
// -1, as for a column click, leaves lParam at 0.
LRESULT notifyList(HWND h, UINT code, int item, int subItem, UINT newState, UINT oldState, UINT changed)
{
    NMLISTVIEW nm {};
    nm.hdr.code = code;
    nm.iItem = item;
    nm.iSubItem = subItem;
    nm.uNewState = newState;
    nm.uOldState = oldState;
    nm.uChanged = changed;
    if (valid(h, item))
        nm.lParam = state(h).rows[static_cast<std::size_t>(item)].param;
    return notifyParent(h, nm.hdr);
}

// One item's state change with LVN_ITEMCHANGING and LVN_ITEMCHANGED; false when the parent refused it (or
// took the item or the list away).
bool changeState(HWND h, int index, UINT bits, UINT mask)
{
    if (!valid(h, index))
        return false;
    const UINT old = state(h).rows[static_cast<std::size_t>(index)].state;
    // Only bits in mask can change. A row that is focused and selected (1 | 2) and gets bits 0
    // with mask LVIS_SELECTED ends up as 1, still focused.
    const UINT next = (old & ~mask) | (bits & mask);
    // No change counts as success and sends nothing, so picking a row again does not bother the
    // parent.
    if (next == old)
        return true;
    if (notifyList(h, LVN_ITEMCHANGING, index, 0, next, old, LVIF_STATE) || !IsWindow(h) || !valid(h, index))
        return false;
    // Stored before LVN_ITEMCHANGED, so a parent that asks for the selection in its handler gets
    // the new one.
    state(h).rows[static_cast<std::size_t>(index)].state = next;
    InvalidateRect(h, nullptr, TRUE);
    notifyList(h, LVN_ITEMCHANGED, index, 0, next, old, LVIF_STATE);
    return IsWindow(h) != FALSE;
}

// A state change as Win32 makes it: one focused item, and one selected item with LVS_SINGLESEL, so the others
// lose those states once the item took them (a refusal changes nothing). index -1 changes every item.
bool setItemState(HWND h, int index, UINT bits, UINT mask)
{
    if (index == -1) {
        bool all = true;
        for (int i = 0; IsWindow(h) && i < count(h); ++i)
            all = setItemState(h, i, bits, mask) && all;
        return all;
    }
    if (!changeState(h, index, bits, mask))
        return false;
    // Only states being turned on are exclusive: taking the focus from a row does not touch the
    // others.
    UINT exclusive = 0;
    if (mask & bits & LVIS_FOCUSED)
        exclusive |= LVIS_FOCUSED;
    if ((mask & bits & LVIS_SELECTED) && (styleOf(h) & LVS_SINGLESEL))
        exclusive |= LVIS_SELECTED;
    for (int i = 0; exclusive && IsWindow(h) && i < count(h); ++i)
        if (i != index && (state(h).rows[static_cast<std::size_t>(i)].state & exclusive))
            changeState(h, i, 0, exclusive);
    return IsWindow(h) != FALSE;
}

// A user's pick of a row by mouse or key: with ctrl the row's selection flips, with shift the rows from the
// anchor on are selected; else the row alone. -1 clears the selection.
void userPick(HWND h, int index, bool shift, bool ctrl)
{
    // With LVS_SINGLESEL both keys are ignored and the pick falls through to the plain case.
    const bool single = styleOf(h) & LVS_SINGLESEL;
    if (index < 0) {
        setItemState(h, -1, 0, LVIS_SELECTED);
        return;
    }
    if (!single && ctrl) {
        const UINT now = state(h).rows[static_cast<std::size_t>(index)].state;
        // A selected row loses the selection and an unselected one gains it, while the focus bit
        // is set in both cases. The mask keeps the row's other bits as they are.
        setItemState(h, index, (now ^ LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        if (IsWindow(h))
            state(h).anchor = index;
    } else if (!single && shift && valid(h, state(h).anchor)) {
        const int from = std::min(state(h).anchor, index), to = std::max(state(h).anchor, index);
        for (int i = 0; IsWindow(h) && i < count(h); ++i)
            if (i < from || i > to)
                changeState(h, i, 0, LVIS_SELECTED);
        for (int i = from; IsWindow(h) && i <= to && i < count(h); ++i)
            changeState(h, i, LVIS_SELECTED, LVIS_SELECTED);
        if (IsWindow(h))
            setItemState(h, index, LVIS_FOCUSED, LVIS_FOCUSED);
    } else {
        // The new row is selected before the old ones are cleared, so a parent that refuses it
        // leaves the old selection whole.
        if (!setItemState(h, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED))
            return;
        for (int i = 0; IsWindow(h) && i < count(h); ++i)
            if (i != index)
                changeState(h, i, 0, LVIS_SELECTED);
        if (IsWindow(h))
            state(h).anchor = index;
    }
    if (IsWindow(h) && valid(h, index))
        ensureVisible(h, index);
}

// Cuts the text to fit and ends it with a 0: "Columns" with max 5 becomes "Colu". A null buffer or
// no room writes nothing.
void copyText(const std::u16string& text, LPTSTR to, int max)
{
    if (!to || max <= 0)
        return;
    const int n = std::min<int>(static_cast<int>(text.size()), max - 1);
    std::copy_n(text.data(), n, to);
    to[n] = 0;
}

// Returns a reference, so a missing text needs a string that outlives the call; hence the static
// one.
const std::u16string& textOf(const Row& row, int subItem)
{
    static const std::u16string kNone;
    return subItem >= 0 && subItem < static_cast<int>(row.texts.size()) ? row.texts[static_cast<std::size_t>(subItem)]
                                                                        : kNone;
}

void setText(Row& row, int subItem, LPCTSTR text)
{
    if (subItem < 0)
        return;
    if (static_cast<int>(row.texts.size()) <= subItem)
        row.texts.resize(static_cast<std::size_t>(subItem) + 1);
    // LPSTR_TEXTCALLBACK is a marker and not a real pointer, so it must not be read. It is stored
    // as an empty text, just as null is.
    row.texts[static_cast<std::size_t>(subItem)] = text && text != LPSTR_TEXTCALLBACK ? text : u"";
}

// Adds whole rows only, so the sub-item must be 0; texts of other sub-items are set afterwards. An
// index past the end appends, and the answer is the place really used.
LRESULT insertItem(HWND h, const LVITEM& item)
{
    if (item.iSubItem != 0 || item.iItem < 0)
        return -1;
    Row row;
    if (item.mask & LVIF_TEXT)
        setText(row, 0, item.pszText);
    if (item.mask & LVIF_IMAGE)
        row.image = item.iImage;
    if (item.mask & LVIF_PARAM)
        row.param = item.lParam;
    if (item.mask & LVIF_INDENT)
        row.indent = item.iIndent;
    const int at = std::min(item.iItem, count(h));
    ListViewState& s = state(h);
    s.rows.insert(s.rows.begin() + at, std::move(row));
    // The anchor follows its row: with anchor 3, a row inserted at 3 makes it 4.
    if (s.anchor >= at)
        ++s.anchor;
    // The state is set once the row is in the list, so it goes through the same notifications and
    // the same single-selection rule as a later change.
    if (item.mask & LVIF_STATE)
        setItemState(h, at, item.state, item.stateMask);
    if (IsWindow(h))
        redraw(h);
    return at;
}

// Image, param, state and indent belong to the row, so a sub-item gets the row's values; only the
// text differs. A sub-item that no column shows is refused.
BOOL getItem(HWND h, LVITEM& item)
{
    if (!valid(h, item.iItem))
        return FALSE;
    const Row& row = state(h).rows[static_cast<std::size_t>(item.iItem)];
    if (item.iSubItem != 0 && columnOfSubItem(h, item.iSubItem) < 0)
        return FALSE;
    if (item.mask & LVIF_TEXT)
        copyText(textOf(row, item.iSubItem), item.pszText, item.cchTextMax);
    if (item.mask & LVIF_IMAGE)
        item.iImage = row.image;
    if (item.mask & LVIF_PARAM)
        item.lParam = row.param;
    if (item.mask & LVIF_STATE)
        item.state = row.state & item.stateMask;
    if (item.mask & LVIF_INDENT)
        item.iIndent = row.indent;
    return TRUE;
}

BOOL setItem(HWND h, const LVITEM& item)
{
    if (!valid(h, item.iItem))
        return FALSE;
    if (item.iSubItem != 0) {
        // A sub-item has only its text.
        if (columnOfSubItem(h, item.iSubItem) < 0 || (item.mask & ~(LVIF_TEXT | LVIF_IMAGE)))
            return FALSE;
        if (item.mask & LVIF_TEXT)
            setText(state(h).rows[static_cast<std::size_t>(item.iItem)], item.iSubItem, item.pszText);
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    Row& row = state(h).rows[static_cast<std::size_t>(item.iItem)];
    if (item.mask & LVIF_TEXT)
        setText(row, 0, item.pszText);
    if (item.mask & LVIF_IMAGE)
        row.image = item.iImage;
    if (item.mask & LVIF_PARAM)
        row.param = item.lParam;
    if (item.mask & LVIF_INDENT)
        row.indent = item.iIndent;
    InvalidateRect(h, nullptr, TRUE);
    // Comes last, since the parent's handlers can remove the row, and the reference to it must not
    // be used after that.
    if (item.mask & LVIF_STATE)
        return setItemState(h, item.iItem, item.state, item.stateMask);
    return TRUE;
}

LRESULT nextItem(HWND h, int start, UINT flags)
{
    // A row has to have all the wanted bits. With no state flag nothing is wanted and any row
    // matches, so a start of 4 simply gives 5 if that row exists.
    const UINT wanted = (flags & LVNI_FOCUSED ? LVIS_FOCUSED : 0) | (flags & LVNI_SELECTED ? LVIS_SELECTED : 0)
        | (flags & LVNI_CUT ? LVIS_CUT : 0) | (flags & LVNI_DROPHILITED ? LVIS_DROPHILITED : 0);
    const int step = (flags & LVNI_ABOVE) ? -1 : 1;
    // From -1 the search starts with the first item; else after the start.
    int i = start < 0 ? (step > 0 ? 0 : count(h) - 1) : start + step;
    if ((flags & (LVNI_ABOVE | LVNI_BELOW)) && start < 0)
        return -1;
    for (; i >= 0 && i < count(h); i += step)
        if ((state(h).rows[static_cast<std::size_t>(i)].state & wanted) == wanted)
            return i;
    return -1;
}

void copyColumn(HWND h, int column, LVCOLUMN& c)
{
    HDITEM d {};
    // Room for 260 characters including the terminator. Passing the buffer on by c_str() ends the
    // text at its first 0, so the unused part is not copied.
    std::u16string buffer(260, u'\0');
    d.mask = HDI_WIDTH | HDI_FORMAT | HDI_TEXT;
    d.pszText = buffer.data();
    d.cchTextMax = static_cast<int>(buffer.size());
    SendMessage(state(h).header, HDM_GETITEM, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&d));
    if (c.mask & LVCF_FMT)
        c.fmt = d.fmt & HDF_JUSTIFYMASK;
    if (c.mask & LVCF_WIDTH)
        c.cx = d.cxy;
    if (c.mask & LVCF_TEXT)
        copyText(buffer.c_str(), c.pszText, c.cchTextMax);
    if (c.mask & LVCF_SUBITEM)
        c.iSubItem = state(h).subItems[static_cast<std::size_t>(column)];
}

// Carries over only what the column's mask names, so LVM_SETCOLUMNW leaves the heading's other
// properties alone. A null text is left out even when the mask names it.
HDITEM headingOf(const LVCOLUMN& c)
{
    HDITEM d {};
    if (c.mask & LVCF_FMT) {
        d.mask |= HDI_FORMAT;
        d.fmt = (c.fmt & LVCFMT_JUSTIFYMASK) | HDF_STRING;
    }
    if (c.mask & LVCF_WIDTH) {
        d.mask |= HDI_WIDTH;
        d.cxy = c.cx;
    }
    if ((c.mask & LVCF_TEXT) && c.pszText) {
        d.mask |= HDI_TEXT;
        d.pszText = c.pszText;
    }
    return d;
}

BOOL setColumnWidth(HWND h, int column, int width)
{
    if (column < 0 || column >= columns(h))
        return FALSE;
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
        const bool useHeader = width == LVSCW_AUTOSIZE_USEHEADER;
        const int sub = state(h).subItems[static_cast<std::size_t>(column)];
        int widest = 0;
        // Measures this column's text in every row, so the cost grows with the list.
        for (const Row& row : state(h).rows)
            widest = std::max(widest, textWidthOf(h, textOf(row, sub)));
        if (useHeader) {
            LVCOLUMN c {};
            std::u16string buffer(260, u'\0');
            c.mask = LVCF_TEXT;
            c.pszText = buffer.data();
            c.cchTextMax = static_cast<int>(buffer.size());
            copyColumn(h, column, c);
            widest = std::max(widest, textWidthOf(h, buffer.c_str()));
        }
        width = widest + 2 * kListCellMargin;
        // With the heading's width, the last column also fills the rest of the client area.
        if (useHeader && column == columns(h) - 1) {
            RECT client;
            GetClientRect(h, &client);
            // If the columns before it take 250 of a client width of 400, a last column that needs
            // 90 is made 150.
            width = std::max(width, static_cast<int>(client.right) - columnSpan(h, column).first);
        }
    }
    HDITEM d {};
    d.mask = HDI_WIDTH;
    d.cxy = std::max(0, width);
    SendMessage(state(h).header, HDM_SETITEM, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&d));
    InvalidateRect(h, nullptr, TRUE);
    return TRUE;
}

void paint(HWND h, HDC dc)
{
    ListViewState& s = state(h);
    RECT client;
    GetClientRect(h, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    const bool owner = styleOf(h) & LVS_OWNERDRAWFIXED;
    const bool full = s.exStyle & LVS_EX_FULLROWSELECT;
    // Without this style a selection is hidden while the list lacks the focus.
    const bool always = styleOf(h) & LVS_SHOWSELALWAYS;
    const bool enabled = isEnabled(h);
    const int height = rowHeight(h);
    const int top = headerBottom(h);
    HGDIOBJ oldFont = SelectObject(dc, fontOf(h));
    SetBkMode(dc, TRANSPARENT);
    for (int i = s.top; i < count(h); ++i) {
        const RECT bounds = boundsOf(h, i);
        if (bounds.top >= client.bottom)
            break;
        const Row& row = state(h).rows[static_cast<std::size_t>(i)];
        const bool selected = row.state & LVIS_SELECTED;
        const bool focused = s.focus && (row.state & LVIS_FOCUSED);
        if (owner) {
            DRAWITEMSTRUCT d {};
            d.CtlType = ODT_LISTVIEW;
            d.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
            d.itemID = static_cast<UINT>(i);
            d.itemAction = ODA_DRAWENTIRE;
            d.itemState = (selected ? ODS_SELECTED : 0) | (focused ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
            d.hwndItem = h;
            d.hDC = dc;
            d.rcItem = bounds;
            d.itemData = static_cast<ULONG_PTR>(row.param);
            if (HWND to = notifyTarget(h))
                SendMessage(to, WM_DRAWITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
            if (!IsWindow(h))
                return;
            continue;
        }
        const bool shown = selected && (s.focus || always || (row.state & LVIS_DROPHILITED));
        // The mark covers the whole row or just the first column's label. The same rectangle later
        // takes the focus frame.
        RECT mark = full ? bounds : labelOf(h, i);
        // A drop target is marked in the highlight colour even if it is not selected. A selection
        // kept visible without the focus gets the plain face colour instead.
        if (shown || (row.state & LVIS_DROPHILITED))
            FillRect(dc, &mark,
                GetSysColorBrush(s.focus || (row.state & LVIS_DROPHILITED) ? COLOR_HIGHLIGHT : COLOR_3DFACE));
        if (s.small) {
            const RECT icon = iconOf(h, i);
            ImageList_Draw(
                s.small, row.image, dc, icon.left, icon.top + (height - smallImageSize(h).cy) / 2, ILD_TRANSPARENT);
        }
        for (int c = 0; c < columns(h); ++c) {
            const auto [left, right] = columnSpan(h, c);
            // The light text colour is for cells on the highlight, so without full-row selection
            // it applies to the first column alone.
            const bool onMark = shown && s.focus && (full || c == 0);
            SetTextColor(dc, GetSysColor(!enabled ? COLOR_GRAYTEXT : onMark ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            RECT cell { c == 0 ? labelOf(h, i).left + kListLabelMargin : left + kListCellMargin, bounds.top,
                right - kListCellMargin, bounds.bottom };
            // The first column is drawn to the left whatever its heading's format says.
            const int fmt = c == 0 ? LVCFMT_LEFT : columnFormat(h, c);
            const UINT align = fmt == LVCFMT_RIGHT ? DT_RIGHT : fmt == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
            const std::u16string& text = textOf(row, state(h).subItems[static_cast<std::size_t>(c)]);
            DrawText(dc, text.c_str(), static_cast<int>(text.size()), &cell,
                align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
        if (focused)
            DrawFocusRect(dc, &mark);
    }
    if (s.exStyle & LVS_EX_GRIDLINES) {
        HBRUSH grid = GetSysColorBrush(COLOR_3DLIGHT);
        // Each line takes the last pixel row of a list row: with a header of 20 and rows of 18
        // they lie at 37, 55, 73. They go on below the last row to the bottom of the client area.
        for (int y = top + height - 1; y < client.bottom; y += height) {
            RECT line { 0, y, client.right, y + 1 };
            FillRect(dc, &line, grid);
        }
        for (int c = 0; c < columns(h); ++c) {
            const int x = columnSpan(h, c).second - 1;
            RECT line { x, top, x + 1, client.bottom };
            FillRect(dc, &line, grid);
        }
    }
    SelectObject(dc, oldFont);
}

void keyDown(HWND h, WPARAM vk)
{
    NMLVKEYDOWN nm {};
    nm.hdr.code = LVN_KEYDOWN;
    nm.wVKey = static_cast<WORD>(vk);
    // The parent hears of every key, also those the list does nothing with and those pressed in an
    // empty list, before the focus moves.
    notifyParent(h, nm.hdr);
    if (!IsWindow(h) || !count(h))
        return;
    const int focused = static_cast<int>(nextItem(h, -1, LVNI_FOCUSED));
    // One row less than a page, so a row of the old page stays in sight.
    const int page = std::max(1, perPage(h) - 1);
    int target = -1;
    switch (vk) {
    case VK_UP:
        // Without a focused row, up and down both go to row 0. A target beyond either end is
        // brought back by the clamp below, so up on row 0 picks row 0 again.
        target = focused < 0 ? 0 : focused - 1;
        break;
    case VK_DOWN:
        target = focused + 1;
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = count(h) - 1;
        break;
    case VK_PRIOR:
        target = std::max(focused, 0) - page;
        break;
    case VK_NEXT:
        target = std::max(focused, 0) + page;
        break;
    default:
        return;
    }
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    userPick(h, std::clamp(target, 0, count(h) - 1), shift, false);
}

LRESULT activate(HWND h, UINT code, POINT p, WPARAM keys)
{
    // Asks for the sub-item too, so the parent learns which cell was clicked even when only the
    // first column selects a row. On empty space the item is -1 and lParam stays 0.
    const Hit hit = hitTest(h, p, true);
    NMITEMACTIVATE nm {};
    nm.hdr.code = code;
    nm.iItem = hit.item;
    nm.iSubItem = hit.subItem;
    nm.ptAction = p;
    if (valid(h, hit.item))
        nm.lParam = state(h).rows[static_cast<std::size_t>(hit.item)].param;
    nm.uKeyFlags = ((keys & MK_SHIFT) ? 0x0004u : 0u) | ((keys & MK_CONTROL) ? 0x0001u : 0u);
    return notifyParent(h, nm.hdr);
}

void clickAt(HWND h, POINT p, WPARAM keys)
{
    const Hit hit = hitTest(h, p, false);
    // A click that hits no row passes -1 and so clears the selection.
    userPick(h, hit.item, keys & MK_SHIFT, keys & MK_CONTROL);
}

} // namespace

LRESULT listViewProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // The order counts: the list and the header get the font first, then the header is laid out
    // again, since its height follows the font, and only then are the rows redrawn below it.
    if (msg == WM_SETFONT) {
        commonMessage(h, msg, wParam, lParam, result);
        if (HWND header = state(h).header)
            SendMessage(header, WM_SETFONT, wParam, lParam);
        state(h).measured = 0;
        layoutHeader(h);
        redraw(h);
        return 0;
    }
    if (commonMessage(h, msg, wParam, lParam, result))
        return result;
    const POINT at { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
    // The cast through LONG keeps -1, which LVM_SETITEMSTATE takes for all rows and
    // LVM_GETNEXTITEM for a search from the start.
    const int index = static_cast<int>(static_cast<LONG>(wParam));
    switch (msg) {
    case WM_NCCREATE:
        state(h);
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_CREATE: {
        // With HDS_BUTTONS the header reports clicks on headings; LVS_NOSORTHEADER leaves it out,
        // so no column click arises.
        const DWORD headerStyle = WS_CHILD | HDS_HORZ | ((styleOf(h) & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS);
        const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtr(h, GWLP_HINSTANCE));
        state(h).header = CreateWindowEx(0, WC_HEADER, u"", headerStyle, 0, 0, 0, 0, h, nullptr, instance, nullptr);
        if (!state(h).header)
            return -1;
        SendMessage(state(h).header, WM_SETFONT, reinterpret_cast<WPARAM>(fontOf(h)), FALSE);
        layoutHeader(h);
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(h, &ps)) {
            paint(h, dc);
            EndPaint(h, &ps);
        }
        return 0;
    }
    case WM_ERASEBKGND:
        // paint fills the whole client area, so erasing first would only flicker.
        return 1;
    case WM_SIZE:
        // Header before rows: the header's width follows the client area, and the rows are placed
        // by its height.
        layoutHeader(h);
        redraw(h);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        state(h).focus = msg == WM_SETFOCUS;
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(h);
        if (!IsWindow(h))
            return 0;
        // Stored before clickAt, whose notifications may destroy the list. The IsWindow check
        // above is there because taking the focus runs other handlers as well.
        state(h).pressed = at;
        state(h).down = true;
        clickAt(h, at, wParam);
        return 0;
    case WM_LBUTTONUP:
        // NM_CLICK when the press ends, at the point where it began.
        if (state(h).down) {
            // Cleared before the parent is told, so one press gives one NM_CLICK even if the
            // handler brings on another release.
            state(h).down = false;
            activate(h, NM_CLICK, state(h).pressed, wParam);
        }
        return IsWindow(h) ? DefWindowProc(h, msg, wParam, lParam) : 0;
    case WM_LBUTTONDBLCLK:
        clickAt(h, at, wParam);
        if (IsWindow(h))
            activate(h, NM_DBLCLK, at, wParam);
        return 0;
    case WM_KEYDOWN:
        keyDown(h, wParam);
        return 0;
    case WM_NOTIFY: {
        // The header's click on a heading is the list's column click.
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->hwndFrom == state(h).header) {
            if (header->code == HDN_ITEMCLICKW) {
                const int column = reinterpret_cast<const NMHEADER*>(lParam)->iItem;
                // The parent gets the sub-item that the column shows, not the column's position:
                // if columns show 0, 2, 1, a click on the second heading reports 2.
                if (column >= 0 && column < columns(h))
                    notifyList(h, LVN_COLUMNCLICK, -1, state(h).subItems[static_cast<std::size_t>(column)], 0, 0, 0);
            } else if (header->code == HDN_ITEMCHANGEDW) {
                // A width may have changed, and with it every cell to the right.
                redraw(h);
            }
            return 0;
        }
        return DefWindowProc(h, msg, wParam, lParam);
    }
    case WM_VSCROLL: {
        ListViewState& s = state(h);
        s.top = dzt::controls::scrolledTopRow(wParam, s.top, perPage(h), count(h));
        redraw(h);
        return 0;
    }
    case LVM_GETHEADER:
        return reinterpret_cast<LRESULT>(state(h).header);
    case LVM_INSERTCOLUMNW: {
        auto* c = reinterpret_cast<const LVCOLUMN*>(lParam);
        if (!c || index < 0)
            return -1;
        const int at = std::min(index, columns(h));
        HDITEM d = headingOf(*c);
        // A new heading gets a format and a width even if the caller named none: left-aligned and
        // 0 wide.
        d.mask |= HDI_FORMAT | HDI_WIDTH;
        if (!(c->mask & LVCF_FMT))
            d.fmt = HDF_LEFT | HDF_STRING;
        if (!(c->mask & LVCF_WIDTH))
            d.cxy = 0;
        // The header goes first, so if it refuses the column, subItems is still in step with it.
        if (SendMessage(state(h).header, HDM_INSERTITEM, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&d)) < 0)
            return -1;
        auto& subs = state(h).subItems;
        subs.insert(subs.begin() + at, (c->mask & LVCF_SUBITEM) ? c->iSubItem : at);
        redraw(h);
        return at;
    }
    case LVM_DELETECOLUMN:
        if (index < 0 || index >= columns(h))
            return FALSE;
        SendMessage(state(h).header, HDM_DELETEITEM, static_cast<WPARAM>(index), 0);
        // The rows keep their texts for this sub-item; a later column that shows it brings them
        // back.
        state(h).subItems.erase(state(h).subItems.begin() + index);
        redraw(h);
        return TRUE;
    case LVM_GETCOLUMNW:
    case LVM_SETCOLUMNW: {
        auto* c = reinterpret_cast<LVCOLUMN*>(lParam);
        if (!c || index < 0 || index >= columns(h))
            return FALSE;
        if (msg == LVM_GETCOLUMNW) {
            copyColumn(h, index, *c);
            return TRUE;
        }
        HDITEM d = headingOf(*c);
        SendMessage(state(h).header, HDM_SETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&d));
        if (c->mask & LVCF_SUBITEM)
            state(h).subItems[static_cast<std::size_t>(index)] = c->iSubItem;
        redraw(h);
        return TRUE;
    }
    case LVM_GETCOLUMNWIDTH:
        return index >= 0 && index < columns(h) ? columnWidth(h, index) : 0;
    case LVM_SETCOLUMNWIDTH:
        // The width comes in the low word, and reading it as a short keeps the negative LVSCW_
        // values for automatic widths intact.
        return setColumnWidth(h, index, static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam))));
    case LVM_INSERTITEMW: {
        auto* item = reinterpret_cast<const LVITEM*>(lParam);
        return item ? insertItem(h, *item) : -1;
    }
    case LVM_DELETEITEM: {
        if (!valid(h, index))
            return FALSE;
        ListViewState& s = state(h);
        s.rows.erase(s.rows.begin() + index);
        // Deleting row 2 moves an anchor at 5 to 4. Deleting the anchor row leaves none, so a
        // shift pick then acts as a plain one.
        if (s.anchor == index)
            s.anchor = -1;
        else if (s.anchor > index)
            --s.anchor;
        redraw(h);
        return TRUE;
    }
    case LVM_DELETEALLITEMS:
        state(h).rows.clear();
        state(h).anchor = -1;
        state(h).top = 0;
        redraw(h);
        return TRUE;
    case LVM_GETITEMW: {
        auto* item = reinterpret_cast<LVITEM*>(lParam);
        return item ? getItem(h, *item) : FALSE;
    }
    case LVM_SETITEMW: {
        auto* item = reinterpret_cast<const LVITEM*>(lParam);
        return item ? setItem(h, *item) : FALSE;
    }
    case LVM_SETITEMSTATE: {
        auto* item = reinterpret_cast<const LVITEM*>(lParam);
        if (!item || (index != -1 && !valid(h, index)))
            return FALSE;
        return setItemState(h, index, item->state, item->stateMask);
    }
    case LVM_GETITEMSTATE:
        return valid(h, index)
            ? static_cast<LRESULT>(state(h).rows[static_cast<std::size_t>(index)].state & static_cast<UINT>(lParam))
            : 0;
    case LVM_SETITEMTEXTW: {
        auto* item = reinterpret_cast<const LVITEM*>(lParam);
        if (!item || !valid(h, index) || (item->iSubItem != 0 && columnOfSubItem(h, item->iSubItem) < 0))
            return FALSE;
        setText(state(h).rows[static_cast<std::size_t>(index)], item->iSubItem, item->pszText);
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    case LVM_GETITEMTEXTW: {
        auto* item = reinterpret_cast<LVITEM*>(lParam);
        if (!item || !valid(h, index))
            return 0;
        const std::u16string& text = textOf(state(h).rows[static_cast<std::size_t>(index)], item->iSubItem);
        copyText(text, item->pszText, item->cchTextMax);
        // The number of characters copied, without the terminator: a text of 7 with room for 5
        // answers 4.
        return item->pszText && item->cchTextMax > 0
            ? std::min<LRESULT>(static_cast<LRESULT>(text.size()), item->cchTextMax - 1)
            : 0;
    }
    case LVM_GETITEMCOUNT:
        return count(h);
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(
            state(h).rows.begin(), state(h).rows.end(), [](const Row& r) { return (r.state & LVIS_SELECTED) != 0; });
    case LVM_GETNEXTITEM:
        return nextItem(h, index, LOWORD(static_cast<DWORD_PTR>(lParam)));
    case LVM_ENSUREVISIBLE:
        if (!valid(h, index))
            return FALSE;
        ensureVisible(h, index);
        return TRUE;
    case LVM_GETTOPINDEX:
        return state(h).top;
    case LVM_GETCOUNTPERPAGE:
        return perPage(h);
    case LVM_GETITEMRECT: {
        // The code comes in the rectangle's left.
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r || !valid(h, index))
            return FALSE;
        // The code is passed by value, so it is read before the same rectangle is overwritten with
        // the result.
        return itemRect(h, index, r->left, *r);
    }
    case LVM_GETSUBITEMRECT: {
        // The sub-item comes in the top, the code in the left.
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r || !valid(h, index))
            return FALSE;
        return subItemRect(h, index, r->top, r->left, *r);
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (!info)
            return -1;
        const Hit hit = hitTest(h, info->pt, msg == LVM_SUBITEMHITTEST);
        info->flags = hit.flags;
        info->iItem = hit.item;
        if (msg == LVM_SUBITEMHITTEST)
            info->iSubItem = hit.item < 0 ? -1 : hit.subItem;
        return hit.item;
    }
    case LVM_SETIMAGELIST:
    case LVM_GETIMAGELIST: {
        ListViewState& s = state(h);
        // Picks the place for the kind of list, so get and set share the rest. Both answer the
        // handle that was there before; a replaced image list is handed back and not destroyed
        // here.
        HIMAGELIST* slot = wParam == LVSIL_NORMAL ? &s.normal
            : wParam == LVSIL_SMALL               ? &s.small
            : wParam == LVSIL_STATE               ? &s.stateImages
                                                  : nullptr;
        if (!slot)
            return 0;
        HIMAGELIST old = *slot;
        if (msg == LVM_SETIMAGELIST) {
            *slot = reinterpret_cast<HIMAGELIST>(lParam);
            // A small image list of another size changes the row height, and with it the number of
            // rows that fit.
            redraw(h);
        }
        return reinterpret_cast<LRESULT>(old);
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        // A zero mask changes every bit.
        ListViewState& s = state(h);
        const DWORD old = s.exStyle;
        const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
        // With LVS_EX_GRIDLINES (0x01) set, a mask and value of LVS_EX_FULLROWSELECT (0x20) give
        // 0x21: bits outside the mask stay.
        s.exStyle = (old & ~mask) | (static_cast<DWORD>(lParam) & mask);
        InvalidateRect(h, nullptr, TRUE);
        return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return state(h).exStyle;
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

// Gives the selected indexes in rising order. A window without a list view's state makes the cast
// give null, and the result is empty.
std::vector<int> listViewSelection(HWND h)
{
    std::vector<int> selected;
    if (auto* s = dynamic_cast<ListViewState*>(findState(h)))
        for (int i = 0; i < static_cast<int>(s->rows.size()); ++i)
            if (s->rows[static_cast<std::size_t>(i)].state & LVIS_SELECTED)
                selected.push_back(i);
    return selected;
}

int listViewFocused(HWND h)
{
    if (auto* s = dynamic_cast<ListViewState*>(findState(h)))
        for (int i = 0; i < static_cast<int>(s->rows.size()); ++i)
            if (s->rows[static_cast<std::size_t>(i)].state & LVIS_FOCUSED)
                return i;
    return -1;
}

} // namespace dzt::controls
