/*
 * Checks the functions that pick, replace and copy fields of a text record, mostly by running
 * tables of cases through them. Positions count from 1, and a line end closes the record for the
 * token functions. getNthToken and replaceNthToken translate between stored escapes and plain
 * text, whereas substr hands out the stored characters as they are. getNthRecord splits at a
 * separator text instead of a character. Rounding and narrowing of text are tested at the end.
 */
#include "base/text/RecordFields.h"

#include "base/text/dorSubStrUtil.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

std::string show(std::u16string_view s)
{
    return dzt::toUtf8(s);
}

struct NthCase {
    const char16_t* text;
    int n;
    const char16_t* expected;
};

const NthCase kNthTokenCases[] = {
    { u"a;b;c", 2, u"b" },
    { u"a;b;c", 3, u"c" },
    { u"a;b;c", 4, u"" },
    { u"a;b;c", 0, u"" },
    { u"a;b;c", -1, u"" },
    { nullptr, 1, u"" },
    { u"", 1, u"" },
    { u"a&nb;c", 1, u"a\nb" },
    { u"a\u00AE;x", 1, u"a:" },
    { u"a;b\r\nc;d", 2, u"b" },
    { u"a;b\r\nc;d", 3, u"" },
    { u"a;", 2, u"" },
    { u";x", 1, u"" },
    { u";x", 2, u"x" },
};

TEST(RecordFieldsTest, GetNthTokenPicksTheFieldWithEscapesUndone)
{
    for (const auto& row : kNthTokenCases) {
        // A string view must not be made from a null pointer, so the null row gets its label here.
        SCOPED_TRACE((row.text ? show(row.text) : "null") + " #" + std::to_string(row.n));
        EXPECT_EQ(show(getNthToken(row.text, row.n, u';').view()), show(row.expected));
    }
}

TEST(RecordFieldsTest, GetNthTokenSepStringSplitsAtTheText)
{
    EXPECT_EQ(getNthTokenSepString(u"a--b--c", 3, u"--"), u"c");
    EXPECT_EQ(getNthTokenSepString(u"a--b--c", 2, u"--"), u"b");
    EXPECT_EQ(getNthTokenSepString(u"a--b--c", 4, u"--"), u"");
    // Without the separator text the whole input is field 1; a single '-' does not count as a
    // match.
    EXPECT_EQ(getNthTokenSepString(u"a-b", 1, u"--"), u"a-b");
}

struct ReplaceCase {
    const char16_t* record;
    int n;
    const char16_t* newText;
    const char16_t* expected;
};

// A position past the end is reached by adding empty fields: "a:b" with position 4 gets an empty
// third field and then x. Position 0 changes nothing, and a null new text empties the field.
const ReplaceCase kReplaceCases[] = {
    { u"a:b", 4, u"x", u"a:b::x" },
    { u"a:b", 1, u"x", u"x:b" },
    { u"a:b", 2, u"x", u"a:x" },
    { u"a:", 1, u"x", u"x" }, // an empty last field is not read back
    { u"", 1, u"x", u"x" },
    { u"", 2, u"x", u":x" },
    { u"a:b", 0, u"x", u"a:b" },
    { u"a:b", 2, nullptr, u"a:" },
    // The new field is stored with its escapes; the old ones survive the rewrite.
    { u"a:b:c", 2, u"y:z\n", u"a:y\u00AEz&n:c" },
    { u"a\u00AEb:c&r", 3, u"d", u"a\u00AEb:c&r:d" },
    // Regression: a record followed by a line end made the rewrite loop for ever.
    { u"a:b\r\nc:d", 1, u"x", u"x:b\r\nc:d" },
    { u"a:b\nc", 4, u"x", u"a:b::x\nc" },
    { u"\nrest", 1, u"x", u"x\nrest" },
};

TEST(RecordFieldsTest, ReplaceNthTokenKeepsEveryOtherField)
{
    for (const auto& row : kReplaceCases) {
        SCOPED_TRACE(show(row.record) + " #" + std::to_string(row.n));
        // The record is edited in place, so every row works on its own copy.
        CString record(row.record);
        replaceNthToken(record, row.n, u':', row.newText);
        EXPECT_EQ(show(record.view()), show(row.expected));
    }
}

// A support file's lines as read in one piece: each line is a record of its own.
TEST(RecordFieldsTest, RecordsOfAFileWithCrLfLines)
{
    const CString text(dzt::fromUtf8(
        dzt::test::readFileBytes(dzt::test::dataDir().parent_path() / "text" / "data" / "records-crlf-lines.txt")));
    ASSERT_FALSE(text.IsEmpty());
    const CString first = getNthSubString(text, 1, u'\n');
    const CString third = getNthSubString(text, 3, u'\n');
    // The line was already cut at its line end, so the line end inside this field can only come
    // from an escape.
    EXPECT_EQ(show(getNthToken(first, 3, u':').view()), "Heizk\xC3\xB6rper\nNord");
    EXPECT_EQ(getNthToken(first, 4, u':'), u"1");
    // A field consisting of the separator itself shows that the stored escape was turned back into
    // a colon.
    EXPECT_EQ(getNthToken(third, 3, u':'), u":");
    // The tokenizer reads the first line only; the later lines are no fields of it.
    EXPECT_EQ(getNthToken(text, 5, u':'), u"");

    CString whole = text;
    replaceNthToken(whole, 2, u':', u"22");
    // The second field takes the four UTF-8 bytes from offset 10. Everything else, the later lines
    // included, must stay byte for byte the same.
    EXPECT_EQ(show(whole.view()), show(text.view()).replace(10, 4, "22"));
}

struct SubstrCase {
    const char16_t* text;
    int n;
    int answer;
    const char16_t* expected;
};

// A line end closes the copied field but does not stop the skipping: in "a:b\nc:d", position 3
// skips "a:" and "b\nc:" and yields d. An empty field that exists answers 1, a missing one 0.
// Positions below 1 give the first field, unlike getNthToken.
const SubstrCase kSubstrCases[] = {
    { u"a:b:c", 2, 1, u"b" },
    { u"a:b:c", 3, 1, u"c" },
    { u"a:b:c", 4, 0, u"" },
    { u"a:b:c", 0, 1, u"a" }, // no separator to skip
    { u"a:b:c", -2, 1, u"a" },
    { nullptr, 1, 0, u"" },
    { u"a:b\nc:d", 2, 1, u"b" },
    { u"a:b\nc:d", 3, 1, u"d" },
    { u"a:x\u00AE&n", 2, 1, u"x\u00AE&n" },
    { u"::", 2, 1, u"" },
};

TEST(RecordFieldsTest, SubstrCopiesTheRawField)
{
    for (const auto& row : kSubstrCases) {
        SCOPED_TRACE((row.text ? show(row.text) : "null") + " #" + std::to_string(row.n));
        // The old content shows that a row answering 0 also empties the target.
        char16_t buffer[16] = u"stale";
        EXPECT_EQ(substr(row.text, row.n, u':', buffer, std::size(buffer)), row.answer);
        EXPECT_EQ(show(buffer), show(row.expected));
        CString out(u"stale");
        EXPECT_EQ(substr(row.text, row.n, u':', out), row.answer);
        EXPECT_EQ(show(out.view()), show(row.expected));
    }
}

// Regression: substr wrote the field whatever the size of the caller's buffer.
TEST(RecordFieldsTest, SubstrNeverWritesPastTheBuffer)
{
    char16_t buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // "hello" needs six places with its terminator. With five, nothing is cut to fit: the answer
    // is 0 and just the terminator at index 0 is written.
    EXPECT_EQ(substr(u"a:hello:c", 2, u':', buffer, 5), 0);
    EXPECT_EQ(buffer[0], 0);
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(buffer[i], u'#') << i;
    EXPECT_EQ(substr(u"a:hello:c", 2, u':', buffer, 6), 1);
    EXPECT_EQ(show(buffer), "hello");
    EXPECT_EQ(buffer[6], u'#');
    // A size of 0 or a null buffer is answered with 0 instead of a write.
    EXPECT_EQ(substr(u"a:b", 1, u':', buffer, 0), 0);
    EXPECT_EQ(substr(u"a:b", 1, u':', nullptr, 4), 0);
}

TEST(RecordFieldsTest, GetNthSubStringCutsAtLineEnds)
{
    const char16_t* text = u"l1\nl2\r\nl3";
    EXPECT_EQ(getNthSubString(text, 1, u'\n'), u"l1");
    // The \r before the separator also ends the part, so it does not show up in the result.
    EXPECT_EQ(getNthSubString(text, 2, u'\n'), u"l2");
    EXPECT_EQ(getNthSubString(text, 3, u'\n'), u"l3");
    EXPECT_EQ(getNthSubString(text, 4, u'\n'), u"");
    EXPECT_EQ(getNthSubString(u"a;b\rc;d", 2, u';'), u"b");
    EXPECT_EQ(getNthSubString(nullptr, 1, u';'), u"");
    EXPECT_EQ(getNthSubString(u"x;y", 0, u';'), u"x"); // no part to drop
}

struct RecordCase {
    const char16_t* text;
    const char16_t* separator;
    int n;
    const char16_t* expected;
};

// Matches are taken from the left and do not overlap: "abbbc" splits at the first "bb" into a and
// bc. A line end is dropped at the end of the last record but kept in front of a separator. An
// empty or null separator makes the whole text record 1.
const RecordCase kRecordCases[] = {
    { u"a--b--c", u"--", 3, u"c" },
    { u"a--b--c", u"--", 1, u"a" },
    { u"a--b--c", u"--", 4, u"" },
    { u"abbbc", u"bb", 1, u"a" },
    { u"abbbc", u"bb", 2, u"bc" },
    { u"abbbc", u"bb", 3, u"" },
    { u"x|y\n", u"|", 2, u"y" },
    { u"x\n|y", u"|", 1, u"x\n" },
    { u"x|", u"|", 2, u"" },
    { u"x|", u"|", 3, u"" },
    { u"x", u"|", 0, u"" },
    { nullptr, u"|", 1, u"" },
    { u"abc", u"", 1, u"abc" },
    { u"abc", u"", 2, u"" },
    { u"abc", nullptr, 1, u"abc" },
};

TEST(RecordFieldsTest, GetNthRecordSplitsAtEveryOccurrence)
{
    for (const auto& row : kRecordCases) {
        SCOPED_TRACE((row.text ? show(row.text) : "null") + " #" + std::to_string(row.n));
        EXPECT_EQ(show(getNthRecord(row.text, row.n, row.separator).view()), show(row.expected));
    }
}

struct RoundCase {
    double x;
    int n;
    double expected;
};

// 0.125 to 2 places becomes 12.5, then 13, then 0.13; a negative count rounds left of the point,
// so 1234.5678 with -2 gives 1200. 930000000.25 scaled by 10^10 is 9.3e18, just above the signed
// 64-bit limit of about 9.22e18, and must come back unchanged.
const RoundCase kRoundCases[] = {
    { 2.5, 0, 3 },
    { -2.5, 0, -3 },
    { 2.4, 0, 2 },
    { 0.125, 2, 0.13 },
    { -0.125, 2, -0.13 },
    { 1234.5678, -2, 1200 },
    { 0, 3, 0 },
    { 0.123456789012, 10, 0.123456789 },
    // Regression: values whose scaled form leaves the 64-bit range overflowed.
    { 1e300, 10, 1e300 },
    { -1e300, 10, -1e300 },
    { 930000000.25, 10, 930000000.25 },
    { 9e18, 0, 9e18 },
};

TEST(RecordFieldsTest, RoundToDecimalsRoundsHalfAwayFromZero)
{
    for (const auto& row : kRoundCases) {
        SCOPED_TRACE(std::to_string(row.x) + " to " + std::to_string(row.n));
        EXPECT_DOUBLE_EQ(roundToDecimals(row.x, row.n), row.expected);
    }
    EXPECT_TRUE(std::isinf(roundToDecimals(std::numeric_limits<double>::infinity(), 2)));
    EXPECT_TRUE(std::isnan(roundToDecimals(std::nan(""), 2)));
    // -0.0 compares equal to 0.0, so the sign bit has to be looked at directly.
    EXPECT_TRUE(std::signbit(roundToDecimals(-0.0, 2)));
}

// Regression: narrowString wrote the whole text whatever the size of the target.
TEST(RecordFieldsTest, NarrowStringKeepsTheLowBytesWithinTheTarget)
{
    char target[8];
    std::memset(target, '#', sizeof target);
    // Size 4 leaves room for three characters and the terminator; false reports that text was cut.
    // Index 4 is the first byte outside.
    EXPECT_FALSE(narrowString(target, 4, u"abcdef"));
    EXPECT_STREQ(target, "abc");
    EXPECT_EQ(target[4], '#');
    // The low byte is kept whatever the character: U+20AC becomes 0xAC, which is not its code in
    // 1252.
    EXPECT_TRUE(narrowString(target, sizeof target, u"\u00C4\u20AC"));
    EXPECT_EQ(static_cast<unsigned char>(target[0]), 0xC4);
    EXPECT_EQ(static_cast<unsigned char>(target[1]), 0xAC);
    EXPECT_EQ(target[2], 0);
    EXPECT_TRUE(narrowString(target, sizeof target, nullptr));
    EXPECT_EQ(target[0], 0);
    EXPECT_FALSE(narrowString(target, 0, u"x"));

    CStringA narrow;
    narrowString(narrow, u"long text \u00FC");
    EXPECT_EQ(narrow.GetLength(), 11);
    EXPECT_EQ(static_cast<unsigned char>(narrow[10]), 0xFC);
}

} // namespace
