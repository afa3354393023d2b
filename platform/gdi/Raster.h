#pragma once
// Pixel work shared by the drawing calls: what a DC may touch, brush colours
// at a pixel, binary and ternary raster operations.

#include "platform/gdi/GdiTable.h"

#include <optional>

namespace dzt::gdi {

class Painter {
public:
    explicit Painter(DeviceContext& dc)
        : m_dc(dc)
        , m_region(drawableRegion(dc))
        , m_rects(m_region.rects())
    {
    }

    DeviceContext& dc() { return m_dc; }
    bool isEmpty() const { return m_rects.empty(); }
    const Region& region() const { return m_region; }
    Surface& surface() { return *m_dc.surface; }

    // Device coordinates; false where the DC may not draw.
    bool canTouch(int x, int y) const { return m_region.contains(POINT { x + m_dc.origin.x, y + m_dc.origin.y }); }
    std::uint32_t& at(int x, int y) { return m_dc.surface->row(y + m_dc.origin.y)[x + m_dc.origin.x]; }

    // Calls f(x, y, pixel) for each pixel of a device rectangle the DC may touch.
    template<class F> void forEach(const RECT& device, F&& f)
    {
        forEachSpan(device, [&](int y, int left, int right, std::uint32_t* pixels) {
            for (int x = left; x < right; ++x)
                f(x, y, pixels[x - left]);
        });
    }

    // Calls f(y, left, right, pixels) for each row span of a device rectangle
    // the DC may touch; pixels points at the span's first pixel.
    template<class F> void forEachSpan(const RECT& device, F&& f)
    {
        RECT r = device;
        OffsetRect(&r, m_dc.origin.x, m_dc.origin.y);
        for (const RECT& clip : m_rects) {
            RECT part;
            if (!IntersectRect(&part, &r, &clip))
                continue;
            for (LONG y = part.top; y < part.bottom; ++y)
                f(static_cast<int>(y - m_dc.origin.y), static_cast<int>(part.left - m_dc.origin.x),
                    static_cast<int>(part.right - m_dc.origin.x), m_dc.surface->row(y) + part.left);
        }
    }

private:
    DeviceContext& m_dc;
    Region m_region;
    std::vector<RECT> m_rects;
};

// The brush's pixel at a device point; none where it leaves the pixel alone
// (the null brush, the gaps of a hatch in transparent mode).
std::optional<std::uint32_t> brushPixel(const GdiObject& brush, const DcState& state, int x, int y);

// A binary raster operation (R2_...) of pen over destination.
std::uint32_t applyRop2(int rop2, std::uint32_t pen, std::uint32_t dest);
// A ternary raster operation (its index in bits 16..23) of pattern, source and destination.
std::uint32_t applyRop3(DWORD rop, std::uint32_t pattern, std::uint32_t source, std::uint32_t dest);
// Whether the operation reads the pattern, the source.
inline bool ropUsesPattern(DWORD rop)
{
    return (((rop >> 16) ^ (rop >> 20)) & 0x0F) != 0;
}
inline bool ropUsesSource(DWORD rop)
{
    return (((rop >> 16) ^ (rop >> 18)) & 0x33) != 0;
}

} // namespace dzt::gdi
