/*
 * Checks how a number is read from the start of a text: leadingInt gives the clamped value, and
 * numberStart gives the index where the digits or the decimal separator would begin, plus the
 * sign.
 */
#include "platform/core/NumberText.h"

#include "platform/core/Utf.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

struct IntRow {
    // A string with its own length rather than a pointer, so the row of 3, NUL and 4 keeps three
    // units and shows that the NUL ends the digits.
    std::u16string text;
    int value;
};

// As _wtoi: white space, one sign, digits up to the first other unit; clamped to int.
const IntRow kIntRows[] = {
    { u"", 0 },
    { u"42", 42 },
    { u"  42x", 42 },
    { u"\t\n\v\f\r 5", 5 },
    { u"+7", 7 },
    { u"-0", 0 },
    { u"-12,5", -12 },
    { u"- 5", 0 },
    { u"+-3", 0 },
    { u"x1", 0 },
    { u"\u00A01", 0 }, // no-break space is no white space here
    { u"2147483647", INT_MAX },
    { u"2147483648", INT_MAX },
    { u"-2147483648", INT_MIN },
    { u"-99999999999999999999", INT_MIN },
    { u"99999999999999999999", INT_MAX },
    { std::u16string(u"3\0"
                     u"4",
          3),
        3 },
};

TEST(NumberTextTest, LeadingIntReadsAsTheCRuntime)
{
    for (const auto& row : kIntRows) {
        SCOPED_TRACE(dzt::toUtf8(row.text));
        EXPECT_EQ(dzt::leadingInt(row.text), row.value);
    }
}

TEST(NumberTextTest, NumberStartSkipsSpaceAndOneSign)
{
    bool negative = false;
    EXPECT_EQ(dzt::numberStart(u" \t-1.5", negative), 3u);
    EXPECT_TRUE(negative);
    // The flag is still true from the call before, so this also shows that it is reset.
    EXPECT_EQ(dzt::numberStart(u"+,5", negative), 1u);
    EXPECT_FALSE(negative);
    EXPECT_EQ(dzt::numberStart(u"   ", negative), 3u);
    EXPECT_FALSE(negative);
}

} // namespace
