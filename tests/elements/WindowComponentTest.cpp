/*
 * Checks windows and predefined components: their U-values, the codes by which they refer to one
 * another, and how they are read from and written to nodes. A window's U-value is edge length
 * times psi, plus glass area and frame area times their own U-values, divided by the whole area.
 * Glazing and frame are texts holding a number or the code of another component, so one
 * calculation can lead into the next. Codes are resolved through a shared map, which is why the
 * helpers register each component after numbering it.
 */
#include "elements/CBauteilElementFV.h"
#include "elements/ComponentCodes.h"

#include "base/host/CAusgabeEintrag.h"
#include "base/host/OutputPane.h"
#include "model/element/ElementIdRegistry.h"
#include "model/project/CProjekt.h"
#include "model/project/myExtensionModule.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/Utf.h"
#include "tests/testkit/OutputPaneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::u16string valueOf(const CProNodeBase& node, const char16_t* name)
{
    // The marker keeps a missing attribute apart from one with an empty value, and makes a
    // comparison fail instead of reading through null.
    const CProAttBase* a = node.findAttribute(name);
    return a ? std::u16string(a->getValue().c_str()) : u"<none>";
}

class WindowComponentTest : public testing::Test {
protected:
    void SetUp() override
    {
        dzt::model::baseModule().registerTypes();
        dzt::host::setOutputPaneWindow(m_pane.window());
    }

    // A window entered in the map of component codes under F and its number.
    std::unique_ptr<CBauteilElementFV> window(int number, const char16_t* glazing, const char16_t* frame)
    {
        auto made = std::make_unique<CBauteilElementFV>();
        // The number has to be set before registering because it forms the code: 7 is entered as
        // F07.
        made->setNumberField(number);
        made->glazingUText = glazing;
        made->frameUText = frame;
        made->psiText = u"0.04";
        made->registerDisplayName();
        return made;
    }

    // A layered component with a given U-value, entered under B and its number.
    std::unique_ptr<CBauteilElementB> given(int number, double u)
    {
        auto made = std::make_unique<CBauteilElementB>();
        made->setNumberField(number);
        // Predefined, so the component answers u for whatever size is asked and needs no layers.
        made->isPredefined = true;
        made->predefinedU = u;
        made->registerDisplayName();
        return made;
    }

    dzt::test::RecordingPane m_pane;
    dzt::test::ActiveModuleHost m_host { 0x100A0 };
};

TEST_F(WindowComponentTest, UValuesForSizesAndFrameLayouts)
{
    struct Case {
        double width;
        double height;
        int layout;
        double edge;
        double u;
    };
    // For 1.0 x 2.0 with layout 0, nine tenths of the area is glass: (5.73 * 0.04 + 1.8 * 1.1 +
    // 0.2 * 1.4) / 2 = 2.4892 / 2 = 1.2446. In these rows the layout acts through the edge length
    // alone: 7.59 in place of 5.73 gives 1.2818.
    const Case cases[] = {
        { 1.0, 2.0, 0, 5.73, 1.2446 }, { 1.0, 2.0, 1, 7.59, 1.2818 }, { 1.0, 2.0, 2, 7.59, 1.2818 },
        { 1.2, 1.5, 0, 5.13, 1.244 }, { 1.2, 1.5, 1, 7.41, 1.2946666666666669 },
        { 1.2, 1.5, 2, 7.42, 1.294888888888889 }, { -1.0, 2.0, 0, 0, 0 }, // a negative size gives no area
    };
    auto w = window(1, u"1.1", u"1.4");
    for (const Case& c : cases) {
        SCOPED_TRACE(
            std::to_string(c.width) + " x " + std::to_string(c.height) + " layout " + std::to_string(c.layout));
        w->frameLayout = c.layout;
        if (c.width > 0) {
            EXPECT_DOUBLE_EQ(w->calcFrameDimension(c.width, c.height), c.edge);
        }
        EXPECT_NEAR(w->calcUWert(c.width, c.height, 0, nullptr, 0), c.u, 1e-12);
        EXPECT_NEAR(w->uValue, c.u, 1e-12);
    }
    // No size: the window's own.
    w->frameLayout = 0;
    w->windowWidth = 1.2;
    w->windowHeight = 1.5;
    EXPECT_NEAR(w->calcUWert(0, 0, 0, nullptr, 0), 1.244, 1e-12);
    EXPECT_NEAR(w->updateUWert(true, nullptr, 0), 1.244, 1e-12);
    w->checkElement(0);
    EXPECT_NEAR(w->uValue, 1.244, 1e-12);
    // A hand-given edge length is used as it stands.
    w->edgeLengthManual = 3.456;
    EXPECT_DOUBLE_EQ(w->calcFrameDimension(1, 2), 3.456);
    // Predefined: the given U-value for every size.
    w->isPredefined = true;
    w->predefinedU = 1.7;
    for (double size : { 0.0, 1.0, 3.0 })
        EXPECT_DOUBLE_EQ(w->calcUWert(size, size, 0, nullptr, 0), 1.7);
    EXPECT_DOUBLE_EQ(w->updateUWert(true, nullptr, 0), 1.7);
}

TEST_F(WindowComponentTest, GlazingAndFrameByCode)
{
    auto glazing = given(1, 1.1);
    auto frame = given(2, 1.4);
    // Codes are read without regard to case or leading zeros, so b2 finds B02. The values 1.1 and
    // 1.4 then give the same 1.2446 as when written as numbers.
    auto w = window(3, u"B01", u"b2");
    EXPECT_NEAR(w->calcUWert(1, 2, 0, nullptr, 0), 1.2446, 1e-12);
    // A window in a window: F03 as glazing gives its U-value for the size asked.
    auto outer = window(4, u"F03", u"1.4");
    // The inner window's 1.2446 takes the place of the glazing value: (0.2292 + 2.24028 + 0.28) /
    // 2 = 1.37474.
    EXPECT_NEAR(outer->calcUWert(1, 2, 0, nullptr, 0), (5.73 * 0.04 + 1.8 * 1.2446 + 0.2 * 1.4) / 2, 1e-12);
    // A component with problems gives none.
    glazing->setProblemCount(1);
    // Starts at 5 to show that a refusal also resets the output to 0.
    double u = 5;
    EXPECT_FALSE(dzt::elements::calcUwertByCode(u, u"B01", 1, 1, 0, nullptr));
    EXPECT_EQ(u, 0);
}

TEST_F(WindowComponentTest, ACycleOfCodesEndsWithOneError)
{
    struct Case {
        const char16_t* name;
        const char16_t* glazing;
    };
    // F01 leads to itself in the first round, and through F02 back to F01 in the second. Both give
    // 0 and a single entry in the pane, not one for each level.
    for (const Case& c : { Case { u"itself", u"F01" }, Case { u"a cycle", u"F02" } }) {
        SCOPED_TRACE(dzt::toUtf8(c.name));
        auto first = window(1, c.glazing, u"1.4");
        auto second = window(2, u"F01", u"1.4");
        m_pane.entries.clear();
        EXPECT_EQ(first->calcUWert(1, 2, 0, nullptr, 0), 0);
        EXPECT_EQ(first->uValue, 0);
        ASSERT_EQ(m_pane.entries.size(), 1u);
        EXPECT_EQ(m_pane.entries[0]->moduleId, 0x100A0);
        // The next calculation starts afresh.
        first->glazingUText = u"1.1";
        // Succeeds only if the failed calculation left no mark on the components it had passed.
        EXPECT_NEAR(first->calcUWert(1, 2, 0, nullptr, 0), 1.2446, 1e-12);
        // Frees F01 and F02 for the windows of the next round.
        first->unregisterDisplayName();
        second->unregisterDisplayName();
    }
}

TEST_F(WindowComponentTest, CodesAndUValueTexts)
{
    auto layered = given(3, 0.35);
    auto w = window(7, u"1.1", u"1.4");
    for (const char16_t* code : { u"F07", u"f7", u"  F7", u"\tf07", u"F007" }) {
        SCOPED_TRACE(dzt::toUtf8(code));
        EXPECT_EQ(dzt::elements::getBauteilByCode(code), w.get());
    }
    for (const char16_t* code : { u"F8", u"F", u"", u"7", u"X07" }) {
        SCOPED_TRACE(dzt::toUtf8(code));
        EXPECT_EQ(dzt::elements::getBauteilByCode(code), nullptr);
    }

    struct Case {
        const char16_t* text;
        bool windows;
        bool layers;
        bool accepted;
        const char16_t* stored;
    };
    // The text is changed in place, and not only when it is accepted: a comma becomes a point and
    // a code gets its standard form. f8 becomes F08 though no such component exists, whereas f7
    // stays as typed when windows are not allowed.
    const Case cases[] = {
        { u"0,35", true, true, true, u"0.35" },
        { u"-1", true, true, false, u"-1" },
        { u"f7", true, true, true, u"F07" },
        { u"f7", false, true, false, u"f7" },
        { u"f8", true, true, false, u"F08" },
        { u"X12", true, true, false, u"X12" },
        { u" b3", true, true, true, u"B03" },
        { u"b3", true, false, false, u"b3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(dzt::toUtf8(c.text));
        CString text(c.text);
        EXPECT_EQ(dzt::elements::checkUwertInput(text, c.windows, c.layers), c.accepted);
        EXPECT_EQ(text, c.stored);
    }

    double u = 9;
    // Formulas are taken here as well as codes, so 1/2 gives 0.5. A value of 0 counts as a
    // failure.
    EXPECT_TRUE(dzt::elements::calcUwertByCode(u, u"1/2", 1, 1, 0, nullptr));
    EXPECT_DOUBLE_EQ(u, 0.5);
    EXPECT_FALSE(dzt::elements::calcUwertByCode(u, u"0", 1, 1, 0, nullptr));
    EXPECT_EQ(u, 0);
    EXPECT_TRUE(dzt::elements::calcUwertByCode(u, u"b03", 1, 1, 0, nullptr));
    EXPECT_DOUBLE_EQ(u, 0.35);
    EXPECT_TRUE(dzt::elements::updateUwertByCode(u, u"F07", true, nullptr, 0));
    EXPECT_NEAR(u, (5.73 * 0.04 + 1.8 * 1.1 + 0.2 * 1.4) / 2, 1e-12);
    // A window is no layered component: refused unless formulas are allowed.
    EXPECT_FALSE(dzt::elements::calcUwertOrFormula(u, u"F07", 1, 2, 0, nullptr, false));
    EXPECT_TRUE(dzt::elements::calcUwertOrFormula(u, u"F07", 1, 2, 0, nullptr, true));
    EXPECT_TRUE(dzt::elements::calcUwertOrFormula(u, u"B03", 1, 2, 0, nullptr, false));
    EXPECT_DOUBLE_EQ(u, 0.35);
    EXPECT_FALSE(dzt::elements::calcUwertOrFormula(u, u"1/2", 1, 2, 0, nullptr, false));
    EXPECT_TRUE(dzt::elements::calcUwertOrFormula(u, u" 1/4 ", 1, 2, 0, nullptr, true));
    EXPECT_DOUBLE_EQ(u, 0.25);
}

TEST_F(WindowComponentTest, NodeRoundTripAndTheOlderForm)
{
    auto* node = new CProNodeBase(u"BauteilFV");
    node->addAttribute(u"ProEl", u"4:0::Holzfenster:0:0:");
    // In order: layout, glazing, frame, glazing fraction, psi, manual edge length, width, height,
    // predefined flag and given U-value. The same text has to come out again when the window is
    // written.
    node->addAttribute(u"GD2", u"1:1.1:B02:0.7:0.05:2.5:1.2:1.4:1:1.3:");
    CBauteilElementFV read;
    read.setProNode(node, true);
    EXPECT_EQ(read.getNumber(), 4);
    EXPECT_EQ(read.frameLayout, 1);
    EXPECT_EQ(read.glazingUText, u"1.1");
    EXPECT_EQ(read.frameUText, u"B02");
    EXPECT_DOUBLE_EQ(read.glazingFraction, 0.7);
    EXPECT_EQ(read.psiText, u"0.05");
    EXPECT_DOUBLE_EQ(read.edgeLengthManual, 2.5);
    EXPECT_DOUBLE_EQ(read.windowWidth, 1.2);
    EXPECT_DOUBLE_EQ(read.windowHeight, 1.4);
    EXPECT_TRUE(read.isPredefined);
    EXPECT_DOUBLE_EQ(read.predefinedU, 1.3);
    EXPECT_EQ(read.getNamePattern(), u"F$NR2");
    std::unique_ptr<CProNodeBase> written(read.getProNode());
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->getName().view(), u"BauteilFV");
    EXPECT_EQ(valueOf(*written, u"GD2"), u"1:1.1:B02:0.7:0.05:2.5:1.2:1.4:1:1.3:");

    // The older form leads with id, number and name; a number in use gives the next free one.
    auto taken = std::make_unique<CBauteilElementFV>();
    taken->setNumberField(1);
    taken->registerDisplayName();
    CBauteilElementFV old;
    old.setNumberField(1);
    // After id, number and name the values follow the order of GD2. With false as the last
    // argument the id 77 is not taken over, and number 1 becomes 2 because F01 is in use. With
    // true, as for the next window, the id is kept and entered in the registry.
    old.setProNodeAttribut(u"GD", u"77:1:Alt:2:1.2:1.5:0.8:0.03:0:1:2:0:0:", false);
    EXPECT_EQ(old.getNumber(), 2);
    EXPECT_EQ(old.getOwnName(), u"Alt");
    EXPECT_EQ(old.frameLayout, 2);
    EXPECT_EQ(old.frameUText, u"1.5");
    EXPECT_DOUBLE_EQ(old.windowHeight, 2);
    EXPECT_FALSE(old.isPredefined);
    EXPECT_NE(old.getId(), 77u);
    CBauteilElementFV kept;
    kept.setProNodeAttribut(u"GD", u"9077:5:Alt:2:1.2:1.5:0.8:0.03:0:1:2:0:0:", true);
    EXPECT_EQ(kept.getId(), 9077u);
    EXPECT_EQ(getElementById(9077), &kept);
    EXPECT_EQ(kept.getNumber(), 5);
    // The registry answers the element's own address, so these local elements are taken out before
    // they end.
    unregisterElementId(&kept);
    unregisterElementId(&old);
    old.unregisterDisplayName();
}

TEST_F(WindowComponentTest, PredefinedComponentBecomesLayered)
{
    auto* node = new CProNodeBase(u"BauteilBV");
    node->addAttribute(u"ProEl", u"5:0::Vorgabe:0:0:");
    node->addAttribute(u"GD", u"0.45:3:");
    // A layer child that has to be ignored: under this node name the given U-value stands in for
    // layers, and rootLayer stays null.
    node->addChild(u"bsch")->addAttribute(u"x", u"1:");
    CBauteilElementBV predefined;
    predefined.setProNode(node, true);
    EXPECT_TRUE(predefined.isPredefined);
    EXPECT_DOUBLE_EQ(predefined.predefinedU, 0.45);
    EXPECT_DOUBLE_EQ(predefined.predefinedValue2, 3);
    EXPECT_EQ(predefined.rootLayer, nullptr); // no layers are read
    EXPECT_DOUBLE_EQ(predefined.calcUWert(1, 1, 0, nullptr, 0), 0.45);
    EXPECT_EQ(predefined.getType(), PT_BAUTEILBV);
    std::unique_ptr<CProNodeBase> written(predefined.getProNode());
    ASSERT_NE(written, nullptr);
    // The node is written under the layered component's name although getType still answers
    // PT_BAUTEILBV. The predefined flag becomes part of the data as the third field of VorDef, so
    // a CBauteilElementB reading the node answers the same 0.45.
    EXPECT_EQ(written->getName().view(), u"BauteilB");
    EXPECT_EQ(valueOf(*written, u"VorDef"), u"0.45:3:1:");
    CBauteilElementB layered;
    layered.setProNode(written.release(), true);
    EXPECT_TRUE(layered.isPredefined);
    EXPECT_DOUBLE_EQ(layered.calcUWert(1, 1, 0, nullptr, 0), 0.45);
}

} // namespace
