/*
 * Decodes device-independent bitmaps, BMP files, icon and cursor images and their directories from
 * byte views, and encodes a surface as a 32-bit bitmap. Bitmap data passes through
 * tryReadDibHeader, then readLayout, which checks sizes and finds the masks, colour table and
 * rows, then decodeRows, which fills a premultiplied surface. Icon images add an AND mask as a
 * second surface. Failures come back as errors with a byte offset into the view handed in, so for
 * nested data the offset counts from the inner part.
 */
#include "platform/gdi/Dib.h"

#include "platform/gdi/ImageFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace dzt::gdi {

namespace {

// Limit for one side of the picture; the header check allows twice this height because an icon's
// rows include its mask.
constexpr LONG kMaxSide = kMaxSurfaceSide;
constexpr DWORD kBiBitfields = 3;

// Little-endian: the bytes 34 12 read as 0x1234. The cast to an unsigned byte stops values above
// 0x7F from being sign-extended. There is no bounds check, so callers test the length first.
std::uint32_t u16At(std::string_view b, std::size_t at)
{
    return std::uint8_t(b[at]) | std::uint32_t(std::uint8_t(b[at + 1])) << 8;
}

std::uint32_t u32At(std::string_view b, std::size_t at)
{
    return u16At(b, at) | u16At(b, at + 2) << 16;
}

Error errorAt(const std::string& origin, std::size_t offset, const std::string& what)
{
    return Error::atOffset(CString(what.c_str()), static_cast<std::int64_t>(offset), origin);
}

// The error is placed at the end of the data held, where the missing bytes would have begun.
Error claimsTooMuch(const std::string& origin, const char* what, std::uint64_t claimed, std::size_t held)
{
    return errorAt(origin, held,
        std::string(what) + ": the header claims " + std::to_string(claimed) + " bytes, there are "
            + std::to_string(held));
}

void putU16(std::string& out, unsigned v)
{
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

void putU32(std::string& out, std::uint32_t v)
{
    putU16(out, v & 0xFFFF);
    putU16(out, v >> 16);
}

// The value of a bit-field mask's bits, widened to 8 bits.
std::uint8_t maskedChannel(std::uint32_t value, std::uint32_t mask)
{
    // A missing mask gives 0, and returning here also keeps the loop below from searching for a
    // bit that isn't there.
    if (!mask)
        return 0;
    int shift = 0;
    while (!(mask & (1u << shift)))
        ++shift;
    const std::uint32_t m = mask >> shift;
    const std::uint32_t v = (value >> shift) & m;
    // Scales with rounding. For mask 0x7C00 the shift is 10 and m is 31, so a value of 16 becomes
    // (16 * 255 + 15) / 31 = 132 and 31 becomes 255. The product is 64 bits wide because a mask
    // may cover up to 32 bits.
    return static_cast<std::uint8_t>((static_cast<std::uint64_t>(v) * 255 + m / 2) / m);
}

// What readLayout found out about one bitmap. Offsets count from the start of the view it was
// given, so decodeRows must get the same bytes.
struct Layout {
    BITMAPINFOHEADER header;
    std::size_t headerSize = 0;
    std::uint32_t masks[4] = {}; // red, green, blue, alpha
    std::vector<RGBQUAD> colors;
    std::size_t bitsAt = 0;
    std::uint64_t stride = 0;
    LONG width = 0;
    LONG height = 0; // rows of the colour bits
    bool topDown = false;
};

// Reads the header, the masks and the colour table and checks that the bits
// are there; an icon's header height counts the AND mask's rows too.
ErrorOr<Layout> readLayout(std::string_view bytes, const std::string& origin, const char* what, bool icon)
{
    Layout l;
    l.header = DZT_TRY(tryReadDibHeader(bytes, origin));
    const BITMAPINFOHEADER& h = l.header;
    l.headerSize = h.biSize == 12 ? 12 : h.biSize;
    const int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return errorAt(origin, 14, std::string(what) + ": " + std::to_string(bpp) + " bits per pixel are not read");
    // Uncompressed data is read at the depths listed above, bit-field masks just at 16 and 32
    // bits; run-length and embedded formats end here.
    if (h.biCompression != BI_RGB && !(h.biCompression == kBiBitfields && (bpp == 16 || bpp == 32)))
        return errorAt(
            origin, 16, std::string(what) + ": compression " + std::to_string(h.biCompression) + " is not read");
    // The height is bounded before it is negated below, so the negation can't overflow.
    if (h.biWidth <= 0 || h.biWidth > kMaxSide || h.biHeight == 0 || h.biHeight < -2 * kMaxSide
        || h.biHeight > 2 * kMaxSide)
        return errorAt(origin, 4,
            std::string(what) + ": size " + std::to_string(h.biWidth) + " x " + std::to_string(h.biHeight)
                + " is out of range");
    l.width = h.biWidth;
    // A negative height marks rows stored from the top down; icon images are read bottom-up
    // whatever the sign.
    l.topDown = h.biHeight < 0 && !icon;
    LONG rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // A 32-row icon states 64, half of it for the mask.
    if (icon)
        rows /= 2;
    if (rows < 1 || rows > kMaxSide)
        return errorAt(origin, 8, std::string(what) + ": height " + std::to_string(h.biHeight) + " is out of range");
    l.height = rows;
    std::size_t at = l.headerSize;
    if (bpp == 16) {
        // Default split of 16 bits: five each for red, green and blue, with the top bit unused and
        // no alpha.
        l.masks[0] = 0x7C00, l.masks[1] = 0x03E0, l.masks[2] = 0x001F;
    } else if (bpp == 32) {
        // The fourth byte is taken as alpha for now; decodeRows decides from the pixels whether it
        // holds any.
        l.masks[0] = 0xFF0000, l.masks[1] = 0xFF00, l.masks[2] = 0xFF, l.masks[3] = 0xFF000000;
    }
    if (h.biCompression == kBiBitfields) {
        // Masks follow a plain information header; larger headers hold them.
        const std::size_t masksAt = h.biSize == 40 ? at : 40;
        if (bytes.size() < masksAt + 12)
            return claimsTooMuch(origin, what, masksAt + 12, bytes.size());
        for (int i = 0; i < 3; ++i)
            l.masks[i] = u32At(bytes, masksAt + 4 * i);
        // The alpha mask exists only in headers of 56 bytes or more; without one the pixels are
        // opaque.
        l.masks[3] = h.biSize >= 56 && bytes.size() >= 56 ? u32At(bytes, 52) : 0;
        // Here the three masks stand between header and colour table, so the table starts at 52.
        // In larger headers they are already part of headerSize.
        if (h.biSize == 40)
            at += 12;
    }
    const DWORD colors = dibColorCount(h);
    // More entries than the pixels can index are refused. Above 8 bits a stated table is accepted
    // and merely skipped.
    if (bpp <= 8 && colors > (1u << bpp))
        return errorAt(origin, 32,
            std::string(what) + ": " + std::to_string(colors) + " colours for " + std::to_string(bpp)
                + " bits per pixel");
    const std::size_t entry = h.biSize == 12 ? 3 : 4;
    // Computed in 64 bits, as the colour count comes from the file and may be close to 2^32.
    const std::uint64_t tableEnd = at + std::uint64_t(colors) * entry;
    // Rows are padded to whole 32-bit units: 5 pixels at 24 bits are 120 bits, which take 4 units
    // or 16 bytes.
    l.stride = ((std::uint64_t(l.width) * bpp + 31) / 32) * 4;
    std::uint64_t needed = tableEnd + l.stride * std::uint64_t(rows);
    // The mask has one bit per pixel with the same padding. It is counted here so that
    // tryDecodeIconImage can read it without a check of its own.
    if (icon)
        needed += ((std::uint64_t(l.width) + 31) / 32) * 4 * std::uint64_t(rows);
    if (needed > bytes.size())
        return claimsTooMuch(origin, what, needed, bytes.size());
    for (DWORD i = 0; i < colors && bpp <= 8; ++i) {
        // Entries are stored blue, green, red; the fourth byte, absent after a 12-byte header, is
        // ignored.
        const std::size_t p = at + i * entry;
        l.colors.push_back(
            RGBQUAD { std::uint8_t(bytes[p]), std::uint8_t(bytes[p + 1]), std::uint8_t(bytes[p + 2]), 0 });
    }
    l.colors.resize(bpp <= 8 ? (1u << bpp) : 0); // indexes past the table read black
    l.bitsAt = static_cast<std::size_t>(tableEnd);
    return l;
}

// Decodes the colour rows into a surface; `alpha` tells whether a pixel is not opaque.
std::shared_ptr<Surface> decodeRows(const Layout& l, std::string_view bytes, bool& alpha)
{
    // May throw std::bad_alloc, which the callers turn into an error.
    auto s = std::make_shared<Surface>(l.width, l.height);
    const int bpp = l.header.biBitCount;
    bool anyAlpha = false;
    for (LONG row = 0; row < l.height; ++row) {
        const std::size_t p = l.bitsAt + static_cast<std::size_t>(l.stride * row);
        // Bottom-up data starts with the last row: with 10 rows, stored row 0 goes to y 9.
        const int y = l.topDown ? row : l.height - 1 - row;
        const auto* bits = reinterpret_cast<const std::uint8_t*>(bytes.data() + p);
        for (LONG x = 0; x < l.width; ++x) {
            std::uint8_t a = 255, r = 0, g = 0, b = 0;
            if (bpp <= 8) {
                const int perByte = 8 / bpp;
                // The leftmost pixel sits in the highest bits. At 4 bits, x 0 shifts by 4 and x 1
                // by 0; at 1 bit, x 0 shifts by 7.
                const unsigned shift = (perByte - 1 - x % perByte) * bpp;
                const unsigned index = (bits[x / perByte] >> shift) & ((1u << bpp) - 1);
                const RGBQUAD& q = l.colors[index];
                r = q.rgbRed, g = q.rgbGreen, b = q.rgbBlue;
            } else if (bpp == 24) {
                b = bits[3 * x], g = bits[3 * x + 1], r = bits[3 * x + 2];
            } else {
                const std::uint32_t v = bpp == 16 ? (bits[2 * x] | bits[2 * x + 1] << 8)
                                                  : (bits[4 * x] | bits[4 * x + 1] << 8 | bits[4 * x + 2] << 16
                                                      | std::uint32_t(bits[4 * x + 3]) << 24);
                r = maskedChannel(v, l.masks[0]), g = maskedChannel(v, l.masks[1]), b = maskedChannel(v, l.masks[2]);
                if (l.masks[3]) {
                    a = maskedChannel(v, l.masks[3]);
                    // One non-zero alpha anywhere is enough to take the alpha channel as real.
                    anyAlpha = anyAlpha || a != 0;
                }
            }
            s->setPixel(x, y, premultiply(a, r, g, b));
        }
    }
    // A 32-bit bitmap whose alpha bytes are all zero is an opaque one.
    if (l.masks[3] && !anyAlpha) {
        // The colours are read again from the bytes, because premultiplying by an alpha of 0 has
        // already turned them black in the surface.
        for (LONG row = 0; row < l.height; ++row) {
            const std::size_t p = l.bitsAt + static_cast<std::size_t>(l.stride * row);
            const int y = l.topDown ? row : l.height - 1 - row;
            const auto* bits = reinterpret_cast<const std::uint8_t*>(bytes.data() + p);
            for (LONG x = 0; x < l.width; ++x) {
                const std::uint32_t v = bits[4 * x] | bits[4 * x + 1] << 8 | bits[4 * x + 2] << 16;
                s->setPixel(x, y,
                    0xFF000000u | std::uint32_t(maskedChannel(v, l.masks[0])) << 16
                        | std::uint32_t(maskedChannel(v, l.masks[1])) << 8 | maskedChannel(v, l.masks[2]));
            }
        }
    }
    // Judged from the finished pixels, so a bitmap whose alpha is 255 throughout counts as having
    // none.
    alpha = false;
    for (int y = 0; y < s->height() && !alpha; ++y)
        for (int x = 0; x < s->width() && !alpha; ++x)
            alpha = (s->pixel(x, y) >> 24) != 0xFF;
    return s;
}

} // namespace

// Packs alpha, red, green and blue from the top byte down, with each colour scaled by alpha and
// rounded. Alpha 128 and red 200 give (25600 + 127) / 255 = 100; a channel never ends up above the
// alpha.
std::uint32_t premultiply(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    auto mul = [a](std::uint8_t c) { return static_cast<std::uint32_t>((c * a + 127) / 255); };
    return std::uint32_t(a) << 24 | mul(r) << 16 | mul(g) << 8 | mul(b);
}

// Reverses premultiply as far as rounding allows: 100 at alpha 128 gives (25500 + 64) / 128 = 199,
// not the 200 it came from. The limit of 255 catches channels larger than their alpha, and alpha 0
// returns the channels as stored to avoid dividing by zero. The result has the COLORREF order,
// with red in the low byte.
COLORREF unpremultipliedColor(std::uint32_t p)
{
    const unsigned a = p >> 24;
    auto un = [a](unsigned c) { return a == 0 ? c : std::min(255u, (c * 255 + a / 2) / a); };
    return RGB(un((p >> 16) & 0xFF), un((p >> 8) & 0xFF), un(p & 0xFF));
}

ErrorOr<BITMAPINFOHEADER> tryReadDibHeader(std::string_view bytes, const std::string& origin)
{
    if (bytes.size() < 4)
        return claimsTooMuch(origin, "bitmap header", 4, bytes.size());
    BITMAPINFOHEADER h;
    h.biSize = u32At(bytes, 0);
    // The old 12-byte header has 16-bit sizes and no compression or colour count.
    if (h.biSize == 12) {
        if (bytes.size() < 12)
            return claimsTooMuch(origin, "bitmap header", 12, bytes.size());
        h.biWidth = static_cast<LONG>(u16At(bytes, 4));
        // The height is sign-extended, so 0xFFF6 means 10 rows from the top down; the width is
        // read as unsigned.
        h.biHeight = static_cast<LONG>(static_cast<std::int16_t>(u16At(bytes, 6)));
        h.biPlanes = static_cast<WORD>(u16At(bytes, 8));
        h.biBitCount = static_cast<WORD>(u16At(bytes, 10));
        return h;
    }
    if (h.biSize < 40 || h.biSize > 0x10000)
        return errorAt(origin, 0, "bitmap header: size " + std::to_string(h.biSize) + " is no header this reads");
    // The whole stated header must be present, though just its first 40 bytes are read here;
    // readLayout fetches masks from the rest.
    if (bytes.size() < h.biSize)
        return claimsTooMuch(origin, "bitmap header", h.biSize, bytes.size());
    h.biWidth = static_cast<LONG>(u32At(bytes, 4));
    h.biHeight = static_cast<LONG>(u32At(bytes, 8));
    h.biPlanes = static_cast<WORD>(u16At(bytes, 12));
    h.biBitCount = static_cast<WORD>(u16At(bytes, 14));
    h.biCompression = u32At(bytes, 16);
    h.biSizeImage = u32At(bytes, 20);
    h.biXPelsPerMeter = static_cast<LONG>(u32At(bytes, 24));
    h.biYPelsPerMeter = static_cast<LONG>(u32At(bytes, 28));
    h.biClrUsed = u32At(bytes, 32);
    h.biClrImportant = u32At(bytes, 36);
    return h;
}

// A stated count is returned as it is, so callers must check it against the depth. Zero means a
// full table up to 8 bits, such as 16 entries at 4 bits, and no table above that.
DWORD dibColorCount(const BITMAPINFOHEADER& h)
{
    if (h.biClrUsed)
        return h.biClrUsed;
    return h.biBitCount <= 8 ? (1u << h.biBitCount) : 0;
}

ErrorOr<DecodedImage> tryDecodeDib(std::string_view bytes, const std::string& origin)
{
    // The same reader serves icons; false means that the height counts colour rows alone and no
    // mask follows.
    const Layout l = DZT_TRY(readLayout(bytes, origin, "bitmap", false));
    DecodedImage out;
    out.bitsPixel = l.header.biBitCount;
    try {
        out.color = decodeRows(l, bytes, out.alpha);
    } catch (const std::bad_alloc&) {
        return errorAt(origin, 0, "bitmap: out of memory for its pixels");
    }
    return out;
}

ErrorOr<DecodedImage> tryDecodeBmpFile(std::string_view bytes, const std::string& origin)
{
    // The 14 bytes are the file header; the bitmap header starts right behind it.
    if (bytes.size() < 14 || bytes[0] != 'B' || bytes[1] != 'M')
        return errorAt(origin, 0, "not a BMP file");
    // The bits are read right after the colour table, where writers put them.
    return tryDecodeDib(bytes.substr(14), origin);
}

ErrorOr<DecodedImage> tryDecodeIconImage(std::string_view bytes, const std::string& origin)
{
    // Icon files may hold a whole PNG in place of a bitmap, recognised by its eight-byte
    // signature.
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0) {
        auto png = DZT_TRY(tryDecodeImageBytes(bytes, origin));
        // A PNG image carries its transparency in its alpha.
        png.mask = std::make_shared<Surface>(png.color->width(), png.color->height());
        // Black marks pixels to draw and white those to leave out. Any alpha above 0 counts as
        // drawn, so soft edges stay inside the mask.
        for (int y = 0; y < png.color->height(); ++y)
            for (int x = 0; x < png.color->width(); ++x)
                png.mask->setPixel(x, y, (png.color->pixel(x, y) >> 24) ? 0xFF000000u : 0xFFFFFFFFu);
        return png;
    }
    const Layout l = DZT_TRY(readLayout(bytes, origin, "icon image", true));
    DecodedImage out;
    out.bitsPixel = l.header.biBitCount;
    try {
        out.color = decodeRows(l, bytes, out.alpha);
        out.mask = std::make_shared<Surface>(l.width, l.height);
    } catch (const std::bad_alloc&) {
        return errorAt(origin, 0, "icon image: out of memory for its pixels");
    }
    const std::size_t maskStride = ((static_cast<std::size_t>(l.width) + 31) / 32) * 4;
    // The mask rows follow directly after the colour rows, with no header or table of their own.
    const std::size_t maskAt = l.bitsAt + static_cast<std::size_t>(l.stride * l.height);
    for (LONG row = 0; row < l.height; ++row) {
        const auto* bits = reinterpret_cast<const std::uint8_t*>(bytes.data() + maskAt + maskStride * row);
        // Mask rows are stored bottom-up like the colour rows, so both surfaces line up.
        const int y = l.height - 1 - row;
        for (LONG x = 0; x < l.width; ++x) {
            // The highest bit is the leftmost pixel: x 10 is in byte 1, shifted by 5. A set bit
            // turns white, meaning transparent.
            const bool set = (bits[x / 8] >> (7 - x % 8)) & 1;
            out.mask->setPixel(x, y, set ? 0xFFFFFFFFu : 0xFF000000u);
        }
    }
    return out;
}

ErrorOr<DecodedImage> tryDecodeCursorResource(std::string_view bytes, const std::string& origin)
{
    if (bytes.size() < 4)
        return claimsTooMuch(origin, "cursor", 4, bytes.size());
    // A cursor resource puts two 16-bit numbers, the hot spot's x and y, before an ordinary icon
    // image.
    auto image = DZT_TRY(tryDecodeIconImage(bytes.substr(4), origin));
    image.hotSpot = POINT { static_cast<LONG>(u16At(bytes, 0)), static_cast<LONG>(u16At(bytes, 2)) };
    return image;
}

ErrorOr<IconDirectory> tryReadIconFile(std::string_view bytes, const std::string& origin)
{
    if (bytes.size() < 6)
        return claimsTooMuch(origin, "icon file", 6, bytes.size());
    const std::uint32_t type = u16At(bytes, 2);
    // The first word must be 0; the second is 1 for icons and 2 for cursors.
    if (u16At(bytes, 0) != 0 || (type != 1 && type != 2))
        return errorAt(origin, 0, "not an icon or cursor file");
    IconDirectory dir;
    dir.cursor = type == 2;
    const std::uint32_t count = u16At(bytes, 4);
    // Checked once for the whole directory, so the loop can read its entries freely: three entries
    // need 6 + 48 = 54 bytes.
    if (6 + std::size_t(count) * 16 > bytes.size())
        return claimsTooMuch(origin, "icon directory", 6 + std::uint64_t(count) * 16, bytes.size());
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t p = 6 + i * 16;
        IconEntry e;
        // One byte can't hold 256, so the format writes it as 0.
        e.width = std::uint8_t(bytes[p]) ? std::uint8_t(bytes[p]) : 256;
        e.height = std::uint8_t(bytes[p + 1]) ? std::uint8_t(bytes[p + 1]) : 256;
        e.colorCount = std::uint8_t(bytes[p + 2]);
        // The same four bytes mean different things: the hot spot in a cursor, colour planes and
        // bit depth in an icon.
        if (dir.cursor)
            e.hotSpot = POINT { static_cast<LONG>(u16At(bytes, p + 4)), static_cast<LONG>(u16At(bytes, p + 6)) };
        else
            e.bitCount = static_cast<int>(u16At(bytes, p + 6));
        e.size = u32At(bytes, p + 8);
        e.offset = u32At(bytes, p + 12);
        // The sum is made in 64 bits so that it can't wrap. One entry pointing past the end fails
        // the whole file, and the substr below relies on this check.
        if (std::uint64_t(e.offset) + e.size > bytes.size())
            return claimsTooMuch(
                origin, ("icon image " + std::to_string(i)).c_str(), std::uint64_t(e.offset) + e.size, bytes.size());
        if (dir.cursor || e.bitCount == 0) {
            // The depth comes from the image itself where the directory leaves it out.
            auto h = tryReadDibHeader(bytes.substr(e.offset, e.size), origin);
            // An unreadable header is no failure here. A PNG entry ends up with 32 this way, as
            // its first four bytes read as a header size far above the limit.
            e.bitCount = h.isError() ? 32 : h.value().biBitCount;
        }
        dir.entries.push_back(e);
    }
    return dir;
}

ErrorOr<IconDirectory> tryReadIconGroup(std::string_view bytes, bool cursor, const std::string& origin)
{
    // A group is the resource form of the directory: entries are 14 bytes and end in a 16-bit id
    // instead of a file offset. The images lie outside these bytes, so their sizes can't be
    // checked here.
    if (bytes.size() < 6)
        return claimsTooMuch(origin, "icon group", 6, bytes.size());
    if (u16At(bytes, 0) != 0 || u16At(bytes, 2) != (cursor ? 2u : 1u))
        return errorAt(origin, 2, cursor ? "not a cursor group" : "not an icon group");
    IconDirectory dir;
    dir.cursor = cursor;
    const std::uint32_t count = u16At(bytes, 4);
    if (6 + std::size_t(count) * 14 > bytes.size())
        return claimsTooMuch(origin, "icon group", 6 + std::uint64_t(count) * 14, bytes.size());
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t p = 6 + i * 14;
        IconEntry e;
        if (cursor) {
            e.width = static_cast<int>(u16At(bytes, p));
            // Cursor entries have 16-bit sizes, and the height includes the mask: 64 stands for a
            // 32-row cursor.
            e.height = static_cast<int>(u16At(bytes, p + 2)) / 2;
        } else {
            e.width = std::uint8_t(bytes[p]) ? std::uint8_t(bytes[p]) : 256;
            e.height = std::uint8_t(bytes[p + 1]) ? std::uint8_t(bytes[p + 1]) : 256;
            e.colorCount = std::uint8_t(bytes[p + 2]);
        }
        e.bitCount = static_cast<int>(u16At(bytes, p + 6));
        e.size = u32At(bytes, p + 8);
        e.id = static_cast<WORD>(u16At(bytes, p + 12));
        dir.entries.push_back(e);
    }
    return dir;
}

// Picks the entry with the smallest sum of width and height differences, or -1 from an empty
// directory. For 32 x 32, entries of 16 x 16 and 48 x 48 are both 32 off, so the one with more
// bits per pixel wins; if that is equal too, the earlier one stays.
int nearestIconEntry(const IconDirectory& dir, int width, int height)
{
    int best = -1;
    long bestOff = 0;
    for (std::size_t i = 0; i < dir.entries.size(); ++i) {
        const IconEntry& e = dir.entries[i];
        const long off = std::labs(long(e.width) - width) + std::labs(long(e.height) - height);
        if (best < 0 || off < bestOff || (off == bestOff && e.bitCount > dir.entries[best].bitCount)) {
            best = static_cast<int>(i);
            bestOff = off;
        }
    }
    return best;
}

// Writes a 40-byte header and bottom-up rows, a form tryDecodeDib reads. Rows need no padding at 4
// bytes per pixel.
std::string encodeDib32(const Surface& s)
{
    std::string out;
    putU32(out, 40);
    putU32(out, static_cast<std::uint32_t>(s.width()));
    putU32(out, static_cast<std::uint32_t>(s.height()));
    putU16(out, 1);
    putU16(out, 32);
    putU32(out, BI_RGB);
    putU32(out, static_cast<std::uint32_t>(s.width() * s.height() * 4));
    // Resolution and colour counts stay 0, so no colour table follows.
    putU32(out, 0);
    putU32(out, 0);
    putU32(out, 0);
    putU32(out, 0);
    for (int y = s.height() - 1; y >= 0; --y) {
        for (int x = 0; x < s.width(); ++x) {
            const std::uint32_t p = s.pixel(x, y);
            // The format gets plain colours with the alpha beside them, as decodeRows
            // premultiplies again on reading.
            const COLORREF c = unpremultipliedColor(p);
            out += char(GetBValue(c));
            out += char(GetGValue(c));
            out += char(GetRValue(c));
            out += char(p >> 24);
        }
    }
    return out;
}

std::shared_ptr<Surface> scaledSurface(const std::shared_ptr<Surface>& s, int width, int height)
{
    // When there is nothing to scale, or the size is below 1, the caller gets the same surface
    // back, not a copy; drawing into the result would then change the source.
    if (!s || (s->width() == width && s->height() == height) || width < 1 || height < 1)
        return s;
    auto out = std::make_shared<Surface>(width, height);
    // Takes the nearest source pixel, rounding down: going from 4 columns to 2 reads columns 0 and
    // 2. Pixels are not mixed, so a black and white mask stays black and white.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out->setPixel(x, y,
                s->pixel(static_cast<int>(std::int64_t(x) * s->width() / width),
                    static_cast<int>(std::int64_t(y) * s->height() / height)));
    return out;
}

} // namespace dzt::gdi
