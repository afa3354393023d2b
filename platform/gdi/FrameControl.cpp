// Frame controls in a plain look of our own: one- and two-pixel edges in the
// 3D colours, glyphs of filled rows, so every size and colour is exact.
#include "platform/gdi/FrameControl.h"

#include "platform/gdi/GdiTable.h"
#include "platform/gdi/WinGdi.h"
#include "platform/win/SystemSettings.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

void fill(HDC dc, int left, int top, int right, int bottom, int color)
{
    RECT r { left, top, right, bottom };
    if (r.right > r.left && r.bottom > r.top)
        FillRect(dc, &r, GetSysColorBrush(color));
}

// A one-pixel edge: top and left in one colour, bottom and right in the other.
void edge(HDC dc, const RECT& r, int topLeft, int bottomRight)
{
    fill(dc, r.left, r.top, r.right - 1, r.top + 1, topLeft);
    fill(dc, r.left, r.top + 1, r.left + 1, r.bottom - 1, topLeft);
    fill(dc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
    fill(dc, r.right - 1, r.top, r.right, r.bottom - 1, bottomRight);
}

// The frame of a push or caption button; answers the face inside it.
RECT buttonFrame(HDC dc, RECT r, UINT state)
{
    const bool down = state & (DFCS_PUSHED | DFCS_CHECKED);
    fill(dc, r.left, r.top, r.right, r.bottom,
        (state & DFCS_CHECKED) && !(state & DFCS_PUSHED) ? COLOR_3DLIGHT : COLOR_3DFACE);
    if (state & DFCS_FLAT) {
        const int c = state & DFCS_HOT ? COLOR_HOTLIGHT : down ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW;
        edge(dc, r, c, c);
        InflateRect(&r, -1, -1);
        return r;
    }
    if (state & DFCS_HOT)
        edge(dc, r, COLOR_HOTLIGHT, COLOR_HOTLIGHT);
    else if (down)
        edge(dc, r, COLOR_3DDKSHADOW, COLOR_3DHILIGHT);
    else
        edge(dc, r, COLOR_3DHILIGHT, COLOR_3DDKSHADOW);
    InflateRect(&r, -1, -1);
    if (down)
        edge(dc, r, COLOR_3DSHADOW, COLOR_3DLIGHT);
    else
        edge(dc, r, COLOR_3DLIGHT, COLOR_3DSHADOW);
    InflateRect(&r, -1, -1);
    return r;
}

// The square of a check box or radio button.
RECT boxOf(const RECT& r)
{
    const int side = std::min(r.right - r.left, r.bottom - r.top);
    return RECT { r.left, r.top, r.left + side, r.top + side };
}

int markColor(UINT state)
{
    if (state & DFCS_INACTIVE)
        return COLOR_GRAYTEXT;
    return (state & DFCS_BUTTON3STATE) ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT;
}

int wellColor(UINT state)
{
    return (state & (DFCS_INACTIVE | DFCS_PUSHED)) || (state & DFCS_BUTTON3STATE && state & DFCS_CHECKED)
        ? COLOR_3DFACE
        : COLOR_WINDOW;
}

void checkBox(HDC dc, const RECT& rect, UINT state)
{
    RECT r = boxOf(rect);
    if (r.right - r.left < 4)
        return;
    fill(dc, r.left, r.top, r.right, r.bottom, wellColor(state));
    if (state & DFCS_FLAT) {
        const int c = state & DFCS_HOT ? COLOR_HOTLIGHT : COLOR_BTNSHADOW;
        edge(dc, r, c, c);
        InflateRect(&r, -1, -1);
    } else {
        if (state & DFCS_HOT)
            edge(dc, r, COLOR_HOTLIGHT, COLOR_HOTLIGHT);
        else
            edge(dc, r, COLOR_3DSHADOW, COLOR_3DHILIGHT);
        InflateRect(&r, -1, -1);
        edge(dc, r, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
        InflateRect(&r, -1, -1);
    }
    if (!(state & DFCS_CHECKED))
        return;
    // The check mark: a V three pixels thick, from the left middle down to a
    // third of the width, then up to the top right, inside a one-pixel margin.
    InflateRect(&r, -1, -1);
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w < 3 || h < 3)
        return;
    const int bx = w / 3, by = h - 3;
    const int ay = std::max(0, h / 2 - 2);
    for (int x = 0; x < w; ++x) {
        const int y = x <= bx ? ay + (bx ? x * (by - ay) / bx : 0) : by - (x - bx) * by / std::max(1, w - 1 - bx);
        fill(dc, r.left + x, r.top + y, r.left + x + 1, r.top + std::min(h, y + 3), markColor(state));
    }
}

// A circle of pixels whose centres lie inside: the ring one pixel wide, the
// well inside it, the dot of a checked button inside a third of the radius.
void radioButton(HDC dc, const RECT& rect, UINT state)
{
    const RECT r = boxOf(rect);
    const int side = r.right - r.left;
    if (side < 4)
        return;
    const double c = side / 2.0, radius = side / 2.0;
    const int ring = state & DFCS_HOT ? COLOR_HOTLIGHT : (state & DFCS_FLAT) ? COLOR_BTNSHADOW : COLOR_3DSHADOW;
    const int well = wellColor(state);
    const double dot = radius * 0.4;
    for (int y = 0; y < side; ++y) {
        int runStart = 0, runColor = -1;
        for (int x = 0; x <= side; ++x) {
            int color = -1;
            if (x < side) {
                const double dx = x + 0.5 - c, dy = y + 0.5 - c;
                const double d2 = dx * dx + dy * dy;
                if (d2 < radius * radius)
                    color = d2 >= (radius - 1) * (radius - 1)      ? ring
                        : (state & DFCS_CHECKED) && d2 < dot * dot ? markColor(state)
                                                                   : well;
            }
            if (color != runColor) {
                if (runColor >= 0)
                    fill(dc, r.left + runStart, r.top + y, r.left + x, r.top + y + 1, runColor);
                runStart = x;
                runColor = color;
            }
        }
    }
}

void frameOf(HDC dc, int left, int top, int size, int band, int color)
{
    fill(dc, left, top, left + size, top + band, color);
    fill(dc, left, top + band, left + 1, top + size - 1, color);
    fill(dc, left + size - 1, top + band, left + size, top + size - 1, color);
    fill(dc, left, top + size - 1, left + size, top + size, color);
}

// The glyphs sit in a square of half the button's smaller side, centred, one
// pixel right and down while pushed; strokes are a sixth of it (at least 1).
void captionButton(HDC dc, const RECT& rect, UINT state)
{
    buttonFrame(dc, rect, state);
    const int kind = state & 0xFF;
    const int g = std::max(3, std::min(rect.right - rect.left, rect.bottom - rect.top) / 2);
    const int t = std::max(1, g / 6);
    const int shift = state & DFCS_PUSHED ? 1 : 0;
    const int x0 = rect.left + (rect.right - rect.left - g) / 2 + shift;
    const int y0 = rect.top + (rect.bottom - rect.top - g) / 2 + shift;
    const int ink = state & DFCS_INACTIVE ? COLOR_GRAYTEXT : COLOR_BTNTEXT;
    const int faceColor = (state & DFCS_CHECKED) && !(state & DFCS_PUSHED) ? COLOR_3DLIGHT : COLOR_3DFACE;
    switch (kind) {
    case DFCS_CAPTIONMIN:
        fill(dc, x0, y0 + g - t - 1, x0 + g, y0 + g, ink);
        break;
    case DFCS_CAPTIONMAX:
        frameOf(dc, x0, y0, g, t + 1, ink);
        break;
    case DFCS_CAPTIONRESTORE: {
        const int s = std::max(3, g * 3 / 4);
        frameOf(dc, x0 + g - s, y0, s, t + 1, ink);
        fill(dc, x0, y0 + g - s, x0 + s, y0 + g, faceColor);
        frameOf(dc, x0, y0 + g - s, s, t + 1, ink);
        break;
    }
    case DFCS_CAPTIONCLOSE:
        for (int i = 0; i < g; ++i) {
            fill(dc, x0 + i, y0 + i, x0 + std::min(g, i + t + 1), y0 + i + 1, ink);
            fill(dc, x0 + std::max(0, g - 1 - i - t), y0 + i, x0 + g - i, y0 + i + 1, ink);
        }
        break;
    case DFCS_CAPTIONHELP: {
        // A question mark of 5 x 7 cells, each cell a square of g / 7 pixels.
        static const char* const rows[] = { ".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.." };
        const int k = std::max(1, g / 7);
        const int left = rect.left + (rect.right - rect.left - 5 * k) / 2 + shift;
        const int top = rect.top + (rect.bottom - rect.top - 7 * k) / 2 + shift;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 5; ++x)
                if (rows[y][x] == '#')
                    fill(dc, left + x * k, top + y * k, left + (x + 1) * k, top + (y + 1) * k, ink);
        break;
    }
    default:
        break;
    }
}

bool knownState(UINT type, UINT state)
{
    const UINT kind = state & 0xFF;
    if (type == DFC_CAPTION)
        return kind <= DFCS_CAPTIONHELP;
    if (type == DFC_BUTTON)
        return kind == DFCS_BUTTONPUSH || kind == DFCS_BUTTONCHECK || kind == DFCS_BUTTON3STATE
            || kind == DFCS_BUTTONRADIO;
    return false;
}

} // namespace

BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state)
{
    dzt::gdi::DeviceContext* d = dzt::gdi::GdiTable::instance().dc(dc);
    if (!d || !rect || !knownState(type, state))
        return FALSE;
    // One line in the log for the whole control; the edges and glyphs inside are ours.
    dzt::gdi::record(
        *d,
        "DrawFrameControl " + dzt::gdi::rectText(dzt::gdi::toDevice(*d, *rect)) + " " + std::to_string(type) + " 0x" +
            [](UINT v) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%04X", v);
                return std::string(buf);
            }(state));
    const bool wasRecording = d->recording;
    d->recording = false;
    if (type == DFC_CAPTION)
        captionButton(dc, *rect, state);
    else if ((state & 0xFF) == DFCS_BUTTONPUSH)
        buttonFrame(dc, *rect, state);
    else if ((state & 0xFF) == DFCS_BUTTONRADIO)
        radioButton(dc, *rect, state);
    else
        checkBox(dc, *rect, state);
    // The DC may have gone with a stale handle in between; look it up again.
    if (dzt::gdi::DeviceContext* again = dzt::gdi::GdiTable::instance().dc(dc))
        again->recording = wasRecording;
    return TRUE;
}
