// The users map keeps the first user of an element and forgets an element in
// both roles when it goes; partner links pair copies with their sources.

#include "model/element/ElementUsersMap.h"
#include "model/element/PartnerList.h"

#include "tests/testkit/ElementTestSupport.h"

#include <gtest/gtest.h>

namespace {

using dzt::test::PlainElement;

TEST(ElementUsersMapTest, FirstUserStays)
{
    PlainElement material(PT_BAUELE), wall(PT_BAUTEIL), roof(PT_BAUTEIL);
    setElementUser(&material, &wall);
    // Ignored, because the material already has wall as its user. Only after removeElementUser can
    // roof take the place.
    setElementUser(&material, &roof);
    EXPECT_EQ(getElementUser(&material), &wall);
    removeElementUser(&material);
    EXPECT_EQ(getElementUser(&material), nullptr);
    setElementUser(&material, &roof);
    EXPECT_EQ(getElementUser(&material), &roof);
    // A null on either side records nothing, so the map still holds just the material's entry.
    setElementUser(nullptr, &roof);
    setElementUser(&wall, nullptr);
    EXPECT_EQ(dzt::model::ElementUsersMap::instance().size(), 1u);
    // The map is one shared instance while the elements live on the stack, so the test empties it
    // before they go.
    clearElementUsers();
    EXPECT_EQ(getElementUser(&material), nullptr);
}

TEST(ElementUsersMapTest, RemovingUsesByAUserDropsAllItsEntries)
{
    PlainElement brick(PT_BAUELE), plaster(PT_BAUELE), other(PT_BAUELE), wall(PT_BAUTEIL), roof(PT_BAUTEIL);
    setElementUser(&brick, &wall);
    setElementUser(&plaster, &wall);
    setElementUser(&other, &roof);
    // Works from the user's side: both entries naming wall go, the one naming roof stays.
    removeUsesBy(&wall);
    EXPECT_EQ(getElementUser(&brick), nullptr);
    EXPECT_EQ(getElementUser(&plaster), nullptr);
    EXPECT_EQ(getElementUser(&other), &roof);
    removeUsesBy(&wall); // nothing left
    // A re-recorded entry after removal is tracked again.
    setElementUser(&brick, &roof);
    // Roof is now the user of both other and brick, one entry from before and one recorded after a
    // removal; dropping both leaves the map empty.
    removeUsesBy(&roof);
    EXPECT_EQ(dzt::model::ElementUsersMap::instance().size(), 0u);
}

TEST(ElementUsersMapTest, DestroyedUserOfTwoElementsRemovesBoth)
{
    PlainElement brick(PT_BAUELE), plaster(PT_BAUELE);
    {
        // Wall dies at the end of this block. No removal is called, so its destruction alone has
        // to clear both entries.
        PlainElement wall(PT_BAUTEIL);
        setElementUser(&brick, &wall);
        setElementUser(&plaster, &wall);
    }
    EXPECT_EQ(getElementUser(&brick), nullptr);
    EXPECT_EQ(getElementUser(&plaster), nullptr);
}

TEST(PartnerListTest, LinkAndClear)
{
    PlainElement a(PT_RAUM), b(PT_RAUM), c(PT_RAUM);
    linkPartners(&a, nullptr);
    EXPECT_FALSE(isPartnerListed(&a));
    // Only the first argument is listed, the second just gets the back link. Linking the same pair
    // again adds no second entry.
    linkPartners(&a, &b);
    linkPartners(&a, &b);
    // Takes a away from b: a and c now point at each other and b at nothing. Both a and c have
    // been a first argument, which gives the size of 2.
    linkPartners(&c, &a);
    EXPECT_TRUE(isPartnerListed(&a));
    EXPECT_FALSE(isPartnerListed(&b));
    EXPECT_TRUE(isPartnerListed(&c));
    EXPECT_EQ(dzt::model::PartnerList::instance().size(), 2u);
    // Relinking a drops the back link of its previous partner.
    EXPECT_EQ(b.getPartner(), nullptr);
    EXPECT_EQ(a.getPartner(), &c);
    EXPECT_EQ(c.getPartner(), &a);
    // Resets the partner pointers on both sides as well as emptying the list.
    dzt::model::PartnerList::instance().clearLinks();
    for (auto* e : { &a, &b, &c })
        EXPECT_EQ(e->getPartner(), nullptr);
    EXPECT_EQ(dzt::model::PartnerList::instance().size(), 0u);
}

TEST(PartnerListTest, DestroyedListedElementClearsItsPartner)
{
    PlainElement source(PT_RAUM);
    {
        PlainElement copy(PT_RAUM);
        // The copy is the listed side, so its end must reach over to the source, which would
        // otherwise keep a pointer to a destroyed element.
        linkPartners(&copy, &source);
    }
    EXPECT_EQ(source.getPartner(), nullptr);
    EXPECT_EQ(dzt::model::PartnerList::instance().size(), 0u);
}

} // namespace
