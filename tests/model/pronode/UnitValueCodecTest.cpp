// The codec's unit-value fields with the real classes: what a value writes
// reads back into a value of its class, numbers through the formula
// evaluator (exponent forms included), texts held as they stand.

#include "base/units/CEinheiten.h"
#include "base/units/dorUnitSetting.h"
#include "base/units/dorUnitValue.h"
#include "model/formula/FormulaEvaluator.h"
#include "model/project/CztVariableValues.h"
#include "model/project/VariableRegistry.h"
#include "model/pronode/AttValueCodec.h"
#include "model/pronode/UnitValueCodec.h"
#include "platform/core/Utf.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// The value is constructed from number in either case, and a non-null text then replaces it, so
// the text rows leave number at 0.
struct RoundTrip {
    double number; // used when text is null
    const char16_t* text;
    const char16_t* written;
};

// Each written field ends with the separator. A separator inside a text would split the field, so
// "a:b" is written with U+00AE in place of the inner colon and gets its colon back on reading.
// Negative infinity is written as an empty field.
const RoundTrip kRoundTrips[] = {
    { 2.5, nullptr, u"2.5:" },
    { 0, nullptr, u"0:" },
    { -0.125, nullptr, u"-0.125:" },
    { 2.5e6, nullptr, u"2.5e+06:" },
    { 1.5e-05, nullptr, u"1.5e-05:" },
    { -std::numeric_limits<double>::infinity(), nullptr, u":" },
    { 0, u"H01", u"H01:" },
    { 0, u"2*H01", u"2*H01:" },
    { 0, u"a:b", u"a\u00AEb:" },
};

TEST(UnitValueCodecTest, CEinheitenRoundTrips)
{
    for (const auto& row : kRoundTrips) {
        SCOPED_TRACE(dzt::toUtf8(row.written));
        CEinheiten value(row.number);
        if (row.text)
            value.holdText(row.text);
        dzt::AttValueWriter writer(u':');
        writer.addUnitValue(dzt::EinheitenCodecValue(std::as_const(value)));
        EXPECT_EQ(writer.composed(), row.written);

        const std::u16string composed(writer.composed());
        dzt::AttValueReader reader(composed.c_str(), u':');
        // The target starts at 99, which no row uses, so a read that left it untouched would fail
        // the comparison. This matters for the empty field: with true as second argument it must
        // turn 99 into negative infinity, whereas without that argument an empty field keeps the
        // old value.
        CEinheiten back(99.0);
        dzt::EinheitenCodecValue target(back);
        reader.getUnitValue(target, true);
        EXPECT_TRUE(back == value);
        EXPECT_EQ(back.isText(), value.isText());
    }
    EXPECT_EQ(takeFormulaErrorCount(), 0);
}

TEST(UnitValueCodecTest, VariableHeightsAndSettingValuesRoundTrip)
{
    // The variable must be registered before the values are evaluated: H with index 5 is what lets
    // the text H05 yield 3.0 below.
    registerVariable(3.0, u"", u"H", 5);
    CztHoehe height;
    height.holdText(u"H05");
    CztDeDicke thickness;
    thickness = 0.24;
    dorUnitValue length(1.25, usLaengeGebaeude());
    dorUnitValue named(0.0, usHoeheGebaeude());
    // Lower case without the leading zero on purpose: the field is written as H05, the same form
    // the registered variable has.
    named.setText(u"h5");

    dzt::AttValueWriter writer(u':');
    writer.addUnitValue(dzt::EinheitenCodecValue(std::as_const(height)));
    writer.addUnitValue(dzt::EinheitenCodecValue(std::as_const(thickness)));
    writer.addUnitValue(dzt::UnitSettingCodecValue(std::as_const(length)));
    writer.addUnitValue(dzt::UnitSettingCodecValue(std::as_const(named)));
    // Fields carry no names, only positions, so the reads below must follow the order of the
    // writes.
    EXPECT_EQ(writer.composed(), u"H05:0.24:1.25:H05:");

    const std::u16string composed(writer.composed());
    dzt::AttValueReader reader(composed.c_str(), u':');
    CztHoehe h;
    CztDeDicke d;
    dorUnitValue l(0.0, usLaengeGebaeude());
    dorUnitValue n(0.0, usHoeheGebaeude());
    // The adapters refer to the values they wrap, so reading through ht changes h itself, which is
    // what the checks look at.
    dzt::EinheitenCodecValue ht(h), dt(d);
    dzt::UnitSettingCodecValue lt(l), nt(n);
    reader.getUnitValue(ht, true);
    reader.getUnitValue(dt, true);
    reader.getUnitValue(lt, true);
    reader.getUnitValue(nt, true);
    EXPECT_EQ(h.getText(), u"H05");
    EXPECT_EQ(static_cast<double>(h), 3.0);
    EXPECT_EQ(static_cast<double>(d), 0.24);
    EXPECT_EQ(l.getValue(), 1.25);
    EXPECT_EQ(n.text, u"H05");
    EXPECT_EQ(n.getValue(), 3.0);
}

TEST(UnitValueCodecTest, ReadingFollowsTheCodecsRules)
{
    CEinheiten value;
    dzt::EinheitenCodecValue target(value);
    // Five fields: a number with a decimal comma, "?", an empty one, a text and a long number.
    // Without the second argument, "?" and the empty field both keep the -2.5 read first.
    dzt::AttValueReader reader(u"-2,5:?::x:0.123456789:", u':');
    reader.getUnitValue(target);
    EXPECT_EQ(static_cast<double>(value), -2.5);
    reader.getUnitValue(target);
    EXPECT_EQ(static_cast<double>(value), -2.5);
    reader.getUnitValue(target);
    EXPECT_EQ(static_cast<double>(value), -2.5);
    EXPECT_TRUE(value.isValid());
    reader.getUnitValue(target);
    EXPECT_EQ(value.getText(), u"x");
    reader.getUnitValue(target);
    // Reading a number ends the text state left by "x", and the ninth decimal is rounded away.
    EXPECT_FALSE(value.isText());
    EXPECT_DOUBLE_EQ(static_cast<double>(value), 0.12345679);
    // A constant value is only answered.
    const CEinheiten fixed(4.0);
    // The same adapter class serves constant values for writing, so its setters have to leave such
    // a value at 4.0.
    dzt::EinheitenCodecValue answer(fixed);
    answer.setSI(5);
    answer.setText(u"y");
    answer.setEmpty();
    EXPECT_EQ(static_cast<double>(fixed), 4.0);
}

} // namespace
