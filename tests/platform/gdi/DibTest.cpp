// The readers of bitmaps, icons and cursors in their Windows byte forms.

#include "platform/gdi/Dib.h"
#include "platform/core/Utf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Appends the low 16 bits, lowest byte first, as Windows files store them: 0x7C00 becomes 00 7C.
// Higher bits are dropped, and the shifts make the result independent of the host's byte order.
void put16(std::string& s, unsigned v)
{
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}

// The low half goes first, so 40 becomes 28 00 00 00.
void put32(std::string& s, std::uint32_t v)
{
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

// Builds just the 40-byte info header; the caller appends masks, colour table and pixels in that
// order. A negative height is stored as its two's complement and means top-down rows. Compression
// 3 announces bit field masks, and used is the number of colours in the table.
std::string header(int w, int h, int bpp, std::uint32_t compression = 0, std::uint32_t used = 0)
{
    std::string s;
    put32(s, 40);
    put32(s, static_cast<std::uint32_t>(w));
    put32(s, static_cast<std::uint32_t>(h));
    put16(s, 1);
    put16(s, static_cast<unsigned>(bpp));
    put32(s, compression);
    put32(s, 0);
    put32(s, 0);
    put32(s, 0);
    put32(s, used);
    put32(s, 0);
    return s;
}

// Turns the message into UTF-8 so that the tests can search and print it.
std::string message(const dzt::Error& e)
{
    return dzt::toUtf8(e.message().view());
}

} // namespace

// Top-down rows, 16-bit 5-5-5 pixels, bit fields and the 12-byte core header decode.
TEST(DibTest, LayoutsDecode)
{
    // 2 x 2, top-down (negative height), 16 bits 5-5-5: red, green / blue, white.
    std::string topDown = header(2, -2, 16);
    // Two 16-bit pixels fill a 4-byte row, so no padding is needed. Blue opens the second stored
    // row and must come out at (0, 1), which shows the rows are not flipped.
    put16(topDown, 0x7C00), put16(topDown, 0x03E0), put16(topDown, 0x001F), put16(topDown, 0x7FFF);
    auto a = dzt::gdi::tryDecodeDib(topDown, "t");
    ASSERT_FALSE(a.isError()) << message(a.error());
    EXPECT_EQ(a.value().color->pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(a.value().color->pixel(0, 1), 0xFF0000FFu);
    EXPECT_EQ(a.value().bitsPixel, 16);

    // 1 x 1, 16 bits with 5-6-5 fields after the header.
    std::string fields = header(1, 1, 16, 3);
    put32(fields, 0xF800), put32(fields, 0x07E0), put32(fields, 0x001F);
    // The pixel has all bits of the green mask set and so decodes to full green. The second value
    // pads the row to 4 bytes.
    put16(fields, 0x07E0), put16(fields, 0);
    auto b = dzt::gdi::tryDecodeDib(fields, "f");
    ASSERT_FALSE(b.isError()) << message(b.error());
    EXPECT_EQ(b.value().color->pixel(0, 0), 0xFF00FF00u);

    // A core header with a 3-byte colour table: 1 x 1 at 1 bit, index 1.
    std::string core;
    put32(core, 12), put16(core, 1), put16(core, 1), put16(core, 1), put16(core, 1);
    // Table entries are stored blue, green, red, so index 1 with 10 20 30 gives 0x302010. The
    // explicit length is needed because the literal contains zero bytes.
    core += std::string("\0\0\0\x10\x20\x30", 6);
    // The leftmost pixel is the highest bit of the byte, so 0x80 selects index 1.
    core += std::string("\x80\0\0\0", 4);
    auto c = dzt::gdi::tryDecodeDib(core, "c");
    ASSERT_FALSE(c.isError()) << message(c.error());
    EXPECT_EQ(c.value().color->pixel(0, 0), 0xFF302010u);

    // 32 bits whose alpha bytes are all zero are opaque; with alpha they are premultiplied.
    std::string plain = header(1, 1, 32);
    plain += std::string("\x10\x20\x30\0", 4);
    EXPECT_EQ(dzt::gdi::tryDecodeDib(plain, "p").value().color->pixel(0, 0), 0xFF302010u);
    EXPECT_FALSE(dzt::gdi::tryDecodeDib(plain, "p").value().alpha);
    std::string alpha = header(1, 1, 32);
    // Full red with alpha 0x80 is stored multiplied: 255 * 128 / 255 = 128, giving 0x80800000. The
    // last check divides it back to 255.
    alpha += std::string("\0\0\xFF\x80", 4);
    EXPECT_EQ(dzt::gdi::tryDecodeDib(alpha, "a").value().color->pixel(0, 0), 0x80800000u);
    EXPECT_TRUE(dzt::gdi::tryDecodeDib(alpha, "a").value().alpha);
    EXPECT_EQ(dzt::gdi::unpremultipliedColor(0x80800000u), RGB(255, 0, 0));
}

// What a reader refuses, with where and why.
TEST(DibTest, RefusalsSayWhy)
{
    struct Case {
        std::string bytes;
        const char* message;
    };
    std::string tooManyColours = header(1, 1, 4, 0, 17);
    // Enough bytes for the table and one row, so the colour count is the reason for the refusal
    // and not the length.
    tooManyColours += std::string(17 * 4 + 4, '\0');
    // The byte counts follow from the layout. A 2 pixel row at 24 bits takes 6 bytes, padded to 8,
    // so two rows after the header need 40 + 16 = 56. Three masks need 40 + 12 = 52. The 32769
    // wide case has no pixels at all, yet must be refused for its size, so that check comes before
    // the length check.
    const Case cases[] = {
        { "", "bitmap header: the header claims 4 bytes, there are 0" },
        { std::string("\x28\0\0\0", 4), "bitmap header: the header claims 40 bytes, there are 4" },
        { std::string("\x20\0\0\0", 4) + std::string(40, '\0'), "size 32 is no header this reads" },
        { header(1, 1, 3) + std::string(4, '\0'), "3 bits per pixel are not read" },
        { header(1, 1, 8, 1) + std::string(1024 + 4, '\0'), "compression 1 is not read" },
        { header(0, 1, 24) + std::string(4, '\0'), "size 0 x 1 is out of range" },
        { header(1, 0, 24) + std::string(4, '\0'), "size 1 x 0 is out of range" },
        { header(0x8001, 1, 24), "size 32769 x 1 is out of range" },
        { header(2, 2, 24) + std::string(15, '\0'), "bitmap: the header claims 56 bytes, there are 55" },
        { header(1, 1, 16, 3) + std::string(8, '\0'), "the header claims 52 bytes, there are 48" },
        { tooManyColours, "17 colours for 4 bits per pixel" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto r = dzt::gdi::tryDecodeDib(c.bytes, "origin");
        ASSERT_TRUE(r.isError());
        EXPECT_EQ(r.error().file(), "origin");
        EXPECT_NE(message(r.error()).find(c.message), std::string::npos) << message(r.error());
    }
}

// Every prefix of a small icon image, icon file and group fails cleanly.
TEST(DibTest, EveryPrefixOfAnIconFailsCleanly)
{
    // An icon header gives the height of colour and mask together: 4 means a 2 x 2 image, 16 bytes
    // of colour, followed by a 2 x 2 mask.
    std::string image = header(2, 4, 32);
    image += std::string(2 * 2 * 4, '\x7F');
    image += std::string("\x40\0\0\0\0\0\0\0", 8); // the AND mask: pixel (1, 1) lets the screen through
    auto whole = dzt::gdi::tryDecodeIconImage(image, "i");
    ASSERT_FALSE(whole.isError()) << message(whole.error());
    EXPECT_EQ(whole.value().mask->pixel(1, 1), 0xFFFFFFFFu); // rows are stored bottom-up
    EXPECT_EQ(whole.value().mask->pixel(1, 0), 0xFF000000u);
    // The loop stops one byte short of the whole image, which decoded above. Even the padding of
    // the last mask row is required.
    for (std::size_t n = 0; n < image.size(); ++n)
        EXPECT_TRUE(dzt::gdi::tryDecodeIconImage(image.substr(0, n), "i").isError()) << n;

    std::string file;
    put16(file, 0), put16(file, 1), put16(file, 1);
    file += std::string("\x02\x02\0\0", 4);
    // The image starts at offset 22: 6 bytes of file header plus one 16-byte entry.
    put16(file, 1), put16(file, 32), put32(file, static_cast<std::uint32_t>(image.size())), put32(file, 22);
    file += image;
    auto dir = dzt::gdi::tryReadIconFile(file, "f");
    ASSERT_FALSE(dir.isError()) << message(dir.error());
    ASSERT_EQ(dir.value().entries.size(), 1u);
    EXPECT_EQ(dir.value().entries[0].width, 2);
    for (std::size_t n = 0; n < file.size(); ++n)
        EXPECT_TRUE(dzt::gdi::tryReadIconFile(file.substr(0, n), "f").isError()) << n;

    std::string group;
    put16(group, 0), put16(group, 2), put16(group, 1);
    // A cursor entry stores the height of image and mask together, so 64 is reported as 32. The
    // last value is the resource id.
    put16(group, 32), put16(group, 64), put16(group, 1), put16(group, 1), put32(group, 300), put16(group, 7);
    auto g = dzt::gdi::tryReadIconGroup(group, true, "g");
    ASSERT_FALSE(g.isError()) << message(g.error());
    EXPECT_EQ(g.value().entries[0].height, 32);
    EXPECT_EQ(g.value().entries[0].id, 7);
    EXPECT_TRUE(dzt::gdi::tryReadIconGroup(group, false, "g").isError());
    for (std::size_t n = 0; n < group.size(); ++n)
        EXPECT_TRUE(dzt::gdi::tryReadIconGroup(group.substr(0, n), true, "g").isError()) << n;
    // A cursor resource starts with a hotspot of two 16-bit values, and this input ends before
    // they are complete.
    EXPECT_TRUE(dzt::gdi::tryDecodeCursorResource("\1\0", "c").isError());
}
