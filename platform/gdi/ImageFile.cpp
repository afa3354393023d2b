/*
 * Turns image bytes or a file into a DecodedImage: gdk-pixbuf decodes, and the result is copied
 * pixel by pixel into a premultiplied Surface. Loading a file resolves the path, reads it whole
 * and hands the bytes to the in-memory decoder, so both entries share its checks. The stored depth
 * comes from the raw header bytes, because the pixbuf holds 8-bit samples whatever the source had.
 * A failure returns an Error with a text and, if the caller passed a pointer, a failure kind.
 */
#include "platform/gdi/ImageFile.h"

#include "platform/core/Utf.h"
#include "platform/sys/File.h"
#include "platform/sys/Path.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstring>
#include <new>

namespace dzt::gdi {

namespace {

Error fail(ImageFailure* why, ImageFailure kind, const std::string& origin, const std::string& what)
{
    if (why)
        *why = kind;
    return Error(CString(what.c_str()), origin, 0);
}

// The depth the file itself stores, where its header tells.
int storedDepth(std::string_view b, bool alpha)
{
    // The bit count is two bytes, low byte first: 24 and 0 give 24. The size test covers the last
    // byte read, b[29].
    if (b.size() >= 30 && b[0] == 'B' && b[1] == 'M')
        return std::uint8_t(b[28]) | std::uint8_t(b[29]) << 8;
    // Bits per sample times the channels of the colour type: depth 8 with type 6 gives 32, depth 4
    // with a palette stays 4.
    if (b.size() >= 26 && std::memcmp(b.data(), "\x89PNG", 4) == 0) {
        const int depth = std::uint8_t(b[24]);
        switch (b[25]) {
        case 0:
            return depth; // grey
        case 2:
            return depth * 3;
        case 3:
            return depth; // palette
        case 4:
            return depth * 2;
        case 6:
            return depth * 4;
        default:
            break;
        }
    }
    return alpha ? 32 : 24;
}

} // namespace

ErrorOr<DecodedImage> tryDecodeImageBytes(std::string_view bytes, const std::string& origin, ImageFailure* why)
{
    if (why)
        *why = ImageFailure::None;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    if (!loader)
        return fail(why, ImageFailure::OutOfMemory, origin, "out of memory decoding the image");
    GError* error = nullptr;
    const bool written
        = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), &error);
    if (error)
        g_clear_error(&error);
    // The loader must be closed before its last reference goes, even after a failed write. The
    // error was cleared first because this call needs a null one.
    const bool closed = gdk_pixbuf_loader_close(loader, &error);
    if (error)
        g_clear_error(&error);
    // The pixbuf is borrowed from the loader, so every exit below releases the loader alone, and
    // the success path does so after the last pixel is copied.
    GdkPixbuf* pixbuf = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    if (!pixbuf) {
        g_object_unref(loader);
        return fail(why, ImageFailure::UnknownFormat, origin, "not an image this program reads");
    }
    const int width = gdk_pixbuf_get_width(pixbuf), height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
    const bool hasAlpha = gdk_pixbuf_get_has_alpha(pixbuf);
    // The copy loop reads three or four bytes per pixel, and the Surface needs a size within its
    // limit.
    if (gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || channels < 3 || width < 1 || height < 1
        || width > kMaxSurfaceSide || height > kMaxSurfaceSide) {
        g_object_unref(loader);
        return fail(why, ImageFailure::UnknownFormat, origin, "image layout not read");
    }
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    DecodedImage out;
    try {
        out.color = std::make_shared<Surface>(width, height);
    } catch (const std::bad_alloc&) {
        g_object_unref(loader);
        return fail(why, ImageFailure::OutOfMemory, origin, "out of memory decoding the image");
    }
    for (int y = 0; y < height; ++y) {
        // Rows may be padded, so they are stride bytes apart, not width * channels.
        const guchar* row = pixels + static_cast<std::size_t>(stride) * y;
        for (int x = 0; x < width; ++x) {
            const guchar* p = row + x * channels;
            const std::uint8_t a = hasAlpha ? p[3] : 255;
            // An alpha channel that is 255 throughout leaves this false.
            out.alpha = out.alpha || a != 255;
            out.color->setPixel(x, y, premultiply(a, p[0], p[1], p[2]));
        }
    }
    g_object_unref(loader);
    out.bitsPixel = storedDepth(bytes, hasAlpha);
    return out;
}

ErrorOr<DecodedImage> tryLoadImageFile(std::u16string_view path, ImageFailure* why)
{
    const std::string origin = toUtf8(path);
    if (path.empty())
        return fail(why, ImageFailure::InvalidName, origin, "no file name");
    const auto fsPath = sys::findFsPath(path);
    if (!fsPath)
        return fail(why, ImageFailure::FileNotFound, origin, "file not found");
    auto read = sys::readWholeFile(*fsPath);
    // The kind is picked from the error's wording, so the phrase "out of memory" must match what
    // readWholeFile reports.
    if (!read)
        return fail(why,
            read.error.find("out of memory") != std::string::npos ? ImageFailure::OutOfMemory
                                                                  : ImageFailure::FileNotFound,
            origin, read.error);
    return tryDecodeImageBytes(read.bytes, origin, why);
}

} // namespace dzt::gdi
