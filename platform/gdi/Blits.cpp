// Copies between DCs: the raster operations, stretching with the nearest
// pixel or an average, a colour key, and alpha over premultiplied pixels.
#include "platform/gdi/Raster.h"

#include <algorithm>
#include <cmath>

using dzt::gdi::DeviceContext;
using dzt::gdi::GdiObject;
using dzt::gdi::GdiTable;
using dzt::gdi::Painter;
using dzt::gdi::record;

namespace {

DeviceContext* dcOf(HDC dc)
{
    return GdiTable::instance().dc(dc);
}

// A source pixel in device coordinates; none outside the source surface.
std::optional<std::uint32_t> sourcePixel(DeviceContext& src, int x, int y)
{
    // The DC's origin shifts its own coordinates onto the surface, and the bounds are tested after
    // that shift.
    const int sx = x + src.origin.x, sy = y + src.origin.y;
    if (!src.surface || sx < 0 || sy < 0 || sx >= src.surface->width() || sy >= src.surface->height())
        return std::nullopt;
    return src.surface->pixel(sx, sy);
}

// The average of the source block a destination pixel covers.
std::optional<std::uint32_t> averagePixel(DeviceContext& src, double x0, double y0, double x1, double y1)
{
    // The ends can come in either order, because the scale may be negative. Rounding outwards
    // gives whole pixels, at least one each way: 1.0 to 2.5 covers columns 1 and 2, both with full
    // weight.
    const int left = static_cast<int>(std::floor(std::min(x0, x1)));
    const int right = std::max(left + 1, static_cast<int>(std::ceil(std::max(x0, x1))));
    const int top = static_cast<int>(std::floor(std::min(y0, y1)));
    const int bottom = std::max(top + 1, static_cast<int>(std::ceil(std::max(y0, y1))));
    unsigned sum[4] = {};
    unsigned n = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (auto p = sourcePixel(src, x, y)) {
                for (int c = 0; c < 4; ++c)
                    sum[c] += (*p >> (8 * c)) & 0xFF;
                ++n;
            }
        }
    }
    // A block partly outside the surface averages only the pixels inside; one wholly outside has
    // none to give.
    if (!n)
        return std::nullopt;
    std::uint32_t out = 0;
    // Adding n / 2 rounds to the nearest value: a sum of 7 over 2 pixels gives (7 + 1) / 2 = 4.
    for (int c = 0; c < 4; ++c)
        out |= ((sum[c] + n / 2) / n) << (8 * c);
    return out;
}

// Copies the source rows into each span of an unstretched, unmirrored
// destination; what lies outside the source stays as it was.
void copySpans(Painter& painter, const RECT& to, DeviceContext& source, POINT from)
{
    dzt::gdi::Surface* surface = source.surface.get();
    if (!surface)
        return;
    painter.forEachSpan(to, [&](int py, int left, int right, std::uint32_t* out) {
        // The distance from the destination's corner carries over to the source, so a span that
        // begins inside the rectangle still reads its matching pixels.
        const int sy = from.y + (py - to.top) + source.origin.y;
        if (sy < 0 || sy >= surface->height())
            return;
        const int sx = from.x + (left - to.left) + source.origin.x;
        // Trims the span at both ends of the source row. Ten pixels from sx = -3 on a surface 5
        // wide give skip 3 and end 5, so columns 0 to 4 land at out + 3.
        const int skip = std::max(0, -sx);
        const int end = std::min(sx + (right - left), surface->width());
        if (sx + skip < end)
            std::copy(surface->row(sy) + sx + skip, surface->row(sy) + end, out + skip);
    });
}

// Walks the destination rectangle and hands each pixel its source pixel
// (stretched when the sizes differ; a negative size mirrors). A plain copy of
// the same size goes row by row.
template<class F>
bool transfer(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight,
    const std::string& call, F&& f, bool plainCopy = false)
{
    DeviceContext* d = dcOf(dest);
    DeviceContext* s = dcOf(src);
    if (!d || !s)
        return false;
    const RECT to = dzt::gdi::toDevice(*d, RECT { x, y, x + width, y + height });
    const POINT from = dzt::gdi::toDevice(*s, srcX, srcY);
    // Recorded before the check for empty sizes, so a call that draws nothing still leaves its
    // entry.
    record(*d,
        call + " " + dzt::gdi::rectText(to) + " from " + std::to_string(from.x) + ", " + std::to_string(from.y) + ", "
            + std::to_string(srcWidth) + ", " + std::to_string(srcHeight));
    // Also keeps zero out of the divisions for fx and fy.
    if (width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0)
        return true;
    const bool stretched = width != srcWidth || height != srcHeight;
    const bool halftone = stretched && d->state.stretchMode == HALFTONE;
    // Source pixels per destination pixel: shrinking 8 to 4 gives 2.
    const double fx = static_cast<double>(srcWidth) / width, fy = static_cast<double>(srcHeight) / height;
    // Copying a DC onto itself reads the pixels as they were.
    DeviceContext copy;
    DeviceContext* source = s;
    // Comparing surfaces rather than handles also catches two DCs that share one. The snapshot
    // must come before the first write, or an overlapping copy would read pixels it has already
    // changed.
    if (s->surface == d->surface) {
        copy.surface = std::make_shared<dzt::gdi::Surface>(s->surface->width(), s->surface->height());
        for (int py = 0; py < s->surface->height(); ++py)
            std::copy_n(s->surface->row(py), s->surface->width(), copy.surface->row(py));
        // The origin and the surface are all that sourcePixel and copySpans read from a source, so
        // the rest of the DC is left at its defaults.
        copy.origin = s->origin;
        source = &copy;
    }
    // Negative sizes can leave the edges reversed. They are put in order for the walk only; the
    // source offsets are still measured from to.
    RECT normal = to;
    if (normal.left > normal.right)
        std::swap(normal.left, normal.right);
    if (normal.top > normal.bottom)
        std::swap(normal.top, normal.bottom);
    Painter painter(*d);
    // This path never calls f, so plainCopy may be set only when f would store the source pixel
    // unchanged.
    if (plainCopy && !stretched && width > 0 && height > 0) {
        copySpans(painter, to, *source, from);
        return true;
    }
    painter.forEach(normal, [&](int px, int py, std::uint32_t& out) {
        const double ux = (px - to.left + 0.5) * fx * (width < 0 ? -1 : 1);
        const double uy = (py - to.top + 0.5) * fy * (height < 0 ? -1 : 1);
        std::optional<std::uint32_t> in;
        // With 8 pixels shrunk to 4, destination offset 1 has ux = 3.0: halftone averages source
        // columns 2 and 3, while the other mode reads column 3 alone.
        if (halftone) {
            in = averagePixel(
                *source, from.x + ux - fx / 2, from.y + uy - fy / 2, from.x + ux + fx / 2, from.y + uy + fy / 2);
        } else {
            in = sourcePixel(
                *source, from.x + static_cast<int>(std::floor(ux)), from.y + static_cast<int>(std::floor(uy)));
        }
        // Without a source pixel f is not called, and the destination keeps its value.
        if (in)
            f(px, py, *in, out);
    });
    return true;
}

} // namespace

BOOL StretchBlt(
    HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight, DWORD rop)
{
    DeviceContext* d = dcOf(dest);
    if (!d)
        return FALSE;
    // Such an operation never looks at src, so its handle and source sizes do not matter.
    if (!dzt::gdi::ropUsesSource(rop))
        return PatBlt(dest, x, y, width, height, rop);
    const GdiObject* brush = GdiTable::instance().object(reinterpret_cast<HGDIOBJ>(d->state.brush));
    const bool pattern = dzt::gdi::ropUsesPattern(rop);
    // The entry says BitBlt for both functions, since BitBlt ends here too. The last argument
    // picks out SRCCOPY (0x00CC0020) by its operation byte 0xCC and so allows the row copy.
    return transfer(dest, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight,
        "BitBlt rop " + std::to_string(rop), [&](int px, int py, std::uint32_t in, std::uint32_t& out) {
            std::uint32_t p = 0xFF000000u;
            if (pattern) {
                // With no brush, or where the brush gives no pixel, the destination is left alone.
                auto b = brush ? dzt::gdi::brushPixel(*brush, d->state, px, py) : std::nullopt;
                if (!b)
                    return;
                p = *b;
            }
            out = dzt::gdi::applyRop3(rop, p, in, out);
        },
        ((rop >> 16) & 0xFF) == 0xCC);
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop)
{
    if (!dzt::gdi::ropUsesSource(rop))
        return PatBlt(dest, x, y, width, height, rop);
    // Equal source and destination sizes mean no stretching, so the stretch mode has no effect
    // here.
    return StretchBlt(dest, x, y, width, height, src, srcX, srcY, width, height, rop);
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
    int srcHeight, UINT transparent)
{
    if (width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0)
        return FALSE;
    // Only the three colour bytes count; the top byte of the argument is dropped.
    const COLORREF key = transparent & 0xFFFFFF;
    return transfer(dest, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight,
        "TransparentBlt key " + dzt::gdi::colorText(key), [&](int, int, std::uint32_t in, std::uint32_t& out) {
            // The test sees the pixel after stretching, so in halftone mode a block that mixes the
            // key with other colours can average to a different colour and be drawn. Copied pixels
            // are made opaque.
            if (dzt::gdi::colorOfPixel(in) != key)
                out = in | 0xFF000000u;
        });
}

BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight,
    BLENDFUNCTION blend)
{
    if (blend.BlendOp != AC_SRC_OVER || width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0)
        return FALSE;
    // The constant scales the whole source: 0 leaves the destination as it was, 255 uses the
    // source at its own alpha.
    const unsigned constant = blend.SourceConstantAlpha;
    const bool perPixel = blend.AlphaFormat & AC_SRC_ALPHA;
    return transfer(dest, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight,
        "AlphaBlend alpha " + std::to_string(constant) + (perPixel ? " per pixel" : ""),
        [&](int, int, std::uint32_t in, std::uint32_t& out) {
            // Premultiplied over: every channel is scaled by the constant, the
            // destination by what the scaled source alpha leaves.
            const unsigned srcAlpha = perPixel ? ((in >> 24) & 0xFF) : 255;
            // Adding 127 before dividing by 255 rounds to the nearest value. With an opaque source
            // and constant 128, a is 128; a channel of 200 over 100 then gives 100 + 50 = 150.
            const unsigned a = (srcAlpha * constant + 127) / 255;
            std::uint32_t result = 0;
            for (int c = 0; c < 4; ++c) {
                unsigned s = (in >> (8 * c)) & 0xFF;
                // Without per-pixel alpha the stored alpha byte is ignored and the source counts
                // as opaque.
                if (c == 3)
                    s = srcAlpha;
                const unsigned dst = (out >> (8 * c)) & 0xFF;
                const unsigned v = (s * constant + 127) / 255 + (dst * (255 - a) + 127) / 255;
                // A source colour larger than its alpha can push the sum past 255; unclamped, it
                // would spill into the next channel. Colour 255 with alpha 0 over 255 sums to 510.
                result |= std::min(v, 255u) << (8 * c);
            }
            out = result;
        });
}
