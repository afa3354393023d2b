// Menu images: glyphs centred in their rectangle in the colour of their
// state, which SetColor changes for the process until the next reset.

#include "platform/afx/CMenuImages.h"

#include "tests/platform/afx/VisualTestSupport.h"

#include <gtest/gtest.h>

namespace {

using dzt::test::Canvas;

TEST(CMenuImagesTest, GlyphsTakeTheColourOfTheirState)
{
    EXPECT_EQ(CMenuImages::GetColor(CMenuImages::ImageBlack), RGB(0, 0, 0));
    EXPECT_EQ(CMenuImages::GetColor(CMenuImages::ImageGray), RGB(128, 128, 128));
    EXPECT_EQ(CMenuImages::GetColor(CMenuImages::ImageWhite), RGB(255, 255, 255));
    // A state outside the list gives CLR_INVALID instead of some neighbouring colour.
    EXPECT_EQ(CMenuImages::GetColor(static_cast<CMenuImages::IMAGE_STATE>(6)), CLR_INVALID);
    Canvas c(13, 13);
    c.restartRecording();
    // The close mark's corners, centred: (13 - 9) / 2 = 2.
    CMenuImages::Draw(&c.dc, CMenuImages::IdClose, CRect(0, 0, 13, 13), CMenuImages::ImageBlack);
    // The nine-pixel glyph covers columns 2 to 10, so x = 10 is its last column. The top middle at
    // (6, 2) stays white because the cross has only its two ends in that row.
    EXPECT_EQ(c.at(2, 2), RGB(0, 0, 0));
    EXPECT_EQ(c.at(10, 8), RGB(0, 0, 0));
    EXPECT_EQ(c.at(6, 2), RGB(255, 255, 255));
    EXPECT_EQ(c.calls().front(), "CMenuImages::Draw Close state 0 at 2, 2 clip 0, 0, 13, 13");
    CMenuImages::SetColor(CMenuImages::ImageBlack2, RGB(21, 66, 139));
    CMenuImages::Draw(&c.dc, CMenuImages::IdClose, CRect(0, 0, 13, 13), CMenuImages::ImageBlack2);
    EXPECT_EQ(c.at(2, 2), RGB(21, 66, 139));
    // Drops the colour set above, which would otherwise stay in force for later tests in the
    // process.
    CMenuImages::CleanUp();
    EXPECT_EQ(CMenuImages::GetColor(CMenuImages::ImageBlack2), RGB(0, 0, 0));
    // Ids and states beyond the lists draw nothing.
    c.restartRecording();
    CMenuImages::Draw(&c.dc, CMenuImages::IdCount, CRect(0, 0, 13, 13));
    CMenuImages::Draw(&c.dc, CMenuImages::IdClose, CRect(0, 0, 13, 13), CMenuImages::ImageStateCount);
    EXPECT_TRUE(c.calls().empty());
}

TEST(CMenuImagesTest, EveryGlyphDrawsInsideItsNineSquares)
{
    // The 9 by 9 rectangle leaves a margin of one pixel on the 11 by 11 canvas, so a glyph drawn
    // too far out would show up there. No state is passed, and the default one draws in black,
    // which is why black pixels are counted.
    for (int id = 0; id < CMenuImages::IdCount; ++id) {
        SCOPED_TRACE(id);
        Canvas c(11, 11);
        CMenuImages::Draw(&c.dc, static_cast<CMenuImages::IMAGES_IDS>(id), CRect(1, 1, 10, 10));
        int set = 0;
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 11; ++x)
                if (c.at(x, y) == RGB(0, 0, 0)) {
                    ++set;
                    EXPECT_TRUE(x >= 1 && x < 10 && y >= 1 && y < 10);
                }
        // Asks for at least five pixels, so an empty or nearly empty glyph fails.
        EXPECT_GT(set, 4);
    }
}

} // namespace
