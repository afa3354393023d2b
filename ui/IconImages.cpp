/*
 * Loads icon files from the support folder's icons directory, as GDI+ or CImage objects, and draws
 * an image stretched over a rectangle without distorting its corners. The stretchable parts are
 * marked by black pixels in the image's first row and column. nineSliceMarkers reads them,
 * nineSlicePieces turns them into nine source and target areas, and drawImage9Slice draws these in
 * order.
 */
#include "ui/IconImages.h"

#include "base/locale/ProgramFolders.h"
#include "base/region/CRegionManager.h"

#include "platform/afx/CDC.h"
#include "platform/gdi/Gdiplus.h"

#include <new>

namespace dzt::ui {

CString iconFilePath(LPCTSTR fileName)
{
    CString support;
    getSupportFolder(support);
    CString resolved;
    CRegionManager::getInstance()->resolveLocalizedFile(resolved, support + u"icons/" + CString(fileName));
    return resolved;
}

// Only exact black counts. In a row 20 wide with black at 5 and 14, left is 5 and right is 20 - 14
// = 6. A border without a marker keeps its initial value.
NineSliceMarkers nineSliceMarkers(const CImage& image)
{
    const int w = image.GetWidth(), h = image.GetHeight();
    constexpr COLORREF black = RGB(0, 0, 0);
    NineSliceMarkers m;
    for (int x = 0; x < w; ++x)
        if (image.GetPixel(x, 0) == black) {
            m.left = x;
            break;
        }
    for (int x = w - 1; x >= 0; --x)
        if (image.GetPixel(x, 0) == black) {
            m.right = w - x;
            break;
        }
    // One marker serves the top and the bottom border.
    for (int y = 0; y < h; ++y)
        if (image.GetPixel(0, y) == black) {
            m.top = y;
            break;
        }
    return m;
}

std::array<NineSlicePiece, 9> nineSlicePieces(const CImage& image, int x, int y, int width, int height)
{
    const int W = image.GetWidth(), H = image.GetHeight();
    const auto [L, R, T] = nineSliceMarkers(image);
    // The middle parts take what the borders leave: with borders 5 and 6, a target width of 100
    // gives 89. They are positive only if width exceeds L + R and height exceeds 2 * T.
    const int midW = width - R - L, midH = height - 2 * T, srcMidW = W - R - L, srcMidH = H - 2 * T;
    // Each rectangle holds x, y, width and height, not two corners. Sources along the top and left
    // edges start at 1 to keep the marker pixels out of the drawing.
    return { {
        { "top-left", { x, y, L, T }, { 1, 1, L, T } },
        { "top-right", { x + width - R, y, R, T }, { W - R, 1, R, T } },
        { "bottom-left", { x, y + height - T, L, T }, { 1, H - T, L, T } },
        { "bottom-right", { x + width - R, y + height - T, R, T }, { W - R, H - T, R, T } },
        { "left", { x, y + T, L, midH }, { 1, T, L, srcMidH } },
        { "right", { x + width - R, y + T, R, midH }, { W - R, T, R, srcMidH } },
        { "top", { x + L, y, midW, T }, { L, 1, srcMidW, T } },
        { "bottom", { x + L, y + height - T, midW, T }, { L, H - T, srcMidW, T } },
        { "centre", { x + L, y + T, midW, midH }, { L, T, srcMidW, srcMidH } },
    } };
}

} // namespace dzt::ui

Gdiplus::Image* loadIconImage(LPCTSTR fileName)
{
    const CString path = dzt::ui::iconFilePath(fileName);
    // The caller owns the image. Null means that memory ran out; a file that could not be read
    // still gives an object, whose GetLastStatus tells of the failure.
    return new (std::nothrow) Gdiplus::Image(path.GetString());
}

void loadIconCImage(CImage& image, LPCTSTR fileName)
{
    image.Load(dzt::ui::iconFilePath(fileName).GetString());
}

BOOL drawImage9Slice(CDC* dc, CImage& image, int x, int y, int width, int height)
{
    BOOL result = FALSE;
    if (!dc)
        return FALSE;
    for (const auto& piece : dzt::ui::nineSlicePieces(image, x, y, width, height)) {
        const RECT& t = piece.target;
        const RECT& s = piece.source;
        result = image.Draw(dc->GetSafeHdc(), t.left, t.top, t.right, t.bottom, s.left, s.top, s.right, s.bottom);
    }
    // The result is that of the last piece, the centre.
    return result;
}
