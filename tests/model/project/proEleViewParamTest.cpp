#include "model/project/proEleViewParam.h"

#include "model/element/CProElement.h"
#include "model/element/ElementCallbacks.h"
#include "platform/core/CObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A page with variants; the test owns every descriptor, as the project does.
class ViewPageTest : public testing::Test {
protected:
    proEleViewParam* variant(const char16_t* title, CRuntimeClass* view = &CObject::classCObject)
    {
        owned.push_back(std::make_unique<proEleViewParam>());
        proEleViewParam* v = owned.back().get();
        v->secondTitle = title;
        v->viewClass = view;
        page.variants.push_back(v);
        return v;
    }

    proEleViewParam page;
    std::vector<std::unique_ptr<proEleViewParam>> owned;
    CProElement room { PT_BAUTEIL };
    CProElement other { PT_BAUTEIL };
};

TEST_F(ViewPageTest, LayeredComponentVariantsPerElement)
{
    proEleViewParam* composition = variant(u"Zusammensetzung");
    proEleViewParam* profile = variant(u"Temperaturverlauf");

    EXPECT_EQ(page.getCurrentVariant(&room), composition);
    EXPECT_EQ(page.getCurrentVariantIndex(&room), 0);
    EXPECT_EQ(page.getNextVariant(&room), profile);
    EXPECT_EQ(page.getPreviousVariant(&room), nullptr);

    page.setCurrentVariant(&room, profile);
    EXPECT_EQ(page.getCurrentVariant(&room), profile);
    EXPECT_EQ(page.getCurrentVariantIndex(&room), 1);
    EXPECT_EQ(page.getPreviousVariant(&room), composition);
    EXPECT_EQ(page.getNextVariant(&room), nullptr);
    // Another element keeps its own choice.
    EXPECT_EQ(page.getCurrentVariant(&other), composition);
}

TEST_F(ViewPageTest, HiddenVariantsAreNeverCurrentWhileOneIsVisible)
{
    proEleViewParam* first = variant(u"A");
    proEleViewParam* second = variant(u"B");
    proEleViewParam* third = variant(u"C");

    page.setCurrentVariant(&room, third);
    third->hidden = 1;
    EXPECT_EQ(page.getCurrentVariant(&room), first);

    // Next and previous step over hidden variants.
    third->hidden = 0;
    second->hidden = 1;
    page.setCurrentVariant(&room, first);
    EXPECT_EQ(page.getNextVariant(&room), third);
    page.setCurrentVariant(&room, third);
    EXPECT_EQ(page.getPreviousVariant(&room), first);

    // No entry: the first visible variant.
    first->hidden = 1;
    EXPECT_EQ(page.getCurrentVariant(&other), third);
    // Every variant hidden: without a choice the page itself, with one none at all.
    third->hidden = 1;
    EXPECT_EQ(page.getCurrentVariant(&other), &page);
    EXPECT_EQ(page.getCurrentVariant(&room), nullptr);
    EXPECT_EQ(page.getCurrentVariantIndex(&room), 3);
    EXPECT_EQ(page.getNextVariant(&room), nullptr);
    EXPECT_EQ(page.getPreviousVariant(&room), nullptr);
}

TEST_F(ViewPageTest, ChosenNoneAnswersThePage)
{
    variant(u"A");
    page.setCurrentVariant(&room, nullptr);
    EXPECT_EQ(page.getCurrentVariant(&room), &page);
    EXPECT_EQ(page.getCurrentVariantIndex(&room), 1);
}

TEST_F(ViewPageTest, SharedCurrentVariant)
{
    page.sharedCurrent = 1;
    proEleViewParam* first = variant(u"A");
    proEleViewParam* second = variant(u"B");
    proEleViewParam* third = variant(u"C");

    // Nothing chosen: the default variant, else the first.
    EXPECT_EQ(page.getCurrentVariant(&room), first);
    page.defaultVariant = second;
    EXPECT_EQ(page.getCurrentVariant(&room), second);
    second->hidden = 1;
    EXPECT_EQ(page.getCurrentVariant(&room), first);
    first->hidden = 1;
    EXPECT_EQ(page.getCurrentVariant(&room), third);
    first->hidden = second->hidden = 0;

    // One choice for every element.
    page.setCurrentVariant(&room, third);
    EXPECT_EQ(page.getCurrentVariant(&other), third);
    EXPECT_TRUE(page.currentVariantByElement.empty());
    third->hidden = 1;
    EXPECT_EQ(page.getCurrentVariant(&other), first);
    first->hidden = second->hidden = 1;
    EXPECT_EQ(page.getCurrentVariant(&other), nullptr);
}

TEST_F(ViewPageTest, PageWithoutVariantsIsItsOwnVariant)
{
    EXPECT_EQ(page.getCurrentVariant(&room), &page);
    EXPECT_EQ(page.getCurrentVariantIndex(&room), 0);
    EXPECT_EQ(page.getNextVariant(&room), nullptr);
    EXPECT_EQ(page.getPreviousVariant(&room), nullptr);
    EXPECT_EQ(page.getFirstVisibleVariant(), nullptr);
    page.sharedCurrent = 1;
    EXPECT_EQ(page.getCurrentVariant(&room), &page);
}

TEST_F(ViewPageTest, CountVisible)
{
    // A group descriptor (no view class) with three variants, one hidden.
    variant(u"A");
    variant(u"B")->hidden = 1;
    variant(u"C");
    EXPECT_EQ(page.countVisible(), 2);
    page.viewClass = &CObject::classCObject;
    EXPECT_EQ(page.countVisible(), 3);
    page.hidden = 1;
    EXPECT_EQ(page.countVisible(), 2);
    // A variant without a view class does not count, its own variants do.
    proEleViewParam* group = variant(u"D", nullptr);
    owned.push_back(std::make_unique<proEleViewParam>());
    owned.back()->viewClass = &CObject::classCObject;
    group->variants.push_back(owned.back().get());
    EXPECT_EQ(page.countVisible(), 3);
}

// Regression: a destroyed element leaves no choice behind for an element made
// later at the same address.
TEST_F(ViewPageTest, DestroyedElementForgetsItsVariant)
{
    variant(u"A");
    proEleViewParam* second = variant(u"B");
    proEleViewParam another;
    another.variants.push_back(second);

    auto element = std::make_unique<CProElement>(PT_BAUTEIL);
    const CProElement* address = element.get();
    page.setCurrentVariant(address, second);
    another.setCurrentVariant(address, second);
    page.setCurrentVariant(&room, second);
    element.reset();
    EXPECT_FALSE(page.currentVariantByElement.contains(address));
    EXPECT_FALSE(another.currentVariantByElement.contains(address));
    EXPECT_EQ(page.getCurrentVariant(address), page.variants.front());
    EXPECT_EQ(page.getCurrentVariant(&room), second); // others keep theirs
    another.variants.clear();

    // The watch survives an emptied callback list.
    dzt::model::ElementCallbacks::reset();
    element = std::make_unique<CProElement>(PT_BAUTEIL);
    address = element.get();
    page.setCurrentVariant(address, second);
    element.reset();
    EXPECT_FALSE(page.currentVariantByElement.contains(address));
}

} // namespace
