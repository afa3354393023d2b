/*
 * Keeps a row of column headings and answers the HDM_ messages on them, draws them and reports
 * clicks to the parent. The items sit in a vector in display order, and their positions are not
 * stored: itemRect adds up the widths, and painting, hit tests and HDM_GETITEMRECT all rely on it.
 * A click takes two messages, with the item pressed kept in the state between them. Changes to an
 * item ask the parent first and report afterwards.
 */
#include "platform/controls/Header.h"

#include "platform/controls/ControlSupport.h"
#include "platform/gdi/WinGdi.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowManager.h"
#include "platform/win/WindowState.h"

#include <algorithm>
#include <string>
#include <vector>

namespace dzt::controls {

namespace {

// The initial values are what an inserted item keeps for the fields its mask leaves out:
// left-aligned text, width 0 and no image.
struct Heading {
    std::u16string text;
    int width = 0;
    int format = HDF_LEFT | HDF_STRING;
    LPARAM param = 0;
    int image = -1;
};

struct HeaderState : ControlState {
    std::vector<Heading> items;
    // The item under the last button press, or -1 for none.
    int pressed = -1;
};

HeaderState& state(HWND h)
{
    return stateOf<HeaderState>(h);
}

int count(HWND h)
{
    return static_cast<int>(state(h).items.size());
}

// Sums the widths before the item: with widths 50, 80 and 30, item 1 spans 50 to 130. The index is
// not tested, so callers must pass one below count. The result may reach beyond the client area.
RECT itemRect(HWND h, int index)
{
    RECT client;
    GetClientRect(h, &client);
    int x = 0;
    for (int i = 0; i < index; ++i)
        x += state(h).items[static_cast<std::size_t>(i)].width;
    return RECT { x, 0, x + state(h).items[static_cast<std::size_t>(index)].width, client.bottom };
}

// Returns the item under the point, or -1 with flags telling where the point lies. Above or below
// can combine with left, and either ends the search at once.
int hitTest(HWND h, POINT p, UINT& flags)
{
    RECT client;
    GetClientRect(h, &client);
    flags = 0;
    if (p.y < 0)
        flags |= HHT_ABOVE;
    else if (p.y >= client.bottom)
        flags |= HHT_BELOW;
    if (p.x < 0)
        flags |= HHT_TOLEFT;
    if (flags)
        return -1;
    for (int i = 0; i < count(h); ++i) {
        const RECT r = itemRect(h, i);
        // The right edge belongs to the next item, so neighbours do not overlap and an item of
        // width 0 cannot be hit.
        if (p.x >= r.left && p.x < r.right) {
            flags = HHT_ONHEADER;
            return i;
        }
    }
    // Tested after the items, so a heading that runs past the client's right edge is still found
    // there.
    flags = p.x >= client.right ? HHT_TORIGHT : HHT_NOWHERE;
    return -1;
}

// Fills in the fields that the mask asks for and leaves the others as the caller set them.
void copyItem(const Heading& item, HDITEM& d)
{
    if (d.mask & HDI_WIDTH)
        d.cxy = item.width;
    if ((d.mask & HDI_TEXT) && d.pszText && d.cchTextMax > 0) {
        // One place is kept for the closing zero: with cchTextMax 5, at most 4 characters are
        // copied.
        const int n = std::min<int>(static_cast<int>(item.text.size()), d.cchTextMax - 1);
        std::copy_n(item.text.data(), n, d.pszText);
        d.pszText[n] = 0;
    }
    if (d.mask & HDI_FORMAT)
        d.fmt = item.format;
    if (d.mask & HDI_LPARAM)
        d.lParam = item.param;
    if (d.mask & HDI_IMAGE)
        d.iImage = item.image;
}

// The reverse of copyItem: fields outside the mask keep their values, and a null text pointer
// keeps the old text. The string is copied, so the caller's buffer may go afterwards.
void takeItem(Heading& item, const HDITEM& d)
{
    if (d.mask & HDI_WIDTH)
        item.width = std::max(0, d.cxy);
    if ((d.mask & HDI_TEXT) && d.pszText)
        item.text = d.pszText;
    if (d.mask & HDI_FORMAT)
        item.format = d.fmt;
    if (d.mask & HDI_LPARAM)
        item.param = d.lParam;
    if (d.mask & HDI_IMAGE)
        item.image = d.iImage;
}

void paint(HWND h, HDC dc)
{
    RECT client;
    GetClientRect(h, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
    HGDIOBJ old = SelectObject(dc, fontOf(h));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(isEnabled(h) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    for (int i = 0; i < count(h); ++i) {
        const Heading& item = state(h).items[static_cast<std::size_t>(i)];
        const RECT r = itemRect(h, i);
        // A divider at the right edge and a shadow along the bottom.
        RECT divider { r.right - 1, r.top + 2, r.right, r.bottom - 2 };
        FillRect(dc, &divider, GetSysColorBrush(COLOR_3DSHADOW));
        RECT text { r.left + kHeaderTextMargin, r.top, r.right - kHeaderTextMargin, r.bottom };
        // The format also carries bits other than the alignment, such as HDF_STRING, so they are
        // masked off before comparing.
        const UINT align = (item.format & HDF_JUSTIFYMASK) == HDF_RIGHT ? DT_RIGHT
            : (item.format & HDF_JUSTIFYMASK) == HDF_CENTER             ? DT_CENTER
                                                                        : DT_LEFT;
        DrawText(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text,
            align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    // Drawn last and across the full width, so that it also runs under the part that no item
    // covers.
    RECT bottom { client.left, client.bottom - 1, client.right, client.bottom };
    FillRect(dc, &bottom, GetSysColorBrush(COLOR_3DSHADOW));
    SelectObject(dc, old);
}

} // namespace

int headerHeight(HWND h)
{
    return fontHeightOf(h) + kHeaderExtraHeight;
}

LRESULT headerProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (commonMessage(h, msg, wParam, lParam, result))
        return result;
    // Holds an item index for the HDM_ messages that pass one. The signed conversion turns an
    // index of -1 into a negative number, which the tests below refuse.
    const int index = static_cast<int>(static_cast<LONG>(wParam));
    switch (msg) {
    case WM_NCCREATE:
        state(h);
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(h, &ps)) {
            paint(h, dc);
            EndPaint(h, &ps);
        }
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN: {
        UINT flags = 0;
        // Without HDS_BUTTONS the headings cannot be clicked; -1 here makes the button release do
        // nothing.
        state(h).pressed
            = (styleOf(h) & HDS_BUTTONS) ? hitTest(h, POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) }, flags) : -1;
        return 0;
    }
    case WM_LBUTTONUP: {
        UINT flags = 0;
        const int pressed = state(h).pressed;
        // Cleared before the parent is told, because its handler may send further messages here or
        // destroy the window.
        state(h).pressed = -1;
        // A click counts only when the button comes up over the item where it went down; sliding
        // off cancels it.
        if (pressed < 0 || hitTest(h, POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) }, flags) != pressed)
            return 0;
        NMHEADER nm {};
        nm.hdr.code = HDN_ITEMCLICKW;
        nm.iItem = pressed;
        nm.iButton = 0;
        notifyParent(h, nm.hdr);
        return 0;
    }
    case HDM_GETITEMCOUNT:
        return count(h);
    case HDM_INSERTITEMW: {
        auto* d = reinterpret_cast<const HDITEM*>(lParam);
        if (!d || index < 0)
            return -1;
        // An index beyond the end appends: with 3 items, index 10 inserts at 3, and that place is
        // returned.
        const int at = std::min(index, count(h));
        Heading item;
        takeItem(item, *d);
        state(h).items.insert(state(h).items.begin() + at, std::move(item));
        InvalidateRect(h, nullptr, TRUE);
        return at;
    }
    case HDM_DELETEITEM:
        if (index < 0 || index >= count(h))
            return FALSE;
        state(h).items.erase(state(h).items.begin() + index);
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    case HDM_GETITEMW:
    case HDM_SETITEMW: {
        auto* d = reinterpret_cast<HDITEM*>(lParam);
        if (!d || index < 0 || index >= count(h))
            return FALSE;
        Heading& item = state(h).items[static_cast<std::size_t>(index)];
        if (msg == HDM_GETITEMW) {
            copyItem(item, *d);
            return TRUE;
        }
        NMHEADER nm {};
        nm.iItem = index;
        nm.pitem = d;
        nm.hdr.code = HDN_ITEMCHANGINGW;
        // The parent sees the proposed values before they are stored, and a non-zero answer
        // refuses them. The window may also be gone after the call, and then there is no state
        // left to change.
        if (notifyParent(h, nm.hdr) || !IsWindow(h))
            return FALSE;
        // Looked up again instead of using item, since the parent's handler may have inserted or
        // deleted headings and so moved the vector's storage.
        takeItem(state(h).items[static_cast<std::size_t>(index)], *d);
        InvalidateRect(h, nullptr, TRUE);
        nm.hdr.code = HDN_ITEMCHANGEDW;
        notifyParent(h, nm.hdr);
        return TRUE;
    }
    case HDM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        // itemRect does not test its index, so the range is checked here.
        if (!r || index < 0 || index >= count(h))
            return FALSE;
        *r = itemRect(h, index);
        return TRUE;
    }
    case HDM_HITTEST: {
        auto* info = reinterpret_cast<HDHITTESTINFO*>(lParam);
        if (!info)
            return -1;
        info->iItem = hitTest(h, info->pt, info->flags);
        return info->iItem;
    }
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

} // namespace dzt::controls
