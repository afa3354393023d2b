/*
 * Implements a slider: an integer range is mapped onto a pixel channel and back, and keys, presses
 * beside the thumb and drags become position changes. Each window keeps its range, position and
 * step sizes in its own state, while the pixel geometry is worked out from the client area
 * whenever it is needed, so a resize leaves nothing stale. User changes are stored before the
 * parent hears of them, so a handler that asks for the position gets the new one. Changes made by
 * message are not reported to the parent.
 */
#include "platform/controls/TrackBarControl.h"

#include "platform/controls/CommCtrl.h"
#include "platform/controls/ControlPainting.h"
#include "platform/controls/ControlSupport.h"
#include "platform/gdi/FrameControl.h"
#include "platform/gdi/WinGdi.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowManager.h"
#include "platform/win/WindowState.h"

#include <algorithm>

namespace dzt::controls {

namespace {

// Both ends of the range belong to it, and setPos keeps pos between them.
struct TrackState : ControlState {
    int low = 0, high = 100, pos = 0, line = 1, page = 20, ticFrequency = 1;
    bool dragging = false;
    bool focus = false;
};

TrackState& state(HWND h)
{
    return stateOf<TrackState>(h);
}

bool vertical(HWND h)
{
    return styleOf(h) & TBS_VERT;
}

// The channel runs between half a thumb from each end.
struct Geometry {
    int start = 0, end = 0; // along the channel, where the thumb's centre can be
    int middle = 0; // across
};

// Half the thumb is 5 pixels, so a horizontal bar 200 wide has start 7 and end 192, which leaves 2
// pixels free beyond the thumb at either end. The middle is at most 12 from the top or left, so a
// bar with more room keeps space for ticks on the far side.
Geometry geometryOf(HWND h)
{
    RECT c;
    GetClientRect(h, &c);
    Geometry g;
    const int length = vertical(h) ? c.bottom : c.right;
    g.start = kTrackThumbLength / 2 + 2;
    // In a bar too short for the thumb, end falls back to start; posAt then meets a span of zero
    // and must not divide by it.
    g.end = std::max(g.start, length - kTrackThumbLength / 2 - 3);
    g.middle = std::min<int>(kTrackThumbWidth / 2 + 2, (vertical(h) ? c.right : c.bottom) / 2);
    return g;
}

// With start 7, end 192 and a range of 0 to 100, position 50 lies at 7 + 185 * 50 / 100 = 99. The
// product is formed in 64 bits because a wide range would overflow an int. An empty or reversed
// range puts the thumb at the start.
int coordinateOf(HWND h, int pos)
{
    const TrackState& s = state(h);
    const Geometry g = geometryOf(h);
    const int range = s.high - s.low;
    return range > 0 ? g.start + static_cast<int>(static_cast<long long>(g.end - g.start) * (pos - s.low) / range)
                     : g.start;
}

int posAt(HWND h, int coordinate)
{
    const TrackState& s = state(h);
    const Geometry g = geometryOf(h);
    const int span = g.end - g.start;
    if (span <= 0)
        return s.low;
    // A drag may leave the channel; clamping turns that into the lowest or highest position.
    const int c = std::clamp(coordinate, g.start, g.end);
    // Adding half the span rounds to the nearest position: coordinate 99 in a channel from 7 to
    // 192 gives (92 * 100 + 92) / 185 = 50, the inverse of coordinateOf.
    return s.low + static_cast<int>((static_cast<long long>(c - g.start) * (s.high - s.low) + span / 2) / span);
}

// Right and bottom edges are exclusive, hence the 1 added: 5 pixels on each side of the centre and
// the centre itself make 11.
RECT thumbRect(HWND h)
{
    const Geometry g = geometryOf(h);
    const int at = coordinateOf(h, state(h).pos);
    if (vertical(h))
        return RECT { g.middle - kTrackThumbWidth / 2, at - kTrackThumbLength / 2, g.middle + kTrackThumbWidth / 2 + 1,
            at + kTrackThumbLength / 2 + 1 };
    return RECT { at - kTrackThumbLength / 2, g.middle - kTrackThumbWidth / 2, at + kTrackThumbLength / 2 + 1,
        g.middle + kTrackThumbWidth / 2 + 1 };
}

void setPos(HWND h, int pos, bool redraw)
{
    TrackState& s = state(h);
    // The inner max keeps the bounds in order, which std::clamp requires, even when high has been
    // set below low; the position is then low.
    pos = std::clamp(pos, s.low, std::max(s.low, s.high));
    if (pos == s.pos)
        return;
    s.pos = pos;
    if (redraw)
        InvalidateRect(h, nullptr, TRUE);
}

// The position travels in 16 bits, and only the thumb codes carry it. For the other codes the word
// is 0 and the parent has to ask with TBM_GETPOS.
void tell(HWND h, WORD code, int pos = 0)
{
    if (HWND to = notifyTarget(h))
        SendMessage(to, vertical(h) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)),
            reinterpret_cast<LPARAM>(h));
}

// A key or page step: the position moves, then the code and TB_ENDTRACK.
void step(HWND h, WORD code, int to)
{
    // The target may lie outside the range, as setPos clamps it. The codes go out even when the
    // position is already at its limit.
    setPos(h, to, true);
    tell(h, code);
    // The parent's handler may have destroyed the bar.
    if (IsWindow(h))
        tell(h, TB_ENDTRACK);
}

void paint(HWND h, HDC dc)
{
    const TrackState& s = state(h);
    RECT c;
    GetClientRect(h, &c);
    FillRect(dc, &c, askColors(h, dc, WM_CTLCOLORSTATIC));
    const Geometry g = geometryOf(h);
    RECT channel = vertical(h)
        ? RECT { g.middle - kTrackChannel / 2, g.start, g.middle + kTrackChannel / 2, g.end + 1 }
        : RECT { g.start, g.middle - kTrackChannel / 2, g.end + 1, g.middle + kTrackChannel / 2 };
    FillRect(dc, &channel, GetSysColorBrush(COLOR_WINDOW));
    etchedFrame(dc, channel);
    // The frequency must be positive or the loop would not advance. Ticks count from low: a range
    // of 0 to 100 with frequency 30 gives 0, 30, 60 and 90.
    if (!(styleOf(h) & TBS_NOTICKS) && (styleOf(h) & TBS_AUTOTICKS) && s.ticFrequency > 0 && s.high > s.low) {
        for (int p = s.low; p <= s.high; p += s.ticFrequency) {
            const int at = coordinateOf(h, p);
            const int from = g.middle + kTrackThumbWidth / 2 + 2;
            RECT tick = vertical(h) ? RECT { from, at, from + 3, at + 1 } : RECT { at, from, at + 1, from + 3 };
            FillRect(dc, &tick, GetSysColorBrush(COLOR_BTNTEXT));
        }
    }
    RECT thumb = thumbRect(h);
    DrawFrameControl(
        dc, &thumb, DFC_BUTTON, DFCS_BUTTONPUSH | (s.dragging ? DFCS_PUSHED : 0) | (isEnabled(h) ? 0 : DFCS_INACTIVE));
    if (s.focus) {
        RECT focus = c;
        DrawFocusRect(dc, &focus);
    }
}

} // namespace

LRESULT trackBarProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (commonMessage(h, msg, wParam, lParam, result))
        return result;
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
    // Reports the background as erased; paint fills the whole client area itself, which avoids
    // flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        state(h).focus = msg == WM_SETFOCUS;
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_KEYDOWN: {
        const TrackState& s = state(h);
        switch (wParam) {
        case VK_LEFT:
        case VK_UP:
            step(h, TB_LINEUP, s.pos - s.line);
            break;
        case VK_RIGHT:
        case VK_DOWN:
            step(h, TB_LINEDOWN, s.pos + s.line);
            break;
        case VK_PRIOR:
            step(h, TB_PAGEUP, s.pos - s.page);
            break;
        case VK_NEXT:
            step(h, TB_PAGEDOWN, s.pos + s.page);
            break;
        case VK_HOME:
            step(h, TB_TOP, s.low);
            break;
        case VK_END:
            step(h, TB_BOTTOM, s.high);
            break;
        default:
            break;
        }
        return 0;
    }
    case WM_LBUTTONDOWN: {
        SetFocus(h);
        // Moving the focus runs other windows' handlers, which may destroy the bar.
        if (!IsWindow(h))
            return 0;
        POINT p { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        RECT thumb = thumbRect(h);
        if (PtInRect(&thumb, p)) {
            // The position does not change on the press itself; moves do that while the capture is
            // held.
            state(h).dragging = true;
            SetCapture(h);
            InvalidateRect(h, nullptr, TRUE);
            return 0;
        }
        // A press beside the thumb moves it a page toward the press.
        const int at = vertical(h) ? p.y : p.x;
        const TrackState& s = state(h);
        if (at < coordinateOf(h, s.pos))
            step(h, TB_PAGEUP, s.pos - s.page);
        else
            step(h, TB_PAGEDOWN, s.pos + s.page);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (state(h).dragging) {
            const int pos = posAt(h, vertical(h) ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam));
            // Several pixels can map to one position, and the parent hears only of real changes.
            if (pos != state(h).pos) {
                setPos(h, pos, true);
                tell(h, TB_THUMBTRACK, pos);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (state(h).dragging) {
            const int pos = state(h).pos;
            // Releasing sends WM_CAPTURECHANGED, which ends the drag and redraws the thumb as
            // raised before the final codes go out.
            ReleaseCapture();
            if (!IsWindow(h))
                return 0;
            tell(h, TB_THUMBPOSITION, pos);
            if (IsWindow(h))
                tell(h, TB_ENDTRACK);
        }
        return 0;
    // The one place that clears dragging, so a drag also ends when another window takes the
    // capture.
    case WM_CAPTURECHANGED:
        if (state(h).dragging) {
            state(h).dragging = false;
            InvalidateRect(h, nullptr, TRUE);
        }
        return 0;
    case TBM_GETPOS:
        return state(h).pos;
    case TBM_SETPOS:
        setPos(h, static_cast<int>(lParam), wParam != 0);
        return 0;
    case TBM_SETRANGE:
        // Each end is a signed 16-bit word, so negative limits survive; wider ranges need
        // TBM_SETRANGEMIN and TBM_SETRANGEMAX.
        state(h).low = static_cast<short>(LOWORD(lParam));
        state(h).high = static_cast<short>(HIWORD(lParam));
        setPos(h, state(h).pos, wParam != 0);
        // The thumb can move while the position stays: 50 is the middle of 0 to 100 but a quarter
        // of 0 to 200. setPos does not redraw in that case.
        if (wParam)
            InvalidateRect(h, nullptr, TRUE);
        return 0;
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX:
        (msg == TBM_SETRANGEMIN ? state(h).low : state(h).high) = static_cast<int>(lParam);
        setPos(h, state(h).pos, wParam != 0);
        if (wParam)
            InvalidateRect(h, nullptr, TRUE);
        return 0;
    case TBM_GETRANGEMIN:
        return state(h).low;
    case TBM_GETRANGEMAX:
        return state(h).high;
    case TBM_SETTICFREQ:
        // At least 1, so that the tick loop in paint advances.
        state(h).ticFrequency = std::max(1, static_cast<int>(wParam));
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case TBM_SETPAGESIZE: {
        // The setters for page and line size answer with the previous value.
        const int old = state(h).page;
        state(h).page = static_cast<int>(lParam);
        return old;
    }
    case TBM_GETPAGESIZE:
        return state(h).page;
    case TBM_SETLINESIZE: {
        const int old = state(h).line;
        state(h).line = static_cast<int>(lParam);
        return old;
    }
    case TBM_GETLINESIZE:
        return state(h).line;
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

int trackBarPos(HWND h)
{
    auto* s = dynamic_cast<TrackState*>(findState(h));
    return s ? s->pos : -1;
}

} // namespace dzt::controls
