/*
 * Implements device contexts as table entries that hold a DcState, a stack of saved states and a
 * log of calls. A handle is looked up through dcOf, and a stale one yields the call's failure
 * value. Setters go through change or setOrigin, which swap one field and record the call; getters
 * read the same field through ask or getPoint. Clip regions are kept in device coordinates,
 * relative to the DC's own origin, while rectangles and positions arrive in logical ones. SaveDC
 * copies the whole state and RestoreDC brings it back, with the selected bitmap handled apart.
 */
#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/GdiTable.h"
#include "platform/win/SystemSettings.h"

using dzt::gdi::DcState;
using dzt::gdi::DeviceContext;
using dzt::gdi::GdiTable;
using dzt::gdi::record;

namespace {

DeviceContext* dcOf(HDC dc)
{
    return GdiTable::instance().dc(dc);
}

std::string pointText(POINT p)
{
    return std::to_string(p.x) + ", " + std::to_string(p.y);
}

// Shared body of the simple setters: the field comes in as a member pointer, the old value goes
// out. Range checks belong to the callers, since any value given here is stored.
template<class T> T change(HDC dc, T DcState::*field, T value, T failure, const char* name)
{
    DeviceContext* d = dcOf(dc);
    if (!d)
        return failure;
    const T previous = d->state.*field;
    d->state.*field = value;
    // Decided at compile time by the field's type, so a colour is logged through colorText and
    // other values as plain numbers.
    if constexpr (std::is_same_v<T, COLORREF>)
        record(*d, std::string(name) + " " + dzt::gdi::colorText(value));
    else
        record(*d, std::string(name) + " " + std::to_string(value));
    return previous;
}

template<class T> T ask(HDC dc, T DcState::*field, T failure)
{
    DeviceContext* d = dcOf(dc);
    return d ? d->state.*field : failure;
}

// Classifies what can really be drawn on, not just the clip that was set: a one-rectangle clip
// lying wholly outside the drawable area gives NULLREGION.
int clipKind(const DeviceContext& d)
{
    const dzt::Region r = dzt::gdi::drawableRegion(d);
    if (r.isEmpty())
        return NULLREGION;
    return r.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The clip as it is, or the whole device when there is none.
dzt::Region currentClip(const DeviceContext& d)
{
    if (d.state.clip)
        return *d.state.clip;
    // The visible region is counted from the surface's corner. Subtracting the DC's origin brings
    // it into the coordinates the clip uses, so the two can be combined.
    dzt::Region all = d.visible;
    all.offset(-d.origin.x, -d.origin.y);
    return all;
}

} // namespace

namespace dzt::gdi {

// Fields without a stock object take the defaults of DcState; pen, brush and font are then filled
// in, so a new DC has something selected for each.
void initDcState(DcState& s)
{
    s = DcState {};
    s.pen = reinterpret_cast<HPEN>(stockObject(BLACK_PEN));
    s.brush = reinterpret_cast<HBRUSH>(stockObject(WHITE_BRUSH));
    s.font = reinterpret_cast<HFONT>(stockObject(SYSTEM_FONT));
}

bool setRecording(HDC dc, bool on)
{
    DeviceContext* d = dcOf(dc);
    if (!d)
        return false;
    d->recording = on;
    // Stopping leaves the log alone, so the lines can still be fetched afterwards.
    if (on)
        d->log.clear();
    return true;
}

std::vector<std::string> recordedCalls(HDC dc)
{
    DeviceContext* d = dcOf(dc);
    // Hands out a copy, which later calls on the DC do not change.
    return d ? d->log : std::vector<std::string> {};
}

bool recordNote(HDC dc, const std::string& line)
{
    DeviceContext* d = dcOf(dc);
    if (!d)
        return false;
    record(*d, line);
    return true;
}

ErrorOr<void> writePng(HDC dc, const std::string& path)
{
    DeviceContext* d = dcOf(dc);
    if (!d || !d->surface)
        return Error(CString("no such device context"), path, 0);
    return d->surface->writePng(path);
}

} // namespace dzt::gdi

HDC CreateCompatibleDC(HDC dc)
{
    // A null handle is accepted and means no reference DC; a stale one is refused.
    if (dc && !dcOf(dc))
        return nullptr;
    auto d = std::make_unique<DeviceContext>();
    d->kind = dzt::gdi::DcKind::Memory;
    dzt::gdi::initDcState(d->state);
    HDC handle = GdiTable::instance().addDc(std::move(d));
    // Every memory DC starts on its own 1 x 1 monochrome bitmap.
    HBITMAP mono = CreateBitmap(1, 1, 1, 1, nullptr);
    // SelectObject works on the handle, so the DC has to be in the table first. The entry is
    // looked up again afterwards because the local pointer was moved away.
    SelectObject(handle, mono);
    dcOf(handle)->ownBitmap = mono;
    return handle;
}

BOOL DeleteDC(HDC dc)
{
    DeviceContext* d = dcOf(dc);
    if (!d)
        return FALSE;
    // Read before removeDc, since the entry must not be touched once it has left the table.
    const HBITMAP own = d->ownBitmap;
    GdiTable::instance().removeDc(dc);
    // The DC's own first bitmap goes with it; one the caller selected stays the caller's.
    if (own && !GdiTable::instance().isSelected(reinterpret_cast<HGDIOBJ>(own)))
        DeleteObject(own);
    return TRUE;
}

int SaveDC(HDC dc)
{
    DeviceContext* d = dcOf(dc);
    if (!d)
        return 0;
    // Pushed before the depth is taken, so the first save answers 1, the level RestoreDC accepts
    // for it.
    d->saved.push_back(d->state);
    record(*d, "SaveDC " + std::to_string(d->saved.size()));
    return static_cast<int>(d->saved.size());
}

BOOL RestoreDC(HDC dc, int savedDC)
{
    DeviceContext* d = dcOf(dc);
    if (!d)
        return FALSE;
    const int depth = static_cast<int>(d->saved.size());
    // Negative values count back from the newest save: with three saved, -1 gives level 3 and -3
    // gives level 1. Zero and levels outside the stack fail without changing anything.
    const int level = savedDC < 0 ? depth + 1 + savedDC : savedDC;
    if (savedDC == 0 || level < 1 || level > depth)
        return FALSE;
    DcState state = d->saved[level - 1];
    // Drops the restored level and those above it: restoring level 2 of 3 leaves one saved state.
    d->saved.resize(level - 1);
    // The bitmap comes back through SelectObject so the surface follows it.
    const HBITMAP bitmap = state.bitmap;
    // The current bitmap stays in the state until SelectObject runs, so that call sees what is
    // really selected and can exchange it.
    state.bitmap = d->state.bitmap;
    d->state = state;
    if (bitmap != d->state.bitmap)
        SelectObject(dc, bitmap);
    record(*d, "RestoreDC " + std::to_string(level));
    return TRUE;
}

int GetDeviceCaps(HDC dc, int index)
{
    DeviceContext* d = dcOf(dc);
    if (!d)
        return 0;
    switch (index) {
    case BITSPIXEL:
        // A memory DC is as deep as its selected bitmap, with 1 as the fallback when the bitmap
        // can't be read; other kinds report the system's depth.
        if (d->kind == dzt::gdi::DcKind::Memory) {
            BITMAP bm;
            return GetObject(d->state.bitmap, sizeof(bm), &bm) ? bm.bmBitsPixel : 1;
        }
        return dzt::win::SystemSettings::instance().bitsPerPixel();
    case PLANES:
        return 1;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    case HORZRES:
        // A screen DC answers the screen's size, other kinds the size of the surface they draw on,
        // or 0 without one.
        return d->kind == dzt::gdi::DcKind::Screen ? GetSystemMetrics(SM_CXSCREEN)
                                                   : (d->surface ? d->surface->width() : 0);
    case VERTRES:
        return d->kind == dzt::gdi::DcKind::Screen ? GetSystemMetrics(SM_CYSCREEN)
                                                   : (d->surface ? d->surface->height() : 0);
    }
    return 0;
}

COLORREF SetTextColor(HDC dc, COLORREF c)
{
    return change(dc, &DcState::textColor, c, CLR_INVALID, "SetTextColor");
}
COLORREF GetTextColor(HDC dc)
{
    return ask(dc, &DcState::textColor, CLR_INVALID);
}
COLORREF SetBkColor(HDC dc, COLORREF c)
{
    return change(dc, &DcState::bkColor, c, CLR_INVALID, "SetBkColor");
}
COLORREF GetBkColor(HDC dc)
{
    return ask(dc, &DcState::bkColor, CLR_INVALID);
}

int SetBkMode(HDC dc, int mode)
{
    // An unknown mode answers 0 and leaves the state and the log untouched.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return change(dc, &DcState::bkMode, mode, 0, "SetBkMode");
}
int GetBkMode(HDC dc)
{
    return ask(dc, &DcState::bkMode, 0);
}
UINT SetTextAlign(HDC dc, UINT align)
{
    // Failure is GDI_ERROR, because 0 is a valid alignment (left and top).
    return change(dc, &DcState::textAlign, align, GDI_ERROR, "SetTextAlign");
}
UINT GetTextAlign(HDC dc)
{
    return ask(dc, &DcState::textAlign, GDI_ERROR);
}

int SetROP2(HDC dc, int mode)
{
    // Valid modes start at 1, so the 0 returned for a bad mode or DC can't be mistaken for a
    // previous mode.
    if (mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    return change(dc, &DcState::rop2, mode, 0, "SetROP2");
}
int GetROP2(HDC dc)
{
    return ask(dc, &DcState::rop2, 0);
}

int SetStretchBltMode(HDC dc, int mode)
{
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return change(dc, &DcState::stretchMode, mode, 0, "SetStretchBltMode");
}
int GetStretchBltMode(HDC dc)
{
    return ask(dc, &DcState::stretchMode, 0);
}

// Only the text mapping exists.
int SetMapMode(HDC dc, int mode)
{
    // Nothing is stored: MM_TEXT is both the sole mode accepted and the previous one answered.
    return dcOf(dc) && mode == MM_TEXT ? MM_TEXT : 0;
}
int GetMapMode(HDC dc)
{
    return dcOf(dc) ? MM_TEXT : 0;
}

namespace {

BOOL setOrigin(HDC dc, POINT DcState::*field, POINT value, LPPOINT old, const char* name)
{
    DeviceContext* d = dcOf(dc);
    if (!d)
        return FALSE;
    // The old point is written out before the field is overwritten; the pointer may be null.
    if (old)
        *old = d->state.*field;
    d->state.*field = value;
    record(*d, std::string(name) + " " + pointText(value));
    return TRUE;
}

BOOL getPoint(HDC dc, POINT DcState::*field, LPPOINT out)
{
    DeviceContext* d = dcOf(dc);
    if (!d || !out)
        return FALSE;
    *out = d->state.*field;
    return TRUE;
}

} // namespace

BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT old)
{
    return setOrigin(dc, &DcState::viewportOrg, POINT { x, y }, old, "SetViewportOrgEx");
}

BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT old)
{
    DeviceContext* d = dcOf(dc);
    if (!d)
        return FALSE;
    const POINT p = d->state.viewportOrg;
    // Turned into an absolute origin and logged as such: 5, 5 moved by 3, -2 is recorded as
    // SetViewportOrgEx 8, 3.
    return setOrigin(dc, &DcState::viewportOrg, POINT { p.x + dx, p.y + dy }, old, "SetViewportOrgEx");
}

BOOL GetViewportOrgEx(HDC dc, LPPOINT org)
{
    return getPoint(dc, &DcState::viewportOrg, org);
}

BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT old)
{
    return setOrigin(dc, &DcState::windowOrg, POINT { x, y }, old, "SetWindowOrgEx");
}

BOOL GetWindowOrgEx(HDC dc, LPPOINT org)
{
    return getPoint(dc, &DcState::windowOrg, org);
}

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT old)
{
    DeviceContext* d = dcOf(dc);
    if (!d)
        return FALSE;
    if (old)
        *old = d->state.position;
    d->state.position = POINT { x, y };
    // The position is stored in logical coordinates, so a later change of origin moves where it
    // lands; the log gets the device point.
    record(*d, "MoveToEx " + pointText(dzt::gdi::toDevice(*d, x, y)));
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, LPPOINT pos)
{
    return getPoint(dc, &DcState::position, pos);
}

// Clipping.

int ExtSelectClipRgn(HDC dc, HRGN region, int mode)
{
    DeviceContext* d = dcOf(dc);
    if (!d)
        return ERROR;
    // The region is used as it is, in device coordinates, unlike the rectangles of
    // IntersectClipRect, which are mapped first.
    const dzt::Region* r = dzt::regionFromHandle(region);
    if (!r) {
        // Only RGN_COPY takes a null region: it removes the clip.
        if (region || mode != RGN_COPY)
            return ERROR;
        d->state.clip.reset();
        record(*d, "SelectClipRgn none");
        return clipKind(*d);
    }
    dzt::Region next;
    switch (mode) {
    case RGN_COPY:
        // Copying an empty region leaves a clip that lets nothing through, which differs from
        // having no clip.
        next = *r;
        break;
    case RGN_AND:
        // Without a clip the combining modes start from the whole visible area.
        next = dzt::Region::combine(currentClip(*d), *r, dzt::RegionOp::And);
        break;
    case RGN_OR:
        next = dzt::Region::combine(currentClip(*d), *r, dzt::RegionOp::Or);
        break;
    case RGN_XOR:
        next = dzt::Region::combine(currentClip(*d), *r, dzt::RegionOp::Xor);
        break;
    case RGN_DIFF:
        next = dzt::Region::combine(currentClip(*d), *r, dzt::RegionOp::Diff);
        break;
    default:
        return ERROR;
    }
    d->state.clip = std::move(next);
    record(*d, "SelectClipRgn " + dzt::gdi::rectText(d->state.clip->bounds()));
    return clipKind(*d);
}

int SelectClipRgn(HDC dc, HRGN region)
{
    return ExtSelectClipRgn(dc, region, RGN_COPY);
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    DeviceContext* d = dcOf(dc);
    if (!d)
        return ERROR;
    // Mapped with the origins in force now; changing them later does not move the clip.
    const RECT r = dzt::gdi::toDevice(*d, RECT { left, top, right, bottom });
    d->state.clip = dzt::Region::combine(currentClip(*d), dzt::Region(r), dzt::RegionOp::And);
    record(*d, "IntersectClipRect " + dzt::gdi::rectText(r));
    return clipKind(*d);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom)
{
    DeviceContext* d = dcOf(dc);
    if (!d)
        return ERROR;
    const RECT r = dzt::gdi::toDevice(*d, RECT { left, top, right, bottom });
    // With no clip set, this leaves the visible area minus the rectangle.
    d->state.clip = dzt::Region::combine(currentClip(*d), dzt::Region(r), dzt::RegionOp::Diff);
    record(*d, "ExcludeClipRect " + dzt::gdi::rectText(r));
    return clipKind(*d);
}

int GetClipBox(HDC dc, LPRECT rect)
{
    DeviceContext* d = dcOf(dc);
    if (!d || !rect)
        return ERROR;
    RECT box = dzt::gdi::drawableRegion(*d).bounds();
    // From surface to device coordinates first; the next step adds the window origin and subtracts
    // the viewport origin. With a viewport origin of 10, device x 10 comes back as 0.
    OffsetRect(&box, -d->origin.x, -d->origin.y);
    // Back to logical coordinates.
    OffsetRect(&box, d->state.windowOrg.x - d->state.viewportOrg.x, d->state.windowOrg.y - d->state.viewportOrg.y);
    *rect = box;
    return clipKind(*d);
}

int GetClipRgn(HDC dc, HRGN region)
{
    DeviceContext* d = dcOf(dc);
    dzt::Region* r = dzt::regionFromHandle(region);
    if (!d || !r)
        return -1;
    // Answers 0 when no clip is set and leaves the caller's region as it was; -1 stands for a bad
    // handle.
    if (!d->state.clip)
        return 0;
    *r = *d->state.clip;
    return 1;
}
