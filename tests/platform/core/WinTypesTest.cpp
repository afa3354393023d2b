// MulDiv: the product in 64 bits, the quotient rounded half away from zero,
// -1 for a zero denominator or a quotient beyond 32 bits.

#include "platform/core/WinTypes.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

struct MulDivCase {
    int number, numerator, denominator;
    int expected;
};

const MulDivCase kMulDiv[] = {
    { 255, 7, 10, 179 }, // 178.5 rounds up
    { 5, 1, 2, 3 },
    { -5, 1, 2, -3 }, // half away from zero, not toward plus infinity
    { 5, -1, 2, -3 },
    { 5, 1, -2, -3 },
    { -5, -1, -2, -3 },
    { 7, 1, 3, 2 }, // 2.33
    { 8, 1, 3, 3 }, // 2.67
    { 200, 235, 255, 184 }, // 184.31
    { 0, 0, 1, 0 },
    { 65536, 65536, 65536, 65536 }, // the product needs more than 32 bits
    { INT_MAX, INT_MAX, INT_MAX, INT_MAX },
    { INT_MIN, 1, 1, INT_MIN },
    { INT_MIN, -1, 1, -1 }, // 2^31 does not fit
    { INT_MAX, 2, 1, -1 },
    { 1, 1, 0, -1 },
};

TEST(WinTypesTest, MulDivRoundsHalfAwayFromZero)
{
    for (const auto& c : kMulDiv) {
        SCOPED_TRACE(std::to_string(c.number) + " * " + std::to_string(c.numerator) + " / "
            + std::to_string(c.denominator));
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected);
    }
    static_assert(MulDiv(255, 7, 10) == 179);
}

} // namespace
