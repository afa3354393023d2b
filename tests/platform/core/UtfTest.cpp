/*
 * Checks the conversions between UTF-8, UTF-16 and UTF-32 and the case-insensitive comparison of
 * names. Tables give the treatment of ill-formed input, which differs by direction: bad UTF-8
 * bytes survive as single units, while lone surrogates and values out of range become U+FFFD. A
 * round trip over the full range of scalar values then ties the converters to each other and to
 * the code page functions in dzt::sys.
 */
#include "platform/core/Utf.h"

#include "platform/sys/CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every scalar value: the BMP without the surrogates, then the supplementary planes.
std::u32string everyScalarValue()
{
    std::u32string all;
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp)
        if (cp < 0xD800 || cp > 0xDFFF)
            all += cp;
    return all;
}

struct FromUtf8Row {
    const char* name;
    std::string bytes;
    std::u16string text;
    // Checked apart from the text, because decoding gives a result for ill-formed bytes as well
    // and the text alone does not show that they were bad.
    bool valid;
};

// Bytes that are not well-formed UTF-8 are kept one by one as Latin-1.
const FromUtf8Row kFromUtf8Rows[] = {
    { "ascii", "abc", u"abc", true },
    { "two bytes", "K\xC3\xA4lte", u"Kälte", true },
    { "three bytes", "\xE2\x82\xAC", u"€", true },
    { "four bytes", "\xF0\x9F\x98\x80", u"\U0001F600", true },
    { "lone lead byte", "a\xE4z", u"a\u00E4z", false },
    { "cut at the end", "a\xE2\x82", u"a\u00E2\u0082", false },
    { "cut before ascii", "\xE2\x82x", u"\u00E2\u0082x", false },
    { "overlong", "\xC0\xAF", u"\u00C0\u00AF", false },
    { "overlong three bytes", "\xE0\x80\xAF", u"\u00E0\u0080\u00AF", false },
    { "encoded surrogate", "\xED\xA0\x80", u"\u00ED\u00A0\u0080", false },
    { "above U+10FFFF", "\xF4\x90\x80\x80", u"\u00F4\u0090\u0080\u0080", false },
    { "lead byte F5", "\xF5\x80\x80\x80", u"\u00F5\u0080\u0080\u0080", false },
    { "lone continuation", "\x80x", u"\u0080x", false },
};

TEST(UtfTest, FromUtf8KeepsIllFormedBytesAsLatin1)
{
    for (const auto& row : kFromUtf8Rows) {
        SCOPED_TRACE(row.name);
        // After a bad sequence decoding carries on with the next byte: E2 82 x gives U+00E2,
        // U+0082 and then a normal x.
        EXPECT_EQ(dzt::fromUtf8(row.bytes), row.text);
        EXPECT_EQ(dzt::isValidUtf8(row.bytes), row.valid);
    }
}

struct ToUtf8Row {
    const char* name;
    std::u16string text;
    std::string bytes;
    std::u32string scalars;
};

// A lone surrogate becomes U+FFFD on the way out of UTF-16.
const ToUtf8Row kToUtf8Rows[] = {
    { "pair", u"a\U0001F600", "a\xF0\x9F\x98\x80", U"a\U0001F600" },
    { "lone high", u"a\xD83Dz", "a\xEF\xBF\xBDz", U"a\uFFFDz" },
    { "lone low", u"\xDE00", "\xEF\xBF\xBD", U"\uFFFD" },
    { "high at the end", u"a\xD83D", "a\xEF\xBF\xBD", U"a\uFFFD" },
    { "two highs", u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80", U"\uFFFD\U0001F600" },
};

TEST(UtfTest, ToUtf8ReplacesLoneSurrogates)
{
    for (const auto& row : kToUtf8Rows) {
        SCOPED_TRACE(row.name);
        // Just the unpaired unit is replaced. For D83D D83D DE00 the first high surrogate becomes
        // U+FFFD, and the second still pairs with DE00 to make U+1F600.
        EXPECT_EQ(dzt::toUtf8(row.text), row.bytes);
        EXPECT_EQ(dzt::toUtf32(row.text), row.scalars);
    }
}

TEST(UtfTest, FromUtf32ReplacesWhatIsNoScalarValue)
{
    EXPECT_EQ(dzt::fromUtf32(U"a\U0001F600"), u"a\U0001F600");
    // D800 is a surrogate and 110000 lies one past the last code point; each becomes one
    // replacement character.
    EXPECT_EQ(dzt::fromUtf32(std::u32string { 0xD800, 0x110000, 'x' }), u"\uFFFD\uFFFDx");
}

// Every scalar value through every form and back, and both UTF-8 decoders agree on it.
TEST(UtfTest, EveryScalarValueRoundTrips)
{
    // Begins with U+0000, so a conversion that stopped at a NUL would fail at once.
    const std::u32string all = everyScalarValue();
    const std::u16string utf16 = dzt::fromUtf32(all);
    const std::string utf8 = dzt::toUtf8(utf16);
    EXPECT_TRUE(dzt::isValidUtf8(utf8));
    EXPECT_EQ(dzt::fromUtf8(utf8), utf16);
    EXPECT_EQ(dzt::toUtf32(utf16), all);

    // Both flags start with the opposite of the expected value, which shows that the functions
    // write them on success too.
    bool invalid = true;
    EXPECT_EQ(dzt::sys::decode(utf8, dzt::sys::CP_UTF8, &invalid), utf16);
    EXPECT_FALSE(invalid);
    bool lossy = true;
    EXPECT_EQ(dzt::sys::encode(utf16, dzt::sys::CP_UTF8, &lossy), utf8);
    EXPECT_FALSE(lossy);
}

struct CaseRow {
    std::u16string a;
    std::u16string b;
    bool equal;
};

// Names compare as Windows compares them: each unit by its simple upper case, lengths equal.
const CaseRow kCaseRows[] = {
    { u"Kälte AG", u"KÄLTE ag", true },
    { u"straße", u"STRASSE", false }, // no one-to-many mapping
    { u"straße", u"STRAßE", true },
    { u"ǆ", u"Ǆ", true },
    { u"\U0001F600", u"\U0001F600", true },
    { u"\xD83D", u"\xD83E", false }, // surrogates keep their case
    { u"a", u"ab", false },
    { u"", u"", true },
};

TEST(UtfTest, EqualNoCaseComparesSimpleUpperCase)
{
    for (const auto& row : kCaseRows) {
        SCOPED_TRACE(dzt::toUtf8(row.a + u" ~ " + row.b));
        EXPECT_EQ(dzt::equalNoCase(row.a, row.b), row.equal);
        // Comparing the upper-cased texts must give the same verdict as equalNoCase, so that both
        // ways of matching names agree.
        EXPECT_EQ(dzt::upperCase(row.a) == dzt::upperCase(row.b), row.equal);
    }
    // Mapping goes unit by unit and keeps the length; the two surrogates of the emoji pass through
    // unchanged.
    EXPECT_EQ(dzt::upperCase(u"Kälte ǆ\U0001F600"), u"KÄLTE Ǆ\U0001F600");
}

} // namespace
