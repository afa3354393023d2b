/*
 * Checks the life of GDI objects: creation, the records GetObject answers, selection into a device
 * context and deletion. The rules tested hang together through the handle. An object can be
 * deleted when it is neither stock nor selected, and after that its handle answers nothing. Tests
 * that select an object therefore put the old one back, or delete the context, before they expect
 * the object to be free again. Bitmaps have the further rule that one context at a time may hold
 * them.
 */
#include "platform/gdi/GdiTable.h"

#include "GdiTestSupport.h"
#include "platform/sys/DebugOutput.h"
#include "platform/win/SystemSettings.h"

#include <gtest/gtest.h>

// Every object keeps what it was made with and answers it through GetObject.
TEST(GdiObjectsTest, GetObjectAnswersTheRecords)
{
    HPEN pen = CreatePen(PS_DASH, 3, RGB(1, 2, 3));
    LOGPEN lp;
    // On success GetObject answers the number of bytes it wrote, here the size of the whole
    // record.
    ASSERT_EQ(GetObject(pen, sizeof(lp), &lp), static_cast<int>(sizeof(LOGPEN)));
    EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
    // A pen record keeps its width in the x of a POINT.
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));

    HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(9, 8, 7));
    LOGBRUSH lb;
    ASSERT_EQ(GetObject(hatch, sizeof(lb), &lb), static_cast<int>(sizeof(LOGBRUSH)));
    EXPECT_EQ(lb.lbStyle, BS_HATCHED);
    EXPECT_EQ(lb.lbHatch, static_cast<ULONG_PTR>(HS_CROSS));

    // The numeric arguments are mostly different from each other, so two fields stored in the
    // wrong order would show up below.
    HFONT font = CreateFont(-13, 2, 3, 4, FW_BOLD, 1, 1, 1, ANSI_CHARSET, 5, 6, 7, 8, u"Tahoma");
    LOGFONT lf;
    ASSERT_EQ(GetObject(font, sizeof(lf), &lf), static_cast<int>(sizeof(LOGFONT)));
    EXPECT_EQ(lf.lfHeight, -13);
    EXPECT_EQ(lf.lfWidth, 2);
    EXPECT_EQ(lf.lfEscapement, 3);
    EXPECT_EQ(lf.lfOrientation, 4);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    // Each of the three flags was given as 1, so the sum is 3 if all of them arrived.
    EXPECT_EQ(lf.lfItalic + lf.lfUnderline + lf.lfStrikeOut, 3);
    EXPECT_EQ(lf.lfOutPrecision, 5);
    EXPECT_EQ(lf.lfClipPrecision, 6);
    EXPECT_EQ(lf.lfQuality, 7);
    EXPECT_EQ(lf.lfPitchAndFamily, 8);
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"Tahoma");

    HBITMAP bm = CreateBitmap(7, 5, 1, 8, nullptr);
    BITMAP info;
    ASSERT_EQ(GetObject(bm, sizeof(info), &info), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(info.bmWidth, 7);
    EXPECT_EQ(info.bmHeight, 5);
    EXPECT_EQ(info.bmBitsPixel, 8);
    // A buffer too small for the record gets 0 as the answer instead of part of the record.
    EXPECT_EQ(GetObject(bm, 2, &info), 0);

    EXPECT_EQ(GetObjectType(pen), OBJ_PEN);
    EXPECT_EQ(GetObjectType(hatch), OBJ_BRUSH);
    EXPECT_EQ(GetObjectType(font), OBJ_FONT);
    EXPECT_EQ(GetObjectType(bm), OBJ_BITMAP);
    HRGN rgn = CreateRectRgn(0, 0, 1, 1);
    EXPECT_EQ(GetObjectType(rgn), OBJ_REGION);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(dc)), OBJ_MEMDC);
    DeleteDC(dc);
}

TEST(GdiObjectsTest, StockObjects)
{
    LOGFONT lf;
    ASSERT_TRUE(GetObject(GetStockObject(SYSTEM_FONT), sizeof(lf), &lf));
    // A positive font height measures the whole character cell, a negative one, as for the GUI
    // font below, the characters without internal leading.
    EXPECT_EQ(lf.lfHeight, 16);
    ASSERT_TRUE(GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf));
    EXPECT_EQ(lf.lfHeight, -11);
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"MS Shell Dlg");
    EXPECT_NE(GetStockObject(ANSI_VAR_FONT), nullptr);
    LOGBRUSH lb;
    const std::pair<int, COLORREF> brushes[]
        = { { WHITE_BRUSH, RGB(255, 255, 255) }, { LTGRAY_BRUSH, RGB(192, 192, 192) },
              { GRAY_BRUSH, RGB(128, 128, 128) }, { DKGRAY_BRUSH, RGB(64, 64, 64) }, { BLACK_BRUSH, RGB(0, 0, 0) } };
    for (auto [index, color] : brushes) {
        ASSERT_TRUE(GetObject(GetStockObject(index), sizeof(lb), &lb));
        EXPECT_EQ(lb.lbColor, color);
    }
    ASSERT_TRUE(GetObject(GetStockObject(NULL_BRUSH), sizeof(lb), &lb));
    EXPECT_EQ(lb.lbStyle, BS_NULL);
    LOGPEN lp;
    ASSERT_TRUE(GetObject(GetStockObject(NULL_PEN), sizeof(lp), &lp));
    EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_NULL));
    // An index that names no stock object answers null.
    EXPECT_EQ(GetStockObject(99), nullptr);
    // A new DC has the system font, the black pen and the white brush.
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    BITMAP bm;
    // A new memory context starts with a 1 x 1 monochrome bitmap, not with an empty slot.
    ASSERT_TRUE(GetObject(GetCurrentObject(dc, OBJ_BITMAP), sizeof(bm), &bm));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    DeleteDC(dc);
}

// Stock objects and objects in use are refused, and the refusal is told.
TEST(GdiObjectsTest, DeleteObjectRefusesStockAndSelected)
{
    // Must exist before the first refusal, since the test looks in it for the message each refusal
    // writes.
    dzt::sys::DebugCapture capture;
    EXPECT_FALSE(DeleteObject(GetStockObject(BLACK_BRUSH)));
    EXPECT_TRUE(capture.contains(u"stock"));
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HGDIOBJ old = SelectObject(dc, pen);
    EXPECT_EQ(old, GetStockObject(BLACK_PEN));
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_TRUE(capture.contains(u"selected"));
    // The refused deletion left the pen intact: it is still the selected object and comes back
    // when the old pen is selected. Only then is it free to be deleted.
    EXPECT_EQ(SelectObject(dc, old), reinterpret_cast<HGDIOBJ>(pen));
    EXPECT_TRUE(DeleteObject(pen));
    // A stale handle answers none, and its key is not given out again.
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_EQ(SelectObject(dc, pen), nullptr);
    // Made right after a deletion, when reuse of the freed key would be most likely. If the
    // handles were equal, code still holding the old one would reach the new pen.
    HPEN next = CreatePen(PS_SOLID, 1, 0);
    EXPECT_NE(next, pen);
    DeleteDC(dc);
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(dc)), 0u);
    EXPECT_FALSE(DeleteDC(dc));
}

TEST(GdiObjectsTest, SysColorBrushesFollowTheColourTable)
{
    LOGBRUSH lb;
    HBRUSH window = GetSysColorBrush(COLOR_WINDOW);
    ASSERT_TRUE(GetObject(window, sizeof(lb), &lb));
    EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_WINDOW));
    // The system owns its colour brushes, so the caller cannot delete them.
    EXPECT_FALSE(DeleteObject(window));
    TestCanvas canvas(4, 4);
    RECT r { 0, 0, 2, 2 };
    // A colour index plus 1 stands for its brush.
    FillRect(canvas.dc, &r, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_HIGHLIGHT + 1)));
    // The rectangle ends before 2, so (1, 1) is the last pixel filled.
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), GetSysColor(COLOR_HIGHLIGHT));
}

TEST(GdiObjectsTest, BitmapsAreZeroFilledAndTakeTheDcDepth)
{
    HDC dc = CreateCompatibleDC(nullptr);
    // On its first bitmap the memory DC is monochrome.
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 1);
    HBITMAP bm = CreateBitmap(3, 3, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    // A fully transparent black pixel answers its channels as stored.
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 0));
    // Valid columns are 0 to 2, so x = 3 is just outside and answers CLR_INVALID instead of a
    // colour.
    EXPECT_EQ(GetPixel(dc, 3, 1), CLR_INVALID);
    // The depth comes from the bitmap selected at this moment. Before the 32-bit bitmap was
    // selected, the context reported 1 bit.
    HBITMAP compatible = CreateCompatibleBitmap(dc, 2, 2);
    BITMAP info;
    ASSERT_TRUE(GetObject(compatible, sizeof(info), &info));
    EXPECT_EQ(info.bmBitsPixel, 32);
    // A bitmap lives in one DC at a time.
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, bm), nullptr);
    // Taking the bitmap out of the first context is what lets the second one accept it.
    SelectObject(dc, old);
    EXPECT_NE(SelectObject(other, bm), nullptr);
    // The bitmap is still selected here. Deleting the context releases it without destroying it,
    // as the type check below confirms.
    DeleteDC(other);
    DeleteDC(dc);
    EXPECT_EQ(GetObjectType(bm), OBJ_BITMAP);

    BITMAPINFO bi {};
    bi.bmiHeader.biWidth = 2;
    // A negative height puts the top row first in memory, so element 1 of the bits is pixel (1,
    // 0).
    bi.bmiHeader.biHeight = -2;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    ASSERT_NE(bits, nullptr);
    // The value is laid out as alpha, red, green, blue from the highest byte down. Writing through
    // the pointer changes the bitmap itself, so GetPixel sees it without a copy step.
    static_cast<std::uint32_t*>(bits)[1] = 0xFF102030;
    TestCanvas unused(1, 1);
    HDC dibDc = CreateCompatibleDC(nullptr);
    SelectObject(dibDc, dib);
    EXPECT_EQ(GetPixel(dibDc, 1, 0), RGB(0x10, 0x20, 0x30));
    DeleteDC(dibDc);
}

TEST(GdiObjectsTest, ScreenCapsAndResolution)
{
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    DeleteDC(dc);
    // There is no screen to fall back on for a null context: the answer is 0.
    EXPECT_EQ(GetDeviceCaps(nullptr, BITSPIXEL), 0);
}

// Regression: a bitmap wider than a surface can be was made without pixels,
// and the first pixel drawn into it crashed.
TEST(GdiObjectsTest, BitmapsBeyondTheWidestSurfaceAreRefused)
{
    EXPECT_EQ(CreateBitmap(32768, 1, 1, 32, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(1, 32768, 1, 32, nullptr), nullptr);
    // 32767 is the largest width accepted; the two calls above go one past it, once in each
    // direction.
    HBITMAP widest = CreateBitmap(32767, 1, 1, 32, nullptr);
    ASSERT_NE(widest, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, widest);
    // Column 32766 is the last one, so this touches the far end of the row. SetPixel answers the
    // colour it stored.
    EXPECT_EQ(SetPixel(dc, 32766, 0, RGB(1, 2, 3)), RGB(1, 2, 3));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(widest);
}
