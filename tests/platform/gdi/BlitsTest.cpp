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
