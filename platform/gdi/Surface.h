#pragma once
// A 32-bit premultiplied image (alpha, red, green, blue in one word, as cairo
// keeps them) in a cairo image surface. Bitmaps own one; window DCs draw into
// the one of their top-level window. Only this file pair and TextLayout.cpp
// speak cairo.

#include "platform/core/ErrorOr.h"

#include <cstdint>
#include <string>

struct _cairo_surface;

namespace dzt::gdi {

// The widest and highest surface cairo makes.
inline constexpr int kMaxSurfaceSide = 0x7FFF;

class Surface {
public:
    // Zero-filled (transparent black); a size below 1 becomes 1. Throws std::bad_alloc
    // for a side over kMaxSurfaceSide or pixels that cannot be had.
    Surface(int width, int height);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    std::uint32_t pixel(int x, int y) const { return m_pixels[y * m_stride + x]; }
    void setPixel(int x, int y, std::uint32_t p) { m_pixels[y * m_stride + x] = p; }
    std::uint32_t* row(int y) { return m_pixels + y * m_stride; }

    // Around drawing through cairo: hands the pixels over and takes them back.
    _cairo_surface* beginCairo();
    void endCairo();

    // Writes the image as PNG through a temporary file; the error says which file failed.
    ErrorOr<void> writePng(const std::string& path) const;

private:
    int m_width;
    int m_height;
    int m_stride; // in pixels
    _cairo_surface* m_surface;
    std::uint32_t* m_pixels;
};

} // namespace dzt::gdi
