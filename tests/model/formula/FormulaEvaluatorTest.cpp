// The formula evaluator: results and error texts of the Parts' examples,
// normalised texts over variable tables, the checks with their messages,
// the resolver, suppression and the decimals stack.

#include "base/host/CAusgabeEintrag.h"
#include "base/host/OutputPane.h"
#include "base/services/ServiceRecord.h"
#include "model/formula/EvaluatorServices.h"
#include "model/formula/FormulaEvaluator.h"
#include "platform/core/Format.h"
#include "platform/core/Utf.h"
#include "tests/testkit/OutputPaneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// A variable table of the test's own: variable n holds the value.
struct Table final : dzt::FormulaVariableTable {
    // A number missing here makes getVariableValue return false and leave the caller's value
    // untouched.
    std::map<int, double> values;
    bool getVariableValue(double& value, int n) override
    {
        auto it = values.find(n);
        if (it == values.end())
            return false;
        value = it->second;
        return true;
    }
};

// The evaluator's services over a folder of the test's tables (none: no folder).
struct Tables final : dzt::formula::EvaluatorServices {
    std::map<char16_t, Table> tables;
    // Can be switched off while the tables stay filled, to show that the evaluator asks for the
    // folder as well as for a table.
    bool folder = true;
    bool hasVariableFolder() override { return folder; }
    // Matches the letter exactly, with no change of case. The pointer leads into the map, which
    // keeps the ownership; an unknown letter gives null.
    dzt::FormulaVariableTable* findVariableTable(TCHAR letter) override
    {
        auto it = tables.find(letter);
        return it == tables.end() ? nullptr : &it->second;
    }
};

// Sends the output pane's entries to a recording pane, so tests can read the error texts the
// evaluator shows. Reading them empties the record, so each check sees only what came after the
// previous one.
class FormulaEvaluatorTest : public testing::Test {
protected:
    void SetUp() override { dzt::host::setOutputPaneWindow(m_pane.window()); }

    // The texts of the error entries shown since the last call.
    std::vector<std::u16string> shownErrors()
    {
        // The texts are copied out first, because clearing the entries below would end the strings
        // the views refer to.
        std::vector<std::u16string> texts;
        for (const auto& entry : m_pane.entries)
            texts.emplace_back(entry->text.view());
        m_pane.entries.clear();
        return texts;
    }

    // True when the errors shown since the last call hold these texts, in this order.
    ::testing::AssertionResult shows(std::vector<std::u16string_view> texts)
    {
        auto errors = shownErrors();
        // Comparing the counts first keeps errors[i] in range. Each expected text need only be
        // contained in the entry, not equal to it.
        bool same = errors.size() == texts.size();
        for (std::size_t i = 0; same && i < texts.size(); ++i)
            same = errors[i].find(texts[i]) != std::u16string::npos;
        if (same)
            return ::testing::AssertionSuccess();
        std::string all;
        for (const auto& e : errors)
            all += "[" + dzt::toUtf8(e) + "] ";
        return ::testing::AssertionFailure() << "shown: " << all;
    }
    ::testing::AssertionResult showsOnly(std::u16string_view text) { return shows({ text }); }

    dzt::test::RecordingPane m_pane;
};

// A formula that must succeed, with the value it leaves behind.
struct ResultCase {
    const char16_t* text;
    double value;
};

// A missing right operand counts as 1: "2+" gives 3, "2*" gives 2 and "2-" gives 1. A second
// decimal point ends the number, so "1.2.3" is 1.2. A negative operand after an operator needs
// brackets, as in "2*(-3)". The last row has 29 digits, the longest number accepted.
const ResultCase kResults[] = {
    { u"2+3*4", 14 },
    { u"(2+3)*4", 20 },
    { u"-3*2", -6 },
    { u"2*(-3)", -6 },
    { u"10/4", 2.5 },
    { u"1,5", 1.5 },
    { u"1.5e+2", 150 },
    { u"2.5e-1", 0.25 },
    { u" 7 ", 7 },
    { u"2+", 3 },
    { u"2*", 2 },
    { u"2-", 1 },
    { u"+(4)", 4 },
    { u",5", 0.5 },
    { u"1.2.3", 1.2 },
    { u"12345678901234567890123456789", 12345678901234567890123456789.0 },
};

TEST_F(FormulaEvaluatorTest, Results)
{
    for (const auto& row : kResults) {
        SCOPED_TRACE(dzt::toUtf8(row.text));
        // A copy that can be written to is needed, since the evaluator edits the text in place.
        std::u16string buffer(row.text);
        EXPECT_TRUE(evaluateFormula(buffer.data()));
        EXPECT_DOUBLE_EQ(dzt::formula::formulaValue(), row.value);
    }
    EXPECT_EQ(takeFormulaErrorCount(), 0);
    // The comma is replaced in the text itself.
    std::u16string buffer(u"1,5");
    evaluateFormula(buffer.data());
    EXPECT_EQ(buffer, u"1.5");
    // The empty marker of unit values.
    std::u16string marker(u"-1.#INF");
    // Alone this text is a valid negative infinity; as part of a sum it is an error, as kErrors
    // shows with "-1.#INF+1".
    EXPECT_TRUE(evaluateFormula(marker.data()));
    EXPECT_EQ(dzt::formula::formulaValue(), -std::numeric_limits<double>::infinity());
    std::u16string empty;
    EXPECT_FALSE(evaluateFormula(empty.data()));
    // An empty text fails, yet it also resets the value, which was infinite a moment ago.
    EXPECT_EQ(dzt::formula::formulaValue(), 0);
    EXPECT_FALSE(evaluateFormula(nullptr));
}

struct ErrorCase {
    const char16_t* text;
    const char16_t* shown; // the one error text shown; null: none
};

// Each text raises exactly one error. "1e2" fails because an exponent needs its sign, and "2*-3"
// because the negative operand has no brackets. In "1e+200*1e+200" both factors are finite but the
// product exceeds the largest double, about 1.8e+308. The last two rows hold a number of 30
// digits, one more than the limit.
const ErrorCase kErrors[] = {
    { u"2/0", u"Division durch 0" },
    { u"(2", u"Klammer nicht geschlossen" },
    { u"2)", u"Syntaxfehler" },
    { u"2;3", u"Syntaxfehler" },
    { u"2\n3", u"Syntaxfehler" },
    { u"2#", u"Ungültiges Zeichen" },
    { u"1e2", u"Ungültiges Zeichen" },
    { u"-", u"Syntaxfehler" },
    { u"--3", u"Syntaxfehler" },
    // An operator right after an operator.
    { u"2*-3", u"Syntaxfehler" },
    { u"2--3", u"Syntaxfehler" },
    { u"2*+3", u"Syntaxfehler" },
    { u"2+*3", u"Syntaxfehler" },
    // Regression: results that are not finite were answered.
    { u"1e+400", u"Syntaxfehler" },
    { u"1e+200*1e+200", u"Syntaxfehler" },
    { u"-1.#INF+1", u"Syntaxfehler" },
    // Regression: numbers and identifiers beyond their limits were cut.
    { u"123456789012345678901234567890", u"Syntaxfehler" },
    { u"2+123456789012345678901234567890", u"Syntaxfehler" },
};

TEST_F(FormulaEvaluatorTest, ErrorTexts)
{
    for (const auto& row : kErrors) {
        SCOPED_TRACE(dzt::toUtf8(row.text));
        std::u16string buffer(row.text);
        EXPECT_FALSE(evaluateFormula(buffer.data()));
        EXPECT_TRUE(showsOnly(row.shown));
        // Taking the count also resets it, so every row starts from zero.
        EXPECT_EQ(takeFormulaErrorCount(), 1);
    }
    // An identifier nobody knows, where an operand belongs.
    std::u16string name(u"H01");
    EXPECT_FALSE(evaluateFormula(name.data()));
    // Two errors from one cause: the name is rejected first, and then the operand is missing.
    EXPECT_TRUE(shows({ u"Ungültiges Zeichen", u"Syntaxfehler" }));
    // Longer than an identifier may be. It is refused with a single error, not the two an unknown
    // short name gives.
    const std::u16string longName(260, u'A');
    std::u16string buffer = longName;
    EXPECT_FALSE(evaluateFormula(buffer.data()));
    EXPECT_TRUE(showsOnly(u"Syntaxfehler"));
    // The brackets balance, yet nesting this deep must end in an ordinary error. Which text is
    // shown is left open.
    const std::u16string deep = std::u16string(100000, u'(') + u"1" + std::u16string(100000, u')');
    buffer = deep;
    EXPECT_FALSE(evaluateFormula(buffer.data()));
    EXPECT_FALSE(shownErrors().empty());
    // Nothing reported for an empty text.
    EXPECT_EQ(formulaToDouble(CString()), 0);
    EXPECT_TRUE(shownErrors().empty());
}

TEST_F(FormulaEvaluatorTest, VariablesOfTheProjectsTables)
{
    Tables tables;
    tables.tables[u'H'].values = { { 1, 2.75 }, { 12, 3.0 } };
    tables.tables[u'D'].values = { { 2, 0.2 } };
    // The services keep only the address of this local object, so it must outlive the evaluations
    // below.
    dzt::services().formulas = &tables;

    // The check rewrites the text: the name is raised to upper case and padded to two digits, the
    // number gets two decimals and the operator blanks around it. With H01 at 2.75 the rewritten
    // formula yields 4.75.
    CString text(u"h1+2");
    EXPECT_TRUE(checkVariableFormula(text, u'H'));
    EXPECT_EQ(text, u"H01 + 2.00");
    EXPECT_DOUBLE_EQ(formulaToDouble(text), 4.75);
    text = u"H12*2";
    EXPECT_DOUBLE_EQ(formulaToDouble(text), 6);
    // A plain zero is valid but is stored as an empty text, which is valid in turn.
    text = u"0";
    EXPECT_TRUE(checkVariableFormula(text, u'H'));
    EXPECT_EQ(text, u"");
    text = u"";
    EXPECT_TRUE(checkVariableFormula(text, u'H'));
    EXPECT_TRUE(shownErrors().empty());

    text = u"H01+D02";
    EXPECT_FALSE(checkVariableFormula(text, u'H'));
    EXPECT_TRUE(showsOnly(u"Variablen dürfen nicht gemischt verwendet werden."));
    // A refused formula keeps its text exactly as entered.
    EXPECT_EQ(text, u"H01+D02");
    text = u"D02";
    EXPECT_FALSE(checkVariableFormula(text, u'H'));
    EXPECT_TRUE(showsOnly(u"Hier sind nur Variablen Hxx erlaubt."));
    // With 0 as the letter no variable is accepted, and the refusal shows no message.
    EXPECT_FALSE(checkVariableFormula(text, 0));
    EXPECT_TRUE(shownErrors().empty());
    // The permitted letter may be given in lower case.
    EXPECT_TRUE(checkVariableFormula(text, u'd'));
    EXPECT_EQ(text, u"D02");

    // No table exists for X, so the message names the variable in its padded form and a syntax
    // error follows. In the next case the H table exists but lacks number 5, which gives one
    // message only.
    text = u"X1";
    EXPECT_EQ(formulaToDouble(text), 0);
    EXPECT_TRUE(shows({ u"Variable <X01> ist nicht vorhanden", u"Syntaxfehler" }));
    text = u"H5";
    EXPECT_EQ(formulaToDouble(text), 0);
    EXPECT_TRUE(showsOnly(u"Variable ist nicht vorhanden."));
    // A letter without digits is no variable, even though its table exists.
    text = u"2*H";
    EXPECT_EQ(formulaToDouble(text), 0);
    EXPECT_TRUE(shows({ u"Ungültiges Zeichen", u"Syntaxfehler" }));
    // Without a folder H01 is just an unknown name, although its table still holds a value.
    tables.folder = false;
    text = u"2+H01";
    EXPECT_EQ(formulaToDouble(text), 0);
    EXPECT_TRUE(shows({ u"Ungültiges Zeichen", u"Syntaxfehler" }));
}

TEST_F(FormulaEvaluatorTest, IntegerFormulas)
{
    Tables tables;
    tables.tables[u'H'].values = { { 1, 2.75 } };
    dzt::services().formulas = &tables;
    EXPECT_EQ(formulaToInt(u"2.9"), 2);
    // The fraction is cut towards zero, so -2.9 gives -2 and not -3.
    EXPECT_EQ(formulaToInt(u"-2.9"), -2);
    EXPECT_EQ(formulaToInt(u"2/0"), 0);
    // Discards the message of the division, so the next check sees the range message alone.
    shownErrors();
    // Regression: results beyond the int range wrapped.
    EXPECT_EQ(formulaToInt(u"3e+9"), 0);
    EXPECT_TRUE(showsOnly(u"Bitte Zahl in Bereich <-2147483648...2147483647> eingeben."));

    CString text(u"2.9");
    EXPECT_TRUE(checkVariableIntFormula(text, 0));
    EXPECT_EQ(text, u"2");
    // Zero stays "0" here, unlike in checkVariableFormula, which empties the text.
    text = u"0";
    EXPECT_TRUE(checkVariableIntFormula(text, 0));
    EXPECT_EQ(text, u"0");
    // Only a plain number is turned into an integer text. A formula with a variable stays a
    // formula, in the usual form with two decimals.
    text = u"h1*2";
    EXPECT_TRUE(checkVariableIntFormula(text, u'H'));
    EXPECT_EQ(text, u"H01 * 2.00");
    // An empty text is refused here, although checkVariableFormula accepts it.
    text = u"";
    EXPECT_FALSE(checkVariableIntFormula(text, 0));
    text = u"-3e+9";
    EXPECT_FALSE(checkVariableIntFormula(text, 0));
    EXPECT_EQ(text, u"-3e+9");
    shownErrors();

    // Both bounds belong to the range: 11 fails against 1...10, while 10 passes.
    text = u"11";
    EXPECT_FALSE(checkIntFormulaRange(text, 0, 1, 10));
    EXPECT_TRUE(showsOnly(u"Bitte Zahl in Bereich <1...10> eingeben."));
    text = u"10";
    EXPECT_TRUE(checkIntFormulaRange(text, 0, 1, 10));
}

TEST_F(FormulaEvaluatorTest, RangeChecksRoundToSixDecimals)
{
    CString text(u"5");
    EXPECT_TRUE(checkFormulaRange(text, 0, 1.0f, 10.0f));
    EXPECT_EQ(text, u"5.00");
    // Seven decimals keep the seventh place visible in the text. For the comparison 10.0000001 is
    // rounded to 10.000000 and passes, but the text keeps all its digits; 10.000001 survives the
    // rounding and exceeds 10.
    pushFormulaDecimals(7);
    text = u"10.0000001";
    EXPECT_TRUE(checkFormulaRange(text, 0, 1.0f, 10.0f));
    EXPECT_EQ(text, u"10.0000001");
    text = u"10.000001";
    EXPECT_FALSE(checkFormulaRange(text, 0, 1.0f, 10.0f));
    shownErrors();
    popFormulaDecimals();
    text = u"11";
    EXPECT_FALSE(checkFormulaRange(text, 0, 1.0f, 10.0f));
    EXPECT_TRUE(showsOnly(u"Bitte Zahl in Bereich < 1.00...10.00> eingeben."));
    // The lower bound itself is allowed, and the accepted zero becomes an empty text as in
    // checkVariableFormula.
    text = u"0";
    EXPECT_TRUE(checkFormulaRange(text, 0, 0.0f, 1.0f));
    EXPECT_EQ(text, u"");
    // A failed formula yields 0 elsewhere, which would lie within 0...1, so the check has to go by
    // the failure and not by the value.
    text = u"2/0";
    EXPECT_FALSE(checkFormulaRange(text, 0, 0.0f, 1.0f));
}

// The resolver is asked first for every identifier; a cursor it moves off the text goes back.
bool resolveAbc(LPCTSTR name, LPTSTR* cursor, double* value)
{
    // Names arrive in upper case: the tests enter "abc" and this comparison still matches.
    if (std::u16string_view(name) == u"ABC") {
        *value = 5;
        return true;
    }
    // The null cursor must not stick. In "off+2" the evaluator has to resume after the name, which
    // gives 1 + 2 = 3.
    if (std::u16string_view(name) == u"OFF") {
        *cursor = nullptr;
        *value = 1;
        return true;
    }
    if (std::u16string_view(name) == u"AGAIN") {
        // A second evaluation from inside the first is refused.
        std::u16string inner(u"1+1");
        *value = evaluateFormula(inner.data()) ? 100 : -100;
        return true;
    }
    // False hands the name back to the evaluator, which then treats it like any other identifier.
    return false;
}

TEST_F(FormulaEvaluatorTest, TheResolverComesFirst)
{
    setFormulaVariableResolver(&resolveAbc);
    EXPECT_EQ(formulaTextToDouble(u"abc*2"), 10);
    EXPECT_EQ(formulaTextToDouble(u"off+2"), 3);
    // The result -100 proves that the inner evaluation was refused while the outer one still
    // finished with the resolver's value.
    EXPECT_EQ(formulaTextToDouble(u"again"), -100);
    EXPECT_EQ(formulaTextToDouble(u"other"), 0);
    EXPECT_TRUE(shows({ u"Ungültiges Zeichen", u"Syntaxfehler" }));
    // The resolver is shared state that outlasts the test, so it is taken out again; "abc" is then
    // unknown and yields 0.
    setFormulaVariableResolver(nullptr);
    EXPECT_EQ(formulaTextToDouble(u"abc"), 0);
}

TEST_F(FormulaEvaluatorTest, SuppressedErrorsAreCountedButNotShown)
{
    // Drops any count left from before, since the total of 3 below must come from this test alone.
    takeFormulaErrorCount();
    suppressFormulaErrors(true);
    // Suppression nests: after two calls with true, a single false leaves it active, so the error
    // of "(2" is still hidden.
    suppressFormulaErrors(true);
    EXPECT_EQ(formulaTextToDouble(u"2/0"), 0);
    suppressFormulaErrors(false);
    EXPECT_EQ(formulaTextToDouble(u"(2"), 0);
    EXPECT_TRUE(shownErrors().empty());
    suppressFormulaErrors(false);
    // One call more than needed; the next error must still be shown.
    suppressFormulaErrors(false);
    EXPECT_EQ(formulaTextToDouble(u"2#"), 0);
    EXPECT_TRUE(showsOnly(u"Ungültiges Zeichen"));
    // Counts "2/0", "(2" and "2#", the two hidden errors included.
    EXPECT_EQ(takeFormulaErrorCount(), 3);
    EXPECT_EQ(takeFormulaErrorCount(), 0);
    // Codes are counted even when they are unusual, such as -1. Only the text shown last, that of
    // code 11, is checked.
    reportFormulaErrorCode(12);
    reportFormulaErrorCode(-1);
    reportFormulaErrorCode(11);
    EXPECT_EQ(takeFormulaErrorCount(), 3);
    const auto shown = shownErrors();
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown.back().find(u"Zusatzlastvariable ist nicht vorhanden."), std::u16string::npos);
}

TEST_F(FormulaEvaluatorTest, DecimalsStackAndTheNormalisedNumbers)
{
    CString text(u"1.5");
    // Makes 3 the current number of decimals and keeps the former one for the matching pop.
    pushFormulaDecimals(3);
    EXPECT_TRUE(checkVariableFormula(text, 0));
    EXPECT_EQ(text, u"1.500");
    // After these pushes 9 is current. Seven values were put aside in all, and the two oldest, the
    // 3 and the starting value, no longer fit.
    for (int d = 4; d <= 9; ++d)
        pushFormulaDecimals(d);
    // Five earlier values are kept: 8, 7, 6, 5, 4; the oldest drop out.
    const int expected[] = { 8, 7, 6, 5, 4, 4, 4 };
    // The first five pops bring back 8 down to 4. The last two find nothing kept and leave the 4
    // in force.
    for (int want : expected) {
        popFormulaDecimals();
        text = u"1";
        checkVariableFormula(text, 0);
        // The text is "1", a point and the decimals, so its length is the number of decimals plus
        // 2.
        EXPECT_EQ(static_cast<int>(text.GetLength()), want + 2) << dzt::toUtf8(text.view());
    }
    // A normalised number is one unit in the last place up, unless its low half is all zeros.
    pushFormulaDecimals(20);
    text = u"0.1";
    EXPECT_TRUE(checkVariableFormula(text, 0));
    // Neighbouring doubles near 0.1 lie about 1.4e-17 apart, so the step shows at 20 decimals and
    // would vanish at two. The value 2 has an all-zero low half and stays exact.
    EXPECT_EQ(text, CString(dzt::formatW(u"%.20f", std::nextafter(0.1, 1.0))));
    text = u"2";
    EXPECT_TRUE(checkVariableFormula(text, 0));
    EXPECT_EQ(text, u"2.00000000000000000000");
}

// The codec's number fields and the element check meet the evaluator through the services.
TEST_F(FormulaEvaluatorTest, ServicesGroupAnswersForTheEvaluator)
{
    dzt::formula::EvaluatorServices services;
    // Stops here on null, because the next lines call through the pointer.
    ASSERT_NE(services.numberEvaluator(), nullptr);
    EXPECT_EQ(services.numberEvaluator()->evaluate(u"-2,5"), -2.5);
    EXPECT_EQ(services.numberEvaluator()->evaluate(u"2.5e+06"), 2.5e6);
    takeFormulaErrorCount();
    formulaTextToDouble(u"2/0");
    // Adds to the evaluator's own counter: one error from "2/0" plus these 2 makes 3, and taking
    // the count resets it for both.
    services.addFormulaErrors(2);
    EXPECT_EQ(services.takeFormulaErrorCount(), 3);
    EXPECT_EQ(services.takeFormulaErrorCount(), 0);
    CString text(u"2*3");
    EXPECT_TRUE(services.checkVariableFormula(text, 0));
    EXPECT_EQ(text, u"2.00 * 3.00");
    EXPECT_EQ(services.formulaToDouble(u"2*3"), 6);
    double value = 0;
    // These services have no variable folder by default, so a lookup by code fails.
    EXPECT_FALSE(services.getVariableByCode(value, u"H01"));
    EXPECT_FALSE(services.hasVariableFolder());
}

} // namespace

namespace {

// Comparing bits is stricter than ==: it tells -0 from 0 and lets a NaN equal itself. Copying the
// bytes avoids reading a double through a pointer to another type.
std::uint64_t bitsOf(double v)
{
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// A plain number's value, taken without the evaluator's copy and tokens, must be
// the evaluator's to the last bit, with the same errors and state behind it.
::testing::AssertionResult sameAsEvaluator(const std::u16string& text)
{
    // Evaluates the text in three ways: in full on a copy, through the quick text reader and
    // through the view reader. The value and the error count are shared, so both are fetched right
    // after each step, before the next overwrites them. The count must be zero on entry, or
    // earlier errors would be charged to the first step.
    std::u16string buffer(text);
    const bool ok = evaluateFormula(buffer.data());
    const double full = dzt::formula::formulaValue();
    const int fullErrors = takeFormulaErrorCount();
    const double quick = formulaTextToDouble(text.c_str());
    const double quickState = dzt::formula::formulaValue();
    const int quickErrors = takeFormulaErrorCount();
    const double viewed = dzt::formula::formulaViewToDouble(text);
    const int viewErrors = takeFormulaErrorCount();
    // The readers return 0 for a failed text, whereas the stored value is compared with what the
    // full evaluation left, whether it succeeded or not.
    const double expected = ok ? full : 0;
    if (bitsOf(quick) == bitsOf(expected) && bitsOf(viewed) == bitsOf(expected) && bitsOf(quickState) == bitsOf(full)
        && quickErrors == fullErrors && viewErrors == fullErrors)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "'" << dzt::toUtf8(text) << "': evaluator " << ok << " "
                                         << dzt::toUtf8(dzt::formatW(u"%.17g", full)) << " (" << fullErrors
                                         << " errors), quick " << dzt::toUtf8(dzt::formatW(u"%.17g", quick)) << " / "
                                         << dzt::toUtf8(dzt::formatW(u"%.17g", viewed)) << " (" << quickErrors
                                         << " errors)";
}

// Numbers a digit-by-digit or whole-text reading gets wrong, the evaluator's
// limits (29 characters, finite results) and texts that only look like numbers.
const char16_t* const kNumberTexts[] = {
    u"0", u"-0", u"+0", u"0.1", u"0,1", u".5", u",5", u"-.5", u"5.", u"5,", u"1.2.3", u"1,2,3", u"1.2,3",
    u"9007199254740993", u"9007199254740993.0000000001", u"0.1000000000000000055511151231257827",
    u"2.2250738585072011e-308", u"2.2250738585072012e-308", u"4.9406564584124654e-324", u"2.4703282292062327e-324",
    u"2.4703282292062328e-324", u"1.7976931348623157e+308", u"1.7976931348623158e+308", u"1.7976931348623159e+308",
    u"1e+400", u"-1e+400", u"1e-400", u"1e+", u"1e-", u"1e+-5", u"1e5", u"1E+5", u"1.5e+06", u"2.5e-05", u"-2,5e+3",
    u"12345678901234567890123456789", u"123456789012345678901234567890", u"1234567890123456789012345678e+", u"0.3",
    u"123456.789e+3", u" 7 ", u"\t-7\f", u"- 7", u"--7", u"+-7", u"-+7", u"7 8", u"7-", u"7*", u"(7)", u"-1.#INF",
    u"1.#INF", u"7\n", u"7;", u"7#", u"", u" ", u"-", u".", u",", u"e+5", u"0x10", u"1/3", u"\u0661",
};

} // namespace

TEST_F(FormulaEvaluatorTest, PlainNumbersAreReadAsTheEvaluatorReadsThem)
{
    // Many of the texts are faulty on purpose. Their errors stay out of the pane but are still
    // counted, which the comparison relies on.
    suppressFormulaErrors(true);
    takeFormulaErrorCount();
    for (const char16_t* text : kNumberTexts)
        EXPECT_TRUE(sameAsEvaluator(text));
    // A NUL ends the text as it ends the evaluator's copy.
    EXPECT_EQ(dzt::formula::formulaViewToDouble(std::u16string_view(u"2.5\0" u"9", 5)), 2.5);
    // The view's end is the text's end: "2.5e+" is a number, "2.5e" a number and a name.
    EXPECT_EQ(dzt::formula::formulaViewToDouble(std::u16string_view(u"2.5e+3", 5)), 2.5);
    EXPECT_EQ(takeFormulaErrorCount(), 0);
    // One character less than above: without its sign the "e" no longer belongs to the number, so
    // the text fails with one error.
    EXPECT_EQ(dzt::formula::formulaViewToDouble(std::u16string_view(u"2.5e+3", 4)), 0);
    EXPECT_EQ(takeFormulaErrorCount(), 1);
    // While an evaluation runs (a resolver asking), no other is taken, plain or not.
    setFormulaVariableResolver([](LPCTSTR, LPTSTR*, double* value) {
        *value = formulaTextToDouble(u"5") + 1;
        return true;
    });
    // The inner call is refused and returns 0, so the resolver answers 0 + 1 = 1; had the 5 been
    // read, this would be 6.
    EXPECT_EQ(formulaTextToDouble(u"X"), 1);
    setFormulaVariableResolver(nullptr);
    suppressFormulaErrors(false);
    EXPECT_TRUE(shownErrors().empty());
}

TEST_F(FormulaEvaluatorTest, RandomNumberTextsAgreeWithTheEvaluator)
{
    suppressFormulaErrors(true);
    takeFormulaErrorCount();
    // The fixed seed yields the same texts in every run, so a failure can be repeated.
    std::mt19937_64 rng(48);
    // Values the codec writes and random bit patterns, in the forms a field holds them.
    for (int i = 0; i < 20000; ++i) {
        double v;
        // Odd rounds take any 64 bits as a double, which reaches tiny and huge values; infinities
        // and NaNs are skipped.
        if (i % 2) {
            const std::uint64_t bits = rng();
            std::memcpy(&v, &bits, sizeof v);
            if (!std::isfinite(v))
                continue;
        } else {
            // Gives thousandths from -1000000 to 1000000. The remainder is made signed before the
            // subtraction, because an unsigned one would wrap for values below 1000000000.
            v = static_cast<double>(static_cast<std::int64_t>(rng() % 2000000001) - 1000000000) / 1000.0;
        }
        const int precision = static_cast<int>(rng() % 18) + 1;
        // The plain %f form of a huge value runs to hundreds of digits, so texts beyond the
        // 29-character limit are compared as well.
        for (const char16_t* form : { u"%.*g", u"%.*e", u"%.*f" }) {
            std::u16string text = dzt::formatW(form, precision, v);
            // Turns the point into a comma in about a quarter of the texts, as both are accepted.
            if (rng() % 4 == 0)
                std::replace(text.begin(), text.end(), u'.', u',');
            ASSERT_TRUE(sameAsEvaluator(text));
        }
    }
    // Texts of the characters a number is made of, in any order.
    const char16_t alphabet[] = u"0123456789012345678901234567890123456789.,e+- \t";
    for (int i = 0; i < 50000; ++i) {
        // Lengths run from 0 to 33, which covers the empty text and both sides of the 29-character
        // limit.
        std::u16string text(rng() % 34, u' ');
        for (char16_t& c : text)
            c = alphabet[rng() % (std::size(alphabet) - 1)];
        // Stops at the first difference, so one mismatch does not bring thousands of messages.
        ASSERT_TRUE(sameAsEvaluator(text));
    }
    suppressFormulaErrors(false);
    EXPECT_TRUE(shownErrors().empty());
}
