/*
 * Checks dzt::ErrorOr, which carries either a value or a dzt::Error, together with the DZT_TRY
 * macro that unwraps the one and returns the other. The helpers form a chain, from parseDigit
 * through sumOfDigits to checkSum, so an error raised at the bottom must reach the test with its
 * message and place unchanged. The remaining tests cover move-only values, the printed form of an
 * error and the gtest matchers.
 */
#include "platform/core/ErrorOr.h"

#include "tests/testkit/ErrorOrMatchers.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

dzt::ErrorOr<int> parseDigit(char16_t c, int line)
{
    if (c < u'0' || c > u'9')
        return dzt::Error(u"not a digit", "values.txt", line);
    return c - u'0';
}

dzt::ErrorOr<int> sumOfDigits(const char16_t* text)
{
    int sum = 0;
    for (int i = 0; text[i]; ++i)
        sum += DZT_TRY(parseDigit(text[i], i + 1));
    return sum;
}

dzt::ErrorOr<void> checkPositive(int v)
{
    if (v <= 0)
        return dzt::Error::atOffset(u"not positive", 12);
    return {};
}

dzt::ErrorOr<void> checkSum(const char16_t* text)
{
    int sum = DZT_TRY(sumOfDigits(text));
    // With a void result the macro is a statement of its own; it still leaves the function on an
    // error.
    DZT_TRY(checkPositive(sum));
    return {};
}

dzt::ErrorOr<std::unique_ptr<int>> makeOwned(bool ok)
{
    if (!ok)
        return dzt::Error(u"refused");
    return std::make_unique<int>(5);
}

dzt::ErrorOr<int> useOwned(bool ok)
{
    // A unique_ptr cannot be copied, so this compiles only if the macro moves the value out.
    std::unique_ptr<int> p = DZT_TRY(makeOwned(ok));
    return *p;
}

} // namespace

TEST(ErrorOrTest, TryPassesValuesAndReturnsErrors)
{
    auto ok = sumOfDigits(u"123");
    ASSERT_FALSE(ok.isError());
    EXPECT_EQ(ok.value(), 6);

    auto bad = sumOfDigits(u"12x4");
    ASSERT_TRUE(bad.isError());
    EXPECT_EQ(bad.error().message(), u"not a digit");
    EXPECT_EQ(bad.error().file(), "values.txt");
    EXPECT_EQ(bad.error().line(), 3);
    // An error placed by line reports -1 as its offset, meaning that there is none.
    EXPECT_EQ(bad.error().offset(), -1);
    EXPECT_EQ(bad.valueOr(-1), -1);

    EXPECT_FALSE(checkSum(u"1").isError());
    // Both digits parse and the sum is 0, so the error comes from checkPositive and carries its
    // offset.
    auto zero = checkSum(u"00");
    ASSERT_TRUE(zero.isError());
    EXPECT_EQ(zero.error().offset(), 12);
    EXPECT_TRUE(checkSum(u"a").isError());
}

TEST(ErrorOrTest, MoveOnlyValues)
{
    EXPECT_EQ(useOwned(true).value(), 5);
    EXPECT_EQ(useOwned(false).error().message(), u"refused");
}

struct WhereRow {
    const char* name;
    dzt::Error error;
    const char16_t* text;
};

TEST(ErrorOrTest, ErrorTextNamesWhere)
{
    // An empty file name drops the file part, while offset 0 is a real place and is still printed.
    const WhereRow rows[] = {
        { "message only", dzt::Error(u"bad"), u"bad" },
        { "file and line", dzt::Error(u"bad", "a.pro", 7), u"a.pro:7: bad" },
        { "line only", dzt::Error(u"bad", "", 7), u"line 7: bad" },
        { "offset", dzt::Error::atOffset(u"bad", 40, "b.bin"), u"b.bin, offset 40: bad" },
        { "offset only", dzt::Error::atOffset(u"bad", 0), u"offset 0: bad" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.error.toString(), row.text);
    }
}

// The kit's matchers see the error's text and place.
TEST(ErrorOrMatchersTest, MatchMessageAndPlace)
{
    using namespace dzt::test;
    EXPECT_THAT(sumOfDigits(u"12"), HasValue());
    EXPECT_THAT(sumOfDigits(u"1x"), testing::Not(HasValue()));
    EXPECT_THAT(dzt::ErrorOr<int>(dzt::Error(u"bad digit", "f.txt", 2)), IsErrorAtLine("bad digit", 2));
    // The message agrees and the line does not, so the matcher has to look at both.
    EXPECT_THAT(dzt::ErrorOr<int>(dzt::Error(u"bad digit", "f.txt", 2)), testing::Not(IsErrorAtLine("bad digit", 3)));
    EXPECT_THAT(dzt::ErrorOr<int>(dzt::Error::atOffset(u"cut", 12)), IsErrorAtOffset("cut", 12));
    EXPECT_THAT(dzt::ErrorOr<int>(7), testing::Not(IsErrorAtOffset("cut", 12)));
}
