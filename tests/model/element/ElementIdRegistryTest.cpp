// The id registry keeps at most one element per id, hands out fresh ids for
// collisions and gives separate ids back for reuse.

#include "model/element/ElementIdRegistry.h"

#include "tests/testkit/ElementTestSupport.h"

#include <gtest/gtest.h>

using dzt::model::ElementIdRegistry;
using dzt::test::PlainElement;

namespace {

// Exercises how elements get, share and give up ids in one registry that all tests reach through
// instance(). An id set with setIdField is only a wish until registerElementId either grants it or
// replaces it with a fresh one; unregisterElementId, or the element's destruction, ends the entry.
// Template users and walks by type build on the same ids, so elements are registered before those
// lookups. A row of the table below gives the state before one registration and the id and next id
// expected after it.
struct RegisterCase {
    const char* name;
    DWORD nextBefore;
    DWORD fileId; // id the element brings (0: none)
    DWORD separate;
    DWORD expectedId;
    DWORD expectedNext;
};

// An ordinary file id at or above the next id pushes it to one past itself: 500 against 10 gives
// 501, while 500 against 600 leaves 600. Ids from 0xBF000000 on in these rows are separate ones
// and leave the next id alone.
const RegisterCase kRegisterCases[] = {
    { "fresh ordinary id", 2, 0, 0, 2, 3 },
    { "file id above next raises next", 10, 500, 0, 500, 501 },
    { "file id below next keeps next", 600, 500, 0, 500, 600 },
    { "separate file id leaves next", 10, 0xBF000010, 0, 0xBF000010, 10 },
    { "first separate id", 10, 0, CProElement::kSeparateId, 0xBF000000, 10 },
    { "next of 0 starts at 2", 0, 0, 0, 2, 3 },
    { "next at the last id starts over at 2", CProElement::kUnregisteredId, 0, 0, 2, 3 },
    { "file id before the last raises next to it", 0x80000000, 0xFFFFFFFE, 0, 0xFFFFFFFE, CProElement::kUnregisteredId },
};

TEST(ElementIdRegistryTest, RegisterTakesOrRaisesIds)
{
    for (const auto& row : kRegisterCases) {
        SCOPED_TRACE(row.name);
        // Rows must not see the next id or the separate ids used by the row before, or "first
        // separate id" could not count on 0xBF000000.
        ElementIdRegistry::reset();
        ElementIdRegistry::instance().setNextId(row.nextBefore);
        PlainElement e(PT_RAUM, row.separate);
        e.setIdField(row.fileId);
        registerElementId(&e);
        EXPECT_EQ(e.getId(), row.expectedId);
        EXPECT_EQ(ElementIdRegistry::instance().getNextId(), row.expectedNext);
        EXPECT_EQ(getElementById(row.expectedId), &e);
        unregisterElementId(&e);
    }
}

TEST(ElementIdRegistryTest, TakenIdGivesTheSecondElementTheNextId)
{
    // 20 lies above the file id 17, so granting 17 to the first element does not move it and the
    // second one gets exactly 20.
    ElementIdRegistry::instance().setNextId(20);
    PlainElement a(PT_RAUM), b(PT_RAUM);
    a.setIdField(17);
    b.setIdField(17);
    registerElementId(&a);
    registerElementId(&b);
    EXPECT_EQ(a.getId(), 17u);
    EXPECT_EQ(b.getId(), 20u);
    EXPECT_EQ(getElementById(17), &a);
    EXPECT_EQ(getElementById(20), &b);
    // Registering again changes nothing.
    registerElementId(&a);
    EXPECT_EQ(a.getId(), 17u);
    // Only b drew a fresh id, 20 to 21; a repeated registration that drew another would show 22.
    EXPECT_EQ(ElementIdRegistry::instance().getNextId(), 21u);
}

TEST(ElementIdRegistryTest, FreshIdSkipsIdsInUseBelowARestoredNextId)
{
    // Granting 5 to a moves the next id to 6, then it is set back to 5. For b, 5 is in use, so it
    // gets 6; c asks for the taken 6 and gets 7.
    PlainElement a(PT_RAUM), b(PT_RAUM), c(PT_RAUM);
    a.setIdField(5);
    registerElementId(&a);
    ElementIdRegistry::instance().setNextId(5); // as a file's "nxtPin" may say
    registerElementId(&b);
    EXPECT_EQ(b.getId(), 6u);
    c.setIdField(6);
    registerElementId(&c);
    EXPECT_EQ(c.getId(), 7u);
    EXPECT_EQ(getElementById(5), &a);
    EXPECT_EQ(getElementById(6), &b);
}

// Regression (found by the element fuzzer): file ids that raise the next id to the reserved
// id gave a new element that id, which it could never give up, so its entry outlived it.
TEST(ElementIdRegistryTest, FreshIdNeverIsTheReservedId)
{
    // The first id raises the next id to 0x80000000, the second raises it to the reserved id
    // itself, so the following fresh element has to start over.
    PlainElement high(PT_RAUM), higher(PT_RAUM);
    high.setIdField(0x7FFFFFFF);
    registerElementId(&high);
    higher.setIdField(0xFFFFFFFE);
    registerElementId(&higher);
    // Kept outside the block because the lookups after it need the id once the element is gone.
    DWORD freshId = 0;
    {
        PlainElement fresh(PT_RAUM);
        registerElementId(&fresh);
        freshId = fresh.getId();
        EXPECT_NE(freshId, CProElement::kUnregisteredId);
        EXPECT_NE(freshId, CProElement::kNoId);
        EXPECT_EQ(getElementById(freshId), &fresh);
    }
    EXPECT_EQ(getElementById(freshId), nullptr);
    EXPECT_EQ(getElementById(CProElement::kUnregisteredId), nullptr);
    EXPECT_EQ(ElementIdRegistry::instance().size(), 2u);
}

TEST(ElementIdRegistryTest, SeparateIdsAreReusedLastInFirstOut)
{
    // The first two take 0xBF000000 and 0xBF000001; c then gets the returned 0xBF000000 rather
    // than 0xBF000002.
    PlainElement a(PT_STRANGROOT, CProElement::kSeparateId), b(PT_STRANGROOT, CProElement::kSeparateId);
    registerElementId(&a);
    registerElementId(&b);
    EXPECT_EQ(a.getId(), 0xBF000000u);
    EXPECT_EQ(b.getId(), 0xBF000001u);
    unregisterElementId(&a);
    EXPECT_EQ(a.getId(), 0u);
    EXPECT_EQ(getElementById(0xBF000000), nullptr);
    PlainElement c(PT_STRANGROOT, CProElement::kSeparateId);
    registerElementId(&c);
    EXPECT_EQ(c.getId(), 0xBF000000u);
    // Separate ids are not drawn from the ordinary counter, which still stands at its start.
    EXPECT_EQ(ElementIdRegistry::instance().getNextId(), 2u);
}

TEST(ElementIdRegistryTest, ReservedIdsStayOut)
{
    PlainElement project(PT_PROJEKT);
    // An element carrying the reserved id keeps it through registration but gets no entry, so the
    // size stays 0.
    project.setIdField(CProElement::kUnregisteredId);
    registerElementId(&project);
    EXPECT_EQ(project.getId(), CProElement::kUnregisteredId);
    EXPECT_EQ(ElementIdRegistry::instance().size(), 0u);
    EXPECT_EQ(getElementById(0), nullptr);
    EXPECT_EQ(getElementById(12345), nullptr);
}

TEST(ElementIdRegistryTest, UnregisterOfANonHolderKeepsTheHoldersEntry)
{
    PlainElement a(PT_RAUM), impostor(PT_RAUM);
    registerElementId(&a);
    // Copies the id into the field without registering. Unregistering must compare the element as
    // well as the id: it clears the impostor's field, but removing by id alone would make a
    // unreachable.
    impostor.setIdField(a.getId());
    unregisterElementId(&impostor);
    EXPECT_EQ(impostor.getId(), 0u);
    EXPECT_EQ(getElementById(a.getId()), &a);
}

TEST(ElementIdRegistryTest, DestroyedElementsLeaveTheRegistry)
{
    DWORD id;
    {
        PlainElement e(PT_RAUM);
        registerElementId(&e);
        id = e.getId();
        EXPECT_EQ(getElementById(id), &e);
    }
    EXPECT_EQ(getElementById(id), nullptr);
}

TEST(ElementIdRegistryTest, TemplateUsersStepInMapOrder)
{
    PlainElement t(PT_RAUMVORLAGE), a(PT_RAUM), b(PT_RAUM), other(PT_RAUM);
    for (auto* e : { &t, &a, &b, &other })
        registerElementId(e);
    addTemplateUser(a.getId(), t.getId());
    addTemplateUser(b.getId(), t.getId());
    addTemplateUser(b.getId(), t.getId()); // recorded once
    // A map holds one user per template, so two users of t need two maps: a sits in the first, b
    // in the second.
    EXPECT_EQ(ElementIdRegistry::instance().templateMapCount(), 2u);

    CProElement* ref = nullptr;
    // Returns the user passed in and moves ref on to the next: null gives null and a, a gives a
    // and b, and after b ref is null.
    EXPECT_EQ(nextTemplateUser(ref, &t), nullptr);
    EXPECT_EQ(ref, &a);
    EXPECT_EQ(nextTemplateUser(ref, &t), &a);
    EXPECT_EQ(ref, &b);
    nextTemplateUser(ref, &t);
    EXPECT_EQ(ref, nullptr);
    // An element that is not a user of t leaves ref where it was.
    ref = &other;
    nextTemplateUser(ref, &t);
    EXPECT_EQ(ref, &other);

    EXPECT_EQ(getFirstTemplateUser(&t), &a);
    EXPECT_EQ(getTemplateUserOfType(t.getId(), PT_RAUM), &a);
    EXPECT_EQ(getTemplateUserOfType(t.getId(), PT_WOHNUNG), nullptr);

    // A removed user frees its slot in the first map; the next user fills it.
    a.setTemplateId(t.getId());
    unregisterElementId(&a);
    // The first map has no user for t now, so the search goes on to b in the second.
    EXPECT_EQ(getFirstTemplateUser(&t), &b);
    addTemplateUser(other.getId(), t.getId());
    // The new user took the free slot in the first map and therefore comes before b, although b
    // was added earlier.
    EXPECT_EQ(getFirstTemplateUser(&t), &other);
    // A template that leaves takes its entries along.
    DWORD templateId = t.getId();
    // Unregistering sets the id field to 0, so the template's id is copied first for the query
    // below.
    unregisterElementId(&t);
    EXPECT_TRUE(ElementIdRegistry::instance().templateUserIds(templateId).empty());
}

TEST(ElementIdRegistryTest, TypeIterationAndCounts)
{
    PlainElement d1(PT_FBHVERTEILER), d2(PT_FBHVERTEILER), room(PT_RAUM);
    // Null stands for none as well as for several; an element comes back only when exactly one
    // distributor is registered.
    EXPECT_EQ(getOnlyDistributor(), nullptr);
    registerElementId(&room);
    EXPECT_EQ(getFirstElementOfType(PT_FBHVERTEILER), nullptr);
    registerElementId(&d1);
    EXPECT_EQ(getOnlyDistributor(), &d1);
    registerElementId(&d2);
    EXPECT_EQ(getOnlyDistributor(), nullptr);
    EXPECT_EQ(countElementsOfType(PT_FBHVERTEILER), 2);

    std::vector<CProElement*> seen;
    for (POSITION pos = getFirstElementOfType(PT_FBHVERTEILER); pos;)
        seen.push_back(getNextElementOfType(PT_FBHVERTEILER, pos));
    ASSERT_EQ(seen.size(), 2u);
    // The walk promises no order, so only the difference is checked.
    EXPECT_NE(seen[0], seen[1]);

    // A position whose element left the registry ends the walk.
    POSITION pos = getFirstElementOfType(PT_FBHVERTEILER);
    CProElement* first = getNextElementOfType(PT_FBHVERTEILER, pos);
    // The position already points past the first element, so whichever distributor came second is
    // the one to remove.
    CProElement* second = first == &d1 ? &d2 : &d1;
    unregisterElementId(second);
    EXPECT_EQ(getNextElementOfType(PT_FBHVERTEILER, pos), nullptr);
    EXPECT_EQ(pos, nullptr);
}

TEST(ElementIdRegistryTest, ChildAfterById)
{
    dzt::test::TestServices services;
    auto* parent = new PlainElement(PT_WOHNUNG);
    std::unique_ptr<CProElement> owner(parent);
    registerElementId(parent);
    // No registerElementId call is made for the rooms, so addChild has to bring them ids; the
    // lookups below use those, with 0 asking for the first child.
    auto* r1 = parent->addChild(new PlainElement(PT_RAUM));
    auto* r2 = parent->addChild(new PlainElement(PT_RAUM));
    EXPECT_EQ(getChildAfterById(parent->getId(), 0), r1);
    EXPECT_EQ(getChildAfterById(parent->getId(), r1->getId()), r2);
    EXPECT_EQ(getChildAfterById(parent->getId(), r2->getId()), nullptr);
    EXPECT_EQ(getChildAfterById(99999, 0), nullptr);
}

TEST(ElementIdRegistryTest, ProjectResetRestartsAtTwoAndDropsTemplateMaps)
{
    addTemplateUser(5, 6);
    ElementIdRegistry::instance().setNextId(900);
    ElementIdRegistry::instance().resetForProject();
    EXPECT_EQ(ElementIdRegistry::instance().getNextId(), 2u);
    EXPECT_EQ(ElementIdRegistry::instance().templateMapCount(), 0u);
    // Returns the current next id and then advances it, hence 2 followed by 3.
    EXPECT_EQ(takeNextElementId(), 2u);
    EXPECT_EQ(takeNextElementId(), 3u);
}

} // namespace
