/*
 * Draws etched lines, etched frames, bitmaps and icons on a device context the caller owns. The
 * etched pieces are filled with system colour brushes, which belong to the system and are not
 * deleted here. The image functions clip between SaveDC and RestoreDC, so the caller's clip region
 * comes back as it was.
 */
#include "platform/controls/ControlPainting.h"

#include "platform/gdi/ImageObjects.h"
#include "platform/gdi/WinGdi.h"
#include "platform/win/SystemSettings.h"

namespace dzt::controls {

void etchedLine(HDC dc, const RECT& r, bool horizontal)
{
    RECT first = r, second = r;
    if (horizontal) {
        first.bottom = first.top + 1;
        second.top = first.bottom;
        second.bottom = second.top + 1;
    } else {
        first.right = first.left + 1;
        second.left = first.right;
        second.right = second.left + 1;
    }
    FillRect(dc, &first, GetSysColorBrush(COLOR_3DSHADOW));
    FillRect(dc, &second, GetSysColorBrush(COLOR_3DHILIGHT));
}

void etchedFrame(HDC dc, const RECT& r)
{
    RECT outer { r.left, r.top, r.right - 1, r.bottom - 1 };
    RECT inner { r.left + 1, r.top + 1, r.right, r.bottom };
    // The two frames cross near the top-right and bottom-left corners; the shadow is drawn last
    // and stays unbroken there.
    FrameRect(dc, &inner, GetSysColorBrush(COLOR_3DHILIGHT));
    FrameRect(dc, &outer, GetSysColorBrush(COLOR_3DSHADOW));
}

void drawBitmap(HDC dc, HBITMAP bitmap, const RECT& r, bool centred)
{
    BITMAP info;
    // Leaving before the memory DC is made means there is nothing to release.
    if (!GetObject(bitmap, sizeof info, &info))
        return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, bitmap);
    int x = r.left, y = r.top;
    if (centred) {
        // An image larger than the rectangle gets a negative offset: 30 pixels in 20 start at -5,
        // and the clip cuts both sides alike.
        x += (r.right - r.left - info.bmWidth) / 2;
        y += (r.bottom - r.top - info.bmHeight) / 2;
    }
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    BitBlt(dc, x, y, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    RestoreDC(dc, saved);
    // The bitmap must leave the memory DC before that is deleted, or it stays bound to it.
    SelectObject(source, old);
    DeleteDC(source);
}

void drawIcon(HDC dc, HICON icon, const RECT& r, bool centred)
{
    const dzt::gdi::IconObject* o = dzt::gdi::ImageObjects::instance().icon(icon);
    if (!o)
        return;
    const int w = o->color->width(), h = o->color->height();
    int x = r.left, y = r.top;
    if (centred) {
        x += (r.right - r.left - w) / 2;
        y += (r.bottom - r.top - h) / 2;
    }
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    DrawIconEx(dc, x, y, icon, w, h, 0, nullptr, DI_NORMAL);
    RestoreDC(dc, saved);
}

} // namespace dzt::controls
