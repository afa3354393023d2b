/*
 * Computes set operations on pixel regions with a sweep: combine cuts the plane at each band edge
 * of both operands, combineSpans does the same along x within one strip, and both merge neighbours
 * so that equal pixel sets keep equal bands. The other half is a table of regions keyed by handle
 * value and guarded by one mutex. The lock covers the table lookup only, so callers that share a
 * region through its pointer must order their own access.
 */
#include "platform/core/Region.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace dzt {

namespace {

bool inSpans(const std::vector<LONG>& spans, LONG x)
{
    // The first right edge beyond x decides: x is inside when that span starts at or before it.
    auto it = std::upper_bound(spans.begin(), spans.end(), x);
    // An odd index is a right edge, so x is inside. With spans {2, 5, 8, 9}, x = 4 finds index 1
    // and is inside, while x = 5 finds index 2 and is outside.
    return it != spans.end() && ((it - spans.begin()) % 2) == 1;
}

bool apply(RegionOp op, bool a, bool b)
{
    switch (op) {
    case RegionOp::And:
        return a && b;
    case RegionOp::Or:
        return a || b;
    case RegionOp::Xor:
        return a != b;
    case RegionOp::Diff:
        return a && !b;
    }
    return false;
}

// {0, 10} Diff {4, 6} has the edges 0, 4, 6, 10 and gives {0, 4, 6, 10}: the middle interval is
// dropped.
std::vector<LONG> combineSpans(const std::vector<LONG>& a, const std::vector<LONG>& b, RegionOp op)
{
    std::vector<LONG> edges(a);
    edges.insert(edges.end(), b.begin(), b.end());
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<LONG> out;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        // No edge of a or b lies between two neighbouring edges, so the left end answers for the
        // whole interval.
        if (!apply(op, inSpans(a, edges[i]), inSpans(b, edges[i])))
            continue;
        if (!out.empty() && out.back() == edges[i])
            out.back() = edges[i + 1]; // touches the span before
        else {
            out.push_back(edges[i]);
            out.push_back(edges[i + 1]);
        }
    }
    return out;
}

} // namespace

Region::Region(const RECT& r)
{
    if (!IsRectEmpty(&r))
        m_bands.push_back(Band { r.top, r.bottom, { r.left, r.right } });
}

RECT Region::bounds() const
{
    if (m_bands.empty())
        return RECT {};
    RECT r { m_bands.front().spans.front(), m_bands.front().top, m_bands.front().spans.back(), m_bands.back().bottom };
    // Bands are ordered by y, so the first and last give the height, but the widest band can be
    // anywhere.
    for (const Band& b : m_bands) {
        r.left = std::min(r.left, b.spans.front());
        r.right = std::max(r.right, b.spans.back());
    }
    return r;
}

std::vector<RECT> Region::rects() const
{
    std::vector<RECT> out;
    for (const Band& b : m_bands)
        for (std::size_t i = 0; i + 1 < b.spans.size(); i += 2)
            out.push_back(RECT { b.spans[i], b.top, b.spans[i + 1], b.bottom });
    return out;
}

bool Region::contains(POINT p) const
{
    // Bands do not overlap, so the first that holds p.y settles the answer. Bottom and right edges
    // are outside.
    for (const Band& b : m_bands)
        if (p.y >= b.top && p.y < b.bottom)
            return inSpans(b.spans, p.x);
    return false;
}

bool Region::intersects(const RECT& r) const
{
    return !combine(*this, Region(r), RegionOp::And).isEmpty();
}

void Region::offset(int dx, int dy)
{
    for (Band& b : m_bands) {
        b.top += dy;
        b.bottom += dy;
        for (LONG& x : b.spans)
            x += dx;
    }
}

Region Region::combine(const Region& a, const Region& b, RegionOp op)
{
    std::vector<LONG> ys;
    for (const Region* r : { &a, &b })
        for (const Band& band : r->m_bands) {
            ys.push_back(band.top);
            ys.push_back(band.bottom);
        }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    // spansAt returns a reference, so the empty answer must outlive the call. Its index only moves
    // forward, which works because ys ascends.
    static const std::vector<LONG> none;
    auto spansAt = [](const Region& r, std::size_t& i, LONG y) -> const std::vector<LONG>& {
        while (i < r.m_bands.size() && r.m_bands[i].bottom <= y)
            ++i;
        return (i < r.m_bands.size() && r.m_bands[i].top <= y) ? r.m_bands[i].spans : none;
    };

    Region out;
    std::size_t ia = 0, ib = 0;
    for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
        std::vector<LONG> spans = combineSpans(spansAt(a, ia, ys[k]), spansAt(b, ib, ys[k]), op);
        if (spans.empty())
            continue;
        // Joining equal strips is what lets the defaulted operator== compare regions by their
        // pixels.
        if (!out.m_bands.empty() && out.m_bands.back().bottom == ys[k] && out.m_bands.back().spans == spans)
            out.m_bands.back().bottom = ys[k + 1];
        else
            out.m_bands.push_back(Band { ys[k], ys[k + 1], std::move(spans) });
    }
    return out;
}

namespace {

struct RegionHandles {
    std::mutex lock;
    std::unordered_map<std::uintptr_t, Region> regions;
    std::uintptr_t nextKey = 0x40010;
};

RegionHandles& handles()
{
    // Never deleted, so the table can still be used while other static objects are destroyed.
    static RegionHandles* h = new RegionHandles;
    return *h;
}

void resetRegionHandles()
{
    auto& h = handles();
    std::lock_guard guard(h.lock);
    // nextKey is kept, so a handle from before the reset does not come to name a newer region.
    h.regions.clear();
}

} // namespace

HRGN createRegionHandle(Region region)
{
    auto& h = handles();
    std::lock_guard guard(h.lock);
    const std::uintptr_t key = h.nextKey;
    h.nextKey += 4;
    h.regions.emplace(key, std::move(region));
    return handleFromKey<HRGN>(key);
}

Region* regionFromHandle(HRGN handle)
{
    auto& h = handles();
    std::lock_guard guard(h.lock);
    auto it = h.regions.find(keyFromHandle(handle));
    // The pointer survives later insertions, since unordered_map does not move its elements, but
    // not the deletion of this handle or a reset.
    return it == h.regions.end() ? nullptr : &it->second;
}

bool deleteRegionHandle(HRGN handle)
{
    auto& h = handles();
    std::lock_guard guard(h.lock);
    return h.regions.erase(keyFromHandle(handle)) > 0;
}

std::size_t regionHandleCount()
{
    auto& h = handles();
    std::lock_guard guard(h.lock);
    return h.regions.size();
}

} // namespace dzt

constinit const dzt::StateRegistration kRegionHandlesState { "region handles", nullptr, nullptr,
    &dzt::resetRegionHandles };
