#pragma once
// Image files of the support folder's "icons" folder, in their language and
// region variants, and the nine-slice drawing of an image whose fixed borders
// are marked by black pixels in its first row and first column.

#include "platform/core/CString.h"
#include "platform/gdi/CImage.h"

#include <array>

class CDC;
namespace Gdiplus {
class Image;
}

// A new image of getSupportFolder + "icons\" + the name (its localized
// variant); a file that does not load gives an image whose status tells why.
// Null only without memory.
Gdiplus::Image* loadIconImage(LPCTSTR fileName);
// The same file into the image (replaced); a failed load leaves it empty.
void loadIconCImage(CImage& image, LPCTSTR fileName);
// The image stretched into (x, y, width, height) by its nine pieces; the
// result of the last piece drawn.
BOOL drawImage9Slice(CDC* dc, CImage& image, int x, int y, int width, int height);

namespace dzt::ui {

// The path loadIconImage and loadIconCImage read.
CString iconFilePath(LPCTSTR fileName);

// L, R and T of an image's marker pixels (0 where there are none).
struct NineSliceMarkers {
    int left = 0, right = 0, top = 0;
};
NineSliceMarkers nineSliceMarkers(const CImage& image);

struct NineSlicePiece {
    const char* name;
    RECT target; // left, top, width, height
    RECT source; // left, top, width, height
};
// The nine pieces in drawing order: corners, left, right, top, bottom, centre.
std::array<NineSlicePiece, 9> nineSlicePieces(const CImage& image, int x, int y, int width, int height);

} // namespace dzt::ui
