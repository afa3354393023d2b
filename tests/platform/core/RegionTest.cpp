/*
 * Checks dzt::Region, a set of pixels kept as rectangles in horizontal bands, then the handles
 * that name regions and the Windows-style RECT functions. Regions are built by uniting rectangles,
 * and their rectangle lists are compared as text, so order and splitting count as much as
 * coverage. Right and bottom edges lie outside a rectangle throughout.
 */
#include "platform/core/Region.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dzt::Region;
using dzt::RegionOp;

// Keeps the order of the list, so a wrong band order fails too. An empty list gives an empty
// string.
std::string text(const std::vector<RECT>& rects)
{
    std::string s;
    for (const RECT& r : rects)
        s += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
            + std::to_string(r.bottom) + ")";
    return s;
}

// Unites one rectangle at a time, so the input may overlap, touch or come in any order.
Region of(std::initializer_list<RECT> rects)
{
    Region r;
    for (const RECT& rect : rects)
        r.unite(Region(rect));
    return r;
}

struct CombineRow {
    const char* name;
    std::vector<RECT> a;
    std::vector<RECT> b;
    RegionOp op;
    const char* expected;
};

// Results are exact pixel sets in bands; touching pieces merge.
const CombineRow kCombineRows[] = {
    { "disjoint union", { { 0, 0, 10, 10 } }, { { 20, 0, 30, 10 } }, RegionOp::Or, "(0,0,10,10)(20,0,30,10)" },
    { "touching spans merge", { { 0, 0, 10, 10 } }, { { 10, 0, 20, 10 } }, RegionOp::Or, "(0,0,20,10)" },
    { "touching bands merge", { { 0, 0, 10, 10 } }, { { 0, 10, 10, 20 } }, RegionOp::Or, "(0,0,10,20)" },
    { "overlap union makes bands", { { 0, 0, 10, 10 } }, { { 5, 5, 15, 15 } }, RegionOp::Or,
        "(0,0,10,5)(0,5,15,10)(5,10,15,15)" },
    { "intersection", { { 0, 0, 10, 10 } }, { { 5, 5, 15, 15 } }, RegionOp::And, "(5,5,10,10)" },
    { "difference cuts a hole", { { 0, 0, 30, 30 } }, { { 10, 10, 20, 20 } }, RegionOp::Diff,
        "(0,0,30,10)(0,10,10,20)(20,10,30,20)(0,20,30,30)" },
    { "xor", { { 0, 0, 10, 10 } }, { { 5, 0, 15, 10 } }, RegionOp::Xor, "(0,0,5,10)(10,0,15,10)" },
    { "empty rectangle adds nothing", { { 0, 0, 10, 10 } }, { { 5, 5, 5, 20 } }, RegionOp::Or, "(0,0,10,10)" },
    { "difference to nothing", { { 0, 0, 10, 10 } }, { { -5, -5, 20, 20 } }, RegionOp::Diff, "" },
};

TEST(RegionTest, CombineGivesExactBands)
{
    for (const auto& row : kCombineRows) {
        SCOPED_TRACE(row.name);
        Region a, b;
        for (const RECT& r : row.a)
            a.unite(Region(r));
        for (const RECT& r : row.b)
            b.unite(Region(r));
        // In the overlap row the edges 0, 5, 10 and 15 cut three bands: x 0 to 10 at the top, 0 to
        // 15 where both cover, and 5 to 15 below. The hole row splits just its middle band into
        // two pieces.
        EXPECT_EQ(text(Region::combine(a, b, row.op).rects()), row.expected);
    }
}

// The same pixels give equal regions whatever order they were added in.
TEST(RegionTest, EqualPixelsMakeEqualRegions)
{
    // The two upper squares join into one span from 0 to 20. The band below has the same span, so
    // both bands become a single rectangle.
    Region one = of({ { 0, 0, 10, 10 }, { 10, 0, 20, 10 }, { 0, 10, 20, 20 } });
    Region two = of({ { 0, 10, 20, 20 }, { 0, 0, 20, 10 } });
    EXPECT_EQ(one, two);
    EXPECT_EQ(text(one.rects()), "(0,0,20,20)");
    Region holed = of({ { 0, 0, 30, 30 } });
    holed.subtract(Region(RECT { 10, 10, 20, 20 }));
    // Filling the hole must also remove the band cuts it left, or the region would differ from the
    // plain square.
    holed.unite(Region(RECT { 10, 10, 20, 20 }));
    EXPECT_EQ(holed, Region(RECT { 0, 0, 30, 30 }));
}

TEST(RegionTest, BoundsContainsAndOffset)
{
    Region r = of({ { 0, 0, 10, 10 }, { 20, 30, 25, 40 } });
    RECT b = r.bounds();
    EXPECT_EQ(text({ b }), "(0,0,25,40)");
    EXPECT_TRUE(r.contains(POINT { 9, 9 }));
    EXPECT_FALSE(r.contains(POINT { 10, 9 }));
    // Inside the bounds but in neither rectangle, so contains cannot rely on the bounds alone.
    EXPECT_FALSE(r.contains(POINT { 15, 35 }));
    EXPECT_TRUE(r.contains(POINT { 20, 39 }));
    // Shares a single pixel, 24,30, with the second rectangle.
    EXPECT_TRUE(r.intersects(RECT { 24, 0, 30, 31 }));
    // Fills the gap between x 10 and 20 exactly and touches both rectangles, which is no
    // intersection.
    EXPECT_FALSE(r.intersects(RECT { 10, 0, 20, 40 }));
    r.offset(-5, 2);
    EXPECT_EQ(text(r.rects()), "(-5,2,5,12)(15,32,20,42)");
    EXPECT_EQ(text({ Region().bounds() }), "(0,0,0,0)");
    // Left lies beyond right; the edges are not swapped, and the region is empty.
    EXPECT_TRUE(Region(RECT { 3, 3, 1, 9 }).isEmpty());
}

TEST(RegionTest, HandlesNameRegionsUntilDeleted)
{
    HRGN h = dzt::createRegionHandle(Region(RECT { 1, 2, 3, 4 }));
    ASSERT_NE(dzt::regionFromHandle(h), nullptr);
    EXPECT_EQ(*dzt::regionFromHandle(h), Region(RECT { 1, 2, 3, 4 }));
    // An empty region gets a handle of its own too, and it is the one still counted at the end.
    // That count of 1 needs no other handle to be alive when the test starts.
    HRGN other = dzt::createRegionHandle(Region());
    EXPECT_NE(other, h);
    EXPECT_TRUE(dzt::deleteRegionHandle(h));
    EXPECT_EQ(dzt::regionFromHandle(h), nullptr);
    EXPECT_FALSE(dzt::deleteRegionHandle(h));
    EXPECT_EQ(dzt::regionHandleCount(), 1u);
}

struct RectRow {
    const char* name;
    RECT a;
    RECT b;
    BOOL intersects;
    RECT intersection;
    RECT unionRect;
};

const RectRow kRectRows[] = {
    { "overlap", { 0, 0, 10, 10 }, { 5, 5, 20, 20 }, TRUE, { 5, 5, 10, 10 }, { 0, 0, 20, 20 } },
    { "touching edges do not intersect", { 0, 0, 10, 10 }, { 10, 0, 20, 10 }, FALSE, {}, { 0, 0, 20, 10 } },
    { "an empty one is left out of the union", { 0, 0, 10, 10 }, { 50, 50, 50, 60 }, FALSE, {}, { 0, 0, 10, 10 } },
};

TEST(RegionTest, RectangleFunctions)
{
    for (const auto& row : kRectRows) {
        SCOPED_TRACE(row.name);
        // Starts out non-empty, so a failed intersection must write zeros and cannot just leave
        // the output alone.
        RECT out { 1, 1, 1, 1 };
        EXPECT_EQ(IntersectRect(&out, &row.a, &row.b), row.intersects);
        EXPECT_TRUE(EqualRect(&out, &row.intersection));
        EXPECT_TRUE(UnionRect(&out, &row.a, &row.b));
        EXPECT_TRUE(EqualRect(&out, &row.unionRect));
    }
    RECT r;
    SetRect(&r, 1, 2, 3, 4);
    EXPECT_TRUE(PtInRect(&r, POINT { 1, 2 }));
    EXPECT_FALSE(PtInRect(&r, POINT { 3, 2 }));
    OffsetRect(&r, 10, 20);
    InflateRect(&r, 1, 2);
    // Offsetting gives 11, 22, 13, 24; inflating then moves each side outwards by 1 across and 2
    // down.
    RECT expected { 10, 20, 14, 26 };
    EXPECT_TRUE(EqualRect(&r, &expected));
    EXPECT_TRUE(IsRectEmpty(nullptr));
}

} // namespace
