#pragma once
// One drawn rectangle of a layered component's cross-section: a plain filled
// rectangle (air layers) or a rectangle filled from a hatch image, with the
// layer it shows and the marks the layer view sets on it (selected, hovered,
// the drop edges while a layer is dragged). The section layout makes the
// items; the view owns them and lets them draw themselves.

#include "platform/core/CString.h"
#include "platform/gdi/CImage.h"
#include "platform/gdi/WinGdi.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBauteilSchicht;
class CDC;

class CSchichtViewItem {
public:
    // Drop edges under the mouse while a layer is dragged.
    enum Edge : int { kEdgeTop = 1, kEdgeBottom = 2, kEdgeLeft = 4, kEdgeRight = 8 };

    // An item filled from the image file; with width and height 0 it takes the
    // image's own size. A file that does not load leaves the item without image,
    // filled with the colour.
    CSchichtViewItem(LPCTSTR imagePath, WORD reserved, int x, int y, COLORREF colour, bool stretchHorizontal,
        bool stretchVertical, int width, int height);
    // A plain rectangle in the fill colour.
    CSchichtViewItem(COLORREF fillColour, WORD reserved, int x, int y, COLORREF colour, bool stretchHorizontal,
        bool stretchVertical, int width, int height);
    ~CSchichtViewItem();
    CSchichtViewItem(const CSchichtViewItem&) = delete;
    CSchichtViewItem& operator=(const CSchichtViewItem&) = delete;

    bool hasImage() const { return image != nullptr; }
    // The file the image came from; empty for a plain rectangle.
    const CString& imagePath() const { return m_imagePath; }

    // Fills the rectangle (the image with magenta transparent) up to the right and bottom
    // limits, then the hover, selection and drop-edge frames.
    void draw(CDC* dc, int right, int bottom) const;

    std::unique_ptr<CImage> image;
    COLORREF fillColour = 0;
    CBauteilSchicht* layer = nullptr;
    COLORREF colour = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Both: stretched over the rectangle; horizontal alone: stretched to the width and
    // repeated downwards; vertical alone: stretched to the height and repeated to the
    // right; neither: tiled.
    bool stretchHorizontal = false;
    bool stretchVertical = false;
    bool selected = false;
    bool hovered = false;
    int edgeBits = 0;
    int index = -1;

private:
    CString m_imagePath;
};

// The view's name for the item.
using CdorSpriteImg = CSchichtViewItem;

using SectionItems = std::vector<std::unique_ptr<CSchichtViewItem>>;
