/*
 * Checks the U-value calculation for layered building components, from the millimetre grid to the
 * rounded result. A tree of layers is built under a component's root; calcUWert derives a lower
 * and an upper bound of the total resistance from it, and the tests compare both with hand-worked
 * sums. Other tests call the grid, cell lookup, air table and resistance functions directly.
 * Warnings and errors are read from a recording output pane. The flag behind secondLambdaActive
 * lies outside the component and has to be off again after a calculation.
 */
#include "elements/UValueCalculation.h"
#include "elements/CBaustoffElement.h"
#include "elements/CBauteilElement.h"
#include "elements/CBauteilSchicht.h"

#include "base/host/OutputPane.h"
#include "base/host/ProjectModified.h"
#include "model/element/ElementIdRegistry.h"
#include "model/project/CProjekt.h"
#include "platform/core/Utf.h"
#include "tests/testkit/AllocationFaults.h"
#include "tests/testkit/OutputPaneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Layer = CBauteilSchicht;

const std::u16string kThickWarning = u"Luftschichtdicke übersteigt maximal mögliche Dicke";

// Appends a sub-layer and answers it.
Layer& add(Layer& parent, double size, double lambda = 0, int type = Layer::kMaterial)
{
    // The reference is taken while the pointer still holds the layer, because the move leaves it
    // empty. Callers go on changing the layer through it.
    auto layer = std::make_unique<Layer>();
    layer->size = size;
    layer->lambda = lambda;
    layer->type = type;
    Layer& made = *layer;
    parent.addSubLayer(std::move(layer));
    return made;
}

// A top-level layer divided into parts of (width, lambda).
Layer& addDivided(Layer& root, double thickness, std::initializer_list<std::pair<double, double>> parts)
{
    // The composite carries the thickness and a conductivity of 0; in its parts, size means width
    // across the wall. A part's share is its width over the sum of widths, so 0.06 beside 0.54
    // covers a tenth.
    Layer& divided = add(root, thickness, 0, Layer::kComposite);
    for (const auto& [width, lambda] : parts)
        add(divided, width, lambda);
    return divided;
}

// The wall of the worked example: gypsum, studs with insulation between them, board.
void workedExample(Layer& root)
{
    // With surface resistances of 0.13 and 0.04, surfaces and plain layers give 0.17 + 0.012 /
    // 0.25 + 0.015 / 0.13 = 0.3334. The lower bound adds 0.1 / (0.1 * 0.13 + 0.9 * 0.04) = 2.0408,
    // together 2.3742. The upper bound takes each path through the wall by itself: 1 / (0.1 /
    // 1.1026 + 0.9 / 2.8334) = 2.4490. The U-value is 1 over their mean 2.4116, which is 0.4147,
    // rounded to 0.41.
    add(root, 0.0125, 0.25);
    addDivided(root, 0.1, { { 0.06, 0.13 }, { 0.54, 0.04 } });
    add(root, 0.015, 0.13);
}

// One row of the Cases test. kind is the direction of heat flow: 0 horizontal, 1 upward, -1
// downward. u is already rounded to two decimals, so it can be compared exactly while the bounds
// need a tolerance.
struct UCase {
    const char* what;
    std::function<void(CBauteilElementB&, Layer&)> build;
    int kind;
    double rLower;
    double rUpper;
    double u;
    int warnings = 0;
};

const double kTol = 5e-5;

// The 0.17 in the sums is 0.13 inside plus 0.04 outside. Where no parts of different conductivity
// lie side by side there is a single path through the wall, and both bounds are the same sum.
const UCase kCases[] = {
    { "worked example", [](CBauteilElementB&, Layer& root) { workedExample(root); }, 0, 2.3742, 2.4490, 0.41 },
    { "three homogeneous layers",
        [](CBauteilElementB&, Layer& root) {
            add(root, 0.2, 0.8);
            add(root, 0.1, 0.04);
            add(root, 0.02, 0.7);
        },
        0, 0.17 + 0.25 + 2.5 + 0.02 / 0.7, 0.17 + 0.25 + 2.5 + 0.02 / 0.7, 0.34 },
    { "0.0125 m enters both bounds as 12 mm", [](CBauteilElementB&, Layer& root) { add(root, 0.0125, 0.25); }, 0,
        0.17 + 0.012 / 0.25, 0.17 + 0.012 / 0.25, 4.59 },
    { "1.001 m is 1001 mm", [](CBauteilElementB&, Layer& root) { add(root, 1.001, 1.0); }, 0, 0.17 + 1.001,
        0.17 + 1.001, 0.85 },
    { "an air layer's table is entered with its exact thickness, the grid with 12 mm",
        [](CBauteilElementB&, Layer& root) {
            // The table gives R 0.16 for 12.5 mm, hence a conductivity of 0.0125 / 0.16 =
            // 0.078125. Applied to the grid's 12 mm, the layer counts with 0.1536 and not with
            // 0.16.
            add(root, 0.0125, 0, Layer::kAirResting);
            add(root, 0.1, 1.0);
        },
        0, 0.17 + 0.012 / (0.0125 / 0.16) + 0.1, 0.17 + 0.012 / (0.0125 / 0.16) + 0.1, 2.36 },
    { "resting air layer 0.04 m, horizontal flow: R 0.18",
        [](CBauteilElementB&, Layer& root) {
            add(root, 0.04, 0, Layer::kAirResting);
            add(root, 0.1, 1.0);
        },
        0, 0.17 + 0.18 + 0.1, 0.17 + 0.18 + 0.1, 2.22 },
    { "slightly ventilated 0.3 m, downward flow: R 0.23 / 2",
        [](CBauteilElementB&, Layer& root) {
            add(root, 0.3, 0, Layer::kAirSlightlyVentilated);
            add(root, 0.1, 1.0);
        },
        -1, 0.17 + 0.115 + 0.1, 0.17 + 0.115 + 0.1, 2.6 },
    { "slightly ventilated 0.3 m, upward flow: R 0.16 / 2",
        [](CBauteilElementB&, Layer& root) {
            add(root, 0.3, 0, Layer::kAirSlightlyVentilated);
            add(root, 0.1, 1.0);
        },
        1, 0.17 + 0.08 + 0.1, 0.17 + 0.08 + 0.1, 2.86 },
    { "air layer 0.35 m warns at every lookup and extrapolates",
        [](CBauteilElementB&, Layer& root) {
            // Continued past 0.3 m, the table resistance comes to 0.2325. Two warnings are
            // expected because the air layer is looked up twice in one calculation.
            add(root, 0.35, 0, Layer::kAirResting);
            add(root, 0.1, 1.0);
        },
        -1, 0.17 + 0.35 / (0.35 / 0.2325) + 0.1, 0.17 + 0.35 / (0.35 / 0.2325) + 0.1, 1.99, 2 },
    { "strongly ventilated third of five: four and five ignored, Rs twice the inner",
        [](CBauteilElementB&, Layer& root) {
            // Each of the last two layers would add 0.1 / 0.01 = 10, so counting either would pull
            // the U-value far below 1.32. The inner 0.13 also replaces the outer 0.04, hence 0.26.
            add(root, 0.1, 1.0);
            add(root, 0.2, 0.5);
            add(root, 0.04, 0, Layer::kAirStronglyVentilated);
            add(root, 0.1, 0.01);
            add(root, 0.1, 0.01);
        },
        0, 0.26 + 0.1 + 0.4, 0.26 + 0.1 + 0.4, 1.32 },
    { "the outermost air layer contributes nothing",
        [](CBauteilElementB&, Layer& root) {
            add(root, 0.1, 1.0);
            add(root, 0.04, 0, Layer::kAirResting);
        },
        0, 0.17 + 0.1, 0.17 + 0.1, 3.7 },
    { "parts shorter than the grid repeat across the width",
        [](CBauteilElementB&, Layer& root) {
            // The first layer's parts end at 400 and 500 mm and then start over, while the second
            // layer spans 1000 mm. At x 1000 one period of 500 is taken off, which leaves 500, the
            // part with conductivity 1.0.
            addDivided(root, 0.1, { { 0.4, 0.1 }, { 0.1, 1.0 } });
            addDivided(root, 0.1, { { 1.0, 1.0 } });
        },
        // xs 400, 500, 1000: the cell (1000, 100) is the 0.1 m part again.
        0, 0.17 + 0.1 / (0.4 * 0.1 + 0.1 * 1.0 + 0.5 * 1.0) + 0.1,
        1 / (0.4 / (0.17 + 1.0 + 0.1) + 0.1 / (0.17 + 0.1 + 0.1) + 0.5 / (0.17 + 0.1 + 0.1)), 2.12 },
    { "a set strip width without a division is looked up within the strip",
        [](CBauteilElementB&, Layer& root) {
            root.size = 0.5;
            add(root, 0.2, 0.8);
            add(root, 0.1, 0.04);
        },
        0, 0.17 + 0.25 + 2.5, 0.17 + 0.25 + 2.5, 0.34 },
};

class UValueTest : public testing::Test {
protected:
    void SetUp() override { dzt::host::setOutputPaneWindow(m_pane.window()); }

    int warnings()
    {
        int count = 0;
        for (const auto& entry : m_pane.entries) {
            if (std::u16string_view(entry->text.view()).find(kThickWarning) != std::u16string_view::npos)
                ++count;
        }
        return count;
    }

    dzt::test::ActiveModuleHost m_host { 0x100A0 };
    dzt::test::RecordingPane m_pane;
};

TEST_F(UValueTest, Cases)
{
    for (const UCase& c : kCases) {
        SCOPED_TRACE(c.what);
        m_pane.entries.clear();
        CBauteilElementB component;
        Layer& root = component.ensureRootLayer();
        c.build(component, root);
        // Pairs of inner and outer surface resistance for upward, horizontal and downward flow, in
        // that order.
        const double table[6] = { 0.13, 0.04, 0.13, 0.04, 0.13, 0.04 };
        const double u = component.calcUWert(0, 0, c.kind, table, 0);
        EXPECT_NEAR(component.rLower, c.rLower, kTol);
        EXPECT_NEAR(component.rUpper, c.rUpper, kTol);
        EXPECT_DOUBLE_EQ(u, c.u);
        EXPECT_DOUBLE_EQ(component.uValue, c.u);
        EXPECT_EQ(warnings(), c.warnings);
        // Left on, the flag could carry over into the conductivities of the next row.
        EXPECT_FALSE(dzt::elements::secondLambdaActive());
    }
}

TEST_F(UValueTest, WorkedExampleGridAndCell)
{
    CBauteilElementB component;
    Layer& root = component.ensureRootLayer();
    workedExample(root);
    dzt::elements::GridLines xs;
    dzt::elements::GridLines ys;
    // Grid lines are running sums of truncated millimetres: 12, 12 + 100 and 112 + 15 through the
    // thickness, 60 and 60 + 540 across the width. The wall thus ends at 127, not at 127.5.
    dzt::elements::collectLayerGrid(root, xs, ys, 0, 0, false);
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_EQ(xs[0], 60u);
    EXPECT_EQ(xs[1], 600u);
    ASSERT_EQ(ys.size(), 3u);
    EXPECT_EQ(ys[0], 12u);
    EXPECT_EQ(ys[1], 112u);
    EXPECT_EQ(ys[2], 127u);
    double lambda = 0;
    ASSERT_TRUE(root.findCellLambda(lambda, 600, 112, 0));
    EXPECT_DOUBLE_EQ(lambda, 0.04);
    ASSERT_TRUE(root.findCellLambda(lambda, 60, 112, 0));
    EXPECT_DOUBLE_EQ(lambda, 0.13);
    // A boundary belongs to the earlier layer.
    ASSERT_TRUE(root.findCellLambda(lambda, 60, 12, 0));
    EXPECT_DOUBLE_EQ(lambda, 0.25);
    // The root starts again beyond its thickness: y 128 is y 1.
    ASSERT_TRUE(root.findCellLambda(lambda, 600, 128, 0));
    EXPECT_DOUBLE_EQ(lambda, 0.25);
}

// Fractions of a millimetre are cut off, not rounded: 12.5 gives 12 and 0.9 gives 0. The tolerance
// is for products that land just under a whole number, as 1.001 * 1000 can. Negative sizes and NaN
// give 0, and infinity is capped at 1000000000.
TEST(UValueMillimetres, TruncatesWithATolerance)
{
    struct Row {
        double size;
        std::uint64_t mm;
    };
    const Row rows[] = { { 0.0125, 12 }, { 1.001, 1001 }, { 0.1, 100 }, { 0.015, 15 }, { 0.0009, 0 }, { 0, 0 },
        { -0.2, 0 }, { std::numeric_limits<double>::quiet_NaN(), 0 },
        { std::numeric_limits<double>::infinity(), 1000000000 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size);
        EXPECT_EQ(dzt::elements::toMillimetres(row.size), row.mm);
    }
}

// A table resistance is turned into a conductivity, d / R, and written both to the output argument
// and to the layer: 0.04 / 0.18 = 0.2222. A thickness of 0 or an unknown direction such as 7 finds
// nothing. The solid layer added behind the air keeps it from being the outermost.
TEST_F(UValueTest, AirLayerConductivityFromTheTables)
{
    struct Row {
        int type;
        double d;
        int kind;
        dzt::elements::AirTableSet set;
        double r; // 0: none
    };
    using dzt::elements::AirTableSet;
    const Row rows[] = {
        { Layer::kAirResting, 0.04, 0, AirTableSet::First, 0.18 },
        { Layer::kAirSlightlyVentilated, 0.3, -1, AirTableSet::First, 0.115 },
        { Layer::kAirSlightlyVentilated, 0.3, 1, AirTableSet::First, 0.08 },
        { Layer::kAirResting, 0.35, -1, AirTableSet::First, 0.2325 },
        { Layer::kAirResting, 0.04, 0, AirTableSet::Second, 0.181 },
        { Layer::kAirResting, 0.03, -1, AirTableSet::Second, 0.234 },
        { Layer::kAirResting, 0.04, 7, AirTableSet::First, 0 },
        { Layer::kAirResting, 0, 0, AirTableSet::First, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.d);
        Layer root;
        Layer& air = add(root, row.d, 0, row.type);
        add(root, 0.1, 1.0);
        double lambda = -1;
        const bool found = dzt::elements::airLayerConductivity(air, lambda, row.d, row.kind, row.set);
        EXPECT_EQ(found, row.r != 0);
        if (row.r != 0) {
            EXPECT_NEAR(row.d / lambda, row.r, 1e-12);
            EXPECT_DOUBLE_EQ(air.lambda, lambda);
        }
    }
    // The outermost air layer gets none.
    Layer root;
    add(root, 0.1, 1.0);
    Layer& outer = add(root, 0.04, 0, Layer::kAirResting);
    double lambda = 0;
    EXPECT_FALSE(dzt::elements::airLayerConductivity(outer, lambda, 0.04, 0));
}

// More faces than the grid holds: an error for the component and no U-value, never a wrong one.
TEST_F(UValueTest, MoreBoundariesThanTheGridHoldsGiveAnError)
{
    CBauteilElementB component;
    Layer& root = component.ensureRootLayer();
    // Layers of exactly 1 mm put each boundary on a grid line of its own; thinner ones would read
    // as 0 mm and their boundaries would fall together.
    for (std::size_t i = 0; i < dzt::elements::GridLines::kCapacity + 10; ++i)
        add(root, 0.001, 1.0);
    const double table[6] = { 0.13, 0.04, 0.13, 0.04, 0.13, 0.04 };
    EXPECT_EQ(component.calcUWert(0, 0, 0, table, 0), 0);
    EXPECT_EQ(component.uValue, 0);
    bool reported = false;
    for (const auto& entry : m_pane.entries)
        reported = reported
            || std::u16string_view(entry->text.view()).find(u"Zu viele Schichtgrenzen") != std::u16string_view::npos;
    EXPECT_TRUE(reported);
    EXPECT_FALSE(dzt::elements::secondLambdaActive());
}

TEST_F(UValueTest, PredefinedAndNormVariant)
{
    CBauteilElementB predefined;
    workedExample(predefined.ensureRootLayer());
    predefined.isPredefined = true;
    predefined.predefinedU = 1.23;
    EXPECT_DOUBLE_EQ(predefined.calcUWert(0, 0, 0, nullptr, 0), 1.23);
    EXPECT_EQ(predefined.rLower, 0); // nothing computed, nothing stored
    EXPECT_EQ(predefined.uValue, 0);

    setSnipMode();
    CBauteilElementB norm;
    EXPECT_DOUBLE_EQ(norm.rsi, 0.115);
    EXPECT_DOUBLE_EQ(norm.rse, 0.043);
    workedExample(norm.ensureRootLayer());
    const double table[6] = { 0.13, 0.04, 0.13, 0.04, 0.13, 0.04 };
    const double u = norm.calcUWert(0, 0, 0, table, 0);
    // This is the worked example's bound with 0.17 from the table; with rsi and rse, 0.158 in all,
    // it would be lower, so the table takes precedence. In this mode the lower bound is set equal
    // to the upper.
    EXPECT_NEAR(norm.rUpper, 2.4490, kTol);
    EXPECT_DOUBLE_EQ(norm.rLower, norm.rUpper);
    EXPECT_DOUBLE_EQ(u, 0.41); // 1 / 2.449
}

TEST_F(UValueTest, NormVariantComputesWithTheMoistConductivity)
{
    setSnipMode();
    auto material = std::make_unique<CBaustoffElement>();
    material->lambda = 0.5;
    material->lambdaMoist = 0.25;
    registerElementId(material.get());
    CBauteilElementB component;
    Layer& root = component.ensureRootLayer();
    // The layer has no conductivity of its own and gets one through materialId: the moist value
    // gives 0.5 / 0.25 = 2, the other 0.5 / 0.5 = 1.
    Layer& brick = add(root, 0.5, 0);
    brick.materialId = static_cast<int>(material->getId());
    const double table[6] = { 0.13, 0.04, 0.13, 0.04, 0.13, 0.04 };
    EXPECT_DOUBLE_EQ(component.calcUWert(0, 0, 0, table, 0), 0.46); // 1 / (0.17 + 2)
    component.useSecondLambda = 0;
    EXPECT_DOUBLE_EQ(component.calcUWert(0, 0, 0, table, 0), 0.85); // 1 / (0.17 + 1)
    EXPECT_DOUBLE_EQ(component.updateUWert(false, table, 0), 0.46);
    EXPECT_FALSE(dzt::elements::secondLambdaActive());
}

// With 1 as the last argument only the second layer counts, 0.1 / 0.5 = 0.2, plus the outer
// surface resistance for the direction: 0.05 horizontal, 0.06 downward. The inner one is left out.
// Without a table this form answers and stores 0.
TEST_F(UValueTest, SingleLayer)
{
    CBauteilElementB component;
    Layer& root = component.ensureRootLayer();
    add(root, 0.2, 0.8);
    add(root, 0.1, 0.5);
    const double table[6] = { 0.1, 0.04, 0.13, 0.05, 0.17, 0.06 };
    EXPECT_DOUBLE_EQ(component.calcUWert(0, 0, 0, table, 1), 4.0); // 1 / (0.2 + 0.05)
    EXPECT_DOUBLE_EQ(component.calcUWert(0, 0, -1, table, 1), 3.85); // 1 / (0.2 + 0.06)
    EXPECT_EQ(component.calcUWert(0, 0, 0, nullptr, 1), 0);
    EXPECT_EQ(component.uValue, 0);
}

// A divided layer's resistance leaves out parts without one.
TEST(LayerResistance, DividedLayerLeavesOutPartsWithoutResistance)
{
    Layer root;
    // The part with conductivity 0 drops out together with its width. Were the width still
    // counted, the mean would be 0.025 and the result 4, not 2.
    Layer& divided = addDivided(root, 0.1, { { 0.5, 0.05 }, { 0.5, 0 } });
    EXPECT_DOUBLE_EQ(divided.getResistance(), 0.1 / 0.05);
    Layer& none = addDivided(root, 0.1, { { 0.5, 0 }, { 0.5, 0 } });
    EXPECT_EQ(none.getResistance(), 0);
    Layer& both = addDivided(root, 0.1, { { 0.5, 0.05 }, { 0.5, 0.2 } });
    // size over the size-weighted mean of the parts' conductivities
    EXPECT_NEAR(both.getResistance(), 0.1 / 0.125, 1e-12);
}

TEST_F(UValueTest, CalculationAllocatesNothing)
{
    if (!dzt::test::kAllocationFaults)
        GTEST_SKIP() << "the sanitizer's operator new is in place";
    CBauteilElementB component;
    Layer& root = component.ensureRootLayer();
    workedExample(root);
    add(root, 0.04, 0, Layer::kAirResting);
    add(root, 0.2, 0.8);
    const double table[6] = { 0.13, 0.04, 0.13, 0.04, 0.13, 0.04 };
    const double first = component.calcUWert(0, 0, 0, table, 0);
    const long before = dzt::test::liveAllocations();
    // The first allocation inside the call is set to fail, so allocationFailed answering false
    // shows that none was tried. The run before has already done any one-time setup.
    const double again = dzt::test::withAllocationFailing(1, [&] { return component.calcUWert(0, 0, 0, table, 0); });
    EXPECT_FALSE(dzt::test::allocationFailed());
    EXPECT_EQ(dzt::test::liveAllocations(), before);
    EXPECT_EQ(first, again);
}

// A part narrower than a millimetre beside parts far narrower than the grid: the
// repetition skips whole periods instead of walking them.
TEST(UValueLookup, ASubMillimetrePartDoesNotStopThePeriodsFromBeingSkipped)
{
    CBauteilElementB component;
    Layer& root = component.ensureRootLayer();
    // 0.0004 m reads as 0 mm, so this layer repeats every 540 mm while the grid reaches 1000000000
    // mm: nearly two million steps if each period were walked.
    addDivided(root, 0.1, { { 0.0004, 0.13 }, { 0.54, 0.04 } });
    addDivided(root, 0.1, { { 1e6, 0.13 }, { 0.3, 0.04 } });
    const double u = component.calcUWert(0, 0, 0, nullptr, 0);
    EXPECT_TRUE(std::isfinite(u));
    EXPECT_GT(u, 0);
}

// Lookups in a part narrower than a millimetre or at a far point end.
TEST(UValueLookup, EndsOnPartsThatMoveNothingAndFarPoints)
{
    Layer root;
    Layer& divided = addDivided(root, 0.1, { { 0.0004, 1.0 } });
    (void)divided;
    double lambda = 0;
    // A part below a millimetre holds any x of its thickness (its width reads 0).
    EXPECT_TRUE(root.findCellLambda(lambda, 5000, 100, 0));
    Layer wide;
    // The period is 2 mm. 999999 leaves 1, which is the first part; 1000000 falls on the end of a
    // period, which belongs to the second part.
    addDivided(wide, 0.1, { { 0.001, 1.0 }, { 0.001, 2.0 } });
    addDivided(wide, 0.1, { { 1000.0, 1.0 } });
    ASSERT_TRUE(wide.findCellLambda(lambda, 999999, 50, 0));
    EXPECT_DOUBLE_EQ(lambda, 1.0);
    ASSERT_TRUE(wide.findCellLambda(lambda, 1000000, 50, 0));
    EXPECT_DOUBLE_EQ(lambda, 2.0);
}

} // namespace

#include "model/pronode/CProNodeBase.h"
#include "model/pronode/ProNodeFiles.h"
#include "tests/testkit/TestSupport.h"

namespace {

// Components the fuzzer found that walked periods one by one (a part below a millimetre
// beside a far grid line; a part far wider than its own size): they compute and read back.
TEST(UValueFuzzFinds, ComputeAndReadBack)
{
    for (const char* name : { "fuzz-uvalue-far-period.pro", "fuzz-uvalue-wide-part.pro" }) {
        SCOPED_TRACE(name);
        const std::u16string path = (dzt::test::dataDir() / name).u16string();
        auto tree = dzt::tryReadProNodeFile(path.c_str());
        ASSERT_FALSE(tree.isError());
        CBauteilElementB component;
        // release() gives the tree up to the component. Without a root layer the calculations
        // below would have nothing to work on.
        component.setProNode(tree.value().release(), true);
        ASSERT_NE(component.rootLayer, nullptr);
        const double table[6] = { 0.13, 0.04, 0.13, 0.04, 0.17, 0.04 };
        for (int kind : { 1, 0, -1 })
            component.calcUWert(0, 0, kind, table, 0);
        std::vector<schicht> layers;
        component.getHomogenizedLayers(layers);
        std::unique_ptr<CProNodeBase> written(component.getProNode());
        ASSERT_NE(written, nullptr);
    }
}

} // namespace
