/*
 * Draws one rectangle of a section, as a solid fill or from an image that is stretched, tiled or
 * both, and lays the hover, selection and drop marks over it. The constructors set position, size
 * and filling; the marks are public fields that the owner sets between draws. Drawing clips to the
 * rectangle and the caller's limits, fills, adds the marks and then puts the device context back
 * as it was. Sums of coordinates are formed in 64 bits and clamped to int, so extreme positions do
 * not overflow.
 */
#include "elements/CSchichtViewItem.h"

#include "platform/afx/CDC.h"
#include "platform/win/SystemSettings.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// A COLORREF holds blue in its high byte and red in its low one: 0xFF00FF is magenta, 0xFFFF00 is
// cyan.
constexpr COLORREF kTransparent = 0xFF00FF;
constexpr COLORREF kSelectionFrame = 0xFFFF00;
constexpr COLORREF kWhite = 0xFFFFFF;

int clampInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// The first tile position at or before `from` on the grid of `step` from `origin`.
int firstTile(int origin, int from, int step)
{
    if (from <= origin)
        return origin;
    // Whole tiles before `from` are skipped without shifting the pattern. With origin 10, from 95
    // and step 20, 85 / 20 skips 4 tiles and gives 90. The step must be above 0, which draw
    // ensures by testing the image size first.
    const std::int64_t skipped = (static_cast<std::int64_t>(from) - origin) / step;
    return clampInt(origin + skipped * step);
}

} // namespace

CSchichtViewItem::CSchichtViewItem(LPCTSTR imagePath, WORD, int x_, int y_, COLORREF colour_, bool stretchHorizontal_,
    bool stretchVertical_, int width_, int height_)
    : fillColour(colour_)
    , colour(colour_)
    , x(x_)
    , y(y_)
    , width(width_)
    , height(height_)
    , stretchHorizontal(stretchHorizontal_)
    , stretchVertical(stretchVertical_)
    , m_imagePath(imagePath ? imagePath : u"")
{
    if (!m_imagePath.IsEmpty()) {
        auto loaded = std::make_unique<CImage>();
        // The image is kept only after a successful load; otherwise draw falls back to the fill
        // colour, which this constructor sets from the one colour it is given.
        if (loaded->Load(m_imagePath) == S_OK)
            image = std::move(loaded);
    }
    // The image's size is taken only when both are 0. A width of 0 beside a given height stays 0,
    // and draw then shows nothing.
    if (image && width == 0 && height == 0) {
        width = image->GetWidth();
        height = image->GetHeight();
    }
}

CSchichtViewItem::CSchichtViewItem(COLORREF fillColour_, WORD, int x_, int y_, COLORREF colour_,
    bool stretchHorizontal_, bool stretchVertical_, int width_, int height_)
    : fillColour(fillColour_)
    , colour(colour_)
    , x(x_)
    , y(y_)
    , width(width_)
    , height(height_)
    , stretchHorizontal(stretchHorizontal_)
    , stretchVertical(stretchVertical_)
{
}

CSchichtViewItem::~CSchichtViewItem() = default;

void CSchichtViewItem::draw(CDC* dc, int right, int bottom) const
{
    if (!dc || !dc->GetSafeHdc())
        return;
    const int itemRight = clampInt(static_cast<std::int64_t>(x) + width);
    const int itemBottom = clampInt(static_cast<std::int64_t>(y) + height);
    // r and b are where drawing stops; itemRight and itemBottom remain the full size for
    // stretching and marks. With x 10, width 100 and right 60, a stretched image is still scaled
    // to 100 and cut off at 60, not squeezed.
    const int r = std::min(itemRight, right);
    const int b = std::min(itemBottom, bottom);
    if (r <= x || b <= y)
        return;
    // Paired with RestoreDC at the end, which undoes the clipping. The early returns lie before
    // it, so they leave nothing to restore.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(x, y, r, b);
    RECT clip {};
    // The box also reflects any clipping the context already had, so the tile loops can start at
    // the first visible tile.
    dc->GetClipBox(&clip);
    const int iw = image ? image->GetWidth() : 0;
    const int ih = image ? image->GetHeight() : 0;
    HDC h = dc->GetSafeHdc();
    // An image without extent would give the loops a step of 0, so it is treated like no image.
    if (!image || iw <= 0 || ih <= 0) {
        const RECT whole { x, y, itemRight, itemBottom };
        dc->FillSolidRect(&whole, fillColour);
    } else if (stretchHorizontal && stretchVertical) {
        image->TransparentBlt(h, x, y, width, height, 0, 0, iw, ih, kTransparent);
    } else if (stretchHorizontal) {
        // A column of the rectangle's width, repeated downwards.
        for (int ty = firstTile(y, clip.top, ih); ty < b; ty = clampInt(static_cast<std::int64_t>(ty) + ih)) {
            // The last tile is cut, not squeezed, because source and target get the same height.
            // An image 32 high from 0 to 80 gives tiles at 0, 32 and 64, the last one 16 high.
            const int th = std::min(ih, b - ty);
            image->TransparentBlt(h, x, ty, width, th, 0, 0, iw, th, kTransparent);
        }
    } else if (stretchVertical) {
        // A row of the rectangle's height, repeated to the right.
        for (int tx = firstTile(x, clip.left, iw); tx < r; tx = clampInt(static_cast<std::int64_t>(tx) + iw)) {
            const int tw = std::min(iw, r - tx);
            image->TransparentBlt(h, tx, y, tw, height, 0, 0, tw, ih, kTransparent);
        }
    } else {
        // The clamped step also ends the loop near INT_MAX, since b can be no larger than that.
        for (int ty = firstTile(y, clip.top, ih); ty < b; ty = clampInt(static_cast<std::int64_t>(ty) + ih)) {
            const int th = std::min(ih, b - ty);
            for (int tx = firstTile(x, clip.left, iw); tx < r; tx = clampInt(static_cast<std::int64_t>(tx) + iw)) {
                const int tw = std::min(iw, r - tx);
                image->TransparentBlt(h, tx, ty, tw, th, 0, 0, tw, th, kTransparent);
            }
        }
    }

    const COLORREF caption = GetSysColor(COLOR_ACTIVECAPTION);
    auto frame = [&](int inset, COLORREF colour) {
        const RECT rc { clampInt(static_cast<std::int64_t>(x) + inset), clampInt(static_cast<std::int64_t>(y) + inset),
            clampInt(static_cast<std::int64_t>(itemRight) - inset), clampInt(static_cast<std::int64_t>(itemBottom) - inset) };
        // A rectangle too small for the inset gets no line: at width 6, inset 3 makes left and
        // right meet.
        if (rc.right <= rc.left || rc.bottom <= rc.top)
            return;
        CBrush brush(colour);
        dc->FrameRect(&rc, &brush);
    };
    // Hovering wins over selection, so an item that is both shows only the hover frame.
    if (hovered) {
        frame(0, caption);
        frame(1, caption);
        frame(2, kWhite);
        frame(3, kWhite);
    } else if (selected) {
        frame(0, kSelectionFrame);
        frame(1, kSelectionFrame);
    }
    // A drop edge: a band of four lines, the outer two in the caption colour.
    for (int line = 0; line < 4; ++line) {
        const COLORREF colour = line < 2 ? caption : kWhite;
        auto fill = [&](std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
            const RECT rc { clampInt(left), clampInt(top), clampInt(right), clampInt(bottom) };
            dc->FillSolidRect(&rc, colour);
        };
        if (edgeBits & kEdgeTop)
            fill(x, static_cast<std::int64_t>(y) + line, itemRight, static_cast<std::int64_t>(y) + line + 1);
        if (edgeBits & kEdgeBottom)
            fill(x, static_cast<std::int64_t>(itemBottom) - 1 - line, itemRight, static_cast<std::int64_t>(itemBottom) - line);
        if (edgeBits & kEdgeLeft)
            fill(static_cast<std::int64_t>(x) + line, y, static_cast<std::int64_t>(x) + line + 1, itemBottom);
        if (edgeBits & kEdgeRight)
            fill(static_cast<std::int64_t>(itemRight) - 1 - line, y, static_cast<std::int64_t>(itemRight) - line, itemBottom);
    }
    dc->RestoreDC(saved);
}
