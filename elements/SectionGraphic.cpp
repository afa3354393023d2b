/*
 * Turns a layered building component into a flat list of positioned picture items and paints that
 * list. The layout walks the sub-layers along one direction, turns by a quarter for each level of
 * sub-layers, and lays transverse parts over the layer they belong to. Each item gets a hatch
 * image from the material, the layer's own pattern or a rotating set of generic ones. One shared
 * layout state carries the nesting depth, the generic hatch counter and the selected layer, so
 * layouts must not run concurrently. Painting relies on list order, later items covering earlier
 * ones.
 */
#include "elements/SectionGraphic.h"

#include "base/locale/ProgramFolders.h"
#include "base/region/CRegionManager.h"
#include "elements/CBaustoffElement.h"
#include "elements/CBauteilSchicht.h"
#include "platform/afx/CDC.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace dzt::elements {

namespace {

// The one instance behind sectionLayoutState, shared by all layouts and by HatchImagePath.
SectionLayoutState g_layout;

} // namespace

SectionLayoutState& sectionLayoutState()
{
    return g_layout;
}

// The scale is in drawing units per millimetre. With rounding, halves go away from zero: 0.005 m
// at scale 0.5 is 2.5 and gives 3, and -0.005 m gives -3; without it both lose their fraction,
// giving 2 and -2.
int scaledMetres(double metres, double scale, bool round)
{
    double units = metres * 1000 * scale;
    // NaN would pass through the clamp, and converting it to int is undefined.
    if (!std::isfinite(units))
        return 0;
    units = round ? (units < 0 ? -std::floor(-units + 0.5) : std::floor(units + 0.5)) : std::trunc(units);
    // Clamped while still a double, because converting a value outside the int range is undefined.
    return static_cast<int>(std::clamp(units, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

} // namespace dzt::elements

// Registers a function that puts the layout state back to its initial values. The plus sign turns
// the lambda into a plain function pointer, and constinit keeps the object independent of static
// initialisation order.
constinit const dzt::StateRegistration kSectionLayoutState { "section layout", nullptr, nullptr,
    +[] { dzt::elements::sectionLayoutState() = {}; } };

using dzt::elements::scaledMetres;

namespace {

// A COLORREF holds blue, green, red from the high byte down, so this is a light cyan and not a
// light yellow.
constexpr COLORREF kAirFill = 0xFFFFCC;
constexpr COLORREF kItemColour = 0xFFFFFF;
constexpr int kMaxRepetitions = 100;

// The file below the folder in its language and region variant, as spelled on disk; empty
// when there is none.
CString hatchFile(const CString& folder, const CString& name)
{
    CString resolved;
    // The folder is joined without a separator, so it must already end with one.
    CRegionManager::getInstance()->resolveLocalizedFile(resolved, folder + u"HatchPatterns/" + name);
    return dzt::locale::existingFile(resolved).value_or(CString());
}

// a + b within the range of an int.
int plus(int a, int b)
{
    // Added in long long, since overflow of a signed int is undefined; too large a sum stays at
    // INT_MAX.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) + b, INT_MIN, INT_MAX));
}

// to - from within the range of an int.
int span(int from, int to)
{
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(to) - from, INT_MIN, INT_MAX));
}

// The cell of the band at p of extent e across the rectangle.
RECT band(const RECT& rect, bool sideBySide, int p, int e)
{
    return sideBySide ? RECT { p, rect.top, plus(p, e), rect.bottom } : RECT { rect.left, p, rect.right, plus(p, e) };
}

std::unique_ptr<CSchichtViewItem> imageItem(CBauteilSchicht& layer, const RECT& cell, bool sideBySide)
{
    CString path;
    bool along = false;
    bool across = false;
    // HatchImagePath may advance the generic hatch counter, so the order in which items are
    // created decides which hatch each one gets.
    HatchImagePath(&layer, path, along, across, sideBySide);
    // Along a vertical layer is the vertical direction.
    const bool horizontal = sideBySide ? across : along;
    const bool vertical = sideBySide ? along : across;
    return std::make_unique<CSchichtViewItem>(path.GetString(), WORD(0), cell.left, cell.top, kItemColour, horizontal,
        vertical, span(cell.left, cell.right), span(cell.top, cell.bottom));
}

// The extent of a sub-layer along the layout direction.
int extentOf(const CBauteilSchicht& sub, const CBauteilSchicht& laidOut, bool sideBySide, double scale)
{
    // Side by side the extent is cut off and may be 0; only the stacked layout below makes sure a
    // thin layer stays visible.
    if (sideBySide)
        return scaledMetres(sub.size, scale);
    const int e = scaledMetres(sub.size, scale, true);
    if (e != 0)
        return e;
    // A stacked layer that rounds to 0 takes the extent of its pipe, the last one if there are
    // several, or the whole laid-out thickness if the pipe also comes to 0. Without a pipe it gets
    // 1 unit: 0.0002 m at scale 1 is 0.2 and becomes 1.
    const CBauteilSchicht* pipe = nullptr;
    for (const auto& t : sub.bschTrans) {
        if (t->partKind == CBauteilSchicht::kPartPipe)
            pipe = t.get();
    }
    if (!pipe)
        return 1;
    const int pipeExtent = scaledMetres(pipe->size, scale);
    return pipeExtent != 0 ? pipeExtent : scaledMetres(laidOut.getThickness(), scale);
}

// The items of the transverse layers of s, whose band starts at p; single items go to singles.
void layoutTransverse(SectionItems& items, SectionItems& singles, CBauteilSchicht& s, const RECT& rect,
    bool sideBySide, bool reversed, double scale, int p)
{
    const auto& state = dzt::elements::sectionLayoutState();
    for (const auto& owned : s.bschTrans) {
        CBauteilSchicht& t = *owned;
        const int a = scaledMetres(t.ownWidth, scale);
        const int b = scaledMetres(t.size, scale);
        const double position = t.getPosition(false);
        // The position is measured from the side that comes first when reversed. For a layer of
        // 0.20 m, a part of 0.05 m and a position of 0.03 m, the offset is 0.03 m reversed and
        // 0.12 m otherwise.
        const int across = plus(p, scaledMetres(reversed ? position : s.size - t.size - position, scale));
        // A part with a width of its own is repeated along the layer, starting at its offset; one
        // without becomes a single stretched item.
        if (t.ownWidth > 0) {
            const int first = plus(sideBySide ? rect.top : rect.left, scaledMetres(t.repeatOffset, scale));
            const int step = scaledMetres(t.requestedSize, scale);
            const int end = sideBySide ? rect.bottom : rect.right;
            int along = first;
            // The cap bounds the work when the step is tiny, and ends the loop when it scales to 0
            // and the position stands still.
            for (int n = 0; n < kMaxRepetitions && along <= end; ++n) {
                const RECT cell = sideBySide ? RECT { across, along, plus(across, b), plus(along, a) }
                                             : RECT { along, across, plus(along, a), plus(across, b) };
                auto item = imageItem(t, cell, sideBySide);
                item->layer = &t;
                item->selected = &t == state.rememberedLayer;
                items.push_back(std::move(item));
                // The next position would saturate at INT_MAX instead of moving on, so the row
                // ends here.
                if (step > 0 && along > INT_MAX - step)
                    break;
                along = plus(along, step);
            }
        } else {
            // One metre at the drawing scale is the nominal length along the layer, counted from 0
            // and not from the rectangle's edge; the stretch flag is set for that same direction.
            const int whole = scaledMetres(1, scale);
            const RECT cell
                = sideBySide ? RECT { across, 0, plus(across, b), whole } : RECT { 0, across, whole, plus(across, b) };
            auto item = imageItem(t, cell, sideBySide);
            if (sideBySide)
                item->stretchVertical = true;
            else
                item->stretchHorizontal = true;
            item->layer = &t;
            item->selected = &t == state.rememberedLayer;
            singles.push_back(std::move(item));
        }
    }
}

// Keeps the depth balanced on every way out, exceptions included. Copying is deleted because a
// copy would decrement without having incremented.
class NestingScope {
public:
    NestingScope() { ++dzt::elements::sectionLayoutState().nesting; }
    ~NestingScope() { --dzt::elements::sectionLayoutState().nesting; }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;
};

// Places the sub-layers one after another from the start of the rectangle. A sub-layer with its
// own sub-layers is laid out inside its band in the other direction; for a layer of odd depth the
// whole sequence repeats until the rectangle is filled.
void layoutLayer(SectionItems& items, CBauteilSchicht& layer, const RECT& rect, bool sideBySide, bool reversed,
    double scale, bool filter, int variantA, int variantB)
{
    auto& state = dzt::elements::sectionLayoutState();
    NestingScope nesting;
    const int start = sideBySide ? rect.left : rect.top;
    const int far = sideBySide ? rect.right : rect.bottom;
    int p = start;
    const int generic = state.genericHatch;
    const std::size_t n = layer.bsch.size();
    // Collected apart and appended after the last pass, so that the stretched parts are painted
    // over all repetitions.
    SectionItems singles;
    for (;;) {
        // Every repetition of a division gets the same generic hatches.
        state.genericHatch = generic;
        const int passStart = p;
        std::size_t skipped = 0;
        for (std::size_t i = 0; i < n; ++i) {
            CBauteilSchicht& s = *layer.bsch[reversed ? n - 1 - i : i];
            // Layers of size 0 take no room; if all of them are so, skipped equals n and the
            // sequence is not repeated.
            if (s.size == 0) {
                ++skipped;
                continue;
            }
            // A variantA of 0 or less belongs to every variant; otherwise both numbers must match.
            // Only the outermost level filters, as the recursive call passes false.
            if (filter && s.variantA > 0 && (s.variantA != variantA || s.variantB != variantB))
                continue;
            const int e = extentOf(s, layer, sideBySide, scale);
            const RECT cell = band(rect, sideBySide, p, e);
            if (!s.bsch.empty()) {
                layoutLayer(items, s, cell, !sideBySide, reversed, scale, false, 0, 0);
            } else {
                // An air layer is a plain fill and bypasses imageItem, so it uses up no generic
                // hatch.
                std::unique_ptr<CSchichtViewItem> item = s.isAirLayer()
                    ? std::make_unique<CSchichtViewItem>(kAirFill, WORD(0), cell.left, cell.top, kItemColour, false,
                          false, span(cell.left, cell.right), span(cell.top, cell.bottom))
                    : imageItem(s, cell, sideBySide);
                item->layer = &s;
                item->selected = &s == state.rememberedLayer;
                items.push_back(std::move(item));
            }
            // Called after the layer's own items are in the list, so the repeated transverse parts
            // lie on top of them.
            layoutTransverse(items, singles, s, rect, sideBySide, reversed, scale, p);
            p = plus(p, e);
        }
        // The last repetition may run past the edge: a sequence of 40 units in a range from 0 to
        // 100 starts at 0, 40 and 80 and ends at 120.
        const bool again
            = p < far && layer.isOddDepth() && skipped < n && (!sideBySide || p != start);
        // A pass that does not advance would repeat for ever.
        if (!again || p <= passStart)
            break;
    }
    for (auto& single : singles)
        items.push_back(std::move(single));
}

} // namespace

void layoutSectionGraphic(SectionItems& items, CBauteilSchicht* layer, const RECT& rect, bool sideBySide,
    bool reversed, double scale, int variantA, int variantB)
{
    auto& state = dzt::elements::sectionLayoutState();
    // Only an outermost call starts afresh. The selection lives in the old items, so its layer is
    // noted before they are cleared and matched by address when the new items are made; with
    // several selected, the last one wins.
    if (state.nesting == 0) {
        state.rememberedLayer = nullptr;
        for (const auto& item : items) {
            if (item->selected)
                state.rememberedLayer = item->layer;
        }
        items.clear();
        state.genericHatch = 0;
    }
    // The old items are already gone at this point, so an outermost call without a layer leaves an
    // empty list.
    if (!layer) {
        return;
    }
    layoutLayer(items, *layer, rect, sideBySide, reversed, scale, true, variantA, variantB);
}

void paintSectionGraphic(CDC* dc, const SectionItems& items, const RECT& rect, int width, int height, int frame,
    POINT offset)
{
    constexpr COLORREF kBackground = 0xFCFCFC;
    if (!dc || !dc->GetSafeHdc())
        return;
    // Four strips along the edges of the width by height area; the items are drawn afterwards and
    // may cover them.
    if (frame > 0) {
        dc->FillSolidRect(0, 0, width, frame, kBackground);
        dc->FillSolidRect(0, height - frame, width, frame, kBackground);
        dc->FillSolidRect(0, 0, frame, height, kBackground);
        dc->FillSolidRect(width - frame, 0, frame, height, kBackground);
    }
    const int right = plus(rect.right, offset.x);
    const int bottom = plus(rect.bottom, offset.y);
    // Held in long long so that position plus size cannot overflow; a negative size counts as 0.
    long long rightmost = rect.left;
    long long lowest = rect.top;
    for (const auto& item : items) {
        item->draw(dc, right, bottom);
        rightmost = std::max(rightmost, static_cast<long long>(item->x) + std::max(item->width, 0));
        lowest = std::max(lowest, static_cast<long long>(item->y) + std::max(item->height, 0));
    }
    // Clears what the items left uncovered on the right: items ending at 180 with the limit at 200
    // and a width of 210 give a strip 30 wide from 180. The area below is cleared only when the
    // right limit was reached.
    if (rightmost < right) {
        const int from = static_cast<int>(rightmost);
        dc->FillSolidRect(from, 0, std::max(width - from, 0), height, kBackground);
    } else if (lowest < height) {
        const int from = static_cast<int>(std::max<long long>(lowest, INT_MIN));
        dc->FillSolidRect(0, from, width, height - from, kBackground);
    }
}

// Tries the material's image, then the layer's own pattern, then a generic hatch. For a null layer
// the path is emptied and the stretch flags stay as the caller set them, so callers initialise
// them.
void HatchImagePath(CBauteilSchicht* layer, CString& path, bool& stretchAlong, bool& stretchAcross, bool vertical)
{
    path.Empty();
    if (!layer)
        return;
    if (CBaustoffElement* material = layer->material()) {
        material->getHatchImagePath(path, stretchAlong, stretchAcross, vertical);
        if (!path.IsEmpty())
            return;
    }
    CString support;
    getSupportFolder(support);
    if (layer->hatchPattern.IsEmpty()) {
        auto& generic = dzt::elements::sectionLayoutState().genericHatch;
        // Runs through 1 to 5 and back to 1; the reset value 0 gives 1 first, and a value out of
        // range also restarts at 1.
        generic = generic >= 5 || generic < 0 ? 1 : generic + 1;
        CString name;
        name.Format(u"Schraff%d.jpg", generic);
        path = hatchFile(support, name);
        stretchAlong = false;
        stretchAcross = false;
        return;
    }
    // Lowers the layer's stored name itself, not just a copy, so the search for the direction mark
    // below works whatever the spelling.
    layer->hatchPattern.MakeLower();
    CString name = layer->hatchPattern;
    int at = name.Find(u"_h");
    if (at < 0)
        at = name.Find(u"_v");
    // Only the letter after the underscore changes: brick_h.jpg becomes brick_v.jpg for a vertical
    // layer. A name without either mark is used for both directions.
    if (at >= 0)
        name.SetAt(at + 1, vertical ? u'v' : u'h');
    CString standards;
    getUserStandardsFolder(standards);
    // The user's standards folder takes precedence over the support folder. If neither has the
    // file, the path stays empty while the layer's stretch flags are still handed out.
    path = hatchFile(standards, name);
    if (path.IsEmpty())
        path = hatchFile(support, name);
    stretchAlong = layer->hatchStretchAlong;
    stretchAcross = layer->hatchStretchAcross;
}
