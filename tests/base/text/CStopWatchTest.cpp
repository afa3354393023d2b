/*
 * Drives the numbered stop watches through a hand-moved clock, so that elapsed times are exact
 * numbers. Starting and stopping changes a shared table of totals and depths, which the tests read
 * back through StopWatchTable::instance(). That table outlives a single test, so the tests use
 * different watch numbers or reset the table before they compare totals. The report tests reset
 * first, because the reset also sets the tick from which percentages are counted.
 */
#include "base/text/CStopWatch.h"

#include "platform/core/CList.h"
#include "platform/sys/Clock.h"
#include "platform/sys/DebugOutput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CStopWatchTest : public ::testing::Test {
protected:
    void SetUp() override { dzt::sys::setClock(&clock); }
    void TearDown() override { dzt::sys::setClock(nullptr); }
    // gtest builds a new fixture for each test, so time starts at 5000 again, while the watch
    // table keeps its contents.
    dzt::sys::ManualClock clock { 5000 };
};

std::string show(const CString& s)
{
    return s.toUtf8();
}

TEST_F(CStopWatchTest, NestedStartsMeasureTheOuterPairOnce)
{
    startStopWatch(3);
    clock.advance(10);
    startStopWatch(3);
    clock.advance(20);
    // The inner stop merely lowers the depth from 2 to 1 and answers 0; the outer one answers 10 +
    // 20 + 5 = 35.
    EXPECT_EQ(stopStopWatch(3), 0u);
    clock.advance(5);
    EXPECT_EQ(stopStopWatch(3), 35u);
    EXPECT_EQ(StopWatchTable::instance().watches[3].total, 35u);
    EXPECT_EQ(StopWatchTable::instance().watches[3].depth, 0u);
}

// Regression: a stop without a start wrapped the depth and left the watch dead until reset.
TEST_F(CStopWatchTest, StopWithoutStartLeavesTheWatchUsable)
{
    EXPECT_EQ(stopStopWatch(7), 0u);
    EXPECT_EQ(StopWatchTable::instance().watches[7].depth, 0u);
    startStopWatch(7);
    clock.advance(12);
    EXPECT_EQ(stopStopWatch(7), 12u);
}

TEST_F(CStopWatchTest, TotalsAddUpAndSurviveATickCountWrap)
{
    clock.setTickCount(0xFFFFFFF0u);
    startStopWatch(1);
    // The low 32 bits go from 0xFFFFFFF0 to 0x10, and their unsigned difference is still 0x20.
    clock.advance(0x20);
    EXPECT_EQ(stopStopWatch(1), 0x20u);
    startStopWatch(1);
    clock.advance(8);
    stopStopWatch(1);
    EXPECT_EQ(StopWatchTable::instance().watches[1].total, 0x28u);
}

TEST_F(CStopWatchTest, ScopedWatchAddsRegardlessOfDepth)
{
    startStopWatch(2);
    CStopWatch scoped(2);
    clock.advance(40);
    // The scoped watch adds its own 40 ms at once, although the started pair is still open, and
    // leaves the depth at 1. The outer stop then adds 40 + 10 = 50, which makes 90.
    EXPECT_EQ(scoped.stop(), 40u);
    EXPECT_EQ(StopWatchTable::instance().watches[2].total, 40u);
    EXPECT_EQ(StopWatchTable::instance().watches[2].depth, 1u);
    clock.advance(10);
    EXPECT_EQ(stopStopWatch(2), 50u);
    EXPECT_EQ(StopWatchTable::instance().watches[2].total, 90u);
}

TEST_F(CStopWatchTest, ResetClearsTotalsAndDepthsButNotWatch255)
{
    startStopWatch(4);
    startStopWatch(255);
    clock.advance(3);
    stopStopWatch(255);
    resetAllStopWatches();
    EXPECT_EQ(StopWatchTable::instance().watches[4].depth, 0u);
    EXPECT_EQ(StopWatchTable::instance().watches[255].total, 3u);
    // The reset dropped the open start, so this stop counts as one without a start.
    EXPECT_EQ(stopStopWatch(4), 0u);
}

TEST_F(CStopWatchTest, ReportRightAfterResetListsNoWatch)
{
    startStopWatch(0);
    clock.advance(9);
    stopStopWatch(0);
    resetAllStopWatches();
    clock.advance(250);
    dzt::sys::DebugCapture capture;
    CString report = reportStopWatches(nullptr);
    EXPECT_EQ(show(report),
        "/--------[ Stop Watches ]--------\\\n"
        "ms since last reset: 250\n\n"
        "\\--------------------------------/\n");
    // The report is both returned and sent to the debug output, as one entry.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.lines()[0] == report.str());
}

TEST_F(CStopWatchTest, ReportNamesWatchesByListOrder)
{
    resetAllStopWatches();
    startStopWatch(0);
    clock.advance(50);
    stopStopWatch(0);
    startStopWatch(2);
    clock.advance(25);
    stopStopWatch(2);
    startStopWatch(12);
    clock.advance(25);
    stopStopWatch(12);
    // Names go by position: watch 2 takes the third one. Watch 1 has a name but no time and gets
    // no row; watch 12 lies beyond the list.
    CStringList names;
    names.AddTail(CString(u"load"));
    names.AddTail(CString(u"unused"));
    names.AddTail(CString(u"calculate"));
    CString report = reportStopWatches(&names);
    EXPECT_EQ(show(report),
        "/--------[ Stop Watches ]--------\\\n"
        "ms since last reset: 100\n\n"
        "  0. load           : 50 ms ( 50%)\n"
        "  2. calculate      : 25 ms ( 25%)\n"
        " 12. (no Name)      : 25 ms ( 25%)\n"
        "\\--------------------------------/\n");
}

// Regression: with no elapsed time (the tick count wrapped to the reset tick) the report divided by zero.
TEST_F(CStopWatchTest, ReportWithNoElapsedTimeShowsZeroPercent)
{
    resetAllStopWatches();
    CStopWatch scoped(5);
    clock.advance(30);
    scoped.stop();
    // Puts the clock at the reset tick plus 2^32, so the low 32 bits show no time passed while
    // watch 5 holds 30 ms.
    clock.setTickCount(clock.tickCount64() - 30 + 0x100000000ull);
    CString report = reportStopWatches(nullptr);
    EXPECT_NE(report.Find(u"  5. (no Name)      : 30 ms (  0%)\n"), -1) << show(report);
    EXPECT_NE(report.Find(u"ms since last reset:   0\n"), -1) << show(report);
}

// Regression: the percentage was computed in 32 bits and wrapped for totals beyond 43 million ms.
TEST_F(CStopWatchTest, ReportPercentOfLongTotalsDoesNotWrap)
{
    resetAllStopWatches();
    startStopWatch(1);
    // 50,000,000 * 100 is 5,000,000,000, more than 32 bits hold.
    clock.advance(50000000);
    stopStopWatch(1);
    CString report = reportStopWatches(nullptr);
    EXPECT_NE(report.Find(u": 50000000 ms (100%)"), -1) << show(report);
}

} // namespace
