/*
 * Checks the apartment, the level between a floor and its rooms. Much of what it answers depends
 * on its surroundings: heights come from the floor above it, sums from the rooms below it, and
 * visibility and full number from the apartment mode of the current project. That project and the
 * dialog service are shared state, which the tests set before the calls that depend on it.
 * Copying, reading and writing, and allowed parents are covered as well.
 */
#include "elements/CWohnung.h"

#include "base/host/ProjectModified.h"
#include "base/services/ServiceRecord.h"
#include "elements/Geschoss.h"
#include "elements/Raum.h"
#include "model/element/ValueCode.h"
#include "model/project/CProjekt.h"
#include "model/project/ModuleClassRecords.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/Utf.h"
#include "tests/elements/StructureTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using dzt::model::makeValueCode;

TEST(CWohnungTest, MadeByNameHiddenWhileTheModeIsOff)
{
    CRuntimeClass* runtimeClass = dzt::model::moduleRuntimeClass("CWohnung");
    ASSERT_FALSE(dzt::model::isPlaceholderClass(runtimeClass));
    std::unique_ptr<CObject> made(runtimeClass->CreateObject());
    auto* apartment = dynamic_cast<CWohnung*>(made.get());
    ASSERT_NE(apartment, nullptr);
    EXPECT_EQ(apartment->getType(), PT_WOHNUNG);
    EXPECT_EQ(std::u16string(apartment->getNodeName()), u"WOHNUNG");
    EXPECT_TRUE(apartment->hasFlag(CProElement::kHidden));
    // Compares just these two bits, since the hidden flag checked above is set as well and belongs
    // to the mode.
    EXPECT_EQ(apartment->getFlags() & 0x84u, 0x84u);
    // Changes the mode after the first apartment was built. The constructor looks at the mode
    // once, so the existing object stays hidden until afterLoad, while the next one starts
    // visible.
    getCurrentProjekt()->apartmentFlag = 1;
    CWohnung shown;
    EXPECT_FALSE(shown.hasFlag(CProElement::kHidden));
    // Loading shows an apartment made while the mode was off.
    apartment->afterLoad();
    EXPECT_FALSE(apartment->hasFlag(CProElement::kHidden));
}

TEST(CWohnungTest, FullNumberFollowsTheApartmentMode)
{
    Geschoss floor;
    floor.setNumberField(1);
    auto* apartment = new CWohnung;
    apartment->setNumberField(2);
    floor.addChild(apartment);
    // Kept for comparison, so the test does not depend on how a floor formats its own number.
    const CString floorNumber = floor.getFullNumber();
    getCurrentProjekt()->apartmentFlag = 0;
    EXPECT_EQ(apartment->getFullNumber(), floorNumber);
    getCurrentProjekt()->apartmentFlag = 3;
    // The apartment's 2 is padded to two digits and appended to the floor's number after a slash.
    EXPECT_EQ(apartment->getFullNumber(), floorNumber + u"/02");
    // Without a floor part there is no separator.
    CWohnung alone;
    alone.setNumberField(4);
    EXPECT_EQ(alone.getFullNumber(), CString(u"04"));
}

TEST(CWohnungTest, HeightsAreTheFloors)
{
    Geschoss floor;
    floor.setHeightAboveGround(3.0);
    *floor.sillHeightRef() = 0.85;
    CProElement* apartment = floor.addChild(new CWohnung);
    // The second argument is the fallback. Getting 3.0 and not 9 shows that the floor answered.
    EXPECT_DOUBLE_EQ(apartment->getDoubleValue(makeValueCode("HUEB"), 9), 3.0);
    EXPECT_DOUBLE_EQ(apartment->getDoubleValue(0x7A7A7A80, 9), 0.85);
    // Here the fallback comes back, because neither the apartment nor its floor has a value for
    // this code.
    EXPECT_DOUBLE_EQ(apartment->getDoubleValue(makeValueCode("RTI_"), 17), 17);
    DWORD_PTR value = 0;
    // The height is available as a double value only; as a property it is refused, in contrast to
    // the number below.
    EXPECT_FALSE(apartment->getProperty(makeValueCode("HUEB"), value));
    apartment->setNumberField(6);
    ASSERT_TRUE(apartment->getProperty(makeValueCode("NR__"), value));
    EXPECT_EQ(value, 6u);
}

TEST(CWohnungTest, LevelThreeSumsItsRooms)
{
    Geschoss floor;
    *floor.storeyHeightRef() = 2.75;
    *floor.ceilingThicknessRef() = 0.25;
    auto* apartment = dynamic_cast<CWohnung*>(floor.addChild(new CWohnung));
    // Gross size 5 * 4 = 20, to which the second room adds 5 * 3 = 15. Net sizes are set on this
    // room alone, giving 4 * 3 = 12.
    Raum* first = dzt::test::makeRoom(5, 4);
    first->netLength = 4;
    first->netWidth = 3;
    apartment->addChild(first);
    apartment->addChild(dzt::test::makeRoom(5, 3));
    // A child that is not a room, to show that it adds nothing to the sums.
    apartment->addChild(new dzt::test::ComponentDouble(dzt::elements::kKindOuterWall));
    // Runs the levels in rising order; the sums are read after level 3 has gone through.
    for (int level = 0; level <= 3; ++level)
        apartment->checkElement(level);
    EXPECT_DOUBLE_EQ(apartment->getSumFloorArea(), 35);
    // The gross area 35 times the clear height 2.75 - 0.25 = 2.5 gives 87.5.
    EXPECT_DOUBLE_EQ(apartment->getSumVolume(), 87.5);
    EXPECT_DOUBLE_EQ(apartment->getSumNetFloorArea(), 12);
    // The net area 12 times the full storey height 2.75 gives 33.
    EXPECT_DOUBLE_EQ(apartment->getSumNetVolume(), 33);
}

TEST(CWohnungTest, NewRoomsComeFromTheDialog)
{
    dzt::test::DialogDouble dialogs;
    // Must be installed before addChild(nullptr), which asks this service for the new room.
    dzt::services().dialogs = &dialogs;
    CWohnung apartment;
    CProElement* room = apartment.addChild(nullptr);
    ASSERT_NE(room, nullptr);
    EXPECT_FALSE(dialogs.lastNormVariant);
    EXPECT_EQ(room->getParent(), &apartment);
    EXPECT_EQ(room->getOwnName(), CString(u"Küche"));

    // From here on the dialog is asked for its norm variant, which the double records in
    // lastNormVariant.
    setSnipMode();
    EXPECT_NE(apartment.addChild(nullptr), nullptr);
    EXPECT_TRUE(dialogs.lastNormVariant);
    dialogs.confirm = false;
    EXPECT_EQ(apartment.addChild(nullptr), nullptr);
    // The two confirmed rooms; the cancelled call added nothing.
    EXPECT_EQ(apartment.getChildCount(), 2);
    // The base dialogs answer cancel.
    dzt::services().dialogs = nullptr;
    EXPECT_EQ(apartment.addChild(nullptr), nullptr);
}

TEST(CWohnungTest, CopyApartment)
{
    Geschoss floor;
    auto* source = new CWohnung;
    source->setNumberField(3);
    source->setName(u"Ost");
    floor.addChild(source);
    // Different lengths make the rooms distinguishable, so a wrong order in the copy would show.
    for (double length : { 3.0, 4.0, 5.0 })
        source->addChild(dzt::test::makeRoom(length, 2));
    CWohnung copy;
    copy.copyApartment(source);
    EXPECT_EQ(copy.getParent(), &floor);
    EXPECT_EQ(copy.getNumber(), 3);
    EXPECT_EQ(copy.getOwnName(), CString(u"Ost"));
    ASSERT_EQ(copy.getChildCount(), 3);
    auto* third = dynamic_cast<Raum*>(copy.getChildAt(2));
    ASSERT_NE(third, nullptr);
    // The last room made, 5 * 2 = 10, is also the last in the copy.
    EXPECT_DOUBLE_EQ(third->getFloorArea(), 10);
    // The rooms are duplicated and not moved, so the source still has its three.
    EXPECT_EQ(source->getChildCount(), 3);
    // The copy lives on the stack but names the floor as its parent; the link is cut before the
    // copy is destroyed.
    copy.setParentField(nullptr);
}

TEST(CWohnungTest, ConsumesGdExactlyAndWritesItsNumber)
{
    CWohnung apartment;
    auto* node = new CProNodeBase(u"WOHNUNG");
    node->addAttribute(u"ProEl", u"5:-1:$NR2:Nord:0:0:");
    node->addAttribute(u"GD", u"1:2:");
    // Differs from "GD" in case alone. Names are matched exactly, so this one counts as unknown
    // and is kept.
    node->addAttribute(u"gd", u"3:");
    node->addAttribute(u"Exp", u"05:");
    apartment.setProNode(node, true);
    ASSERT_EQ(apartment.keptAttributes().size(), 1u);
    EXPECT_EQ(apartment.keptAttributes()[0]->getName().view(), u"gd");
    std::unique_ptr<CProNodeBase> written(apartment.getProNode());
    ASSERT_NE(written->findAttribute(u"Exp"), nullptr);
    // Rebuilt from the number 5 in "ProEl", padded to two digits. The "Exp" that was read is not
    // among the kept attributes.
    EXPECT_EQ(written->findAttribute(u"Exp")->getValue().view(), u"05:");
    EXPECT_EQ(written->findAttribute(u"GD"), nullptr);
}

TEST(CWohnungTest, PlacementOnFloorsOnly)
{
    CWohnung apartment;
    Geschoss floor;
    CProElement section(PT_BAUABSCHNITT);
    EXPECT_TRUE(apartment.canBeChildOf(&floor));
    EXPECT_TRUE(apartment.canMoveTo(&floor));
    EXPECT_FALSE(apartment.canBeChildOf(&section));
    EXPECT_FALSE(apartment.canMoveTo(nullptr));
}

} // namespace
