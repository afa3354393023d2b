// Temperatures, heights and ceiling thicknesses that refer to project
// variables follow the variable; malformed codes are refused, a code the
// project does not know stays rewritten but is refused.

#include "model/project/CProjekt.h"
#include "model/project/CztVariableValues.h"
#include "model/project/VariableRegistry.h"
#include "platform/core/Utf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Hands parse a writable, terminated copy, since a literal is const. The copy dies on return, so
// the value must not keep the pointer.
bool parseInto(CEinheiten& value, const char16_t* text)
{
    std::u16string buffer(text);
    return value.parse(buffer.data());
}

TEST(CztVariableValuesTest, ATemperatureFollowsItsVariable)
{
    registerVariable(20, u"Wohnen", u"T", 7);
    CztTemperatur room(18);
    EXPECT_TRUE(parseInto(room, u"t7"));
    EXPECT_TRUE(room.isText());
    EXPECT_EQ(room.getText(), u"T07");
    EXPECT_EQ(static_cast<double>(room), 20);
    // The same letter and number registered again replace the old value. The room holds the code
    // T07 and not the 20, so it reads 22 without being parsed again.
    registerVariable(22, u"Wohnen", u"T", 7);
    EXPECT_EQ(static_cast<double>(room), 22);
    CString shown;
    room.format(shown, 0);
    EXPECT_EQ(shown, u"T07");
    // A plain number: the number itself, getValue of a number is 0.
    EXPECT_TRUE(parseInto(room, u"19"));
    EXPECT_EQ(static_cast<double>(room), 19);
    EXPECT_EQ(room.getValue(), 0);
}

// The rewritten text is what the caller's string must hold after the call, also when the code is
// refused.
struct AcceptCase {
    const char16_t* text;
    const char16_t* rewritten;
    bool accepted;
};

// The project knows T03, H05 and D02 only.
const AcceptCase kTemperatureCases[] = {
    { u"t3", u"T03", true },
    { u"  T03", u"T03", true },
    { u"T0003", u"T03", true },
    { u"T1000", u"T1000", false },
    { u"T0", u"T0", false },
    { u"T", u"T", false },
    { u"T-3", u"T-3", false },
    { u"T 3", u"T 3", false },
    { u"H03", u"H03", false },
    { u"T4", u"T04", false },
    { u"T3x", u"T03", true },
};

// The rewriting raises the letter to upper case and brings the number to at least two digits: t3
// and T0003 both end as T03, and T3x loses its tail. T4 is well formed and becomes T04, but is
// refused because no such variable is registered. T1000 comes back unchanged.
TEST(CztVariableValuesTest, AcceptTextRewritesThenAsksTheProject)
{
    registerVariable(20, u"", u"T", 3);
    registerVariable(2.5, u"", u"H", 5);
    registerVariable(0.2, u"", u"D", 2);
    CztTemperatur t;
    for (const auto& row : kTemperatureCases) {
        // All rows share the same two expectations, so the trace names the row that failed.
        SCOPED_TRACE(dzt::toUtf8(row.text));
        CString text(row.text);
        EXPECT_EQ(t.acceptText(text), row.accepted);
        EXPECT_EQ(text, row.rewritten);
    }
    CztHoehe h;
    CString text(u"h5");
    EXPECT_TRUE(h.acceptText(text));
    EXPECT_EQ(text, u"H05");
    // Three digits need no padding, so the text stays as it is, and no H120 is registered.
    text = u"H120";
    EXPECT_FALSE(h.acceptText(text));
    EXPECT_EQ(text, u"H120");
    CztDeDicke d;
    text = u"d2";
    EXPECT_TRUE(d.acceptText(text));
    EXPECT_EQ(text, u"D02");
    // Refused codes make parse fail and leave the value.
    EXPECT_FALSE(parseInto(t, u"T1000"));
    // H06 is well formed but unregistered. Since acceptText only checked h5 and stored nothing in
    // h, the height is still without a value afterwards.
    EXPECT_FALSE(parseInto(h, u"H06"));
    EXPECT_FALSE(h.isValid());
}

TEST(CztVariableValuesTest, ACeilingThicknessTextIsValidWhileItsVariableExists)
{
    CztDeDicke thickness;
    // holdText takes the code without asking the project, so D09 can be held before its variable
    // exists. Until then it reads as 0.
    thickness.holdText(u"D09");
    EXPECT_FALSE(thickness.isValid());
    EXPECT_EQ(static_cast<double>(thickness), 0);
    registerVariable(0.25, u"", u"D", 9);
    EXPECT_TRUE(thickness.isValid());
    EXPECT_EQ(static_cast<double>(thickness), 0.25);
    thickness = 0.3;
    EXPECT_TRUE(thickness.isValid());
    // D09 is still registered here, so a code left behind would keep the thickness valid; emptying
    // must remove text and number alike.
    thickness.setEmpty();
    EXPECT_FALSE(thickness.isValid());
    // A height holding an unknown code is still a valid text.
    CztHoehe height;
    height.holdText(u"H09");
    EXPECT_TRUE(height.isValid());
    // Being valid does not promise a resolved number: the missing variable reads as 0.
    EXPECT_EQ(static_cast<double>(height), 0);
}

TEST(CztVariableValuesTest, ConstructorsAndAssignment)
{
    CztTemperatur warm(20);
    EXPECT_EQ(static_cast<double>(warm), 20);
    EXPECT_EQ(warm.getPrecision(0), 0u);
    CztTemperatur hot(255);
    EXPECT_EQ(static_cast<double>(hot), 255);
    // Unlike the temperature, which takes 20 as its value, a height or thickness built from the
    // integer 2 holds no value yet.
    CztHoehe height(2);
    EXPECT_FALSE(height.isValid());
    CztDeDicke thickness(2);
    EXPECT_FALSE(thickness.isValid());

    registerVariable(3.0, u"", u"H", 1);
    CEinheiten source;
    source.holdText(u"H01");
    // The precision of 5 must not travel with the assignment: the height takes over the text H01
    // but keeps its own 2 decimals.
    source.setPrecision(0, 5);
    EXPECT_EQ(height = source, 3.0);
    EXPECT_EQ(height.getText(), u"H01");
    EXPECT_EQ(height.getPrecision(0), 2u);
    // Assigning a plain number displaces the code H01, so the height no longer follows that
    // variable.
    CMFtFt metres(2.5);
    EXPECT_EQ(height = metres, 2.5);
    EXPECT_FALSE(height.isText());
    CString plain;
    // The height's precision of 2 turns 2.5 into 2.50.
    height.formatPlain(plain);
    EXPECT_EQ(plain, u"2.50");
    height = 2.8;
    EXPECT_EQ(static_cast<double>(height), 2.8);
}

// The project's defaults are such values: 2.8 m and 0.2 m after a reset, or a variable.
TEST(CztVariableValuesTest, TheProjectsDefaultsAreVariableValues)
{
    CProjekt* project = getCurrentProjekt();
    // The project is a shared object, so the reset comes first and the defaults do not depend on
    // what ran before.
    project->resetProjekt();
    EXPECT_EQ(static_cast<double>(project->defaultStoreyHeight), 2.8);
    EXPECT_EQ(static_cast<double>(project->defaultCeilingThickness), 0.2);
    registerVariable(3.1, u"", u"H", 2);
    std::u16string text(u"h2");
    EXPECT_TRUE(project->defaultStoreyHeight.parse(text.data()));
    EXPECT_EQ(static_cast<double>(project->defaultStoreyHeight), 3.1);
    // H02 stays registered, so the reset has to drop the code itself, or the storey height would
    // still read 3.1.
    project->resetProjekt();
    EXPECT_FALSE(project->defaultStoreyHeight.isText());
    EXPECT_EQ(static_cast<double>(project->defaultStoreyHeight), 2.8);
    EXPECT_EQ(static_cast<double>(project->defaultCeilingThickness), 0.2);
}

} // namespace
