/*
 * Keeps one bitmap handle together with its depth, an alpha flag and an optional key colour. Load
 * and Create both empty the object first, then wrap a surface in a new bitmap; the size and pixel
 * getters go back from the handle to that surface. Drawing picks one of three modes from the key
 * colour and the alpha flag and hands the surface to drawPicture. GetDC creates a memory DC on
 * first use and counts its users, so Destroy and Detach must take the bitmap out of that DC before
 * they let go of it.
 */
#include "platform/gdi/CImage.h"

#include "platform/core/Utf.h"
#include "platform/gdi/ImageFile.h"
#include "platform/gdi/ImageObjects.h"

#include <new>

CImage::~CImage()
{
    Destroy();
}

HRESULT CImage::Load(LPCTSTR fileName)
{
    // Emptying comes before the name check, so a null name also discards the old image.
    Destroy();
    if (!fileName)
        return E_FAIL;
    auto image = dzt::gdi::tryLoadImageFile(std::u16string_view(fileName));
    if (image.isError())
        return E_FAIL;
    auto decoded = image.releaseValue();
    m_bitsPixel = decoded.bitsPixel;
    m_alpha = decoded.alpha;
    m_bitmap = dzt::gdi::bitmapOverSurface(decoded.color, m_bitsPixel, dzt::toUtf8(std::u16string_view(fileName)));
    return m_bitmap ? S_OK : E_FAIL;
}

BOOL CImage::Create(int width, int height, int bitsPerPixel, DWORD flags)
{
    Destroy();
    // A negative height is taken by its size alone: -20 makes 20 rows.
    const int h = height < 0 ? -height : height;
    if (width < 1 || h < 1 || width > dzt::gdi::kMaxSurfaceSide || h > dzt::gdi::kMaxSurfaceSide
        || (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24
            && bitsPerPixel != 32))
        return FALSE;
    std::shared_ptr<dzt::gdi::Surface> surface;
    try {
        surface = std::make_shared<dzt::gdi::Surface>(width, h);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    // The alpha flag is ignored unless the depth is 32.
    m_alpha = (flags & createAlphaChannel) && bitsPerPixel == 32;
    // An image without alpha needs 0xFF in the top byte of its pixels, or they would count as
    // transparent.
    if (!m_alpha) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < width; ++x)
                surface->setPixel(x, y, 0xFF000000u);
    }
    m_bitsPixel = bitsPerPixel;
    m_bitmap = dzt::gdi::bitmapOverSurface(std::move(surface), bitsPerPixel, std::string());
    return m_bitmap ? TRUE : FALSE;
}

void CImage::Destroy()
{
    if (m_dc) {
        // The bitmap is deselected before the DC and then the bitmap are deleted. The key colour
        // is not reset here, so it carries over to the next image.
        SelectObject(m_dc, m_previous);
        DeleteDC(m_dc);
        m_dc = nullptr;
        m_dcCount = 0;
    }
    if (m_bitmap)
        DeleteObject(m_bitmap);
    m_bitmap = nullptr;
    m_bitsPixel = 0;
    m_alpha = false;
}

int CImage::GetWidth() const
{
    auto s = dzt::gdi::bitmapSurface(m_bitmap);
    return s ? s->width() : 0;
}

int CImage::GetHeight() const
{
    auto s = dzt::gdi::bitmapSurface(m_bitmap);
    return s ? s->height() : 0;
}

COLORREF CImage::GetPixel(int x, int y) const
{
    auto s = dzt::gdi::bitmapSurface(m_bitmap);
    if (!s || x < 0 || y < 0 || x >= s->width() || y >= s->height())
        return CLR_INVALID;
    return dzt::gdi::unpremultipliedColor(s->pixel(x, y));
}

HDC CImage::GetDC() const
{
    if (!m_bitmap)
        return nullptr;
    // Later calls share the first DC; each one adds to the count that ReleaseDC takes down.
    if (!m_dc) {
        m_dc = CreateCompatibleDC(nullptr);
        m_previous = SelectObject(m_dc, m_bitmap);
    }
    ++m_dcCount;
    return m_dc;
}

void CImage::ReleaseDC() const
{
    // After two GetDC calls the first release lowers the count to 1 and returns; the second
    // reaches 0 and deletes the DC.
    if (!m_dc || --m_dcCount > 0)
        return;
    SelectObject(m_dc, m_previous);
    DeleteDC(m_dc);
    m_dc = nullptr;
}

BOOL CImage::Draw(HDC dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight) const
{
    auto s = dzt::gdi::bitmapSurface(m_bitmap);
    if (!s)
        return FALSE;
    using dzt::gdi::PictureMode;
    // A key colour wins over alpha: an image with both is drawn keyed.
    const PictureMode mode = m_transparent != CLR_INVALID ? PictureMode::Key
        : m_alpha                                         ? PictureMode::Alpha
                                                          : PictureMode::Copy;
    dzt::gdi::Picture picture { s.get(), nullptr, dzt::gdi::bitmapOrigin(m_bitmap) };
    // Sizes become right and bottom edges: x 10 with width 5 spans 10 to 15.
    return dzt::gdi::drawPicture(dc, picture, RECT { x, y, x + width, y + height },
               RECT { srcX, srcY, srcX + srcWidth, srcY + srcHeight }, mode, m_transparent, "CImage::Draw")
        ? TRUE
        : FALSE;
}

BOOL CImage::Draw(HDC dc, const RECT& dest, const RECT& src) const
{
    return Draw(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, src.left, src.top,
        src.right - src.left, src.bottom - src.top);
}

BOOL CImage::Draw(HDC dc, const RECT& dest) const
{
    return Draw(dc, dest, RECT { 0, 0, GetWidth(), GetHeight() });
}

BOOL CImage::Draw(HDC dc, int x, int y) const
{
    return Draw(dc, x, y, GetWidth(), GetHeight(), 0, 0, GetWidth(), GetHeight());
}

BOOL CImage::TransparentBlt(HDC dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
    int srcHeight, UINT transparent) const
{
    auto s = dzt::gdi::bitmapSurface(m_bitmap);
    // A colour passed in goes before the one set on the image.
    const COLORREF key = transparent != CLR_INVALID ? transparent : m_transparent;
    if (!s)
        return FALSE;
    dzt::gdi::Picture picture { s.get(), nullptr, dzt::gdi::bitmapOrigin(m_bitmap) };
    const RECT to { x, y, x + width, y + height }, from { srcX, srcY, srcX + srcWidth, srcY + srcHeight };
    // Without a key colour nothing is left out.
    const auto mode = key == CLR_INVALID ? dzt::gdi::PictureMode::Copy : dzt::gdi::PictureMode::Key;
    return dzt::gdi::drawPicture(dc, picture, to, from, mode, key, "CImage::TransparentBlt") ? TRUE : FALSE;
}

BOOL CImage::TransparentBlt(HDC dc, const RECT& dest, UINT transparent) const
{
    return TransparentBlt(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, 0, 0, GetWidth(),
        GetHeight(), transparent);
}

COLORREF CImage::SetTransparentColor(COLORREF color)
{
    const COLORREF old = m_transparent;
    // The top byte is dropped, so 0xFF102030 is kept as 0x102030. CLR_INVALID has to skip the
    // mask, or it would turn into white.
    m_transparent = color == CLR_INVALID ? CLR_INVALID : (color & 0xFFFFFF);
    return old;
}

HBITMAP CImage::Detach()
{
    // The caller must receive a bitmap that is no longer selected in this object's DC.
    if (m_dc) {
        SelectObject(m_dc, m_previous);
        DeleteDC(m_dc);
        m_dc = nullptr;
        m_dcCount = 0;
    }
    HBITMAP b = m_bitmap;
    m_bitmap = nullptr;
    m_bitsPixel = 0;
    m_alpha = false;
    return b;
}
