/*
 * Keeps a row of labeled tabs above a framed body and lets the user or the program choose one. The
 * tabs, the current index and the focus flag live in a TabState attached to the window. Tab widths
 * are not stored: painting, hit testing and the rectangle messages measure the texts anew through
 * metricsOf and place them with tabRect. Clicks and arrow keys go through userSelect, which asks
 * and then tells the parent, while the TCM_ messages change the state without notifying. Changes
 * to the tabs, selection or focus invalidate the window, and WM_PAINT redraws it whole.
 */
#include "platform/controls/TabControl.h"

#include "platform/controls/CommCtrl.h"
#include "platform/controls/ControlSupport.h"
#include "platform/gdi/WinGdi.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowManager.h"
#include "platform/win/WindowState.h"

#include <algorithm>
#include <vector>

namespace dzt::controls {

namespace {

struct Tab {
    std::u16string text;
    int image = -1;
    LPARAM param = 0;
};

// Inserting and deleting keep current at -1 while there are no tabs, and otherwise move it so that
// it follows the selected tab.
struct TabState : ControlState {
    std::vector<Tab> tabs;
    int current = -1;
    bool focus = false;
};

TabState& state(HWND h)
{
    return stateOf<TabState>(h);
}

struct Metrics {
    int rowHeight = 0;
    std::vector<int> widths;
};

// Measures with the control's own font, which must be selected before the text calls. widths gets
// one entry for each tab, in the same order, so an index into tabs also fits widths.
Metrics metricsOf(HWND h)
{
    Metrics m;
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, fontOf(h));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    m.rowHeight = static_cast<int>(tm.tmHeight) + kTabExtraHeight;
    for (const Tab& t : state(h).tabs) {
        SIZE size {};
        GetTextExtentPoint32(dc, t.text.c_str(), static_cast<int>(t.text.size()), &size);
        m.widths.push_back(static_cast<int>(size.cx) + kTabPadding);
    }
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    return m;
}

// Adds up the widths before the tab. With widths 50, 60 and 40, index 2 spans kTabIndent + 110 to
// kTabIndent + 150. The index must be valid for m.widths, since it is not checked here. The top of
// 2 is that of an unselected tab.
RECT tabRect(const Metrics& m, int index)
{
    int x = kTabIndent;
    for (int i = 0; i < index; ++i)
        x += m.widths[static_cast<std::size_t>(i)];
    return RECT { x, 2, x + m.widths[static_cast<std::size_t>(index)], m.rowHeight };
}

int hitTest(HWND h, POINT p)
{
    const Metrics m = metricsOf(h);
    for (int i = 0; i < static_cast<int>(m.widths.size()); ++i) {
        RECT r = tabRect(m, i);
        // The two pixels above an unselected tab count as part of it. PtInRect leaves out the
        // right edge, so a point on a shared edge belongs to the tab on the right.
        r.top = 0;
        if (PtInRect(&r, p))
            return i;
    }
    return -1;
}

// A user's change: TCN_SELCHANGING (a nonzero answer keeps the tab), then TCN_SELCHANGE.
void userSelect(HWND h, int index)
{
    // Choosing the current tab again sends no notification.
    if (index < 0 || index == state(h).current)
        return;
    NMHDR changing;
    changing.code = TCN_SELCHANGING;
    // The parent's handler may destroy the window, so this is checked before the state is looked
    // up again.
    if (notifyParent(h, changing) || !IsWindow(h))
        return;
    state(h).current = index;
    InvalidateRect(h, nullptr, TRUE);
    NMHDR changed;
    changed.code = TCN_SELCHANGE;
    // The notification comes last, so nothing touches the window after the handler has run.
    notifyParent(h, changed);
}

// The body's frame is drawn before the tabs, because the selected tab has to paint over part of
// its top border.
void paint(HWND h, HDC dc)
{
    const TabState& s = state(h);
    RECT client;
    GetClientRect(h, &client);
    HBRUSH face = GetSysColorBrush(COLOR_3DFACE);
    FillRect(dc, &client, face);
    const Metrics m = metricsOf(h);
    RECT body { client.left, m.rowHeight, client.right, client.bottom };
    FrameRect(dc, &body, GetSysColorBrush(COLOR_BTNSHADOW));
    HGDIOBJ old = SelectObject(dc, fontOf(h));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(isEnabled(h) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    for (int i = 0; i < static_cast<int>(s.tabs.size()); ++i) {
        RECT r = tabRect(m, i);
        const bool selected = i == s.current;
        // The selected tab stands 2 pixels higher and opens into the body.
        if (selected)
            r.top = 0;
        RECT frame { r.left, r.top, r.right, r.bottom + (selected ? 1 : 0) };
        FillRect(dc, &frame, selected ? face : GetSysColorBrush(COLOR_3DLIGHT));
        FrameRect(dc, &frame, GetSysColorBrush(COLOR_BTNSHADOW));
        if (selected) {
            // With a row height of 20, the selected tab's bottom line and the body's top border
            // both lie on row 20. The gap fills rows 19 and 20 with the face color, and its inset
            // of one pixel on each side keeps the tab's side lines.
            RECT gap { r.left + 1, r.bottom - 1, r.right - 1, r.bottom + 1 };
            FillRect(dc, &gap, face);
        }
        const std::u16string& text = s.tabs[static_cast<std::size_t>(i)].text;
        RECT label = r;
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &label, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        if (selected && s.focus) {
            InflateRect(&label, -2, -2);
            DrawFocusRect(dc, &label);
        }
    }
    SelectObject(dc, old);
}

// Writes only the fields named in the mask. cchTextMax includes the terminator, so a buffer of 5
// receives "Sett" from "Settings", followed by the zero.
void copyItem(const Tab& t, TCITEM& item)
{
    if ((item.mask & TCIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        const int n = std::min<int>(static_cast<int>(t.text.size()), item.cchTextMax - 1);
        std::copy_n(t.text.data(), n, item.pszText);
        item.pszText[n] = 0;
    }
    if (item.mask & TCIF_IMAGE)
        item.iImage = t.image;
    if (item.mask & TCIF_PARAM)
        item.lParam = t.param;
}

// Fields outside the mask keep their values: the defaults for a new tab, the earlier contents for
// TCM_SETITEM.
void takeItem(Tab& t, const TCITEM& item)
{
    if ((item.mask & TCIF_TEXT) && item.pszText)
        t.text = item.pszText;
    if (item.mask & TCIF_IMAGE)
        t.image = item.iImage;
    if (item.mask & TCIF_PARAM)
        t.param = item.lParam;
}

} // namespace

LRESULT tabControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (commonMessage(h, msg, wParam, lParam, result))
        return result;
    // Narrowing to a signed LONG turns a wParam of 0xFFFFFFFF into -1, which the range checks
    // below then reject.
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
        // Painting fills the whole client area itself, so a separate erase would only add flicker.
        return 1;
    case WM_GETDLGCODE:
        // Asks a dialog to leave the arrow keys to this control instead of moving the focus with
        // them.
        return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        state(h).focus = msg == WM_SETFOCUS;
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN: {
        const int hit = hitTest(h, POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
        if (hit >= 0) {
            SetFocus(h);
            // The focus change sends messages whose handlers may destroy the window.
            if (IsWindow(h))
                userSelect(h, hit);
        }
        return 0;
    }
    // The arrows stop at both ends without wrapping. With no tabs, current is -1 and n is 0, so
    // neither condition holds.
    case WM_KEYDOWN: {
        const int n = static_cast<int>(state(h).tabs.size());
        if (wParam == VK_LEFT && state(h).current > 0)
            userSelect(h, state(h).current - 1);
        else if (wParam == VK_RIGHT && state(h).current + 1 < n)
            userSelect(h, state(h).current + 1);
        return 0;
    }
    case TCM_GETITEMCOUNT:
        return static_cast<LRESULT>(state(h).tabs.size());
    case TCM_INSERTITEM: {
        auto* item = reinterpret_cast<const TCITEM*>(lParam);
        TabState& s = state(h);
        if (!item || index < 0)
            return -1;
        // An index past the end appends: with 3 tabs, index 10 inserts at 3, and 3 is returned.
        const int at = std::min<int>(index, static_cast<int>(s.tabs.size()));
        Tab t;
        takeItem(t, *item);
        s.tabs.insert(s.tabs.begin() + at, std::move(t));
        // The first tab becomes current by itself. Later, an insertion at or before the current
        // tab moves the index along: with current 1, inserting at 1 makes it 2, still the same
        // tab.
        if (s.current < 0)
            s.current = 0;
        else if (s.current >= at)
            ++s.current;
        InvalidateRect(h, nullptr, TRUE);
        return at;
    }
    case TCM_DELETEITEM: {
        TabState& s = state(h);
        if (index < 0 || index >= static_cast<int>(s.tabs.size()))
            return FALSE;
        s.tabs.erase(s.tabs.begin() + index);
        // Deleting the current tab selects the one that takes its place, or the new last one: with
        // 3 tabs and current 2, deleting 2 gives 1. Deleting an earlier tab only shifts the index
        // down.
        if (s.current == index)
            s.current = s.tabs.empty() ? -1 : std::min(index, static_cast<int>(s.tabs.size()) - 1);
        else if (s.current > index)
            --s.current;
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    case TCM_DELETEALLITEMS:
        state(h).tabs.clear();
        state(h).current = -1;
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    case TCM_GETITEM:
    case TCM_SETITEM: {
        TabState& s = state(h);
        auto* item = reinterpret_cast<TCITEM*>(lParam);
        if (!item || index < 0 || index >= static_cast<int>(s.tabs.size()))
            return FALSE;
        if (msg == TCM_GETITEM)
            copyItem(s.tabs[static_cast<std::size_t>(index)], *item);
        else {
            takeItem(s.tabs[static_cast<std::size_t>(index)], *item);
            InvalidateRect(h, nullptr, TRUE);
        }
        return TRUE;
    }
    case TCM_GETCURSEL:
        return state(h).current;
    // Returns the previous index, or -1 for an index out of range, which leaves the selection
    // alone.
    case TCM_SETCURSEL: {
        TabState& s = state(h);
        if (index < 0 || index >= static_cast<int>(s.tabs.size()))
            return -1;
        const int old = s.current;
        s.current = index;
        InvalidateRect(h, nullptr, TRUE);
        return old;
    }
    case TCM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r || index < 0 || index >= static_cast<int>(state(h).tabs.size()))
            return FALSE;
        *r = tabRect(metricsOf(h), index);
        return TRUE;
    }
    case TCM_HITTEST: {
        auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
        if (!info)
            return -1;
        const int hit = hitTest(h, info->pt);
        info->flags = hit < 0 ? TCHT_NOWHERE : TCHT_ONITEMLABEL;
        return hit;
    }
    case TCM_ADJUSTRECT: {
        // The display area: below the row of tabs, inside the body's frame and a margin of 2.
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r)
            return 0;
        // With a row height of 20, top is 22, so a window rectangle of 0, 0, 200, 100 gives the
        // display area 3, 22, 197, 97. A nonzero wParam reverses this, from a wanted display area
        // to the window rectangle around it.
        const int top = metricsOf(h).rowHeight + 2, side = 3;
        if (wParam) {
            r->left -= side;
            r->right += side;
            r->top -= top;
            r->bottom += side;
        } else {
            r->left += side;
            r->right -= side;
            r->top += top;
            r->bottom -= side;
        }
        return 0;
    }
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

// Reads the state directly, without a message. A window without a TabState gives -1, the same
// answer as a tab control with nothing selected.
int tabCurrent(HWND h)
{
    auto* s = dynamic_cast<TabState*>(findState(h));
    return s ? s->current : -1;
}

} // namespace dzt::controls
