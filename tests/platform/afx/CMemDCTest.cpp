// The double buffer reaches the target only when it ends; switched off (or
// for an empty rectangle) its DC is the target itself.

#include "platform/afx/CMemDC.h"

#include "tests/platform/afx/VisualTestSupport.h"

#include <gtest/gtest.h>

namespace {

using dzt::test::Canvas;

TEST(CMemDCTest, DrawingReachesTheTargetAtTheEnd)
{
    Canvas c(10, 10);
    {
        CMemDC mem(c.dc, CRect(2, 2, 8, 8));
        ASSERT_TRUE(mem.IsMemDC());
        EXPECT_NE(&mem.GetDC(), &c.dc);
        // Logical coordinates are the target's.
        mem.GetDC().FillSolidRect(3, 3, 2, 2, RGB(255, 0, 0));
        EXPECT_EQ(c.at(3, 3), RGB(255, 255, 255));
    }
    EXPECT_EQ(c.at(3, 3), RGB(255, 0, 0));
    EXPECT_EQ(c.at(5, 5), RGB(0, 0, 0)) << "the buffer's unpainted part is copied too";
    EXPECT_EQ(c.at(1, 1), RGB(255, 255, 255)) << "outside the rectangle";
}

TEST(CMemDCTest, FallsBackToTheTarget)
{
    Canvas c(10, 10);
    CMemDC::m_bUseMemoryDC = FALSE;
    {
        CMemDC mem(c.dc, CRect(0, 0, 10, 10));
        EXPECT_FALSE(mem.IsMemDC());
        EXPECT_EQ(&mem.GetDC(), &c.dc);
        mem.GetDC().FillSolidRect(0, 0, 1, 1, RGB(255, 0, 0));
        EXPECT_EQ(c.at(0, 0), RGB(255, 0, 0));
    }
    CMemDC::m_bUseMemoryDC = TRUE;
    CMemDC empty(c.dc, CRect(4, 4, 4, 8));
    EXPECT_FALSE(empty.IsMemDC());
}

} // namespace
