/*
 * These tests cover a floor from its creation to its calculated values: the defaults it starts
 * with, the apartments that it puts between itself and its rooms, the heights it loads, writes and
 * pushes down, and the factors it derives from the building. Much of the outcome depends on state
 * outside the floor, namely the current project's defaults and flags, the variable registry, the
 * dialog service and a static default sill height. Loading takes two steps, setProNode and then
 * afterLoad. Heights can hold either a number or a reference such as H03, and several tests check
 * that the reference survives.
 */
#include "elements/Geschoss.h"

#include "base/services/ServiceRecord.h"
#include "elements/CAllgProdaten.h"
#include "elements/CWohnung.h"
#include "elements/Raum.h"
#include "model/element/ValueCode.h"
#include "model/project/CProjekt.h"
#include "model/project/ModuleClassRecords.h"
#include "model/project/myExtensionModule.h"
#include "model/project/VariableRegistry.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/Utf.h"
#include "tests/elements/StructureTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using dzt::model::makeValueCode;

std::string valueOf(const CProNodeBase& node, const char16_t* name)
{
    const CProAttBase* a = node.findAttribute(name);
    return a ? dzt::toUtf8(a->getValue().view()) : std::string("<none>");
}

// Counts only direct children of the apartment type, so rooms inside the apartments do not matter.
int apartmentsOf(const CProElement& floor)
{
    int n = 0;
    for (const auto& c : floor.children())
        n += c->getType() == PT_WOHNUNG ? 1 : 0;
    return n;
}

TEST(GeschossTest, MadeByNameWithTheProjectDefaults)
{
    CProjekt* project = getCurrentProjekt();
    // Set before the object is made, because a new floor takes these two heights from the project.
    // Its sill height comes from the class default of 0.75 instead.
    project->defaultStoreyHeight = 2.8;
    project->defaultCeilingThickness = 0.22;
    CRuntimeClass* runtimeClass = dzt::model::moduleRuntimeClass("Geschoss");
    ASSERT_FALSE(dzt::model::isPlaceholderClass(runtimeClass));
    std::unique_ptr<CObject> made(runtimeClass->CreateObject());
    auto* floor = dynamic_cast<Geschoss*>(made.get());
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->getType(), PT_GESCHOSS);
    EXPECT_EQ(std::u16string(floor->getNodeName()), u"GESCHOSS");
    // Compared with the full mask, so every one of these bits must be set, not just some of them.
    EXPECT_EQ(floor->getFlags() & 0x8C4u, 0x8C4u);
    EXPECT_DOUBLE_EQ(floor->getStoreyHeight(), 2.8);
    EXPECT_DOUBLE_EQ(floor->getCeilingThickness(), 0.22);
    EXPECT_DOUBLE_EQ(floor->getSillHeight(), 0.75);
    EXPECT_EQ(floor->getHeightAboveGround(), 0);
}

TEST(GeschossTest, DefaultSillHeight)
{
    EXPECT_DOUBLE_EQ(Geschoss().getSillHeight(), 0.75);
    CztHoehe value;
    value = 0.9;
    // The default is static and acts on floors made afterwards, as the new temporary in the next
    // check shows.
    Geschoss::setDefaultSillHeight(value);
    EXPECT_DOUBLE_EQ(Geschoss().getSillHeight(), 0.9);
    CztHoehe read;
    Geschoss::getDefaultSillHeight(read);
    EXPECT_DOUBLE_EQ(static_cast<double>(read), 0.9);
    // Zero is not stored as a height: it brings back 0.75. This also leaves the shared default as
    // other tests expect it.
    value = 0.0;
    Geschoss::setDefaultSillHeight(value);
    EXPECT_DOUBLE_EQ(Geschoss().getSillHeight(), 0.75);
    Geschoss::getDefaultSillHeight(read);
    EXPECT_DOUBLE_EQ(static_cast<double>(read), 0.75);
}

TEST(GeschossTest, ProductFlagKeepsNewFloorsCollapsed)
{
    EXPECT_TRUE(Geschoss().hasFlag(CProElement::kExpanded));
    // With this product flag a new floor loses both expansion flags, while the sorting of its
    // children stays on.
    dzt::test::ProductFlagsHost host(0x20000, 0);
    Geschoss floor;
    EXPECT_FALSE(floor.hasFlag(CProElement::kExpandByDefault));
    EXPECT_FALSE(floor.hasFlag(CProElement::kExpanded));
    EXPECT_TRUE(floor.hasFlag(CProElement::kSortedChildren));
}

TEST(GeschossTest, RoomsGoIntoTheFirstApartment)
{
    Geschoss floor;
    // addChild returns the room itself, although the room does not become a direct child: the
    // floor first makes an apartment, numbers and names it, and puts the room inside.
    CProElement* first = floor.addChild(new Raum);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(apartmentsOf(floor), 1);
    CProElement* apartment = floor.getChildOfType(PT_WOHNUNG);
    EXPECT_EQ(apartment->getNumber(), 1);
    EXPECT_EQ(apartment->getOwnName(), CString(u"Unbenannt"));
    EXPECT_NE(apartment->getId(), CProElement::kNoId);
    EXPECT_EQ(first->getParent(), apartment);
    // The second room finds the apartment of the first, so no further one is made.
    CProElement* second = floor.addChild(new Raum);
    EXPECT_EQ(second->getParent(), apartment);
    EXPECT_EQ(apartmentsOf(floor), 1);
}

TEST(GeschossTest, NewElementWithApartmentModeOff)
{
    dzt::test::DialogDouble dialogs;
    dzt::services().dialogs = &dialogs;
    // With the flag at 0 the floor asks for a room instead of an apartment. The room still needs
    // an apartment as its parent, so one is made and hidden from the user.
    getCurrentProjekt()->apartmentFlag = 0;
    Geschoss floor;
    CProElement* room = floor.addChild(nullptr);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(dialogs.apartmentDialogs, 0);
    EXPECT_EQ(dialogs.roomDialogs, 1);
    ASSERT_EQ(apartmentsOf(floor), 1);
    CProElement* hidden = floor.getChildOfType(PT_WOHNUNG);
    EXPECT_TRUE(hidden->hasFlag(CProElement::kHidden));
    // The new room is a copy of the dialog's room.
    auto* raum = dynamic_cast<Raum*>(room);
    ASSERT_NE(raum, nullptr);
    EXPECT_EQ(raum->getOwnName(), CString(u"Küche"));
    EXPECT_DOUBLE_EQ(raum->getFloorArea(), 12);
    EXPECT_EQ(raum->getParent(), hidden);
    // The hidden apartment is used again: it now holds two rooms and the floor still has one
    // apartment.
    floor.addChild(nullptr);
    EXPECT_EQ(apartmentsOf(floor), 1);
    EXPECT_EQ(hidden->getChildCount(), 2);

    // A cancelled dialog must leave no trace, neither a room nor an additional apartment.
    dialogs.confirm = false;
    EXPECT_EQ(floor.addChild(nullptr), nullptr);
    EXPECT_EQ(hidden->getChildCount(), 2);
    // Other modes make nothing.
    EXPECT_EQ(floor.addChild(nullptr, CProElement::kClone), nullptr);
}

TEST(GeschossTest, SecondApartmentTurnsTheApartmentModeOn)
{
    dzt::test::DialogDouble dialogs;
    dzt::services().dialogs = &dialogs;
    CProjekt* project = getCurrentProjekt();
    // Bit 1 makes addChild(nullptr) ask for an apartment. The first apartment leaves the flag at
    // 1; the second adds bit 2, giving 3.
    project->apartmentFlag = 1;
    Geschoss floor;
    dialogs.answerName = u"West";
    CProElement* first = floor.addChild(nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getNumber(), 2);
    EXPECT_EQ(first->getOwnName(), CString(u"West"));
    EXPECT_EQ(project->apartmentFlag, 1);
    // An empty name from the dialog is replaced by "Unbenannt".
    dialogs.answerName = CString();
    CProElement* second = floor.addChild(nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getOwnName(), CString(u"Unbenannt"));
    EXPECT_EQ(project->apartmentFlag, 3);

    dialogs.confirm = false;
    EXPECT_EQ(floor.addChild(nullptr), nullptr);
    EXPECT_EQ(apartmentsOf(floor), 2);
}

// A copied apartment (mode 1) gets code 0x7A7A7A7E passed to its rooms.
TEST(GeschossTest, CopiedApartmentResetsItsCode)
{
    // Stands in for an element inside a room and records each code that reaches it. It answers
    // true to every code, so a false result cannot come from here.
    struct Item : CProElement {
        Item()
            : CProElement(static_cast<enProType>(5000))
        {
        }
        bool setProperty(DWORD code, DWORD_PTR value) override
        {
            codes.push_back({ code, value });
            return true;
        }
        std::vector<std::pair<DWORD, DWORD_PTR>> codes;
    };
    Geschoss floor;
    auto* apartment = new CWohnung;
    apartment->addChild(new Raum);
    floor.addChild(apartment);
    EXPECT_EQ(getCurrentProjekt()->apartmentFlag, 0);
    // In clone mode the floor adds a copy and keeps the original, which is why the same pointer
    // may be passed again. The second apartment takes the project's flag from 0 to 3.
    floor.addChild(apartment, CProElement::kClone);
    EXPECT_EQ(apartmentsOf(floor), 2);
    EXPECT_EQ(getCurrentProjekt()->apartmentFlag, 3);

    // The code travels from the floor through its apartments to the rooms' items.
    auto* item = new Item;
    // The item is added after the copying, so only the original apartment holds it and it records
    // the code just once.
    apartment->getChildAt(0)->addChild(item);
    EXPECT_TRUE(floor.setProperty(0x7A7A7A7D, 5));
    ASSERT_EQ(item->codes.size(), 1u);
    EXPECT_EQ(item->codes[0].first, 0x7A7A7A7Du);
    // At the floor this neighbouring code is answered with false, even though an item would have
    // said true.
    EXPECT_FALSE(floor.setProperty(0x7A7A7A7E, 5));
}

// Fault mended: a height bound to a variable keeps its reference on load, even
// when the variable's value is below 0.01; plain numbers below 0.01 and the
// empty value become 0.
TEST(GeschossTest, LoadedHeightsBelowOneCentimetre)
{
    // The letter and the number make up the reference: H with 3 is read as H03, H with 4 as H04.
    registerVariable(2.9, u"Hoch", u"H", 3);
    registerVariable(0.005, u"Klein", u"H", 4);
    struct Case {
        const char16_t* gd;
        const char* storey; // expected text of the storey height after loading
        double storeyValue;
        double ceiling;
        double sill;
    };
    // The fields of "gd" are storey height, ceiling thickness and sill height. In the second row
    // the storey height stays at 0.005 because it comes from H04, while the plain 0.005 beside it
    // becomes 0. The last row shows that empty and negative fields also give 0.
    const Case cases[] = {
        { u"H03:0.2:0.9:", "H03", 2.9, 0.2, 0.9 },
        { u"H04:0.005::", "H04", 0.005, 0, 0 },
        { u"0.004:0.3:0.8:", "", 0, 0.3, 0.8 },
        { u"::-1:", "", 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(dzt::toUtf8(c.gd));
        Geschoss floor;
        auto* node = new CProNodeBase(u"GESCHOSS");
        node->addAttribute(u"gd", c.gd);
        // The values here differ from those in "gd" on purpose: if loading took them from "EXP",
        // the storey height would be 1 in each row.
        node->addAttribute(u"EXP", u"99:1:1:1:");
        floor.setProNode(node, true);
        floor.afterLoad();
        EXPECT_EQ(dzt::toUtf8(floor.storeyHeightRef()->getText().view()), c.storey);
        EXPECT_DOUBLE_EQ(floor.getStoreyHeight(), c.storeyValue);
        // A height that was set to 0 must still count as valid, not as missing.
        EXPECT_TRUE(floor.storeyHeightRef()->isValid());
        EXPECT_DOUBLE_EQ(floor.getCeilingThickness(), c.ceiling);
        EXPECT_DOUBLE_EQ(floor.getSillHeight(), c.sill);
        // Both attributes were recognised despite the spelling "gd" and "EXP", so none is left
        // among the kept foreign ones.
        EXPECT_TRUE(floor.keptAttributes().empty());
    }
}

TEST(GeschossTest, WritesGdWithTheReferenceAndExpWithItsValue)
{
    registerVariable(2.9, u"Hoch", u"H", 3);
    Geschoss floor;
    // The number field is the first value of "Exp" and is also what the code "NR__" returns below.
    floor.setNumberField(-1);
    // Holds the reference as text, so "GD" gets H03 while "Exp" gets the variable's value, 2.9.
    floor.storeyHeightRef()->holdText(u"H03");
    *floor.ceilingThicknessRef() = 0.25;
    *floor.sillHeightRef() = 0.9;
    std::unique_ptr<CProNodeBase> node(floor.getProNode());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(valueOf(*node, u"GD"), "H03:0.25:0.9:");
    EXPECT_EQ(valueOf(*node, u"Exp"), "-1:2.9:0.25:0.9:");
    // Writing only the attributes into a node supplied by the caller must give the same "GD" as
    // the full node.
    CProNodeBase attributes(u"GESCHOSS");
    floor.writeAttributes(attributes);
    EXPECT_EQ(valueOf(attributes, u"GD"), "H03:0.25:0.9:");
    DWORD_PTR value = 0;
    ASSERT_TRUE(floor.getProperty(makeValueCode("NR__"), value));
    // The number travels in an unsigned type, so it is cast back to int before comparing it with
    // -1.
    EXPECT_EQ(static_cast<int>(value), -1);
    // "HUEB" is a floating-point value: getDoubleValue delivers it, getProperty does not.
    EXPECT_FALSE(floor.getProperty(makeValueCode("HUEB"), value));
}

TEST(GeschossTest, ValueCodes)
{
    Geschoss floor;
    floor.setHeightAboveGround(3.5);
    *floor.sillHeightRef() = 0.8;
    EXPECT_DOUBLE_EQ(floor.getDoubleValue(makeValueCode("HUEB"), 0), 3.5);
    EXPECT_DOUBLE_EQ(floor.getDoubleValue(0x7A7A7A80, 0), 0.8);
    // For this code the floor gives back the second argument.
    EXPECT_DOUBLE_EQ(floor.getDoubleValue(makeValueCode("RTI_"), 4), 4);
}

// The floor's heights pushed into every room: each room takes the value as its
// own, the floor keeps it, and the count says how many values changed.
TEST(GeschossTest, HeightsPushedDown)
{
    Geschoss floor;
    auto* first = dynamic_cast<Raum*>(floor.addChild(dzt::test::makeRoom(4, 3)));
    auto* second = dynamic_cast<Raum*>(floor.addChild(dzt::test::makeRoom(5, 2)));
    // The room's own height of 2.5 matches the text "2.50" of the wall added next, so the wall is
    // expected to follow when the room's height changes.
    first->roomHeight = 2.5;
    first->addChild(new dzt::test::ComponentDouble(dzt::elements::kKindOuterWall, 1, u"2.50"));
    registerVariable(3.3, u"Hoch", u"H", 7);
    CztHoehe height;
    height.holdText(u"H07");
    // Two rooms would make 2, as in the calls further down. The wall in the first room is the
    // third value changed.
    EXPECT_EQ(floor.applyStoreyHeight(height), 3);
    EXPECT_EQ(floor.storeyHeightRef()->getText(), CString(u"H07"));
    EXPECT_EQ(first->roomHeight.getText(), CString(u"H07"));
    EXPECT_DOUBLE_EQ(second->getRoomHeight(), 3.3);

    CztDeDicke thickness;
    thickness = 0.3;
    EXPECT_EQ(floor.applyCeilingThickness(thickness), 2);
    EXPECT_DOUBLE_EQ(floor.getCeilingThickness(), 0.3);
    EXPECT_DOUBLE_EQ(second->getCeilingThickness(), 0.3);
    // The clear height follows from the two values pushed down: 3.3 - 0.3 = 3.0. The tolerance
    // absorbs the rounding of the subtraction.
    EXPECT_NEAR(second->getClearHeight(), 3.0, 1e-12);

    CztHoehe sill;
    sill = 1.0;
    EXPECT_EQ(floor.applySillHeight(sill), 2);
    EXPECT_DOUBLE_EQ(first->getSillHeight(), 1.0);
    EXPECT_TRUE(first->hasOwnSillHeight());
    EXPECT_DOUBLE_EQ(floor.getSillHeight(), 1.0);
}

TEST(GeschossTest, LevelThreeSumsTheApartments)
{
    Geschoss floor;
    // The first two rooms share one apartment with 20 + 15 = 35, and the other apartment adds 10,
    // which makes 45.
    floor.addChild(dzt::test::makeRoom(5, 4));
    floor.addChild(dzt::test::makeRoom(5, 3));
    auto* other = new CWohnung;
    floor.addChild(other);
    other->addChild(dzt::test::makeRoom(2, 5));
    // The levels run in ascending order, and at each one the apartments go before the floor,
    // because the floor adds up sums that they must already have formed.
    for (int level = 0; level <= 3; ++level) {
        for (const auto& apartment : floor.children())
            apartment->checkElement(level);
        floor.checkElement(level);
    }
    EXPECT_DOUBLE_EQ(floor.getSumFloorArea(), 45);
    EXPECT_EQ(getCurrentProjekt()->apartmentFlag & 2, 2);
}

TEST(GeschossTest, PlacementFollowsTheSectionMode)
{
    Geschoss floor;
    CProElement section(PT_BAUABSCHNITT);
    CProElement root(PT_PROJEKT);
    // The flag decides which parent is allowed: at 0 the floor belongs directly under the project,
    // at 1 under a section, and the other place is refused each time.
    getCurrentProjekt()->sectionFlags = 0;
    EXPECT_TRUE(floor.canBeChildOf(&root));
    EXPECT_FALSE(floor.canMoveTo(&section));
    getCurrentProjekt()->sectionFlags = 1;
    EXPECT_TRUE(floor.canBeChildOf(&section));
    EXPECT_FALSE(floor.canMoveTo(&root));
}

TEST(GeschossTest, ClearChildrenKeepsTheForeignItems)
{
    Geschoss floor;
    auto* node = new CProNodeBase(u"GESCHOSS");
    node->addAttribute(u"Fremd", u"1:");
    node->addChild(u"Unbekannt");
    floor.setProNode(node, true);
    floor.addChild(new Raum);
    // Removes the apartment with its room, but the unknown attribute and node from loading are
    // held apart from the children and must stay.
    floor.clearChildren();
    EXPECT_EQ(floor.getChildCount(), 0);
    EXPECT_EQ(floor.keptAttributes().size(), 1u);
    EXPECT_EQ(floor.keptNodes().size(), 1u);
}

// The correction factors from the building's exposure, its height and the floor's level.
TEST(GeschossTest, HeightCorrectionFactors)
{
    struct Case {
        const char* what;
        int detached, windy, sheltered;
        double buildingHeight, level, sill; // sill NaN: empty
        double characteristic, heightFactor, highRise1, highRise2;
    };
    const double none = std::nan("");
    // The first seven rows vary the exposure and change only the characteristic. The two rows at
    // level 16 show that the sill counts towards the height: 16.75 gives a factor of 1.3, 16 alone
    // gives 1.2. The last row fixes the limit: a building of exactly 10 m gets no height
    // correction, even for level 20.
    const Case cases[] = {
        { "new record, 8 m", 1, 0, 0, 8, 3, 0.75, 1.8, 1, 1, 0 },
        { "detached, sheltered", 1, 0, 1, 8, 3, 0.75, 0.72, 1, 1, 0 },
        { "detached, windy, free", 1, 1, 0, 8, 3, 0.75, 3.1, 1, 1, 0 },
        { "detached, windy, sheltered", 1, 1, 1, 8, 3, 0.75, 1.8, 1, 1, 0 },
        { "terraced, sheltered", 0, 0, 1, 8, 3, 0.75, 0.52, 1, 1, 0 },
        { "terraced, row 2", 0, 0, 0, 8, 3, 0.75, 1.3, 1, 1, 0 },
        { "terraced, windy, free", 0, 1, 0, 8, 3, 0.75, 2.2, 1, 1, 0 },
        { "30 m, level 20", 1, 0, 0, 30, 20, 0.75, 1.8, 1.4, 0.7, 0 },
        { "30 m, below ground", 1, 0, 0, 30, -3, 0.75, 1.8, 1, 0, 0 },
        { "30 m, level 16", 1, 0, 0, 30, 16, 0.75, 1.8, 1.3, 1.0, 0 },
        { "30 m, level 16, no sill", 1, 0, 0, 30, 16, none, 1.8, 1.2, 1.0, 0 },
        { "60 m, level 5", 1, 0, 0, 60, 5, 0.75, 1.8, 1, 2.6, 2.0 },
        { "exactly 10 m", 1, 0, 0, 10, 20, 0.75, 1.8, 1, 1, 0 },
    };
    // Without general data the project counts as a new record of a building of no height.
    {
        // This block has to stay ahead of the registration and reset below, after which the
        // project has a general data record.
        Geschoss floor;
        floor.setHeightAboveGround(40);
        // No expected factor is negative, so -1 would show up an output that was never written.
        double characteristic = -1, heightFactor = -1, rise1 = -1, rise2 = -1;
        EXPECT_TRUE(floor.getHeightCorrectionFactors(&characteristic, &heightFactor, &rise1, &rise2));
        EXPECT_DOUBLE_EQ(characteristic, 1.8);
        EXPECT_DOUBLE_EQ(heightFactor, 1);
        EXPECT_DOUBLE_EQ(rise1, 1);
        EXPECT_DOUBLE_EQ(rise2, 0);
    }
    dzt::model::baseModule().registerTypes();
    dzt::model::resetProjektForTests();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* data = dynamic_cast<CAllgProdaten*>(getCurrentProjekt()->getElex(u"AllgProdaten"));
        ASSERT_NE(data, nullptr);
        // All the cases share the project's one record, so each sets every field it depends on and
        // nothing is carried over from the row before.
        data->detachedHouse = c.detached;
        data->windyRegion = c.windy;
        data->shelteredLocation = c.sheltered;
        data->manualHeight = c.buildingHeight;
        Geschoss floor;
        floor.setHeightAboveGround(c.level);
        // An empty sill is a state of its own, so it is set through setEmpty and not by assigning
        // a number.
        if (std::isnan(c.sill))
            floor.sillHeightRef()->setEmpty();
        else
            *floor.sillHeightRef() = c.sill;
        double characteristic = -1, heightFactor = -1, rise1 = -1, rise2 = -1;
        EXPECT_TRUE(floor.getHeightCorrectionFactors(&characteristic, &heightFactor, &rise1, &rise2));
        EXPECT_DOUBLE_EQ(characteristic, c.characteristic);
        EXPECT_DOUBLE_EQ(heightFactor, c.heightFactor);
        EXPECT_DOUBLE_EQ(rise1, c.highRise1);
        EXPECT_DOUBLE_EQ(rise2, c.highRise2);
    }
}

} // namespace
