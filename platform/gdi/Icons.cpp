// Bitmaps, icons and cursors from resource modules and files, and icon objects.
#include "platform/gdi/ImageObjects.h"

#include "platform/core/Utf.h"
#include "platform/gdi/GdiTable.h"
#include "platform/gdi/ImageFile.h"
#include "platform/sys/DebugOutput.h"
#include "platform/sys/File.h"
#include "platform/sys/Path.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/SystemSettings.h"

#include <algorithm>

using dzt::gdi::DecodedImage;
using dzt::gdi::IconObject;
using dzt::gdi::ImageObjects;

namespace {

int displayDepth()
{
    return dzt::win::SystemSettings::instance().bitsPerPixel();
}

// Refusals of damaged resources and files go to the debug output.
template<class T> std::optional<T> orReport(dzt::ErrorOr<T> r)
{
    if (r.isError()) {
        dzt::sys::debugOutput(r.error().toString().view());
        return std::nullopt;
    }
    return r.releaseValue();
}

std::string moduleOrigin(HMODULE module, LPCTSTR name)
{
    return dzt::toUtf8(dzt::module::ModuleTable::instance().path(module).u16string()) + ": "
        + dzt::gdi::resourceOrigin(name);
}

std::shared_ptr<dzt::gdi::Surface> copyOf(const dzt::gdi::Surface& s)
{
    auto out = std::make_shared<dzt::gdi::Surface>(s.width(), s.height());
    for (int y = 0; y < s.height(); ++y)
        std::copy_n(const_cast<dzt::gdi::Surface&>(s).row(y), s.width(), out->row(y));
    return out;
}

HBITMAP bitmapOf(DecodedImage image, int cx, int cy, int bitsPixel, std::string origin)
{
    auto surface
        = dzt::gdi::scaledSurface(image.color, cx ? cx : image.color->width(), cy ? cy : image.color->height());
    return dzt::gdi::bitmapOverSurface(std::move(surface), bitsPixel, std::move(origin));
}

HICON iconOf(DecodedImage image, bool isIcon, int cx, int cy, std::string origin)
{
    IconObject icon;
    icon.isIcon = isIcon;
    const int w = cx ? cx : image.color->width(), h = cy ? cy : image.color->height();
    icon.hotSpot = POINT { image.hotSpot.x * w / std::max(1, image.color->width()),
        image.hotSpot.y * h / std::max(1, image.color->height()) };
    icon.color = dzt::gdi::scaledSurface(image.color, w, h);
    icon.mask = dzt::gdi::scaledSurface(image.mask, w, h);
    icon.alpha = image.alpha;
    icon.bitsPixel = image.bitsPixel;
    icon.origin = std::move(origin);
    return ImageObjects::instance().addIcon(std::move(icon));
}

// The size an icon is made at: the one asked, SM_CXICON with LR_DEFAULTSIZE, else the image's own.
void iconSize(UINT flags, int& cx, int& cy, int& wantX, int& wantY)
{
    const int sx = GetSystemMetrics(SM_CXICON), sy = GetSystemMetrics(SM_CYICON);
    if (cx == 0 && (flags & LR_DEFAULTSIZE))
        cx = sx;
    if (cy == 0 && (flags & LR_DEFAULTSIZE))
        cy = sy;
    wantX = cx ? cx : sx;
    wantY = cy ? cy : sy;
}

HANDLE iconFromFile(const std::u16string& path, bool isIcon, int cx, int cy, UINT flags)
{
    const std::string origin = dzt::toUtf8(path);
    const auto fsPath = dzt::sys::findFsPath(path);
    if (!fsPath)
        return nullptr;
    auto read = dzt::sys::readWholeFile(*fsPath);
    if (!read) {
        dzt::sys::debugOutput(std::string_view(read.error));
        return nullptr;
    }
    auto dir = orReport(dzt::gdi::tryReadIconFile(read.bytes, origin));
    int wantX = 0, wantY = 0;
    iconSize(flags, cx, cy, wantX, wantY);
    const int at = dir ? dzt::gdi::nearestIconEntry(*dir, wantX, wantY) : -1;
    if (at < 0)
        return nullptr;
    const auto& e = dir->entries[at];
    auto image = orReport(dzt::gdi::tryDecodeIconImage(std::string_view(read.bytes).substr(e.offset, e.size), origin));
    if (!image)
        return nullptr;
    image->hotSpot = e.hotSpot;
    return iconOf(std::move(*image), isIcon, cx, cy, origin);
}

HANDLE iconFromModule(HMODULE module, LPCTSTR name, bool isIcon, int cx, int cy, UINT flags)
{
    const std::string origin = moduleOrigin(module, name);
    const std::string_view group = dzt::module::resourceBytes(module, name, isIcon ? RT_GROUP_ICON : RT_GROUP_CURSOR);
    if (group.data() == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    auto dir = orReport(dzt::gdi::tryReadIconGroup(group, !isIcon, origin));
    int wantX = 0, wantY = 0;
    iconSize(flags, cx, cy, wantX, wantY);
    const int at = dir ? dzt::gdi::nearestIconEntry(*dir, wantX, wantY) : -1;
    if (at < 0)
        return nullptr;
    const WORD id = dir->entries[at].id;
    const std::string_view bytes
        = dzt::module::resourceBytes(module, MAKEINTRESOURCE(id), isIcon ? RT_ICON : RT_CURSOR);
    if (bytes.data() == nullptr) {
        dzt::sys::debugOutput(std::string_view(origin + ": image " + std::to_string(id) + " of the group is missing"));
        return nullptr;
    }
    auto image = orReport(
        isIcon ? dzt::gdi::tryDecodeIconImage(bytes, origin) : dzt::gdi::tryDecodeCursorResource(bytes, origin));
    if (!image)
        return nullptr;
    return iconOf(std::move(*image), isIcon, cx, cy, dzt::gdi::resourceOrigin(name));
}

} // namespace

HBITMAP LoadBitmap(HINSTANCE instance, LPCTSTR name)
{
    return reinterpret_cast<HBITMAP>(LoadImage(instance, name, IMAGE_BITMAP, 0, 0, 0));
}

HANDLE LoadImage(HINSTANCE instance, LPCTSTR name, UINT type, int cx, int cy, UINT flags)
{
    if (!name || cx < 0 || cy < 0 || type > IMAGE_CURSOR)
        return nullptr;
    if (flags & LR_LOADFROMFILE) {
        if (IS_INTRESOURCE(name))
            return nullptr;
        const std::u16string path(name);
        if (type != IMAGE_BITMAP)
            return iconFromFile(path, type == IMAGE_ICON, cx, cy, flags);
        dzt::gdi::ImageFailure why {};
        auto image = orReport(dzt::gdi::tryLoadImageFile(path, &why));
        if (!image)
            return nullptr;
        const int depth = (flags & LR_CREATEDIBSECTION) ? image->bitsPixel : displayDepth();
        return bitmapOf(std::move(*image), cx, cy, depth, dzt::toUtf8(path));
    }
    if (!instance)
        return nullptr;
    if (type != IMAGE_BITMAP)
        return iconFromModule(instance, name, type == IMAGE_ICON, cx, cy, flags);
    const std::string_view bytes = dzt::module::resourceBytes(instance, name, RT_BITMAP);
    if (bytes.data() == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    auto image = orReport(dzt::gdi::tryDecodeDib(bytes, moduleOrigin(instance, name)));
    if (!image)
        return nullptr;
    const int depth = (flags & LR_CREATEDIBSECTION) ? image->bitsPixel : displayDepth();
    return bitmapOf(std::move(*image), cx, cy, depth, dzt::gdi::resourceOrigin(name));
}

HICON LoadIcon(HINSTANCE instance, LPCTSTR name)
{
    if (!instance) {
        instance = ImageObjects::instance().systemModule();
        if (!instance)
            return nullptr;
    }
    return reinterpret_cast<HICON>(
        LoadImage(instance, name, IMAGE_ICON, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
}

HICON CreateIconIndirect(PICONINFO info)
{
    if (!info)
        return nullptr;
    auto color = dzt::gdi::bitmapSurface(info->hbmColor);
    auto mask = dzt::gdi::bitmapSurface(info->hbmMask);
    if (!color || !mask)
        return nullptr;
    IconObject icon;
    icon.isIcon = info->fIcon != FALSE;
    icon.hotSpot = POINT { static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot) };
    icon.color = copyOf(*color);
    icon.mask = dzt::gdi::scaledSurface(copyOf(*mask), color->width(), color->height());
    for (int y = 0; y < icon.color->height() && !icon.alpha; ++y)
        for (int x = 0; x < icon.color->width() && !icon.alpha; ++x)
            icon.alpha = (icon.color->pixel(x, y) >> 24) != 0xFF;
    BITMAP bm;
    icon.bitsPixel = GetObject(info->hbmColor, sizeof bm, &bm) ? bm.bmBitsPixel : 32;
    icon.origin = dzt::gdi::bitmapOrigin(info->hbmColor);
    return ImageObjects::instance().addIcon(std::move(icon));
}

HICON CopyIcon(HICON icon)
{
    const IconObject* o = ImageObjects::instance().icon(icon);
    if (!o)
        return nullptr;
    IconObject copy = *o; // the pixels are never changed in place, so they are shared
    return ImageObjects::instance().addIcon(std::move(copy));
}

BOOL GetIconInfo(HICON icon, PICONINFO info)
{
    const IconObject* o = ImageObjects::instance().icon(icon);
    if (!o || !info)
        return FALSE;
    info->fIcon = o->isIcon;
    // An icon's hot spot is its centre.
    const POINT hot = o->isIcon ? POINT { o->color->width() / 2, o->color->height() / 2 } : o->hotSpot;
    info->xHotspot = static_cast<DWORD>(hot.x);
    info->yHotspot = static_cast<DWORD>(hot.y);
    info->hbmColor = dzt::gdi::bitmapOverSurface(copyOf(*o->color), o->bitsPixel, o->origin);
    info->hbmMask = dzt::gdi::bitmapOverSurface(copyOf(*o->mask), 1, o->origin);
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon)
{
    return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH flicker, UINT flags)
{
    const IconObject* o = ImageObjects::instance().icon(icon);
    if (!o || !dzt::gdi::GdiTable::instance().dc(dc) || !(flags & DI_NORMAL))
        return FALSE;
    if (cx == 0)
        cx = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : o->color->width();
    if (cy == 0)
        cy = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : o->color->height();
    const RECT to { x, y, x + cx, y + cy };
    const RECT from { 0, 0, o->color->width(), o->color->height() };
    if (flicker)
        FillRect(dc, &to, flicker);
    dzt::gdi::Picture picture { o->color.get(), o->mask.get(), o->origin };
    dzt::gdi::PictureMode mode = dzt::gdi::PictureMode::Masked;
    if ((flags & DI_NORMAL) == DI_MASK)
        mode = dzt::gdi::PictureMode::MaskOnly;
    else if ((flags & DI_NORMAL) == DI_IMAGE)
        mode = o->alpha ? dzt::gdi::PictureMode::Alpha : dzt::gdi::PictureMode::Copy;
    else if (o->alpha)
        mode = dzt::gdi::PictureMode::Alpha;
    if (mode == dzt::gdi::PictureMode::Alpha)
        picture.mask = nullptr; // alpha decides alone
    return dzt::gdi::drawPicture(dc, picture, to, from, mode, 0, "DrawIconEx") ? TRUE : FALSE;
}

BOOL DestroyIcon(HICON icon)
{
    return ImageObjects::instance().removeIcon(icon) ? TRUE : FALSE;
}
