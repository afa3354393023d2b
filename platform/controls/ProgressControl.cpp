/*
 * Keeps a range, a position and a step for each progress window and paints the position as a bar.
 * The messages that move the position go through setPos, which clamps it to the range and repaints
 * on a change; paint then scales it to pixels. The state is made on WM_NCCREATE, while progressPos
 * looks it up without creating it.
 */
#include "platform/controls/ProgressControl.h"

#include "platform/controls/CommCtrl.h"
#include "platform/controls/ControlSupport.h"
#include "platform/gdi/WinGdi.h"
#include "platform/win/Painting.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WindowManager.h"

#include <algorithm>

namespace dzt::controls {

namespace {

struct ProgressState : ControlState {
    int low = 0, high = 100, pos = 0, step = 10;
};

ProgressState& state(HWND h)
{
    return stateOf<ProgressState>(h);
}

// Returns the position before the change, which is what PBM_SETPOS and PBM_DELTAPOS answer.
int setPos(HWND h, int pos)
{
    ProgressState& s = state(h);
    const int old = s.pos;
    // std::clamp needs an upper bound not below the lower. For a reversed range, such as 50 to 10,
    // both bounds become 50 and so does the position.
    s.pos = std::clamp(pos, s.low, std::max(s.low, s.high));
    if (s.pos != old)
        InvalidateRect(h, nullptr, TRUE);
    return old;
}

// A one-pixel shadow frame; inside it the face, and the part up to the position in the highlight colour.
void paint(HWND h, HDC dc)
{
    const ProgressState& s = state(h);
    RECT r;
    GetClientRect(h, &r);
    FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    InflateRect(&r, -1, -1);
    FillRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
    const int range = s.high - s.low;
    // An empty or reversed range shows no bar, and the division below would fail for 0.
    if (range <= 0)
        return;
    const bool vertical = styleOf(h) & 0x04; // PBS_VERTICAL
    // The wide type keeps the product from overflowing: 300 pixels times 10,000,000 does not fit
    // in an int. At 25 of 0 to 100, a width of 200 gives a bar of 50.
    const long long done = s.pos - s.low;
    RECT bar = r;
    // A vertical bar grows upwards from the bottom edge.
    if (vertical)
        bar.top = r.bottom - static_cast<int>((r.bottom - r.top) * done / range);
    else
        bar.right = r.left + static_cast<int>((r.right - r.left) * done / range);
    FillRect(dc, &bar, GetSysColorBrush(isEnabled(h) ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW));
}

} // namespace

LRESULT progressProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (commonMessage(h, msg, wParam, lParam, result))
        return result;
    switch (msg) {
    case WM_NCCREATE:
        // Called for its effect: the state exists before any later message asks for it.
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
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
        ProgressState& s = state(h);
        // The answer has 16 bits for each limit, so a high of 70000 comes back as 4464;
        // PBM_GETRANGE gives the full values.
        const LRESULT old = MAKELONG(static_cast<WORD>(s.low), static_cast<WORD>(s.high));
        if (msg == PBM_SETRANGE) {
            s.low = LOWORD(lParam);
            s.high = HIWORD(lParam);
        } else {
            s.low = static_cast<int>(wParam);
            s.high = static_cast<int>(lParam);
        }
        // Brings the position into the new range. The repaint below is needed even if it stays
        // put, as 50 fills half of 0 to 100 but a quarter of 0 to 200.
        setPos(h, s.pos);
        InvalidateRect(h, nullptr, TRUE);
        return old;
    }
    case PBM_GETRANGE: {
        const ProgressState& s = state(h);
        if (auto* r = reinterpret_cast<PBRANGE*>(lParam)) {
            r->iLow = s.low;
            r->iHigh = s.high;
        }
        return wParam ? s.low : s.high;
    }
    case PBM_SETPOS:
        return setPos(h, static_cast<int>(wParam));
    case PBM_GETPOS:
        return state(h).pos;
    case PBM_DELTAPOS:
        // Stops at the ends of the range, where PBM_STEPIT wraps round.
        return setPos(h, state(h).pos + static_cast<int>(wParam));
    case PBM_SETSTEP: {
        const int old = state(h).step;
        state(h).step = static_cast<int>(wParam);
        return old;
    }
    case PBM_STEPIT: {
        // Past the end the position starts again from the start.
        ProgressState& s = state(h);
        const int old = s.pos;
        // In 0 to 100, a step of 10 from 95 reaches 105 and becomes 5. A negative step wraps at
        // the low end in the same way. If a step exceeds the range, setPos clamps what is left.
        int next = s.pos + s.step;
        if (next > s.high)
            next = s.low + (next - s.high);
        else if (next < s.low)
            next = s.high - (s.low - next);
        setPos(h, next);
        return old;
    }
    default:
        return DefWindowProc(h, msg, wParam, lParam);
    }
}

int progressPos(HWND h)
{
    // The cast gives null both for a window without state and for another control's state.
    auto* s = dynamic_cast<ProgressState*>(findState(h));
    return s ? s->pos : -1;
}

} // namespace dzt::controls
