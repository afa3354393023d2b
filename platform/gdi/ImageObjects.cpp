/*
 * Stores icons and image lists in two maps behind opaque handles and draws pictures into a DC with
 * the ordinary blit calls. To draw, a picture's pixels are wrapped in a temporary bitmap and
 * memory DC, the blits for the mode run with recording off, and one line for the whole picture is
 * recorded afterwards. The bitmap helpers put shared pixels into the GDI table and read them back.
 * Cursor loading and the system resource module are tied in here as well.
 */
#include "platform/gdi/ImageObjects.h"

#include "platform/core/Utf.h"
#include "platform/gdi/GdiTable.h"
#include "platform/module/ModuleTable.h"
#include "platform/win/Cursors.h"

namespace dzt::gdi {

namespace {

// Created on the first call of instance() and kept from then on.
ImageObjects* g_objects = nullptr;

// The platform's resource module lies beside its library.
constexpr const char* kSystemModuleName = "dztplatform.res";

HCURSOR loadModuleCursor(HINSTANCE instance, LPCTSTR name)
{
    // Zero width and height together with LR_DEFAULTSIZE ask for the system's cursor size.
    return reinterpret_cast<HCURSOR>(LoadImage(instance, name, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
}

class GdiCursorLoader : public win::ModuleCursorLoader {
public:
    HCURSOR load(HINSTANCE instance, LPCTSTR name) override { return loadModuleCursor(instance, name); }
};

// Lives as long as the process, since the window system is handed its address.
GdiCursorLoader g_cursorLoader;

// A memory DC over a picture's pixels for the blits, gone with it.
class SurfaceDc {
public:
    // Without a surface the DC stays null, which drawPicture takes as "no mask".
    explicit SurfaceDc(const Surface* surface)
    {
        if (!surface)
            return;
        // The bitmap shares the pixels; nothing writes to them through this DC.
        m_bitmap = bitmapOverSurface(
            std::shared_ptr<Surface>(const_cast<Surface*>(surface), [](Surface*) {}), 32, std::string());
        m_dc = CreateCompatibleDC(nullptr);
        m_previous = SelectObject(m_dc, m_bitmap);
    }
    ~SurfaceDc()
    {
        if (!m_dc)
            return;
        // The bitmap is taken out of the DC before it is deleted, and the DC goes last.
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    // A copy would delete the same bitmap and DC twice.
    SurfaceDc(const SurfaceDc&) = delete;
    SurfaceDc& operator=(const SurfaceDc&) = delete;
    HDC dc() const { return m_dc; }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
};

} // namespace

void installImageLoaders()
{
    win::installModuleCursorLoader(&g_cursorLoader);
}

ImageObjects& ImageObjects::instance()
{
    if (!g_objects)
        g_objects = new ImageObjects;
    return *g_objects;
}

void ImageObjects::resetForTests()
{
    // m_nextKey runs on, so a handle kept from an earlier test does not match a new object.
    ImageObjects& o = instance();
    o.m_icons.clear();
    o.m_lists.clear();
    o.m_system = nullptr;
    installImageLoaders();
}

HICON ImageObjects::addIcon(IconObject icon)
{
    const std::uintptr_t key = m_nextKey;
    // Icons and lists draw from the same counter, so a handle of one kind never finds an object of
    // the other.
    m_nextKey += 4;
    // The object sits on the heap, so pointers given out by icon() survive later additions and end
    // with removeIcon or a reset.
    m_icons[key] = std::make_unique<IconObject>(std::move(icon));
    return handleFromKey<HICON>(key);
}

IconObject* ImageObjects::icon(HICON handle)
{
    auto it = m_icons.find(keyFromHandle(handle));
    return it == m_icons.end() ? nullptr : it->second.get();
}

bool ImageObjects::removeIcon(HICON handle)
{
    return m_icons.erase(keyFromHandle(handle)) > 0;
}

HIMAGELIST ImageObjects::addList(ImageListObject list)
{
    const std::uintptr_t key = m_nextKey;
    m_nextKey += 4;
    m_lists[key] = std::make_unique<ImageListObject>(std::move(list));
    return handleFromKey<HIMAGELIST>(key);
}

ImageListObject* ImageObjects::list(HIMAGELIST handle)
{
    auto it = m_lists.find(keyFromHandle(handle));
    return it == m_lists.end() ? nullptr : it->second.get();
}

bool ImageObjects::removeList(HIMAGELIST handle)
{
    return m_lists.erase(keyFromHandle(handle)) > 0;
}

HMODULE ImageObjects::systemModule()
{
    auto& modules = module::ModuleTable::instance();
    // The cached handle is checked each time, as the module may have been unloaded since.
    if (m_system && modules.isLoaded(m_system))
        return m_system;
    m_system = nullptr;
    // Finds the platform's own module through the address of one of its functions, so the resource
    // file is looked for beside it and not in the working directory.
    HMODULE platform = modules.moduleOfAddress(reinterpret_cast<const void*>(&LoadIcon));
    if (!platform)
        return nullptr;
    const auto path = modules.path(platform).parent_path() / kSystemModuleName;
    // Loaded as data, for its resources alone. A failed load leaves null behind, so the next call
    // tries again.
    m_system = LoadLibraryEx(fromUtf8(path.string()).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    return m_system;
}

bool drawPicture(
    HDC dc, const Picture& picture, const RECT& to, const RECT& from, PictureMode mode, COLORREF key, const char* call)
{
    DeviceContext* d = GdiTable::instance().dc(dc);
    if (!d || !picture.color)
        return false;
    // The blits below are calls that would record lines of their own; the old setting is put back,
    // not simply switched on.
    const bool wasRecording = d->recording;
    d->recording = false;
    const int w = to.right - to.left, h = to.bottom - to.top;
    const int sw = from.right - from.left, sh = from.bottom - from.top;
    BOOL ok = FALSE;
    {
        // The block ends the temporary DCs before the target is looked up again.
        SurfaceDc color(picture.color);
        SurfaceDc mask(picture.mask);
        switch (mode) {
        case PictureMode::Copy:
            ok = StretchBlt(dc, to.left, to.top, w, h, color.dc(), from.left, from.top, sw, sh, SRCCOPY);
            break;
        case PictureMode::Alpha:
            if (mask.dc())
                StretchBlt(dc, to.left, to.top, w, h, mask.dc(), from.left, from.top, sw, sh, SRCAND);
            ok = AlphaBlend(dc, to.left, to.top, w, h, color.dc(), from.left, from.top, sw, sh,
                BLENDFUNCTION { AC_SRC_OVER, 0, 255, AC_SRC_ALPHA });
            break;
        case PictureMode::Key:
            ok = TransparentBlt(dc, to.left, to.top, w, h, color.dc(), from.left, from.top, sw, sh, key);
            break;
        // Where the mask is white, the AND keeps the screen and the XOR with black changes
        // nothing; where it is black, the AND clears to 0 and the XOR puts the colour in. This
        // needs black colour pixels under the white mask. A missing mask fails the call.
        case PictureMode::Masked:
            ok = mask.dc() && StretchBlt(dc, to.left, to.top, w, h, mask.dc(), from.left, from.top, sw, sh, SRCAND)
                && StretchBlt(dc, to.left, to.top, w, h, color.dc(), from.left, from.top, sw, sh, SRCINVERT);
            break;
        case PictureMode::MaskOnly:
            ok = mask.dc() && StretchBlt(dc, to.left, to.top, w, h, mask.dc(), from.left, from.top, sw, sh, SRCCOPY);
            break;
        }
    }
    // Fetched anew because DCs were added to and removed from the table in the meantime.
    d = GdiTable::instance().dc(dc);
    d->recording = wasRecording;
    const std::string origin = picture.origin.empty() ? std::string("(made in memory)") : picture.origin;
    const SIZE size = picture.size.cx > 0 ? picture.size : SIZE { picture.color->width(), picture.color->height() };
    // Recorded whether or not the blit succeeded. The target is given in device coordinates, the
    // source in picture pixels.
    record(*d,
        std::string(call) + " " + origin + " " + std::to_string(size.cx) + " x " + std::to_string(size.cy) + " to "
            + rectText(toDevice(*d, to)) + " from " + rectText(from));
    return ok;
}

HBITMAP bitmapOverSurface(std::shared_ptr<Surface> surface, int bitsPixel, std::string origin)
{
    GdiObject o;
    o.type = OBJ_BITMAP;
    o.surface = std::move(surface);
    o.bitsPixel = bitsPixel;
    o.origin = std::move(origin);
    return reinterpret_cast<HBITMAP>(GdiTable::instance().addObject(std::move(o)));
}

std::shared_ptr<Surface> bitmapSurface(HBITMAP bitmap)
{
    // The type test turns away handles of other GDI objects, which have no pixels to give.
    GdiObject* o = GdiTable::instance().object(reinterpret_cast<HGDIOBJ>(bitmap));
    return o && o->type == OBJ_BITMAP ? o->surface : nullptr;
}

std::string bitmapOrigin(HBITMAP bitmap)
{
    GdiObject* o = GdiTable::instance().object(reinterpret_cast<HGDIOBJ>(bitmap));
    return o && o->type == OBJ_BITMAP ? o->origin : std::string();
}

std::string resourceOrigin(LPCTSTR name)
{
    // A small number in the pointer's place is a resource id and must not be read as text.
    if (IS_INTRESOURCE(name))
        return "resource " + std::to_string(reinterpret_cast<std::uintptr_t>(name));
    return "resource \"" + toUtf8(std::u16string_view(name)) + "\"";
}

} // namespace dzt::gdi

// Constant-initialised, so it is ready before other files' start-up code runs.
constinit const dzt::StateRegistration kImageObjectsState { "image objects", nullptr, nullptr,
    &dzt::gdi::ImageObjects::resetForTests };
