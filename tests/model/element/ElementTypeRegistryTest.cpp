// The type registry filled from the library module's table: lookups by
// parent and tag, first registrations, the chooser's class walk and the
// apartment rule for rooms on floors.

#include "model/element/ElementTypeRegistry.h"
#include "model/project/CProjekt.h"

#include "base/locale/Translate.h"
#include "model/element/ElementTypeTable.h"
#include "tests/testkit/ElementTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

using namespace dzt::test;

// Fills the process's type registry from the base table before each test, so the tests call the
// free registry functions directly. Class names listed in m_known map to real test classes that
// can be compared with RUNTIME_CLASS; any other name gets a bare record made by classOf. The
// registry receives raw class pointers, and the fixture's members keep those records alive through
// the test body.
class ElementTypeRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must be filled before the registration loop: classOf looks here first, and an empty map
        // would give even "Raum" a bare record, so the comparisons with RUNTIME_CLASS would fail.
        m_known = {
            { "CGebaeude", RUNTIME_CLASS(TBuilding) },
            { "CBauabschnitt", RUNTIME_CLASS(TSection) },
            { "Geschoss", RUNTIME_CLASS(TFloor) },
            { "CWohnung", RUNTIME_CLASS(TApartment) },
            { "Raum", RUNTIME_CLASS(TRoom) },
            { "CZtBauteil", RUNTIME_CLASS(TRoomComponent) },
            { "CBauteilElementGruppe", RUNTIME_CLASS(TComponentGroup) },
            { "CBauteilElementB", RUNTIME_CLASS(TComponent) },
            { "CBauteilElementFV", RUNTIME_CLASS(TWindow) },
            { "CStrang", RUNTIME_CLASS(TRiser) },
            { "CVerteiler", RUNTIME_CLASS(TDistributor) },
            { "CTreeFilter", RUNTIME_CLASS(TTreeFilter) },
        };
        // Rows go in by table order. That order counts, because the first registration of a class
        // under a parent wins and the chooser hands out classes in sequence.
        for (const auto& row : dzt::model::baseTypeRegistrations()) {
            registerChildType(
                row.parent, row.type, classOf(row.className), row.tag, translateTextW(row.displayKey), row.movable);
        }
    }

    // Gives the same pointer for the same name on each call, which lets a test compare a lookup
    // with classOf("CSaniElem") by identity.
    CRuntimeClass* classOf(const char* name)
    {
        auto it = m_known.find(name);
        if (it != m_known.end())
            return it->second;
        // The index operator adds an empty slot for a new name; the record is built once and found
        // again on later calls.
        auto& record = m_records[name];
        if (!record)
            record = std::make_unique<dzt::RuntimeClassRecord>(name);
        return record->get();
    }

    std::map<std::string, CRuntimeClass*> m_known;
    // Owns the records made for names missing from m_known. Holding them by unique_ptr keeps their
    // addresses fixed while the map grows.
    std::map<std::string, std::unique_ptr<dzt::RuntimeClassRecord>> m_records;
};

TEST_F(ElementTypeRegistryTest, TagLookupIsPerParentAndIgnoresCase)
{
    EXPECT_EQ(getClassByTag(PT_BAUTAB, u"bautab"), classOf("CBaustoffElementGruppe"));
    // The tag just found under PT_BAUTAB is unknown here, since the parent is part of the key.
    EXPECT_EQ(getClassByTag(PT_PROJEKT, u"BAUTAB"), nullptr);
    EXPECT_EQ(getClassByTag(PT_WOHNUNG, u"Raum"), RUNTIME_CLASS(TRoom));
    // A type may be registered as its own parent.
    EXPECT_EQ(getClassByTag(PT_RAUMBAUTEIL, u"RAUMBAUTEIL"), RUNTIME_CLASS(TRoomComponent));
    EXPECT_EQ(getClassByTag(PT_RAUM, nullptr), nullptr);
    // Types registered under several parents are found under each.
    EXPECT_EQ(getClassByTag(PT_HOST_STRANGPARENT, u"STRANG"), RUNTIME_CLASS(TRiser));
    EXPECT_EQ(getClassByTag(PT_HOST_SANIPARENT, u"SaniElem"), classOf("CSaniElem"));
}

TEST_F(ElementTypeRegistryTest, SecondRegistrationOfAClassUnderAParentIsIgnored)
{
    // TRiser already stands under PT_ROOTWARM with the tag STRANG. The whole second call is
    // dropped, so neither its tag nor its type can be found afterwards.
    registerChildType(PT_ROOTWARM, PT_FBHVERTEILER, RUNTIME_CLASS(TRiser), u"OTHER", u"Anders", false);
    EXPECT_EQ(getClassByTag(PT_ROOTWARM, u"OTHER"), nullptr);
    EXPECT_EQ(getClassByTag(PT_ROOTWARM, u"STRANG"), RUNTIME_CLASS(TRiser));
    EXPECT_EQ(getAllowedChildClass(PT_ROOTWARM, PT_FBHVERTEILER), nullptr);
}

TEST_F(ElementTypeRegistryTest, DisplayNamesComeFromTheFirstRegistration)
{
    EXPECT_EQ(CString(getTypeDisplayName(PT_STRANG)), u"Strang");
    EXPECT_EQ(CString(getChildTypeName(PT_HOST_STRANGPARENT, RUNTIME_CLASS(TRiser))), u"Strang");
    EXPECT_EQ(getChildTypeName(PT_HOST_STRANGPARENT, RUNTIME_CLASS(TRoom)), nullptr);
    // Has to be asked before the registration below, which changes the answer for PT_PRJDATR from
    // "Projekt" to "Projektdaten".
    EXPECT_EQ(CString(getTypeDisplayName(PT_PRJDATR)), u"Projekt");
    EXPECT_EQ(CString(getTypeDisplayName(PT_PROJEKT)), u"Projekt");
    EXPECT_EQ(CString(getTypeDisplayName(PT_HOST_WOLUROOT)), u"WoLuRoot");
    EXPECT_EQ(getTypeDisplayName(static_cast<enProType>(7777)), nullptr);
    dzt::RuntimeClassRecord root("CProjdatenRoot");
    registerChildType(PT_PROJEKT, PT_PRJDATR, root.get(), u"PrjDatR", u"Projektdaten", false);
    EXPECT_EQ(CString(getTypeDisplayName(PT_PRJDATR)), u"Projektdaten");
}

TEST_F(ElementTypeRegistryTest, ChooserWalksTheParentsClassesInOrder)
{
    // A null class asks for the first one; passing a class asks for its successor. Null comes back
    // after the last class, but also for a class not registered under the parent and for an
    // unknown parent, so null alone does not tell these cases apart.
    EXPECT_EQ(getNextChildClass(PT_BAUTEILGRUPPE, nullptr), RUNTIME_CLASS(TComponent));
    EXPECT_EQ(getNextChildClass(PT_BAUTEILGRUPPE, RUNTIME_CLASS(TWindow)), RUNTIME_CLASS(TComponentGroup));
    EXPECT_EQ(getNextChildClass(PT_BAUTEILGRUPPE, RUNTIME_CLASS(TComponentGroup)), nullptr);
    EXPECT_EQ(getNextChildClass(PT_BAUTEILGRUPPE, RUNTIME_CLASS(TRoom)), nullptr);
    EXPECT_EQ(getNextChildClass(static_cast<enProType>(7777), nullptr), nullptr);
}

TEST_F(ElementTypeRegistryTest, MovableFlags)
{
    // The lookup takes the tag without a parent and ignores case. Unknown tags and unknown types
    // count as not movable.
    EXPECT_FALSE(getMovableFlagByTag(u"AsPrj"));
    EXPECT_TRUE(getMovableFlagByTag(u"raum"));
    EXPECT_FALSE(getMovableFlagByTag(u"XYZ"));
    EXPECT_FALSE(isMovableType(PT_TEEFILTER));
    EXPECT_TRUE(isMovableType(PT_RAUM));
    EXPECT_FALSE(isMovableType(static_cast<enProType>(7777)));
}

TEST_F(ElementTypeRegistryTest, RoomsOnFloorsFollowTheApartmentFlag)
{
    // The project tells whether it is laid out with apartments.
    getCurrentProjekt()->apartmentFlag = 0;
    EXPECT_EQ(getAllowedChildClass(PT_GESCHOSS, PT_RAUM), RUNTIME_CLASS(TRoom));
    EXPECT_EQ(getAllowedChildClass(PT_WOHNUNG, PT_RAUM), RUNTIME_CLASS(TRoom));
    // The flag is read at the time of the question: the same registrations now refuse a room on a
    // floor, while a room in an apartment stays allowed with either value.
    getCurrentProjekt()->apartmentFlag = 1;
    EXPECT_EQ(getAllowedChildClass(PT_GESCHOSS, PT_RAUM), nullptr);
    EXPECT_EQ(getAllowedChildClass(PT_WOHNUNG, PT_RAUM), RUNTIME_CLASS(TRoom));
}

TEST_F(ElementTypeRegistryTest, CreatesElementsByType)
{
    // The caller owns the new element, hence the unique_ptr.
    std::unique_ptr<CProElement> room(createElementByType(PT_RAUM));
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(room->IsKindOf(RUNTIME_CLASS(TRoom)));
    EXPECT_EQ(room->getType(), PT_RAUM);
    EXPECT_EQ(createElementByType(static_cast<enProType>(7777)), nullptr);
    // A class without factory creates nothing.
    EXPECT_EQ(createElementByType(PT_BAUELE), nullptr);
}

TEST_F(ElementTypeRegistryTest, CanBeChildOfFollowsTheRegistry)
{
    TBuilding building;
    TSection section;
    TFloor floor;
    TTreeFilter filter;
    TestServices services;
    EXPECT_TRUE(section.canBeChildOf(&building));
    EXPECT_FALSE(section.canBeChildOf(&floor));
    // A section is refused under another section's type as well, since only registered parent and
    // child pairs count.
    EXPECT_FALSE(section.canBeChildOf(&section));
    EXPECT_FALSE(section.canBeChildOf(nullptr));
    // Not movable: never dropped anywhere.
    PlainElement project(PT_PROJEKT);
    EXPECT_FALSE(filter.canBeChildOf(&project));
}

TEST_F(ElementTypeRegistryTest, HiddenClassesAndClearing)
{
    EXPECT_FALSE(isHiddenChildClass(RUNTIME_CLASS(TRoom)));
    // Asked before and after, so the entry itself is what turns the answer to true.
    addHiddenChildClass(PT_RAUM, RUNTIME_CLASS(TRoom));
    EXPECT_TRUE(isHiddenChildClass(RUNTIME_CLASS(TRoom)));
    EXPECT_FALSE(isHiddenChildClass(nullptr));
    // Drops classes, names, tags and movable flags together; "RAUM" was movable before, so false
    // now shows that its flag has gone too.
    clearTypeRegistry();
    EXPECT_EQ(getClassOfType(PT_RAUM), nullptr);
    EXPECT_EQ(getTypeDisplayName(PT_STRANG), nullptr);
    EXPECT_EQ(getClassByTag(PT_WOHNUNG, u"RAUM"), nullptr);
    EXPECT_FALSE(getMovableFlagByTag(u"RAUM"));
    // The hidden list is not part of the registrations.
    EXPECT_TRUE(isHiddenChildClass(RUNTIME_CLASS(TRoom)));
}

} // namespace
