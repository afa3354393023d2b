// The drawing manager's formulas, pixel by pixel on small surfaces: gradients
// in both directions with and without flat ends, highlighting, greying,
// shadows, and the colour arithmetic they share.

#include "platform/afx/CDrawingManager.h"

#include "tests/platform/afx/VisualTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using dzt::test::Canvas;

// One gradient with the red values it must give. The flats are percentages of the extent, not
// pixels: 20 with an extent of 10 keeps two pixels in the plain end colour.
struct GradientCase {
    BOOL horizontal;
    int extent;
    int startFlat;
    int endFlat;
    std::vector<int> red; // from the start end
};

// Once the flats are taken off, n ramp pixels make n - 1 steps, so both end colours are reached
// exactly; fractions are cut off. With extent 10 and an end flat of 30, three pixels are flat and
// seven climb in sixths of 100: 0, 16, 33, 50, 66, 83, 100. The last two rows are the edges: an
// end flat of 100 leaves no ramp, and a single pixel has no step to divide by and takes the start
// colour.
const GradientCase kGradients[] = {
    { TRUE, 5, 0, 0, { 0, 25, 50, 75, 100 } },
    { FALSE, 5, 0, 0, { 0, 25, 50, 75, 100 } },
    { TRUE, 10, 20, 20, { 0, 0, 0, 20, 40, 60, 80, 100, 100, 100 } },
    { FALSE, 10, 50, 0, { 0, 0, 0, 0, 0, 0, 25, 50, 75, 100 } },
    { FALSE, 10, 0, 30, { 0, 16, 33, 50, 66, 83, 100, 100, 100, 100 } },
    { TRUE, 4, 0, 100, { 100, 100, 100, 100 } },
    { FALSE, 1, 0, 0, { 0 } },
};

TEST(CDrawingManagerTest, GradientRunsFromStartToFinishWithFlatEnds)
{
    for (const GradientCase& row : kGradients) {
        SCOPED_TRACE(testing::Message() << "horizontal " << row.horizontal << " extent " << row.extent << " flats "
                                        << row.startFlat << "/" << row.endFlat);
        Canvas c(12, 12);
        CDrawingManager dm(c.dc);
        // TRUE: the extent is the height and the start colour lies at the bottom; FALSE: the width, start at the left.
        const CRect rect = row.horizontal ? CRect(1, 1, 3, 1 + row.extent) : CRect(1, 1, 1 + row.extent, 3);
        ASSERT_TRUE(
            dm.FillGradient(rect, RGB(0, 10, 20), RGB(100, 10, 20), row.horizontal, row.startFlat, row.endFlat));
        // i counts from the start colour, so a TRUE row is read upwards from bottom - 1, the last
        // line inside the rectangle. Green is 10 in both colours and must not drift along the
        // ramp.
        for (int i = 0; i < row.extent; ++i) {
            const COLORREF p = row.horizontal ? c.at(2, rect.bottom - 1 - i) : c.at(rect.left + i, 2);
            EXPECT_EQ(GetRValue(p), row.red[static_cast<std::size_t>(i)]) << "pixel " << i;
            EXPECT_EQ(GetGValue(p), 10);
        }
        EXPECT_EQ(c.at(0, 0), RGB(255, 255, 255));
        EXPECT_EQ(c.callsStartingWith("CDrawingManager::FillGradient").size(), 1u);
    }
    Canvas c(4, 4);
    // A rectangle without width is refused.
    EXPECT_FALSE(CDrawingManager(c.dc).FillGradient(CRect(2, 2, 2, 4), 0, 0));
    // The DC's background colour is left as it was.
    c.dc.SetBkColor(RGB(1, 2, 3));
    CDrawingManager(c.dc).FillGradient(CRect(0, 0, 4, 4), 0, RGB(255, 0, 0));
    EXPECT_EQ(c.dc.GetBkColor(), RGB(1, 2, 3));
}

TEST(CDrawingManagerTest, HighlightGreyAndTheirTransparentColour)
{
    Canvas c(4, 1);
    c.dc.SetPixel(0, 0, RGB(100, 0, 200));
    c.dc.SetPixel(1, 0, RGB(1, 2, 3));
    c.dc.SetPixel(2, 0, RGB(100, 150, 200));
    CDrawingManager dm(c.dc);
    // The listed pixels go half the way to white, fractions cut off: 100 becomes (100 + 255) / 2 =
    // 177. The pixel that equals the transparent colour is passed over.
    ASSERT_TRUE(dm.HighlightRect(CRect(0, 0, 2, 1), 50, RGB(1, 2, 3)));
    EXPECT_EQ(c.at(0, 0), RGB(177, 127, 227));
    EXPECT_EQ(c.at(1, 0), RGB(1, 2, 3));
    EXPECT_EQ(c.at(2, 0), RGB(100, 150, 200)) << "outside the rectangle";

    struct GreyCase {
        int percent;
        COLORREF disable;
        COLORREF expected;
    };
    // The grey is a weighted brightness: (100, 150, 200) gives 140, not the plain mean of 150. A
    // disable colour is averaged in, (140 + 60) / 2 = 100, and CLR_INVALID leaves that step out.
    // The percentage then lightens towards white: 50 gives (140 + 255) / 2 = 197.
    const GreyCase greys[] = {
        { 0, CLR_INVALID, RGB(140, 140, 140) },
        { 0, RGB(60, 60, 60), RGB(100, 100, 100) },
        { 50, CLR_INVALID, RGB(197, 197, 197) },
    };
    for (const GreyCase& g : greys) {
        SCOPED_TRACE(g.percent);
        // The call before left a grey here, so the source colour is set again for each case.
        c.dc.SetPixel(2, 0, RGB(100, 150, 200));
        ASSERT_TRUE(dm.GrayRect(CRect(2, 0, 3, 1), g.percent, CLR_INVALID, g.disable));
        EXPECT_EQ(c.at(2, 0), g.expected);
    }
    c.dc.SetPixel(2, 0, RGB(100, 150, 200));
    dm.GrayRect(CRect(2, 0, 3, 1), 0, RGB(100, 150, 200));
    EXPECT_EQ(c.at(2, 0), RGB(100, 150, 200));
    EXPECT_FALSE(dm.HighlightRect(CRect()));
    // Three calls from the table and the one that met the transparent colour: a call is recorded
    // even if it changes no pixel.
    EXPECT_EQ(c.callsStartingWith("CDrawingManager::GrayRect").size(), 4u);
}

TEST(CDrawingManagerTest, ShadowFadesOutwardsRightAndBelow)
{
    Canvas c(8, 8);
    CDrawingManager dm(c.dc);
    // Depth 2, then the brightness in percent at the outer edge and next to the rectangle. 50
    // percent of 255 is 127.
    ASSERT_TRUE(dm.DrawShadow(CRect(0, 0, 4, 4), 2, 100, 50));
    const COLORREF half = RGB(127, 127, 127), white = RGB(255, 255, 255);
    // Next to the rectangle half of the brightness stays, two pixels out all of it.
    EXPECT_EQ(c.at(4, 2), half);
    EXPECT_EQ(c.at(5, 2), white);
    // Where the strips meet, the corner fades by distance as well: (4, 4) touches the rectangle's
    // corner and is dark, (4, 5) is already on the outer line.
    EXPECT_EQ(c.at(4, 4), half);
    EXPECT_EQ(c.at(4, 5), white);
    EXPECT_EQ(c.at(2, 4), half);
    EXPECT_EQ(c.at(3, 5), white);
    // The strips start the depth further down and right.
    EXPECT_EQ(c.at(4, 1), white);
    EXPECT_EQ(c.at(1, 4), white);
    EXPECT_EQ(c.at(1, 1), white);

    Canvas red(8, 8);
    // With depth 1 the single line takes the inner brightness. Half of white and half of the
    // shadow colour leave red at 255 and the other two channels at 127.
    CDrawingManager(red.dc).DrawShadow(CRect(0, 0, 4, 4), 1, 100, 50, RGB(255, 0, 0));
    EXPECT_EQ(red.at(4, 1), RGB(255, 127, 127));
    EXPECT_FALSE(CDrawingManager(red.dc).DrawShadow(CRect(0, 0, 4, 4), 0));
}

TEST(CDrawingManagerTest, ColourArithmetic)
{
    struct MixCase {
        COLORREF a, b;
        double ratio;
        int k1, k2;
        COLORREF expected;
    };
    // Each channel is (a * k1 + b * k2) * ratio / (k1 + k2), rounded to the nearest: weights 3 and
    // 1 give 255 / 4 = 63.75, thus 64. Weights that add up to 0 cannot be divided by, and the
    // first colour comes back.
    const MixCase mixes[] = {
        { RGB(0, 0, 0), RGB(255, 255, 255), 1.0, 1, 1, RGB(128, 128, 128) },
        { RGB(0, 0, 0), RGB(255, 255, 255), 1.0, 3, 1, RGB(64, 64, 64) },
        { RGB(0, 0, 0), RGB(255, 255, 255), 2.0, 1, 1, RGB(255, 255, 255) },
        { RGB(0, 0, 0), RGB(255, 255, 255), 0.5, 1, 1, RGB(64, 64, 64) },
        { RGB(10, 20, 30), RGB(255, 255, 255), 1.0, 0, 0, RGB(10, 20, 30) },
        { RGB(200, 0, 0), RGB(0, 0, 200), 1.0, 1, 1, RGB(100, 0, 100) },
    };
    for (const MixCase& m : mixes) {
        SCOPED_TRACE(testing::Message() << m.ratio << " " << m.k1 << "/" << m.k2);
        EXPECT_EQ(CDrawingManager::SmartMixColors(m.a, m.b, m.ratio, m.k1, m.k2), m.expected);
    }
    // The form with one colour scales the channels by a percentage and stops at 255: 200 at 150
    // percent would be 300.
    EXPECT_EQ(CDrawingManager::PixelAlpha(RGB(100, 200, 50), 50), RGB(50, 100, 25));
    EXPECT_EQ(CDrawingManager::PixelAlpha(RGB(100, 200, 50), 150), RGB(150, 255, 75));
    // The form with two colours gives the percentage to the first and the rest to the second,
    // fractions cut off: 75 percent of 50 is 37.
    EXPECT_EQ(CDrawingManager::PixelAlpha(RGB(0, 0, 0), RGB(200, 100, 50), 25), RGB(150, 75, 37));
    EXPECT_EQ(CDrawingManager::PixelAlpha(RGB(9, 9, 9), RGB(200, 100, 50), 100), RGB(9, 9, 9));

    // The way there and back must be exact to the last unit, also for black and white, which have
    // no hue.
    for (COLORREF c : { RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(12, 200, 99), RGB(57, 134, 206) }) {
        SCOPED_TRACE(c);
        double h = 0, s = 0, l = 0;
        CDrawingManager::RGBtoHSL(c, &h, &s, &l);
        EXPECT_EQ(CDrawingManager::HSLtoRGB(h, s, l), c);
    }
    double h = 0, s = 0, l = 0;
    CDrawingManager::RGBtoHSL(RGB(0, 0, 255), &h, &s, &l);
    EXPECT_DOUBLE_EQ(h, 240.0);
    EXPECT_DOUBLE_EQ(s, 1.0);
    EXPECT_DOUBLE_EQ(l, 0.5);
}

} // namespace
