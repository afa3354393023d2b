// The temperature profile's calculation: face temperatures of the top-level
// layers from the air temperatures and the resistances' shares.

#include "elements/CBauteilElement.h"
#include "elements/CBauteilSchicht.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Layer = CBauteilSchicht;

Layer& add(Layer& parent, double size, double lambda)
{
    auto layer = std::make_unique<Layer>();
    layer->size = size;
    layer->lambda = lambda;
    Layer& made = *layer;
    parent.addSubLayer(std::move(layer));
    return made;
}

TEST(TemperatureProfileTest, FaceTemperaturesFollowTheResistances)
{
    struct Case {
        double inside;
        double outside;
        double rsi;
        double rse;
        std::vector<double> resistances; // of the top-level layers, as size with lambda 1
        std::vector<double> faces; // inner of the first, then the outer face of each
    };
    const Case cases[] = {
        // R = 2.0: 20 - 0.13 / 2 * 32 and -12 + 0.04 / 2 * 32.
        { 20, -12, 0.13, 0.04, { 1.83 }, { 17.92, -11.36 } },
        { 20, -12, 0.13, 0.04, { 0.83, 1.0 }, { 17.92, 4.64, -11.36 } },
        // Equal air temperatures put every face there.
        { 18, 18, 0.13, 0.04, { 0.5, 0.25 }, { 18, 18, 18 } },
        // Without any resistance every face is at the inside temperature.
        { 20, -12, 0, 0, { 0, 0 }, { 20, 20, 20 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faces.front());
        CBauteilElementB component;
        component.tempInside = c.inside;
        component.tempOutside = c.outside;
        Layer& root = component.ensureRootLayer();
        for (double r : c.resistances)
            add(root, r, 1);
        component.calcTemperatureProfile(c.rsi, c.rse);
        ASSERT_EQ(root.bsch.size() + 1, c.faces.size());
        EXPECT_NEAR(root.bsch.front()->tempInner, c.faces.front(), 1e-9);
        for (std::size_t i = 0; i < root.bsch.size(); ++i) {
            EXPECT_NEAR(root.bsch[i]->tempOuter, c.faces[i + 1], 1e-9);
            if (i > 0) {
                EXPECT_DOUBLE_EQ(root.bsch[i]->tempInner, root.bsch[i - 1]->tempOuter);
            }
        }
    }
    // Without a root layer nothing is calculated.
    CBauteilElementB empty;
    empty.calcTemperatureProfile(0.13, 0.04);
    EXPECT_EQ(empty.rootLayer, nullptr);
}

TEST(TemperatureProfileTest, TheRootsDensityIsRecalculated)
{
    CBauteilElementB component;
    Layer& root = component.ensureRootLayer();
    add(root, 0.1, 1).density = 1000;
    add(root, 0.3, 1).density = 2000;
    component.calcTemperatureProfile(0.13, 0.04);
    EXPECT_DOUBLE_EQ(root.density, 1750);
}

TEST(TemperatureProfileTest, TotalThicknessOfTheTopLevelLayers)
{
    CBauteilElementB component;
    EXPECT_EQ(component.getTotalThickness(), 0);
    Layer& root = component.ensureRootLayer();
    EXPECT_EQ(component.getTotalThickness(), 0);
    add(root, 0.0125, 0.25);
    Layer& division = add(root, 0.1, 0);
    add(division, 0.06, 0.13);
    add(division, 0.54, 0.04);
    add(root, 0.015, 0.13);
    EXPECT_DOUBLE_EQ(component.getTotalThickness(), 0.1275);
}

} // namespace
