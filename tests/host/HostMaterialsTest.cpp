/*
 * Builds a small material tree in the current project by hand, then checks its catalogue text and
 * the import into one of its groups. The project is shared by the whole process, so the fixture
 * registers the element types, empties the project before the test and empties it again
 * afterwards.
 */
#include "host/HostMaterials.h"

#include "elements/CBaustoffElement.h"
#include "elements/CBaustoffElementGruppe.h"
#include "elements/CBaustoffListe.h"
#include "model/element/ElementIdRegistry.h"
#include "model/project/CProjekt.h"
#include "model/project/myExtensionModule.h"

#include <gtest/gtest.h>

namespace {

class HostMaterialsTest : public testing::Test {
protected:
    void SetUp() override
    {
        dzt::model::baseModule().registerTypes();
        dzt::model::resetProjektForTests();
    }
    void TearDown() override { dzt::model::resetProjektForTests(); }
};

TEST_F(HostMaterialsTest, CatalogueLinesAndImport)
{
    CProElement* root = getCurrentProjekt()->getBaustoffTreeItem();
    ASSERT_NE(root, nullptr);
    auto* walls = new CBaustoffElementGruppe();
    walls->setName(u"2. Mauerwerk");
    registerElementId(walls);
    root->addChild(walls);
    auto* sub = new CBaustoffElementGruppe();
    sub->setName(u"Ziegel");
    walls->addChild(sub);
    auto* brick = new CBaustoffElement();
    brick->setName(u"Ziegel");
    brick->lambda = 0.81;
    brick->lambdaMoist = 0.9;
    brick->density = 1800;
    brick->specificHeat = 0.92;
    walls->addChild(brick);
    brick->afterLoad();

    // Groups have no number text of their own; sub-groups come before materials.
    EXPECT_EQ(dzthost::materialCatalogueText(),
        "\t2. Mauerwerk\n"
        "\t\tZiegel\n"
        "\t2.1\tZiegel (Lambda: 0.810)\t0.81\t0.9\t1800\t0.92\n");

    // The id must belong to a group: brick is registered in the tree but is a material, and
    // 0x7FFFFF was given to no element here.
    EXPECT_FALSE(dzthost::importMaterialsIntoGroup(brick->getId()));
    EXPECT_FALSE(dzthost::importMaterialsIntoGroup(0x7FFFFF));
    ASSERT_TRUE(dzthost::importMaterialsIntoGroup(walls->getId()));
    EXPECT_EQ(walls->getChildCount(), 1 + 5);
    // The group held two children before the first import. It counts six after it and still six
    // after the second, so importing again adds no duplicates.
    ASSERT_TRUE(dzthost::importMaterialsIntoGroup(walls->getId()));
    EXPECT_EQ(walls->getChildCount(), 1 + 5);
}

} // namespace
