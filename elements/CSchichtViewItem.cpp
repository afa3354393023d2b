#include "elements/CSchichtViewItem.h"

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
        if (loaded->Load(m_imagePath) == S_OK)
            image = std::move(loaded);
    }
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
