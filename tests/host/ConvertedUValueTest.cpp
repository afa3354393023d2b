// The old sample loaded in this process: the load converts it, and its layered
// component finds its materials by their old numbers through the map the
// material table filled, then computes its U-value.

#include "elements/CBauteilElement.h"
#include "elements/CBauteilSchicht.h"
#include "model/convert/OldMaterialNumbers.h"
#include "model/project/CProjekt.h"
#include "model/project/myExtensionModule.h"
#include "platform/core/Utf.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dzthost {
bool openHostProject(const std::string& file);
}

namespace {

class ConvertedUValueTest : public testing::Test {
protected:
    void SetUp() override
    {
        dzt::model::baseModule().registerTypes();
        dzt::model::resetProjektForTests();
    }
    void TearDown() override { dzt::model::resetProjektForTests(); }
};

TEST_F(ConvertedUValueTest, LayeredComponentOfTheOldSampleFindsItsMaterialsThroughTheMap)
{
    // Aussenwand: own plaster 0.015 m at 0.7, then 0.175 m of material 12 (0.99) and
    // 0.12 m of material 14 (0.035), between the surface resistances 0.13 and 0.04.
    const double resistance = 0.13 + 0.015 / 0.7 + 0.175 / 0.99 + 0.12 / 0.035 + 0.04;
    const std::filesystem::path sample
        = dzt::test::dataDir() / ".." / ".." / ".." / "samples" / "old" / "old-project.pro";
    ASSERT_TRUE(dzthost::openHostProject(sample.string()));
    auto* wall = dynamic_cast<CBauteilElementB*>(CBauteilElement::findByCode(u"B02"));
    ASSERT_NE(wall, nullptr);
    ASSERT_TRUE(wall->rootLayer);
    std::vector<std::string> materials;
    std::vector<int> ids;
    for (const auto& layer : wall->rootLayer->bsch) {
        materials.push_back(dzt::toUtf8(layer->getMaterialName().view()));
        ids.push_back(layer->materialId);
    }
    EXPECT_EQ(materials, (std::vector<std::string> { "Innenputz", "Kalksandstein (Lambda: 0.990)", "Mineralwolle (Lambda: 0.035)" }));
    const auto& map = dzt::model::convert::oldMaterialNumberMap();
    EXPECT_EQ(ids, (std::vector<int> { 0, static_cast<int>(map.lookup(12)), static_cast<int>(map.lookup(14)) }));
    EXPECT_NE(map.lookup(12), 0u);
    wall->checkElement(0);
    EXPECT_NEAR(wall->rUpper, resistance, 1e-4);
    // The U-value is kept to the project's two decimals.
    EXPECT_NEAR(1 / resistance, 0.2634, 1e-4);
    EXPECT_DOUBLE_EQ(wall->uValue, 0.26);
}

} // namespace
