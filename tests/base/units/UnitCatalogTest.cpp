// The unit catalogue: conversions follow the defining constants, ids of
// different quantities never convert, symbols and names come from their
// translation sources, and every table of formats and defaults holds.

#include "base/locale/Wordbook.h"
#include "base/units/UnitCatalog.h"
#include "base/units/dorUnitSetting.h"
#include "platform/core/Utf.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// One row of the conversion table. The ids are plain ints, cast to enUnit at the call, so that a
// row can also name an id that is no unit, such as 1015 or 1234.
struct ConversionCase {
    double value;
    int from;
    int to;
    double expected;
    // A negative value selects a fixed absolute bound of 1e-12. The 491.67 row needs it: its
    // expected value is 0, so a relative bound would shrink to 0 as well and leave no room for
    // rounding.
    double tolerance; // relative; 0: equal to four units in the last place
};

// Expected values follow from the factors: 3 of unit 1360 are 3 * 0.3048^3 = 0.084950539776.
// Temperatures (30xx) carry an offset, (68 - 32) / 1.8 = 20, whereas differences (31xx) only
// scale, 10 * 1.8 = 18, so the two groups must not convert into each other. The last rows fix the
// refusals: a pair without a common quantity yields 0, but equal ids hand the value back even when
// the id is unknown, as 1234 to 1234 gives 5.
const ConversionCase kConversions[] = {
    { 1, 1160, 1110, 0.09290304, 0 },
    { 2, 1110, 1120, 200, 0 },
    { 3, 1360, 1310, 0.084950539776, 0 },
    { 1, 1070, 1030, 2.54, 0 },
    { 1, 1050, 1060, 3, 0 },
    { 12, 1070, 1060, 1, 0 },
    { 2.5, 1010, 1040, 2500, 0 },
    { 100, 3020, 3030, 212, 0 },
    { 0, 3010, 3020, -273.15, 0 },
    { 491.67, 3040, 3020, 0, -1 }, // within rounding: absolute
    { 20, 3020, 3010, 293.15, 0 },
    { 68, 3030, 3020, 20, 1e-12 },
    { 68, 3030, 3010, 293.15, 1e-12 },
    { 0, 3030, 3040, 459.67, 0 },
    { 100, 3010, 3040, 180, 0 },
    { 527.67, 3040, 3030, 68, 1e-12 },
    { 10, 3110, 3130, 18, 0 },
    { 10, 3110, 3140, 18, 0 },
    { 10, 3120, 3110, 10, 0 },
    { 1, 9020, 9040, 0.01, 0 },
    { 1, 9020, 9070, 0.0001, 0 },
    { 1, 9010, 9070, 0.0001, 0 },
    { 1, 9030, 9010, 100000, 0 },
    { 1, 9050, 9060, 0.019336775, 5e-7 },
    { 1, 7170, 7230, 0.832674185 / 3600, 1e-9 },
    { 1, 7110, 7130, 35.314666721064825, 0 },
    { 1, 4040, 4060, 3.968320719, 1e-9 },
    { 1, 7010, 7020, 0.028316846592, 1e-9 },
    { 1, 4030, 4050, 0.23884589662749595, 0 },
    { 1, 4050, 4030, 4.1868, 1e-9 },
    { 1, 4020, 4030, 1000, 0 },
    { 1, 4130, 4140, 0.0001, 0 },
    { 1, 5010, 5040, 0.8598452292 * 0.3048, 1e-12 },
    { 1, 5210, 5220, 1.1629999999445249, 0 },
    { 1, 6030, 6010, 3.6, 1e-12 },
    { 1, 6050, 6060, 1, 0 },
    { 1, 7340, 7310, 0.45359237, 1e-9 },
    { 1, 7330, 7320, 60, 0 },
    { 1, 8010, 8030, 3600, 0 },
    { 1, 9140, 9110, 16.01846337, 1e-9 },
    { 1, 9210, 9220, 3.280839895, 0 },
    { 1, 9230, 9210, 0.9144, 1e-9 },
    // Different quantities, no unit and ids outside the table.
    { 5, 1010, 1110, 0, 0 },
    { 5, 9999, 1010, 0, 0 },
    { 5, 1010, 9999, 0, 0 },
    { 5, 3010, 3110, 0, 0 },
    { 5, 1015, 1010, 0, 0 },
    { 5, 9999, 9999, 5, 0 },
    { 5, 1234, 1234, 5, 0 },
};

TEST(UnitCatalogTest, ConvertsByTheDefiningConstants)
{
    for (const auto& row : kConversions) {
        // All rows share the checks below, so the trace is what tells which value and ids a
        // failure belongs to.
        SCOPED_TRACE(std::to_string(row.value) + " " + std::to_string(row.from) + " -> " + std::to_string(row.to));
        const double got = convertUnit(row.value, static_cast<enUnit>(row.from), static_cast<enUnit>(row.to));
        // The sign of the tolerance picks the comparison. A positive one is scaled by the expected
        // value: 1e-12 at 293.15 allows a deviation of about 2.9e-10. The fabs keeps the bound
        // positive for results below zero.
        if (row.tolerance < 0)
            EXPECT_NEAR(got, row.expected, 1e-12);
        else if (row.tolerance == 0)
            EXPECT_DOUBLE_EQ(got, row.expected);
        else
            EXPECT_NEAR(got, row.expected, row.tolerance * std::fabs(row.expected));
    }
}

// Every unit of every quantity: there and back again is the value, and only
// units of one quantity convert.
TEST(UnitCatalogTest, EveryUnitConvertsToEveryUnitOfItsQuantityAndBack)
{
    // The ids are gathered by asking the catalogue about each multiple of ten; a negative quantity
    // means that no such unit exists. A new unit whose id is no multiple of ten would be missed
    // here.
    std::vector<int> ids;
    for (int id = 1000; id <= 9999; id += 10)
        if (dzt::units::unitQuantity(static_cast<enUnit>(id)) >= 0)
            ids.push_back(id);
    // The loop ends at 9990, so the id for "no unit" has to be added by hand.
    ids.push_back(9999);
    // 107 units plus 9999. The fixed count makes a unit that drops out of the catalogue fail here,
    // since the pair loop below would merely run shorter. Adding a unit means raising this number.
    EXPECT_EQ(ids.size(), 108u);
    for (int a : ids) {
        for (int b : ids) {
            SCOPED_TRACE(std::to_string(a) + " " + std::to_string(b));
            const auto ua = static_cast<enUnit>(a);
            const auto ub = static_cast<enUnit>(b);
            const double there = convertUnit(37.5, ua, ub);
            // The second half singles out pairs in which exactly one side is 9999; they must give
            // 0 whatever sameQuantity answers for them.
            if (!dzt::units::sameQuantity(ua, ub) || (a == 9999) != (b == 9999)) {
                // Equal ids can reach this branch too, if sameQuantity denies an id its own
                // quantity; the value must then come back unchanged.
                EXPECT_EQ(there, a == b ? 37.5 : 0.0);
                continue;
            }
            // The way back is checked against an absolute 1e-9, because scaling and offsets round
            // in both directions and an exact 37.5 cannot be expected.
            EXPECT_NEAR(convertUnit(there, ub, ua), 37.5, 1e-9);
        }
    }
}

// Expected texts of one unit id. An id that is no unit, such as 1000 or 12345, answers with empty
// text for both.
struct TextCase {
    int id;
    const char16_t* symbol;
    const char16_t* name;
};

// Without translations: the text after the key's second "@"; names "same as symbol" are the symbol.
const TextCase kTexts[] = {
    { 1010, u"m", u"Meter" },
    { 1050, u"yd", u"Yard" },
    { 1060, u"ft", u"Fuß" },
    { 1070, u"-", u"Zoll" },
    { 1170, u"in²", u"Quadratzoll" },
    { 1370, u"in³", u"Kubikzoll" },
    { 3020, u"°C", u"Grad Celsius" },
    { 3130, u"°F", u"Grad Fahrenheit" },
    { 4040, u"kcal/h", u"kcal/h" },
    { 4150, u"kcal/(m²h)", u"kcal/(m²h)" },
    { 5240, u"(ft²*h*°F)/Btu", u"(ft²*h*°F)/Btu" },
    { 8010, u" h", u"Stunde" },
    { 8020, u" m", u"Minute" },
    { 8030, u" s", u"Sekunde" },
    { 9010, u"pa", u"pascal" },
    { 9070, u"m", u"Meter" },
    { 9999, u"", u"" },
    { 1000, u"", u"" },
    { 12345, u"", u"" },
};

TEST(UnitCatalogTest, SymbolsAndNamesFallBackToTheirKeysText)
{
    for (const auto& row : kTexts) {
        SCOPED_TRACE(row.id);
        // Wrapping the answer in a u16string makes EXPECT_EQ compare characters; two bare pointers
        // would be compared by address.
        EXPECT_EQ(std::u16string(getUnitSymbol(static_cast<enUnit>(row.id))), row.symbol);
        EXPECT_EQ(std::u16string(getUnitName(static_cast<enUnit>(row.id))), row.name);
    }
}

// Symbols and the names marked so come from the wordbook; plain symbols stay untranslated.
TEST(UnitCatalogTest, SymbolsComeFromTheWordbook)
{
    dzt::test::TempDir dir;
    // Each line holds a key, the separator <*> and the translation. The key includes its "@"
    // parts, so "@Einheit Meter@m" is the metre's symbol entry and not an entry for a bare "m".
    dzt::test::writeFileBytes(dir / "units.en",
        "@Einheit Meter@m <*> metre\n@Einheit Yard@Yard <*> yard (en)\n@Einheit@kcal/h <*> kcal per hour\n"
        "- <*> dash\n");
    pushWordbookLanguage(u"en");
    // The folder is passed with a trailing slash, which the path of the temporary directory is
    // given here.
    loadWordbookFolder(CString(dzt::fromUtf8(dir.path().string() + "/")));
    EXPECT_EQ(std::u16string(getUnitSymbol(UNIT_M)), u"metre");
    // The pump head metre is a separate id in another quantity, yet it shares the metre's symbol
    // entry.
    EXPECT_EQ(std::u16string(getUnitSymbol(UNIT_PUMP_HEAD_M)), u"metre");
    EXPECT_EQ(std::u16string(getUnitName(UNIT_YD)), u"yard (en)");
    // Unit 4040 has its symbol as its name, so the one "kcal/h" entry supplies this text.
    EXPECT_EQ(std::u16string(getUnitName(static_cast<enUnit>(4040))), u"kcal per hour");
    // The file does offer "dash" for "-", so an unchanged "-" shows that this symbol is not looked
    // up.
    EXPECT_EQ(std::u16string(getUnitSymbol(UNIT_IN)), u"-");
    // The metre's name is a dictionary key, not a wordbook one.
    EXPECT_EQ(std::u16string(getUnitName(UNIT_M)), u"Meter");
}

TEST(UnitCatalogTest, FormatNamesAndPrecisionSamples)
{
    EXPECT_EQ(std::u16string(getUnitFormatName(UF_DECIMAL)), u"Dezimal");
    EXPECT_EQ(std::u16string(getUnitFormatName(UF_FRACTION)), u"Bruch");
    EXPECT_EQ(std::u16string(getUnitFormatName(UF_FEET_INCH_DECIMAL)), u"Imperial-Maschinenbau");
    EXPECT_EQ(std::u16string(getUnitFormatName(UF_FEET_INCH_FRACTION)), u"Imperial-Architektur");
    // The formats run from 0 to 3; 4 is the first value past them.
    EXPECT_EQ(std::u16string(getUnitFormatName(static_cast<enUnitFormat>(4))), u"");

    struct Sample {
        int format;
        int precision;
        const char16_t* text;
    };
    // For decimals the precision is the number of places, for fractions the power of two in the
    // denominator: 8 gives 1/256 and 7 gives 1/128. Outside 0 to 8 the answer falls back to "0.00"
    // for the decimal formats and "0" for the fraction formats, without feet and inches. An
    // unknown format gives empty text.
    const Sample samples[] = {
        { 0, 0, u"0" },
        { 0, 2, u"0.00" },
        { 0, 8, u"0.00000000" },
        { 0, 9, u"0.00" },
        { 0, -1, u"0.00" },
        { 1, 0, u"0" },
        { 1, 1, u"0 1/2" },
        { 1, 8, u"0 1/256" },
        { 1, 9, u"0" },
        { 2, 0, u"0'-0\"" },
        { 2, 1, u"0'-0.0\"" },
        { 2, 8, u"0'-0.00000000\"" },
        { 2, 9, u"0.00" },
        { 3, 2, u"0'-0 1/4\"" },
        { 3, 7, u"0'-0 1/128\"" },
        { 3, 9, u"0" },
        { 4, 0, u"" },
        { -1, 0, u"" },
    };
    for (const auto& row : samples) {
        SCOPED_TRACE(std::to_string(row.format) + "/" + std::to_string(row.precision));
        EXPECT_EQ(std::u16string(getPrecisionSample(static_cast<enUnitFormat>(row.format), row.precision)), row.text);
    }
}

TEST(UnitCatalogTest, DefaultFormatOfEachUnit)
{
    struct Default {
        int id;
        enUnitFormat format;
        int precision;
    };
    // The last rows show the fallback: 9999 and ids such as 42 get two decimals, the same as the
    // metre.
    const Default defaults[] = {
        { 1010, UF_DECIMAL, 2 },
        { 1110, UF_DECIMAL, 2 },
        { 1310, UF_DECIMAL, 2 },
        { 1020, UF_DECIMAL, 1 },
        { 1130, UF_DECIMAL, 1 },
        { 1330, UF_DECIMAL, 1 },
        { 1040, UF_DECIMAL, 0 },
        { 1140, UF_DECIMAL, 0 },
        { 1340, UF_DECIMAL, 0 },
        { 1050, UF_FRACTION, 2 },
        { 1160, UF_FRACTION, 2 },
        { 1170, UF_FRACTION, 2 },
        { 1370, UF_FRACTION, 2 },
        { 1070, UF_FEET_INCH_FRACTION, 2 },
        { 3010, UF_DECIMAL, 1 },
        { 3040, UF_DECIMAL, 1 },
        { 3140, UF_DECIMAL, 1 },
        { 4020, UF_DECIMAL, 2 },
        { 9999, UF_DECIMAL, 2 },
        { 3050, UF_DECIMAL, 2 },
        { 42, UF_DECIMAL, 2 },
    };
    for (const auto& row : defaults) {
        SCOPED_TRACE(row.id);
        // Both outputs start with values that no row expects, so a call that leaves one of them
        // unwritten fails.
        enUnitFormat format = UF_FEET_INCH_DECIMAL;
        int precision = -7;
        getDefaultUnitFormat(format, precision, static_cast<enUnit>(row.id));
        EXPECT_EQ(format, row.format);
        EXPECT_EQ(precision, row.precision);
    }
}

TEST(UnitCatalogTest, FormatsOfferedInMenuOrder)
{
    struct Offered {
        int id;
        std::vector<int> formats;
    };
    // The order is part of the expectation and need not begin with the default format: 1160
    // defaults to a fraction but lists decimal first. An id that is no unit gets an empty list,
    // while 9999 still gets decimal.
    const Offered offered[] = {
        { 1010, { 0, 1 } },
        { 1040, { 0, 1 } },
        { 1050, { 1, 0 } },
        { 1060, { 1, 0 } },
        { 1070, { 3, 2, 1, 0 } },
        { 1160, { 0, 1 } },
        { 1370, { 0, 1 } },
        { 8020, { 0, 1 } },
        { 3020, { 0 } },
        { 9999, { 0 } },
        { 9070, { 0 } },
        { 1015, {} },
    };
    for (const auto& row : offered) {
        SCOPED_TRACE(row.id);
        CArray<enUnitFormat> out;
        // An entry left from before must disappear. If listUnitFormats appended, the row for 1015
        // would yield { 2 } instead of nothing.
        out.Add(UF_FEET_INCH_DECIMAL);
        listUnitFormats(out, static_cast<enUnit>(row.id));
        std::vector<int> got;
        for (INT_PTR i = 0; i < out.GetSize(); ++i)
            got.push_back(out[i]);
        EXPECT_EQ(got, row.formats);
    }
}

// Returns the listed units as ints in list order. The array starts with UNIT_NONE in it, so a call
// that fails to clear its output shows up as a leading 9999.
std::vector<int> compatible(const dorUnitSetting& setting)
{
    CArray<enUnit> out;
    out.Add(UNIT_NONE);
    listCompatibleUnits(out, setting);
    std::vector<int> ids;
    for (INT_PTR i = 0; i < out.GetSize(); ++i)
        ids.push_back(out[i]);
    return ids;
}

TEST(UnitCatalogTest, CompatibleUnitsAreTheAllowedOnesOrTheWholeQuantity)
{
    // With an empty allowed list the answer is the whole quantity of the setting's unit.
    EXPECT_EQ(compatible(*usLaengeGebaeude()), (std::vector<int> { 1010, 1020, 1030, 1040, 1050, 1060, 1070 }));
    EXPECT_EQ(compatible(*usTemperaturDiff()), (std::vector<int> { 3110, 3120, 3130, 3140 }));
    EXPECT_EQ(
        compatible(*usPumpenFoerderHoehe()), (std::vector<int> { 9010, 9020, 9030, 9040, 9050, 9060, 9070 }));
    // The final false keeps this local setting out of the registry. Its unit is 9999, and a single
    // 9999 in the result proves that the helper's initial entry was replaced, as two would appear
    // otherwise.
    dorUnitSetting none(u"none", u"", UNIT_NONE, UF_DECIMAL, 2, nullptr, nullptr, false);
    EXPECT_EQ(compatible(none), (std::vector<int> { 9999 }));
    dorUnitSetting outside(u"outside", u"", static_cast<enUnit>(1015), UF_DECIMAL, 2, nullptr, nullptr, false);
    EXPECT_EQ(compatible(outside), (std::vector<int> {}));
    // An allowed list is copied in its own order.
    usLaengeGebaeude()->allowedUnits.Add(UNIT_FT);
    // The getter hands out the same setting each time, so both additions land in one list. The
    // result 1060, 1010 is neither sorted nor completed from the quantity.
    usLaengeGebaeude()->allowedUnits.Add(UNIT_M);
    EXPECT_EQ(compatible(*usLaengeGebaeude()), (std::vector<int> { 1060, 1010 }));
}

} // namespace
