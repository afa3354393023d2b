#include "elements/UValueCalculation.h"

#include "base/host/OutputPane.h"
#include "base/locale/Translate.h"
#include "elements/CBaustoffElement.h"
#include "elements/CBauteilSchicht.h"

#include <algorithm>
#include <limits>

namespace dzt::elements {

namespace {

constexpr int kComponentModule = 0x100A0;
constexpr std::uint64_t kUnbounded = std::numeric_limits<std::uint64_t>::max();
constexpr int kMaxRepeatPasses = 64;

// Air-layer resistances (m2 K/W) over the thickness (m); rows for heat flowing up, horizontally, down.
struct AirTable {
    std::size_t points;
    double thickness[10];
    double resistance[3][10];
};

constexpr AirTable kFirstSet { 9, { 0, 0.005, 0.007, 0.01, 0.015, 0.025, 0.05, 0.1, 0.3 },
    {
        { 0, 0.11, 0.13, 0.15, 0.16, 0.16, 0.16, 0.16, 0.16 },
        { 0, 0.11, 0.13, 0.15, 0.17, 0.18, 0.18, 0.18, 0.18 },
        { 0, 0.11, 0.13, 0.15, 0.17, 0.19, 0.21, 0.22, 0.23 },
    } };

constexpr AirTable kSecondSet { 10, { 0, 0.005, 0.01, 0.02, 0.04, 0.06, 0.08, 0.1, 0.15, 0.2 },
    {
        { 0, 0.132, 0.164, 0.177, 0.184, 0.188, 0.189, 0.19, 0.191, 0.192 },
        { 0, 0.116, 0.154, 0.174, 0.181, 0.18, 0.179, 0.177, 0.174, 0.172 },
        { 0, 0.135, 0.182, 0.22, 0.248, 0.26, 0.266, 0.27, 0.276, 0.278 },
    } };

std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b)
{
    return a > kUnbounded - b ? kUnbounded : a + b;
}

std::uint64_t reachOf(const CBauteilSchicht& layer);

// The largest x at which one of a division's parts, each taken at its offset, can hold a point.
std::uint64_t partsReach(const CBauteilSchicht& division)
{
    std::uint64_t reach = 0;
    std::uint64_t offset = 0;
    for (const auto& part : division.bsch) {
        reach = std::max(reach, saturatingAdd(offset, reachOf(*part)));
        if (part->size == 0)
            break;
        offset = saturatingAdd(offset, toMillimetres(part->size));
    }
    return reach;
}

// The largest x (in the layer's frame) at which the layer can hold a point that a
// pass further out in the same row did not find; kUnbounded for layers whose parts repeat.
// A leaf of unbounded width answers without regard to x, and smaller x reach it only
// less often: once a pass missed it, it holds nothing further in.
std::uint64_t reachOf(const CBauteilSchicht& layer)
{
    if (layer.bsch.empty())
        return toMillimetres(layer.getWidth());
    if (layer.getDepth() <= 1)
        return kUnbounded;
    if (layer.isOddDepth())
        return partsReach(layer);
    std::uint64_t reach = 0;
    for (const auto& sub : layer.bsch)
        reach = std::max(reach, reachOf(*sub));
    return reach;
}

// The largest y (in the layer's frame) at which the layer can hold a point.
std::uint64_t depthReachOf(const CBauteilSchicht& layer)
{
    if (layer.bsch.empty())
        return toMillimetres(layer.getThickness());
    std::uint64_t reach = 0;
    if (layer.isOddDepth()) {
        for (const auto& part : layer.bsch)
            reach = std::max(reach, depthReachOf(*part));
        return reach;
    }
    std::uint64_t offset = 0;
    for (const auto& sub : layer.bsch) {
        reach = std::max(reach, saturatingAdd(offset, depthReachOf(*sub)));
        if (sub->size == 0)
            break;
        offset = saturatingAdd(offset, toMillimetres(sub->size));
    }
    return reach;
}

// The leaf layer that holds the point, or null.
CBauteilSchicht* findCell(CBauteilSchicht& layer, std::uint64_t x, std::uint64_t y)
{
    if (layer.bsch.empty()) {
        const std::uint64_t t = toMillimetres(layer.getThickness());
        const std::uint64_t w = toMillimetres(layer.getWidth());
        return ((w == 0 || x <= w) && y <= t) ? &layer : nullptr;
    }
    const bool division = layer.isOddDepth();
    const bool repeats = layer.getDepth() <= 1;
    std::uint64_t period = 0;
    int passes = 0;
    for (bool first = true;; first = false) {
        // Once whole periods are skipped, a consistent tree needs a pass or two; only a part
        // drawn far wider than its own size (an own width) asks for more, and gets no cell.
        if (++passes > kMaxRepeatPasses)
            return nullptr;
        const std::uint64_t startX = x;
        const std::uint64_t startY = y;
        for (const auto& sub : layer.bsch) {
            if (CBauteilSchicht* found = findCell(*sub, x, y))
                return found;
            if (sub->size == 0)
                return nullptr;
            const std::uint64_t s = toMillimetres(sub->size);
            if (division) {
                if (x <= s)
                    return nullptr;
                x -= s;
            } else {
                if (s > y)
                    return nullptr;
                y -= s;
            }
        }
        if (x == 0 || !repeats)
            return nullptr;
        // Parts smaller than a millimetre move nothing: the point is nowhere.
        if (x == startX && y == startY)
            return nullptr;
        // The parts of a top-level division repeat across the width, the root's layers
        // across the thickness. Passes that start beyond every part's reach only take
        // the period off: skip them at once.
        if (first) {
            // A division keeps y: a row beyond all its parts is nowhere in any period.
            if (division && y > depthReachOf(layer))
                return nullptr;
            std::uint64_t& along = division ? x : y;
            period = (division ? startX : startY) - along;
            if (period != 0) {
                const std::uint64_t reach = division ? partsReach(layer) : depthReachOf(layer);
                const std::uint64_t bound = std::max(reach, period);
                if (bound != kUnbounded && along > bound)
                    along -= ((along - bound + period - 1) / period) * period;
            }
        }
    }
}

} // namespace

bool GridLines::insert(std::uint64_t value)
{
    std::uint64_t* begin = m_lines.data();
    std::uint64_t* end = begin + m_count;
    std::uint64_t* at = std::lower_bound(begin, end, value);
    if (at != end && *at == value)
        return true;
    if (m_count == kCapacity) {
        m_overflowed = true;
        return false;
    }
    std::copy_backward(at, end, end + 1);
    *at = value;
    ++m_count;
    return true;
}

std::uint64_t collectLayerGrid(
    CBauteilSchicht& layer, GridLines& xs, GridLines& ys, std::uint64_t x0, std::uint64_t y0, bool stopAtOutermost)
{
    layer.containsStrongVent = false;
    layer.hasStrongVent = false;
    const std::uint64_t own = toMillimetres(layer.size);
    if (layer.bsch.empty())
        return own;
    CBauteilSchicht* root = layer.getRoot();
    if (!layer.isOddDepth()) {
        std::uint64_t y = y0;
        bool strong = layer.type == CBauteilSchicht::kAirStronglyVentilated;
        for (const auto& sub : layer.bsch) {
            y = saturatingAdd(y, collectLayerGrid(*sub, xs, ys, x0, y, false));
            ys.insert(y);
            if (sub->type == CBauteilSchicht::kAirStronglyVentilated) {
                root->hasStrongVent = true;
                strong = true;
                break;
            }
        }
        if ((strong || layer.containsStrongVent) && layer.parent)
            layer.parent->containsStrongVent = true;
        return own;
    }
    std::uint64_t x = x0;
    for (const auto& part : layer.bsch) {
        if (stopAtOutermost && part->isOutermost())
            break;
        if (part->type == CBauteilSchicht::kAirStronglyVentilated || layer.containsStrongVent) {
            if (layer.containsStrongVent && layer.parent)
                layer.parent->containsStrongVent = true;
            root->hasStrongVent = true;
            break;
        }
        x = saturatingAdd(x, collectLayerGrid(*part, xs, ys, x, y0, false));
        xs.insert(x);
    }
    return own;
}

bool airLayerConductivity(CBauteilSchicht& layer, double& lambda, double d, int kind, AirTableSet set)
{
    const AirTable& table = set == AirTableSet::First ? kFirstSet : kSecondSet;
    const std::size_t n = table.points;
    if (layer.isOutermost())
        return false;
    std::size_t k = 1;
    while (k < n && table.thickness[k] < d)
        ++k;
    if (k == n) {
        addOutputWarning(nullptr, 0, kComponentModule,
            translateText("\nLuftschichtdicke übersteigt maximal mögliche Dicke. Ergebnisse nicht normgerecht."), 0,
            nullptr, 0, 0, 0);
        k = n - 1;
    }
    int row = -1;
    if (kind == 1)
        row = 0;
    else if (kind == 0)
        row = 1;
    else if (kind == -1)
        row = 2;
    double r = 0;
    if (row >= 0) {
        const double* rs = table.resistance[row];
        const double* ts = table.thickness;
        r = rs[k - 1] + (d - ts[k - 1]) / (ts[k] - ts[k - 1]) * (rs[k] - rs[k - 1]);
    }
    if (layer.type == CBauteilSchicht::kAirSlightlyVentilated) {
        r /= 2;
        if (0.15 <= r)
            r = 0.15;
    }
    if (r == 0)
        return false;
    lambda = d / r;
    layer.lambda = lambda;
    return true;
}

double layerConductivity(CBauteilSchicht& layer, int kind, AirTableSet set)
{
    if (!layer.bsch.empty())
        return 0;
    switch (layer.type) {
    case CBauteilSchicht::kAirResting:
    case CBauteilSchicht::kAirSlightlyVentilated: {
        double lambda = 0;
        return airLayerConductivity(layer, lambda, layer.getThickness(), kind, set) ? lambda : 0;
    }
    case CBauteilSchicht::kAirStronglyVentilated:
        return 0;
    default:
        if (const CBaustoffElement* m = layer.material())
            return m->getLambda();
        return layer.lambda;
    }
}

bool findCellMaterialData(CBauteilSchicht& layer, std::uint64_t x, std::uint64_t y, schicht& record)
{
    CBauteilSchicht* cell = findCell(layer, x, y);
    if (!cell)
        return false;
    record.conductivity = static_cast<float>(layerConductivity(*cell, 0, AirTableSet::First));
    record.density = static_cast<float>(cell->getDensity());
    const CBaustoffElement* m = cell->material();
    record.heatCapacity = static_cast<float>(m ? m->specificHeat : cell->heatCapacity);
    return true;
}

std::uint64_t defaultGridWidth(const CBauteilSchicht& root)
{
    const std::uint64_t strip = toMillimetres(root.size);
    return strip != 0 ? strip : 1000;
}

} // namespace dzt::elements

bool CBauteilSchicht::findCellLambda(double& lambda, std::uint64_t x, std::uint64_t y, int kind)
{
    CBauteilSchicht* cell = dzt::elements::findCell(*this, x, y);
    if (!cell)
        return false;
    lambda = dzt::elements::layerConductivity(*cell, kind, dzt::elements::AirTableSet::First);
    return true;
}
