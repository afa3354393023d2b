#include "platform/gdi/Gdiplus.h"

#include "platform/core/Utf.h"
#include "platform/gdi/GdiTable.h"
#include "platform/gdi/ImageFile.h"
#include "platform/gdi/ImageObjects.h"

namespace Gdiplus {

const char* statusName(Status status)
{
    switch (status) {
    case Ok:
        return "Ok";
    case GenericError:
        return "GenericError";
    case InvalidParameter:
        return "InvalidParameter";
    case OutOfMemory:
        return "OutOfMemory";
    case NotImplemented:
        return "NotImplemented";
    case FileNotFound:
        return "FileNotFound";
    case UnknownImageFormat:
        return "UnknownImageFormat";
    }
    return "GenericError";
}

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput*)
{
    if (!token || !input)
        return InvalidParameter;
    *token = 1;
    return Ok;
}

void GdiplusShutdown(ULONG_PTR) { }

Image::Image(const WCHAR* fileName, BOOL)
{
    if (!fileName) {
        m_status = InvalidParameter;
        return;
    }
    m_origin = dzt::toUtf8(std::u16string_view(fileName));
    dzt::gdi::ImageFailure why {};
    auto image = dzt::gdi::tryLoadImageFile(std::u16string_view(fileName), &why);
    if (!image.isError()) {
        m_pixels = image.releaseValue().color;
        return;
    }
    switch (why) {
    case dzt::gdi::ImageFailure::InvalidName:
        m_status = InvalidParameter;
        break;
    case dzt::gdi::ImageFailure::FileNotFound:
        m_status = FileNotFound;
        break;
    case dzt::gdi::ImageFailure::OutOfMemory:
        m_status = OutOfMemory;
        break;
    default:
        m_status = UnknownImageFormat;
        break;
    }
}

Image::~Image() = default;

UINT Image::GetWidth() const
{
    return m_pixels ? static_cast<UINT>(m_pixels->width()) : 0;
}

UINT Image::GetHeight() const
{
    return m_pixels ? static_cast<UINT>(m_pixels->height()) : 0;
}

Graphics::Graphics(HDC dc)
    : m_dc(dc)
{
    if (!dzt::gdi::GdiTable::instance().dc(dc))
        m_status = InvalidParameter;
}

Graphics::~Graphics() = default;

Status Graphics::draw(Image* image, const RECT& to, const RECT& from)
{
    if (!image || !image->m_pixels)
        return m_status = InvalidParameter;
    dzt::gdi::Picture picture { image->m_pixels.get(), nullptr, image->m_origin };
    const bool ok
        = dzt::gdi::drawPicture(m_dc, picture, to, from, dzt::gdi::PictureMode::Alpha, 0, "Graphics::DrawImage");
    return m_status = ok ? Ok : InvalidParameter;
}

Status Graphics::DrawImage(Image* image, INT x, INT y)
{
    if (!image)
        return m_status = InvalidParameter;
    const INT w = static_cast<INT>(image->GetWidth()), h = static_cast<INT>(image->GetHeight());
    return draw(image, RECT { x, y, x + w, y + h }, RECT { 0, 0, w, h });
}

Status Graphics::DrawImage(Image* image, const Rect& dest, INT srcX, INT srcY, INT srcWidth, INT srcHeight,
    Unit srcUnit, const void*, void*, void*)
{
    if (srcUnit != UnitPixel)
        return m_status = NotImplemented;
    return draw(image, RECT { dest.X, dest.Y, dest.X + dest.Width, dest.Y + dest.Height },
        RECT { srcX, srcY, srcX + srcWidth, srcY + srcHeight });
}

} // namespace Gdiplus
