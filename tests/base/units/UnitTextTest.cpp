// Unit input and display: the expression language reads what the Parts'
// examples read and refuses the rest, the four formats write what they
// specify, negative values read back from every format, and number text
// does not depend on the user's locale.

#include "base/services/FormulaServices.h"
#include "base/services/ServiceRecord.h"
#include "base/units/ResultRing.h"
#include "base/units/UnitText.h"
#include "base/units/dorUnitEvaluator.h"
#include "base/units/dorUnitSetting.h"
#include "platform/core/Utf.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <map>
#include <string>

namespace {

// The current project's variables, as the unit values ask for them.
struct Variables final : dzt::FormulaServices {
    // Keyed by the rewritten code, "H05" rather than "h5"; the lookup is exact and case-sensitive.
    std::map<std::u16string, double> values;
    bool getVariableByCode(double& value, LPCTSTR code) override
    {
        // The search builds a string from code, so code must not be null.
        auto it = values.find(code);
        if (it == values.end())
            return false;
        // Written on a hit only; a miss leaves the caller's value as it was.
        value = it->second;
        return true;
    }
};

// Names "X" and "XX" of its own.
struct Evaluator final : dorUnitEvaluator {
    // Compares the whole name without regard to case and rewrites it to upper case in place.
    // evaluate relies on that rewriting, because it tests for "X" exactly.
    bool accepts(CString& text) override
    {
        if (text.CompareNoCase(u"x") == 0 || text.CompareNoCase(u"xx") == 0) {
            text.MakeUpper();
            return true;
        }
        return false;
    }
    // Anything other than "X" counts as "XX", so only names that accepts has passed may come here:
    // a lower-case "x" would give 20 instead of 2.
    double evaluate(const TCHAR* text) override { return std::u16string_view(text) == u"X" ? 2 : 20; }
};

// One input text with the verdict and, if it is accepted, the value in the unit the text was typed
// in.
struct ExpressionCase {
    const char16_t* text;
    bool ok;
    double value;
};

// Feet count as twelve inches and a dash after the foot mark separates: 5'-3 is 5 * 12 + 3 = 63,
// not 57. The mark binds to the number just before it, so 1/2' is 1 / (2 * 12) = 1/24. A missing
// operand counts as 1, which makes "2+" 3, "2*" 2 and "-" -1. A number directly before a bracket
// multiplies, 2(3+4) = 14. Chained powers are refused. Of the 35-digit number the first 29 digits
// count and the rest are dropped.
const ExpressionCase kExpressions[] = {
    { u"2,5", true, 2.5 },
    { u"2.5", true, 2.5 },
    { u",5", true, 0.5 },
    { u",x", false, 0 },
    { u"2,x", true, 2 },
    { u"0x10", true, 16 },
    { u"0X10", true, 16 },
    { u"1.5e3", false, 0 },
    { u"2x3", true, 2 },
    { u"1 1/2", true, 1.5 },
    { u"5'3", true, 63 },
    { u"5'-3", true, 63 },
    { u"5' 3''", true, 63 },
    { u"5'", true, 60 },
    { u"2'6 1/2''", true, 30.5 },
    { u"2(3+4)", true, 14 },
    { u"2^3", true, 8 },
    { u"2^3^2", false, 0 },
    { u"-(2+3)", true, -5 },
    { u"2 -3", true, -1 },
    { u"4/0", false, 0 },
    { u"(2+3", false, 0 },
    { u"2;3", false, 0 },
    { u"2\n3", false, 0 },
    { u"", false, 0 },
    { u"   ", false, 0 },
    { u"2+", true, 3 },
    { u"2*", true, 2 },
    { u"-", true, -1 },
    { u"1/2'", true, 1.0 / 24 },
    { u"2 1/2'", true, 2 + 1.0 / 24 },
    { u"2''", true, 2 },
    { u"12345678901234567890123456789012345", true, 12345678901234567890123456789.0 },
    { u"abc", false, 0 },
    { u"2#", false, 0 },
    { u"1.2.3", true, 1.2 },
    // Regression: results that are not finite were answered as numbers.
    { u"(-1)^0.5", false, 0 },
    { u"10^400", false, 0 },
    // Regression: a hexadecimal run beyond 32 bits wrapped.
    { u"0x12345678", true, 305419896 },
    { u"0x123456789", false, 0 },
};

TEST(UnitTextTest, ExpressionsReadAsSpecified)
{
    for (const auto& row : kExpressions) {
        SCOPED_TRACE(dzt::toUtf8(row.text));
        // No row expects -99, so the check for 0.0 proves that a refused expression sets the
        // output to zero.
        double out = -99;
        EXPECT_EQ(evaluateUnitExpression(out, row.text, usLaengeGebaeude(), nullptr, false), row.ok);
        if (row.ok)
            EXPECT_DOUBLE_EQ(out, row.value);
        else
            EXPECT_EQ(out, 0.0);
    }
}

TEST(UnitTextTest, ExpressionsNeedASettingAndRefuseDeepNesting)
{
    double out = -1;
    EXPECT_FALSE(evaluateUnitExpression(out, u"2", nullptr, nullptr, false));
    EXPECT_FALSE(evaluateUnitExpression(out, nullptr, usLaengeGebaeude(), nullptr, false));
    // Fifty levels must still be read, so a nesting limit may not be set below that.
    const std::u16string shallow = std::u16string(50, u'(') + u"2" + std::u16string(50, u')');
    EXPECT_TRUE(evaluateUnitExpression(out, shallow.c_str(), usLaengeGebaeude(), nullptr, false));
    EXPECT_EQ(out, 2);
    // This depth must come back as a refusal. A reader that recursed once per bracket without a
    // limit would exhaust the call stack.
    const std::u16string deep = std::u16string(100000, u'(') + u"2" + std::u16string(100000, u')');
    EXPECT_FALSE(evaluateUnitExpression(out, deep.c_str(), usLaengeGebaeude(), nullptr, false));
    // Signs nest without any bracket, so the limit has to count them too.
    const std::u16string signs = std::u16string(100000, u'-') + u"2";
    EXPECT_FALSE(evaluateUnitExpression(out, signs.c_str(), usLaengeGebaeude(), nullptr, false));
}

TEST(UnitTextTest, NamesGoToTheEvaluatorThenToTheSettingsCallbacks)
{
    Variables variables;
    variables.values[u"H05"] = 2.5;
    // The services record points at this local object, which therefore has to outlive the calls
    // that look up variables.
    dzt::services().formulas = &variables;
    dorUnitSetting* heights = usHoeheGebaeude();
    double out = 0;
    // The height callback rewrites H5 to H05, the key in the map; H6 below becomes H06, finds
    // nothing and makes the whole expression fail.
    EXPECT_TRUE(evaluateUnitExpression(out, u"H5", heights, nullptr, false));
    EXPECT_EQ(out, 2.5);
    EXPECT_TRUE(evaluateUnitExpression(out, u"h5*2", heights, nullptr, false));
    EXPECT_EQ(out, 5);
    EXPECT_FALSE(evaluateUnitExpression(out, u"H6", heights, nullptr, false));
    // Names deliver base units, the text is written in the display unit.
    heights->displayUnit = UNIT_CM;
    // The last argument asks for names in the display unit: 2.5 m become 250 cm, and the typed 10
    // is added as it stands, giving 260. With false the name keeps its base value and the sum is
    // 2.5 + 10 = 12.5.
    EXPECT_TRUE(evaluateUnitExpression(out, u"H5+10", heights, nullptr, true));
    EXPECT_DOUBLE_EQ(out, 260);
    EXPECT_TRUE(evaluateUnitExpression(out, u"H5+10", heights, nullptr, false));
    EXPECT_DOUBLE_EQ(out, 12.5);

    Evaluator evaluator;
    // "xx" has to be read as one name: 2 + 20 = 22.
    EXPECT_TRUE(evaluateUnitExpression(out, u"x+xx", usLaengeGebaeude(), &evaluator, false));
    EXPECT_EQ(out, 22);
    // The evaluator first, the callbacks for what it refuses.
    EXPECT_TRUE(evaluateUnitExpression(out, u"x+H5", heights, &evaluator, false));
    EXPECT_EQ(out, 4.5);
    // Neither the evaluator nor the height callback knows "y", so the expression is refused.
    EXPECT_FALSE(evaluateUnitExpression(out, u"y", heights, &evaluator, false));
}

// The value is in inches for the two feet and inch formats (2 and 3); the precision is a number of
// places or a power of two, depending on the format.
struct FormatCase {
    double value;
    int format;
    int precision;
    const char16_t* text;
};

// Fractions round to the nearest step: 2.99 in quarters is 11.96, so 12 quarters, written as 3. In
// format 3, 11.99 rounds to 12 inches and stays "12''" without turning into a foot. Zero is empty
// text as a plain fraction but "0''" in feet and inches, and a value that rounds to zero loses its
// sign. A negative value of several parts gets brackets, since a bare "-1 1/4" could be taken as
// -1 + 1/4.
const FormatCase kFormats[] = {
    { 1.005, 0, 2, u"1.00" },
    { 2.5, 0, 2, u"2.50" },
    { -1.25, 0, 2, u"-1.25" },
    { 2.5, 0, 0, u"2" },
    { 2.5, 1, 1, u"2 1/2" },
    { 2.99, 1, 2, u"3" },
    { 2.5, 1, 9, u"3" },
    { 0, 1, 2, u"" },
    { 0.5, 1, 1, u" 1/2" },
    { 8.2021, 1, 2, u"8 1/4" },
    { 11.99, 3, 2, u"12''" },
    { 60, 3, 2, u"5'" },
    { 0, 3, 2, u"0''" },
    { 6, 3, 2, u"6''" },
    { 63.5, 3, 1, u"5'-3 1/2''" },
    { 72.25, 3, 2, u"6'-0 1/4''" },
    { 6, 2, 0, u"0'-6''" },
    { 0, 2, 2, u"0'-0.00''" },
    { 63.5, 2, 1, u"5'-3.5''" },
    // Negative values: the sign in front of the whole value.
    { -1.25, 1, 2, u"-(1 1/4)" },
    { -0.5, 1, 1, u"-(1/2)" },
    { -3, 1, 2, u"-3" },
    { -0.001, 1, 2, u"" },
    { -14, 3, 2, u"-(1'-2'')" },
    { -6, 3, 2, u"-6''" },
    { -60, 3, 2, u"-5'" },
    { -63.5, 3, 1, u"-(5'-3 1/2'')" },
    { -14, 2, 1, u"-(1'-2.0'')" },
};

TEST(UnitTextTest, FormatsWriteTheFourForms)
{
    for (const auto& row : kFormats) {
        SCOPED_TRACE(std::to_string(row.value) + " format " + std::to_string(row.format) + "/"
            + std::to_string(row.precision));
        // Starting from "old" shows that rows expecting empty text really clear the output.
        CString out(u"old");
        EXPECT_TRUE(formatUnitValue(out, row.value, static_cast<enUnitFormat>(row.format), row.precision));
        EXPECT_EQ(out, row.text);
    }
    CString untouched(u"old");
    // An unknown format still reports success but leaves the text alone, so the return value does
    // not tell whether anything was written.
    EXPECT_TRUE(formatUnitValue(untouched, 2.5, static_cast<enUnitFormat>(4), 2));
    EXPECT_EQ(untouched, u"old");
}

// What a format writes, the reader reads back, negative values included.
TEST(UnitTextTest, FormattedValuesReadBackInEveryFormat)
{
    // Each value is a multiple of a quarter, which two decimals and a precision of 2 in fractions
    // both hold exactly. That is why the comparison below can ask for the same number.
    const double values[] = { 1.25, -1.25, 0.5, -0.5, 3, -3, 14, -14, 63.5, -63.5, 60, -60, -6, 0.25, -0.75 };
    for (int format = 0; format <= 3; ++format) {
        for (double value : values) {
            SCOPED_TRACE(std::to_string(value) + " format " + std::to_string(format));
            CString text;
            formatUnitValue(text, value, static_cast<enUnitFormat>(format), 2);
            double back = 0;
            // A refused text ends the test at once, as there is no value to compare. An example of
            // the path: -63.5 in format 3 is written as "-(5'-3 1/2'')" and read as -(60 + 3.5).
            ASSERT_TRUE(evaluateUnitExpression(back, text, usLaengeGebaeude(), nullptr, false)) << dzt::toUtf8(text.view());
            EXPECT_DOUBLE_EQ(back, value) << dzt::toUtf8(text.view());
        }
    }
}

TEST(UnitTextTest, StoredTextsAndInput)
{
    Variables variables;
    variables.values[u"H05"] = 2.5;
    dzt::services().formulas = &variables;
    dorUnitSetting* lengths = usLaengeGebaeude();
    dorUnitSetting* heights = usHoeheGebaeude();
    lengths->displayUnit = UNIT_CM;
    lengths->displayPrecision = 1;

    CString stored;
    // Input is read in the display unit and stored in the base unit with eight decimals: 250 cm
    // become 2.50000000 m. The next text is 1.5 + 0.5 = 2 cm, hence 0.02000000.
    EXPECT_TRUE(convertUnitInputText(stored, u"250", lengths, nullptr));
    EXPECT_EQ(stored, u"2.50000000");
    EXPECT_TRUE(convertUnitInputText(stored, u"1 1/2+0,5", lengths, nullptr));
    EXPECT_EQ(stored, u"0.02000000");
    stored = u"kept";
    // A refused input must leave the stored text as it was.
    EXPECT_FALSE(convertUnitInputText(stored, u"4/0", lengths, nullptr));
    EXPECT_EQ(stored, u"kept");
    EXPECT_FALSE(convertUnitInputText(stored, u"2", nullptr, nullptr));
    // A lone name is stored as its rewritten code, not as its value, so the stored text keeps
    // following the variable.
    EXPECT_TRUE(convertUnitInputText(stored, u" h5", heights, nullptr));
    EXPECT_EQ(stored, u"H05");
    // An evaluator that refuses a text does not hand it to the callback.
    Evaluator evaluator;
    EXPECT_FALSE(convertUnitInputText(stored, u"h5 h", heights, &evaluator));
    EXPECT_TRUE(convertUnitInputText(stored, u"x", heights, &evaluator));
    EXPECT_EQ(stored, u"X");

    EXPECT_EQ(std::u16string(formatStoredUnitText(u"2.5", lengths, nullptr, true)), u"250.0");
    // The last argument decides about names: true shows the code, false its value in the display
    // unit.
    EXPECT_EQ(std::u16string(formatStoredUnitText(u"H05", heights, nullptr, true)), u"H05");
    EXPECT_EQ(std::u16string(formatStoredUnitText(u"H05", heights, nullptr, false)), u"2.50");
    EXPECT_EQ(std::u16string(formatStoredUnitText(u"abc", lengths, nullptr, true)), u"");
    EXPECT_EQ(std::u16string(formatStoredUnitText(u"2.5", nullptr, nullptr, true)), u"");
    EXPECT_EQ(std::u16string(formatUnitSettingValue(2.5, lengths)), u"250.0");
    EXPECT_EQ(std::u16string(formatUnitSettingValue(2.5, nullptr)), u"");

    // The result stays in the base unit, 2.5 m, although the setting displays centimetres.
    EXPECT_EQ(evaluateStoredUnitText(u"2.5", lengths, nullptr), 2.5);
    EXPECT_EQ(evaluateStoredUnitText(u"", lengths, nullptr), 0.0);
    EXPECT_EQ(evaluateStoredUnitText(u"H05", heights, nullptr), 2.5);
    EXPECT_EQ(evaluateStoredUnitText(u"x", heights, &evaluator), 2.0);
    // Regression: a text that is neither a name nor an expression gave a partial result.
    EXPECT_EQ(evaluateStoredUnitText(u"2+abc", lengths, nullptr), 0.0);
    // H99 has the form of a height code, but the project has no such variable, so the result is 0.
    EXPECT_EQ(evaluateStoredUnitText(u"H99", heights, nullptr), 0.0);

    CString text(u" h5");
    // Besides the verdict the call rewrites the caller's text in place.
    EXPECT_TRUE(isAcceptedUnitText(text, heights, nullptr));
    EXPECT_EQ(text, u"H05");
    // Without a setting the answer is no, even when an evaluator is given.
    EXPECT_FALSE(isAcceptedUnitText(text, nullptr, &evaluator));
    text = u"x";
    EXPECT_TRUE(isAcceptedUnitText(text, lengths, &evaluator));
    // H05 exists in the project, but the length setting has no callback and no evaluator is
    // passed, so nobody can accept the name.
    EXPECT_FALSE(isAcceptedUnitText(text = u"h5", lengths, nullptr));
}

TEST(UnitTextTest, SettingTextIsReadInTheDisplayUnit)
{
    dorUnitSetting* material = usMaterialLaengen();
    material->displayUnit = UNIT_CM;
    double out = 7;
    EXPECT_TRUE(parseUnitSettingText(out, u"2,5", material));
    // This setting has millimetres as its base unit, so 2.5 cm arrive as 25.
    EXPECT_DOUBLE_EQ(out, 25);
    EXPECT_FALSE(parseUnitSettingText(out, u"2;5", material));
    // A refused text keeps the previous result, unlike evaluateUnitExpression, which sets its
    // output to zero.
    EXPECT_DOUBLE_EQ(out, 25);
    EXPECT_FALSE(parseUnitSettingText(out, u"2", nullptr));
    dorUnitSetting* inches = usLaengeGebaeude();
    inches->displayUnit = UNIT_IN;
    EXPECT_TRUE(parseUnitSettingText(out, u"5'-3", inches));
    // The 63 inches are converted to the base unit, metres: 63 * 0.0254 = 1.6002.
    EXPECT_DOUBLE_EQ(out, 63 * 0.0254);
}

// A ring answer stays valid for 99 more calls of its operation; the 101st call reuses its slot.
TEST(UnitTextTest, RingTextsLastOneHundredCalls)
{
    LPCTSTR first = formatUnitSettingValue(1.0, usLaengeGebaeude());
    // With the first call these make one hundred answers of formatUnitSettingValue, which fills
    // its ring. The other function is called in between to show that its answers do not use up
    // slots of this one.
    for (int i = 0; i < 99; ++i) {
        formatUnitSettingValue(2.0, usLaengeGebaeude());
        formatStoredUnitText(u"3", usLaengeGebaeude(), nullptr, false);
    }
    EXPECT_EQ(std::u16string(first), u"1.00");
    // Both sides are pointers, so this compares addresses: the slot itself is reused, and the text
    // behind the old pointer changes with it.
    EXPECT_EQ(formatUnitSettingValue(4.0, usLaengeGebaeude()), first);
    EXPECT_EQ(std::u16string(first), u"4.00");
}

// Number text under a decimal-comma locale: written with the point, read with point and comma.
TEST(UnitTextTest, NumberTextIgnoresTheUsersLocale)
{
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because the string that setlocale returns may be overwritten by the next
    // call.
    const std::string saved = before ? before : "C";
    // Two spellings of the locale name are tried. When both fail the locale is unchanged, so
    // skipping needs no restoring.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE"))
        GTEST_SKIP() << "no German locale";
    CString out;
    formatUnitValue(out, 2.5, UF_DECIMAL, 2);
    EXPECT_EQ(out, u"2.50");
    formatUnitValue(out, 63.5, UF_FEET_INCH_DECIMAL, 1);
    EXPECT_EQ(out, u"5'-3.5''");
    double value = 0;
    EXPECT_TRUE(evaluateUnitExpression(value, u"2,5+0.25", usLaengeGebaeude(), nullptr, false));
    EXPECT_EQ(value, 2.75);
    CString stored;
    EXPECT_TRUE(convertUnitInputText(stored, u"1,5", usLaengeGebaeude(), nullptr));
    EXPECT_EQ(stored, u"1.50000000");
    // The locale belongs to the whole process, so it is put back for later tests. The checks above
    // are EXPECTs, which carry on after a failure, so this line is still reached.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

} // namespace
