// The number and formula exchanges: a decimal comma written back with the
// caret where it was, the standard prompt for what is no number (the member
// kept, the focus on the edit), the six significant digits of loading, the
// disabled double edit, the formula normalised over the project's tables,
// and the whole text read however long; numbers also under a decimal-comma locale.

#include "model/formula/FormulaExchange.h"

#include "base/services/ServiceRecord.h"
#include "model/formula/EvaluatorServices.h"
#include "model/formula/FormulaEvaluator.h"
#include "platform/afx/AfxExtensionModule.h"
#include "platform/core/Utf.h"
#include "tests/testkit/ExchangeDialog.h"

#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <string>

namespace {

constexpr int kEdit = 100;

// Number 1 is the one variable with a value, 1.5. The value is written before the answer is known,
// so a caller has to go by the return value and not by a changed number.
struct Table final : dzt::FormulaVariableTable {
    bool getVariableValue(double& value, int n) override
    {
        value = n * 1.5;
        return n == 1;
    }
};

// The letter H alone has a table. The exchange asks for tables by letter, so any other letter
// finds none.
struct Tables final : dzt::formula::EvaluatorServices {
    Table heights;
    bool hasVariableFolder() override { return true; }
    dzt::FormulaVariableTable* findVariableTable(TCHAR letter) override { return letter == u'H' ? &heights : nullptr; }
};

// Each test types into the edit of a dialog, runs one exchange through save or load, then looks at
// the member, the edit text, the message boxes and the focus. A failed ASSERT in SetUp keeps the
// test body from running without a dialog.
class FormulaExchangeTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dzt::afx::startClassLibrary());
        ASSERT_TRUE(dlg.made());
    }
    // MFC keeps temporary wrappers for window handles until idle processing drops them. No idle
    // loop runs here, so they are dropped by hand after each test.
    void TearDown() override { CWnd::DeleteTempMap(); }
    // The positions come back through the two pointers as full DWORDs; the return value of
    // EM_GETSEL has just 16 bits for each.
    std::pair<DWORD, DWORD> selection()
    {
        DWORD start = 0, end = 0;
        SendMessage(dlg.edit(kEdit), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return { start, end };
    }
    dzt::test::ExchangeDialog dlg { kEdit };
};

// Switches the number locale for one scope and puts the old one back in the destructor, so a test
// that leaves early through an ASSERT does not change the locale of the next one.
class DecimalCommaLocale {
public:
    DecimalCommaLocale()
        : m_saved(std::setlocale(LC_NUMERIC, nullptr))
    {
        // If the locale is not installed, setlocale returns null and changes nothing; the
        // expectations are the same in both cases.
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    }
    ~DecimalCommaLocale() { std::setlocale(LC_NUMERIC, m_saved.c_str()); }

private:
    // A copy, because a later setlocale call may overwrite the string that the first one returned.
    std::string m_saved;
};

TEST_F(FormulaExchangeTest, FloatEditsTakeNumbersAndShowThemAgain)
{
    DecimalCommaLocale locale;
    struct Row {
        const char16_t* typed;
        bool valid;
        // For a refused text this is 7, the value the member starts with.
        float stored;
        const char16_t* shown; // the edit afterwards
    };
    // In "1,5,5" the first comma becomes a point before the text is refused, so the edit keeps
    // "1.5,5". A lone "." counts as 0, while "-0" and the empty text are refused. 1e39 lies above
    // the largest float, about 3.4e38.
    const Row rows[] = { { u"1,5", true, 1.5f, u"1.5" }, { u"abc", false, 7, u"abc" }, { u"0", true, 0, u"0" },
        { u".", true, 0, u"0" }, { u"5x", false, 7, u"5x" }, { u"  2.50\t", true, 2.5f, u"2.5" },
        { u"-0", false, 7, u"-0" }, { u"1e3", true, 1000, u"1000" }, { u"1,5,5", false, 7, u"1.5,5" },
        { u"inf", false, 7, u"inf" }, { u"1e39", false, 7, u"1e39" }, { u"", false, 7, u"" },
        { u"0.1234567", true, 0.1234567f, u"0.123457" } };
    for (const Row& row : rows) {
        SCOPED_TRACE(dzt::toUtf8(row.typed));
        // No accepted row stores 7, so a member that is still 7 shows it was not written.
        float member = 7;
        dlg.type(kEdit, row.typed);
        EXPECT_EQ(dlg.save([&](CDataExchange* p) { DDX_FloatText(p, kEdit, member); }), row.valid);
        EXPECT_FLOAT_EQ(member, row.stored);
        EXPECT_EQ(dlg.text(kEdit), row.shown);
        if (row.valid) {
            EXPECT_TRUE(dlg.boxes().empty());
            continue;
        }
        // One box for each refused row: the list has to start over with each save and not pile up.
        ASSERT_EQ(dlg.boxes().size(), 1u);
        EXPECT_EQ(dlg.boxes()[0], u"Bitte geben Sie eine Zahl ein.");
        EXPECT_EQ(GetFocus(), dlg.edit(kEdit));
        // Takes the focus off the edit again. Otherwise the next refused row would pass its focus
        // check with the focus left by this one.
        SetFocus(dlg.m_hWnd);
    }
    float big = 1234567;
    ASSERT_TRUE(dlg.load([&](CDataExchange* p) { DDX_FloatText(p, kEdit, big); }));
    EXPECT_EQ(dlg.text(kEdit), u"1.23457e+06");
}

TEST_F(FormulaExchangeTest, TheCorrectedCommaKeepsTheCaret)
{
    float member = 0;
    dlg.type(kEdit, u"12,75");
    SetFocus(dlg.edit(kEdit));
    // The caret goes behind the comma, at 3 of "12,75". Setting the text of an edit moves its
    // caret to the start, so finding 3 again shows that the exchange put it back.
    SendMessage(dlg.edit(kEdit), EM_SETSEL, 3, 3);
    ASSERT_TRUE(dlg.save([&](CDataExchange* p) { DDX_FloatText(p, kEdit, member); }));
    EXPECT_EQ(dlg.text(kEdit), u"12.75");
    EXPECT_EQ(selection(), std::make_pair(DWORD(3), DWORD(3)));
    EXPECT_FLOAT_EQ(member, 12.75f);
}

TEST_F(FormulaExchangeTest, DoubleEditsTakePartOnlyWhileEnabled)
{
    DecimalCommaLocale locale;
    double member = 4;
    dlg.type(kEdit, u"abc");
    // With the edit disabled the save succeeds without reading "abc": no message, no change to
    // member or text.
    EnableWindow(dlg.edit(kEdit), FALSE);
    EXPECT_TRUE(dlg.save([&](CDataExchange* p) { DDX_DoubleEnabled(p, kEdit, member); }));
    EXPECT_EQ(member, 4);
    EXPECT_EQ(dlg.text(kEdit), u"abc");
    // Loading shows the member whether enabled or not.
    member = 0.1 + 0.2;
    // The sum is 0.30000000000000004 as a double; the edit shows it rounded.
    ASSERT_TRUE(dlg.load([&](CDataExchange* p) { DDX_DoubleEnabled(p, kEdit, member); }));
    EXPECT_EQ(dlg.text(kEdit), u"0.3");
    EnableWindow(dlg.edit(kEdit), TRUE);
    dlg.type(kEdit, u"");
    // An empty edit counts as 0 here, whereas DDX_FloatText refuses it.
    EXPECT_TRUE(dlg.save([&](CDataExchange* p) { DDX_DoubleEnabled(p, kEdit, member); }));
    EXPECT_EQ(member, 0);
    dlg.type(kEdit, u"2,125");
    EXPECT_TRUE(dlg.save([&](CDataExchange* p) { DDX_DoubleEnabled(p, kEdit, member); }));
    // 2.125 is exact in binary, so the doubles can be compared without a tolerance.
    EXPECT_EQ(member, 2.125);
    EXPECT_EQ(dlg.text(kEdit), u"2.125");
    // No redisplay: the text stays as typed.
    dlg.type(kEdit, u"3.50");
    EXPECT_TRUE(dlg.save([&](CDataExchange* p) { DDX_DoubleEnabled(p, kEdit, member); }));
    EXPECT_EQ(dlg.text(kEdit), u"3.50");
    member = 9;
    dlg.type(kEdit, u"5x");
    EXPECT_FALSE(dlg.save([&](CDataExchange* p) { DDX_DoubleEnabled(p, kEdit, member); }));
    EXPECT_EQ(member, 9);
    EXPECT_EQ(dlg.boxes().size(), 1u);
}

TEST_F(FormulaExchangeTest, FormulaEditsStoreTheNormalisedFormula)
{
    Tables tables;
    dzt::services().formulas = &tables;
    CString member;
    dlg.type(kEdit, u"  h1+2");
    ASSERT_TRUE(dlg.save([&](CDataExchange* p) { DDX_FormulaText(p, kEdit, member, u'H'); }));
    // The normalised form has no leading blanks, a capital letter, a two-digit variable number,
    // two decimals for the constant and blanks around the operator.
    EXPECT_EQ(member, u"H01 + 2.00");
    ASSERT_TRUE(dlg.load([&](CDataExchange* p) { DDX_FormulaText(p, kEdit, member, u'H'); }));
    EXPECT_EQ(dlg.text(kEdit), u"H01 + 2.00");
    // A variable of another letter and a broken formula fail; the member stays.
    for (const char16_t* typed : { u"h1+2", u"2+(3" }) {
        SCOPED_TRACE(dzt::toUtf8(typed));
        dlg.type(kEdit, typed);
        EXPECT_FALSE(dlg.save([&](CDataExchange* p) { DDX_FormulaText(p, kEdit, member, u'D'); }));
        EXPECT_EQ(member, u"H01 + 2.00");
        EXPECT_EQ(GetFocus(), dlg.edit(kEdit));
    }
    // The whole text is read: a formula longer than 259 characters is never evaluated cut off.
    std::u16string longFormula = u"1";
    // Starting from one character and adding two each time, the loop ends at 301 characters with
    // 151 ones.
    while (longFormula.size() < 300)
        longFormula += u"+1";
    longFormula += u"+(";
    dlg.type(kEdit, longFormula.c_str());
    // The unclosed bracket stands at the very end. The first 259 characters alone would be a valid
    // sum of 130 ones, so a cut text would be accepted here.
    EXPECT_FALSE(dlg.save([&](CDataExchange* p) { DDX_FormulaText(p, kEdit, member, 0); }));
    longFormula.pop_back();
    longFormula += u"1";
    dlg.type(kEdit, longFormula.c_str());
    ASSERT_TRUE(dlg.save([&](CDataExchange* p) { DDX_FormulaText(p, kEdit, member, 0); }));
    // 151 ones and the last one make 152; the stored normalised text still holds every term.
    EXPECT_EQ(formulaToDouble(member), 152);
}

// Writes 4 even for a name it refuses. The comparison is case-sensitive, so "abc" is found only if
// the name arrives in capitals.
bool resolveAbc(LPCTSTR identifier, LPTSTR*, double* value)
{
    *value = 4;
    return CString(identifier) == u"ABC";
}

// Regression: a name the resolver valued was dropped from the normalised text, so the formula lost it.
TEST_F(FormulaExchangeTest, ResolvedNamesStayInTheStoredFormula)
{
    // The resolver is global. The save below is checked with EXPECT and not ASSERT, so a failure
    // still reaches the line that removes it.
    setFormulaVariableResolver(&resolveAbc);
    CString member;
    dlg.type(kEdit, u"abc*2");
    EXPECT_TRUE(dlg.save([&](CDataExchange* p) { DDX_FormulaText(p, kEdit, member, 0); }));
    setFormulaVariableResolver(nullptr);
    EXPECT_EQ(member, u"ABC * 2.00");
}

} // namespace
