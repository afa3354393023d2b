// Creating, selecting, asking and deleting pens, brushes, fonts, bitmaps and regions.
#include "platform/gdi/GdiTable.h"

#include "platform/sys/DebugOutput.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

using dzt::gdi::DeviceContext;
using dzt::gdi::GdiObject;
using dzt::gdi::GdiTable;

namespace {

GdiTable& table()
{
    return GdiTable::instance();
}

template<class H> H add(GdiObject o)
{
    return reinterpret_cast<H>(table().addObject(std::move(o)));
}

// The answer the region calls share: no area, exactly one rectangle, or several. A region that
// comes down to a single rectangle counts as simple however it was built.
int regionKind(const dzt::Region& r)
{
    if (r.isEmpty())
        return NULLREGION;
    return r.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// A deep copy, pixel by pixel, so later drawing into the source does not reach the copy.
std::shared_ptr<dzt::gdi::Surface> copySurface(const dzt::gdi::Surface& s)
{
    auto copy = std::make_shared<dzt::gdi::Surface>(s.width(), s.height());
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x)
            copy->setPixel(x, y, s.pixel(x, y));
    }
    return copy;
}

} // namespace

HGDIOBJ GetStockObject(int index)
{
    return dzt::gdi::stockObject(index);
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        return nullptr;
    // A negative width becomes 0 here instead of failing; only the style can make this call
    // refuse.
    LOGPEN pen { static_cast<UINT>(style), POINT { std::max(width, 0), 0 }, color };
    return CreatePenIndirect(&pen);
}

HPEN CreatePenIndirect(const LOGPEN* pen)
{
    if (!pen)
        return nullptr;
    GdiObject o;
    o.type = OBJ_PEN;
    o.pen = *pen;
    return add<HPEN>(std::move(o));
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    LOGBRUSH b { BS_SOLID, color, 0 };
    return CreateBrushIndirect(&b);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    // A negative hatch turns into a very large unsigned number in the cast, so the upper bound
    // test in CreateBrushIndirect refuses it as well.
    LOGBRUSH b { BS_HATCHED, color, static_cast<ULONG_PTR>(hatch) };
    return CreateBrushIndirect(&b);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    GdiObject* bm = table().object(reinterpret_cast<HGDIOBJ>(bitmap));
    if (!bm || bm->type != OBJ_BITMAP)
        return nullptr;
    GdiObject o;
    o.type = OBJ_BRUSH;
    // lbHatch holds the caller's bitmap handle, which GetObject reports back in the brush record.
    // The handle may outlive its bitmap; the pixels are kept apart in o.pattern.
    o.brush = LOGBRUSH { BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(bitmap) };
    // The brush keeps its own copy: the bitmap may be deleted after.
    o.pattern = copySurface(*bm->surface);
    return add<HBRUSH>(std::move(o));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush)
        return nullptr;
    // For a pattern brush lbHatch carries a bitmap handle. This branch has to come before the
    // range test, since BS_PATTERN lies above BS_HATCHED and would be refused there.
    if (brush->lbStyle == BS_PATTERN)
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    if (brush->lbStyle > BS_HATCHED || (brush->lbStyle == BS_HATCHED && brush->lbHatch > HS_DIAGCROSS))
        return nullptr;
    GdiObject o;
    o.type = OBJ_BRUSH;
    o.brush = *brush;
    return add<HBRUSH>(std::move(o));
}

HFONT CreateFontIndirect(const LOGFONT* font)
{
    if (!font)
        return nullptr;
    GdiObject o;
    o.type = OBJ_FONT;
    o.font = *font;
    // The caller's name may fill the whole array. The forced terminator is what lets SelectObject
    // walk the name until a zero.
    o.font.lfFaceName[LF_FACESIZE - 1] = 0;
    return add<HFONT>(std::move(o));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
    DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily,
    LPCTSTR face)
{
    LOGFONT f;
    f.lfHeight = height;
    f.lfWidth = width;
    f.lfEscapement = escapement;
    f.lfOrientation = orientation;
    f.lfWeight = weight;
    f.lfItalic = static_cast<BYTE>(italic);
    f.lfUnderline = static_cast<BYTE>(underline);
    f.lfStrikeOut = static_cast<BYTE>(strikeOut);
    f.lfCharSet = static_cast<BYTE>(charSet);
    f.lfOutPrecision = static_cast<BYTE>(outPrecision);
    f.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    f.lfQuality = static_cast<BYTE>(quality);
    f.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // A null face copies nothing. A longer name is cut to LF_FACESIZE - 1 characters, leaving the
    // last slot for the terminator that CreateFontIndirect writes.
    for (int i = 0; face && face[i] && i < LF_FACESIZE - 1; ++i)
        f.lfFaceName[i] = face[i];
    return CreateFontIndirect(&f);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    // The side limits are tested before anything is allocated. Zero sides, zero planes and zero
    // bits per pixel pass; zero bits are stored as a depth of 1 below.
    if (width < 0 || height < 0 || width > dzt::gdi::kMaxSurfaceSide || height > dzt::gdi::kMaxSurfaceSide
        || planes > 1 || bitsPerPixel > 32)
        return nullptr;
    GdiObject o;
    o.type = OBJ_BITMAP;
    try {
        o.surface = std::make_shared<dzt::gdi::Surface>(width, height);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // The depth is only a label that GetObject reports and works out the row size from; it does
    // not change how the surface stores pixels.
    o.bitsPixel = static_cast<int>(bitsPerPixel ? bitsPerPixel : 1);
    // Only 32-bit initial bits are taken; the stored form is always 32-bit.
    if (bits && o.bitsPixel == 32) {
        const auto* p = static_cast<const std::uint32_t*>(bits);
        for (int y = 0; y < height; ++y) {
            // Rows are read from the top down and tightly packed: in a bitmap 10 wide, pixel (3,
            // 2) is number 2 * 10 + 3 = 23 of the input.
            for (int x = 0; x < width; ++x)
                o.surface->setPixel(x, y, p[y * width + x]);
        }
    }
    return add<HBITMAP>(std::move(o));
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    if (!table().dc(dc))
        return nullptr;
    // Only the depth is taken from the DC; the new bitmap keeps no tie to it and still has to be
    // selected.
    return CreateBitmap(width, height, 1, static_cast<UINT>(GetDeviceCaps(dc, BITSPIXEL)), nullptr);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** bits, HANDLE, DWORD)
{
    // Cleared before any test, so a caller sees null after every failure and also for layouts
    // whose pixels are not handed out.
    if (bits)
        *bits = nullptr;
    if (!info || info->bmiHeader.biWidth <= 0 || info->bmiHeader.biHeight == 0)
        return nullptr;
    // The sign of biHeight gives only the row order, so -20 and 20 both make a bitmap 20 rows
    // high.
    const LONG height = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
    HBITMAP bm = CreateBitmap(info->bmiHeader.biWidth, height, 1, info->bmiHeader.biBitCount, nullptr);
    // The pixels are handed out only where they have the layout asked for:
    // 32-bit and top-down (a negative height).
    if (bm && bits && info->bmiHeader.biBitCount == 32 && info->bmiHeader.biHeight < 0)
        *bits = table().object(reinterpret_cast<HGDIOBJ>(bm))->surface->row(0);
    return bm;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    DeviceContext* d = table().dc(dc);
    if (!d)
        return nullptr;
    // Regions have their own handle store, so they are looked up before the object table. The clip
    // is a copy: the caller may move or delete the region afterwards. The answer is the region's
    // kind cast to a handle, not a previous object to select back.
    if (dzt::Region* region = dzt::regionFromHandle(reinterpret_cast<HRGN>(object))) {
        d->state.clip = *region;
        dzt::gdi::record(*d, "SelectClipRgn " + dzt::gdi::rectText(region->bounds()));
        return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(regionKind(*region)));
    }
    GdiObject* o = table().object(object);
    if (!o)
        return nullptr;
    // Puts the new handle in the DC's slot and answers the old one, which the caller selects back
    // when done. The slots hold bare handles, which is why DeleteObject refuses selected objects.
    auto swap = [](auto& slot, HGDIOBJ next) {
        HGDIOBJ previous = reinterpret_cast<HGDIOBJ>(slot);
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(next);
        return previous;
    };
    switch (o->type) {
    case OBJ_PEN:
        dzt::gdi::record(*d,
            "SelectObject pen " + std::to_string(o->pen.lopnStyle) + " " + std::to_string(o->pen.lopnWidth.x) + " "
                + dzt::gdi::colorText(o->pen.lopnColor));
        return swap(d->state.pen, object);
    case OBJ_BRUSH:
        dzt::gdi::record(
            *d, "SelectObject brush " + std::to_string(o->brush.lbStyle) + " " + dzt::gdi::colorText(o->brush.lbColor));
        return swap(d->state.brush, object);
    case OBJ_FONT: {
        std::string face;
        // The log line stays plain ASCII: every character from 0x80 up is written as a question
        // mark.
        for (const WCHAR* c = o->font.lfFaceName; *c; ++c)
            face += *c < 0x80 ? static_cast<char>(*c) : '?';
        dzt::gdi::record(*d,
            "SelectObject font " + face + " " + std::to_string(o->font.lfHeight) + " "
                + std::to_string(o->font.lfWeight));
        return swap(d->state.font, object);
    }
    case OBJ_BITMAP:
        // A bitmap goes into one memory DC at a time.
        if (d->kind != dzt::gdi::DcKind::Memory
            || (table().isSelected(object) && reinterpret_cast<HGDIOBJ>(d->state.bitmap) != object))
            return nullptr;
        // The DC shares the bitmap's surface, so drawing lands in the bitmap itself. The visible
        // region is reset to the bitmap's full size, replacing that of the one selected before.
        d->surface = o->surface;
        d->visible = dzt::Region(RECT { 0, 0, o->surface->width(), o->surface->height() });
        return swap(d->state.bitmap, object);
    }
    return nullptr;
}

BOOL DeleteObject(HGDIOBJ object)
{
    // Region handles go back to their own store and skip the stock and selection checks; a DC
    // clipped by one holds its own copy.
    if (dzt::regionFromHandle(reinterpret_cast<HRGN>(object)))
        return dzt::deleteRegionHandle(reinterpret_cast<HRGN>(object));
    GdiObject* o = table().object(object);
    if (!o)
        return FALSE;
    if (o->stock) {
        dzt::sys::debugOutput(std::string_view("DeleteObject: a stock object is not deleted"));
        return FALSE;
    }
    // Deleting it now would leave a dead handle in the DC's slot. The caller first selects the
    // previous object back, then deletes.
    if (table().isSelected(object)) {
        dzt::sys::debugOutput(std::string_view("DeleteObject: the object is selected into a DC and is not deleted"));
        return FALSE;
    }
    return table().removeObject(object);
}

int GetObject(HGDIOBJ object, int size, LPVOID buffer)
{
    GdiObject* o = table().object(object);
    if (!o)
        return 0;
    // A null buffer asks for the size needed. A buffer that is too small gets 0 and stays
    // untouched; a larger one is filled only up to the record's size.
    auto answer = [&](const auto& record) {
        const int n = static_cast<int>(sizeof(record));
        if (!buffer)
            return n;
        if (size < n)
            return 0;
        std::memcpy(buffer, &record, sizeof(record));
        return n;
    };
    switch (o->type) {
    case OBJ_PEN:
        return answer(o->pen);
    case OBJ_BRUSH:
        return answer(o->brush);
    case OBJ_FONT:
        return answer(o->font);
    case OBJ_BITMAP: {
        BITMAP bm;
        bm.bmWidth = o->surface->width();
        bm.bmHeight = o->surface->height();
        bm.bmPlanes = 1;
        bm.bmBitsPixel = static_cast<WORD>(o->bitsPixel);
        // Bytes per row at the labelled depth, rounded up to whole 16-bit words: 3 pixels of 24
        // bits are 72 bits, (72 + 15) / 16 = 5 words, so 10 bytes. The 32-bit surface behind it
        // may use more.
        bm.bmWidthBytes = ((bm.bmWidth * o->bitsPixel + 15) / 16) * 2;
        return answer(bm);
    }
    }
    return 0;
}

DWORD GetObjectType(HGDIOBJ object)
{
    if (dzt::regionFromHandle(reinterpret_cast<HRGN>(object)))
        return OBJ_REGION;
    // The same handle value is tried as a region, then as a DC, then as a table object; 0 means
    // that none of them knows it.
    if (DeviceContext* d = table().dc(reinterpret_cast<HDC>(object)))
        return d->kind == dzt::gdi::DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
    GdiObject* o = table().object(object);
    return o ? o->type : 0;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type)
{
    // Answers the handle in the slot without changing the selection or passing on ownership. A
    // region is not among the types, as the clip is kept as a copy without a handle.
    DeviceContext* d = table().dc(dc);
    if (!d)
        return nullptr;
    switch (type) {
    case OBJ_PEN:
        return reinterpret_cast<HGDIOBJ>(d->state.pen);
    case OBJ_BRUSH:
        return reinterpret_cast<HGDIOBJ>(d->state.brush);
    case OBJ_FONT:
        return reinterpret_cast<HGDIOBJ>(d->state.font);
    case OBJ_BITMAP:
        return reinterpret_cast<HGDIOBJ>(d->state.bitmap);
    }
    return nullptr;
}

// Regions.

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    // Corners may come in any order: (10, 5, 2, 9) gives the rectangle 2, 5, 10, 9.
    return dzt::createRegionHandle(dzt::Region(
        RECT { std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom) }));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    if (!points || count < 0 || (fillMode != ALTERNATE && fillMode != WINDING))
        return nullptr;
    dzt::Region region;
    // Fewer than three points enclose nothing; the caller still gets a valid handle, to an empty
    // region.
    if (count >= 3) {
        LONG top = points[0].y, bottom = points[0].y;
        for (int i = 1; i < count; ++i) {
            top = std::min(top, points[i].y);
            bottom = std::max(bottom, points[i].y);
        }
        // One scan line per pixel row, sampled at the row's centre; a pixel is
        // inside when its centre is.
        std::vector<std::pair<double, int>> crossings;
        for (LONG y = top; y < bottom; ++y) {
            const double cy = y + 0.5;
            crossings.clear();
            for (int i = 0; i < count; ++i) {
                const POINT a = points[i];
                const POINT b = points[(i + 1) % count];
                // Corners lie on whole numbers and cy on a half, so no corner is ever hit exactly.
                // Level edges are skipped here, which also keeps the division below from dividing
                // by zero.
                if ((a.y <= cy) == (b.y <= cy))
                    continue;
                const double x = a.x + (cy - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y);
                // The sign is the edge's direction, 1 going down and -1 going up; WINDING sums
                // these from left to right.
                crossings.emplace_back(x, b.y > a.y ? 1 : -1);
            }
            std::sort(crossings.begin(), crossings.end());
            int winding = 0;
            for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
                winding += crossings[i].second;
                // ALTERNATE fills every other gap, starting with the first. WINDING fills while
                // the sum is not zero, so where two loops run the same way and overlap, the sum is
                // 2 and the overlap is filled too.
                const bool inside = fillMode == ALTERNATE ? (i % 2 == 0) : winding != 0;
                if (!inside)
                    continue;
                // The first pixel whose centre is at or right of the crossing. For the triangle
                // (0,0), (4,0), (0,4), row 0 crosses at 0 and 3.5, giving left 0 and right 3, so
                // pixels 0 to 2. Both ends round alike, so neighbouring spans neither overlap nor
                // leave a gap.
                const LONG left = static_cast<LONG>(std::ceil(crossings[i].first - 0.5));
                const LONG right = static_cast<LONG>(std::ceil(crossings[i + 1].first - 0.5));
                if (right > left)
                    region.unite(dzt::Region(RECT { left, y, right, y + 1 }));
            }
        }
    }
    return dzt::createRegionHandle(std::move(region));
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode)
{
    // The destination must already be a region; its old contents are replaced, not combined.
    dzt::Region* d = dzt::regionFromHandle(dest);
    dzt::Region* ra = dzt::regionFromHandle(a);
    if (!d || !ra)
        return ERROR;
    // A copy needs only the first source, so it is settled before b is looked up and b may be
    // null.
    if (mode == RGN_COPY) {
        *d = *ra;
        return regionKind(*d);
    }
    dzt::Region* rb = dzt::regionFromHandle(b);
    if (!rb)
        return ERROR;
    dzt::RegionOp op;
    switch (mode) {
    case RGN_AND:
        op = dzt::RegionOp::And;
        break;
    case RGN_OR:
        op = dzt::RegionOp::Or;
        break;
    case RGN_XOR:
        op = dzt::RegionOp::Xor;
        break;
    case RGN_DIFF:
        op = dzt::RegionOp::Diff;
        break;
    default:
        // An unknown mode leaves the destination as it was.
        return ERROR;
    }
    *d = dzt::Region::combine(*ra, *rb, op);
    return regionKind(*d);
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    dzt::Region* r = dzt::regionFromHandle(region);
    if (!r)
        return ERROR;
    // Moves the region in place. A DC that had it selected keeps its clip where it was.
    r->offset(dx, dy);
    return regionKind(*r);
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    dzt::Region* r = dzt::regionFromHandle(region);
    return r && r->contains(POINT { x, y });
}

BOOL RectInRegion(HRGN region, const RECT* rect)
{
    dzt::Region* r = dzt::regionFromHandle(region);
    return r && rect && r->intersects(*rect);
}

int GetRgnBox(HRGN region, LPRECT rect)
{
    dzt::Region* r = dzt::regionFromHandle(region);
    if (!r || !rect)
        return ERROR;
    *rect = r->bounds();
    // An empty region also gets its bounds written and answers NULLREGION, which is not the ERROR
    // of a bad handle.
    return regionKind(*r);
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    dzt::Region* ra = dzt::regionFromHandle(a);
    dzt::Region* rb = dzt::regionFromHandle(b);
    // Compares the areas' contents, not the handles; a handle that is not a region makes the
    // answer FALSE, even against itself.
    return ra && rb && *ra == *rb;
}
