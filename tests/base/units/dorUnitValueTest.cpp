// Values bound to unit settings: numbers move between display and base
// units, a held name follows its variable, and a name the project no longer
// knows becomes its number on the next read.

#include "base/services/FormulaServices.h"
#include "base/services/ServiceRecord.h"
#include "base/units/dorUnitEvaluator.h"
#include "base/units/dorUnitSetting.h"
#include "base/units/dorUnitValue.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>

namespace {

// Names are looked up as spelled, so a test stores the padded form: setText turns h7 into H07, and
// only H07 is found here.
struct Variables final : dzt::FormulaServices {
    std::map<std::u16string, double> values;
    bool getVariableByCode(double& value, LPCTSTR code) override
    {
        // find leaves the map alone, where operator[] would add an unknown name with 0 and so make
        // it known.
        auto it = values.find(code);
        if (it == values.end())
            return false;
        value = it->second;
        return true;
    }
};

// Takes the exact text Q and no other, and answers 7.5 whatever it is asked to evaluate.
struct Evaluator final : dorUnitEvaluator {
    bool accepts(CString& text) override { return text == u"Q"; }
    double evaluate(const TCHAR*) override { return 7.5; }
};

class dorUnitValueTest : public testing::Test {
protected:
    // Each test has its own fixture, so the formula services point at an empty map before its body
    // runs.
    void SetUp() override { dzt::services().formulas = &m_variables; }
    Variables m_variables;
};

TEST_F(dorUnitValueTest, NumberParsesAndFormatsInTheDisplayUnit)
{
    dorUnitSetting* material = usMaterialLaengen();
    material->displayUnit = UNIT_CM;
    material->displayPrecision = 1;
    dorUnitNumber n(0.0, material);
    // The comma counts as a decimal sign. 2.5 cm is held as 25 base units, and format goes back to
    // 2.5 with the one decimal set above.
    EXPECT_TRUE(n.parse(u"2,5"));
    EXPECT_DOUBLE_EQ(n.value, 25);
    EXPECT_EQ(std::u16string(n.format()), u"2.5");
    EXPECT_FALSE(n.parse(u"2;5"));
    // The rejected text left the earlier 25 in place.
    EXPECT_DOUBLE_EQ(n.getValueRef(), 25);
    // Stored text is in base units, so 12 stays 12 although the display unit is cm. Text that is
    // no number is accepted as 0.
    EXPECT_TRUE(n.setFromStoredText(u"12"));
    EXPECT_EQ(n.value, 12);
    EXPECT_TRUE(n.setFromStoredText(u"abc"));
    EXPECT_EQ(n.value, 0);

    dorUnitNumber other(3.0, usLaengeGebaeude());
    // Only the number 3 comes across; n keeps its own setting and nothing is converted between the
    // two.
    n = other;
    EXPECT_EQ(n.value, 3);
    EXPECT_EQ(n.setting, material);
    n = 4;
    EXPECT_EQ(n.value, 4.0);
    const dorUnitNumber& constant = n;
    EXPECT_EQ(&constant.getValueRef(), &n.value);
}

TEST_F(dorUnitValueTest, AVariableTextFollowsItsVariable)
{
    m_variables.values[u"H07"] = 2.75;
    dorUnitValue v(1.0, usHoeheGebaeude());
    EXPECT_TRUE(v.setText(u"h7"));
    EXPECT_EQ(v.text, u"H07");
    // While a name is held, value carries the largest double as a marker, so the real number has
    // to be read through getValue.
    EXPECT_EQ(v.value, std::numeric_limits<double>::max());
    EXPECT_EQ(v.getValue(), 2.75);
    EXPECT_EQ(std::u16string(v.storedText()), u"H07");
    EXPECT_EQ(std::u16string(v.formatInUnit(true)), u"H07");
    EXPECT_EQ(std::u16string(v.formatInUnit(false)), u"2.75");
    m_variables.values[u"H07"] = 3.0;
    EXPECT_EQ(static_cast<double>(v), 3.0);
    // The variable gone: the text becomes its number on the next read.
    m_variables.values.clear();
    // This read has to come before the two checks below: its failed lookup empties the text and
    // leaves 0, which is then stored with eight decimals.
    EXPECT_EQ(v.getValue(), 0.0);
    EXPECT_TRUE(v.text.IsEmpty());
    EXPECT_EQ(std::u16string(v.storedText()), u"0.00000000");
}

TEST_F(dorUnitValueTest, PlainNumbersAndSettingsWithoutCallbacks)
{
    dorUnitValue v(1.0, usLaengeGebaeude());
    EXPECT_TRUE(v.setText(u"2.5"));
    EXPECT_EQ(v.value, 2.5);
    EXPECT_TRUE(v.text.IsEmpty());
    EXPECT_EQ(std::u16string(v.storedText()), u"2.50000000");
    // Empty text is accepted but changes nothing, so the 2.5 remains.
    EXPECT_TRUE(v.setText(u""));
    EXPECT_EQ(v.value, 2.5);
    usLaengeGebaeude()->displayUnit = UNIT_CM;
    // 30 cm becomes 0.3, a factor of 100 here against 10 for the material lengths. The failing 1/0
    // then leaves 0.3 untouched.
    EXPECT_TRUE(v.parseText(u"30"));
    EXPECT_DOUBLE_EQ(v.getValue(), 0.3);
    EXPECT_FALSE(v.parseText(u"1/0"));
    EXPECT_DOUBLE_EQ(v.getValue(), 0.3);
    EXPECT_EQ(std::u16string(v.formatInUnit(true)), u"30.00");
    v = 4;
    EXPECT_EQ(v.getValue(), 4.0);
    EXPECT_EQ(v.updateText(), u"4.00000000");
}

TEST_F(dorUnitValueTest, TheEvaluatorComesBeforeTheCallbacks)
{
    Evaluator evaluator;
    dorUnitValue v(1.0, usHoeheGebaeude(), &evaluator);
    // The variable map is empty, so the 7.5 below can only come from the evaluator.
    EXPECT_TRUE(v.parseText(u"Q"));
    EXPECT_EQ(v.text, u"Q");
    EXPECT_EQ(v.getValue(), 7.5);
    EXPECT_EQ(std::u16string(v.storedText()), u"Q");
    // Set again ignoring case: nothing changes.
    EXPECT_TRUE(v.setText(u"q"));
    EXPECT_EQ(v.text, u"Q");
}

TEST_F(dorUnitValueTest, AssignmentCopiesTextAndNumberButNotSettingOrEvaluator)
{
    m_variables.values[u"H02"] = 1.5;
    Evaluator evaluator;
    dorUnitValue a(0.0, usHoeheGebaeude());
    a.setText(u"H2");
    dorUnitValue b(9.0, usLaengeGebaeude(), &evaluator);
    b = a;
    EXPECT_EQ(b.text, u"H02");
    EXPECT_EQ(b.value, a.value);
    EXPECT_EQ(b.setting, usLaengeGebaeude());
    EXPECT_EQ(b.evaluator, &evaluator);
    // A plain number also drops the copied name, so getValue answers 2.0 and no longer resolves
    // H02.
    b = 2.0;
    EXPECT_TRUE(b.text.IsEmpty());
    EXPECT_EQ(b.getValue(), 2.0);
}

// A value without a setting answers what it holds and never converts.
TEST_F(dorUnitValueTest, WithoutASettingNothingConverts)
{
    dorUnitValue v(2.0, nullptr);
    EXPECT_TRUE(v.setText(u"H05"));
    // The name is accepted, but with no setting it reads as 0 and both text forms are empty.
    EXPECT_EQ(v.getValue(), 0.0);
    EXPECT_EQ(std::u16string(v.storedText()), u"");
    EXPECT_EQ(std::u16string(v.formatInUnit(false)), u"");
    EXPECT_FALSE(v.parseText(u"3"));
    dorUnitNumber n(2.0, nullptr);
    EXPECT_EQ(std::u16string(n.format()), u"");
    EXPECT_FALSE(n.parse(u"3"));
    EXPECT_EQ(n.value, 2.0);
}

} // namespace
