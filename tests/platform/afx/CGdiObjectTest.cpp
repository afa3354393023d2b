// GDI objects: each owns its handle and deletes it with itself; a bitmap is
// loaded from the first module of the resource chain that has it; regions
// combine and answer their kind.

#include "platform/afx/CGdiObject.h"

#include "platform/module/ResourceChain.h"
#include "tests/platform/afx/AfxTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(CGdiObjectTest, ObjectsOwnTheirHandles)
{
    // Copies of the raw handles that outlive the block, so that they can be asked for after their
    // objects are gone.
    HGDIOBJ pen = nullptr, brush = nullptr, font = nullptr;
    {
        CPen p(PS_DASH, 2, RGB(1, 2, 3));
        CBrush b(HS_CROSS, RGB(4, 5, 6));
        CFont f;
        LOGFONT lf {};
        lf.lfHeight = -12;
        lf.lfWeight = FW_BOLD;
        ASSERT_TRUE(f.CreateFontIndirect(&lf));
        pen = p.m_hObject;
        brush = b.m_hObject;
        font = f.m_hObject;
        LOGPEN lp {};
        // The return value is the number of bytes filled in, not a plain yes or no.
        ASSERT_EQ(p.GetLogPen(&lp), static_cast<int>(sizeof lp));
        EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
        EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
        LOGBRUSH lb {};
        ASSERT_TRUE(b.GetLogBrush(&lb));
        EXPECT_EQ(lb.lbStyle, BS_HATCHED);
        EXPECT_EQ(lb.lbHatch, static_cast<ULONG_PTR>(HS_CROSS));
        LOGFONT back {};
        ASSERT_TRUE(f.GetLogFont(&back));
        EXPECT_EQ(back.lfHeight, -12);
        EXPECT_EQ(back.lfWeight, FW_BOLD);
        EXPECT_EQ(f.GetObjectType(), static_cast<UINT>(OBJ_FONT));
        // A second creation into an object that has a handle is refused.
        EXPECT_FALSE(f.CreateFontIndirect(&lf));
        // The refused call must leave the first handle in place, neither replaced nor lost.
        EXPECT_EQ(static_cast<HFONT>(f), reinterpret_cast<HFONT>(font));
    }
    // GetObjectType gives 0 for a handle that no longer names an object, so the destructors have
    // deleted all three.
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_EQ(GetObjectType(brush), 0u);
    EXPECT_EQ(GetObjectType(font), 0u);
    CFont stale;
    // A dead handle is not taken over.
    EXPECT_FALSE(stale.Attach(font));

    CGdiObject stock;
    ASSERT_TRUE(stock.CreateStockObject(BLACK_BRUSH));
    // A stock object is the system's shared handle, not a copy.
    EXPECT_EQ(stock.m_hObject, GetStockObject(BLACK_BRUSH));
    CBrush empty;
    // Without a handle there is nothing to delete, and the call says so.
    EXPECT_FALSE(empty.DeleteObject());
}

TEST(CGdiObjectTest, BitmapComesFromTheResourceChain)
{
    dzt::test::TempDir a, b;
    std::string output;
    HMODULE first = dzt::test::compileResourceModule(a, "BITMAP 136 \"depth1.bmp\"\n", &output);
    ASSERT_TRUE(first) << output;
    HMODULE second
        = dzt::test::compileResourceModule(b, "BITMAP 136 \"depth24.bmp\"\nBITMAP 148 \"depth8.bmp\"\n", &output);
    ASSERT_TRUE(second) << output;
    auto& chain = dzt::module::ResourceChain::instance();
    // The order of these two calls decides the search: both modules have a 136, and the one added
    // first wins.
    chain.addLibrary(first, first);
    chain.addLibrary(second, second);

    struct Case {
        UINT id;
        bool found;
        int width; // the first module's 136 is 8 wide, the second's 3
    };
    // 136 is found at once, 148 after the first module has been passed over, and 175 in neither.
    for (const Case& row : { Case { 136, true, 8 }, Case { 148, true, 3 }, Case { 175, false, 0 } }) {
        SCOPED_TRACE(row.id);
        CBitmap bitmap;
        EXPECT_EQ(bitmap.LoadBitmap(row.id), row.found);
        // Zeroed beforehand, so that a bitmap that was not loaded shows the width 0 from the
        // table.
        BITMAP info {};
        EXPECT_EQ(bitmap.GetBitmap(&info) != 0, row.found);
        EXPECT_EQ(info.bmWidth, row.width);
    }
    CBitmap twice;
    ASSERT_TRUE(twice.LoadBitmap(136));
    // 148 exists, so the refusal comes from the handle the object already holds.
    EXPECT_FALSE(twice.LoadBitmap(148));
}

TEST(CGdiObjectTest, RegionsCombineAndAnswerTheirKind)
{
    CRgn a, b, both;
    ASSERT_TRUE(a.CreateRectRgn(0, 0, 10, 10));
    ASSERT_TRUE(b.CreateRectRgnIndirect(CRect(5, 0, 15, 10)));
    // CombineRgn writes into a region that must already exist; an empty one is enough.
    ASSERT_TRUE(both.CreateRectRgn(0, 0, 0, 0));
    // The two overlap from 5 to 10 and have the same height, so their union is again one
    // rectangle, 0 to 15.
    EXPECT_EQ(both.CombineRgn(&a, &b, RGN_OR), SIMPLEREGION);
    CRect box;
    EXPECT_EQ(both.GetRgnBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 15, 10));
    // XOR takes out the overlap and leaves two pieces, 0 to 5 and 10 to 15. The point at 7 lies in
    // the gap, the one at 2 in the first piece, and the rectangle at 12 in the second.
    EXPECT_EQ(both.CombineRgn(&a, &b, RGN_XOR), COMPLEXREGION);
    EXPECT_FALSE(both.PtInRegion(CPoint(7, 5)));
    EXPECT_TRUE(both.PtInRegion(2, 5));
    EXPECT_TRUE(both.RectInRegion(CRect(12, 0, 13, 1)));
    EXPECT_EQ(both.CopyRgn(&a), SIMPLEREGION);
    EXPECT_TRUE(both.EqualRgn(&a));
    EXPECT_EQ(both.OffsetRgn(CPoint(1, 1)), SIMPLEREGION);
    // Moved by one, the copy has the same size but no longer the same place.
    EXPECT_FALSE(both.EqualRgn(&a));
    // A missing source is answered with ERROR.
    EXPECT_EQ(both.CombineRgn(nullptr, &b, RGN_OR), ERROR);
    const POINT triangle[] = { { 0, 0 }, { 10, 0 }, { 0, 10 } };
    CRgn polygon;
    ASSERT_TRUE(polygon.CreatePolygonRgn(triangle, 3, ALTERNATE));
    EXPECT_TRUE(polygon.PtInRegion(1, 1));
    // (8, 8) lies in the triangle's bounding box but beyond its slanted side, where x + y = 10.
    EXPECT_FALSE(polygon.PtInRegion(8, 8));
}

} // namespace
