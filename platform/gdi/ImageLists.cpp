// Image lists: images of one size side by side in one bitmap, their masks in a
// second; masked pixels are black in the image, so a masked draw is an AND
// with the mask and an XOR with the image.
#include "platform/gdi/ImageObjects.h"

#include "platform/gdi/GdiTable.h"
#include "platform/win/SystemSettings.h"

#include <algorithm>
#include <new>

using dzt::gdi::ImageListObject;
using dzt::gdi::ImageObjects;
using dzt::gdi::Surface;

namespace {

constexpr std::uint32_t kOpaqueBlack = 0xFF000000u, kOpaqueWhite = 0xFFFFFFFFu;

// The pointer stays good until the list is removed, as the table holds each list on the heap.
ImageListObject* listOf(HIMAGELIST list)
{
    return ImageObjects::instance().list(list);
}

std::shared_ptr<Surface> surfaceOf(HBITMAP bitmap)
{
    return dzt::gdi::bitmapSurface(bitmap);
}

// ILC_COLORDDB has all the colour bits set, so it serves as the mask that strips ILC_MASK and
// other flags. Its own case must then mean the screen's depth, and flags without a listed depth
// give 4.
int depthOf(UINT flags)
{
    switch (flags & ILC_COLORDDB) {
    case ILC_COLOR8:
        return 8;
    case ILC_COLOR16:
        return 16;
    case ILC_COLOR24:
        return 24;
    case ILC_COLOR32:
        return 32;
    case ILC_COLORDDB:
        return dzt::win::SystemSettings::instance().bitsPerPixel();
    default:
        return 4;
    }
}

// Slots in the strip, used or not; l.count says how many hold an image.
int capacity(const ImageListObject& l)
{
    return l.imagePixels->width() / l.cx;
}

// The most images a list holds: its bitmap stays within a surface's widest.
constexpr int kWidestStrip = dzt::gdi::kMaxSurfaceSide;

// Makes room for `more` images; the bitmaps' handles stay, their pixels are
// replaced. False when the strip would grow too wide.
bool reserve(ImageListObject& l, int more)
{
    if (l.count + more <= capacity(l))
        return true;
    // Multiplied in 64 bits, so a large count cannot wrap round and pass the test.
    if (static_cast<long long>(l.count + more) * l.cx > kWidestStrip)
        return false;
    // Adds `grow` spare slots where they fit: 4 images, 1 more and a grow of 4 make 9 slots, 144
    // pixels at cx 16. The test above ensures that the limit still leaves room for the images
    // asked for.
    const int images = static_cast<int>(std::min<long long>(l.count + more + std::max(l.grow, 0), kWidestStrip / l.cx));
    // Both strips are allocated before either is replaced, so a failure leaves the list as it was.
    std::shared_ptr<Surface> image, mask;
    try {
        image = std::make_shared<Surface>(images * l.cx, l.cy);
        mask = std::make_shared<Surface>(images * l.cx, l.cy);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Slots keep their x position, since cx is fixed, so whole rows can be copied to the start of
    // the wider ones.
    for (int y = 0; y < l.cy; ++y) {
        std::copy_n(l.imagePixels->row(y), l.imagePixels->width(), image->row(y));
        std::copy_n(l.maskPixels->row(y), l.maskPixels->width(), mask->row(y));
    }
    l.imagePixels = std::move(image);
    l.maskPixels = std::move(mask);
    // The bitmap objects must follow to the new pixels, or drawing through the handles would reach
    // the old strip. A bitmap the caller has deleted is no longer in the table and is passed over.
    auto& table = dzt::gdi::GdiTable::instance();
    if (auto* o = table.object(reinterpret_cast<HGDIOBJ>(l.image)))
        o->surface = l.imagePixels;
    if (auto* o = table.object(reinterpret_cast<HGDIOBJ>(l.mask)))
        o->surface = l.maskPixels;
    return true;
}

// Puts one image at slot `at`: colour pixels, and whether each is left out.
template<class Pixel, class Out>
void putImage(ImageListObject& l, int at, Pixel&& pixel, Out&& out, const std::string& origin)
{
    // The slot must already lie within capacity. `pixel` is called twice per position, so it must
    // give the same answer both times; `out` sees the pixel after its alpha has been settled.
    auto image = l.imagePixels;
    auto mask = l.maskPixels;
    const bool masked = l.flags & ILC_MASK;
    const bool deep = depthOf(l.flags) == 32;
    // Needs a full pass first: one pixel with some alpha makes the zero ones truly transparent,
    // while zeros throughout mean that the source carried no alpha.
    bool allZeroAlpha = true;
    for (int y = 0; y < l.cy; ++y)
        for (int x = 0; x < l.cx; ++x)
            allZeroAlpha = allZeroAlpha && (pixel(x, y) >> 24) == 0;
    bool alpha = false;
    for (int y = 0; y < l.cy; ++y) {
        for (int x = 0; x < l.cx; ++x) {
            std::uint32_t p = pixel(x, y);
            // Pixels without any alpha are opaque ones, as are all below 32 bits.
            if (allZeroAlpha)
                p |= kOpaqueBlack;
            else if (!deep)
                p = dzt::gdi::opaquePixel(dzt::gdi::unpremultipliedColor(p));
            // Without ILC_MASK `out` is not asked and the whole image stays in.
            const bool leftOut = masked && out(x, y, p);
            if (leftOut)
                p = kOpaqueBlack;
            // Left-out pixels have become opaque black by now, so a mask alone does not mark the
            // image as having alpha.
            alpha = alpha || (p >> 24) != 0xFF;
            image->setPixel(at * l.cx + x, y, p);
            mask->setPixel(at * l.cx + x, y, leftOut ? kOpaqueWhite : kOpaqueBlack);
        }
    }
    // Appending reaches one past the end of these vectors and extends both; replacing an image
    // finds its entry there.
    if (static_cast<std::size_t>(at) >= l.alpha.size()) {
        l.alpha.resize(at + 1);
        l.origins.resize(at + 1);
    }
    l.alpha[at] = alpha;
    l.origins[at] = origin;
}

template<class Out> int addStrip(HIMAGELIST list, HBITMAP bitmap, Out&& out)
{
    ImageListObject* l = listOf(list);
    // Holding the pixels here keeps the source readable when it is the list's own bitmap and
    // reserve swaps the strip.
    auto source = surfaceOf(bitmap);
    if (!l || !source)
        return -1;
    // A bitmap 50 wide gives 3 images at cx 16, and its last 2 columns are dropped.
    const int n = source->width() / l->cx; // a rest narrower than one image is left out
    if (n < 1 || !reserve(*l, n))
        return -1;
    const int first = l->count;
    const std::string origin = dzt::gdi::bitmapOrigin(bitmap);
    for (int i = 0; i < n; ++i) {
        // A source lower than cy is filled up with black below; a taller one is cut off at cy.
        auto pixel
            = [&](int x, int y) { return y < source->height() ? source->pixel(i * l->cx + x, y) : kOpaqueBlack; };
        // `out` gets strip coordinates, not image ones, because the callers look up a mask or
        // source as wide as the whole strip.
        putImage(
            *l, first + i, pixel, [&](int x, int y, std::uint32_t p) { return out(i * l->cx + x, y, p); }, origin);
    }
    // Raised after the images are in place; the new indexes run from `first` to first + n - 1.
    l->count += n;
    return first;
}

} // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow)
{
    if (cx < 1 || cy < 1 || cx > kWidestStrip || cy > kWidestStrip || initial < 0)
        return nullptr;
    ImageListObject l;
    l.cx = cx;
    l.cy = cy;
    l.flags = flags;
    l.grow = std::max(grow, 1);
    // At least one slot, so the surfaces are never empty. As cx is within the limit, the upper
    // bound is at least 1 too, which clamp requires.
    const int slots = std::clamp(initial, 1, kWidestStrip / cx);
    try {
        l.imagePixels = std::make_shared<Surface>(slots * cx, cy);
        l.maskPixels = std::make_shared<Surface>(slots * cx, cy);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // The handles share pixels with the list. A mask strip is made even without ILC_MASK, so the
    // other functions can rely on both.
    l.image = dzt::gdi::bitmapOverSurface(l.imagePixels, depthOf(flags), std::string());
    l.mask = dzt::gdi::bitmapOverSurface(l.maskPixels, 1, std::string());
    return ImageObjects::instance().addList(std::move(l));
}

BOOL ImageList_Destroy(HIMAGELIST list)
{
    ImageListObject* l = listOf(list);
    if (!l)
        return FALSE;
    // The handles are read from the list before removeList frees it.
    DeleteObject(l->image);
    DeleteObject(l->mask);
    return ImageObjects::instance().removeList(list) ? TRUE : FALSE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask)
{
    // No mask means that nothing is left out, but a handle that is not a bitmap fails the call.
    // Pixels beyond a smaller mask stay in.
    auto maskSurface = mask ? surfaceOf(mask) : nullptr;
    if (mask && !maskSurface)
        return -1;
    return addStrip(list, image, [&](int x, int y, std::uint32_t) {
        return maskSurface && x < maskSurface->width() && y < maskSurface->height()
            && (maskSurface->pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    });
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask)
{
    // May be null, but then addStrip finds no surface for the same handle either and returns -1
    // before it calls the lambda.
    auto source = surfaceOf(image);
    return addStrip(list, image, [&](int x, int y, std::uint32_t) {
        // Compares the source's own pixel, before putImage changes it. The row test keeps the
        // black filling below a low bitmap from counting as a match for a black key.
        return y < source->height() && dzt::gdi::colorOfPixel(source->pixel(x, y)) == (mask & 0xFFFFFF);
    });
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon)
{
    ImageListObject* l = listOf(list);
    const dzt::gdi::IconObject* o = ImageObjects::instance().icon(icon);
    if (!l || !o || index < -1 || index >= l->count)
        return -1;
    // Both are brought to the list's size, so putImage can read them with slot coordinates.
    auto color = dzt::gdi::scaledSurface(o->color, l->cx, l->cy);
    auto mask = dzt::gdi::scaledSurface(o->mask, l->cx, l->cy);
    // Index -1 appends; other indexes overwrite an existing slot and leave the count alone.
    if (index == -1) {
        if (!reserve(*l, 1))
            return -1;
        index = l->count++;
    }
    // A zero alpha reaches the second lambda just in a 32-bit list whose image has some alpha; in
    // the other cases putImage has made the pixel opaque and the icon's mask decides.
    putImage(
        *l, index, [&](int x, int y) { return color->pixel(x, y); },
        [&](int x, int y, std::uint32_t p) { return (p >> 24) == 0 || (mask->pixel(x, y) & 0xFFFFFF) == 0xFFFFFF; },
        o->origin);
    return index;
}

int ImageList_GetImageCount(HIMAGELIST list)
{
    ImageListObject* l = listOf(list);
    return l ? l->count : 0;
}

BOOL ImageList_GetImageInfo(HIMAGELIST list, int index, IMAGEINFO* info)
{
    ImageListObject* l = listOf(list);
    if (!l || !info || index < 0 || index >= l->count)
        return FALSE;
    info->hbmImage = l->image;
    // The mask strip exists either way, but is shown to callers just for lists made with ILC_MASK.
    info->hbmMask = (l->flags & ILC_MASK) ? l->mask : nullptr;
    info->rcImage = RECT { index * l->cx, 0, (index + 1) * l->cx, l->cy };
    return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy)
{
    ImageListObject* l = listOf(list);
    if (!l || !cx || !cy)
        return FALSE;
    *cx = l->cx;
    *cy = l->cy;
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color)
{
    ImageListObject* l = listOf(list);
    if (!l)
        return CLR_NONE;
    const COLORREF old = l->bkColor;
    l->bkColor = color;
    return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST list)
{
    ImageListObject* l = listOf(list);
    return l ? l->bkColor : CLR_NONE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style)
{
    // Zero sizes stand for the whole image, CLR_DEFAULT for the list's own background colour.
    return ImageList_DrawEx(list, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

BOOL ImageList_DrawEx(
    HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy, COLORREF bk, COLORREF, UINT style)
{
    ImageListObject* l = listOf(list);
    if (!l || index < 0 || index >= l->count || !dzt::gdi::GdiTable::instance().dc(dc))
        return FALSE;
    // Capped at the image's size, since a wider source rectangle would take in the neighbouring
    // slot.
    dx = dx > 0 ? std::min(dx, l->cx) : l->cx;
    dy = dy > 0 ? std::min(dy, l->cy) : l->cy;
    if (bk == CLR_DEFAULT)
        bk = l->bkColor;
    const RECT to { x, y, x + dx, y + dy };
    const RECT from { index * l->cx, 0, index * l->cx + dx, dy };
    // The picture holds plain pointers, so these keep the pixels alive until it is drawn.
    auto image = l->imagePixels;
    auto mask = l->maskPixels;
    dzt::gdi::Picture picture { image.get(), mask.get(), l->origins[index], SIZE { l->cx, l->cy } };
    using dzt::gdi::PictureMode;
    PictureMode mode = l->alpha[index] ? PictureMode::Alpha : PictureMode::Copy;
    if (style & ILD_MASK) {
        mode = PictureMode::MaskOnly;
    } else if (l->flags & ILC_MASK) {
        // Left-out pixels show the background colour, so it has to be laid down before the image.
        // The fill comes before drawPicture suspends recording and is not covered by that.
        if (!(style & ILD_TRANSPARENT) && bk != CLR_NONE) {
            HBRUSH b = CreateSolidBrush(bk);
            FillRect(dc, &to, b);
            DeleteObject(b);
        }
        if (mode != PictureMode::Alpha)
            mode = PictureMode::Masked;
    } else {
        // Such a list's mask is black throughout, and Alpha mode would AND it in and blacken the
        // destination before blending.
        picture.mask = nullptr;
    }
    return dzt::gdi::drawPicture(dc, picture, to, from, mode, 0, "ImageList_Draw") ? TRUE : FALSE;
}

HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT)
{
    ImageListObject* l = listOf(list);
    if (!l || index < 0 || index >= l->count)
        return nullptr;
    auto image = l->imagePixels;
    auto mask = l->maskPixels;
    dzt::gdi::IconObject icon;
    // The icon gets its own copy, so later changes to the list do not reach it. Without ILC_MASK
    // its mask is black, which shows every pixel.
    icon.color = std::make_shared<Surface>(l->cx, l->cy);
    icon.mask = std::make_shared<Surface>(l->cx, l->cy);
    for (int y = 0; y < l->cy; ++y) {
        for (int x = 0; x < l->cx; ++x) {
            icon.color->setPixel(x, y, image->pixel(index * l->cx + x, y));
            icon.mask->setPixel(x, y, (l->flags & ILC_MASK) ? mask->pixel(index * l->cx + x, y) : kOpaqueBlack);
        }
    }
    icon.alpha = l->alpha[index];
    icon.bitsPixel = depthOf(l->flags);
    icon.origin = l->origins[index];
    return ImageObjects::instance().addIcon(std::move(icon));
}

BOOL ImageList_Remove(HIMAGELIST list, int index)
{
    ImageListObject* l = listOf(list);
    if (!l || index < -1 || index >= l->count)
        return FALSE;
    // Index -1 empties the list but keeps the strip and its capacity for the next images.
    if (index == -1) {
        l->count = 0;
        l->alpha.clear();
        l->origins.clear();
        return TRUE;
    }
    // Closes the gap by moving later images one slot left: removing index 1 of 4 at cx 16 moves
    // columns 32 to 63 onto 16 to 47. Copying forward is right for the overlap, as the target
    // starts before the source. The freed last slot keeps its old pixels, out of reach of the
    // lowered count.
    for (const auto& s : { l->imagePixels, l->maskPixels }) {
        for (int y = 0; y < l->cy; ++y) {
            std::uint32_t* row = s->row(y);
            std::copy(row + (index + 1) * l->cx, row + l->count * l->cx, row + index * l->cx);
        }
    }
    l->alpha.erase(l->alpha.begin() + index);
    l->origins.erase(l->origins.begin() + index);
    --l->count;
    return TRUE;
}
