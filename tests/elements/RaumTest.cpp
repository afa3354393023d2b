/*
 * Exercises a room's heights, areas, volumes, stored fields and value codes, mostly on a small
 * tree of floor, apartment and room. A height or thickness the room does not hold itself is
 * fetched from the floor on each call, so the checks set values on either end and read the result
 * through the room's getters. Saved data enters as a node with a colon-separated "GD" text and
 * leaves through getProNode. Registered variables and the current project are global and shared by
 * the tests, so each test sets the ones it depends on before it reads a result.
 */
#include "elements/Raum.h"

#include "elements/CWohnung.h"
#include "elements/Geschoss.h"
#include "model/element/ValueCode.h"
#include "model/project/CProjekt.h"
#include "model/project/ModuleClassRecords.h"
#include "model/project/VariableRegistry.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/Utf.h"
#include "tests/elements/StructureTestSupport.h"
#include "tests/testkit/ElementTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using dzt::model::makeValueCode;
using dzt::test::ComponentDouble;

// A floor with one apartment holding the room.
struct FloorWithRoom {
    // The floor's two values are set through its reference getters, then the tree grows from the
    // top down. addChild hands back the base type, so the cast is what gives tests access to the
    // room's own members.
    FloorWithRoom(double storey, double ceiling)
    {
        *floor.storeyHeightRef() = storey;
        *floor.ceilingThicknessRef() = ceiling;
        apartment = floor.addChild(new CWohnung);
        room = dynamic_cast<Raum*>(apartment->addChild(new Raum));
    }
    // Held by value and the root of the tree: its children go with it, so the two pointers below
    // only borrow and must not be deleted.
    Geschoss floor;
    CProElement* apartment = nullptr;
    Raum* room = nullptr;
};

std::string valueOf(const CProNodeBase& node, const char16_t* name)
{
    // The attribute still belongs to the node; only its text is copied out, so the result may
    // outlive the node.
    const CProAttBase* a = node.findAttribute(name);
    return a ? dzt::toUtf8(a->getValue().view()) : std::string("<none>");
}

// A room read from a "GD" value (no floor).
std::unique_ptr<Raum> roomFromGd(const char16_t* gd)
{
    // The node goes to the room by raw pointer and is not deleted here. The room has no parent, so
    // its getters can show only what the text supplied or the constructor set.
    auto room = std::make_unique<Raum>();
    auto* node = new CProNodeBase(u"RAUM");
    node->addAttribute(u"GD", gd);
    room->setProNode(node, true);
    return room;
}

TEST(RaumTest, MadeByNameWithItsDefaults)
{
    // The class is looked up by its name, so this covers the registration as well as the
    // constructor. The placeholder check must come before CreateObject, as an object of a
    // placeholder class would be no Raum.
    CRuntimeClass* runtimeClass = dzt::model::moduleRuntimeClass("Raum");
    ASSERT_FALSE(dzt::model::isPlaceholderClass(runtimeClass));
    std::unique_ptr<CObject> made(runtimeClass->CreateObject());
    auto* room = dynamic_cast<Raum*>(made.get());
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->getType(), PT_RAUM);
    EXPECT_EQ(std::u16string(room->getNodeName()), u"RAUM");
    // Masking first means that 0x800, 0x80, 0x40 and 0x01 must all be set, while other flags may
    // have either state.
    EXPECT_EQ(room->getFlags() & 0x8C1u, 0x8C1u);
    EXPECT_EQ(room->getNamePattern(), CString(u"$NR2"));
    EXPECT_DOUBLE_EQ(static_cast<double>(room->roomTemp), 20);
    EXPECT_DOUBLE_EQ(static_cast<double>(room->coolingTemp), 24);
    // A new room has default temperatures but no height of its own, and without length and width
    // it does not count as complete.
    EXPECT_FALSE(room->roomHeight.isValid());
    EXPECT_FALSE(room->isComplete());
}

// Heights with and without own values: the floor gives what the room lacks.
TEST(RaumTest, HeightsFallBackToTheFloor)
{
    struct Case {
        const char* what;
        double ownHeight; // NaN: none
        double ownCeiling;
        double roomHeight;
        double clearHeight;
    };
    // NaN stands for "no own value" because 0 would be a number one could assign. NaN is unequal
    // even to itself, so the loop has to ask std::isnan.
    const double none = std::nan("");
    // Clear height is room height less ceiling thickness, and each of the two falls back by
    // itself. With only an own ceiling of 0.3 the floor still gives 2.75, which makes 2.45; with
    // both own it is 3.2 - 0.2 = 3.0.
    const Case cases[] = {
        { "floor's values", none, none, 2.75, 2.5 },
        { "own height", 3.0, none, 3.0, 2.75 },
        { "own ceiling", none, 0.3, 2.75, 2.45 },
        { "both own", 3.2, 0.2, 3.2, 3.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new tree for each case, so that own values from the case before cannot hide the
        // fallback.
        FloorWithRoom tree(2.75, 0.25);
        if (!std::isnan(c.ownHeight))
            tree.room->roomHeight = c.ownHeight;
        if (!std::isnan(c.ownCeiling))
            tree.room->ceilingThickness = c.ownCeiling;
        EXPECT_DOUBLE_EQ(tree.room->getRoomHeight(), c.roomHeight);
        // A tolerance is needed because differences such as 2.75 - 0.3 are not exact in binary.
        EXPECT_NEAR(tree.room->getClearHeight(), c.clearHeight, 1e-12);
    }
}

TEST(RaumTest, HeightsBoundToVariablesFollowThem)
{
    // Letter H and number 3 together make the code under which a height can refer to this
    // variable.
    registerVariable(3.4, u"Hoch", u"H", 3);
    FloorWithRoom tree(2.75, 0.25);
    // parse takes a writable buffer, so the text needs a CString and cannot be a literal. The
    // reference is normalised on the way in: "h3" is shown as "H03".
    CString text(u"h3");
    ASSERT_TRUE(tree.room->roomHeight.parse(text.GetBuffer()));
    EXPECT_EQ(tree.room->roomHeight.getText(), CString(u"H03"));
    EXPECT_DOUBLE_EQ(tree.room->getRoomHeight(), 3.4);
    // Registering the same letter and number again replaces the value. The height keeps the
    // reference and not the number 3.4, so the next call gives 3.6 without another parse.
    registerVariable(3.6, u"Hoch", u"H", 3);
    EXPECT_DOUBLE_EQ(tree.room->getRoomHeight(), 3.6);

    // The floor's height bound to a variable reaches a room without its own.
    registerVariable(2.9, u"Geschoss", u"H", 4);
    // The room's own height has to be emptied as well, because an own value, here still H03, would
    // win over the floor's 2.9.
    tree.floor.storeyHeightRef()->holdText(u"H04");
    tree.room->roomHeight.setEmpty();
    EXPECT_DOUBLE_EQ(tree.room->getRoomHeight(), 2.9);
}

TEST(RaumTest, RoomWithoutFloorUsesItsOwnValuesOnly)
{
    // With no parent to ask, the getters answer 0 for whatever is missing; callers get no error
    // and no NaN.
    Raum room;
    EXPECT_EQ(room.getRoomHeight(), 0);
    EXPECT_EQ(room.getCeilingThickness(), 0);
    EXPECT_EQ(room.getSillHeight(), 0);
    EXPECT_EQ(room.getSillLevel(), 0);
    room.roomHeight = 2.5;
    EXPECT_DOUBLE_EQ(room.getRoomHeight(), 2.5);
    // A template takes nothing from a floor, even under one.
    FloorWithRoom tree(2.75, 0.25);
    // Only the type changes, the room stays in its place under the floor. The height drops from
    // the floor's 2.75 to 0, which shows that the type decides about the fallback and not the
    // position.
    tree.room->setTypeField(PT_RAUMVORLAGE);
    EXPECT_EQ(tree.room->getRoomHeight(), 0);
    EXPECT_EQ(tree.room->getNumberText(), CString());
    EXPECT_EQ(tree.room->getIconIndex(), 16);
}

TEST(RaumTest, AreasAndVolumes)
{
    // Volume is floor area times the clear height of 2.5: 13.02 * 2.5 = 32.55, or 20 * 2.5 = 50
    // with a manual area. A formula with a positive result replaces the volume but leaves the area
    // alone, so 2*3*2.5 gives 15 beside 13.02. Results of 0 or -1 count as no formula.
    struct Case {
        const char* what;
        double length, width, manualArea;
        const char16_t* formula;
        double area, volume;
    };
    const Case cases[] = {
        { "length times width", 4.2, 3.1, 0, u"", 13.02, 32.55 },
        { "manual area", 4.2, 3.1, 20, u"", 20, 50 },
        { "formula", 4.2, 3.1, 0, u"2*3*2.5", 13.02, 15 },
        { "formula of 0", 4.2, 3.1, 0, u"0", 13.02, 32.55 },
        { "negative formula", 4.2, 3.1, 0, u"2-3", 13.02, 32.55 },
        { "no width", 4.2, std::nan(""), 0, u"", 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FloorWithRoom tree(2.75, 0.25);
        Raum& room = *tree.room;
        room.length = c.length;
        // The missing width is made empty; assigning NaN would instead store a number that spoils
        // the product.
        if (std::isnan(c.width))
            room.width.setEmpty();
        else
            room.width = c.width;
        room.floorAreaManual = c.manualArea;
        room.volumeFormula = c.formula;
        EXPECT_DOUBLE_EQ(room.getFloorArea(), c.area);
        EXPECT_DOUBLE_EQ(room.getRoomVolume(), c.volume);
        // Completeness goes with the floor area in these cases: the room without a width has area
        // 0 and is the one that is incomplete.
        EXPECT_EQ(room.isComplete(), c.area != 0);
    }
}

TEST(RaumTest, NetAreaAndVolume)
{
    // An entered area or volume of 0 means "not entered", and so does a volume of -5. The first
    // two rows therefore give 4 * 3 = 12 and 12 * 2.75 = 33, while an entered volume of 30 is
    // taken as it stands. An entered area of 10 needs no lengths and gives 27.5.
    struct Case {
        double netLength, netWidth, netArea, netVolume;
        double expectedArea, expectedVolume;
    };
    // The net volume uses the room height (2.75), not the clear height.
    const Case cases[] = {
        { 4, 3, 0, 0, 12, 33 },
        { 4, 3, 0, -5, 12, 33 },
        { 4, 3, 0, 30, 12, 30 },
        { 4, 0, 0, 0, 0, 0 },
        { 0, 0, 10, 0, 10, 27.5 },
    };
    for (const Case& c : cases) {
        FloorWithRoom tree(2.75, 0.25);
        Raum& room = *tree.room;
        room.netLength = c.netLength;
        room.netWidth = c.netWidth;
        room.netFloorAreaManual = c.netArea;
        room.netVolumeManual = c.netVolume;
        EXPECT_DOUBLE_EQ(room.getNetFloorArea(), c.expectedArea);
        EXPECT_DOUBLE_EQ(room.getNetRoomVolume(), c.expectedVolume);
    }
}

TEST(RaumTest, NetDimensionsAreFilledOnce)
{
    // The init methods fill a member only while it is 0, and only from a positive value. The
    // second call with 5.0 therefore cannot displace 4.5.
    Raum room;
    CMFtFt value(4.5);
    room.initNetLength(value);
    EXPECT_DOUBLE_EQ(room.netLength, 4.5);
    CMFtFt other(5.0);
    room.initNetLength(other);
    EXPECT_DOUBLE_EQ(room.netLength, 4.5);
    // Neither -1 nor a default-constructed value uses up the one filling: the width stays 0 and
    // still accepts 5.0 afterwards.
    CMFtFt negative(-1.0);
    room.initNetWidth(negative);
    EXPECT_EQ(room.netWidth, 0);
    room.initNetWidth(CMFtFt());
    EXPECT_EQ(room.netWidth, 0);
    room.initNetWidth(other);
    EXPECT_DOUBLE_EQ(room.netWidth, 5.0);
}

// Fault mended: the enclosing area stays finite when the room has no own height,
// ceiling thickness, length or width; the floor's values fill the height in.
TEST(RaumTest, EnclosingAreaStaysFinite)
{
    FloorWithRoom tree(2.75, 0.25);
    Raum& room = *tree.room;
    room.length = 4.0;
    room.width = 3.0;
    // 2*4*3 + 2*2.5*4 + 2*2.5*3 with the floor's clear height 2.5.
    EXPECT_DOUBLE_EQ(room.getEnclosingArea(true), 59);
    room.width.setEmpty();
    // A missing width counts as 0, so only the two walls along the length are left: 2 * 2.5 * 4 =
    // 20. Without the length too, nothing remains.
    EXPECT_DOUBLE_EQ(room.getEnclosingArea(true), 20);
    room.length.setEmpty();
    EXPECT_EQ(room.getEnclosingArea(true), 0);

    Raum alone;
    EXPECT_TRUE(std::isfinite(alone.getEnclosingArea(false)));
    // The argument picks the source: false gives the room's own value when it has one, true the
    // formula even though 70 is held. This room has no dimensions, so its formula gives 0.
    alone.enclosingArea = 70.0;
    EXPECT_DOUBLE_EQ(alone.getEnclosingArea(false), 70);
    EXPECT_EQ(alone.getEnclosingArea(true), 0);
}

TEST(RaumTest, AfterLoadMakesAMatchingEnclosingAreaAutomatic)
{
    struct Case {
        const char* what;
        double manual; // NaN: none
        // True if the entered value must survive afterLoad. Comparison is at two decimals: 59.004
        // rounds to the formula's 59.00 and is emptied, so the area follows later changes of the
        // dimensions; 70 is kept. Zero and negative values count as not entered.
        bool staysManual;
    };
    // The formula gives 59 for 4 x 3 and the floor's clear height 2.5.
    const Case cases[] = {
        { "equal to the formula", 59.0, false },
        { "equal at two decimals", 59.004, false },
        { "differs", 70.0, true },
        { "zero", 0.0, false },
        { "negative", -3.0, false },
        { "none", std::nan(""), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FloorWithRoom tree(2.75, 0.25);
        Raum& room = *tree.room;
        room.length = 4.0;
        room.width = 3.0;
        if (!std::isnan(c.manual))
            room.enclosingArea = c.manual;
        // The dimensions and the entered area must be in place before this call, since it compares
        // one with the other.
        room.afterLoad();
        EXPECT_EQ(room.enclosingArea.isValid(), c.staysManual);
        if (c.staysManual) {
            EXPECT_DOUBLE_EQ(static_cast<double>(room.enclosingArea), c.manual);
        }
        EXPECT_TRUE(std::isfinite(room.getEnclosingArea(false)));
    }
    // Without own height, ceiling thickness or width the kept value is compared with a finite formula.
    Raum alone;
    // With no dimensions and no floor the formula yields 0, so 12 differs from it and is kept.
    alone.enclosingArea = 12.0;
    alone.afterLoad();
    EXPECT_DOUBLE_EQ(static_cast<double>(alone.enclosingArea), 12);
}

// The "GD" fields in their order; the volume formula is read twice and the
// second wins; the specific heat load is kept within -1000..1000.
TEST(RaumTest, ReadsGdFieldsInOrder)
{
    // Twenty fields, each ended by a colon. "erst" in ninth place and "zweit" in sixteenth both go
    // to the volume formula. The other numbers differ from the defaults or from their neighbours,
    // so a shifted field shows up.
    auto room = roomFromGd(
        u"21:4.2:3.1:H03:55:0.9:0.3:20:erst:4:3:11:30:26:1200:zweit:1000:4:800:45:");
    EXPECT_DOUBLE_EQ(static_cast<double>(room->roomTemp), 21);
    EXPECT_DOUBLE_EQ(static_cast<double>(room->length), 4.2);
    EXPECT_DOUBLE_EQ(static_cast<double>(room->width), 3.1);
    // Compared as text: the height keeps its reference, and the check does not depend on what the
    // variable is worth at the moment.
    EXPECT_EQ(room->roomHeight.getText(), CString(u"H03"));
    EXPECT_DOUBLE_EQ(static_cast<double>(room->enclosingArea), 55);
    EXPECT_DOUBLE_EQ(static_cast<double>(room->sillHeight), 0.9);
    EXPECT_DOUBLE_EQ(static_cast<double>(room->ceilingThickness), 0.3);
    EXPECT_DOUBLE_EQ(room->floorAreaManual, 20);
    EXPECT_EQ(room->volumeFormula, CString(u"zweit"));
    EXPECT_DOUBLE_EQ(room->netLength, 4);
    EXPECT_DOUBLE_EQ(room->netWidth, 3);
    EXPECT_DOUBLE_EQ(room->netFloorAreaManual, 11);
    EXPECT_DOUBLE_EQ(room->netVolumeManual, 30);
    EXPECT_DOUBLE_EQ(static_cast<double>(room->coolingTemp), 26);
    EXPECT_DOUBLE_EQ(room->getLoadValue(0), 1200);
    EXPECT_DOUBLE_EQ(room->specHeatLoad, 1000);
    EXPECT_EQ(room->roomType, 4);
    EXPECT_TRUE(room->isBathroom());
    EXPECT_DOUBLE_EQ(room->getLoadValue(1), 800);
    EXPECT_DOUBLE_EQ(room->specCoolingLoad, 45);
    // Only indexes 0 and 1 were filled from the text; another index answers 0.
    EXPECT_EQ(room->getLoadValue(2), 0);

    // A value outside the range is replaced by 0 and not pulled to the nearer limit: 1500 gives 0
    // and not 1000. The limits themselves are allowed, so -1000 stays while -1000.5 becomes 0.
    struct Clamp {
        const char16_t* field;
        double expected;
    };
    for (const Clamp& c : { Clamp { u"1500", 0 }, Clamp { u"-1000", -1000 }, Clamp { u"1000", 1000 },
             Clamp { u"-1000.5", 0 }, Clamp { u"12.5", 12.5 } }) {
        SCOPED_TRACE(dzt::toUtf8(c.field));
        // The colons leave the fields in between empty and put the appended one seventeenth, where
        // the specific heat load is read.
        std::u16string gd = u"20::::::::::::::::";
        gd += c.field;
        gd += u":";
        // The room is a temporary that lives until the end of this statement, long enough for its
        // member to be read.
        EXPECT_DOUBLE_EQ(roomFromGd(gd.c_str())->specHeatLoad, c.expected);
    }
    // Empty fields empty the members; "?" keeps them.
    auto sparse = roomFromGd(u"?:::");
    EXPECT_DOUBLE_EQ(static_cast<double>(sparse->roomTemp), 20);
    EXPECT_FALSE(sparse->length.isValid());
    EXPECT_FALSE(sparse->coolingTemp.isValid());
}

// "GD" and "Exp" are the room's only in exactly that spelling; "Exp" is never read back.
TEST(RaumTest, WritesGdAndExp)
{
    FloorWithRoom tree(2.75, 0.25);
    Raum& room = *tree.room;
    room.setNumberField(3);
    room.length = 4.0;
    room.width = 3.0;
    // A colon inside the formula would end the field too early, so it is written as another
    // character and turned back on reading.
    room.volumeFormula = u"A:B";
    // getProNode returns a node that the caller must free. The room keeps no hold on it, so it can
    // be examined and copied below.
    std::unique_ptr<CProNodeBase> node(room.getProNode());
    ASSERT_NE(node, nullptr);
    // The literals are split before "B" because a hex escape takes in every hex digit that
    // follows, and B is one. The two bytes are the UTF-8 form of the character written for the
    // colon.
    EXPECT_EQ(valueOf(*node, u"GD"), "20:4:3:::::0:A\xC2\xAE" "B:0:0:0:0:24:0:A\xC2\xAE" "B:0:0:0:0:");
    // Number 3 is padded to two digits, 20 matches the temperature, and 30 the volume 4 * 3 * 2.5.
    EXPECT_EQ(valueOf(*node, u"Exp"), "03:20:30:");
    // GD comes before Exp.
    const CProAttBase* gd = node->findAttribute(u"GD");
    ASSERT_NE(gd, nullptr);
    ASSERT_NE(gd->getNext(), nullptr);
    EXPECT_EQ(gd->getNext()->getName().view(), u"Exp");

    // Read back into a room under the same floor, the fields are the same.
    auto* copy = dynamic_cast<Raum*>(tree.apartment->addChild(new Raum));
    // A separate node for the copy, because setProNode receives it by raw pointer while the first
    // node is still freed by its own pointer.
    auto* readNode = new CProNodeBase;
    readNode->copyFrom(*node);
    readNode->addAttribute(u"gd", u"1:");
    copy->setProNode(readNode, true);
    EXPECT_EQ(copy->volumeFormula, CString(u"A:B"));
    EXPECT_DOUBLE_EQ(copy->getRoomVolume(), room.getRoomVolume());
    // Of the three attributes only the lower-case "gd" is kept as unknown. "GD" was read, and
    // "Exp" was dropped without being stored.
    ASSERT_EQ(copy->keptAttributes().size(), 1u);
    EXPECT_EQ(copy->keptAttributes()[0]->getName().view(), u"gd");

    // A template writes no "Exp"; its own empty height stays empty.
    room.setTypeField(PT_RAUMVORLAGE);
    std::unique_ptr<CProNodeBase> templateNode(room.getProNode());
    EXPECT_EQ(templateNode->findAttribute(u"Exp"), nullptr);
}

TEST(RaumTest, ValueCodes)
{
    FloorWithRoom tree(2.75, 0.25);
    Raum& room = *tree.room;
    tree.floor.setHeightAboveGround(6.5);
    *tree.floor.sillHeightRef() = 0.8;
    // The raw pointer serves to fill the answers before the room takes ownership. 99 differs from
    // the room's own 20, so a result shows who gave it.
    auto* extension = new dzt::test::TestExtension(0x100);
    extension->doubles[makeValueCode("RTI_")] = 99;
    extension->doubles[makeValueCode("XYZ_")] = 5;
    room.addExtension(std::unique_ptr<dzt::model::ElementExtension>(extension));

    struct Case {
        const char* what;
        DWORD code;
        // The default also serves as the mark for "no answer". An own value equal to it is passed
        // over, so 20 with default 20 leads on to the extension's 99, while with default 0 the own
        // 20 comes back. If the extension has nothing either, the default is returned.
        double defaultValue;
        double expected;
    };
    const Case cases[] = {
        // 20 equals the default: the extension answers instead.
        { "RTI_", makeValueCode("RTI_"), 20, 99 },
        { "RTI_", makeValueCode("RTI_"), 0, 20 },
        { "RTIK", makeValueCode("RTIK"), 0, 24 },
        { "HUEB", makeValueCode("HUEB"), 7, 6.5 },
        { "XYZ_", makeValueCode("XYZ_"), 1, 5 },
        { "ABC_", makeValueCode("ABC_"), 1, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(room.getDoubleValue(c.code, c.defaultValue), c.expected);
    }
    // A NaN default is no answer either: the extension answers, or NaN comes back.
    const double nan = std::nan("");
    EXPECT_DOUBLE_EQ(room.getDoubleValue(makeValueCode("XYZ_"), nan), 5);
    EXPECT_TRUE(std::isnan(room.getDoubleValue(makeValueCode("ABC_"), nan)));
    // The floor's 0.8 is given as long as the room has no sill height of its own; the own 1.1 then
    // takes its place.
    EXPECT_DOUBLE_EQ(room.getDoubleValue(0x7A7A7A80, -1), 0.8);
    room.sillHeight = 1.1;
    EXPECT_DOUBLE_EQ(room.getDoubleValue(0x7A7A7A80, -1), 1.1);
    // 7.3 is 6.5 + 0.8: the level builds on the floor's sill height even though the room now has
    // 1.1, which would have made 7.6.
    EXPECT_DOUBLE_EQ(room.getSillLevel(), 7.3);
    EXPECT_TRUE(room.hasOwnSillHeight());
    EXPECT_EQ(room.getIntValueByCode(makeValueCode("RTI_"), 0), 20);

    // Doors: the counts of the doors nested in the room's components.
    auto* wall = room.addChild(new ComponentDouble(dzt::elements::kKindOuterWall));
    wall->addChild(new ComponentDouble(dzt::elements::kKindOuterDoor, 0, u"", 2.7));
    wall->addChild(new ComponentDouble(dzt::elements::kKindInnerDoor, 0, u"", 1));
    wall->addChild(new ComponentDouble(15, 0, u"", 4));
    room.addChild(new ComponentDouble(dzt::elements::kKindInnerDoor, 0, u"", 5));
    EXPECT_DOUBLE_EQ(room.getDoubleValue(0x7A7A7A82, -1), 3);
}

TEST(RaumTest, Properties)
{
    Raum room;
    room.setNumberField(12);
    room.setName(u"Bad");
    room.roomTemp = 21.7;
    room.roomType = 26;
    // One variable for all kinds of answer: it holds a number for some codes and an address for
    // others, so the caller must know which the code gives.
    DWORD_PTR value = 0;
    ASSERT_TRUE(room.getProperty(makeValueCode("BEZ_"), value));
    // Text comes as a buffer that the caller must release with std::free. It is compared through a
    // copy first, as it cannot be read afterwards.
    auto* name = reinterpret_cast<char16_t*>(value);
    EXPECT_EQ(std::u16string(name), u"Bad");
    std::free(name);
    ASSERT_TRUE(room.getProperty(makeValueCode("NR__"), value));
    EXPECT_EQ(value, 12u);
    ASSERT_TRUE(room.getProperty(makeValueCode("RTI_"), value));
    // The fraction is cut off and not rounded: 21.7 gives 21.
    EXPECT_EQ(value, 21u);
    ASSERT_TRUE(room.getProperty(makeValueCode("IBAD"), value));
    EXPECT_EQ(value, 1u);
    EXPECT_FALSE(room.getProperty(makeValueCode("HUEB"), value));
    // A temperature beyond the int range from a damaged file is held to it.
    room.roomTemp = 1e300;
    // Converting a double outside the int range is undefined in C++, so the limit has to be
    // applied before the cast. Both integer getters must do so.
    ASSERT_TRUE(room.getProperty(makeValueCode("RTI_"), value));
    EXPECT_EQ(static_cast<int>(value), INT_MAX);
    EXPECT_EQ(room.getIntValueByCode(makeValueCode("RTI_"), 0), INT_MAX);
    // Type 5 is a sanitary room without being a bathroom, so the two questions cannot stand in for
    // each other.
    room.roomType = 5;
    EXPECT_FALSE(room.isBathroom());
    EXPECT_TRUE(room.isSanitaryRoom());
    EXPECT_TRUE(room.setProperty(0x7A7A7A7D, 0));
    EXPECT_FALSE(room.setProperty(0x7A7A7A7C, 0));
}

TEST(RaumTest, PlacementFollowsTheApartmentMode)
{
    FloorWithRoom tree(2.75, 0.25);
    Geschoss otherFloor;
    CWohnung otherApartment;
    // The mode is kept in the project and not in the tree, so changing the flag alters the answers
    // for a room that has not moved.
    CProjekt* project = getCurrentProjekt();
    project->apartmentFlag = 0;
    EXPECT_TRUE(tree.room->canBeChildOf(&otherFloor));
    EXPECT_FALSE(tree.room->canBeChildOf(&otherApartment));
    EXPECT_TRUE(tree.room->canMoveTo(&otherFloor));
    // The room sits in an apartment, yet its floor is refused as a target in this mode: it is
    // already on that floor, and a move would lead nowhere.
    EXPECT_FALSE(tree.room->canMoveTo(&tree.floor));
    EXPECT_FALSE(tree.room->canMoveTo(&otherApartment));
    project->apartmentFlag = 1;
    EXPECT_TRUE(tree.room->canBeChildOf(&otherApartment));
    EXPECT_TRUE(tree.room->canMoveTo(&otherApartment));
    EXPECT_FALSE(tree.room->canMoveTo(tree.apartment));
    // Under the same flag the ordinary room was accepted by this apartment, so the refusal comes
    // from the template type alone.
    tree.room->setTypeField(PT_RAUMVORLAGE);
    EXPECT_FALSE(tree.room->canBeChildOf(&otherApartment));
}

// A new own room height: walls (AW, IW) of the room's old height follow, and the
// components nested in them; others stay.
TEST(RaumTest, RoomHeightChangeTakesTheWallsAlong)
{
    FloorWithRoom tree(2.75, 0.25);
    Raum& room = *tree.room;
    room.roomHeight = 2.5;
    room.length = 4.0;
    room.width = 3.0;
    auto* outer = new ComponentDouble(dzt::elements::kKindOuterWall, 3, u"2.50");
    auto* inner = new ComponentDouble(dzt::elements::kKindInnerWall, 0, u"2.50");
    auto* other = new ComponentDouble(dzt::elements::kKindOuterWall, 0, u"2.20");
    auto* roof = new ComponentDouble(dzt::elements::kKindRoof, 0, u"2.50");
    room.addChild(outer);
    room.addChild(inner);
    room.addChild(other);
    room.addChild(roof);
    auto* window = new ComponentDouble(15, 0, u"2.50");
    outer->addChild(window);
    // The enclosing area equals the formula (2*12 + 2*2.25*7 = 55.5), so it follows.
    room.enclosingArea = 55.5;
    // The new height is a value of its own, so the room can still compare its walls with the old
    // 2.50 while the change is carried out.
    CztHoehe height;
    height = 3.0;
    // The result counts the changed elements, the room included: room, outer wall, inner wall and
    // the window in the outer wall make 4.
    EXPECT_EQ(room.applyRoomHeightChange(height, true), 4);
    EXPECT_EQ(outer->heightText(), CString(u"3.00"));
    EXPECT_EQ(inner->heightText(), CString(u"3.00"));
    EXPECT_EQ(window->heightText(), CString(u"3.00"));
    EXPECT_EQ(other->heightText(), CString(u"2.20"));
    EXPECT_EQ(roof->heightText(), CString(u"2.50"));
    EXPECT_DOUBLE_EQ(room.getRoomHeight(), 3.0);
    // The clear height is now 3.0 - 0.25 = 2.75, which gives 24 + 38.5 = 62.5. The area is
    // recomputed because it matched the formula before the change.
    EXPECT_DOUBLE_EQ(static_cast<double>(room.enclosingArea), 24 + 2 * 2.75 * 7);

    // A manual area that differs stays; a variable height is taken with its reference.
    registerVariable(3.2, u"Hoch", u"H", 5);
    room.enclosingArea = 80.0;
    CztHoehe bound;
    bound.holdText(u"H05");
    // With false only the room itself changes, hence 1. The outer wall has the old height of 3.00
    // and would otherwise have been a candidate.
    EXPECT_EQ(room.applyRoomHeightChange(bound, false), 1);
    EXPECT_EQ(room.roomHeight.getText(), CString(u"H05"));
    EXPECT_DOUBLE_EQ(static_cast<double>(room.enclosingArea), 80);
    EXPECT_EQ(outer->heightText(), CString(u"3.00"));

    CztDeDicke thickness;
    thickness = 0.35;
    // Emptied first, to show that an automatic area stays automatic: the change must not leave a
    // computed number in it.
    room.enclosingArea.setEmpty();
    EXPECT_EQ(room.applyCeilingThicknessChange(thickness), 1);
    EXPECT_DOUBLE_EQ(room.getCeilingThickness(), 0.35);
    EXPECT_TRUE(room.isModified());
    EXPECT_FALSE(room.enclosingArea.isValid());
}

TEST(RaumTest, TemperaturesAndSillHeightSetters)
{
    Raum room;
    CztTemperatur t(22);
    room.setRoomTemp(t);
    CztTemperatur out;
    room.getRoomTemp(out);
    EXPECT_DOUBLE_EQ(static_cast<double>(out), 22);
    room.setCoolingTemp(CztTemperatur(26));
    room.getCoolingTemp(out);
    EXPECT_DOUBLE_EQ(static_cast<double>(out), 26);
    CztHoehe sill;
    // Unlike getSillHeight, which answers 0, this getter passes on the state "not set", so callers
    // can tell a missing value from a height of 0.
    EXPECT_FALSE(room.getSillHeightValue(sill).isValid());
    sill = 0.6;
    EXPECT_EQ(room.applySillHeight(sill), 1);
    CztHoehe copy;
    EXPECT_DOUBLE_EQ(static_cast<double>(room.getSillHeightValue(copy)), 0.6);
    room.setLoadValue(500, 1);
    // Index 9 has no load value; the call is ignored and must not disturb the 500 at index 1.
    room.setLoadValue(7, 9);
    EXPECT_DOUBLE_EQ(room.getLoadValue(1), 500);
}

} // namespace
