#pragma once
// An exact set of pixels: the update regions of the window system and, wrapped
// by the drawing layer, the region objects. It is kept in bands from top to
// bottom, each with its spans from left to right; touching spans and bands with
// equal spans are merged, so two regions that hold the same pixels are equal.
//
// Region handles (HRGN) name regions in one process-wide table; a stale handle
// answers none.

#include "platform/core/Geometry.h"
#include "platform/core/Handles.h"
#include "platform/core/StateRegistration.h"

#include <vector>

namespace dzt {

enum class RegionOp { And, Or, Xor, Diff };

class Region {
public:
    Region() = default;
    // An empty rectangle makes an empty region.
    explicit Region(const RECT& r);

    bool isEmpty() const { return m_bands.empty(); }
    // (0, 0, 0, 0) when empty.
    RECT bounds() const;
    // The pixels as rectangles that do not overlap, top to bottom and left to right.
    std::vector<RECT> rects() const;
    bool contains(POINT p) const;
    bool intersects(const RECT& r) const;

    void offset(int dx, int dy);
    void unite(const Region& other) { *this = combine(*this, other, RegionOp::Or); }
    void intersect(const Region& other) { *this = combine(*this, other, RegionOp::And); }
    void subtract(const Region& other) { *this = combine(*this, other, RegionOp::Diff); }
    void clear() { m_bands.clear(); }

    static Region combine(const Region& a, const Region& b, RegionOp op);

    bool operator==(const Region& other) const = default;

private:
    struct Band {
        LONG top = 0;
        LONG bottom = 0;
        std::vector<LONG> spans; // left, right, left, right, ... sorted, not touching
        bool operator==(const Band& other) const = default;
    };
    std::vector<Band> m_bands;
};

// A new handle for the region; never null.
HRGN createRegionHandle(Region region);
// The region of a live handle; null for a stale one.
Region* regionFromHandle(HRGN handle);
// False for a stale handle.
bool deleteRegionHandle(HRGN handle);
std::size_t regionHandleCount();

} // namespace dzt

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kRegionHandlesState;
