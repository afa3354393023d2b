// Stand-in of the grid and settings library of the product family: the start-up
// exports, and the grid colours the library hands over after every applied style.

#define DZT_SIBLING_NAME u"DorvanGl100x32"
#include "siblings/common/SiblingStartup.h"

namespace {

std::u16string rgbText(std::uint32_t c)
{
    return u"RGB(" + dzt::fromUtf8(std::to_string(c & 0xFF)) + u", " + dzt::fromUtf8(std::to_string((c >> 8) & 0xFF))
        + u", " + dzt::fromUtf8(std::to_string((c >> 16) & 0xFF)) + u")";
}

std::uint32_t g_gridFace = 0;
std::uint32_t g_gridShadow = 0;

} // namespace

extern "C" {

// The face and the shadow colour of the grids (COLORREF, red in the lowest byte).
__attribute__((visibility("default"))) void setGridColors(std::uint32_t face, std::uint32_t shadow)
{
    g_gridFace = face;
    g_gridShadow = shadow;
    logCall(u"setGridColors", rgbText(face) + u", " + rgbText(shadow));
}

} // extern "C"
