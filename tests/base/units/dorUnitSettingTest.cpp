// The thirteen unit settings exist as specified and are found by their keys;
// the variable callbacks rewrite codes before they ask the project; the
// fixture's reset brings every setting back as constructed.

#include "base/services/FormulaServices.h"
#include "base/services/ServiceRecord.h"
#include "base/units/dorUnitSetting.h"
#include "platform/core/Utf.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Answers variable lookups from a map keyed by the rewritten code. A miss returns false and leaves
// the value untouched.
struct Variables final : dzt::FormulaServices {
    std::map<std::u16string, double> values;
    std::vector<std::u16string> asked;
    bool getVariableByCode(double& value, LPCTSTR code) override
    {
        asked.emplace_back(code);
        auto it = values.find(code);
        if (it == values.end())
            return false;
        value = it->second;
        return true;
    }
};

struct SettingRow {
    // The row holds the function, not its result, so the setting is fetched when the test runs and
    // not while the tables are initialised.
    dorUnitSetting* (*getter)();
    const char16_t* key;
    const char16_t* description;
    int baseUnit;
    int precision;
    // Null for settings that accept no variable names.
    UnitAcceptCallback accept;
};

// The rows are in registration order, because the test compares row i with unitSettingAt(i); a new
// setting has to be entered at its own position.
const SettingRow kSettings[] = {
    { &usLaengeGebaeude, u"usLaengeGebaeude", u"Gebäude Längen", 1010, 2, nullptr },
    { &usFlaecheGebaeude, u"usFlaecheGebaeude", u"Gebäude Flächen", 1110, 2, nullptr },
    { &usVolumenGebaeude, u"usVolumenGebaeude", u"Gebäude Volumina", 1310, 2, nullptr },
    { &usHoeheGebaeude, u"usHoeheGebaeude", u"Gebäude Höhen", 1010, 2, &acceptHeightVariable },
    { &usDeckendicke, u"usDeckendicke", u"Deckendicken", 1010, 2, &acceptCeilingThicknessVariable },
    { &usMaterialLaengen, u"usMaterialLaengen", u"Material Längen", 1040, 0, nullptr },
    { &usMaterialFlaechen, u"usMaterialFlaechen", u"Material Flächen", 1110, 2, nullptr },
    { &usTemperaturLuft, u"usTemperaturLuft", u"Lufttemperaturen", 3020, 1, &acceptTemperatureVariable },
    { &usTemperaturMedien, u"usTemperaturMedien", u"Medientemperaturen", 3020, 1, &acceptTemperatureVariable },
    { &usTemperaturDiff, u"usTemperaturDiff", u"Temperaturdifferenzen", 3110, 1, nullptr },
    { &usHKLeistung, u"usHKLeistung", u"Heiz-/Kühlleistung", 4020, 1, nullptr },
    { &usSpezHKLeistung, u"usSpezHKLeistung", u"spez. Heiz-/Kühlleistung", 4130, 0, nullptr },
    { &usPumpenFoerderHoehe, u"usPumpenFoerderHoehe", u"Pumpenförderhöhe", 9070, 2, nullptr },
};

TEST(dorUnitSettingTest, TheThirteenSettingsAreRegisteredInTableOrder)
{
    // Fatal on purpose: with differing counts the loop below could ask for an index the registry
    // does not have.
    ASSERT_EQ(dzt::units::unitSettingCount(), std::size(kSettings));
    for (std::size_t i = 0; i < std::size(kSettings); ++i) {
        const SettingRow& row = kSettings[i];
        SCOPED_TRACE(dzt::toUtf8(row.key));
        dorUnitSetting* s = row.getter();
        ASSERT_NE(s, nullptr);
        // Pointer comparisons: the getter, the index and the key must all lead to the same object,
        // not to equal copies.
        EXPECT_EQ(dzt::units::unitSettingAt(i), s);
        EXPECT_EQ(findUnitSetting(row.key), s);
        EXPECT_EQ(s->key, row.key);
        EXPECT_EQ(s->description, row.description);
        EXPECT_EQ(s->baseUnit, row.baseUnit);
        EXPECT_EQ(s->displayUnit, row.baseUnit);
        EXPECT_EQ(s->baseFormat, UF_DECIMAL);
        // The base precision is the same for all settings; it gives stored texts their eight
        // decimals.
        EXPECT_EQ(s->basePrecision, 8);
        EXPECT_EQ(s->displayFormat, UF_DECIMAL);
        EXPECT_EQ(s->displayPrecision, row.precision);
        // An empty list means no restriction, so the setting starts with its whole quantity on
        // offer.
        EXPECT_TRUE(s->allowedUnits.IsEmpty());
        EXPECT_EQ(s->acceptCallback, row.accept);
        // The two callbacks come as a pair: a setting that accepts names needs a way to evaluate
        // them, and one without names has neither.
        EXPECT_EQ(s->evaluateCallback, row.accept ? &evaluateProjectVariable : nullptr);
    }
}

TEST(dorUnitSettingTest, FindUnitSettingIsExactAndCaseSensitive)
{
    EXPECT_EQ(findUnitSetting(u"usHoeheGebaeude"), usHoeheGebaeude());
    // The key differs only in case, the next one only in length; neither may match.
    EXPECT_EQ(findUnitSetting(u"USHOEHEGEBAEUDE"), nullptr);
    EXPECT_EQ(findUnitSetting(u"usHoehe"), nullptr);
    EXPECT_EQ(findUnitSetting(nullptr), nullptr);
    // The first registered setting of a key wins; a setting made without registering is not found.
    dorUnitSetting second(u"usHoeheGebaeude", u"zweite", UNIT_CM, UF_DECIMAL, 1, nullptr, nullptr, true);
    dorUnitSetting hidden(u"hidden", u"", UNIT_CM, UF_DECIMAL, 1, nullptr, nullptr, false);
    EXPECT_EQ(findUnitSetting(u"usHoeheGebaeude"), usHoeheGebaeude());
    EXPECT_EQ(findUnitSetting(u"hidden"), nullptr);
    // The thirteen built-in settings plus "second" make 14. A duplicate key is therefore
    // registered and counted although lookup never reaches it, while "hidden" is not counted.
    EXPECT_EQ(dzt::units::unitSettingCount(), 14u);
}

// A host's setting gone is gone from the registry, so no lookup meets freed memory.
TEST(dorUnitSettingTest, ADestroyedSettingLeavesTheRegistry)
{
    {
        // The inner block ends this setting's life before the checks that follow it; its
        // destructor takes it out of the registry.
        dorUnitSetting own(u"usEigene", u"Eigene", UNIT_MM, UF_FRACTION, 3, nullptr, nullptr, true);
        EXPECT_EQ(findUnitSetting(u"usEigene"), &own);
        EXPECT_EQ(own.displayUnit, UNIT_MM);
        EXPECT_EQ(own.displayFormat, UF_FRACTION);
        EXPECT_EQ(own.displayPrecision, 3);
    }
    EXPECT_EQ(findUnitSetting(u"usEigene"), nullptr);
    EXPECT_EQ(dzt::units::unitSettingCount(), 13u);
}

// The rewritten text is checked even where known is false, since rewriting and finding the
// variable are separate outcomes.
struct AcceptCase {
    bool (*accept)(CString&);
    const char16_t* text;
    const char16_t* rewritten;
    bool known;
};

// The code is the callback's letter and a number padded to two digits: h5 becomes H05, while T123
// keeps its three. Blanks before the number and text after it are dropped, so "H 5" gives H05 and
// d2x gives D02, but a leading tab is not skipped. H7 is rewritten though the project lacks it. A
// zero, a negative or missing number, 1000 or a foreign letter leaves the text as it was.
const AcceptCase kAccepts[] = {
    { &acceptHeightVariable, u" h5", u"H05", true },
    { &acceptHeightVariable, u"H05", u"H05", true },
    { &acceptHeightVariable, u"H7", u"H07", false },
    { &acceptHeightVariable, u"H0", u"H0", false },
    { &acceptHeightVariable, u"H1000", u"H1000", false },
    { &acceptHeightVariable, u"X05", u"X05", false },
    { &acceptHeightVariable, u"H", u"H", false },
    { &acceptHeightVariable, u"H-5", u"H-5", false },
    { &acceptHeightVariable, u"H 5", u"H05", true },
    { &acceptHeightVariable, u"\tH5", u"\tH5", false },
    { &acceptTemperatureVariable, u"t123", u"T123", true },
    { &acceptTemperatureVariable, u"h5", u"h5", false },
    { &acceptCeilingThicknessVariable, u"d2x", u"D02", true },
    { &acceptCeilingThicknessVariable, u"D999", u"D999", false },
};

TEST(dorUnitSettingTest, VariableCallbacksRewriteThenAskTheProject)
{
    Variables variables;
    variables.values = { { u"H05", 2.5 }, { u"T123", 21 }, { u"D02", 0.2 } };
    dzt::services().formulas = &variables;
    for (const auto& row : kAccepts) {
        SCOPED_TRACE(dzt::toUtf8(row.text));
        CString text(row.text);
        // This call must come before the comparison below, because it is what rewrites the text.
        EXPECT_EQ(row.accept(text), row.known);
        EXPECT_EQ(text, row.rewritten);
    }
    EXPECT_EQ(evaluateProjectVariable(u"T123"), 21);
    // An unknown code and a null one both give 0, which a variable holding 0 gives as well; the
    // accept callback is what tells them apart.
    EXPECT_EQ(evaluateProjectVariable(u"T124"), 0.0);
    EXPECT_EQ(evaluateProjectVariable(nullptr), 0.0);
}

// Without the data model the callbacks know no variable.
TEST(dorUnitSettingTest, WithoutAProjectNoVariableIsKnown)
{
    dzt::services().formulas = nullptr;
    CString text(u"h5");
    // The code is still rewritten to H05; only the question to the project is left out.
    EXPECT_FALSE(acceptHeightVariable(text));
    EXPECT_EQ(text, u"H05");
    EXPECT_EQ(evaluateProjectVariable(u"H05"), 0.0);
}

// The host may change a setting at any time; the next test finds it as constructed, at the same address.
TEST(dorUnitSettingTest, ResetBringsTheSettingsBackAsConstructed)
{
    dorUnitSetting* heights = usHoeheGebaeude();
    // These changes go to the shared setting itself, so without a reset they would reach the tests
    // that run later.
    heights->displayUnit = UNIT_FT;
    heights->displayFormat = UF_FRACTION;
    heights->displayPrecision = 4;
    heights->allowedUnits.Add(UNIT_FT);
    // Registered and still alive when the reset runs, so the reset has to drop it from the
    // registry. Its destructor follows at the end of the test, when the entry is already gone.
    dorUnitSetting extra(u"usExtra", u"", UNIT_M, UF_DECIMAL, 2, nullptr, nullptr, true);
    dzt::test::resetProcessState();
    // The reset restores the fields in place; pointers taken earlier stay valid.
    EXPECT_EQ(usHoeheGebaeude(), heights);
    EXPECT_EQ(heights->displayUnit, UNIT_M);
    EXPECT_EQ(heights->displayFormat, UF_DECIMAL);
    EXPECT_EQ(heights->displayPrecision, 2);
    EXPECT_TRUE(heights->allowedUnits.IsEmpty());
    EXPECT_EQ(findUnitSetting(u"usExtra"), nullptr);
    EXPECT_EQ(dzt::units::unitSettingCount(), 13u);
}

} // namespace
