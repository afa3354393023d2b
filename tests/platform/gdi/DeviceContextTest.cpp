/*
 * Checks device contexts on small bitmaps by calling the GDI functions and reading the outcome
 * back. Each test draws on a TestCanvas of its own, so neither pixels nor selected objects pass
 * from one test to the next. Results come from the getters, from single pixels, from the text rows
 * of the canvas, where # is black and a dot is untouched white, or from the list of recorded
 * calls. Origins matter throughout: drawing and reading take logical coordinates, while the
 * recorded lines hold device coordinates.
 */
#include "platform/gdi/DeviceContext.h"

#include "GdiTestSupport.h"
#include "platform/gdi/TextLayout.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

// RestoreDC brings back every piece of state SaveDC kept.
TEST(DeviceContextTest, SaveAndRestoreEveryPiece)
{
    TestCanvas c(10, 10);
    HPEN pen = CreatePen(PS_DOT, 1, RGB(1, 1, 1));
    HBRUSH brush = CreateSolidBrush(RGB(2, 2, 2));
    HFONT font = CreateFont(-20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial");
    // SaveDC answers the depth of the save stack, so the first save gives 1 and the second gives
    // 2. The number is kept as the target of the last restore.
    const int first = SaveDC(c.dc);
    EXPECT_EQ(first, 1);
    SelectObject(c.dc, pen);
    SelectObject(c.dc, brush);
    SelectObject(c.dc, font);
    SetTextColor(c.dc, RGB(3, 3, 3));
    SetBkColor(c.dc, RGB(4, 4, 4));
    SetBkMode(c.dc, TRANSPARENT);
    SetTextAlign(c.dc, TA_RIGHT | TA_BOTTOM);
    SetROP2(c.dc, R2_XORPEN);
    SetStretchBltMode(c.dc, HALFTONE);
    SetViewportOrgEx(c.dc, 2, 3, nullptr);
    SetWindowOrgEx(c.dc, 1, 1, nullptr);
    MoveToEx(c.dc, 5, 5, nullptr);
    IntersectClipRect(c.dc, 0, 0, 4, 4);
    EXPECT_EQ(SaveDC(c.dc), 2);
    // This change comes after the second save, so RestoreDC with -1 has something to undo: it goes
    // back one level, to the colour 3, 3, 3, and leaves level 1 on the stack.
    SetTextColor(c.dc, RGB(9, 9, 9));
    EXPECT_TRUE(RestoreDC(c.dc, -1));
    EXPECT_EQ(GetTextColor(c.dc), RGB(3, 3, 3));
    // Going back to level 1 removes that level too. The stack is then empty, which is why the next
    // restore must fail.
    EXPECT_TRUE(RestoreDC(c.dc, first));
    EXPECT_FALSE(RestoreDC(c.dc, 1));
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_BITMAP), reinterpret_cast<HGDIOBJ>(c.bitmap));
    EXPECT_EQ(GetTextColor(c.dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(c.dc), RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(c.dc), OPAQUE);
    EXPECT_EQ(GetTextAlign(c.dc), TA_LEFT | TA_TOP);
    EXPECT_EQ(GetROP2(c.dc), R2_COPYPEN);
    EXPECT_EQ(GetStretchBltMode(c.dc), BLACKONWHITE);
    POINT p;
    GetViewportOrgEx(c.dc, &p);
    EXPECT_EQ(p.x + p.y, 0);
    GetWindowOrgEx(c.dc, &p);
    EXPECT_EQ(p.x + p.y, 0);
    GetCurrentPositionEx(c.dc, &p);
    EXPECT_EQ(p.x + p.y, 0);
    // GetClipRgn needs an existing region to write into. Its answer 0 means the context has no
    // clip region at all, so the restore removed the 4 x 4 clip instead of widening it.
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(c.dc, clip), 0);
    DeleteObject(clip);
    // Nothing selected any more, so all three go.
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(font));
}

TEST(DeviceContextTest, OriginsMapLogicalToDevice)
{
    TestCanvas c(10, 10);
    SetViewportOrgEx(c.dc, 4, 4, nullptr);
    OffsetViewportOrgEx(c.dc, 1, 0, nullptr);
    SetWindowOrgEx(c.dc, 2, 2, nullptr);
    // Device = logical - window origin + viewport origin. The viewport is at (5, 4) after the
    // offset, so logical (2, 2) lands on 2 - 2 + 5 = 5 and 2 - 2 + 4 = 4.
    SetPixel(c.dc, 2, 2, RGB(0, 0, 0));
    // Both origins go back to zero so that the GetPixel below reads plain device coordinates.
    SetWindowOrgEx(c.dc, 0, 0, nullptr);
    SetViewportOrgEx(c.dc, 0, 0, nullptr);
    EXPECT_EQ(GetPixel(c.dc, 5, 4), RGB(0, 0, 0));
    SetViewportOrgEx(c.dc, 3, 3, nullptr);
    RECT box;
    // The clip box is answered in logical units: the 10 pixel surface seen from a viewport origin
    // of 3 runs from 0 - 3 to 10 - 3.
    GetClipBox(c.dc, &box);
    EXPECT_EQ(box.left, -3);
    EXPECT_EQ(box.right, 7);
}

// The recording context logs in device coordinates and keeps drawing.
TEST(DeviceContextTest, RecordingOfASmallPaint)
{
    dzt::gdi::setFixedMetrics(0);
    TestCanvas c(20, 20);
    ASSERT_TRUE(dzt::gdi::setRecording(c.dc, true));
    SetViewportOrgEx(c.dc, 2, 2, nullptr);
    RECT r { 0, 0, 4, 4 };
    FillRect(c.dc, &r, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SelectObject(c.dc, GetStockObject(DEFAULT_GUI_FONT));
    SetTextColor(c.dc, RGB(10, 20, 30));
    IntersectClipRect(c.dc, 0, 0, 10, 10);
    TextOut(c.dc, 1, 1, u"ab", 2);
    // With the viewport at (2, 2), the rectangle 0..4 is logged as 2..6 and the text position (1,
    // 1) as (3, 3). The clip at the end of a line is the one in force after that call, so the
    // IntersectClipRect line already shows the smaller box.
    const std::vector<std::string> expected = {
        "SetViewportOrgEx 2, 2 clip 0, 0, 20, 20",
        "FillRect 2, 2, 6, 6 solid 0, 0, 0 clip 0, 0, 20, 20",
        "SelectObject font MS Shell Dlg -11 400 clip 0, 0, 20, 20",
        "SetTextColor 10, 20, 30 clip 0, 0, 20, 20",
        "IntersectClipRect 2, 2, 12, 12 clip 2, 2, 12, 12",
        "ExtTextOut 3, 3 \"ab\" options 0 font MS Shell Dlg -11 400 color 10, 20, 30 clip 2, 2, 12, 12",
    };
    EXPECT_EQ(dzt::gdi::recordedCalls(c.dc), expected);
    // Logical (0, 0) is device (2, 2), inside the filled square, so the fill was drawn as well as
    // logged.
    EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(0, 0, 0));
    dzt::gdi::setRecording(c.dc, false);
    SetTextColor(c.dc, 0);
    // Switching the recording off keeps the lines gathered so far and adds no more.
    EXPECT_EQ(dzt::gdi::recordedCalls(c.dc).size(), expected.size());
}

TEST(DeviceContextTest, WritesPng)
{
    TestCanvas c(3, 2);
    // A folder of its own: parallel runs of the suite must not share the file.
    const dzt::test::TempDir dir;
    const std::string path = (dir / "dzt-gdi-test.png").string();
    ASSERT_FALSE(dzt::gdi::writePng(c.dc, path).isError());
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char magic[4] = {};
    EXPECT_EQ(std::fread(magic, 1, 4, f), 4u);
    std::fclose(f);
    // A PNG signature has the letters PNG in its second to fourth bytes, hence index 1.
    EXPECT_EQ(magic[1], 'P');
    std::filesystem::remove(path);
    EXPECT_TRUE(dzt::gdi::writePng(c.dc, "/no/such/folder/x.png").isError());
}

// Region combinations, a polygon among them, filled and framed.
TEST(DeviceContextTest, RegionTable)
{
    const POINT triangle[] = { { 0, 0 }, { 4, 0 }, { 0, 4 } };
    struct Row {
        int mode;
        int kind;
        RECT box;
    };
    // The squares 0..4 and 2..6 share 2..4. Taking that corner away leaves an L, which is complex
    // although its box is still 0..4; a copy ignores the second square.
    const Row rows[] = {
        { RGN_AND, SIMPLEREGION, { 2, 2, 4, 4 } },
        { RGN_OR, COMPLEXREGION, { 0, 0, 6, 6 } },
        { RGN_XOR, COMPLEXREGION, { 0, 0, 6, 6 } },
        { RGN_DIFF, COMPLEXREGION, { 0, 0, 4, 4 } },
        { RGN_COPY, SIMPLEREGION, { 0, 0, 4, 4 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        HRGN a = CreateRectRgn(0, 0, 4, 4);
        HRGN b = CreateRectRgn(2, 2, 6, 6);
        HRGN out = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(out, a, b, row.mode), row.kind);
        RECT box;
        GetRgnBox(out, &box);
        EXPECT_TRUE(EqualRect(&box, &row.box));
        DeleteObject(a);
        DeleteObject(b);
        DeleteObject(out);
    }
    HRGN poly = CreatePolygonRgn(triangle, 3, ALTERNATE);
    // A pixel belongs to the polygon when its centre does.
    EXPECT_TRUE(PtInRegion(poly, 0, 2));
    // The slanted side is x + y = 4. Pixel (0, 2) has its centre at 0.5 + 2.5 = 3, inside; (0, 3)
    // has 0.5 + 3.5 = 4, on the line, which does not count.
    EXPECT_FALSE(PtInRegion(poly, 0, 3));
    EXPECT_FALSE(PtInRegion(poly, 3, 3));
    RECT inside { 0, 0, 1, 1 };
    EXPECT_TRUE(RectInRegion(poly, &inside));
    TestCanvas c(6, 6);
    FillRgn(c.dc, poly, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.row(0, 0, 6), "###...");
    EXPECT_EQ(c.row(1, 0, 6), "##....");
    EXPECT_EQ(c.row(2, 0, 6), "#.....");
    EXPECT_EQ(c.row(3, 0, 6), "......");
    TestCanvas f(6, 6);
    HRGN square = CreateRectRgn(1, 1, 5, 5);
    FrameRgn(f.dc, square, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 1, 1);
    EXPECT_EQ(f.row(1, 0, 6), ".####.");
    EXPECT_EQ(f.row(2, 0, 6), ".#..#.");
    HRGN moved = CreateRectRgn(0, 0, 4, 4);
    OffsetRgn(moved, 1, 1);
    EXPECT_TRUE(EqualRgn(moved, square));
    // RGN_AND needs two sources, so a null second one is answered with ERROR.
    EXPECT_EQ(CombineRgn(moved, moved, nullptr, RGN_AND), ERROR);
    DeleteObject(poly);
    DeleteObject(square);
    DeleteObject(moved);
}
