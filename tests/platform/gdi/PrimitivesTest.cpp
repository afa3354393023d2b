/*
 * Checks the drawing calls pixel by pixel: shapes, lines, pens, brushes, clipping and raster
 * operations are drawn on small white canvases and compared with the expected pixels. Many tests
 * read a row back as text, where a question mark stands for a colour other than black or white, or
 * for a pixel outside the clip. Pens and brushes that a test creates and selects are replaced by
 * stock ones before they are deleted, because a selected object can't be deleted.
 */
#include "platform/gdi/WinGdi.h"

#include "GdiTestSupport.h"

#include <gtest/gtest.h>

namespace {

HBRUSH black()
{
    return reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
}

} // namespace

// Rectangles cover their left and top edges, not their right and bottom ones.
TEST(PrimitivesTest, FillAndFrameLeaveOutRightAndBottom)
{
    TestCanvas c(6, 6);
    // From 1 up to but not including 4, so pixels 1, 2 and 3 are covered in both directions.
    RECT r { 1, 1, 4, 4 };
    FillRect(c.dc, &r, black());
    EXPECT_EQ(c.row(0, 0, 6), "......");
    EXPECT_EQ(c.row(1, 0, 6), ".###..");
    EXPECT_EQ(c.row(3, 0, 6), ".###..");
    EXPECT_EQ(c.row(4, 0, 6), "......");

    TestCanvas f(6, 6);
    FrameRect(f.dc, &r, black());
    EXPECT_EQ(f.row(1, 0, 6), ".###..");
    EXPECT_EQ(f.row(2, 0, 6), ".#.#..");
    EXPECT_EQ(f.row(3, 0, 6), ".###..");
    EXPECT_EQ(f.row(4, 0, 6), "......");

    // Inverting works on what the frame left: the black border turns white and the white centre at
    // (2, 2) turns black.
    InvertRect(f.dc, &r);
    EXPECT_EQ(f.row(2, 0, 6), "..#...");
    EXPECT_EQ(f.row(1, 0, 6), "......");
}

TEST(PrimitivesTest, RectangleWithPenAndBrush)
{
    TestCanvas c(7, 7);
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    SelectObject(c.dc, grey);
    // The outline comes from the DC's default black pen and covers 1 to 4. The grey brush fills
    // what is left inside, which row() shows as question marks.
    Rectangle(c.dc, 1, 1, 5, 5);
    EXPECT_EQ(c.row(1, 0, 7), ".####..");
    EXPECT_EQ(c.row(2, 0, 7), ".#??#..");
    EXPECT_EQ(c.row(4, 0, 7), ".####..");
    EXPECT_EQ(c.row(5, 0, 7), ".......");
    // Without a pen the fill is one pixel smaller at the right and bottom.
    TestCanvas n(7, 7);
    SelectObject(n.dc, GetStockObject(NULL_PEN));
    SelectObject(n.dc, GetStockObject(BLACK_BRUSH));
    Rectangle(n.dc, 1, 1, 5, 5);
    EXPECT_EQ(n.row(1, 0, 7), ".###...");
    EXPECT_EQ(n.row(3, 0, 7), ".###...");
    EXPECT_EQ(n.row(4, 0, 7), ".......");
    // An inside-frame pen keeps its width within the rectangle.
    TestCanvas w(8, 8);
    SelectObject(w.dc, GetStockObject(NULL_BRUSH));
    // At width 2 the outline takes columns 1 and 2 on the left and 5 and 6 on the right, leaving 3
    // and 4 open. Columns 0 and 7 stay untouched.
    HPEN wide = CreatePen(PS_INSIDEFRAME, 2, 0);
    SelectObject(w.dc, wide);
    Rectangle(w.dc, 1, 1, 7, 7);
    EXPECT_EQ(w.row(0, 0, 8), "........");
    EXPECT_EQ(w.row(1, 0, 8), ".######.");
    EXPECT_EQ(w.row(2, 0, 8), ".######.");
    EXPECT_EQ(w.row(3, 0, 8), ".##..##.");
    EXPECT_EQ(w.row(7, 0, 8), "........");
    SelectObject(w.dc, GetStockObject(BLACK_PEN));
    SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(wide);
    DeleteObject(grey);
}

// A line leaves out its end point; the current position moves to it.
TEST(PrimitivesTest, LinesLeaveOutTheEndPoint)
{
    TestCanvas c(6, 6);
    MoveToEx(c.dc, 0, 1, nullptr);
    LineTo(c.dc, 4, 1);
    EXPECT_EQ(c.row(1, 0, 6), "####..");
    POINT p;
    GetCurrentPositionEx(c.dc, &p);
    EXPECT_EQ(p.x, 4);
    // This line starts at (4, 1), the point the first one left out, so row 1 grows to five pixels.
    // Its own end at (4, 4) stays white.
    LineTo(c.dc, 4, 4);
    EXPECT_EQ(c.row(1, 0, 6), "#####.");
    EXPECT_EQ(c.row(3, 0, 6), "....#.");
    EXPECT_EQ(c.row(4, 0, 6), "......");
    // The diagonal paints (0, 5), (1, 4) and (2, 3) and stops before (3, 2).
    const POINT diag[] = { { 0, 5 }, { 3, 2 } };
    TestCanvas d(6, 6);
    Polyline(d.dc, diag, 2);
    EXPECT_EQ(d.row(5, 0, 6), "#.....");
    EXPECT_EQ(d.row(3, 0, 6), "..#...");
    EXPECT_EQ(d.row(2, 0, 6), "......");
}

TEST(PrimitivesTest, PenStylesAndXor)
{
    struct Row {
        int style;
        const char* pixels;
    };
    const Row rows[] = {
        { PS_SOLID, "##########" },
        { PS_DOT, "###...###." },
        { PS_NULL, ".........." },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.style);
        TestCanvas c(12, 2);
        // In transparent mode the gaps of a dotted pen keep the canvas instead of being filled
        // with the background colour. Dots and gaps are three pixels each.
        SetBkMode(c.dc, TRANSPARENT);
        HPEN pen = CreatePen(row.style, 1, 0);
        SelectObject(c.dc, pen);
        MoveToEx(c.dc, 0, 0, nullptr);
        LineTo(c.dc, 10, 0);
        EXPECT_EQ(c.row(0, 0, 10), row.pixels);
        SelectObject(c.dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
    // Drawn twice with XOR, a line is gone.
    TestCanvas x(6, 2);
    // White XOR white gives black, so the first pass is visible; black XOR white gives white again
    // on the second.
    SetROP2(x.dc, R2_XORPEN);
    SelectObject(x.dc, GetStockObject(WHITE_PEN));
    for (int i = 0; i < 2; ++i) {
        MoveToEx(x.dc, 0, 0, nullptr);
        LineTo(x.dc, 5, 0);
        EXPECT_EQ(x.row(0, 0, 6), i == 0 ? "#####." : "......");
    }
    // R2_NOT inverts the canvas and ignores the pen's colour, so the white pen still selected
    // draws black here.
    SetROP2(x.dc, R2_NOT);
    MoveToEx(x.dc, 0, 1, nullptr);
    LineTo(x.dc, 2, 1);
    EXPECT_EQ(x.row(1, 0, 6), "##....");
}

// Dotted, every other pixel from the corner; a second call takes it away.
TEST(PrimitivesTest, FocusRectIsDottedXor)
{
    TestCanvas c(8, 6);
    // The border runs over columns 1 to 6 and rows 1 to 4, and a pixel is dotted where x + y is
    // even: (1, 1) and (6, 2) are, (1, 2) isn't.
    RECT r { 1, 1, 7, 5 };
    DrawFocusRect(c.dc, &r);
    EXPECT_EQ(c.row(1, 0, 8), ".#.#.#..");
    EXPECT_EQ(c.row(2, 0, 8), "......#.");
    EXPECT_EQ(c.row(3, 0, 8), ".#......");
    EXPECT_EQ(c.row(4, 0, 8), "..#.#.#.");
    DrawFocusRect(c.dc, &r);
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(c.row(y, 0, 8), "........");
}

TEST(PrimitivesTest, PixelsAndClip)
{
    TestCanvas c(6, 6);
    EXPECT_EQ(SetPixel(c.dc, 2, 2, RGB(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(c.dc, 2, 2), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(c.dc, -1, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(c.dc, 6, 0, 0), CLR_INVALID);
    IntersectClipRect(c.dc, 1, 1, 3, 3);
    // The pixel lies on the bitmap but outside the clip, and reading it fails just as it does
    // beyond the edge.
    EXPECT_EQ(GetPixel(c.dc, 0, 0), CLR_INVALID);
    RECT box;
    EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.right, 3);
    RECT all { 0, 0, 6, 6 };
    FillRect(c.dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The clip has to go before the rows are read, or pixels outside it would come back as
    // question marks instead of showing they were not painted.
    SelectClipRgn(c.dc, nullptr);
    EXPECT_EQ(c.row(0, 0, 6), "......");
    EXPECT_EQ(c.row(1, 0, 6), ".##...");
    // A region with a hole clips to exactly its pixels.
    HRGN outer = CreateRectRgn(0, 0, 5, 5);
    HRGN hole = CreateRectRgn(1, 1, 4, 4);
    // Taking 1 to 3 out of 0 to 4 leaves a ring one pixel wide, which is no single rectangle,
    // hence COMPLEXREGION.
    CombineRgn(outer, outer, hole, RGN_DIFF);
    TestCanvas h(6, 6);
    SelectClipRgn(h.dc, outer);
    EXPECT_EQ(GetClipBox(h.dc, &box), COMPLEXREGION);
    FillRect(h.dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Outside the clip GetPixel answers nothing.
    EXPECT_EQ(h.row(2, 0, 6), "#???#?");
    SelectClipRgn(h.dc, nullptr);
    EXPECT_EQ(h.row(0, 0, 6), "#####.");
    EXPECT_EQ(h.row(2, 0, 6), "#...#.");
    SelectClipRgn(h.dc, outer);
    // This narrows the DC's own copy of the clip; the region in outer isn't changed.
    ExcludeClipRect(h.dc, 0, 0, 1, 5);
    // GetClipRgn writes into a region that already exists, so an empty one is made first. It
    // returns 1 when a clip is set and 0 when there is none.
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(h.dc, copy), 1);
    EXPECT_FALSE(PtInRegion(copy, 0, 2));
    EXPECT_TRUE(PtInRegion(copy, 4, 2));
    SelectClipRgn(h.dc, nullptr);
    EXPECT_EQ(GetClipRgn(h.dc, copy), 0);
    DeleteObject(outer);
    DeleteObject(hole);
    DeleteObject(copy);
}

TEST(PrimitivesTest, HatchAndPatternBrushes)
{
    TestCanvas c(10, 10);
    // The hatch repeats every 8 pixels, so ten columns show lines at 0 and 8.
    HBRUSH hatch = CreateHatchBrush(HS_VERTICAL, 0);
    RECT r { 0, 0, 10, 2 };
    SetBkMode(c.dc, TRANSPARENT);
    FillRect(c.dc, &r, hatch);
    EXPECT_EQ(c.row(0, 0, 10), "#.......#.");
    SetBkMode(c.dc, OPAQUE);
    // In opaque mode the gaps take the background colour. With black for both, the whole row turns
    // black, which shows that the gaps were filled.
    SetBkColor(c.dc, RGB(0, 0, 0));
    FillRect(c.dc, &r, hatch);
    EXPECT_EQ(c.row(1, 0, 10), "##########");
    DeleteObject(hatch);

    // The tile is one black and one white pixel, and repeating it gives the alternating row.
    TestCanvas tile(2, 1);
    SetPixel(tile.dc, 0, 0, 0);
    HBRUSH pattern = CreatePatternBrush(tile.bitmap);
    RECT p { 0, 4, 10, 5 };
    FillRect(c.dc, &p, pattern);
    EXPECT_EQ(c.row(4, 0, 10), "#.#.#.#.#.");
    DeleteObject(pattern);
}

TEST(PrimitivesTest, PatBltRasterOperations)
{
    struct Row {
        DWORD rop;
        COLORREF before;
        COLORREF after;
    };
    // Starting colours are chosen so that each operation changes the pixel. PATINVERT combines
    // blue with white into yellow, and DSTINVERT turns red into cyan without using the brush.
    const Row rows[] = {
        { PATCOPY, RGB(255, 255, 255), RGB(0, 0, 255) },
        { PATINVERT, RGB(255, 255, 255), RGB(255, 255, 0) },
        { DSTINVERT, RGB(255, 0, 0), RGB(0, 255, 255) },
        { BLACKNESS, RGB(255, 255, 255), RGB(0, 0, 0) },
        { WHITENESS, RGB(0, 0, 0), RGB(255, 255, 255) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rop);
        TestCanvas c(3, 3);
        SetPixel(c.dc, 1, 1, row.before);
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        SelectObject(c.dc, blue);
        PatBlt(c.dc, 1, 1, 1, 1, row.rop);
        EXPECT_EQ(GetPixel(c.dc, 1, 1), row.after);
        // The operation covers a single pixel, so its neighbour must still be white.
        EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(255, 255, 255));
        SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(blue);
    }
}
