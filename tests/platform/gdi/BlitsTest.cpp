#include "platform/gdi/WinGdi.h"

#include "GdiTestSupport.h"

#include <gtest/gtest.h>

// Each raster operation on one source and one destination colour per channel.
TEST(BlitsTest, RasterOperations)
{
    struct Row {
        DWORD rop;
        COLORREF result;
    };
    // Source red 0xF0, destination red 0xCC, brush red 0xAA; green and blue 0.
    const Row rows[] = {
        { SRCCOPY, RGB(0xF0, 0, 0) },
        { SRCPAINT, RGB(0xFC, 0, 0) },
        { SRCAND, RGB(0xC0, 0, 0) },
        { SRCINVERT, RGB(0x3C, 0, 0) },
        { SRCERASE, RGB(0x30, 0, 0) },
        { NOTSRCCOPY, RGB(0x0F, 0xFF, 0xFF) },
        { PATCOPY, RGB(0xAA, 0, 0) },
        { PATINVERT, RGB(0x66, 0, 0) },
        { DSTINVERT, RGB(0x33, 0xFF, 0xFF) },
        { BLACKNESS, RGB(0, 0, 0) },
        { WHITENESS, RGB(0xFF, 0xFF, 0xFF) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rop);
        TestCanvas src(2, 2), dst(2, 2);
        SetPixel(src.dc, 0, 0, RGB(0xF0, 0, 0));
        SetPixel(dst.dc, 1, 1, RGB(0xCC, 0, 0));
        HBRUSH brush = CreateSolidBrush(RGB(0xAA, 0, 0));
        SelectObject(dst.dc, brush);
        EXPECT_TRUE(BitBlt(dst.dc, 1, 1, 1, 1, src.dc, 0, 0, row.rop));
        EXPECT_EQ(GetPixel(dst.dc, 1, 1), row.result);
        EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(255, 255, 255));
        SelectObject(dst.dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(brush);
    }
}

// A copy of the same size, as the frame background is copied behind the bars:
// each pixel the clip lets through takes its source pixel, and pixels whose
// source lies outside the source surface stay as they were.
TEST(BlitsTest, PlainCopyFollowsTheClipAndTheSourceEdges)
{
    const auto sourceColour = [](int x, int y) { return RGB(x * 40, y * 60, 7); };
    struct Case {
        const char* name;
        int x, y, width, height, srcX, srcY;
        POINT viewport; // of the destination
    };
    const Case cases[] = {
        { "inside", 1, 1, 4, 3, 1, 0, { 0, 0 } },
        { "source left of its surface", 0, 0, 7, 5, -2, 1, { 0, 0 } },
        { "source below and right", 2, 1, 6, 5, 3, 2, { 0, 0 } },
        { "destination moved by its viewport", 0, 0, 5, 4, 0, 0, { 2, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCanvas src(6, 4), dst(9, 7);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                SetPixel(src.dc, x, y, sourceColour(x, y));
        SetViewportOrgEx(dst.dc, c.viewport.x, c.viewport.y, nullptr);
        ExcludeClipRect(dst.dc, 2, 2, 4, 3); // a hole inside the copied rectangle
        EXPECT_TRUE(BitBlt(dst.dc, c.x, c.y, c.width, c.height, src.dc, c.srcX, c.srcY, SRCCOPY));
        SetViewportOrgEx(dst.dc, 0, 0, nullptr);
        SelectClipRgn(dst.dc, nullptr);
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 9; ++x) {
                const int lx = x - c.viewport.x, ly = y - c.viewport.y; // logical
                const int sx = c.srcX + lx - c.x, sy = c.srcY + ly - c.y;
                const bool inside = lx >= c.x && lx < c.x + c.width && ly >= c.y && ly < c.y + c.height;
                const bool hole = lx >= 2 && lx < 4 && ly >= 2 && ly < 3;
                const bool fromSource = sx >= 0 && sx < 6 && sy >= 0 && sy < 4;
                const COLORREF want = inside && !hole && fromSource ? sourceColour(sx, sy) : RGB(255, 255, 255);
                EXPECT_EQ(GetPixel(dst.dc, x, y), want) << x << ", " << y;
            }
        }
    }
    // Onto itself, overlapping: the pixels are read as they were before the copy.
    TestCanvas self(5, 1);
    for (int x = 0; x < 5; ++x)
        SetPixel(self.dc, x, 0, RGB(x * 50, 0, 0));
    BitBlt(self.dc, 1, 0, 4, 1, self.dc, 0, 0, SRCCOPY);
    for (int x = 1; x < 5; ++x)
        EXPECT_EQ(GetPixel(self.dc, x, 0), RGB((x - 1) * 50, 0, 0)) << x;
}

TEST(BlitsTest, StretchModes)
{
    TestCanvas src(2, 1);
    SetPixel(src.dc, 0, 0, RGB(0, 0, 0));
    SetPixel(src.dc, 1, 0, RGB(200, 200, 200));
    // Growing with the nearest pixel repeats each one.
    TestCanvas big(4, 1);
    SetStretchBltMode(big.dc, COLORONCOLOR);
    StretchBlt(big.dc, 0, 0, 4, 1, src.dc, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(GetPixel(big.dc, 1, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(big.dc, 2, 0), RGB(200, 200, 200));
    // Shrinking with halftone averages.
    TestCanvas small(1, 1);
    SetStretchBltMode(small.dc, HALFTONE);
    StretchBlt(small.dc, 0, 0, 1, 1, src.dc, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(GetPixel(small.dc, 0, 0), RGB(100, 100, 100));
    TestCanvas nearest(1, 1);
    SetStretchBltMode(nearest.dc, COLORONCOLOR);
    StretchBlt(nearest.dc, 0, 0, 1, 1, src.dc, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(GetPixel(nearest.dc, 0, 0), RGB(200, 200, 200));
}

TEST(BlitsTest, ColourKeyAlsoStretched)
{
    TestCanvas src(2, 1), dst(4, 1);
    SetPixel(src.dc, 0, 0, RGB(255, 0, 255));
    SetPixel(src.dc, 1, 0, RGB(0, 0, 0));
    TransparentBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, 2, 1, RGB(255, 0, 255));
    EXPECT_EQ(dst.row(0, 0, 4), "..##");
}

TEST(BlitsTest, AlphaConstantAndPerPixel)
{
    TestCanvas src(1, 1), dst(1, 1);
    SetPixel(src.dc, 0, 0, RGB(0, 0, 0));
    BLENDFUNCTION half { AC_SRC_OVER, 0, 128, 0 };
    AlphaBlend(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 1, 1, half);
    EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(127, 127, 127));

    // A premultiplied source: half-transparent red is stored as (128, 0, 0) with alpha 128.
    BITMAPINFO bi {};
    bi.bmiHeader.biWidth = 1;
    bi.bmiHeader.biHeight = -1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    *static_cast<std::uint32_t*>(bits) = 0x80800000;
    HDC dibDc = CreateCompatibleDC(nullptr);
    SelectObject(dibDc, dib);
    TestCanvas over(1, 1);
    BLENDFUNCTION perPixel { AC_SRC_OVER, 0, 255, AC_SRC_ALPHA };
    AlphaBlend(over.dc, 0, 0, 1, 1, dibDc, 0, 0, 1, 1, perPixel);
    EXPECT_EQ(GetPixel(over.dc, 0, 0), RGB(255, 127, 127));
    // A fully transparent source pixel leaves the destination alone.
    *static_cast<std::uint32_t*>(bits) = 0;
    TestCanvas clear(1, 1);
    AlphaBlend(clear.dc, 0, 0, 1, 1, dibDc, 0, 0, 1, 1, perPixel);
    EXPECT_EQ(GetPixel(clear.dc, 0, 0), RGB(255, 255, 255));
    DeleteDC(dibDc);
    DeleteObject(dib);
}
