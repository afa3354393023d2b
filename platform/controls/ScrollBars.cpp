/*
 * Implements scroll bar controls and the bars in a window's frame with the same code. barOf finds
 * a bar's data, in the control's own state or in a map by window, and layoutOf turns it into
 * pixels for painting, hit testing and dragging alike. A press fills the one shared Track, which
 * drag and release then use while the mouse is captured. The mouse does not change nPos: it sends
 * WM_HSCROLL or WM_VSCROLL, and the thumb moves once the receiver sets a new position.
 */
#include "platform/controls/ScrollBars.h"

#include "platform/controls/ControlSupport.h"
#include "platform/gdi/FrameControl.h"
#include "platform/gdi/WinGdi.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowManager.h"
#include "platform/win/WindowScrollBars.h"
#include "platform/win/WindowState.h"

#include <algorithm>
#include <map>

namespace {

// The field disabled holds the ESB_ bits: one for each arrow, or both for the whole bar.
struct Bar {
    SCROLLINFO info;
    UINT disabled = ESB_ENABLE_BOTH;
};

// A press on a bar: the part, and for the thumb the offset of the press in it.
struct Track {
    // Null means that no press is in progress.
    HWND window = nullptr;
    int bar = SB_VERT;
    // Numbered as described at Layout; 3 is the thumb, the one part that can be dragged.
    int part = 0;
    int grab = 0;
    // Holds the position last reported while dragging, which may differ from the bar's nPos.
    int trackPos = 0;
};

// One Track is enough for all bars, as just one window has the mouse capture at a time.
struct WindowBars {
    // The constants SB_HORZ (0) and SB_VERT (1) serve directly as indexes into the pair.
    std::map<HWND, Bar[2]> bars; // SB_HORZ and SB_VERT of each window
    Track track;
};

WindowBars& store()
{
    // Allocated once and not destroyed, so it can still be used while other static objects are
    // torn down at exit.
    static auto* s = new WindowBars;
    return *s;
}

// Clears the frame bars and any press. The data of scroll bar controls lives in their control
// state and is not touched here.
void resetBars()
{
    store().bars.clear();
    store().track = Track {};
}

struct ControlBar : dzt::controls::ControlState {
    Bar bar;
};

// Returns null for a dead window, for a bar other than the three kinds (SB_BOTH too), and, without
// make, when no data exists yet. The pointer belongs to the store or the control's state and is
// not to be kept past the window's life.
Bar* barOf(HWND h, int bar, bool make)
{
    if (!IsWindow(h))
        return nullptr;
    if (bar == SB_CTL) {
        if (!make && !dynamic_cast<ControlBar*>(dzt::controls::findState(h)))
            return nullptr;
        return &dzt::controls::stateOf<ControlBar>(h).bar;
    }
    if (bar != SB_HORZ && bar != SB_VERT)
        return nullptr;
    auto it = store().bars.find(h);
    if (it == store().bars.end()) {
        if (!make)
            return nullptr;
        // Bars of windows that are gone go before a new window's come in.
        std::erase_if(store().bars, [](const auto& entry) { return !IsWindow(entry.first); });
        it = store().bars.try_emplace(h).first;
        // A new window's bars end at 100 until a range is set.
        for (Bar& b : it->second) {
            b.info.nMax = 100;
        }
    }
    return &it->second[bar];
}

// The last position at which a whole page still fits: for 0 to 99 with a page of 10 it is 99 - 9 =
// 90. A page of 0 or 1 allows the full range.
int maxPos(const SCROLLINFO& si)
{
    return std::max(si.nMin, si.nMax - std::max(0, static_cast<int>(si.nPage) - 1));
}

// The order matters, as each step uses the one before: range, then page, then position. For 0 to
// 99 a page of 200 becomes 100, which leaves 0 as the one valid position.
void normalize(SCROLLINFO& si)
{
    if (si.nMax < si.nMin)
        si.nMax = si.nMin;
    si.nPage = std::min<UINT>(si.nPage, static_cast<UINT>(si.nMax - si.nMin + 1));
    si.nPos = std::clamp(si.nPos, si.nMin, maxPos(si));
}

bool vertical(HWND h, int bar)
{
    // A control tells its direction by its style, a frame bar by its number.
    if (bar == SB_CTL)
        return (GetWindowLong(h, GWL_STYLE) & SBS_VERT) != 0;
    return bar == SB_VERT;
}

// The bar's rectangle in window coordinates (a control: its client area).
RECT barRect(HWND h, int bar)
{
    if (bar == SB_CTL) {
        RECT r;
        GetClientRect(h, &r);
        return r;
    }
    RECT window, client;
    GetWindowRect(h, &window);
    GetClientRect(h, &client);
    POINT origin { 0, 0 };
    ClientToScreen(h, &origin);
    // Moves the client area into window coordinates: with the window at (100, 100) and the client
    // origin at (108, 131) on the screen, the shift is (8, 31).
    OffsetRect(&client, origin.x - window.left, origin.y - window.top);
    // The frame bars lie just outside the client area, to its right and below it.
    if (bar == SB_VERT)
        return RECT { client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom };
    return RECT { client.left, client.bottom, client.right, client.bottom + GetSystemMetrics(SM_CYHSCROLL) };
}

// Parts along the bar: 1 first arrow, 2 page before the thumb, 3 thumb, 4 page after, 5 last arrow.
struct Layout {
    // Pixels measured along the bar from its start; a thumbLength of 0 means there is no room for
    // a thumb.
    int length = 0, thickness = 0;
    int thumbStart = 0, thumbLength = 0;
};

// Example: length 200, thickness 16, range 0 to 99, page 25, position 25. The arrows take 16 each
// and leave 168; the thumb is 168 * 25 / 100 = 42 (if kMinThumb is not larger) and starts at 16 +
// 126 * 25 / 75 = 58.
Layout layoutOf(const RECT& r, bool vert, const SCROLLINFO& si)
{
    Layout l;
    l.length = vert ? r.bottom - r.top : r.right - r.left;
    l.thickness = vert ? r.right - r.left : r.bottom - r.top;
    // Arrows are square until the bar is too short for two; a length of 20 at a thickness of 16
    // gives two of 10 and no track.
    const int arrow = std::min(l.thickness, l.length / 2);
    const int trackLength = l.length - 2 * arrow;
    const int range = si.nMax - si.nMin + 1;
    if (trackLength <= 0 || range <= 0) {
        l.thumbStart = arrow;
        return l;
    }
    // With a page the thumb shows its share of the range, but not below the minimum; without one
    // it is as long as the bar is thick.
    l.thumbLength = si.nPage
        ? std::max(dzt::controls::kMinThumb, static_cast<int>(trackLength * static_cast<long long>(si.nPage) / range))
        : std::min(l.thickness, trackLength);
    // The minimum length can exceed a short track, so the track limits it once more.
    l.thumbLength = std::min(l.thumbLength, trackLength);
    const int span = maxPos(si) - si.nMin;
    // A page that covers the range leaves no span, and the thumb stays at the start instead of
    // dividing by 0.
    l.thumbStart = arrow + (span > 0 ? (trackLength - l.thumbLength) * (si.nPos - si.nMin) / span : 0);
    return l;
}

} // namespace

namespace dzt::controls {
namespace {

void drawArrow(HDC dc, RECT r, bool vert, bool forward, bool enabled)
{
    DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (enabled ? 0 : DFCS_INACTIVE));
    // A triangle of rows, half the square's side across, pointing along the bar.
    const int side = std::min(r.right - r.left, r.bottom - r.top);
    const int n = std::max(1, side / 4);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    HBRUSH ink = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    for (int i = 0; i < n; ++i) {
        // With four rows the half-widths run 0, 1, 2, 3 for a backward arrow, so the rows are 1,
        // 3, 5 and 7 wide; a forward arrow reverses them.
        const int k = forward ? n - 1 - i : i; // the widest row or column away from the point
        RECT row = vert ? RECT { cx - k, cy - n / 2 + i, cx + k + 1, cy - n / 2 + i + 1 }
                        : RECT { cx - n / 2 + i, cy - k, cx - n / 2 + i + 1, cy + k + 1 };
        FillRect(dc, &row, ink);
    }
}

void paintBar(HWND h, HDC dc, int bar, const RECT& r)
{
    // Creates the data if need be, so a bar that a window has by its style alone is painted with
    // default values.
    const Bar* b = barOf(h, bar, true);
    const bool vert = vertical(h, bar);
    const bool enabled = isEnabled(h) && b->disabled != ESB_DISABLE_BOTH;
    FillRect(dc, &r, GetSysColorBrush(COLOR_SCROLLBAR));
    const Layout l = layoutOf(r, vert, b->info);
    const int arrow = std::min(l.thickness, l.length / 2);
    // Maps a stretch along the bar to a rectangle of its full thickness, so the code below need
    // not ask for the direction.
    auto span = [&](int from, int to) {
        return vert ? RECT { r.left, r.top + from, r.right, r.top + to }
                    : RECT { r.left + from, r.top, r.left + to, r.bottom };
    };
    drawArrow(dc, span(0, arrow), vert, false, enabled && !(b->disabled & ESB_DISABLE_LTUP));
    drawArrow(dc, span(l.length - arrow, l.length), vert, true, enabled && !(b->disabled & ESB_DISABLE_RTDN));
    // A disabled bar or one with an empty range keeps its arrows but shows no thumb.
    if (enabled && l.thumbLength > 0 && b->info.nMax > b->info.nMin) {
        RECT thumb = span(l.thumbStart, l.thumbStart + l.thumbLength);
        DrawFrameControl(dc, &thumb, DFC_BUTTON, DFCS_BUTTONPUSH);
    }
}

// Takes a point in the coordinates of barRect. The arrows use the same size as in paintBar, so a
// hit matches what is drawn.
int partAt(HWND h, int bar, POINT p)
{
    const Bar* b = barOf(h, bar, true);
    const bool vert = vertical(h, bar);
    const RECT r = barRect(h, bar);
    const Layout l = layoutOf(r, vert, b->info);
    const int at = vert ? p.y - r.top : p.x - r.left;
    const int arrow = std::min(l.thickness, l.length / 2);
    if (at < arrow)
        return 1;
    if (at >= l.length - arrow)
        return 5;
    if (l.thumbLength > 0 && at >= l.thumbStart && at < l.thumbStart + l.thumbLength)
        return 3;
    return at < l.thumbStart ? 2 : 4;
}

void sendScroll(HWND h, int bar, WORD code, int pos = 0)
{
    const UINT msg = vertical(h, bar) ? WM_VSCROLL : WM_HSCROLL;
    // The message has 16 bits for the position, so 70000 arrives as 4464. A receiver with a larger
    // range has to read nTrackPos through GetScrollInfo.
    const WPARAM w = MAKEWPARAM(code, static_cast<WORD>(pos));
    if (bar == SB_CTL) {
        // A control reports to its notify target with its own handle; a frame bar below reports to
        // its own window with 0.
        if (HWND to = notifyTarget(h))
            SendMessage(to, msg, w, reinterpret_cast<LPARAM>(h));
        return;
    }
    SendMessage(h, msg, w, 0);
}

// A press on a bar at a point in window coordinates (a control's: client).
void press(HWND h, int bar, POINT p)
{
    Bar* b = barOf(h, bar, true);
    if (!isEnabled(h) || b->disabled == ESB_DISABLE_BOTH)
        return;
    const int part = partAt(h, bar, p);
    // Indexed by part. The first entry is unused because parts start at 1, and the thumb's is not
    // sent here, since a press on the thumb sends nothing until it moves.
    static constexpr WORD codes[] = { 0, SB_LINEUP, SB_PAGEUP, SB_THUMBTRACK, SB_PAGEDOWN, SB_LINEDOWN };
    Track& t = store().track;
    // Set before anything is sent, since the receiver may ask for the track position. Starting
    // from nPos makes a click on the thumb without a move report the unchanged position.
    t = Track { h, bar, part, 0, b->info.nPos };
    if (part == 3) {
        const RECT r = barRect(h, bar);
        const Layout l = layoutOf(r, vertical(h, bar), b->info);
        // Remembers where in the thumb the press was, so that the thumb does not jump to the mouse
        // at the first move.
        t.grab = (vertical(h, bar) ? p.y - r.top : p.x - r.left) - l.thumbStart;
    } else {
        sendScroll(h, bar, codes[part]);
    }
    // Without the capture, moves and the release outside the window would not arrive and the press
    // would not end.
    SetCapture(h);
}

void drag(POINT p)
{
    Track& t = store().track;
    // A press on an arrow or a page area also has a Track, but just waits for its release.
    if (!t.window || t.part != 3)
        return;
    Bar* b = barOf(t.window, t.bar, true);
    const bool vert = vertical(t.window, t.bar);
    const RECT r = barRect(t.window, t.bar);
    const Layout l = layoutOf(r, vert, b->info);
    const int arrow = std::min(l.thickness, l.length / 2);
    // The pixels the thumb can travel; from here on this is layoutOf in reverse. With its example
    // the room is 126, and 42 pixels give 42 * 75 / 126 = 25.
    const int room = l.length - 2 * arrow - l.thumbLength;
    const int at = (vert ? p.y - r.top : p.x - r.left) - t.grab - arrow;
    const int span = maxPos(b->info) - b->info.nMin;
    // The clamp holds the thumb at an end when the mouse goes past it; without room the position
    // is the minimum.
    const int pos = room > 0 ? b->info.nMin + std::clamp(at, 0, room) * span / room : b->info.nMin;
    // Several pixels can map to one position, so a message goes out only when the position
    // changes.
    if (pos != t.trackPos) {
        t.trackPos = pos;
        b->info.nTrackPos = pos;
        sendScroll(t.window, t.bar, SB_THUMBTRACK, pos);
    }
}

void release()
{
    // Copied and cleared before sending, because a handler may start something new or destroy the
    // window. It also means that the WM_CAPTURECHANGED caused by ReleaseCapture finds no press to
    // drop.
    Track t = store().track;
    store().track = Track {};
    if (!t.window || !IsWindow(t.window))
        return;
    if (t.part == 3)
        sendScroll(t.window, t.bar, SB_THUMBPOSITION, t.trackPos);
    // The thumb message before may have destroyed the window. SB_ENDSCROLL follows for each part,
    // not just the thumb.
    if (IsWindow(t.window))
        sendScroll(t.window, t.bar, SB_ENDSCROLL);
    if (GetCapture() == t.window)
        ReleaseCapture();
}

// Non-client mouse messages carry screen coordinates, while barRect uses the window's top-left
// corner.
POINT windowPoint(HWND h, LPARAM screen)
{
    RECT window;
    GetWindowRect(h, &window);
    return POINT { GET_X_LPARAM(screen) - window.left, GET_Y_LPARAM(screen) - window.top };
}

// With the mouse captured, moves arrive in client coordinates even for a frame bar, so they pass
// through the screen to window coordinates.
POINT windowPointFromClient(HWND h, LPARAM client)
{
    POINT p { GET_X_LPARAM(client), GET_Y_LPARAM(client) };
    ClientToScreen(h, &p);
    RECT window;
    GetWindowRect(h, &window);
    return POINT { p.x - window.left, p.y - window.top };
}

} // namespace

int scrollBarPos(HWND h)
{
    // A window without state or with another control's gives -1.
    auto* s = dynamic_cast<ControlBar*>(findState(h));
    return s ? s->bar.info.nPos : -1;
}

namespace {

// The bars of default processing: painted after the frame, pressed and dragged with the mouse captured.
class ControlsWindowScrollBars final : public dzt::win::WindowScrollBars {
public:
    void paint(HWND h) override
    {
        const DWORD style = styleOf(h);
        // The window DC has its origin at the window's corner, which fits the coordinates of
        // barRect; a client DC would clip the bars away.
        HDC dc = GetWindowDC(h);
        if (style & WS_VSCROLL)
            paintBar(h, dc, SB_VERT, barRect(h, SB_VERT));
        if (style & WS_HSCROLL)
            paintBar(h, dc, SB_HORZ, barRect(h, SB_HORZ));
        ReleaseDC(h, dc);
    }
    bool mouse(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        switch (msg) {
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
            // Other parts of the frame are left to default processing.
            if (wParam != static_cast<WPARAM>(HTVSCROLL) && wParam != static_cast<WPARAM>(HTHSCROLL))
                return false;
            press(h, wParam == static_cast<WPARAM>(HTVSCROLL) ? SB_VERT : SB_HORZ, windowPoint(h, lParam));
            return true;
        case WM_MOUSEMOVE:
            // A control's press is handled by scrollBarProc and must not be taken for one on this
            // window's frame bars.
            if (store().track.window != h || store().track.bar == SB_CTL)
                return false;
            drag(windowPointFromClient(h, lParam));
            return true;
        case WM_LBUTTONUP:
            if (store().track.window != h || store().track.bar == SB_CTL)
                return false;
            release();
            return true;
        case WM_CAPTURECHANGED:
            // Losing the capture drops the press without a closing message; returning false lets
            // the normal handling go on.
            if (store().track.window == h && store().track.bar != SB_CTL)
                store().track = Track {};
            return false;
        default:
            return false;
        }
    }
};

ControlsWindowScrollBars g_windowBars;

} // namespace

void installWindowScrollBars()
{
    dzt::win::installWindowScrollBars(&g_windowBars);
}

LRESULT scrollBarProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (commonMessage(h, msg, wParam, lParam, result))
        return result;
    switch (msg) {
    case WM_NCCREATE:
        // Makes the control's data at creation, so later messages find it.
        barOf(h, SB_CTL, true);
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(h, &ps)) {
            RECT r;
            GetClientRect(h, &r);
            paintBar(h, dc, SB_CTL, r);
            EndPaint(h, &ps);
        }
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        press(h, SB_CTL, POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
        return 0;
    case WM_MOUSEMOVE:
        if (store().track.window == h)
            drag(POINT { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
        return 0;
    case WM_LBUTTONUP:
        if (store().track.window == h)
            release();
        return 0;
    case WM_CAPTURECHANGED:
        if (store().track.window == h)
            store().track = Track {};
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case SBM_SETSCROLLINFO: {
        const auto* si = reinterpret_cast<LPCSCROLLINFO>(lParam);
        Bar* b = barOf(h, SB_CTL, true);
        if (!si)
            return b->info.nPos;
        // Only the fields named in the mask change, and normalize runs after all of them. Clamping
        // earlier would cut a position of 150 to an old limit of 100 although the same call raises
        // it to 200.
        if (si->fMask & SIF_RANGE) {
            b->info.nMin = si->nMin;
            b->info.nMax = si->nMax;
        }
        if (si->fMask & SIF_PAGE)
            b->info.nPage = si->nPage;
        if (si->fMask & SIF_POS)
            b->info.nPos = si->nPos;
        normalize(b->info);
        if (wParam)
            InvalidateRect(h, nullptr, TRUE);
        return b->info.nPos;
    }
    case SBM_GETSCROLLINFO: {
        auto* si = reinterpret_cast<LPSCROLLINFO>(lParam);
        const Bar* b = barOf(h, SB_CTL, true);
        if (!si)
            return FALSE;
        const UINT mask = si->fMask;
        if (mask & SIF_RANGE) {
            si->nMin = b->info.nMin;
            si->nMax = b->info.nMax;
        }
        if (mask & SIF_PAGE)
            si->nPage = b->info.nPage;
        if (mask & SIF_POS)
            si->nPos = b->info.nPos;
        // While this control is pressed the value comes from the Track; otherwise it equals the
        // position.
        if (mask & SIF_TRACKPOS)
            si->nTrackPos = store().track.window == h ? store().track.trackPos : b->info.nPos;
        return TRUE;
    }
    case SBM_SETPOS: {
        SCROLLINFO si;
        si.fMask = SIF_POS;
        si.nPos = static_cast<int>(wParam);
        const int old = barOf(h, SB_CTL, true)->info.nPos;
        // Goes through SBM_SETSCROLLINFO so that clamping and redrawing happen in one place. That
        // message answers with the new position, this one with the old, which is therefore read
        // first.
        scrollBarProc(h, SBM_SETSCROLLINFO, static_cast<WPARAM>(lParam), reinterpret_cast<LPARAM>(&si));
        return old;
    }
    case SBM_GETPOS:
        return barOf(h, SB_CTL, true)->info.nPos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        SCROLLINFO si;
        si.fMask = SIF_RANGE;
        si.nMin = static_cast<int>(wParam);
        si.nMax = static_cast<int>(lParam);
        scrollBarProc(h, SBM_SETSCROLLINFO, msg == SBM_SETRANGEREDRAW, reinterpret_cast<LPARAM>(&si));
        return 0;
    }
    case SBM_GETRANGE: {
        const Bar* b = barOf(h, SB_CTL, true);
        if (auto* lo = reinterpret_cast<int*>(wParam))
            *lo = b->info.nMin;
        if (auto* hi = reinterpret_cast<int*>(lParam))
            *hi = b->info.nMax;
        return 0;
    }
    case SBM_ENABLE_ARROWS:
        barOf(h, SB_CTL, true)->disabled = static_cast<UINT>(wParam);
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}


// The result is not clamped: a line up from row 0 gives -1, and SB_BOTTOM gives rows itself. The
// caller has to limit it to the rows it can show.
int scrolledTopRow(WPARAM request, int top, int page, int rows)
{
    switch (LOWORD(request)) {
    case SB_LINEUP:
        return top - 1;
    case SB_LINEDOWN:
        return top + 1;
    case SB_PAGEUP:
        return top - page;
    case SB_PAGEDOWN:
        return top + page;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The position is read as a signed 16-bit number, so rows up to 32767 come through.
        return static_cast<short>(HIWORD(request));
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return rows;
    default:
        return top;
    }
}
} // namespace dzt::controls

using dzt::controls::scrollBarProc;

namespace {

// Frame bars lie outside the client area, so the frame itself has to be redrawn; the window's
// children are left alone.
void redrawBar(HWND h, int bar)
{
    if (bar == SB_CTL)
        InvalidateRect(h, nullptr, TRUE);
    else
        RedrawWindow(h, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
}

} // namespace

// Returns the position after clamping, or 0 without a window or info. It changes the data but not
// the WS_VSCROLL and WS_HSCROLL styles; showing and hiding is up to ShowScrollBar.
int SetScrollInfo(HWND h, int bar, LPCSCROLLINFO info, BOOL redraw)
{
    if (bar == SB_CTL)
        return static_cast<int>(SendMessage(h, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
    Bar* b = barOf(h, bar, true);
    if (!b || !info)
        return 0;
    if (info->fMask & SIF_RANGE) {
        b->info.nMin = info->nMin;
        b->info.nMax = info->nMax;
    }
    if (info->fMask & SIF_PAGE)
        b->info.nPage = info->nPage;
    if (info->fMask & SIF_POS)
        b->info.nPos = info->nPos;
    normalize(b->info);
    if (redraw)
        redrawBar(h, bar);
    return b->info.nPos;
}

BOOL GetScrollInfo(HWND h, int bar, LPSCROLLINFO info)
{
    if (!info || !IsWindow(h))
        return FALSE;
    if (bar == SB_CTL)
        return static_cast<BOOL>(SendMessage(h, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
    // Reading does not create data, so a window whose bars were never set or used gives FALSE.
    const Bar* b = barOf(h, bar, false);
    if (!b)
        return FALSE;
    if (info->fMask & SIF_RANGE) {
        info->nMin = b->info.nMin;
        info->nMax = b->info.nMax;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = b->info.nPage;
    if (info->fMask & SIF_POS)
        info->nPos = b->info.nPos;
    // The Track counts only if it belongs to this very bar, as the window's other one may be the
    // one pressed.
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = store().track.window == h && store().track.bar == bar ? store().track.trackPos : b->info.nPos;
    return TRUE;
}

BOOL SetScrollRange(HWND h, int bar, int minPos, int maxPos, BOOL redraw)
{
    if (!IsWindow(h))
        return FALSE;
    // Page and position keep their values, except that SetScrollInfo fits them to the new range.
    SCROLLINFO si;
    si.fMask = SIF_RANGE;
    si.nMin = minPos;
    si.nMax = maxPos;
    SetScrollInfo(h, bar, &si, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND h, int bar, int* minPos, int* maxPos)
{
    SCROLLINFO si;
    si.fMask = SIF_RANGE;
    // On failure the caller's variables stay as they were.
    if (!GetScrollInfo(h, bar, &si))
        return FALSE;
    if (minPos)
        *minPos = si.nMin;
    if (maxPos)
        *maxPos = si.nMax;
    return TRUE;
}

int SetScrollPos(HWND h, int bar, int pos, BOOL redraw)
{
    // Read before the change, since SetScrollInfo returns the new position.
    const int old = GetScrollPos(h, bar);
    SCROLLINFO si;
    si.fMask = SIF_POS;
    si.nPos = pos;
    SetScrollInfo(h, bar, &si, redraw);
    return old;
}

int GetScrollPos(HWND h, int bar)
{
    SCROLLINFO si;
    si.fMask = SIF_POS;
    // 0 stands both for a real position 0 and for a bar without data.
    return GetScrollInfo(h, bar, &si) ? si.nPos : 0;
}

BOOL ShowScrollBar(HWND h, int bar, BOOL show)
{
    if (!IsWindow(h))
        return FALSE;
    if (bar == SB_CTL)
        return ShowWindow(h, show ? SW_SHOW : SW_HIDE), TRUE;
    // Any other bar number gives no bits, so the style stays the same and nothing is redrawn.
    DWORD bits = bar == SB_VERT ? WS_VSCROLL
        : bar == SB_HORZ        ? WS_HSCROLL
        : bar == SB_BOTH        ? WS_VSCROLL | WS_HSCROLL
                                : 0;
    const DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
    const DWORD next = show ? style | bits : style & ~bits;
    if (next != style) {
        // The style alone does not change the layout; SWP_FRAMECHANGED below makes the window
        // recompute its frame, so that the client area gives up or regains the bar's room.
        SetWindowLong(h, GWL_STYLE, static_cast<LONG>(next));
        SetWindowPos(
            h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    return TRUE;
}

BOOL EnableScrollBar(HWND h, UINT bar, UINT arrows)
{
    if (!IsWindow(h))
        return FALSE;
    if (bar == static_cast<UINT>(SB_CTL))
        return static_cast<BOOL>(SendMessage(h, SBM_ENABLE_ARROWS, arrows, 0));
    // SB_BOTH matches in both rounds, a single bar in one. The data is created if missing, so the
    // setting holds for a bar that is shown later.
    for (int b : { SB_HORZ, SB_VERT }) {
        if (bar == static_cast<UINT>(b) || bar == static_cast<UINT>(SB_BOTH)) {
            barOf(h, b, true)->disabled = arrows;
            redrawBar(h, b);
        }
    }
    return TRUE;
}

namespace {

// Installs the frame bar handler again after clearing, so bars keep being painted and pressed
// after a reset.
void resetWindowBars()
{
    resetBars();
    dzt::controls::installWindowScrollBars();
}

} // namespace

// constinit has the object initialised before any code runs, so the order of static initialisers
// in other sources does not matter.
constinit const dzt::StateRegistration kWindowScrollBarsState { "window scroll bars", nullptr, nullptr,
    &resetWindowBars };
