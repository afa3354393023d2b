#pragma once
// The table of icons (cursors are icons with a hot spot) and image lists,
// under never-reused keys, and the drawing of pictures into a DC that the
// image classes share: one recorded line per picture drawn, with its origin.

#include "platform/core/StateRegistration.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/WinImages.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dzt::gdi {

struct IconObject {
    bool isIcon = true;
    POINT hotSpot {};
    std::shared_ptr<Surface> color;
    std::shared_ptr<Surface> mask; // white leaves the screen, black the colour
    bool alpha = false;
    int bitsPixel = 32;
    std::string origin; // file name or resource
};

struct ImageListObject {
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
    int grow = 1;
    COLORREF bkColor = CLR_NONE;
    HBITMAP image = nullptr; // images side by side, cx apart
    HBITMAP mask = nullptr; // their masks, in the mask form above
    // The two bitmaps' pixels, held by the list too, so a caller who deletes a
    // bitmap GetImageInfo handed out leaves the list whole.
    std::shared_ptr<Surface> imagePixels;
    std::shared_ptr<Surface> maskPixels;
    std::vector<bool> alpha; // per image: drawn with its alpha
    std::vector<std::string> origins;
    int count = 0;
};

class ImageObjects {
public:
    static ImageObjects& instance();
    static void resetForTests();

    HICON addIcon(IconObject icon);
    IconObject* icon(HICON handle);
    bool removeIcon(HICON handle);
    HIMAGELIST addList(ImageListObject list);
    ImageListObject* list(HIMAGELIST handle);
    bool removeList(HIMAGELIST handle);

    // The platform's resource module with the system icons, loaded on first use; null when missing.
    HMODULE systemModule();

private:
    ImageObjects() = default;
    std::map<std::uintptr_t, std::unique_ptr<IconObject>> m_icons;
    std::map<std::uintptr_t, std::unique_ptr<ImageListObject>> m_lists;
    std::uintptr_t m_nextKey = 0x7A010;
    HMODULE m_system = nullptr;
};

// How a picture is drawn.
enum class PictureMode {
    Copy, // the DC's StretchBlt with SRCCOPY (its stretch mode)
    Alpha, // per-pixel alpha over the destination
    Key, // leaves out pixels of the key colour
    Masked, // AND with the mask, then XOR with the colour (icons, image lists)
    MaskOnly // the mask alone
};

struct Picture {
    const Surface* color = nullptr;
    const Surface* mask = nullptr; // Masked, MaskOnly; Alpha when given: pixels it leaves out stay out
    std::string origin;
    SIZE size {}; // the image's size for the log; 0 x 0 takes the colour's
};

// Draws `from` (picture pixels) of the picture into `to` (logical) of the DC,
// and logs one line "call origin W x H to RECT from RECT" in place of the blits it makes.
bool drawPicture(
    HDC dc, const Picture& picture, const RECT& to, const RECT& from, PictureMode mode, COLORREF key, const char* call);

// A bitmap object over the pixels (shared, not copied), with an origin for the log.
HBITMAP bitmapOverSurface(std::shared_ptr<Surface> surface, int bitsPixel, std::string origin);
// The pixels and the origin of a bitmap object; null for a stale one.
std::shared_ptr<Surface> bitmapSurface(HBITMAP bitmap);
std::string bitmapOrigin(HBITMAP bitmap);
// "resource 136", "resource \"NAME\"".
std::string resourceOrigin(LPCTSTR name);

// Makes the window system's LoadCursor read modules through LoadImage (the
// library's entry does it at attach, the test fixture's reset before each test).
void installImageLoaders();

} // namespace dzt::gdi

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kImageObjectsState;
