// Points, sizes and rectangles keep the system's layout and follow the class
// library's arithmetic.

#include "platform/afx/CRect.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace {

// The tests build small points, sizes and rectangles, apply an operation and compare the result
// with numbers worked out by hand. Rectangles are compared as text made by text(), and most of the
// rectangle arithmetic sits in a table of small functions that one loop runs. Equal sizes mean
// that the classes add no data member and no virtual table, so a CRect can be handed over wherever
// a RECT is expected.
static_assert(sizeof(CPoint) == sizeof(POINT) && sizeof(CSize) == sizeof(SIZE) && sizeof(CRect) == sizeof(RECT));
static_assert(std::is_base_of_v<RECT, CRect> && std::is_base_of_v<POINT, CPoint> && std::is_base_of_v<SIZE, CSize>);

// Taking a plain RECT lets the same helper print a RECT, a CRect and the result of an operator,
// and a failed check then shows all four edges at once.
std::string text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
        + std::to_string(r.bottom);
}

TEST(CPointTest, ArithmeticWithSizesAndPoints)
{
    CPoint p(3, 4);
    EXPECT_EQ(p + CSize(1, 2), CPoint(4, 6));
    EXPECT_EQ(p - CSize(1, 2), CPoint(2, 2));
    EXPECT_EQ(p - CPoint(1, 1), CSize(2, 3)); // a distance
    EXPECT_EQ(p + CPoint(1, 1), CPoint(4, 5));
    EXPECT_EQ(-p, CPoint(-3, -4));
    p += CSize(10, 10);
    p -= CPoint(1, 2);
    EXPECT_EQ(p, CPoint(12, 12));
    p.Offset(-2, 3);
    EXPECT_EQ(p, CPoint(10, 15));
    EXPECT_NE(p, CPoint(10, 16));
    // The packed coordinates of a mouse message are signed words.
    EXPECT_EQ(CPoint(static_cast<LPARAM>(MAKELONG(static_cast<WORD>(-5), 7))), CPoint(-5, 7));
    const RECT r { 0, 0, 2, 2 };
    // Adding a rectangle to a point moves the whole rectangle: 10,15 is added to both corners, so
    // 0,0 and 2,2 become 10,15 and 12,17.
    EXPECT_EQ(text(p + &r), "10,15,12,17");
    // The rectangle is moved back by the size, not subtracted from it: 0 - 1 = -1 and 2 - 1 = 1.
    EXPECT_EQ(text(CSize(1, 1) - &r), "-1,-1,1,1");
    EXPECT_EQ(CSize(2, 3) + CSize(1, 1), CSize(3, 4));
    EXPECT_EQ(-CSize(2, 3), CSize(-2, -3));
    EXPECT_EQ(CSize(2, 3) + CPoint(1, 1), CPoint(3, 4));
}

TEST(CRectTest, MeasuresAndCorners)
{
    CRect r(10, 20, 50, 80);
    EXPECT_EQ(r.Width(), 40);
    EXPECT_EQ(r.Height(), 60);
    EXPECT_EQ(r.Size(), CSize(40, 60));
    EXPECT_EQ(r.CenterPoint(), CPoint(30, 50));
    EXPECT_EQ(r.TopLeft(), CPoint(10, 20));
    r.BottomRight() = CPoint(60, 90); // writes through
    EXPECT_EQ(text(r), "10,20,60,90");
    // The second argument is an extent and not a corner: right is 1 + 3 and bottom is 2 + 4.
    EXPECT_EQ(text(CRect(CPoint(1, 2), CSize(3, 4))), "1,2,4,6");
    // A null pointer gives the zero rectangle instead of being read.
    EXPECT_EQ(text(CRect(static_cast<LPCRECT>(nullptr))), "0,0,0,0");
    EXPECT_TRUE(CRect().IsRectNull());
    // No width is enough to be empty, although the height is 4. Being null takes four zero edges.
    EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
    EXPECT_FALSE(CRect(5, 5, 5, 9).IsRectNull());
    // The right and bottom edges are outside.
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(60, 20)));
    // The conversion gives the address of the object itself, so system calls write straight into
    // it.
    LPRECT raw = r;
    EXPECT_EQ(raw, static_cast<RECT*>(&r));
}

struct RectCase {
    // Shown through SCOPED_TRACE when the row fails.
    const char* what;
    // A lambda without captures converts to this pointer. It builds its own rectangle, so no row
    // depends on another.
    CRect (*apply)();
    const char* expected;
};

const RectCase kRectCases[] = {
    { "inflate x y",
        [] {
            CRect r(10, 10, 20, 20);
            r.InflateRect(2, 3);
            return r;
        },
        "8,7,22,23" },
    { "inflate by rect",
        [] {
            CRect r(10, 10, 20, 20);
            // The four values are distances for the matching edges, not a position: 10 - 1, 10 -
            // 2, 20 + 3, 20 + 4.
            r.InflateRect(CRect(1, 2, 3, 4));
            return r;
        },
        "9,8,23,24" },
    { "deflate four",
        [] {
            CRect r(10, 10, 20, 20);
            r.DeflateRect(1, 2, 3, 4);
            return r;
        },
        "11,12,17,16" },
    { "deflate size",
        [] {
            CRect r(10, 10, 20, 20);
            r.DeflateRect(CSize(2, 2));
            return r;
        },
        "12,12,18,18" },
    { "offset",
        [] {
            CRect r(10, 10, 20, 20);
            r.OffsetRect(CPoint(-10, 5));
            return r;
        },
        "0,15,10,25" },
    { "normalize",
        [] {
            CRect r(20, 30, 10, 5);
            r.NormalizeRect();
            return r;
        },
        "10,5,20,30" },
    { "move to",
        [] {
            CRect r(10, 10, 20, 25);
            // The size of 10 by 15 is kept, so the far corner lands on 0 + 10 and 100 + 15.
            r.MoveToXY(0, 100);
            return r;
        },
        "0,100,10,115" },
    { "plus point", [] { return CRect(0, 0, 4, 4) + CPoint(1, 2); }, "1,2,5,6" },
    { "minus size", [] { return CRect(0, 0, 4, 4) - CSize(1, 2); }, "-1,-2,3,2" },
    { "plus rect inflates", [] { return CRect(10, 10, 20, 20) + CRect(1, 1, 2, 2); }, "9,9,22,22" },
    { "minus rect deflates",
        [] {
            // The operator gets a pointer here, and the address of a temporary cannot be taken,
            // hence the named rectangle.
            const CRect by(1, 1, 2, 2);
            return CRect(10, 10, 20, 20) - &by;
        },
        "11,11,18,18" },
    { "and", [] { return CRect(0, 0, 10, 10) & CRect(5, 5, 15, 15); }, "5,5,10,10" },
    { "and disjoint is empty", [] { return CRect(0, 0, 10, 10) & CRect(20, 20, 30, 30); }, "0,0,0,0" },
    { "or", [] { return CRect(0, 0, 10, 10) | CRect(5, 5, 15, 15); }, "0,0,15,15" },
    { "or ignores empty", [] { return CRect(3, 3, 3, 3) | CRect(5, 5, 15, 15); }, "5,5,15,15" },
    { "and assign",
        [] {
            CRect r(0, 0, 10, 10);
            r &= CRect(2, -5, 4, 5);
            return r;
        },
        "2,0,4,5" },
    { "plus assign rect",
        [] {
            CRect r(0, 0, 10, 10);
            r += CRect(1, 1, 1, 1);
            return r;
        },
        "-1,-1,11,11" },
    { "subtract side",
        [] {
            CRect r;
            // The second rectangle covers the full width, so what remains is again a rectangle,
            // starting at 4.
            r.SubtractRect(CRect(0, 0, 10, 10), CRect(0, 0, 10, 4));
            return r;
        },
        "0,4,10,10" },
    { "subtract middle keeps",
        [] {
            CRect r;
            // Cutting a hole would not leave a rectangle, so the first one comes back whole.
            r.SubtractRect(CRect(0, 0, 10, 10), CRect(2, 2, 4, 4));
            return r;
        },
        "0,0,10,10" },
    { "subtract right",
        [] {
            CRect r;
            r.SubtractRect(CRect(0, 0, 10, 10), CRect(6, -1, 12, 11));
            return r;
        },
        "0,0,6,10" },
    { "subtract all",
        [] {
            // Starting from a rectangle that is not zero shows that the result is really
            // overwritten.
            CRect r(1, 1, 2, 2);
            r.SubtractRect(CRect(0, 0, 10, 10), CRect(-1, -1, 11, 11));
            return r;
        },
        "0,0,0,0" },
};

TEST(CRectTest, ArithmeticTable)
{
    for (const RectCase& row : kRectCases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(text(row.apply()), row.expected);
    }
}

TEST(CRectTest, ComparisonAndSetters)
{
    CRect r;
    r.SetRect(CPoint(1, 2), CPoint(3, 4));
    EXPECT_EQ(r, CRect(1, 2, 3, 4));
    EXPECT_TRUE(r.EqualRect(CRect(1, 2, 3, 4)));
    EXPECT_NE(r, CRect(1, 2, 3, 5));
    r.CopyRect(CRect(7, 7, 8, 8));
    EXPECT_EQ(text(r), "7,7,8,8");
    r.SetRectEmpty();
    EXPECT_TRUE(r.IsRectNull());
    EXPECT_FALSE(r.IntersectRect(CRect(0, 0, 1, 1), CRect(2, 2, 3, 3)));
    // The union also covers the gap between the two, from 1 to 2.
    EXPECT_TRUE(r.UnionRect(CRect(0, 0, 1, 1), CRect(2, 2, 3, 3)));
    EXPECT_EQ(text(r), "0,0,3,3");
}

} // namespace
