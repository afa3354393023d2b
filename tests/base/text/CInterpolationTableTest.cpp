/*
 * Checks linear interpolation between neighbouring points of an x and y table. Interpolating
 * answers 0 for an x inside the table and 1 for one beyond its ends, where the end segment is
 * extended. It answers -1 for a table it cannot use and then leaves the output value alone.
 */
#include "base/text/CInterpolationTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>

namespace {

struct Case {
    double x;
    double y;
    int answer;
};

// Each row's x through a table of the points: its answer and y.
void expectRows(const InterpolationPoints& points, std::span<const Case> rows)
{
    CInterpolationTable table(&points);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.x);
        double y = -1;
        EXPECT_EQ(table.interpolate(row.x, &y), row.answer);
        EXPECT_DOUBLE_EQ(y, row.y);
    }
}

const double kX2[] = { 0, 10 };
const double kY2[] = { 0, 100 };
const Case kTwoPoints[] = {
    { 5, 50, 0 },
    { 0, 0, 0 },
    { 10, 100, 0 },
    { 15, 150, 1 },
    { -5, -50, 1 },
    { 2.5, 25, 0 },
};

TEST(CInterpolationTableTest, InterpolatesInsideAndExtendsTheEndSegments)
{
    expectRows({ 2, kX2, kY2 }, kTwoPoints);
}

const double kX4[] = { 0, 1, 3, 6 };
const double kY4[] = { 10, 20, 0, 30 };
// The last segment rises by 30 over 3 units of x, so x = 8 gives 30 + 2 * 10 = 50. The first falls
// by 10 per unit to the left, so x = -1 gives 0.
const Case kFourPoints[] = {
    { 0.5, 15, 0 },
    { 1, 20, 0 },
    { 2, 10, 0 },
    { 3, 0, 0 },
    { 4.5, 15, 0 },
    { 6, 30, 0 },
    // Beyond the ends along the first and the last segment.
    { -1, 0, 1 },
    { 8, 50, 1 },
};

TEST(CInterpolationTableTest, UsesTheSegmentAroundX)
{
    expectRows({ 4, kX4, kY4 }, kFourPoints);
}

TEST(CInterpolationTableTest, RefusesTablesWithFewerThanTwoPoints)
{
    const double x[] = { 1 }, y[] = { 2 };
    const InterpolationPoints one { 1, x, y };
    // The count is sufficient here, but the x array is null.
    const InterpolationPoints missing { 2, nullptr, kY2 };
    for (const InterpolationPoints* points : { &one, &missing, static_cast<const InterpolationPoints*>(nullptr) }) {
        CInterpolationTable table(points);
        double value = 7;
        EXPECT_EQ(table.interpolate(1, &value), -1);
        EXPECT_EQ(value, 7);
    }
}

// A repeated x value (a step in the table) must not divide by zero.
TEST(CInterpolationTableTest, StepsInTheTableGiveFiniteValues)
{
    // Both end segments have no width, so values beyond them stay at the outermost y, 1 and 4. On
    // the step at 0 the later y, 2, counts, and x = 2.5 lies halfway between 2 and 3.
    const double x[] = { 0, 0, 5, 5 };
    const double y[] = { 1, 2, 3, 4 };
    const InterpolationPoints points { 4, x, y };
    CInterpolationTable table(&points);
    double value = 0;
    EXPECT_EQ(table.interpolate(-1, &value), 1);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(table.interpolate(6, &value), 1);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(table.interpolate(0, &value), 0);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(table.interpolate(2.5, &value), 0);
    EXPECT_DOUBLE_EQ(value, 2.5);
}

} // namespace
