/*
 * Keeps one cairo image and a raw pointer to its pixels, so that callers can write words directly
 * and cairo can draw into the same memory. The two views stay in step only if cairo drawing sits
 * between beginCairo and endCairo.
 */
#include "platform/gdi/Surface.h"

#include "platform/sys/AtomicFile.h"

#include <cairo.h>

#include <algorithm>
#include <new>

namespace dzt::gdi {

Surface::Surface(int width, int height)
    : m_width(std::max(width, 1))
    , m_height(std::max(height, 1))
{
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_width, m_height);
    // cairo refuses sides over 32767 and sizes it cannot allocate with a surface without pixels.
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS || !cairo_image_surface_get_data(m_surface)) {
        // A constructor that throws never reaches the destructor, so the failed surface is
        // released here.
        cairo_surface_destroy(m_surface);
        throw std::bad_alloc();
    }
    cairo_surface_flush(m_surface);
    // cairo gives the stride in bytes; four bytes make one pixel word.
    m_stride = cairo_image_surface_get_stride(m_surface) / 4;
    m_pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(m_surface));
    std::fill(m_pixels, m_pixels + static_cast<std::size_t>(m_stride) * m_height, 0u);
}

Surface::~Surface()
{
    cairo_surface_destroy(m_surface);
}

_cairo_surface* Surface::beginCairo()
{
    // Tells cairo that the pixels may have changed behind its back.
    cairo_surface_mark_dirty(m_surface);
    return m_surface;
}

void Surface::endCairo()
{
    // Finishes pending cairo drawing before the pixels are read or written directly again.
    cairo_surface_flush(m_surface);
}

namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

ErrorOr<void> Surface::writePng(const std::string& path) const
{
    cairo_surface_mark_dirty(m_surface);
    std::string bytes;
    if (cairo_surface_write_to_png_stream(m_surface, &appendBytes, &bytes) != CAIRO_STATUS_SUCCESS)
        return Error(CString("cannot encode the image as PNG"), path, 0);
    const auto written = sys::writeFileAtomic(path, bytes);
    if (!written)
        return Error(CString(written.error.c_str()), path, 0);
    return {};
}

} // namespace dzt::gdi
