// Fills, frames, lines and pixels with the system's pixel rules: a rectangle
// covers its left and top edges but not its right and bottom ones, a line
// leaves out its end point.
#include "platform/gdi/Raster.h"

#include "platform/win/SystemSettings.h"

#include <algorithm>
#include <cstdlib>

using dzt::Region;
using dzt::gdi::DeviceContext;
using dzt::gdi::GdiObject;
using dzt::gdi::GdiTable;
using dzt::gdi::Painter;
using dzt::gdi::record;
using dzt::gdi::rectText;

namespace dzt::gdi {

// Gives the brush's colour at a device position, or nothing where the destination must stay as it
// is. Callers have to test for that before they write.
std::optional<std::uint32_t> brushPixel(const GdiObject& brush, const DcState& state, int x, int y)
{
    switch (brush.brush.lbStyle) {
    case BS_SOLID:
        return opaquePixel(brush.brush.lbColor);
    case BS_HATCHED: {
        // The second remainder handles negative coordinates: -3 % 8 is -3 in C++, and adding 8
        // gives 5. The pattern therefore runs on evenly across zero, counted from the device's
        // origin and not from the shape being filled.
        const int hx = ((x % 8) + 8) % 8, hy = ((y % 8) + 8) % 8;
        // On an 8 by 8 cell, f runs down to the right through (0, 0) and (7, 7), b up to the right
        // through (0, 7) and (7, 0).
        const bool h = hy == 0, v = hx == 0, f = hx == hy, b = hx == 7 - hy;
        bool on = false;
        switch (brush.brush.lbHatch) {
        case HS_HORIZONTAL:
            on = h;
            break;
        case HS_VERTICAL:
            on = v;
            break;
        case HS_FDIAGONAL:
            on = f;
            break;
        case HS_BDIAGONAL:
            on = b;
            break;
        case HS_CROSS:
            on = h || v;
            break;
        case HS_DIAGCROSS:
            on = f || b;
            break;
        }
        if (on)
            return opaquePixel(brush.brush.lbColor);
        // The gaps between hatch lines take the background colour in OPAQUE mode and are left
        // untouched otherwise.
        if (state.bkMode == OPAQUE)
            return opaquePixel(state.bkColor);
        return std::nullopt;
    }
    case BS_PATTERN: {
        const Surface& p = *brush.pattern;
        // Tiles the pattern from the device's origin, with the same guard for negative coordinates
        // as the hatch.
        return p.pixel(((x % p.width()) + p.width()) % p.width(), ((y % p.height()) + p.height()) % p.height());
    }
    }
    // Brush styles not handled above, the null brush among them, paint nothing.
    return std::nullopt;
}

std::uint32_t applyRop2(int rop2, std::uint32_t pen, std::uint32_t dest)
{
    // The codes count from 1, and less 1 they are a truth table of four bits, one for each pairing
    // of pen and destination bit. R2_XORPEN is 7, so 6, binary 0110: pen without destination or
    // destination without pen, which is XOR. R2_COPYPEN is 13, so 12, binary 1100: the pen in both
    // cases.
    const unsigned table = static_cast<unsigned>(rop2 - 1);
    std::uint32_t out = 0;
    if (table & 1)
        out |= ~pen & ~dest;
    if (table & 2)
        out |= ~pen & dest;
    if (table & 4)
        out |= pen & ~dest;
    if (table & 8)
        out |= pen & dest;
    // The operation applies to the colour alone; inverting the alpha byte as well would make
    // pixels transparent.
    return 0xFF000000u | (out & 0xFFFFFF);
}

std::uint32_t applyRop3(DWORD rop, std::uint32_t p, std::uint32_t s, std::uint32_t d)
{
    // Byte 2 of the code is a truth table with eight entries, indexed by pattern * 4 + source * 2
    // + destination. SRCAND has 0x88, bits 3 and 7: source and destination set, pattern either
    // way, so source AND destination.
    const unsigned table = (rop >> 16) & 0xFF;
    // A plain copy skips the loop and also keeps the source's alpha byte, which the general path
    // replaces with 255.
    if (table == 0xCC)
        return s;
    std::uint32_t out = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(table & (1u << i)))
            continue;
        // Adds the bits whose three inputs match entry i, for all 32 positions at once.
        out |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return 0xFF000000u | (out & 0xFFFFFF);
}

} // namespace dzt::gdi

namespace {

DeviceContext* dcOf(HDC dc)
{
    return GdiTable::instance().dc(dc);
}

// A brush handle, or a system colour index plus 1 where the system takes one.
const GdiObject* brushOf(HBRUSH brush)
{
    const std::uintptr_t key = keyFromHandle(brush);
    // COLOR_WINDOW + 1 is 6, for example, and becomes the brush of system colour 5. Values in this
    // range are not looked up as handles.
    if (key >= 1 && key <= 31)
        brush = GetSysColorBrush(static_cast<int>(key - 1));
    const GdiObject* o = GdiTable::instance().object(reinterpret_cast<HGDIOBJ>(brush));
    // A handle of another kind counts as no brush, which the callers take as failure or as nothing
    // to fill.
    return o && o->type == OBJ_BRUSH ? o : nullptr;
}

void fillWithBrush(Painter& painter, const RECT& device, const GdiObject& brush, int rop2)
{
    // The rectangle is in device coordinates, and so are the positions given to the brush, which
    // keeps hatches in step between neighbouring fills.
    const auto& state = painter.dc().state;
    painter.forEach(device, [&](int x, int y, std::uint32_t& px) {
        // A position without a brush colour keeps its pixel, whatever the operation.
        if (auto b = dzt::gdi::brushPixel(brush, state, x, y))
            px = rop2 == R2_COPYPEN ? *b : dzt::gdi::applyRop2(rop2, *b, px);
    });
}

void fillRegion(Painter& painter, const Region& device, const GdiObject& brush)
{
    for (const RECT& r : device.rects())
        fillWithBrush(painter, r, brush, R2_COPYPEN);
}

std::string brushText(const GdiObject& b)
{
    switch (b.brush.lbStyle) {
    case BS_SOLID:
        return "solid " + dzt::gdi::colorText(b.brush.lbColor);
    case BS_HATCHED:
        return "hatch " + std::to_string(b.brush.lbHatch) + " " + dzt::gdi::colorText(b.brush.lbColor);
    case BS_PATTERN:
        return "pattern";
    }
    return "null";
}

// The on and off runs of a styled one-pixel pen.
std::vector<int> dashesOf(UINT style)
{
    // Entries alternate, starting with a run that is on. An empty result means an unbroken line.
    switch (style) {
    case PS_DASH:
        return { 18, 6 };
    case PS_DOT:
        return { 3, 3 };
    case PS_DASHDOT:
        return { 9, 6, 3, 6 };
    case PS_DASHDOTDOT:
        return { 9, 3, 3, 3, 3, 3 };
    }
    return {};
}

// Draws the pen from a to b (device coordinates), the end point left out.
void penLine(Painter& painter, const GdiObject& pen, POINT a, POINT b)
{
    // The low four bits hold the line style; other bits are ignored here.
    const UINT style = pen.pen.lopnStyle & 0x0F;
    if (style == PS_NULL)
        return;
    const auto& state = painter.dc().state;
    // A width of 0 also draws one pixel wide.
    const int width = std::max<int>(pen.pen.lopnWidth.x, 1);
    const std::uint32_t color = dzt::gdi::opaquePixel(pen.pen.lopnColor);
    // Pens wider than one pixel are drawn solid, whatever their style.
    const std::vector<int> dashes = width == 1 ? dashesOf(style) : std::vector<int> {};
    // Steps along the line with whole numbers; dy is kept negative so that a single error term
    // serves both directions. From (0, 0) to (4, 2), dx is 4, dy -2 and err starts at 2; the
    // pixels are (0, 0), (1, 1), (2, 1) and (3, 2).
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    int x = a.x, y = a.y;
    // The dashes start afresh with each call, so each side of a shape begins with a run that is
    // on.
    std::size_t dash = 0;
    int left = dashes.empty() ? 0 : dashes[0];
    Region wide;
    while (x != b.x || y != b.y) {
        bool on = true;
        if (!dashes.empty()) {
            // Read before the countdown, so the last pixel of a run still belongs to it: PS_DOT
            // gives exactly 3 on and 3 off. The count also advances over pixels that cannot be
            // touched, so clipping does not shift the dashes.
            on = dash % 2 == 0;
            if (--left == 0) {
                dash = (dash + 1) % dashes.size();
                left = dashes[dash];
            }
        }
        if (width > 1) {
            // A square around each point: width 3 at x = 10 covers 9 to 11. The squares overlap
            // heavily, so they are gathered in a region and painted after the loop.
            wide.unite(Region(RECT { x - width / 2, y - width / 2, x - width / 2 + width, y - width / 2 + width }));
        } else if (painter.canTouch(x, y)) {
            std::uint32_t& px = painter.at(x, y);
            if (on)
                px = dzt::gdi::applyRop2(state.rop2, color, px);
            else if (state.bkMode == OPAQUE)
                px = dzt::gdi::opaquePixel(state.bkColor);
        }
        // Taken once for both tests, since the first one changes err. When both hold, the step is
        // diagonal.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    // A wide pen touches each pixel once, so XOR stays reversible.
    for (const RECT& r : wide.rects()) {
        painter.forEach(r, [&](int, int, std::uint32_t& px) { px = dzt::gdi::applyRop2(state.rop2, color, px); });
    }
}

const GdiObject& currentPen(const DeviceContext& d)
{
    // Stands in when the DC's pen is not in the table, so callers get a reference they can use and
    // penLine draws nothing with it.
    static const GdiObject none = [] {
        GdiObject o;
        o.type = OBJ_PEN;
        o.pen.lopnStyle = PS_NULL;
        return o;
    }();
    const GdiObject* pen = GdiTable::instance().object(reinterpret_cast<HGDIOBJ>(d.state.pen));
    return pen ? *pen : none;
}

const GdiObject* currentBrush(const DeviceContext& d)
{
    // Unlike the pen, this can be null, and callers must test it.
    return brushOf(d.state.brush);
}

std::string pointsText(const POINT* points, int count, const DeviceContext& d)
{
    std::string s;
    for (int i = 0; i < count; ++i) {
        // Logged in device coordinates, after the DC's mapping.
        const POINT p = dzt::gdi::toDevice(d, points[i].x, points[i].y);
        s += (i ? " " : "") + std::string("(") + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
    }
    return s;
}

std::string penText(const GdiObject& pen)
{
    return "pen " + std::to_string(pen.pen.lopnStyle) + " " + std::to_string(pen.pen.lopnWidth.x) + " "
        + dzt::gdi::colorText(pen.pen.lopnColor);
}

} // namespace

int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    DeviceContext* d = dcOf(dc);
    const GdiObject* b = brushOf(brush);
    if (!d || !rect || !b)
        return 0;
    const RECT device = dzt::gdi::toDevice(*d, *rect);
    record(*d, "FillRect " + rectText(device) + " " + brushText(*b));
    Painter painter(*d);
    // Writes the brush's colour directly; the DC's drawing mode has no effect on this call.
    fillWithBrush(painter, device, *b, R2_COPYPEN);
    return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    DeviceContext* d = dcOf(dc);
    const GdiObject* b = brushOf(brush);
    if (!d || !rect || !b)
        return 0;
    const RECT r = dzt::gdi::toDevice(*d, *rect);
    record(*d, "FrameRect " + rectText(r) + " " + brushText(*b));
    // An empty or reversed rectangle counts as done, and the call is still recorded.
    if (r.right <= r.left || r.bottom <= r.top)
        return 1;
    Painter painter(*d);
    // The rectangle less the same one drawn in by a pixel leaves a border one pixel wide. At a
    // width of 2 nothing remains inside, so the border is the whole rectangle.
    Region frame = Region::combine(
        Region(r), Region(RECT { r.left + 1, r.top + 1, r.right - 1, r.bottom - 1 }), dzt::RegionOp::Diff);
    fillRegion(painter, frame, *b);
    return 1;
}

BOOL InvertRect(HDC dc, const RECT* rect)
{
    DeviceContext* d = dcOf(dc);
    if (!d || !rect)
        return FALSE;
    const RECT r = dzt::gdi::toDevice(*d, *rect);
    record(*d, "InvertRect " + rectText(r));
    Painter painter(*d);
    // Doing it twice restores the colours; the alpha byte is held at 255.
    painter.forEach(r, [](int, int, std::uint32_t& px) { px = 0xFF000000u | (~px & 0xFFFFFF); });
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    DeviceContext* d = dcOf(dc);
    if (!d)
        return FALSE;
    RECT r = dzt::gdi::toDevice(*d, RECT { left, top, right, bottom });
    // Corners may come in either order, or be turned round by the mapping, so they are sorted
    // after it.
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    const GdiObject& pen = currentPen(*d);
    const GdiObject* brush = currentBrush(*d);
    record(*d, "Rectangle " + rectText(r) + " " + penText(pen) + " brush " + (brush ? brushText(*brush) : "none"));
    Painter painter(*d);
    // For 0, 0, 10, 10 a pen draws on columns 0 and 9 and the fill covers 1 to 8; without a pen
    // the fill covers 0 to 8.
    const bool noPen = (pen.pen.lopnStyle & 0x0F) == PS_NULL;
    const int width = std::max<int>(pen.pen.lopnWidth.x, 1);
    // Without a pen the fill reaches one pixel less to the right and bottom.
    const RECT inside = noPen ? RECT { r.left, r.top, r.right - 1, r.bottom - 1 }
                              : RECT { r.left + 1, r.top + 1, r.right - 1, r.bottom - 1 };
    // Here the fill does follow the DC's drawing mode, unlike FillRect.
    if (brush)
        fillWithBrush(painter, inside, *brush, d->state.rop2);
    if (noPen || r.right - r.left < 1 || r.bottom - r.top < 1)
        return TRUE;
    // The outline runs through the last pixels the rectangle covers, so a right edge of 10 puts it
    // on column 9.
    const RECT path { r.left, r.top, r.right - 1, r.bottom - 1 };
    if (width > 1) {
        // The wide outline in one piece, each pixel once; an inside frame keeps within the rectangle.
        RECT outer { path.left - width / 2, path.top - width / 2, path.right - width / 2 + width,
            path.bottom - width / 2 + width };
        if ((pen.pen.lopnStyle & 0x0F) == PS_INSIDEFRAME)
            outer = r;
        // With width 3 on a path from 0 to 9, outer runs from -1 to 11 and inner from 2 to 8, so
        // the right side covers columns 8 to 10, centred on 9.
        const RECT inner { outer.left + width, outer.top + width, outer.right - width, outer.bottom - width };
        const Region outline = Region::combine(Region(outer), Region(inner), dzt::RegionOp::Diff);
        const std::uint32_t color = dzt::gdi::opaquePixel(pen.pen.lopnColor);
        for (const RECT& part : outline.rects()) {
            painter.forEach(
                part, [&](int, int, std::uint32_t& px) { px = dzt::gdi::applyRop2(d->state.rop2, color, px); });
        }
        return TRUE;
    }
    // Goes round and back to the start. Each side leaves out its end point and the next one begins
    // there, so each corner is drawn once, which matters for XOR.
    const POINT corners[] = { { path.left, path.top }, { path.right, path.top }, { path.right, path.bottom },
        { path.left, path.bottom }, { path.left, path.top } };
    if (path.right == path.left || path.bottom == path.top) {
        // A one-pixel line: drawn once, not back over itself.
        Region line(RECT { path.left, path.top, path.right + 1, path.bottom + 1 });
        const std::uint32_t color = dzt::gdi::opaquePixel(pen.pen.lopnColor);
        painter.forEach(
            line.bounds(), [&](int, int, std::uint32_t& px) { px = dzt::gdi::applyRop2(d->state.rop2, color, px); });
        return TRUE;
    }
    for (int i = 0; i < 4; ++i)
        penLine(painter, pen, corners[i], corners[i + 1]);
    return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count)
{
    DeviceContext* d = dcOf(dc);
    // A single point makes no line, since the end point is left out.
    if (!d || !points || count < 2)
        return FALSE;
    const GdiObject& pen = currentPen(*d);
    record(*d, "Polyline " + pointsText(points, count, *d) + " " + penText(pen));
    Painter painter(*d);
    // A joint is drawn by the segment that starts there; the last point of all has none and stays
    // undrawn.
    for (int i = 0; i + 1 < count; ++i) {
        penLine(painter, pen, dzt::gdi::toDevice(*d, points[i].x, points[i].y),
            dzt::gdi::toDevice(*d, points[i + 1].x, points[i + 1].y));
    }
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y)
{
    DeviceContext* d = dcOf(dc);
    if (!d)
        return FALSE;
    const GdiObject& pen = currentPen(*d);
    // The position is stored in logical coordinates and mapped on use, so it follows a change of
    // the DC's mapping.
    const POINT from = dzt::gdi::toDevice(*d, d->state.position.x, d->state.position.y);
    const POINT to = dzt::gdi::toDevice(*d, x, y);
    record(*d,
        "LineTo (" + std::to_string(from.x) + ", " + std::to_string(from.y) + ") (" + std::to_string(to.x) + ", "
            + std::to_string(to.y) + ") " + penText(pen));
    Painter painter(*d);
    penLine(painter, pen, from, to);
    // Moves on even when the pen draws nothing, so a following LineTo starts here.
    d->state.position = POINT { x, y };
    return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color)
{
    DeviceContext* d = dcOf(dc);
    if (!d)
        return CLR_INVALID;
    const POINT p = dzt::gdi::toDevice(*d, x, y);
    record(*d, "SetPixel " + std::to_string(p.x) + ", " + std::to_string(p.y) + " " + dzt::gdi::colorText(color));
    Painter painter(*d);
    // A pixel outside what the DC may touch is reported as failure, though the call has been
    // recorded.
    if (!painter.canTouch(p.x, p.y))
        return CLR_INVALID;
    painter.at(p.x, p.y) = dzt::gdi::opaquePixel(color);
    // Dropping the high byte keeps a successful result apart from CLR_INVALID, which SetPixelV
    // relies on.
    return color & 0xFFFFFF;
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF color)
{
    return SetPixel(dc, x, y, color) != CLR_INVALID;
}

COLORREF GetPixel(HDC dc, int x, int y)
{
    DeviceContext* d = dcOf(dc);
    if (!d)
        return CLR_INVALID;
    const POINT p = dzt::gdi::toDevice(*d, x, y);
    // Nothing is recorded, since reading changes no pixel. The limits are those for drawing, so a
    // clipped pixel cannot be read.
    Painter painter(*d);
    if (!painter.canTouch(p.x, p.y))
        return CLR_INVALID;
    return dzt::gdi::colorOfPixel(painter.at(p.x, p.y));
}

BOOL DrawFocusRect(HDC dc, const RECT* rect)
{
    DeviceContext* d = dcOf(dc);
    if (!d || !rect)
        return FALSE;
    const RECT r = dzt::gdi::toDevice(*d, *rect);
    record(*d, "DrawFocusRect " + rectText(r));
    if (r.right <= r.left || r.bottom <= r.top)
        return TRUE;
    Painter painter(*d);
    const Region frame = Region::combine(
        Region(r), Region(RECT { r.left + 1, r.top + 1, r.right - 1, r.bottom - 1 }), dzt::RegionOp::Diff);
    // Every other pixel, counted from the rectangle's corner, inverted.
    for (const RECT& part : frame.rects()) {
        painter.forEach(part, [&](int x, int y, std::uint32_t& px) {
            // Takes the corner pixel and every second one from it, on rows and columns alike. The
            // choice depends on the rectangle alone, so a second call with the same one removes
            // the frame.
            if ((x - r.left + y - r.top) % 2 == 0)
                px = 0xFF000000u | (~px & 0xFFFFFF);
        });
    }
    return TRUE;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop)
{
    DeviceContext* d = dcOf(dc);
    // There is no source to read here, so operations that need one are refused; the 0 passed to
    // applyRop3 below therefore has no influence.
    if (!d || dzt::gdi::ropUsesSource(rop))
        return FALSE;
    // A negative width or height extends the other way: x = 10 with width -5 covers 5 to 9 after
    // the swap.
    RECT r = dzt::gdi::toDevice(*d, RECT { x, y, x + width, y + height });
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    record(*d, "PatBlt " + rectText(r) + " " + std::to_string(rop));
    const GdiObject* brush = currentBrush(*d);
    Painter painter(*d);
    painter.forEach(r, [&](int px, int py, std::uint32_t& dest) {
        std::uint32_t pattern = 0xFF000000u;
        // The brush is asked just when the operation needs it, so BLACKNESS works without one. If
        // it is needed and gives no colour, as in the gaps of a transparent hatch, the pixel
        // stays.
        if (dzt::gdi::ropUsesPattern(rop)) {
            auto b = brush ? dzt::gdi::brushPixel(*brush, d->state, px, py) : std::nullopt;
            if (!b)
                return;
            pattern = *b;
        }
        dest = dzt::gdi::applyRop3(rop, pattern, 0, dest);
    });
    return TRUE;
}

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush)
{
    DeviceContext* d = dcOf(dc);
    const Region* r = dzt::regionFromHandle(region);
    const GdiObject* b = brushOf(brush);
    if (!d || !r || !b)
        return FALSE;
    // A copy is moved, so the caller's region keeps its place. The shift is the device position of
    // logical (0, 0).
    Region device = *r;
    const POINT o = dzt::gdi::toDevice(*d, 0, 0);
    device.offset(o.x, o.y);
    record(*d, "FillRgn " + rectText(device.bounds()) + " " + brushText(*b));
    Painter painter(*d);
    fillRegion(painter, device, *b);
    return TRUE;
}

BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height)
{
    DeviceContext* d = dcOf(dc);
    const Region* r = dzt::regionFromHandle(region);
    const GdiObject* b = brushOf(brush);
    if (!d || !r || !b || width < 1 || height < 1)
        return FALSE;
    Region device = *r;
    const POINT o = dzt::gdi::toDevice(*d, 0, 0);
    device.offset(o.x, o.y);
    // The frame: the pixels at most width (height) away from the outside.
    Region inner = device;
    // A pixel stays inside if the region also covers all its neighbours up to width and height
    // away. For a region 10 wide and width 2, the shifts by -2 and 2 leave columns 2 to 7. The
    // work grows with the sizes: width 2 and height 1 make 15 intersections.
    for (int dx = -width; dx <= width; ++dx) {
        for (int dy = -height; dy <= height; ++dy) {
            Region shifted = device;
            shifted.offset(dx, dy);
            inner.intersect(shifted);
        }
    }
    record(*d, "FrameRgn " + rectText(device.bounds()) + " " + brushText(*b));
    Painter painter(*d);
    // What was lost on the way inward is the frame, also along holes and inner corners.
    fillRegion(painter, Region::combine(device, inner, dzt::RegionOp::Diff), *b);
    return TRUE;
}
