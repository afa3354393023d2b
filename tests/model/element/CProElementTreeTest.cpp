// Tree operations: inserting by sorted or counted position, cloning, the
// chooser path, removing, moving, clearing, comparing, sorting, duplicating
// and the lookups.

#include "model/element/CProElement.h"

#include "model/element/ElementCallbacks.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/PartnerList.h"
#include "tests/testkit/ElementTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace dzt::test;

// Collects the direct children's numbers in list order, so one comparison checks both the
// numbering and the placing.
std::vector<int> numbersOf(const CProElement& parent)
{
    std::vector<int> numbers;
    for (const auto& child : parent.children())
        numbers.push_back(child->getNumber());
    return numbers;
}

std::vector<CString> namesOf(const CProElement& parent)
{
    std::vector<CString> names;
    for (const auto& child : parent.children())
        names.push_back(child->getOwnName());
    return names;
}

// Covers inserting without a position. A child that already has a number is placed by it, and one
// without gets the next number after 1, 2 and 5, which is 6. Room 3 then goes in at index 2,
// between 2 and 5, and no sibling is renumbered. The parent takes over the raw pointer, so the
// test deletes nothing itself.
TEST(CProElementTreeTest, InsertNumbersAndPlacesByNumber)
{
    TApartment apartment;
    for (int n : { 1, 2, 5 })
        apartment.addChild((new TRoom)->numbered(n));
    auto* fresh = apartment.addChild(new TRoom);
    EXPECT_EQ(fresh->getNumber(), 6);
    EXPECT_EQ(apartment.getChildIndex(fresh), 3);
    auto* three = apartment.addChild((new TRoom)->numbered(3));
    EXPECT_EQ(apartment.getChildIndex(three), 2);
    EXPECT_EQ(numbersOf(apartment), (std::vector<int> { 1, 2, 3, 5, 6 }));
    EXPECT_EQ(fresh->getParent(), &apartment);
    // Being added also gives the child a nonzero id, under which the global lookup finds it.
    EXPECT_NE(fresh->getId(), 0u);
    EXPECT_EQ(getElementById(fresh->getId()), fresh);
    EXPECT_TRUE(fresh->isModified());
}

// One row gives the position passed to addChild and the index in the mixed child list where the
// room must end up. The two differ because the position counts children of the same type.
struct PositionCase {
    const char* name;
    int position;
    int expectedIndex;
};

// Children: component, room 1, component, room 2.
const PositionCase kPositionCases[] = {
    { "before the first room", 0, 1 },
    { "before the second room", 1, 3 },
    { "after the last room", 2, 4 },
    { "far past the end", 40, 4 },
};

// Position 1 means before the second room. That room stands at index 3 behind a component, so the
// new one gets index 3, not 1. A position beyond the last room, such as 40, falls back to the
// place after it.
TEST(CProElementTreeTest, InsertAtACountedPositionAmongTheSameType)
{
    for (const auto& row : kPositionCases) {
        SCOPED_TRACE(row.name);
        TApartment apartment;
        apartment.addChild(new TRoomComponent);
        apartment.addChild((new TRoom)->numbered(1));
        apartment.addChild(new TRoomComponent);
        apartment.addChild((new TRoom)->numbered(2));
        // The number 9 would sort behind both rooms, so the first two rows also show that an
        // explicit position wins over the number.
        auto* room = apartment.addChild((new TRoom)->numbered(9), CProElement::kInsert, row.position);
        EXPECT_EQ(apartment.getChildIndex(room), row.expectedIndex);
    }
}

// The flag keeps the number at 0. Sorted by number, 0 would come before room 5, so index 1 shows
// that such a child is appended instead.
TEST(CProElementTreeTest, UnnumberedChildrenAreAppendedAndNotNumbered)
{
    TApartment apartment;
    apartment.addChild((new TRoom)->numbered(5));
    auto* plain = apartment.addChild((new TRoom)->flagged(CProElement::kUnnumbered));
    EXPECT_EQ(plain->getNumber(), 0);
    EXPECT_EQ(apartment.getChildIndex(plain), 1);
    EXPECT_EQ(apartment.addChild(plain), plain); // already a child: unchanged
    EXPECT_EQ(apartment.getChildCount(), 2);
}

// Adding moves ownership from one parent to the other without a removeChild call before it, so an
// element stands in one child list at a time.
TEST(CProElementTreeTest, AddingTakesTheChildOutOfItsOldList)
{
    TApartment a, b;
    auto* room = a.addChild(new TRoom);
    b.addChild(room);
    EXPECT_EQ(a.getChildCount(), 0);
    EXPECT_EQ(b.getChildIndex(room), 0);
    EXPECT_EQ(room->getParent(), &b);
    // An element never becomes its own descendant.
    auto* inner = room->addChild(new TRoomComponent);
    // The room is the parent of inner, so this would close a cycle. The call returns null and must
    // leave the room where it was.
    EXPECT_EQ(inner->addChild(room), nullptr);
    EXPECT_EQ(room->getParent(), &b);
}

// kClone leaves the passed element alone and adds a copy made from it. The copy gets the next free
// number and an id of its own, and its name is derived from the original's.
TEST(CProElementTreeTest, CloneNumbersAndNamesTheCopy)
{
    TApartment apartment;
    for (int n : { 1, 2 })
        apartment.addChild((new TRoom)->numbered(n));
    auto* bad = apartment.addChild((new TRoom)->numbered(3)->named(u"Bad"));
    // The pattern is set on the original and has to reach the copy: with number 4 and two digits
    // it yields R04.
    bad->setNamePattern(u"R$NR2");
    DWORD badId = bad->getId();
    auto* clone = apartment.addChild(bad, CProElement::kClone);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, bad);
    EXPECT_TRUE(clone->IsKindOf(RUNTIME_CLASS(TRoom)));
    EXPECT_EQ(clone->getNumber(), 4);
    EXPECT_EQ(clone->getOwnName(), u"Kopie von Bad");
    EXPECT_EQ(clone->getNumberText(), u"R04");
    EXPECT_NE(clone->getId(), 0u);
    EXPECT_NE(clone->getId(), badId);
    EXPECT_EQ(bad->getOwnName(), u"Bad");
    EXPECT_EQ(bad->getNumber(), 3);
    EXPECT_EQ(bad->getId(), badId);
    // The name "Kopie von Bad" is already taken among the siblings, so the second copy carries a
    // count to stay distinguishable.
    auto* second = apartment.addChild(bad, CProElement::kClone);
    EXPECT_EQ(second->getOwnName(), u"Kopie (2) von Bad");
    // A class that cannot create objects cannot be cloned.
    PlainElement plain(PT_RAUM);
    EXPECT_EQ(apartment.addChild(&plain, CProElement::kClone), nullptr);
}

// The deletion callback below is a lambda without captures, so it needs a counter that it can
// reach without one.
int g_chooserDeletions = 0;

// When there is no child to insert, or the mode is neither insert nor clone, addChild asks the
// chooser service for a new element. It then calls initNewElement on the result, whose answer
// decides between adding and deleting it.
TEST(CProElementTreeTest, ChooserPathAddsTheCreatedElementOrDeletesARefusedOne)
{
    class Refusing : public TestElement {
    public:
        explicit Refusing(bool accept)
            : TestElement(PT_RAUM)
            , m_accept(accept)
        {
        }
        bool initNewElement() override { return m_accept; }

    private:
        bool m_accept;
    };
    // Declared before the apartment, so it is destroyed after it and the services still exist
    // while the children are torn down.
    TestServices services;
    TApartment apartment;
    EXPECT_EQ(apartment.addChild(nullptr), nullptr); // cancelled

    g_chooserDeletions = 0;
    addElementCallback(dzt::model::kElementDeleted, [](CProElement*, DWORD) { ++g_chooserDeletions; });
    services.chooser = [](CProElement&) -> CProElement* { return new Refusing(false); };
    EXPECT_EQ(apartment.addChild(nullptr), nullptr);
    EXPECT_EQ(g_chooserDeletions, 1); // refused: deleted, not leaked
    EXPECT_EQ(apartment.getChildCount(), 0);

    services.chooser = [](CProElement&) -> CProElement* { return new Refusing(true); };
    TRoom ignored; // any mode but insert and clone asks the chooser; the caller keeps what it passed
    // The passed room lives on the stack. If the parent took it over here, it would be destroyed
    // twice.
    CProElement* created = apartment.addChild(&ignored, 7);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(apartment.getChildCount(), 1);
    EXPECT_EQ(created->getNumber(), 1);
    EXPECT_EQ(getElementById(created->getId()), created);
}

TEST(CProElementTreeTest, RemoveChild)
{
    TApartment apartment, other;
    auto* room = apartment.addChild(new TRoom);
    TRoom stranger;
    // The stranger is a stack object and the delete argument is true, so the refusal must come
    // before anything is deleted.
    EXPECT_FALSE(apartment.removeChild(&stranger, true));
    // Cleared so that the flag checked after the removal can come from removeChild alone and not
    // from the insertion.
    apartment.setModifiedFlag(false);
    // With false as second argument the child is detached but stays alive, and the caller has to
    // delete it or hand it to another parent, as happens below. With true it is deleted and its id
    // leaves the registry.
    EXPECT_TRUE(apartment.removeChild(room, false));
    EXPECT_EQ(room->getParent(), nullptr);
    EXPECT_TRUE(apartment.isModified());
    other.addChild(room);
    // Read before the removal, because the room no longer exists afterwards.
    DWORD id = room->getId();
    EXPECT_TRUE(other.removeChild(room, true));
    EXPECT_EQ(getElementById(id), nullptr);
}

// A child may be deleted directly. Its destruction removes the entry from the parent's list, which
// must give up its ownership without deleting the child a second time.
TEST(CProElementTreeTest, DeletingAListedChildTakesItOutOfTheList)
{
    TApartment apartment;
    auto* room = apartment.addChild(new TRoom);
    apartment.addChild(new TRoom);
    delete room;
    EXPECT_EQ(apartment.getChildCount(), 1);
    EXPECT_EQ(apartment.getChildIndex(room), -1);
}

// moveTo combines detaching, adding and updating the tree view. The first move involves no tree
// items and so must not touch the view; the second has items for the room and its target.
TEST(CProElementTreeTest, MoveToDetachesAndAdds)
{
    TestServices services;
    FakeTree tree;
    services.tree = &tree;
    TApartment a, b;
    auto* room = a.addChild((new TRoom)->numbered(4));
    b.addChild((new TRoom)->numbered(4));
    EXPECT_EQ(room->moveTo(&b), room);
    EXPECT_EQ(a.getChildCount(), 0);
    // Both rooms have number 4, and the one that arrives later goes behind the one already there.
    EXPECT_EQ(b.getChildIndex(room), 1);
    EXPECT_TRUE(services.deletedItems.empty());
    EXPECT_TRUE(services.filterUpdates.empty());

    HTREEITEM item = tree.addItem(room);
    tree.addItem(&a);
    EXPECT_EQ(room->moveTo(&a), room);
    // The old tree item is deleted and the room forgets its handle. After that the filter is
    // updated for the moved room.
    EXPECT_EQ(services.deletedItems, std::vector<HTREEITEM> { item });
    EXPECT_EQ(room->getTreeItem(), nullptr);
    EXPECT_EQ(services.filterUpdates, std::vector<CProElement*> { room });

    // Never below itself.
    auto* inner = room->addChild(new TRoomComponent);
    EXPECT_EQ(room->moveTo(inner), nullptr);
    EXPECT_EQ(room->moveTo(room), nullptr);
    EXPECT_EQ(room->getParent(), &a);
}

// A loop that waits for removeChild to empty the list would not end with this override.
// clearChildren must get rid of the children even so, and the empty id registry shows that they
// were really deleted.
TEST(CProElementTreeTest, ClearChildrenEndsAlsoWhenRemoveChildRefuses)
{
    class Stubborn : public TestElement {
    public:
        Stubborn()
            : TestElement(PT_PROJEKT)
        {
        }
        bool removeChild(CProElement*, bool) override { return false; }
    };
    Stubborn root;
    root.addChild(new TRoom);
    root.addChild(new TRoom);
    root.clearChildren();
    EXPECT_EQ(root.getChildCount(), 0);
    EXPECT_EQ(dzt::model::ElementIdRegistry::instance().size(), 0u);
}

struct CompareCase {
    const char* name;
    int numberA;
    int numberB;
    int expected;
};

const CompareCase kCompareCases[] = {
    { "greater", 5, 3, 1 },
    { "smaller", 3, 5, -1 },
    { "equal", 4, 4, 0 },
};

// Siblings compare by their own numbers. Elements with different parents compare by those parents,
// and an element with a parent comes before one without.
TEST(CProElementTreeTest, CompareByNumberThenByParents)
{
    for (const auto& row : kCompareCases) {
        SCOPED_TRACE(row.name);
        TApartment apartment;
        // Position 99 lies past the end, so the rooms keep their order of creation and the result
        // cannot come from the list order.
        auto* a = apartment.addChild((new TRoom)->numbered(row.numberA), CProElement::kInsert, 99);
        auto* b = apartment.addChild((new TRoom)->numbered(row.numberB), CProElement::kInsert, 99);
        EXPECT_EQ(a->compareTo(b), row.expected);
        // Rooms of different apartments compare as their apartments do.
        TFloor floor;
        auto* first = floor.addChild((new TApartment)->numbered(row.numberA), CProElement::kInsert, 99);
        auto* second = floor.addChild((new TApartment)->numbered(row.numberB), CProElement::kInsert, 99);
        // The room numbers 1 and 9 are chosen to mislead. In the "greater" row they would give -1,
        // but the apartments 5 and 3 decide and give 1; in the "equal" row the result is 0 in
        // spite of them.
        auto* r1 = first->addChild((new TRoom)->numbered(1));
        auto* r2 = second->addChild((new TRoom)->numbered(9));
        EXPECT_EQ(r1->compareTo(r2), row.expected);
    }
    TRoom loose;
    TApartment apartment;
    auto* placed = apartment.addChild(new TRoom);
    EXPECT_EQ(placed->compareTo(&loose), -1);
    EXPECT_EQ(loose.compareTo(placed), 1);
}

// The templates have their numbers in the opposite order to the rooms. With one template linked,
// the rooms' own 1 and 2 still count and give -1; with both linked, 9 against 1 gives 1.
TEST(CProElementTreeTest, CompareUsesTheTemplatesWhenBothHaveOne)
{
    TRoom t1, t2;
    t1.numbered(9);
    t2.numbered(1);
    TApartment apartment;
    auto* a = apartment.addChild((new TRoom)->numbered(1));
    auto* b = apartment.addChild((new TRoom)->numbered(2));
    t1.linkTemplateUser(a);
    EXPECT_EQ(a->compareTo(b), -1); // only one has a template
    t2.linkTemplateUser(b);
    EXPECT_EQ(a->compareTo(b), 1);
}

// The flag decides whether a parent reorders its own children, but the sort goes down into them
// either way. So the unflagged parent keeps 1, 3, 2 while the components in its flagged rooms are
// sorted.
TEST(CProElementTreeTest, SortByNumberWithAndWithoutTheSortedFlag)
{
    TApartment sortedParent;
    sortedParent.flagged(CProElement::kSortedChildren);
    TApartment plainParent;
    for (auto* parent : { &sortedParent, &plainParent }) {
        for (int n : { 1, 3, 2 }) {
            // Without the explicit position, insertion would already place by number and leave
            // nothing for the sort to do.
            auto* room = parent->addChild((new TRoom)->numbered(n), CProElement::kInsert, 99);
            room->setFlag(CProElement::kSortedChildren, true);
            for (int m : { 2, 1 })
                room->addChild((new TRoomComponent)->numbered(m), CProElement::kInsert, 99);
        }
        parent->sortChildrenByNumber();
    }
    EXPECT_EQ(numbersOf(sortedParent), (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(numbersOf(plainParent), (std::vector<int> { 1, 3, 2 }));
    // Both visited their children.
    for (auto* parent : { &sortedParent, &plainParent }) {
        for (const auto& room : parent->children())
            EXPECT_EQ(numbersOf(*room), (std::vector<int> { 1, 2 }));
    }
}

// The sort must be stable: a and c share number 2 and keep their relative order behind b.
TEST(CProElementTreeTest, SortKeepsEqualNumbersInOrder)
{
    TApartment parent;
    parent.flagged(CProElement::kSortedChildren);
    for (auto [n, name] : std::vector<std::pair<int, const char16_t*>> { { 2, u"a" }, { 1, u"b" }, { 2, u"c" } })
        parent.addChild((new TRoom)->numbered(n)->named(name), CProElement::kInsert, 99);
    parent.sortChildrenByNumber();
    EXPECT_EQ(namesOf(parent), (std::vector<CString> { u"b", u"a", u"c" }));
}

class DuplicateTest : public ::testing::Test {
protected:
    // duplicateChild works with child types registered for the parent's type. Without this entry
    // rooms would not be duplicated, as the unregistered component below shows.
    void SetUp() override { registerChildType(PT_WOHNUNG, PT_RAUM, RUNTIME_CLASS(TRoom), u"RAUM", u"Raum", true); }
};

// The count includes the original, so 3 makes two copies. Each goes directly behind the original
// and pushes the earlier one back: first, second, copy 2, copy 1, third, fourth. Unlike kClone,
// the copies keep the plain name.
TEST_F(DuplicateTest, CopiesStandRightAfterTheChildAndPartnersAreDissolved)
{
    TApartment apartment;
    const char16_t* names[] = { u"first", u"second", u"third", u"fourth" };
    CProElement* second = nullptr;
    for (int i = 0; i < 4; ++i) {
        auto* room = apartment.addChild((new TRoom)->numbered(i + 1)->named(names[i]));
        if (i == 1)
            second = room;
    }
    // A component before the rooms does not count for the position.
    apartment.addChild(new TRoomComponent, CProElement::kInsert, 0);
    std::vector<CProElement*> copies;
    // The lambda has no captures but may use a static local. The initializer runs just once, so
    // the pointer is set separately to this run's vector.
    static std::vector<CProElement*>* made = nullptr;
    made = &copies;
    addElementCallback(dzt::model::kElementCreated, [](CProElement* e, DWORD) { made->push_back(e); });
    apartment.duplicateChild(second, 3);
    // The callback writes into a local vector, so it must be gone before that vector is.
    dzt::model::ElementCallbacks::reset();
    ASSERT_EQ(copies.size(), 2u);
    std::vector<CProElement*> rooms;
    for (const auto& child : apartment.children()) {
        if (child->getType() == PT_RAUM)
            rooms.push_back(child.get());
    }
    ASSERT_EQ(rooms.size(), 6u);
    EXPECT_EQ(rooms[1], second);
    EXPECT_EQ(rooms[2], copies[1]); // the last made stands first
    EXPECT_EQ(rooms[3], copies[0]);
    EXPECT_EQ(rooms[4]->getOwnName(), u"third");
    EXPECT_EQ(copies[0]->getOwnName(), u"second");
    // No partner link may remain after duplicating, neither in the global list nor on a room.
    EXPECT_EQ(dzt::model::PartnerList::instance().size(), 0u);
    for (auto* r : rooms)
        EXPECT_EQ(r->getPartner(), nullptr);
}

// Both calls must end quietly without a copy: the first element is not a child of this apartment,
// the second is one but its type has no registration.
TEST_F(DuplicateTest, NothingForAStrangerOrAnUnregisteredType)
{
    TApartment apartment;
    TRoom stranger;
    apartment.duplicateChild(&stranger, 3);
    EXPECT_EQ(apartment.getChildCount(), 0);
    auto* component = apartment.addChild(new TRoomComponent);
    apartment.duplicateChild(component, 3);
    EXPECT_EQ(apartment.getChildCount(), 1);
}

// building > section > floor 0 (apartment 1 (rooms 1, 2), apartment 2 (room 1)), floor 1
struct Tree {
    Tree()
    {
        section = root.addChild(new TSection);
        floor0 = section->addChild(new TFloor);
        apt1 = floor0->addChild(new TApartment);
        r11 = apt1->addChild((new TRoom)->named(u"Bad"));
        r12 = apt1->addChild((new TRoom)->named(u"Flur"));
        apt2 = floor0->addChild(new TApartment);
        r21 = apt2->addChild((new TRoom)->named(u"Bad"));
        floor1 = section->addChild(new TFloor);
    }
    TBuilding root;
    CProElement *section, *floor0, *apt1, *r11, *r12, *apt2, *r21, *floor1;
};

TEST(CProElementTreeTest, AncestorsAndDescendants)
{
    Tree t;
    EXPECT_EQ(t.r12->getAncestorOfType(PT_GESCHOSS), t.floor0);
    // The search starts at the parent, so a room does not find itself.
    EXPECT_EQ(t.r12->getAncestorOfType(PT_RAUM), nullptr);
    EXPECT_EQ(t.r12->getAncestorOfClass(RUNTIME_CLASS(TSection)), t.section);
    // Derived classes match too. Each element is a CObject, so the nearest ancestor is returned.
    EXPECT_EQ(t.r12->getAncestorOfClass(RUNTIME_CLASS(CObject)), t.apt1);
    EXPECT_TRUE(t.section->isAncestorOf(t.r21));
    EXPECT_FALSE(t.r21->isAncestorOf(t.section));
    EXPECT_FALSE(t.r21->isAncestorOf(t.r21));
    EXPECT_EQ(t.root.findDescendantById(t.r21->getId()), t.r21);
    EXPECT_EQ(t.apt1->findDescendantById(t.r21->getId()), nullptr);

    // The index is zero-based and runs across apartments in tree order: r11 is 0, r12 is 1 and r21
    // is 2. With 5 the three rooms run out and the result is null.
    int counter = 2;
    EXPECT_EQ(t.root.getNthDescendantOfType(PT_RAUM, counter), t.r21);
    counter = 5;
    EXPECT_EQ(t.root.getNthDescendantOfType(PT_RAUM, counter), nullptr);

    std::vector<CProElement*> rooms;
    // Null starts the walk, and passing the last result continues it in depth-first order until
    // null comes back.
    for (CProElement* e = t.root.getNextInSubtreeOfType(PT_RAUM, nullptr); e;
         e = t.root.getNextInSubtreeOfType(PT_RAUM, e))
        rooms.push_back(e);
    EXPECT_EQ(rooms, (std::vector<CProElement*> { t.r11, t.r12, t.r21 }));
    EXPECT_EQ(t.floor0->getNextInSubtreeOfType(PT_GESCHOSS, t.r21), nullptr); // stays in the subtree
    // The starting element need not match the class itself; the walk goes on from r12, past the
    // second apartment, to the next floor.
    EXPECT_EQ(t.root.getNextInSubtreeOfClass(RUNTIME_CLASS(TFloor), t.r12), t.floor1);

    std::vector<CProElement*> apartments;
    t.root.collectDescendantsOfType(PT_WOHNUNG, apartments);
    EXPECT_EQ(apartments, (std::vector<CProElement*> { t.apt1, t.apt2 }));
}

TEST(CProElementTreeTest, ChildLookupsAndIteration)
{
    Tree t;
    EXPECT_EQ(t.floor0->getChildOfType(PT_WOHNUNG), t.apt1);
    // The second argument is the child after which the search continues. An element that is not a
    // child of this parent gives null and does not restart the search from the front.
    EXPECT_EQ(t.floor0->getChildOfType(PT_WOHNUNG, t.apt1), t.apt2);
    EXPECT_EQ(t.floor0->getChildOfType(PT_WOHNUNG, t.apt2), nullptr);
    EXPECT_EQ(t.floor0->getChildOfType(PT_WOHNUNG, t.r11), nullptr);
    EXPECT_EQ(t.section->getChildOfClass(RUNTIME_CLASS(TFloor), t.floor0), t.floor1);
    EXPECT_EQ(t.apt1->getChildByName(u"Flur"), t.r12);
    EXPECT_EQ(t.apt1->getChildByName(u"flur"), nullptr);
    EXPECT_EQ(t.apt1->getChildIndex(t.r12), 1);
    EXPECT_EQ(t.apt1->getChildIndex(t.r21), -1);

    POSITION pos = t.apt1->getNthChild(1, PT_RAUM);
    // getNextChild returns the child at the position and moves the position on to the next match.
    // r12 is the last room, so the position becomes null.
    EXPECT_EQ(t.apt1->getNextChild(pos, PT_RAUM), t.r12);
    EXPECT_EQ(pos, nullptr);
    EXPECT_EQ(t.apt1->getNthChild(2, PT_RAUM), nullptr);

    t.apt1->addChild(new TRoomComponent);
    std::vector<CProElement*> all, rooms, ranged, byClass;
    // PT_PROJEKT acts as a wildcard here and yields both rooms and the component. The loops have
    // no step expression because the getNext call advances the position itself.
    for (POSITION p = t.apt1->getFirstChildPosition(PT_PROJEKT); p;)
        all.push_back(t.apt1->getNextChild(p, PT_PROJEKT));
    for (POSITION p = t.apt1->getFirstChildPosition(PT_RAUM); p;)
        rooms.push_back(t.apt1->getNextChild(p, PT_RAUM));
    for (POSITION p = t.apt1->getFirstChildInRangePosition(PT_RAUMBAUTEIL, PT_ROOTWARM); p;)
        ranged.push_back(t.apt1->getNextChildInRange(p, PT_RAUMBAUTEIL, PT_ROOTWARM));
    for (POSITION p = t.apt1->getFirstChildOfClassPosition(RUNTIME_CLASS(TRoom)); p;)
        byClass.push_back(t.apt1->getNextChildOfClass(p, RUNTIME_CLASS(TRoom)));
    EXPECT_EQ(all.size(), 3u);
    EXPECT_EQ(rooms, (std::vector<CProElement*> { t.r11, t.r12 }));
    // The range takes in the component's type but not the rooms'.
    EXPECT_EQ(ranged.size(), 1u);
    EXPECT_EQ(byClass, rooms);
    EXPECT_EQ(t.apt1->getFirstChildPosition(PT_STRANG), nullptr);

    // A position left over after the list shrank runs off the end, no further.
    POSITION stale = t.apt1->getNthChild(1, PT_RAUM);
    t.apt1->clearChildren();
    EXPECT_EQ(t.apt1->getNextChild(stale, PT_RAUM), nullptr);
    EXPECT_EQ(stale, nullptr);
}

// The value goes to the matching children in list order until one returns false. Children already
// reached keep it: a and b have seen 42, while c still has its initial 0.
TEST(CProElementTreeTest, SetChildrenPropertyStopsAtTheFirstRefusal)
{
    class Prop : public TestElement {
    public:
        explicit Prop(bool accept)
            : TestElement(PT_RAUM)
            , m_accept(accept)
        {
        }
        bool setProperty(DWORD, DWORD_PTR value) override
        {
            // Stored before answering, so a refused call can be told from one that was not made.
            seen = value;
            return m_accept;
        }
        DWORD_PTR seen = 0;

    private:
        bool m_accept;
    };
    TApartment apartment;
    auto* a = new Prop(true);
    auto* b = new Prop(false);
    auto* c = new Prop(true);
    for (auto* p : { a, b, c })
        apartment.addChild(p, CProElement::kInsert, 99);
    EXPECT_FALSE(apartment.setChildrenProperty(1, 42, PT_RAUM));
    EXPECT_EQ(a->seen, 42u);
    EXPECT_EQ(b->seen, 42u);
    EXPECT_EQ(c->seen, 0u);
    // With no child of the type nobody can refuse, so the result is true.
    EXPECT_TRUE(apartment.setChildrenProperty(1, 42, PT_STRANG));
}

} // namespace
