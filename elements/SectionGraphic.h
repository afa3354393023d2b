#pragma once
// The to-scale cross-section of a layered component: one rectangle item per
// layer, divided layers repeated across the space, transverse layers (pipes,
// battens) drawn across the layers they cross; and the hatch image of a layer.
// Scale: device units per millimetre.

#include "elements/CSchichtViewItem.h"
#include "platform/core/StateRegistration.h"

class CBauteilSchicht;
class CDC;

// Lays the sub-layers of the layer out into rect and appends the items. sideBySide:
// from left to right (vertical layers), else from top to bottom; reversed: from the last
// sub-layer to the first. The outermost call empties the list first and keeps the
// selection through the layer of the last selected item.
void layoutSectionGraphic(SectionItems& items, CBauteilSchicht* layer, const RECT& rect, bool sideBySide,
    bool reversed, double scale, int variantA, int variantB);

// Paints the items: border bands of the frame thickness around width x height, the items
// clipped at the rectangle's right and bottom edge shifted by the offset, and the area
// beyond the items, all in 0xFCFCFC.
void paintSectionGraphic(CDC* dc, const SectionItems& items, const RECT& rect, int width, int height, int frame,
    POINT offset);

// The hatch image of the layer ("" when there is none) and its two stretch flags; the
// layer's own pattern is lower-cased in the layer.
void HatchImagePath(CBauteilSchicht* layer, CString& path, bool& stretchAlong, bool& stretchAcross, bool vertical);

namespace dzt::elements {

// The process-wide layout state as tests see it.
struct SectionLayoutState {
    int nesting = 0;
    // The layer selected in the previous layout; compared, never followed.
    const CBauteilSchicht* rememberedLayer = nullptr;
    int genericHatch = 0;
};
SectionLayoutState& sectionLayoutState();

// Device units of a size in metres at the scale, truncated (rounded when asked), within
// the range of an int; what is not a number is 0.
int scaledMetres(double metres, double scale, bool round = false);

} // namespace dzt::elements

extern const dzt::StateRegistration kSectionLayoutState;
