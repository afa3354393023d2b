#pragma once
// Bitmaps, icons and cursors in their Windows byte forms: device-independent
// bitmaps (information header, colour table, bits), icon images (a bitmap of
// twice the height: colour bits, then the AND mask; or a PNG), icon and
// cursor files and the group directories of resource modules. Every reader
// checks what the header claims against the bytes it is given.

#include "platform/core/ErrorOr.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/WinGdi.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dzt::gdi {

// Pixels of a decoded picture, premultiplied as surfaces keep them.
struct DecodedImage {
    std::shared_ptr<Surface> color;
    // Icons only: opaque white where the AND mask is set (the screen shows
    // through), opaque black elsewhere.
    std::shared_ptr<Surface> mask;
    int bitsPixel = 32; // the depth the source stores
    bool alpha = false; // whether any pixel is not opaque
    POINT hotSpot {}; // cursors
};

// The information header as stored; a core header (12 bytes) is widened.
// The error names `origin` and the offset where the bytes end.
[[nodiscard]] ErrorOr<BITMAPINFOHEADER> tryReadDibHeader(std::string_view bytes, const std::string& origin);
// Colours in the table: the used-colour count, else 2 to the depth up to 8 bits.
DWORD dibColorCount(const BITMAPINFOHEADER& h);
// A bitmap in its Windows form (no file header). 1, 4, 8, 16, 24 and 32 bits,
// uncompressed or with bit fields; a 32-bit bitmap whose alpha bytes are all
// zero is opaque. Refused when the header claims more bytes than there are.
[[nodiscard]] ErrorOr<DecodedImage> tryDecodeDib(std::string_view bytes, const std::string& origin);
// A BMP file: its file header, then the Windows form.
[[nodiscard]] ErrorOr<DecodedImage> tryDecodeBmpFile(std::string_view bytes, const std::string& origin);
// One icon image (a bitmap of twice its height with the AND mask, or a PNG).
[[nodiscard]] ErrorOr<DecodedImage> tryDecodeIconImage(std::string_view bytes, const std::string& origin);
// A cursor resource: the hot spot (two 16-bit numbers), then an icon image.
[[nodiscard]] ErrorOr<DecodedImage> tryDecodeCursorResource(std::string_view bytes, const std::string& origin);

// One image of an icon or cursor file or of a group directory.
struct IconEntry {
    int width = 0; // 0 in the byte form stands for 256
    int height = 0;
    int colorCount = 0;
    int bitCount = 0;
    POINT hotSpot {}; // cursor files only
    DWORD size = 0;
    DWORD offset = 0; // files: where the image lies
    WORD id = 0; // groups: the RT_ICON or RT_CURSOR resource
};

struct IconDirectory {
    bool cursor = false;
    std::vector<IconEntry> entries;
};

// An .ico or .cur file; each entry's bytes lie inside the file.
[[nodiscard]] ErrorOr<IconDirectory> tryReadIconFile(std::string_view bytes, const std::string& origin);
// RT_GROUP_ICON or RT_GROUP_CURSOR bytes (cursor groups keep the doubled height as stored).
[[nodiscard]] ErrorOr<IconDirectory> tryReadIconGroup(std::string_view bytes, bool cursor, const std::string& origin);
// The entry nearest to the size (fewest pixels off in width and height, then
// the deeper); -1 when there is none.
int nearestIconEntry(const IconDirectory& dir, int width, int height);

// A 32-bit bottom-up bitmap in the Windows form (alpha kept, not premultiplied).
std::string encodeDib32(const Surface& surface);
// The surface scaled to a size by the nearest pixel; the same surface when it has that size.
std::shared_ptr<Surface> scaledSurface(const std::shared_ptr<Surface>& s, int width, int height);

// Premultiplies and removes it again, per pixel.
std::uint32_t premultiply(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b);
COLORREF unpremultipliedColor(std::uint32_t pixel);

} // namespace dzt::gdi
