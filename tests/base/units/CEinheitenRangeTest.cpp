// CEinheiten::checkRange: the message formatted from the template it held,
// with the limits in the value's display unit, only outside the range; a
// value that is no number passes, and the value is restored after formatting.

#include "base/units/CEinheiten.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CEinheitenCheckRangeTest, FormatsTheMessageOnlyOutsideTheRange)
{
    CMFtFt length(12);
    CString message = u"zwischen %s und %s %s";
    EXPECT_FALSE(length.checkRange(0, 10, message));
    EXPECT_EQ(message, u"zwischen 0.00 und 10.00 m");
    EXPECT_EQ(static_cast<double>(length), 12);
    length = 10;
    message = u"zwischen %s und %s %s";
    EXPECT_TRUE(length.checkRange(0, 10, message));
    EXPECT_EQ(message, u"zwischen %s und %s %s");
    length = std::nan("");
    EXPECT_TRUE(length.checkRange(0, 10, message));
    // A held text keeps its text.
    length.holdText(u"-1");
    message = u"%s..%s %s";
    EXPECT_TRUE(length.checkRange(-5, 5, message)); // a text is 0.0 here
    EXPECT_FALSE(length.checkRange(1, 5, message));
    EXPECT_EQ(message, u"1.00..5.00 m");
    EXPECT_TRUE(length.isText());
    EXPECT_EQ(length.getText(), u"-1");
}

} // namespace
