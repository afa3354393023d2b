// The text operations beside the evaluator: number texts, option lists,
// separated fields and trimmed number formatting.

#include "model/formula/FormulaText.h"
#include "platform/core/Utf.h"

#include <gtest/gtest.h>

#include <new>

namespace {

TEST(FormulaTextTest, NumberTexts)
{
    struct Case {
        const char16_t* text;
        bool number;
    };
    // The check looks at the shape of the text and does not convert it: "-", "1.2.3" and blanks
    // alone pass. Leading blanks and one minus are allowed; a trailing blank, a plus or an
    // exponent is not.
    const Case cases[] = {
        { u"12", true },
        { u"  -1,5", true },
        { u"-", true },
        { u"1.2.3", true },
        { u"   ", true },
        { u"", false },
        { u"1 ", false },
        { u"1e5", false },
        { u"--1", false },
        { u"+1", false },
        { u"H01", false },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(dzt::toUtf8(row.text));
        EXPECT_EQ(isNumberText(row.text), row.number);
    }
}

TEST(FormulaTextTest, OptionTokens)
{
    struct Case {
        const char16_t* options;
        const char16_t* text;
        int index;
    };
    // Case is ignored and digits may follow the option, so "Grad12" finds "grad", but another
    // letter behind it or a mere beginning such as "Or" does not match. U+0141 has the low byte
    // 0x41, which is "A".
    const Case cases[] = {
        { u"Ort|grad|Raum", u"Grad12", 1 },
        { u"Ort|grad|Raum", u"Gradx", -1 },
        { u"Ort|grad|Raum", u"RAUM", 2 },
        { u"Ort|grad|Raum", u"ort", 0 },
        { u"Ort|grad|Raum", u"Or", -1 },
        { u"Ort|grad|Raum", u"", -1 },
        { u"Öl|Gas", u"öl", 0 },
        // Units above U+00FF compare by their low eight bits.
        { u"\u0141x|y", u"Ax", 0 },
        { u"", u"a", -1 },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(dzt::toUtf8(row.text));
        EXPECT_EQ(findOptionToken(row.options, row.text), row.index);
    }
    CString out(u"old");
    EXPECT_TRUE(getOptionToken(u"a|bb|", out, 1));
    EXPECT_EQ(out, u"bb");
    // The bar at the end opens a third, empty token: index 2 succeeds with an empty text, while
    // index 3 fails and leaves the output alone.
    EXPECT_TRUE(getOptionToken(u"a|bb|", out, 2));
    EXPECT_EQ(out, u"");
    out = u"old";
    EXPECT_FALSE(getOptionToken(u"a|bb|", out, 3));
    EXPECT_FALSE(getOptionToken(u"a|bb|", out, -1));
    EXPECT_EQ(out, u"old");
}

TEST(FormulaTextTest, SeparatedFields)
{
    CString out(u"old");
    getColonField(u"1::2.5:", out, 0);
    EXPECT_EQ(out, u"1");
    getColonField(u"1::2.5:", out, 1);
    EXPECT_EQ(out, u"");
    getColonField(u"1::2.5:", out, 2);
    EXPECT_EQ(out, u"2.5");
    // Fields 0 to 3 exist. Past the end the output is emptied, unlike getOptionToken, which keeps
    // the old text.
    getColonField(u"1::2.5:", out, 4);
    EXPECT_EQ(out, u"");
    getFieldBySeparator(u"a;b;c", out, 2, u';');
    EXPECT_EQ(out, u"c");
    getFieldBySeparator(u"a;b;c", out, -1, u';');
    EXPECT_EQ(out, u"");
}

TEST(FormulaTextTest, NumberFormattingAndTrimming)
{
    CString out;
    formatDecimals(out, 2.345, 1);
    EXPECT_EQ(out, u"2.3");
    // 2.5 lies exactly between 2 and 3 and goes to the even digit.
    formatDecimals(out, 2.5, 0);
    EXPECT_EQ(out, u"2");
    // As a float 1.005 is about 1.004999995, so it rounds down to 1.00.
    formatTwoDecimals(out, 1.005f);
    EXPECT_EQ(out, u"1.00");
    formatTwoDecimals(out, -3.14159);
    EXPECT_EQ(out, u"-3.14");
    formatInt(out, -42);
    EXPECT_EQ(out, u"-42");
    // In front, blanks, tabs and line ends all go; at the end just the blank goes, and trimming
    // stops at the tab.
    assignTrimmed(out, u" \t\r\nText \t ");
    EXPECT_EQ(out, u"Text \t");
    assignTrimmed(out, nullptr);
    EXPECT_EQ(out, u"");
    assignTrimmedCopy(out, u"  both  ");
    EXPECT_EQ(out, u"both");
    // Raw memory with the alignment of a CString: initEmptyString has to make the object in it,
    // and since a byte array runs no destructor the test calls it itself.
    alignas(CString) unsigned char storage[sizeof(CString)];
    initEmptyString(storage);
    CString* made = std::launder(reinterpret_cast<CString*>(storage));
    EXPECT_TRUE(made->IsEmpty());
    made->~CString();
}

} // namespace
