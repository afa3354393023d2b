/*
 * Checks how a component of a room turns codes and texts into kind, orientation and energy class,
 * and how area, name and stored text follow from them. A component may be linked to a standard
 * area, whose values then take precedence over its own, or be nested in a wall, which deducts its
 * area. Stored data comes in through nodes and is written back by getProNode. Standard areas,
 * standard components and the insertion setting belong to the current project, so tests that use
 * them work on shared state.
 */
#include "elements/CZtBauteil.h"

#include "elements/CBauteilElement.h"
#include "elements/CVarsStdFlaechen.h"
#include "elements/Raum.h"
#include "model/element/ElementUsersMap.h"
#include "model/project/CProjekt.h"
#include "model/project/myExtensionModule.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/Utf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

namespace {

std::u16string valueOf(const CProNodeBase& node, const char16_t* name)
{
    const CProAttBase* a = node.findAttribute(name);
    return a ? std::u16string(a->getValue().c_str()) : u"<none>";
}

// A width or height of 0 leaves the member empty instead of storing 0, so a test can make a
// component without dimensions. The parent owns the result and the returned pointer only borrows
// it.
CZtBauteil* addComponent(CProElement& parent, int kind, double width, double height)
{
    auto* component = new CZtBauteil;
    component->kind = kind;
    if (width > 0)
        component->width = width;
    if (height > 0)
        component->height = height;
    return dynamic_cast<CZtBauteil*>(parent.addChild(component));
}

class RoomComponentTest : public testing::Test {
protected:
    // Runs before each test, so the types are known when children are created from nodes.
    // Registering therefore has to bear being repeated within one process.
    void SetUp() override { dzt::model::baseModule().registerTypes(); }

    // The standard-area group of the kind in the project's master data.
    static CVarsStdFlGruppe* standardGroup(int kind)
    {
        // Looks for the folder first and creates it just once per project. Later calls find the
        // same groups, together with whatever a test has put into them.
        CProElement* vars = getCurrentProjekt()->getVarsTreeItem();
        // A non-fatal check, because the fatal form returns without a value and cannot be used in
        // a function that returns a pointer.
        EXPECT_NE(vars, nullptr);
        CProElement* folder = vars ? vars->getChildOfType(PT_STDFLAECHEN) : nullptr;
        if (!folder && vars) {
            folder = vars->addChild(new CVarsStdFlaechen);
            // A new folder is given no groups here; they come from afterLoad, so the search below
            // depends on this call.
            folder->afterLoad();
        }
        for (const auto& child : folder->children()) {
            auto* group = dynamic_cast<CVarsStdFlGruppe*>(child.get());
            if (group && group->kind() == kind)
                return group;
        }
        // Null means that the folder has no group of this kind; callers assert on the result
        // before they use it.
        return nullptr;
    }
};

TEST_F(RoomComponentTest, CodeListsMatchLettersFollowedByDigits)
{
    struct Case {
        // The letters must match a whole entry, in either case, and only digits may follow. "A" is
        // just the beginning of one, and "AWX" goes on with a letter, so both give -1.
        const char16_t* code;
        int index;
    };
    const Case cases[] = {
        { u"AW", 2 },
        { u"AW03", 2 },
        { u"aw3", 2 },
        { u"A", -1 },
        { u"AWX", -1 },
        { u"ABF", 12 },
        { u"Z1", 9 },
        { u"", -1 },
        { u"DF12", 11 },
        { u"QQ3", -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(dzt::toUtf8(c.code));
        EXPECT_EQ(CZtBauteil::findCodeIndex(CZtBauteil::kKindList, c.code), c.index);
    }
    // The list is counted from 0 and 12 is its last index; 13 must fail and not read beyond the
    // end.
    CString entry;
    EXPECT_TRUE(CZtBauteil::getCodeListEntry(CZtBauteil::kKindList, entry, 12));
    EXPECT_EQ(entry, u"ABF");
    EXPECT_FALSE(CZtBauteil::getCodeListEntry(CZtBauteil::kKindList, entry, 13));
    // Kinds count from 1 where the list counts from 0: "AW" is index 2 but kind 3. Kind 0 and kind
    // 14 lie outside and give an empty text.
    EXPECT_EQ(CZtBauteil::getKindCode(3, true), u"AW");
    EXPECT_EQ(CZtBauteil::getKindCode(0, false), u"");
    EXPECT_EQ(CZtBauteil::getKindCode(14, true), u"");
}

TEST_F(RoomComponentTest, KindCodesApplyTheirDefaults)
{
    struct Case {
        const char16_t* code;
        int kind;
        int orientation;
        const char16_t* ff;
    };
    const Case cases[] = {
        { u"AF", 1, 7, u"0.80" },
        { u"da", 4, 9, u"" },
        { u"IF2", 5, 0, u"0.80" },
        { u"IW", 7, 0, u"" },
        { u"ABF", 13, 10, u"" },
        { u"AW", 3, 7, u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(dzt::toUtf8(c.code));
        CZtBauteil component;
        // Starts at 7, so the result shows which kinds set an orientation. AF and AW leave it, DA
        // sets 9, IF and IW set 0 and ABF sets 10. The two window kinds AF and IF also get "0.80".
        component.orientationCode = 7;
        ASSERT_TRUE(component.setKindFromCode(c.code, true));
        EXPECT_EQ(component.kind, c.kind);
        EXPECT_EQ(component.orientationCode, c.orientation);
        EXPECT_EQ(component.ffFormula, c.ff);
    }
    CZtBauteil component;
    component.kind = 3;
    // An unknown code is refused before anything is changed, so the kind stays 3.
    EXPECT_FALSE(component.setKindFromCode(u"QQ", true));
    EXPECT_EQ(component.kind, 3);
}

TEST_F(RoomComponentTest, OrientationTextsBothWays)
{
    struct Case {
        const char16_t* text;
        bool accepted;
        // The angle is split into a direction, one step for each 45 degrees from north as 1, and a
        // remainder from 0 to 44. 100 is 90 + 10, so code 3 with rotation 10; 359 is 315 + 44, so
        // code 8. A negative angle is first brought into the circle: -260 + 360 = 100.
        int orientation;
        int rotation;
        const char16_t* shown; // getOrientationText(false)
        const char16_t* numeric; // getOrientationText(true)
    };
    const Case cases[] = {
        { u"100", true, 3, 10, u"100\u00B0", u"100\u00B0" },
        { u"-260\u00B0", true, 3, 10, u"100\u00B0", u"100\u00B0" },
        { u"90", true, 3, 0, u"O", u" 90\u00B0" },
        { u"0", true, 1, 0, u"N", u"  0\u00B0" },
        { u"359", true, 8, 44, u"359\u00B0", u"359\u00B0" },
        { u" NW ", true, 8, 0, u"NW", u"315\u00B0" },
        { u"8", true, 1, 8, u"  8\u00B0", u"  8\u00B0" }, // a number is an angle here
        { u"h", true, 9, 0, u"H", u"H" },
        { u"", false, 0, 0, u"", u"" },
        { u"XY", false, 0, 0, u"", u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(dzt::toUtf8(c.text));
        CZtBauteil component;
        // A refused text leaves code and rotation at 0, and both output forms are then empty.
        EXPECT_EQ(component.setOrientationText(c.text), c.accepted);
        EXPECT_EQ(component.orientationCode, c.orientation);
        EXPECT_EQ(component.rotation, c.rotation);
        // The direction's letters appear only with a rotation of 0; otherwise the angle is shown.
        // The numeric form pads angles to three places, as in " 90".
        EXPECT_EQ(component.getOrientationText(false), c.shown);
        EXPECT_EQ(component.getOrientationText(true), c.numeric);
    }
    // The keypad's digits stand for directions.
    for (auto [digit, expected] : { std::pair { u"8", 1 }, { u"3", 4 }, { u"1", 6 }, { u"9", 2 } }) {
        CZtBauteil component;
        // This method reads "8" as the upper key and so as north, whereas setOrientationText takes
        // the same text as 8 degrees. The two must not be exchanged for each other.
        EXPECT_TRUE(component.setOrientationFromText(digit));
        EXPECT_EQ(component.orientationCode, expected);
    }
    CZtBauteil none;
    // Codes 10 and 11 are no directions. They have texts of their own, so a component without a
    // direction differs from one whose field is empty.
    none.orientationCode = 10;
    EXPECT_EQ(none.getOrientationText(false), u"--");
    none.orientationCode = 11;
    EXPECT_EQ(none.getOrientationText(false), u"?");
    // The choices depend on the kind and are separated by bars. The leading bar makes an empty
    // first choice; kind Z has no choices at all.
    EXPECT_EQ(CZtBauteil::getOrientationChoices(CZtBauteil::FB), u"|--|H");
    EXPECT_EQ(CZtBauteil::getOrientationChoices(CZtBauteil::ABF), u"|--");
    EXPECT_EQ(CZtBauteil::getOrientationChoices(CZtBauteil::AW), u"|--|N|S|W|O|NW|NO|SW|SO");
    EXPECT_EQ(CZtBauteil::getOrientationChoices(CZtBauteil::Z), u"");
    EXPECT_EQ(CZtBauteil::getOrientationName(3), u"Ost");
}

TEST_F(RoomComponentTest, OrientationMovesAComponentIntoAndOutOfItsWall)
{
    for (int setting : { 1, 0 }) {
        SCOPED_TRACE(setting);
        // The setting decides which neighbour takes the window: 1 the wall before it, 0 the wall
        // after it. This agrees with the flat order, where a wall comes before or after what it
        // holds.
        getCurrentProjekt()->componentInsertionFlag = setting;
        Raum room;
        CZtBauteil* first = addComponent(room, CZtBauteil::AW, 4, 2.5);
        CZtBauteil* window = addComponent(room, CZtBauteil::AF, 1, 1);
        CZtBauteil* last = addComponent(room, CZtBauteil::AW, 3, 2.5);
        // "5" is the middle of the keypad and means no direction, which moves the window into a
        // wall.
        ASSERT_TRUE(window->setOrientationFromText(u"5"));
        CZtBauteil* wall = setting ? first : last;
        EXPECT_EQ(window->getParent(), wall);
        EXPECT_TRUE(window->isNested());
        EXPECT_EQ(window->orientationCode, 10);
        // Two children are left of three, so the window was moved and not copied.
        EXPECT_EQ(room.getChildCount(), 2);
        // Already nested: nothing changes.
        EXPECT_TRUE(window->setOrientationFromText(u"--"));
        EXPECT_EQ(window->getParent(), wall);
        // A real direction takes the window out of the wall again and makes it a child of the
        // room.
        ASSERT_TRUE(window->setOrientationFromText(u"S"));
        EXPECT_EQ(window->getParent(), &room);
        EXPECT_EQ(window->orientationCode, 5);
        // Index 1 lies between the two walls in both cases: right behind the first wall under
        // setting 1, right before the last one under 0.
        EXPECT_EQ(room.getChildIndex(window), setting ? 1 : 1);
    }
    getCurrentProjekt()->componentInsertionFlag = 1;
    Raum room;
    CZtBauteil* lone = addComponent(room, CZtBauteil::AF, 1, 1);
    EXPECT_FALSE(lone->setOrientationFromText(u"--")); // no component before it
    // A failed move leaves the component where it was.
    EXPECT_EQ(lone->getParent(), &room);
}

TEST_F(RoomComponentTest, EnergyClassKeys)
{
    struct Case {
        const char16_t* key;
        // When true, the class must also be allowed for the component's kind. "grn" on an FB
        // passes without the check and is refused with it; "xyz" is refused either way because no
        // class has that key.
        bool check;
        int kind;
        bool accepted;
        int enevClass;
        // A refused key leaves the class at its initial 3, written as "b". Reading and writing are
        // not exact opposites: "grn" is accepted but written as "gn", and "gn" is not accepted.
        const char16_t* written;
    };
    const Case cases[] = {
        { u"grn", false, CZtBauteil::FB, true, 19, u"gn" },
        { u"GRN", true, CZtBauteil::FB, false, 3, u"b" }, // table B has no class 19
        { u"gn", false, CZtBauteil::AW, false, 3, u"b" }, // class 19 is read from "grn" only
        { u"", true, CZtBauteil::ABF, true, 20, u"" }, { u"", true, CZtBauteil::AW, false, 3, u"b" },
        { u"UD", true, CZtBauteil::DE, true, 6, u"ud" }, { u"ud", true, CZtBauteil::FB, false, 3, u"b" },
        { u"e", true, CZtBauteil::Z, true, 0, u"e" }, { u"xyz", false, CZtBauteil::AW, false, 3, u"b" },
        { u"upm", true, CZtBauteil::IW, false, 3, u"b" }, // only table A allows it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(dzt::toUtf8(c.key));
        CZtBauteil component;
        component.kind = c.kind;
        EXPECT_EQ(component.setEnevClassFromKey(c.key, c.check, false, true), c.accepted);
        EXPECT_EQ(component.getEnevClass(), c.enevClass);
        CString key;
        component.getEnevClassKey(key);
        EXPECT_EQ(key, c.written);
    }
    CZtBauteil inner;
    inner.kind = CZtBauteil::IW;
    // The third argument is true here and false in the loop above; with it an inner wall accepts
    // class 13 although the check is on.
    EXPECT_TRUE(inner.setEnevClass(13, true, true, true));
    EXPECT_EQ(inner.getEnevClass(), 13);
}

TEST_F(RoomComponentTest, AreasDeductNestedComponents)
{
    Raum room;
    CZtBauteil* wall = addComponent(room, CZtBauteil::AW, 4, 2.5);
    CZtBauteil* window = addComponent(*wall, CZtBauteil::AF, 1.2, 1.5);
    // Nesting alone sets the orientation to 10; the helper passed none.
    EXPECT_EQ(window->orientationCode, 10);
    EXPECT_DOUBLE_EQ(wall->getArea(), 10);
    // The window's 1.2 * 1.5 = 1.8 goes off the wall's 10.
    EXPECT_NEAR(wall->getNetArea(), 8.2, 1e-12);
    EXPECT_TRUE(wall->isAreaFromDimensions());
    // The count multiplies the wall but not what it holds: 2 * 10 - 1.8 = 18.2. Deducting the
    // window twice would give 16.4.
    wall->count = 2;
    // The total is a stored field that this check fills, so it has to run again after the count
    // has changed.
    wall->checkElement(0);
    EXPECT_NEAR(wall->netAreaTotal, 18.2, 1e-12);
    // An entered area wins over the dimensions.
    wall->area = 7.0;
    EXPECT_DOUBLE_EQ(wall->getArea(), 7);
    EXPECT_FALSE(wall->isAreaFromDimensions());
    CZtBauteil z;
    // Kind Z has no area, even with a width and height that would give 4.
    z.kind = CZtBauteil::Z;
    z.width = 2.0;
    z.height = 2.0;
    EXPECT_DOUBLE_EQ(z.getArea(), 0);
}

TEST_F(RoomComponentTest, DisplayTexts)
{
    struct Case {
        int kind;
        int orientation;
        double width;
        double height;
        const char16_t* name;
        const char16_t* shown;
    };
    // The kind decides what follows the code. AW names its direction, and without one the gap
    // remains, hence two spaces; AF shows only its size. FB without dimensions falls back to its
    // area, and DA shows nothing more. A name of its own replaces all of this and follows the code
    // without a space.
    const Case cases[] = {
        { CZtBauteil::AW, 3, 4, 2.5, u"", u"AW Ost (4.00 x 2.50)" },
        { CZtBauteil::AW, 0, 4, 2.5, u"", u"AW  (4.00 x 2.50)" },
        { CZtBauteil::AF, 0, 1.2, 1.5, u"", u"AF (1.20 x 1.50)" },
        { CZtBauteil::FB, 0, 0, 0, u"", u"FB (0.00 m\u00B2)" },
        { CZtBauteil::DA, 9, 4, 5, u"", u"DA" },
        { CZtBauteil::AW, 3, 4, 2.5, u"Nord", u"AWNord" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(dzt::toUtf8(c.shown));
        CZtBauteil component;
        component.kind = c.kind;
        component.orientationCode = c.orientation;
        if (c.width > 0)
            component.width = c.width;
        if (c.height > 0)
            component.height = c.height;
        component.setName(c.name);
        EXPECT_EQ(std::u16string(component.getName()), c.shown);
    }
}

TEST_F(RoomComponentTest, CountExpandsIntoClones)
{
    for (double count : { 3.7, 1.5 }) {
        SCOPED_TRACE(count);
        Raum room;
        CZtBauteil* wall = addComponent(room, CZtBauteil::AW, 4, 2.5);
        wall->count = count;
        // The fraction is dropped: 3.7 gives three walls, the original and two clones, while 1.5
        // leaves just the original. In both cases the original ends with count 1.
        wall->expandCount();
        EXPECT_EQ(wall->count, 1);
        EXPECT_EQ(room.getChildCount(), count > 3 ? 3 : 1);
    }
}

TEST_F(RoomComponentTest, LinkedStandardAreaGivesItsValues)
{
    CVarsStdFlGruppe* walls = standardGroup(CZtBauteil::AW);
    ASSERT_NE(walls, nullptr);
    // The group is filled through a node, as from stored data, because a standard area gets its
    // number 3 from the "ProEl" text.
    auto* node = new CProNodeBase(u"StdFlGruppe");
    node->addChild(u"Raumbauteil")->addAttribute(u"ProEl", u"3:0::Standardwand:0:0:");
    node->findChild(u"Raumbauteil")->addAttribute(u"GD", u"AW:7:1:4:2.5::0:B03:90:::::::3:1:3:0:0:0:");
    walls->setProNode(node, true);
    ASSERT_EQ(walls->getChildCount(), 1);
    auto* standard = dynamic_cast<CZtBauteil*>(walls->getChildAt(0));
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->getNumber(), 3);
    // The standard area has the kind code that a linked wall has too, but it must not be linked
    // itself.
    EXPECT_EQ(standard->stdArea, nullptr);
    // The number is compared by value, so "AW3" and "aw03" find the same area. Letters alone name
    // no area, and neither an unknown kind nor a free number finds one.
    EXPECT_EQ(dzt::elements::findStdFlaecheByCode(u"AW3"), standard);
    EXPECT_EQ(dzt::elements::findStdFlaecheByCode(u"aw03"), standard);
    EXPECT_EQ(dzt::elements::findStdFlaecheByCode(u"AW"), nullptr);
    EXPECT_EQ(dzt::elements::findStdFlaecheByCode(u"QQ3"), nullptr);
    EXPECT_EQ(dzt::elements::findStdFlaecheByCode(u"AW4"), nullptr);

    Raum room;
    // Starts with values of its own, 1 x 1 and 0.5, so that each getter below shows whether the
    // own or the linked value is used.
    CZtBauteil* wall = addComponent(room, 0, 1, 1);
    wall->uwertText = u"0.5";
    wall->orientationCode = 7;
    // The digits in the code make the link; a code without them would set the kind alone.
    ASSERT_TRUE(wall->setKindFromCode(u"aw03", false));
    EXPECT_EQ(wall->stdArea, standard);
    // The getters prefer the standard area, so the size is 4 x 2.5. The wall's own fields are only
    // covered by this and not overwritten.
    EXPECT_DOUBLE_EQ(wall->getWidth(), 4);
    EXPECT_DOUBLE_EQ(wall->getHeight(), 2.5);
    EXPECT_DOUBLE_EQ(wall->getArea(), 10);
    EXPECT_EQ(wall->getUwertText(), u"B03");
    EXPECT_EQ(wall->getStdAreaCode(), u"AW03");
    // The linked wall shows the area's code with its number. The standard area's own name is not
    // taken over.
    EXPECT_EQ(std::u16string(wall->getName()), u"AW03 West (4.00 x 2.50)");
    // The own values come back where the standard area has none.
    standard->width.setEmpty();
    standard->uwertText.Empty();
    EXPECT_DOUBLE_EQ(wall->getWidth(), 1);
    EXPECT_EQ(wall->getUwertText(), u"0.5");
    EXPECT_DOUBLE_EQ(wall->getUwert(), 0.5);
    // The level-0 check records the wall as the standard area's user.
    wall->checkElement(0);
    EXPECT_EQ(getElementUser(standard), wall);
    EXPECT_TRUE(standard->isReferenced());
    // Written with the standard area's number; read again, the code links again.
    std::unique_ptr<CProNodeBase> written(wall->getProNode());
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(valueOf(*written, u"GD").substr(0, 5), u"AW03:");
    Raum again;
    // release gives up the ownership, as the room now takes the node by raw pointer; freeing it
    // here as well would delete it twice.
    CProElement* read = again.createChildFromNode(written.release(), true);
    auto* copy = dynamic_cast<CZtBauteil*>(read);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->stdArea, standard);
    // The wall's own 0.5 was written and not a value from the standard area, so nothing of its own
    // is lost by storing a linked component.
    EXPECT_EQ(copy->uwertText, u"0.5");
}

TEST_F(RoomComponentTest, NodeRoundTrip)
{
    auto* node = new CProNodeBase(u"Raumbauteil");
    node->addAttribute(u"ProEl", u"0:0::Wand:1:0:");
    node->addAttribute(u"GD", u"AW:3:2:4:H1:12:5:K01:80:0.8::::0.5:77:2:0:2:0:1.5:7:");
    // Stored with direction 5, although a nested component has none; reading must replace it with
    // 10.
    node->addChild(u"Raumbauteil")->addAttribute(u"GD", u"AF:5:1:1.2:1.5::0:1.3:90:0.8::::0.5:80:0:1:0:0:0:0:");
    Raum room;
    // The child node is read in the same call, so the window is already nested in the wall when
    // this returns.
    auto* wall = dynamic_cast<CZtBauteil*>(room.createChildFromNode(node, true));
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->kind, 3);
    EXPECT_EQ(wall->orientationCode, 3);
    EXPECT_EQ(wall->count, 2);
    // The height keeps its variable reference as text, which lets the same "H1" be written again.
    EXPECT_EQ(wall->heightText(), u"H1");
    EXPECT_DOUBLE_EQ(static_cast<double>(wall->area), 12);
    EXPECT_EQ(wall->flags, 5);
    EXPECT_EQ(wall->uwertText, u"K01");
    EXPECT_EQ(wall->inclination, 80);
    EXPECT_EQ(wall->enevClass, 2);
    EXPECT_FALSE(wall->windowOption);
    EXPECT_EQ(wall->enevValue, 1.5);
    EXPECT_EQ(wall->rotation, 7);
    ASSERT_EQ(wall->getChildCount(), 1);
    auto* window = dynamic_cast<CZtBauteil*>(wall->getChildAt(0));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->orientationCode, 10); // nested
    EXPECT_EQ(window->kind, 1);
    EXPECT_EQ(wall->componentKind(), 3);

    std::unique_ptr<CProNodeBase> written(wall->getProNode());
    ASSERT_NE(written, nullptr);
    // The wall's text comes back field by field, empty fields included. The window's differs in
    // one place: 10 where 5 was read.
    EXPECT_EQ(valueOf(*written, u"GD"), u"AW:3:2:4:H1:12:5:K01:80:0.8::::0.5:77:2:0:2:0:1.5:7:");
    ASSERT_NE(written->findChild(u"Raumbauteil"), nullptr);
    EXPECT_EQ(
        valueOf(*written->findChild(u"Raumbauteil"), u"GD"), u"AF:10:1:1.2:1.5::0:1.3:90:0.8::::0.5:80:0:1:0:0:0:0:");
}

TEST_F(RoomComponentTest, StandardAreaWithoutSecondClassGetsNone)
{
    CVarsStdFlGruppe* walls = standardGroup(CZtBauteil::AW);
    ASSERT_NE(walls, nullptr);
    // The two records differ only in the last field, which the first one lacks. Its absence gives
    // class 20 although a 2 comes earlier; the 4 in the second merely lets that 2 stand.
    auto* node = new CProNodeBase(u"StdFlGruppe");
    node->addChild(u"Raumbauteil")->addAttribute(u"GD", u"AW:7:1:4:2.5::0::90:::::::2:1:");
    node->addChild(u"Raumbauteil")->addAttribute(u"GD", u"AW:7:1:4:2.5::0::90:::::::2:1:4:");
    walls->setProNode(node, true);
    ASSERT_EQ(walls->getChildCount(), 2);
    EXPECT_EQ(dynamic_cast<CZtBauteil*>(walls->getChildAt(0))->enevClass, 20);
    EXPECT_EQ(dynamic_cast<CZtBauteil*>(walls->getChildAt(1))->enevClass, 2); // the scratch value is not used
}

TEST_F(RoomComponentTest, AfterLoadPutsFormulasAndClassesRight)
{
    struct Case {
        int kind;
        int enevClass;
        int expectedClass;
        const char16_t* gs;
        const char16_t* expectedGs;
    };
    // A class that does not suit the kind is replaced: 5 on an AW and 3 on a DA become 0, 0 on a
    // DE and 2 on an IW become 1, while 2 on an AW may stay. An AF with an empty or zero formula
    // gets "G01"; the door's "70" is an entry and is kept.
    const Case cases[] = {
        { CZtBauteil::AW, 5, 0, u"", u"" },
        { CZtBauteil::AW, 2, 2, u"", u"" },
        { CZtBauteil::DA, 3, 0, u"", u"" },
        { CZtBauteil::DE, 0, 1, u"", u"" },
        { CZtBauteil::IW, 2, 1, u"", u"" },
        { CZtBauteil::AF, 0, 0, u"", u"G01" },
        { CZtBauteil::AF, 0, 0, u"0", u"G01" },
        { CZtBauteil::AT, 0, 0, u"70", u"70" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 100 + c.enevClass);
        CZtBauteil component;
        component.kind = c.kind;
        // Written straight to the field, since a setter could refuse the combination that
        // afterLoad is meant to put right.
        component.enevClass = c.enevClass;
        component.gsFormula = c.gs;
        component.afterLoad();
        EXPECT_EQ(component.enevClass, c.expectedClass);
        EXPECT_EQ(component.gsFormula, c.expectedGs);
    }
}

TEST_F(RoomComponentTest, MergeKeepsTheComponentsOwnValues)
{
    CZtBauteil component;
    component.kind = CZtBauteil::AW;
    component.uwertText = u"B01";
    auto* node = new CProNodeBase(u"Raumbauteil");
    node->addAttribute(u"GD", u"IW:3:2:4:2::0:B07:");
    // The node brings another kind and another U-value text, but the component already has both.
    // Merging must not replace what is set.
    component.mergeProNode(node, 0);
    EXPECT_EQ(component.kind, CZtBauteil::AW);
    EXPECT_EQ(component.uwertText, u"B01");
}

} // namespace

namespace {

TEST_F(RoomComponentTest, StandardComponentsPerKind)
{
    CProjekt* project = getCurrentProjekt();
    // Kind 11 lies inside the range of kinds and still has no standard component; the other three
    // lie outside it or at its unused 0.
    for (int kind : { 0, 11, 14, -1 })
        EXPECT_EQ(project->getStandardBauteil(kind), nullptr) << kind;
    struct Case {
        int kind;
        // A 0 here means that the standard component has no width, for which the getter answers 0.
        double width;
        double height;
        int orientation;
        int enevClass;
        const char16_t* ff;
        const char16_t* gs;
        double inclination;
    };
    const Case cases[] = {
        { 6, 0.88, 2.0, 10, 1, u"0.00", u"0", 90 },
        { 2, 1.0, 2.0, 10, 0, u"0.00", u"0", 90 },
        { 1, 0, 0, 10, 0, u"0.80", u"80", 90 },
        { 3, 0, 0, 7, 0, u"0.00", u"0", 90 },
        { 8, 0, 0, 9, 1, u"0.00", u"0", 90 },
        { 10, 0, 0, 0, 0, u"0.00", u"0", 90 },
        { 12, 0, 0, 10, 0, u"0.80", u"80", 0 },
        { 13, 0, 0, 10, 20, u"0.00", u"0", 90 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CZtBauteil* standard = project->getStandardBauteil(c.kind);
        ASSERT_NE(standard, nullptr);
        // The second call must return the same object: it is made once and then kept by the
        // project, so callers may hold the pointer as long as the project lives.
        EXPECT_EQ(project->getStandardBauteil(c.kind), standard);
        EXPECT_EQ(standard->kind, c.kind);
        EXPECT_DOUBLE_EQ(standard->getWidth(), c.width);
        EXPECT_DOUBLE_EQ(standard->getHeight(), c.height);
        EXPECT_EQ(standard->orientationCode, c.orientation);
        EXPECT_EQ(standard->enevClass, c.enevClass);
        EXPECT_EQ(standard->ffFormula, c.ff);
        EXPECT_EQ(standard->gsFormula, c.gs);
        EXPECT_EQ(standard->inclination, c.inclination);
        EXPECT_EQ(standard->uwertText, u"");
        // Standard components stand outside the id registry, so they cannot be looked up like the
        // elements of the project tree.
        EXPECT_EQ(standard->getId(), CProElement::kUnregisteredId);
    }
    // One entry for each kind that was asked for successfully. The refused kinds and the repeated
    // calls must have added nothing.
    EXPECT_EQ(project->standardComponents().size(), std::size(cases));
}

TEST_F(RoomComponentTest, ResetToStandardKeepsNamingAndLink)
{
    CProjekt* project = getCurrentProjekt();
    Raum room;
    auto* node = new CProNodeBase(u"Raumbauteil");
    node->addAttribute(u"ProEl", u"4:0::Haustür:0:0:");
    node->addAttribute(u"GD", u"IT:3:1:3:2.2::0:1.8:90:");
    // An attribute the component does not know. It is kept on reading, and the end of the test
    // shows that the reset drops it.
    node->addAttribute(u"Fremd", u"1:");
    auto* door = dynamic_cast<CZtBauteil*>(room.createChildFromNode(node, true));
    ASSERT_NE(door, nullptr);
    CZtBauteil* window = addComponent(*door, CZtBauteil::IF, 1, 1);
    // A local object serves as the link target. The door only points to it, so the link must be
    // removed before either one is reused or destroyed.
    CZtBauteil area;
    door->stdArea = &area;
    project->resetToStandardBauteil(door);
    EXPECT_EQ(door->stdArea, &area);
    // Cleared before the sizes are read, since the getters would otherwise ask the linked area
    // first.
    door->stdArea = nullptr;
    // The stored 3 x 2.2 gives way to the standard 0.88 x 2.0, and the 1.8 to an empty text.
    // Number and own name are not part of the standard and stay.
    EXPECT_DOUBLE_EQ(door->getWidth(), 0.88);
    EXPECT_DOUBLE_EQ(door->getHeight(), 2.0);
    EXPECT_EQ(door->uwertText, u"");
    EXPECT_EQ(door->enevClass, 1);
    EXPECT_EQ(door->getNumber(), 4);
    EXPECT_EQ(door->getOwnName(), u"Haustür");
    ASSERT_EQ(door->getChildCount(), 1); // its nested components stay
    EXPECT_EQ(door->getChildAt(0), window);
    std::unique_ptr<CProNodeBase> written(door->getProNode());
    EXPECT_EQ(written->findAttribute(u"Fremd"), nullptr);
    // Reset deletes the standard components with the project.
    dzt::model::resetProjektForTests();
    // The project is fetched anew: the pointer taken at the start of the test belongs to the
    // project that the reset has deleted.
    EXPECT_TRUE(getCurrentProjekt()->standardComponents().empty());
}

} // namespace
