/*
 * Checks a construction section: the levels and sums it derives from its floors, how floors are
 * found, made by dialog and copied, how a rotation is passed on to the components, and how the
 * section is read and written. Most tests build a small tree of section, floors and rooms, and
 * then run checkElement or the operation under test. Dialogs and message boxes are replaced by
 * scripted answers, which must be in place before the call that asks. The current project and the
 * type registry are shared state, so the tests set the values they depend on themselves.
 */
#include "elements/CBauabschnitt.h"

#include "base/services/ServiceRecord.h"
#include "elements/CWohnung.h"
#include "elements/Geschoss.h"
#include "elements/Raum.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/project/CProjekt.h"
#include "model/project/ModuleClassRecords.h"
#include "model/project/VariableRegistry.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/Utf.h"
#include "platform/win/MessageBox.h"
#include "tests/elements/StructureTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using dzt::test::ComponentDouble;

// Appended in this order with this number (adding would number a floor 0 anew).
Geschoss* addFloor(CBauabschnitt& section, int number, double storey)
{
    auto* floor = new Geschoss;
    // Any number other than 0 keeps addChild from numbering the floor. The real number follows
    // once the floor is in place.
    floor->setNumberField(-1000);
    *floor->storeyHeightRef() = storey;
    // The child count as position puts the floor at the end, so the children stay in insertion
    // order and not in the order of their numbers.
    section.addChild(floor, CProElement::kInsert, section.getChildCount());
    floor->setNumberField(number);
    return floor;
}

// The floors' levels above ground from the base level and the storey heights,
// from the ground floor (the first not below 0) up and down.
TEST(CBauabschnittTest, LevelsOfTheFloors)
{
    // The level is the one expected for that floor, so a row stays right wherever the floor stands
    // in the insertion order.
    struct FloorRow {
        int number;
        double storey;
        double level;
    };
    struct Case {
        const char* what;
        double baseLevel;
        std::vector<FloorRow> floors; // in insertion order
        double sectionHeight;
    };
    // In the first case floor 0 lies at the base level 0.5, floor 1 at 0.5 + 3 = 3.5, floor 2 at
    // 6.5, and the basement its own storey lower, at 0.5 - 2.5 = -2. With negative numbers only,
    // the highest floor takes the base level and the section height is 0. The section height is
    // not simply the top floor's upper edge: in the fourth case that would be 3.2 + 3 = 6.2, but 6
    // is expected.
    const Case cases[] = {
        { "basement and three floors", 0.5, { { 2, 3, 6.5 }, { -1, 2.5, -2.0 }, { 0, 3, 0.5 }, { 1, 3, 3.5 } }, 9.5 },
        { "only negative numbers", 1.0, { { -2, 2.5, -1.5 }, { -1, 3, 1.0 } }, 0 },
        { "one floor", 0, { { 0, 2.8, 0 } }, 2.8 },
        { "no ground floor 0", 0.2, { { 3, 3, 3.2 }, { 1, 3, 0.2 } }, 6 },
        { "duplicate numbers keep their order", 0, { { 1, 3, 2.0 }, { 0, 2, 0 }, { 1, 2.5, 5.0 }, { 2, 3, 7.5 } },
            10.5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBauabschnitt section;
        section.baseLevel = c.baseLevel;
        std::vector<Geschoss*> floors;
        for (const FloorRow& row : c.floors)
            floors.push_back(addFloor(section, row.number, row.storey));
        // The levels are read after this check, when all floors are in and have their final
        // numbers.
        EXPECT_TRUE(section.checkElement(0));
        for (std::size_t i = 0; i < floors.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_DOUBLE_EQ(floors[i]->getHeightAboveGround(), c.floors[i].level);
        }
        EXPECT_DOUBLE_EQ(section.getSectionHeight(), c.sectionHeight);
    }
}

TEST(CBauabschnittTest, BaseLevelBoundToAVariable)
{
    // The prefix H and the number 9 form the reference H09, with the number in two digits.
    registerVariable(1.2, u"Sockel", u"H", 9);
    CBauabschnitt section;
    // The base level now holds a text instead of a number, and the calculation must look up its
    // value: 1.2 for the ground floor and 1.2 + 3 = 4.2 above it.
    section.baseLevel.holdText(u"H09");
    Geschoss* ground = addFloor(section, 0, 3);
    Geschoss* upper = addFloor(section, 1, 3);
    section.checkElement(0);
    EXPECT_DOUBLE_EQ(ground->getHeightAboveGround(), 1.2);
    EXPECT_DOUBLE_EQ(upper->getHeightAboveGround(), 4.2);
    std::unique_ptr<CProNodeBase> node(section.getProNode());
    // The reference itself is written, not the 1.2 it stood for, so the binding survives saving.
    EXPECT_EQ(node->findAttribute(u"GD")->getValue().view(), u"H09:0:");
}

TEST(CBauabschnittTest, SectionWithoutFloorsKeepsItsSums)
{
    CBauabschnitt section;
    // Each check level must accept a section without children and leave the sums at 0.
    for (int level = 0; level <= 3; ++level)
        EXPECT_TRUE(section.checkElement(level));
    EXPECT_EQ(section.getSumFloorArea(), 0);
    EXPECT_EQ(section.getSectionHeight(), 0);
}

TEST(CBauabschnittTest, LevelThreeSumsTheFloors)
{
    CBauabschnitt section;
    // A storey of 2.75 less a ceiling of 0.25 leaves a clear height of 2.5, which the volume below
    // is based on.
    Geschoss* ground = addFloor(section, 0, 2.75);
    *ground->ceilingThicknessRef() = 0.25;
    ground->addChild(dzt::test::makeRoom(5, 4));
    Geschoss* upper = addFloor(section, 1, 2.75);
    *upper->ceilingThicknessRef() = 0.25;
    upper->addChild(dzt::test::makeRoom(2, 3));
    std::vector<CProElement*> all;
    // Within each level the children are checked before their floor and the floors before the
    // section, so that every sum finds the values below it ready.
    for (int level = 0; level <= 3; ++level) {
        for (CProElement* floor : { static_cast<CProElement*>(ground), static_cast<CProElement*>(upper) }) {
            for (const auto& apartment : floor->children())
                apartment->checkElement(level);
            floor->checkElement(level);
        }
        section.checkElement(level);
    }
    // 5 * 4 + 2 * 3 = 26, and 26 * 2.5 = 65 for the volume.
    EXPECT_DOUBLE_EQ(section.getSumFloorArea(), 26);
    EXPECT_DOUBLE_EQ(section.getSumVolume(), 65);
}

TEST(CBauabschnittTest, MadeByNameWithTheProjectsOrientation)
{
    CProjekt* project = getCurrentProjekt();
    // Set before the section is made, because the constructor takes its orientation from here.
    project->firstSectionValue = 3;
    CRuntimeClass* runtimeClass = dzt::model::moduleRuntimeClass("CBauabschnitt");
    ASSERT_FALSE(dzt::model::isPlaceholderClass(runtimeClass));
    std::unique_ptr<CObject> made(runtimeClass->CreateObject());
    auto* section = dynamic_cast<CBauabschnitt*>(made.get());
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(std::u16string(section->getNodeName()), u"BAUABSCHNITT");
    EXPECT_EQ(section->getOrientation(), 3);
    EXPECT_TRUE(section->hasFlag(CProElement::kHidden));
    // Masked and compared with the full mask, so that both bits must be set and not just one of
    // them.
    EXPECT_EQ(section->getFlags() & 0x84u, 0x84u);
    project->sectionFlags = 1;
    // Whether a section is hidden is decided when it is made, so a new one is needed after the
    // project's flag changed.
    EXPECT_FALSE(CBauabschnitt().hasFlag(CProElement::kHidden));

    // A loaded section gives a project without orientation its own.
    project->firstSectionValue = 0;
    section->setOrientation(6);
    section->afterLoad();
    EXPECT_EQ(project->firstSectionValue, 6);
}

TEST(CBauabschnittTest, FullNumberAndPlacement)
{
    CBauabschnitt section;
    section.setNumberField(2);
    getCurrentProjekt()->sectionFlags = 0;
    // Without the project's flag the section shows no number at all. With it, 2 becomes "02".
    EXPECT_EQ(section.getFullNumber(), CString());
    getCurrentProjekt()->sectionFlags = 1;
    EXPECT_EQ(section.getFullNumber(), CString(u"02"));
    CProElement root(PT_PROJEKT);
    CProElement building(PT_GEBAEUDE);
    EXPECT_TRUE(section.canBeChildOf(&root));
    EXPECT_FALSE(section.canBeChildOf(&building));
    // Being accepted as a parent does not make an element a target for moving: the project root
    // passes the first check and fails this one.
    EXPECT_FALSE(section.canMoveTo(&root));
    // Every child is iterated whatever the filter.
    addFloor(section, 0, 3);
    section.addChild(new ComponentDouble(3));
    // Neither child is a room, yet both are counted below.
    POSITION position = section.getFirstChildPosition(PT_RAUM);
    int n = 0;
    while (position && section.getNextChild(position, PT_RAUM))
        ++n;
    EXPECT_EQ(n, 2);
}

TEST(CBauabschnittTest, GetOrCreateGeschoss)
{
    CBauabschnitt section;
    addFloor(section, 1, 3);
    // With false the call only searches: nothing is made and the child count stays at 1.
    EXPECT_EQ(section.getOrCreateGeschoss(2, false), nullptr);
    EXPECT_EQ(section.getChildCount(), 1);
    Geschoss* made = section.getOrCreateGeschoss(2, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getNumber(), 2);
    EXPECT_EQ(made->getParent(), &section);
    EXPECT_EQ(made->getOwnName(), CString(u"Unbenannt"));
    EXPECT_NE(made->getId(), CProElement::kNoId);
    // The second request finds the floor just made, so the count stays at 2.
    EXPECT_EQ(section.getOrCreateGeschoss(2, true), made);
    EXPECT_EQ(section.getChildCount(), 2);
}

TEST(CBauabschnittTest, NewFloorFromTheDialog)
{
    dzt::test::DialogDouble dialogs;
    // The services keep only a pointer to the local double, so the double has to live as long as
    // the section may ask for a dialog.
    dzt::services().dialogs = &dialogs;
    CProjekt* project = getCurrentProjekt();
    project->defaultStoreyHeight = 2.9;
    CBauabschnitt section;
    // The first floor made settles the default sill height the dialog starts with.
    Geschoss().getSillHeight();
    dialogs.confirm = false;
    // A null child asks for a new floor through the dialog. On cancel nothing is added and null
    // comes back.
    EXPECT_EQ(section.addChild(nullptr), nullptr);
    EXPECT_EQ(section.getChildCount(), 0);
    // The dialog is offered the project's default storey height and the default sill height.
    EXPECT_DOUBLE_EQ(dialogs.offeredStorey, 2.9);
    EXPECT_DOUBLE_EQ(dialogs.offeredSill, 0.75);

    dialogs.confirm = true;
    auto* floor = dynamic_cast<Geschoss*>(section.addChild(nullptr));
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->getNumber(), 4);
    EXPECT_EQ(floor->getOwnName(), CString(u"Unbenannt"));
    // 3.1 and 0.8 differ from the offered 2.9 and 0.75, which shows that the floor takes what the
    // dialog returns and not the defaults.
    EXPECT_DOUBLE_EQ(floor->getStoreyHeight(), 3.1);
    EXPECT_DOUBLE_EQ(floor->getCeilingThickness(), 0.3);
    EXPECT_DOUBLE_EQ(floor->getSillHeight(), 0.8);
    EXPECT_EQ(floor->getParent(), &section);
    EXPECT_NE(floor->getId(), CProElement::kNoId);
    // A new floor must not bring up the surface exchange, which belongs to copying.
    EXPECT_EQ(dialogs.exchangeDialogs, 0);
}

// A room component that travels with its floor when the floor is cloned.
class CloneComponent : public CProElement, public dzt::elements::RoomComponentAccess {
    // The registry makes the copies from the runtime class, which needs dynamic creation and a
    // constructor without arguments.
    DECLARE_DYNCREATE(CloneComponent)
    DZT_ELEMENT_ROW(CZtBauteil)
    DZT_ELEMENT_FIELDS
public:
    CloneComponent()
        : CProElement(PT_RAUMBAUTEIL)
    {
    }
    int componentKind() const override { return kind; }
    int orientation() const override { return 0; }
    void setOrientation(int) override { }
    double componentCount() const override { return 1; }
    CString heightText() const override { return CString(); }
    void setHeight(const CEinheiten&) override { }
    // Only notes the call. Which components were reached is what the test wants to know.
    void exchangeSurface(const dzt::SurfaceExchangeChoice& choice) override
    {
        exchanged.push_back({ this, choice.floorUValue });
    }

    int kind = 0;
    // Static because the copies are made inside addChild, where the test has no pointer to them.
    // The entries do not own their components, so the list must be cleared before it is used after
    // a copy is gone.
    static std::vector<std::pair<CloneComponent*, CString>> exchanged;
};
IMPLEMENT_DYNCREATE(CloneComponent, CObject)
std::vector<std::pair<CloneComponent*, CString>> CloneComponent::exchanged;
// The field table carries kind under the name TST, so that the value is part of what a component
// reads and writes.
constinit const dzt::model::ElementField CloneComponent::kFields[] = {
    dzt::model::field<&CloneComponent::kind>(u"TST", 0, dzt::model::FieldKind::Int),
};
constinit const dzt::model::FieldTable CloneComponent::kFieldTable { CloneComponent::kFields };

// A copied floor is offered the surface exchange; on OK every room component of
// the copy's rooms is rewritten (the original's stay), and the floors' code
// 0x7A7A7A7D is reset either way.
TEST(CBauabschnittTest, CopiedFloorOffersTheSurfaceExchange)
{
    // Each parent and child pair in the floor's tree gets a class, down to the component nested in
    // a component, so that the copy can be built with all its levels.
    registerChildType(PT_BAUABSCHNITT, PT_GESCHOSS, RUNTIME_CLASS(Geschoss), u"GESCHOSS", u"Geschoss", true);
    registerChildType(PT_GESCHOSS, PT_WOHNUNG, RUNTIME_CLASS(CWohnung), u"WOHNUNG", u"Wohnung", true);
    registerChildType(PT_WOHNUNG, PT_RAUM, RUNTIME_CLASS(Raum), u"RAUM", u"Raum", true);
    registerChildType(PT_RAUM, PT_RAUMBAUTEIL, RUNTIME_CLASS(CloneComponent), u"Raumbauteil", u"Raumbauteil", true);
    registerChildType(
        PT_RAUMBAUTEIL, PT_RAUMBAUTEIL, RUNTIME_CLASS(CloneComponent), u"Raumbauteil", u"Raumbauteil", true);
    // Records each property sent to it. Its type 5000 is not among those registered above.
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
    dzt::test::DialogDouble dialogs;
    dzt::services().dialogs = &dialogs;
    CBauabschnitt section;
    Geschoss* source = addFloor(section, 0, 3);
    CProElement* room = source->addChild(dzt::test::makeRoom(4, 3));
    auto* wall = new CloneComponent;
    wall->kind = dzt::elements::kKindOuterWall;
    room->addChild(wall);
    // Nested below the wall. With the wall and the component added next, the floor has three room
    // components, hence the 3 exchanges expected on OK.
    wall->addChild(new CloneComponent);
    room->addChild(new CloneComponent);
    auto* item = new Item;
    room->addChild(item);

    struct Case {
        bool confirm;
        std::size_t exchanges;
    };
    for (const Case& c : { Case { false, 0 }, Case { true, 3 } }) {
        SCOPED_TRACE(c.confirm);
        dialogs.confirm = c.confirm;
        // Both records are emptied for each case, so the counts below belong to one copy alone.
        CloneComponent::exchanged.clear();
        item->codes.clear();
        // With kClone the source stays where it is and the returned element is a new floor.
        CProElement* copy = section.addChild(source, CProElement::kClone);
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy, source);
        EXPECT_EQ(CloneComponent::exchanged.size(), c.exchanges);
        for (const auto& [component, uValue] : CloneComponent::exchanged) {
            // The exchange must reach components of the copy and none of the original's.
            EXPECT_TRUE(copy->isAncestorOf(component));
            EXPECT_EQ(uValue, CString(u"0.35"));
        }
        // The code reached the rooms' items of every floor.
        ASSERT_EQ(item->codes.size(), 1u);
        EXPECT_EQ(item->codes[0].first, 0x7A7A7A7Du);
    }
    // One dialog for each of the two cases: declining does not suppress the question.
    EXPECT_EQ(dialogs.exchangeDialogs, 2);

    // A product without the exchange offers nothing.
    dzt::test::ProductFlagsHost host(0x8000000, 0);
    section.addChild(source, CProElement::kClone);
    EXPECT_EQ(dialogs.exchangeDialogs, 2);
    // The list outlives this test, while its pointers end with the section.
    CloneComponent::exchanged.clear();
}

TEST(CBauabschnittTest, RotationTexts)
{
    struct Case {
        int from, to;
        const char16_t* text;
    };
    // The turn is to minus from, modulo 8, in steps of 45°. Up to 4 steps read as a right turn,
    // more as a left turn by the rest: 7 to 2 is -5, so 3 steps or 135° right, and 1 to 7 is 6
    // steps, so 2 steps or 90° left. Equal orientations give an empty text but still ask.
    const Case cases[] = {
        { 7, 2, u"Rechtsdrehung 135°" },
        { 1, 5, u"Rechtsdrehung 180°" },
        { 5, 1, u"Rechtsdrehung 180°" },
        { 2, 1, u"Linksdrehung 45°" },
        { 1, 7, u"Linksdrehung 90°" },
        { 4, 1, u"Linksdrehung 135°" },
        { 3, 4, u"Rechtsdrehung 45°" },
        { 6, 8, u"Rechtsdrehung 90°" },
        { 3, 3, u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(dzt::toUtf8(c.text));
        // The calls are counted below, so those of earlier cases and tests have to go first.
        dzt::win::MessageBoxScript::resetForTests();
        CBauabschnitt section;
        section.setNumberField(1);
        section.setName(u"Nord");
        section.setOrientation(c.from);
        dzt::win::MessageBoxScript::instance().pushAnswer(IDNO);
        section.rotateSectionComponents(c.to);
        // The section takes the new orientation even though the answer was No. The answer decides
        // only about the components.
        EXPECT_EQ(section.getOrientation(), c.to);
        const auto& calls = dzt::win::MessageBoxScript::instance().calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].type, MB_YESNO);
        const std::u16string expected = std::u16string(u"Bauabschnitt 01 Nord\r\n\n") + c.text
            + u"\r\nSollen alle Raumbauteile entsprechend ihre Himmelsrichtung ändern?";
        EXPECT_EQ(calls[0].text, expected);
    }
}

// Yes turns every component of the section with an orientation 1..8, nested ones too.
TEST(CBauabschnittTest, RotationTurnsTheComponents)
{
    struct Case {
        int from, to;
        int before, after;
    };
    // A component in 1..8 moves by the same steps and wraps after 8: 7 to 2 is 3 steps, so 7
    // becomes 2 and 1 becomes 4, while 2 to 1 is 7 steps, so 1 becomes 8. Values outside 1..8,
    // here 0, 9 and 10, stay as they are. In the last case 2147483647 leaves 7 modulo 8, so to 1
    // it is 2 steps and 3 becomes 5.
    const Case cases[] = {
        { 7, 2, 7, 2 },
        { 7, 2, 1, 4 },
        { 7, 2, 9, 9 },
        { 7, 2, 10, 10 },
        { 7, 2, 0, 0 },
        { 2, 1, 1, 8 },
        { 5, 1, 3, 7 },
        { 3, 3, 5, 5 },
        // A damaged orientation turns by the steps modulo 8.
        { 2147483647, 1, 3, 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << "->" << c.to << ": " << c.before);
        CBauabschnitt section;
        section.setOrientation(c.from);
        Geschoss* floor = addFloor(section, 0, 3);
        CProElement* room = floor->addChild(new Raum);
        auto* wall = new ComponentDouble(dzt::elements::kKindOuterWall, c.before);
        auto* window = new ComponentDouble(15, c.before);
        room->addChild(wall);
        // The window hangs below the wall and not in the room, so the turn has to go down more
        // than one level.
        wall->addChild(window);
        // Needed in every case, because the section asks even when the orientation does not
        // change.
        dzt::win::MessageBoxScript::instance().pushAnswer(IDYES);
        section.rotateSectionComponents(c.to);
        EXPECT_EQ(wall->orientation(), c.after);
        EXPECT_EQ(window->orientation(), c.after);
    }
}

TEST(CBauabschnittTest, RotationWithoutOrientationAsksNothing)
{
    dzt::win::MessageBoxScript::resetForTests();
    CBauabschnitt section;
    // With 0 the section has no old direction to measure a turn from, so it takes the new one
    // without a question.
    section.setOrientation(0);
    Geschoss* floor = addFloor(section, 0, 3);
    CProElement* room = floor->addChild(new Raum);
    auto* wall = new ComponentDouble(dzt::elements::kKindOuterWall, 3);
    room->addChild(wall);
    section.rotateSectionComponents(5);
    EXPECT_EQ(section.getOrientation(), 5);
    EXPECT_TRUE(dzt::win::MessageBoxScript::instance().calls().empty());
    EXPECT_EQ(wall->orientation(), 3);
    // No keeps the new orientation and turns nothing.
    dzt::win::MessageBoxScript::instance().pushAnswer(IDNO);
    // Now the section has an orientation, 5, so this call does ask and uses up the answer.
    section.rotateSectionComponents(6);
    EXPECT_EQ(section.getOrientation(), 6);
    EXPECT_EQ(wall->orientation(), 3);
}

TEST(CBauabschnittTest, WritesGdAndExp)
{
    CBauabschnitt section;
    section.setNumberField(2);
    section.baseLevel = 0.45;
    section.setOrientation(4);
    std::unique_ptr<CProNodeBase> node(section.getProNode());
    // GD holds the base level and then the orientation. The number goes into Exp, in two digits.
    EXPECT_EQ(node->findAttribute(u"GD")->getValue().view(), u"0.45:4:");
    EXPECT_EQ(node->findAttribute(u"Exp")->getValue().view(), u"02:");

    CBauabschnitt read;
    // The first node stays with its own pointer, so the second section is given a copy that it can
    // take over.
    auto* copy = new CProNodeBase;
    copy->copyFrom(*node);
    read.setProNode(copy, true);
    EXPECT_DOUBLE_EQ(static_cast<double>(read.baseLevel), 0.45);
    EXPECT_EQ(read.getOrientation(), 4);
    // Attributes that are not recognised would be kept here. An empty list shows that both were
    // read.
    EXPECT_TRUE(read.keptAttributes().empty());
}

} // namespace
