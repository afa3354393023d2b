/*
 * Checks how fields are joined into one separated record and read back. Writing takes AddInit for
 * the separator, Add for each field and AddEnd to hand out the record; reading takes Init with the
 * record and its separator, then one Get per field, whose answer tells whether more follows. Most
 * checks run over tables of cases, and a round trip ties both directions together. The last tests
 * make the same calls through dorSubStrUtil, where one shared instance holds the state between
 * calls.
 */
#include "base/text/CDorSubStr.h"

#include "base/text/dorSubStrUtil.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string show(std::u16string_view s)
{
    return dzt::toUtf8(s);
}

// A row uses either separatorText or separator: the character counts only while the text is null.
struct BuildCase {
    const char* name;
    std::vector<const char16_t*> fields; // null: Add(nullptr)
    const char16_t* separatorText; // null: the character below
    char16_t separator;
    const char16_t* expected;
};

// A colon is stored as U+00AE, a line feed as "&n" and a carriage return as "&r". The colon is
// escaped even when the separator is ";". An empty field still brings its separator, so two of
// them under "|" give "|", while a null field brings neither text nor separator. No field and one
// empty field give the same empty record.
const BuildCase kBuildCases[] = {
    { "colon escaped, last field empty", { u"a:b", u"x", u"" }, nullptr, u':', u"a\u00AEb:x:" },
    { "line ends escaped", { u"1\n2", u"3\r" }, nullptr, u':', u"1&n2:3&r" },
    { "ampersand kept", { u"a&b", u"&" }, nullptr, u':', u"a&b:&" },
    { "colon escaped under another separator", { u"a:b", u"c" }, nullptr, u';', u"a\u00AEb;c" },
    { "separator text", { u"a", u"b", u"c" }, u"--", 0, u"a--b--c" },
    { "null field adds nothing", { u"a", nullptr, u"b" }, nullptr, u':', u"a:b" },
    { "no field", {}, nullptr, u':', u"" },
    { "one empty field", { u"" }, nullptr, u':', u"" },
    { "two empty fields", { u"", u"" }, nullptr, u'|', u"|" },
};

// The record reads field1, separator ... fieldn with the escapes of the stored form.
TEST(CDorSubStrTest, BuildsRecordsWithEscapes)
{
    for (const auto& row : kBuildCases) {
        SCOPED_TRACE(row.name);
        CDorSubStr sub;
        if (row.separatorText)
            sub.AddInit(row.separatorText);
        else
            sub.AddInit(row.separator);
        for (auto* f : row.fields)
            sub.Add(f);
        // The old content shows that AddEnd replaces the target instead of appending, even when
        // the record is empty.
        CString record(u"old");
        sub.AddEnd(record);
        EXPECT_EQ(show(record.view()), show(row.expected));
    }
}

TEST(CDorSubStrTest, AddEndStartsTheNextRecordEmpty)
{
    CDorSubStr sub;
    sub.AddInit(u':');
    sub.Add(u"first");
    CString record;
    sub.AddEnd(record);
    // No new AddInit is needed before the next record. The result holds neither the first field
    // nor a leading separator.
    sub.Add(u"second");
    sub.AddEnd(record);
    EXPECT_EQ(record, u"second");
}

struct NumberCase {
    double value;
    const char16_t* expected;
};

// Six significant digits are kept, so 123456789 is written as 1.23457e+08, and 0.0001 is the
// smallest power of ten that %g writes without an exponent. Negative zero comes out as "0", where
// a bare %g would print "-0".
const NumberCase kNumberCases[] = {
    { 0.0, u"0" },
    { -0.0, u"0" },
    { 2.5, u"2.5" },
    { -0.125, u"-0.125" },
    { 1e20, u"1e+20" },
    { 123456789.0, u"1.23457e+08" },
    { 0.0001, u"0.0001" },
    { 1.0 / 3.0, u"0.333333" },
};

TEST(CDorSubStrTest, AddsNumbersAsPercentDAndPercentG)
{
    for (const auto& row : kNumberCases) {
        SCOPED_TRACE(row.value);
        CDorSubStr sub;
        sub.AddInit(u':');
        sub.Add(row.value);
        CString record;
        sub.AddEnd(record);
        EXPECT_EQ(show(record.view()), show(row.expected));
    }
    CDorSubStr sub;
    sub.AddInit(u';');
    sub.Add(-42);
    // INT_MIN has no positive counterpart in an int, so a conversion that negates first would
    // overflow here.
    sub.Add(INT_MIN);
    CString record;
    sub.AddEnd(record);
    EXPECT_EQ(record, u"-42;-2147483648");
}

// What one Get must deliver: the unescaped text and whether it answers that more follows.
struct Token {
    const char16_t* text;
    bool more;
};

struct TokenCase {
    const char* name;
    const char16_t* record;
    const char16_t* separatorText; // null: the character below
    char16_t separator;
    std::vector<Token> tokens;
};

// At a line end Get stands still: for "a:b\r\nc" the calls after "b" give empty tokens and still
// answer true, because text remains. Separator texts match at the leftmost place, so "a---b" under
// "--" gives "a" and "-b". In "xaab" under "ab" the first "a" begins a match that fails, and the
// search has to start again at the second "a"; the token is "xa", and the separator consumed at
// the end leaves nothing more.
const TokenCase kTokenCases[] = {
    { "escaped line feed", u"1&n2:3", nullptr, u':', { { u"1\n2", true }, { u"3", false } } },
    { "stops at CR LF without consuming it", u"a:b\r\nc", nullptr, u':',
        { { u"a", true }, { u"b", true }, { u"", true }, { u"", true } } },
    { "stops at a bare LF", u"a\nb", nullptr, u':', { { u"a", true }, { u"", true } } },
    { "a lone CR is data", u"a\rb:c", nullptr, u':', { { u"a\rb", true }, { u"c", false } } },
    { "approximation sign dropped", u"\u2248Text:\u2248x", nullptr, u':', { { u"Text", true }, { u"x", false } } },
    { "escaped colon", u"a\u00AEb", nullptr, u':', { { u"a:b", false } } },
    { "escaped CR LF", u"a&r&nb", nullptr, u':', { { u"a\r\nb", false } } },
    { "other ampersands stand for themselves", u"a&xb&", nullptr, u':', { { u"a&xb&", false } } },
    { "empty fields", u"a::b", nullptr, u':', { { u"a", true }, { u"", true }, { u"b", false } } },
    // The separator after the last field is consumed with it: nothing is left to read.
    { "trailing separator", u"a:", nullptr, u':', { { u"a", false }, { u"", false } } },
    { "separator text", u"a-b--c", u"--", 0, { { u"a-b", true }, { u"c", false } } },
    { "separator text run of three", u"a---b", u"--", 0, { { u"a", true }, { u"-b", false } } },
    { "partial separator at the end", u"a-", u"--", 0, { { u"a-", false } } },
    { "broken run belongs to the token", u"xaab", u"ab", 0, { { u"xa", false } } },
    { "empty separator text never ends a token", u"a:b", u"", 0, { { u"a:b", false } } },
};

// Every token of a record, with whether more follows, as callers loop over them.
TEST(CDorSubStrTest, TokenizesRecords)
{
    for (const auto& row : kTokenCases) {
        SCOPED_TRACE(row.name);
        CDorSubStr sub;
        ASSERT_TRUE(row.separatorText ? sub.Init(row.record, row.separatorText) : sub.Init(row.record, row.separator));
        for (size_t i = 0; i < row.tokens.size(); ++i) {
            SCOPED_TRACE(i);
            // The preset text would show through if Get left the target untouched on an empty
            // field.
            CString token(u"stale");
            BOOL more = sub.Get(token);
            EXPECT_EQ(show(token.view()), show(row.tokens[i].text));
            // BOOL is an integer type, so the answer is compared with FALSE rather than with TRUE,
            // which would reject other nonzero values.
            EXPECT_EQ(more != FALSE, row.tokens[i].more);
        }
    }
}

TEST(CDorSubStrTest, InitRefusesEmptyTextsAndTextsStartingWithALineEnd)
{
    // Only a line end at the very start is refused; a later one is accepted and stops Get there.
    const char16_t* refused[] = { nullptr, u"", u"\r\nabc", u"\nabc", u"\rabc" };
    for (auto* text : refused) {
        SCOPED_TRACE(text ? show(text) : "null");
        CDorSubStr sub;
        EXPECT_FALSE(sub.Init(text, u':'));
        CString token(u"stale");
        // After a refused Init, Get answers false and empties the token. An instance that never
        // saw an Init, checked below, behaves alike.
        EXPECT_FALSE(sub.Get(token));
        EXPECT_TRUE(token.IsEmpty());
    }
    CDorSubStr fresh;
    CString token(u"stale");
    EXPECT_FALSE(fresh.Get(token));
    EXPECT_TRUE(token.IsEmpty());
}

// Whatever the fields hold, tokenizing the record gives them back.
TEST(CDorSubStrTest, RoundTripsFieldsWithEveryEscape)
{
    const std::u16string fields[]
        = { u"plain", u"", u"a:b:c", u"line\r\nbreak", u"&r is not CR", u"\u00E4\u00F6\u00FC", u"::", u"\n" };
    CDorSubStr builder;
    // No field holds a ";", so each one in the record is a separator. The colons in the data are
    // escaped all the same.
    builder.AddInit(u';');
    for (const auto& f : fields)
        builder.Add(f.c_str());
    CString record;
    builder.AddEnd(record);
    // A raw line feed would stop the reader in the middle of the record. The last field, a single
    // line feed, is stored as "&n" and so stays readable.
    EXPECT_EQ(record.Find(u'\n'), -1);
    EXPECT_EQ(record.Find(u':'), -1);

    CDorSubStr reader;
    ASSERT_TRUE(reader.Init(record, u';'));
    for (size_t i = 0; i < std::size(fields); ++i) {
        SCOPED_TRACE(i);
        CString token;
        BOOL more = reader.Get(token);
        // "&r" in the data is written unchanged and so reads back as CR: the one lossy field.
        if (fields[i] == u"&r is not CR")
            EXPECT_EQ(token, u"\r is not CR");
        else
            EXPECT_EQ(show(token.view()), show(fields[i]));
        EXPECT_EQ(more != FALSE, i + 1 < std::size(fields));
    }
}

// Regression: the record and token buffers had a fixed size of 1,048,576 units.
TEST(CDorSubStrTest, RecordsAndTokensBeyondTheOldBufferSizeAreNotCut)
{
    // Escaping doubles these to 1,400,000 units, which takes the record past the old size. The
    // 1,100,000 colons stay one unit each, and their token alone is larger than the old size too.
    const size_t big = 700000;
    std::u16string lines(big, u'\n'); // each written as two units
    std::u16string colons(1100000, u':');
    CDorSubStr builder;
    builder.AddInit(u'|');
    builder.Add(lines.c_str());
    builder.Add(colons.c_str());
    builder.Add(u"tail");
    CString record;
    builder.AddEnd(record);
    // The fields and their two separators add up to 1,400,000 + 1 + 1,100,000 + 1 + 4 = 2,500,006
    // units.
    ASSERT_EQ(record.GetLength(), static_cast<int>(2 * big + 1 + colons.size() + 1 + 4));

    CDorSubStr reader;
    ASSERT_TRUE(reader.Init(record, u'|'));
    CString token;
    EXPECT_TRUE(reader.Get(token));
    // Compared inside EXPECT_TRUE so that a failure does not print hundreds of thousands of
    // characters.
    EXPECT_TRUE(token.str() == lines);
    EXPECT_TRUE(reader.Get(token));
    EXPECT_TRUE(token.str() == colons);
    EXPECT_FALSE(reader.Get(token));
    EXPECT_EQ(token, u"tail");
}

TEST(CDorSubStrTest, InstancesTokenizeInterleaved)
{
    CString a(u"1:2:3"), b(u"x;y");
    CDorSubStr ra, rb;
    ASSERT_TRUE(ra.Init(a, u':'));
    ASSERT_TRUE(rb.Init(b, u';'));
    CString t1, t2, t3, t4;
    // The reads alternate so that a position or separator shared between instances would give a
    // wrong second token.
    ra.Get(t1);
    rb.Get(t2);
    ra.Get(t3);
    rb.Get(t4);
    EXPECT_EQ(t1, u"1");
    EXPECT_EQ(t2, u"x");
    EXPECT_EQ(t3, u"2");
    EXPECT_EQ(t4, u"y");
}

struct IntCase {
    const char16_t* token;
    bool force;
    int expected; // the target starts at 7
};

// An empty field leaves the target at 7 unless force is set, which stores 0. Text that is no
// number is not empty and stores 0 even without force. Leading blanks and a sign are accepted,
// reading ends at the first character that does not fit, values out of range stop at INT_MAX or
// INT_MIN, and "3.9" is cut to 3, not rounded.
const IntCase kIntCases[] = {
    { u"", false, 7 },
    { u"", true, 0 },
    { u"42", false, 42 },
    { u"  -12abc", false, -12 },
    { u"+5", false, 5 },
    { u"abc", false, 0 },
    { u"99999999999", false, INT_MAX },
    { u"-99999999999", true, INT_MIN },
    { u"3.9", false, 3 },
};

TEST(CDorSubStrTest, ReadsIntegers)
{
    for (const auto& row : kIntCases) {
        SCOPED_TRACE(show(row.token) + (row.force ? " forced" : ""));
        // The extra field makes Get answer true and keeps the record from being empty, which Init
        // would refuse.
        CString record = CString(row.token) + u":next";
        CDorSubStr sub;
        int value = 7;
        ASSERT_TRUE(sub.Init(record, u':'));
        EXPECT_TRUE(sub.Get(value, row.force));
        EXPECT_EQ(value, row.expected);
    }
}

struct DoubleCase {
    const char16_t* token;
    bool force;
    double expected; // the target starts at 7
};

// Rounding works on the tenth decimal: 0.00000000006 is 0.6 of the smallest step and becomes
// 0.0000000001, while 0.123456789012345 loses its tail and becomes 0.123456789. The value
// 930000000.5 is small, yet times 10^10 it is about 9.3e18, above the 64-bit limit of about
// 9.22e18.
const DoubleCase kDoubleCases[] = {
    { u"", false, 7 },
    { u"", true, 0 },
    { u"1,5", false, 1.5 },
    { u"-2.25e2", false, -225 },
    { u"0.123456789012345", false, 0.123456789 },
    { u"0.00000000006", false, 0.0000000001 },
    { u"12.5 m", false, 12.5 },
    { u"abc", false, 0 },
    // Regression: scaling these by 10^10 overflowed a 64-bit integer.
    { u"1e300", false, 1e300 },
    { u"-1e19", false, -1e19 },
    { u"930000000.5", false, 930000000.5 },
};

TEST(CDorSubStrTest, ReadsNumbersRoundedToTenDecimals)
{
    for (const auto& row : kDoubleCases) {
        SCOPED_TRACE(show(row.token) + (row.force ? " forced" : ""));
        // The field in front lets an empty token be tested, as the record itself must not be
        // empty. It also puts the number last, so Get answers false although it stores a value.
        CString record = CString(u"x:") + row.token;
        CDorSubStr sub;
        ASSERT_TRUE(sub.Init(record, u':'));
        CString skip;
        sub.Get(skip);
        double value = 7;
        EXPECT_FALSE(sub.Get(value, row.force));
        EXPECT_DOUBLE_EQ(value, row.expected);
    }
}

// Regression: "nan" and "inf" were read as numbers; a field that is no finite
// number reads as 0, as any other text that is no number.
TEST(CDorSubStrTest, NonFiniteFieldsReadAsZero)
{
    const char16_t* const tokens[] = { u"nan", u"NAN", u"-nan", u"nan(0x1)", u"inf", u"-inf", u"+Inf", u"infinity",
        u"INFINITY", u" inf", u"inf m" };
    for (const char16_t* token : tokens) {
        SCOPED_TRACE(show(token));
        CString record = CString(u"x:") + token;
        CDorSubStr sub;
        ASSERT_TRUE(sub.Init(record, u':'));
        CString skip;
        sub.Get(skip);
        // Starting at 7 without force tells the two cases apart: an empty field would leave the 7,
        // text that is no number gives 0.
        double value = 7;
        EXPECT_FALSE(sub.Get(value, false));
        EXPECT_EQ(value, 0.0);
    }
}

TEST(CDorSubStrTest, ReadsBooleans)
{
    struct {
        const char16_t* token;
        bool force;
        // Booleans are read as integers, with nonzero as true, so "yes" counts as 0 and gives
        // false. Unlike numbers, an empty field gives false even without force.
        bool expected;
    } const rows[] = { { u"", false, false }, { u"", true, false }, { u"0", false, false }, { u"2", false, true },
        { u"-1", false, true }, { u"yes", false, false } };
    for (const auto& row : rows) {
        SCOPED_TRACE(show(row.token));
        CString record = CString(u"x:") + row.token;
        CDorSubStr sub;
        ASSERT_TRUE(sub.Init(record, u':'));
        CString skip;
        sub.Get(skip);
        bool value = true;
        sub.Get(value, row.force);
        EXPECT_EQ(value, row.expected);
    }
}

// Numbers are written with a point and read with a point or comma whatever the user's locale.
TEST(CDorSubStrTest, NumbersIgnoreTheUserLocale)
{
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "locale de_DE.UTF-8 not installed";
    CDorSubStr sub;
    sub.AddInit(u':');
    sub.Add(2.5);
    sub.Add(1234.5);
    CString record;
    sub.AddEnd(record);
    // The writer puts out a point, so the field with a comma is appended by hand, separator
    // included.
    record += u":3,25";
    double a = 0, b = 0, c = 0;
    sub.Init(record, u':');
    sub.Get(a);
    sub.Get(b);
    sub.Get(c);
    // Restored before the checks so that their messages and the tests that follow run in the
    // former locale.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(show(record.view()), "2.5:1234.5:3,25");
    EXPECT_DOUBLE_EQ(a, 2.5);
    EXPECT_DOUBLE_EQ(b, 1234.5);
    EXPECT_DOUBLE_EQ(c, 3.25);
}

TEST(dorSubStrUtilTest, ForwardsToTheSharedInstance)
{
    dorSubStrUtil::AddInit(u'|');
    dorSubStrUtil::Add(u"a:b");
    dorSubStrUtil::Add(3);
    double d = 0.5;
    dorSubStrUtil::Add(d);
    CString record;
    dorSubStrUtil::AddEnd(record);
    EXPECT_EQ(show(record.view()), show(u"a\u00AEb|3|0.5"));

    ASSERT_TRUE(dorSubStrUtil::Init(record, u'|'));
    CString text;
    int i = 0;
    double x = 0;
    EXPECT_TRUE(dorSubStrUtil::Get(text));
    EXPECT_TRUE(dorSubStrUtil::Get(i));
    EXPECT_FALSE(dorSubStrUtil::Get(x));
    EXPECT_EQ(text, u"a:b");
    EXPECT_EQ(i, 3);
    EXPECT_DOUBLE_EQ(x, 0.5);

    CString other(u"p--q");
    // A new Init replaces the record and the separator of the shared instance, so nothing of the
    // former reading carries over.
    ASSERT_TRUE(dorSubStrUtil::Init(other, u"--"));
    EXPECT_TRUE(dorSubStrUtil::Get(text));
    EXPECT_EQ(text, u"p");
}

TEST(dorSubStrUtilTest, TypedGetsOnEmptyFieldsFollowTheForceFlag)
{
    // One empty field with its separator: the smallest record that has an empty field and is still
    // accepted by Init. Each typed Get consumes that field, hence the Init before every call.
    CString record(u":");
    int i = 9;
    bool b = true;
    ASSERT_TRUE(dorSubStrUtil::Init(record, u':'));
    dorSubStrUtil::Get(i, false);
    EXPECT_EQ(i, 9);
    ASSERT_TRUE(dorSubStrUtil::Init(record, u':'));
    dorSubStrUtil::Get(i, true);
    EXPECT_EQ(i, 0);
    ASSERT_TRUE(dorSubStrUtil::Init(record, u':'));
    dorSubStrUtil::Get(b, false);
    EXPECT_FALSE(b);
}

} // namespace
