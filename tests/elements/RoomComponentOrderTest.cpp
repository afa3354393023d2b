// The room's components in one flat order under both order settings, the
// insertion of new components, the numbering of the level-0 check, the
// floor-component areas, the splitting of items and the room's own
// testChildren.

#include "elements/CZtBauteil.h"
#include "elements/Raum.h"
#include "elements/RoomComponents.h"

#include "base/host/CHostState.h"
#include "base/host/ProjectModified.h"
#include "model/element/ElementFields.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/project/CProjekt.h"
#include "model/pronode/CProNodeBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Returns an unowned component. Each caller hands it to addChild, after which the parent owns it.
CZtBauteil* component(int kind)
{
    auto* made = new CZtBauteil;
    made->kind = kind;
    return made;
}

// Walls W1 (holding window F1 and door T1) and W2.
struct WallsRoom {
    // Built so that the flat order and the child order can differ: two components sit in W1 and
    // none in W2. The pointers are borrowed from the room.
    WallsRoom()
    {
        registerElementId(&room);
        w1 = dynamic_cast<CZtBauteil*>(room.addChild(component(CZtBauteil::AW)));
        f1 = dynamic_cast<CZtBauteil*>(w1->addChild(component(CZtBauteil::AF)));
        t1 = dynamic_cast<CZtBauteil*>(w1->addChild(component(CZtBauteil::AT)));
        w2 = dynamic_cast<CZtBauteil*>(room.addChild(component(CZtBauteil::AW)));
        // Runs last, since it numbers what is there at that moment: W1, F1, T1 and W2 become 1 to
        // 4. The insertion cases rely on 4 being the greatest.
        room.checkElement(0);
    }
    std::vector<CZtBauteil*> order()
    {
        std::vector<CZtBauteil*> all;
        // The loop has no count to stop it. It relies on getRoomComponent returning null for the
        // first index past the end.
        for (int i = 0; CZtBauteil* c = room.getRoomComponent(i); ++i)
            all.push_back(c);
        return all;
    }
    Raum room;
    CZtBauteil* w1 = nullptr;
    CZtBauteil* f1 = nullptr;
    CZtBauteil* t1 = nullptr;
    CZtBauteil* w2 = nullptr;
};

TEST(RoomComponentOrderTest, FlatOrderCountAndIndexUnderBothSettings)
{
    for (int setting : { 1, 0 }) {
        SCOPED_TRACE(setting);
        WallsRoom r;
        // Set after the room is built: the order is worked out on each call, so a later change of
        // the setting takes effect at once.
        getCurrentProjekt()->componentInsertionFlag = setting;
        // Setting 1 lists a wall before what it holds, setting 0 after it. W2 holds nothing and
        // comes last either way.
        const std::vector<CZtBauteil*> expected
            = setting ? std::vector { r.w1, r.f1, r.t1, r.w2 } : std::vector { r.f1, r.t1, r.w1, r.w2 };
        EXPECT_EQ(r.order(), expected);
        EXPECT_EQ(r.room.countRoomComponents(), 4);
        EXPECT_EQ(r.room.getRoomComponent(4), nullptr);
        EXPECT_EQ(r.room.getRoomComponent(-1), nullptr);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(r.room.getRoomComponentIndex(expected[static_cast<std::size_t>(i)]), i);
        // A component that is not in this room and a null pointer both give -1, the same answer,
        // without a failure.
        CZtBauteil foreign;
        EXPECT_EQ(r.room.getRoomComponentIndex(&foreign), -1);
        EXPECT_EQ(r.room.getRoomComponentIndex(nullptr), -1);
        // A component nested two levels down is not in the order.
        r.f1->addChild(component(CZtBauteil::IF));
        EXPECT_EQ(r.room.countRoomComponents(), 4);
        EXPECT_EQ(r.order(), expected);
    }
}

TEST(RoomComponentOrderTest, InsertPositions)
{
    enum Place { BeforeW1, InW1BetweenF1AndT1, BeforeW2, AfterW2 };
    struct Case {
        int setting;
        int position;
        Place place;
        // True when the new component gets a number at once. Placed in front of a component found
        // at the position it keeps 0; position 0 and the places at the end go through addChild,
        // which numbers it.
        bool numbered; // by the room's addChild
    };
    // The position counts in the flat order of the current setting. Under 1, index 2 is T1, so the
    // new one goes into W1 before it; under 0, T1 has index 1. Position 0 leads to the front of
    // the room even under 0, where F1 comes first and an insertion before it would land in W1.
    // Positions of 4 or more append.
    const Case cases[] = {
        { 1, 2, InW1BetweenF1AndT1, false },
        { 1, 3, BeforeW2, false },
        { 1, 0, BeforeW1, true },
        { 1, 9, AfterW2, true },
        { 1, 4, AfterW2, true },
        // Sort order: its number, one past the greatest (W2's 4), puts it last.
        { 1, -1, AfterW2, true },
        // Setting 0 with a component at the position: where setting 1 puts it.
        { 0, 1, InW1BetweenF1AndT1, false },
        { 0, 2, BeforeW1, false },
        { 0, 3, BeforeW2, false },
        { 0, 0, BeforeW1, true },
    };
    // Host state outlives the test, so the value is put back to 0 after the loop.
    getHostState()->projectOpen = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.setting) + " at " + std::to_string(c.position));
        WallsRoom r;
        getCurrentProjekt()->componentInsertionFlag = c.setting;
        // The counter is global and keeps running. It is read after the room is built, so the
        // difference covers the insertion alone, which must count as one change.
        const DWORD modifications = dzt::host::modificationCount();
        CZtBauteil* added = r.room.insertRoomComponent(c.position);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(dzt::host::modificationCount(), modifications + 1);
        EXPECT_NE(added->getId(), CProElement::kNoId);
        // Plain pointers, so that a whole child list can be compared at once while the parent
        // keeps its ownership.
        auto children = [](CProElement* parent) {
            std::vector<CProElement*> list;
            for (const auto& child : parent->children())
                list.push_back(child.get());
            return list;
        };
        using List = std::vector<CProElement*>;
        switch (c.place) {
        case InW1BetweenF1AndT1:
            // The parentheses around the list are needed: the preprocessor would otherwise split
            // the macro's arguments at the commas inside the braces.
            EXPECT_EQ(children(r.w1), (List { r.f1, added, r.t1 }));
            EXPECT_EQ(added->getParent(), r.w1);
            // A component placed inside a wall has no direction of its own.
            EXPECT_EQ(added->orientationCode, CZtBauteil::kOrientationNone);
            break;
        case BeforeW1:
            EXPECT_EQ(children(&r.room), (List { added, r.w1, r.w2 }));
            break;
        case BeforeW2:
            EXPECT_EQ(children(&r.room), (List { r.w1, added, r.w2 }));
            break;
        case AfterW2:
            EXPECT_EQ(children(&r.room), (List { r.w1, r.w2, added }));
            break;
        }
        if (c.place != InW1BetweenF1AndT1) {
            EXPECT_EQ(added->getParent(), &r.room);
        }
        EXPECT_EQ(added->getNumber() != 0, c.numbered);
        EXPECT_FALSE(added->hasFlag(CProElement::kUnnumbered));
        EXPECT_EQ(r.room.countRoomComponents(), 5);
    }
    getHostState()->projectOpen = 0;
}

TEST(RoomComponentOrderTest, LevelZeroNumbersComponentsWithTheirNestedOnes)
{
    for (int setting : { 1, 0 }) {
        SCOPED_TRACE(setting);
        WallsRoom r;
        getCurrentProjekt()->componentInsertionFlag = setting;
        // The constructor has already numbered them. Clearing the fields makes sure that the
        // numbers checked below come from the later check.
        for (CZtBauteil* c : { r.w1, r.f1, r.t1, r.w2 })
            c->setNumberField(0);
        // Between F1 and T1 (T1's position in either order); it keeps 0 until the next
        // level-0 check, which numbers in child-list order whatever the setting.
        CZtBauteil* added = r.room.insertRoomComponent(setting ? 2 : 1);
        EXPECT_EQ(added->getNumber(), 0);
        EXPECT_EQ(added->getParent(), r.w1);
        r.room.checkElement(0);
        // W1 gets 1 under both settings, although setting 0 lists F1 and T1 before it in the flat
        // order. The inserted component gets 3 and moves T1 on to 4.
        const CZtBauteil* numbered[] = { r.w1, r.f1, added, r.t1, r.w2 };
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(numbered[i]->getNumber(), i + 1) << i;
    }
}

TEST(RoomComponentOrderTest, FloorComponentAreasAndNestedWindows)
{
    Raum room;
    // Returns the pointer it was given, so a component can be made, sized and added in one
    // expression.
    auto area = [](CZtBauteil* c, double a, double count) {
        c->area = a;
        c->count = count;
        return c;
    };
    CProElement* first = room.addChild(area(component(CZtBauteil::FB), 10, 1));
    first->addChild(area(component(CZtBauteil::DE), 1, 1));
    room.addChild(area(component(CZtBauteil::FB), 5, 2));
    // Other kinds and what they hold add nothing.
    CProElement* wall = room.addChild(area(component(CZtBauteil::AW), 30, 1));
    wall->addChild(area(component(CZtBauteil::IT), 2, 1));
    // Starting at -1 shows that both results are written and not merely added to. Gross is 10 * 1
    // + 5 * 2 = 20, nested is 1 * 1; the wall's 30 and its door's 2 stay out.
    double gross = -1;
    double nested = -1;
    room.getFloorComponentAreas(gross, nested);
    EXPECT_DOUBLE_EQ(gross, 20);
    EXPECT_DOUBLE_EQ(nested, 1);

    EXPECT_EQ(room.hasNestedExteriorWindow(), 0);
    room.addChild(component(CZtBauteil::AF));
    // A window placed directly in the room does not count; it has to sit inside another component,
    // as the one added to the wall does next.
    EXPECT_EQ(room.hasNestedExteriorWindow(), 0);
    wall->addChild(component(CZtBauteil::AF));
    EXPECT_EQ(room.hasNestedExteriorWindow(), 1);
}

// An item of another module: its count (code 0x7A7A7A94) in a field of its own,
// set through slot 33, and its answer to testChildren.
class TestItem : public CProElement {
    DECLARE_DYNCREATE(TestItem)
    DZT_ELEMENT_FIELDS
public:
    // The type passed to the base class is what makes the room treat this element as one of its
    // items.
    TestItem()
        : CProElement(dzt::elements::kRoomItemType)
    {
    }
    LPCTSTR getNodeName() override { return u"TestItem"; }
    // Takes the new count for the one code it knows. False for other codes tells the caller that
    // nothing was stored.
    bool valueReserved(DWORD code, DWORD argument) override
    {
        if (code != dzt::elements::kCodeItemCount)
            return false;
        count = static_cast<int>(argument);
        return true;
    }
    bool testChildren() override
    {
        // Counting the calls lets a test tell "asked and answered no" from "not asked".
        ++tests;
        return answer;
    }
    int count = 1;
    // Marks where an item came from: copies carry the same tag, so the result of a split can be
    // followed.
    int tag = 0;
    bool answer = false;
    int tests = 0;
};
IMPLEMENT_DYNCREATE(TestItem, CObject)
constinit const dzt::model::ElementField TestItem::kFields[] = {
    dzt::model::field<&TestItem::count>(u"CNT", dzt::elements::kCodeItemCount, dzt::model::FieldKind::Int),
    dzt::model::field<&TestItem::tag>(u"TAG", 0, dzt::model::FieldKind::Int),
};
// constinit demands constant initialisation, so the table is ready before any initialiser that
// runs at program start.
constinit const dzt::model::FieldTable TestItem::kFieldTable { TestItem::kFields };

TestItem* item(int count, int tag)
{
    auto* made = new TestItem;
    made->count = count;
    made->tag = tag;
    return made;
}

// The (tag, count) of the room's items in child order.
std::vector<std::pair<int, int>> items(const Raum& room)
{
    std::vector<std::pair<int, int>> found;
    for (const auto& child : room.children()) {
        // Other children, such as a wall, fail the cast and are left out, so the list holds items
        // alone.
        if (auto* i = dynamic_cast<TestItem*>(child.get()))
            found.emplace_back(i->tag, i->count);
    }
    return found;
}

TEST(RoomComponentOrderTest, ItemsWithACountAboveOneAreSplit)
{
    // Ties the item type under a room to TestItem. It comes before the splitting, because items()
    // finds the copies only if they are of this class.
    registerChildType(PT_RAUM, dzt::elements::kRoomItemType, RUNTIME_CLASS(TestItem), u"TestItem", u"Item", true);
    using Items = std::vector<std::pair<int, int>>;
    struct Case {
        const char* what;
        int counts[3];
        int split; // index of the item split, -1 all, -2 an item of another room
        // A count of n turns into n neighbouring items of count 1, and the later items move back:
        // counts 2, 1, 3 give two items with tag 1, one with tag 2 and three with tag 3. Counts of
        // 0 and 1 are left as they are.
        Items expected;
    };
    const Case cases[] = {
        { "count 3", { 3, 1, 1 }, 0, { { 1, 1 }, { 1, 1 }, { 1, 1 }, { 2, 1 }, { 3, 1 } } },
        { "count 1", { 1, 1, 1 }, 1, { { 1, 1 }, { 2, 1 }, { 3, 1 } } },
        { "count 0", { 1, 0, 1 }, 1, { { 1, 1 }, { 2, 0 }, { 3, 1 } } },
        { "all", { 2, 1, 3 }, -1, { { 1, 1 }, { 1, 1 }, { 2, 1 }, { 3, 1 }, { 3, 1 }, { 3, 1 } } },
        { "another room's", { 3, 1, 1 }, -2, { { 1, 3 }, { 2, 1 }, { 3, 1 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Raum room;
        // A component among the items does not shift their places.
        room.addChild(component(CZtBauteil::AW));
        TestItem* made[3] = {};
        for (int i = 0; i < 3; ++i)
            made[i] = dynamic_cast<TestItem*>(room.addChild(item(c.counts[i], i + 1), CProElement::kInsert, i));
        Raum other;
        TestItem* foreign = dynamic_cast<TestItem*>(other.addChild(item(3, 9)));
        // Null asks for all items of the room. An item that belongs to another room must change
        // neither room.
        CProElement* target = c.split >= 0 ? made[c.split] : c.split == -2 ? foreign : nullptr;
        // The result is 1 even when nothing was split, so it cannot be used as the number of new
        // items.
        EXPECT_EQ(room.expandMultipleItems(target), 1);
        EXPECT_EQ(items(room), c.expected);
        EXPECT_EQ(foreign->count, 3);
        EXPECT_EQ(other.getChildCount(), 1);
    }
}

TEST(RoomComponentOrderTest, TestChildrenAsksTheItemsOnly)
{
    Raum room;
    TestItem* first = dynamic_cast<TestItem*>(room.addChild(item(1, 1)));
    TestItem* second = dynamic_cast<TestItem*>(room.addChild(item(1, 2)));
    // An element of another type that answers true is not asked.
    struct Other : CProElement {
        Other()
            : CProElement(dzt::elements::kRoomItemType5500)
        {
        }
        // The comma expression records the call and then answers true, which would show in the
        // room's result if this element were asked.
        bool testChildren() override { return ++asked, true; }
        int asked = 0;
    };
    auto* other = new Other;
    room.addChild(other);
    EXPECT_FALSE(room.testChildren());
    second->answer = true;
    EXPECT_TRUE(room.testChildren());
    // The first item answers no in both rounds, so the search goes on to the second each time and
    // both reach 2.
    EXPECT_EQ(first->tests, 2);
    EXPECT_EQ(second->tests, 2);
    EXPECT_EQ(other->asked, 0);
}

} // namespace
