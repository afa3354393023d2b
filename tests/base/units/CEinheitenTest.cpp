// The CEinheiten value classes in the three unit systems: what they show,
// store and name, what they read, and how they compare.

#include "base/services/FormulaServices.h"
#include "base/services/ServiceRecord.h"
#include "base/units/CEinheiten.h"
#include "platform/core/Utf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace {

// Lets the tables name a value class as plain data; make turns the entry into an object.
enum class Kind { Einheiten, Temperatur, Laenge, Flaeche, Volumen, Leistung, Waermestromdichte };

// The value comes back through the base class, so the tests reach format, getUnitName and
// setDisplayValue of the subclass by virtual calls. Without an argument the classes start out
// empty.
std::unique_ptr<CEinheiten> make(Kind kind)
{
    switch (kind) {
    case Kind::Einheiten:
        return std::make_unique<CEinheiten>();
    case Kind::Temperatur:
        return std::make_unique<CTemperatur>();
    case Kind::Laenge:
        return std::make_unique<CMFtFt>();
    case Kind::Flaeche:
        return std::make_unique<CM2Ft2Ft2>();
    case Kind::Volumen:
        return std::make_unique<CM3Ft3Ft3>();
    case Kind::Leistung:
        return std::make_unique<CWBtuhBtuh>();
    case Kind::Waermestromdichte:
        return std::make_unique<CWaermestromdichte>();
    }
    // Reached only by a number outside the enumeration. The switch has no default, so a compiler
    // can warn when a new kind is not handled.
    return nullptr;
}

// One SI value, the text it shows in each unit system, and its unit names. unit1 serves systems 1
// and 2 alike. For example, 20 °C gives 20 * 1.8 + 32 = 68 °F, and 2.5 m gives 2.5 * 3.2808 =
// 8.202, shown as 8.20 ft.
struct ShowCase {
    Kind kind;
    double si;
    const char16_t* system0;
    const char16_t* system1;
    const char16_t* system2;
    const char16_t* unit0;
    const char16_t* unit1;
};

// Unit system 2 of CEinheiten and CTemperatur shows what system 1 shows.
const ShowCase kShows[] = {
    { Kind::Einheiten, 2.5, u" 2.50", u" 2.50", u" 2.50", u"", u"" },
    { Kind::Einheiten, 1234.567, u"1234.57", u"1234.57", u"1234.57", u"", u"" },
    { Kind::Temperatur, 20, u"20", u"68", u"68", u"°C", u"°F" },
    { Kind::Temperatur, -40, u"-40", u"-40", u"-40", u"°C", u"°F" },
    { Kind::Laenge, 2.5, u"2.50", u"8.20", u"8.20", u"m", u"ft" },
    { Kind::Flaeche, 10, u"10.00", u"107.64", u"107.64", u"m²", u"ft²" },
    { Kind::Volumen, 2, u"2.00", u"70.62", u"70.62", u"m³", u"ft³" },
    { Kind::Leistung, 1000, u"1000", u"3412", u"3412", u"W", u"Btuh" },
    { Kind::Waermestromdichte, 100, u"100", u"31.7", u"31.7", u"W/m²", u"Btuh/ft²" },
};

TEST(CEinheitenTest, ShowsAndNamesInTheThreeUnitSystems)
{
    for (const auto& row : kShows) {
        SCOPED_TRACE(dzt::toUtf8(row.system0));
        auto value = make(row.kind);
        *value = row.si;
        const char16_t* expected[] = { row.system0, row.system1, row.system2 };
        // The value was assigned once, before the systems are switched. The same stored number has
        // to serve all three, so the conversion belongs to format and not to the assignment.
        for (int system = 0; system <= 2; ++system) {
            SCOPED_TRACE(system);
            setUnitSystem(system);
            // The old content shows that format replaces the text and does not append to it.
            CString out(u"old");
            value->format(out, 0);
            EXPECT_EQ(out, expected[system]);
            CString unit;
            value->getUnitName(unit);
            EXPECT_EQ(unit, system == 0 ? row.unit0 : row.unit1);
        }
    }
}

TEST(CEinheitenTest, PaddingAndSpecialValues)
{
    CMFtFt length(2.5);
    CString out;
    length.format(out, 8);
    // Width 8 pads the four characters of "2.50" with four blanks in front.
    EXPECT_EQ(out, u"    2.50");
    // Invalid values and texts: padded by these classes, not by the length, area and volume classes.
    CEinheiten empty;
    empty.format(out, 4);
    EXPECT_EQ(out, u"    ");
    CTemperatur text;
    text.holdText(u"T01");
    text.format(out, 5);
    EXPECT_EQ(out, u"  T01");
    CMFtFt emptyLength;
    emptyLength.format(out, 4);
    EXPECT_EQ(out, u"");
    CM2Ft2Ft2 area;
    area.holdText(u"F01");
    area.format(out, 6);
    EXPECT_EQ(out, u"F01");
    // An unknown unit system shows metric.
    setUnitSystem(7);
    CTemperatur warm(20);
    warm.format(out, 0);
    EXPECT_EQ(out, u"20");
    // The number is stored as given; the fallback to metric happens when a value is shown, not
    // when the system is set.
    EXPECT_EQ(getUnitSystem(), 7);
}

struct StoreCase {
    Kind kind;
    int system;
    double display;
    double stored;
};

const StoreCase kStores[] = {
    { Kind::Einheiten, 0, 2.5, 2.5 },
    { Kind::Einheiten, 1, 2.5, 2.5 },
    { Kind::Einheiten, 2, 2.5, 2.5 },
    { Kind::Temperatur, 0, 20, 20 },
    { Kind::Temperatur, 1, 68, 20 },
    // Regression: system 2 dropped the number of a temperature.
    { Kind::Temperatur, 2, 68, 20 },
    { Kind::Laenge, 0, 2.456, 2.46 },
    { Kind::Laenge, 1, 8.2, 2.5 },
    { Kind::Laenge, 2, 8.2, 2.5 },
    { Kind::Flaeche, 1, 10.764, 1 },
    { Kind::Volumen, 2, 35.31, 1 },
    { Kind::Leistung, 1, 3412, 1000 },
    { Kind::Waermestromdichte, 1, 31.7, 100 },
    { Kind::Waermestromdichte, 0, 31.7, 31.7 },
};

TEST(CEinheitenTest, SetDisplayValueStoresSI)
{
    for (const auto& row : kStores) {
        SCOPED_TRACE(std::to_string(static_cast<int>(row.kind)) + " system " + std::to_string(row.system));
        setUnitSystem(row.system);
        auto value = make(row.kind);
        // The object holds a text first, so the test also proves that setDisplayValue drops it.
        value->holdText(u"H01");
        value->setDisplayValue(row.display);
        EXPECT_FALSE(value->isText());
        // The tolerance is far below the rounding step, so an unrounded 2.4994 would not pass for
        // 2.5.
        EXPECT_NEAR(static_cast<double>(*value), row.stored, 1e-9);
    }
}

// The formula evaluator as far as parse needs it: "2*3" and "1,5*2" valid, everything else refused.
struct Formulas final : dzt::FormulaServices {
    bool checkVariableFormula(CString& text, TCHAR letter) override
    {
        // Keeps the arguments so that the tests can see what parse handed over.
        checked = text;
        allowed = letter;
        if (text != u"2*3" && text != u"-3*2" && text != u"1.5*2")
            return false;
        // Overwrites the argument with a text that formulaToDouble answers with 99. A parse that
        // evaluated this changed text, and not the one it had before the check, would give 99
        // where the table expects 6.
        text = u"normalised";
        return true;
    }
    double formulaToDouble(const CString& text) override
    {
        return text == u"2*3" ? 6 : text == u"-3*2" ? -6 : text == u"1.5*2" ? 3 : 99;
    }
    CString checked;
    // A start value other than 0, so that the later check for 0 proves the call was made.
    TCHAR allowed = u'?';
};

// Input and outcome of one parse call. The buffer column is needed because parse changes the
// caller's text in place: a comma becomes a point, as in "2,5" to "2.5".
struct ParseCase {
    const char16_t* text;
    bool ok;
    double stored; // when ok and not a text
    const char16_t* buffer; // the caller's buffer afterwards
};

// Blanks in front of a number are accepted, but "2.5 " with one behind is refused. Empty and blank
// texts are valid. "1.2.3" is read up to its second point and gives 1.2.
const ParseCase kParses[] = {
    { u"2,5", true, 2.5, u"2.5" },
    { u" -3", true, -3, u" -3" },
    { u"2*3", true, 6, u"2*3" },
    { u" -3*2 ", true, -6, u" -3*2 " },
    { u"1,5*2", true, 3, u"1.5*2" },
    { u"2*x", false, 0, u"2*x" },
    { u"abc", false, 0, u"abc" },
    { u"", true, 0, u"" },
    { u"   ", true, 0, u"   " },
    { u"1.2.3", true, 1.2, u"1.2.3" },
    { u"2/3", false, 0, u"2/3" },
    { u"2.5 ", false, 0, u"2.5 " },
};

TEST(CEinheitenTest, ParseReadsNumbersFormulasAndRefusesTheRest)
{
    Formulas formulas;
    dzt::services().formulas = &formulas;
    for (const auto& row : kParses) {
        SCOPED_TRACE(dzt::toUtf8(row.text));
        // A writable copy for each row, since parse writes into the text it is given.
        std::u16string buffer(row.text);
        CEinheiten value(17);
        // A refused input has to leave this text in place, and an accepted one has to remove it.
        value.holdText(u"old");
        EXPECT_EQ(value.parse(buffer.data()), row.ok);
        EXPECT_EQ(buffer, row.buffer);
        if (row.ok) {
            EXPECT_FALSE(value.isText());
            EXPECT_DOUBLE_EQ(value.getValue(), row.stored);
        } else {
            EXPECT_EQ(value.getText(), u"old");
        }
    }
    // Formulas are checked trimmed, with no variable letter allowed.
    std::u16string text(u" -3*2 ");
    CEinheiten value;
    value.parse(text.data());
    EXPECT_EQ(formulas.checked, u"-3*2");
    EXPECT_EQ(formulas.allowed, 0);
    EXPECT_FALSE(value.parse(nullptr));
}

// Without the data model every formula is refused.
TEST(CEinheitenTest, ParseRefusesFormulasWithoutTheEvaluator)
{
    dzt::services().formulas = nullptr;
    std::u16string text(u"2*3");
    CEinheiten value(1);
    EXPECT_FALSE(value.parse(text.data()));
    EXPECT_EQ(value.getValue(), 1);
}

TEST(CEinheitenTest, ParseGoesThroughSetDisplayValue)
{
    Formulas formulas;
    dzt::services().formulas = &formulas;
    setUnitSystem(1);
    std::u16string text(u"68");
    CTemperatur t;
    EXPECT_TRUE(t.parse(text.data()));
    EXPECT_DOUBLE_EQ(static_cast<double>(t), 20);
    std::u16string formula(u"2*3");
    CMFtFt l;
    EXPECT_TRUE(l.parse(formula.data()));
    // The result 6 of the formula counts as feet, just like a typed number: 6 / 3.2808 = 1.8288,
    // stored as 1.83 m.
    EXPECT_DOUBLE_EQ(static_cast<double>(l), std::round(6 / 3.2808 * 100) / 100);
}

TEST(CEinheitenTest, AssignmentFromTextKeepsNonPlainNumbersAsText)
{
    struct Case {
        const char16_t* text;
        bool isText;
        double number;
    };
    // Assignment is stricter than parse: "-12" and "1,5" are numbers for parse but are held as
    // texts here. Blanks around a plain number do no harm, and an empty text does not count as a
    // text.
    const Case cases[] = {
        { u"12.5", false, 12.5 },
        { u"  12.5  ", false, 12.5 },
        { u"", false, 0 },
        { u"-12", true, 0 },
        { u"1,5", true, 0 },
        { u"12 5", true, 0 },
        { u"H01", true, 0 },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(dzt::toUtf8(row.text));
        CEinheiten value(3);
        // The assigned value is compared as a number, and a held text counts as 0 there. Starting
        // from 3 shows that the old number is gone in each row.
        EXPECT_EQ(value = row.text, row.number);
        EXPECT_EQ(value.isText(), row.isText);
        if (row.isText) {
            EXPECT_EQ(value.getText(), row.text);
        }
    }
}

TEST(CEinheitenTest, TheEmptyValue)
{
    CEinheiten empty;
    EXPECT_FALSE(empty.isValid());
    EXPECT_FALSE(empty.isValidNonZero());
    EXPECT_EQ(static_cast<double>(empty), 0.0);
    // Conversion to double turns the empty value into 0, but the operators work on the raw
    // content, which is minus infinity. That is also why an empty value is smaller than -1e300
    // below.
    EXPECT_EQ(empty + 1.0, -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(empty.equalsRounded(0.0));
    // Against an empty value NaN counts as equal, although a NaN value does not even equal itself
    // under ==.
    EXPECT_TRUE(empty.equalsRounded(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(empty.equalsRounded(1.0));
    EXPECT_TRUE(empty < 0.0);
    EXPECT_FALSE(empty > -1e300);
    CEinheiten number(4);
    number.setEmpty();
    EXPECT_FALSE(number.isValid());
    EXPECT_TRUE(number == empty);
    CEinheiten zero(0.0);
    EXPECT_TRUE(zero.isValid());
    EXPECT_FALSE(zero.isValidNonZero());
    CEinheiten text;
    text.holdText(u"x");
    // A held text counts as filled in, although its number is 0.
    EXPECT_TRUE(text.isValidNonZero());
    CEinheiten nan(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(nan.isValid());
    EXPECT_FALSE(nan == nan);
    CEinheiten inf(std::numeric_limits<double>::infinity());
    EXPECT_FALSE(inf.isValid());
}

TEST(CEinheitenTest, OperatorsAndComparisons)
{
    CEinheiten v(10);
    EXPECT_EQ(v + 2.0, 12);
    EXPECT_EQ(v - 2.0, 8);
    EXPECT_EQ(v * 2.0, 20);
    EXPECT_EQ(v / 4.0, 2.5);
    // An integer divisor must not lead to integer division, which would give 2.
    EXPECT_EQ(v / 4, 2.5);
    EXPECT_TRUE(v > 9.5);
    EXPECT_TRUE(v > 9);
    EXPECT_FALSE(v < 10.0);
    CEinheiten a, b;
    a.holdText(u"H01");
    b.holdText(u"H01");
    EXPECT_TRUE(a == b);
    b.holdText(u"h01");
    EXPECT_TRUE(a != b);
    // Both sides convert to 0, but a text never equals a number here.
    EXPECT_FALSE(a == CEinheiten(0.0));
    // A text takes part through getValue, which is 0 here.
    EXPECT_EQ(a + 1.0, 1.0);
    EXPECT_EQ(static_cast<double>(a), 0.0);
}

TEST(CEinheitenTest, CopiesAndPrecisions)
{
    CEinheiten source(1.5);
    source.setPrecision(0, 5);
    // Four bits are kept for a precision, so 0x1F comes back as 0xF. The index 6 in the next call
    // has no effect on the entries checked below.
    source.setPrecision(5, 0x1F);
    source.setPrecision(6, 9);
    EXPECT_EQ(source.getPrecision(0), 5u);
    EXPECT_EQ(source.getPrecision(5), 0xFu);
    EXPECT_EQ(source.getPrecision(1), 2u);
    CEinheiten copy(source);
    EXPECT_EQ(copy.getPrecision(0), 5u);
    EXPECT_EQ(copy.getPrecision(5), 0xFu);
    CEinheiten assigned;
    // Assignment takes over the number and leaves the target's own precisions alone. The copy
    // constructor and copyFrom take both.
    assigned = source;
    EXPECT_EQ(static_cast<double>(assigned), 1.5);
    EXPECT_EQ(assigned.getPrecision(0), 2u);
    assigned.copyFrom(source);
    EXPECT_EQ(assigned.getPrecision(0), 5u);
    CTemperatur t;
    EXPECT_EQ(t.getPrecision(0), 0u);
    EXPECT_EQ(t.getPrecision(3), 2u);
    CWaermestromdichte w;
    EXPECT_EQ(w.getPrecision(0), 0u);
    EXPECT_EQ(w.getPrecision(1), 1u);
    EXPECT_EQ(w.getPrecision(2), 1u);
    CWBtuhBtuh p;
    EXPECT_EQ(p.getPrecision(2), 0u);
}

TEST(CEinheitenTest, RoundedComparisons)
{
    CEinheiten one(1.0);
    // At two decimals 1.004 rounds to 1.00 and is equal, while 1.006 rounds to 1.01 and is not.
    EXPECT_TRUE(one.equalsRounded(1.004));
    EXPECT_FALSE(one.equalsRounded(1.006));
    EXPECT_TRUE(one.differsRounded(1.006));
    CEinheiten minusOne(-1.0);
    EXPECT_TRUE(minusOne.equalsRounded(-1.004));
    // Regression: values beyond 32 bits at the precision wrapped and compared equal.
    CEinheiten big(3e7);
    // The difference is 2 to the power of 32 in hundredths, 4294967296, so a comparison cut to 32
    // bits would see the same number twice.
    EXPECT_FALSE(big.equalsRounded(3e7 + 42949672.96));
    EXPECT_TRUE(big.equalsRounded(3e7));
    CEinheiten huge(1e300);
    EXPECT_TRUE(huge.equalsRounded(1e300));
    EXPECT_FALSE(huge.equalsRounded(2e300));
    EXPECT_FALSE(one.equalsRounded(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(one.equalsRounded(std::numeric_limits<double>::quiet_NaN()));

    CTemperatur t(20.4);
    // A temperature is rounded to whole degrees here, so 20.4 becomes 20. equalsRoundedDouble
    // rounds its own value but not the argument: 20.4 is not equal, 20.0 is.
    EXPECT_FALSE(t.equalsRoundedDouble(20.4));
    EXPECT_TRUE(t.equalsRoundedDouble(20.0));
    CTemperatur u(20.2);
    // equalsRoundedValue rounds both sides, so 20.4 and 20.2 meet at 20.
    EXPECT_TRUE(t.equalsRoundedValue(u));
    CEinheiten e;
    EXPECT_TRUE(e.equalsRoundedValue(CEinheiten()));
}

// A value deleted through its base runs the subclass's destructor.
TEST(CEinheitenTest, DestructorIsVirtual)
{
    // Needed because the values are held and deleted through pointers to the base class, as make
    // returns them.
    static_assert(std::has_virtual_destructor_v<CEinheiten>);
    std::unique_ptr<CEinheiten> value = std::make_unique<CTemperatur>(12.0);
    value.reset();
}

} // namespace
