/*
 * Checks trees of building layers and the component that owns such a tree through its root layer.
 * Small trees are built with add(), then queried, checked or written to a node, and the results
 * are compared with hand-worked numbers or with the text of a second write. Tests on the fixture
 * need the types registered and the recording pane installed first, because a check reports its
 * problems as pane texts. Those texts pile up until shown() drains them, so a call to shown()
 * marks where the next observation starts.
 */
#include "elements/CBaustoffElement.h"
#include "elements/CBauteilElement.h"
#include "elements/CBauteilSchicht.h"
#include "elements/CElexBauteil.h"

#include "base/host/OutputPane.h"
#include "model/convert/OldMaterialNumbers.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/ElementUsersMap.h"
#include "model/project/CProjekt.h"
#include "model/project/myExtensionModule.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/Utf.h"
#include "tests/testkit/OutputPaneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Layer = CBauteilSchicht;

// The node allocates the buffer and the caller has to release it with delete[], so the text is
// copied into a string first. A failed conversion gives an empty string, which makes two failed
// conversions compare equal.
std::u16string textOf(const CProNodeBase& node)
{
    LPTSTR text = nullptr;
    if (!node.toText(&text, false, false))
        return {};
    std::u16string out(text);
    delete[] text;
    return out;
}

std::u16string valueOf(const CProNodeBase& node, const char16_t* name)
{
    const CProAttBase* a = node.findAttribute(name);
    return a ? std::u16string(a->getValue().c_str()) : u"<none>";
}

// Appends one layer and returns a reference to it for further settings. The reference is taken
// before the move and stays good afterwards, because moving the unique_ptr changes the owner but
// not the address of the layer. It lasts as long as the parent keeps the layer.
Layer& add(Layer& parent, double size, double lambda = 0, int type = Layer::kMaterial)
{
    auto layer = std::make_unique<Layer>();
    layer->size = size;
    layer->lambda = lambda;
    layer->type = type;
    Layer& made = *layer;
    parent.addSubLayer(std::move(layer));
    return made;
}

// A layer with every stored field set apart from its neighbours.
void fillFields(Layer& layer)
{
    layer.materialId = 7;
    layer.materialNumber = 12;
    // The colon is deliberate: it separates fields in the "GD" text, so a name holding one must be
    // stored with another character.
    layer.name = u"Ziegel: alt";
    layer.size = 0.24;
    layer.lambda = 0.81;
    layer.density = 1800;
    layer.heatCapacity = 0.92;
    layer.type = Layer::kOwnWidth;
    layer.hatchPattern = u"mauer_h";
    layer.repeatOffset = 0.1;
    layer.positionOffset = 0.02;
    layer.positionRef = 2;
    layer.requestedSize = 0.3;
    layer.extraValue3 = 3.5;
    layer.extraValue4 = 4.5;
    layer.ownWidth = 0.6;
    layer.partKind = Layer::kPartPipe;
    layer.extraValue1 = 1.5;
    layer.variantA = 2;
    layer.variantB = 3;
    layer.extraInt = 9;
    layer.extraFlag = true;
    layer.extraValue5 = 5.5;
    layer.extraValue6 = 6.5;
    layer.hatchStretchAlong = true;
    // The two stretch flags get opposite values, so a swap of these neighbouring fields would show
    // up as 0:1 instead of 1:0.
    layer.hatchStretchAcross = false;
}

TEST(LayerNodeTest, WritesItsFieldsInFileOrder)
{
    Layer layer;
    fillFields(layer);
    std::unique_ptr<CProNodeBase> node(layer.getProNode());
    EXPECT_EQ(std::u16string(node->getName().c_str()), u"bsch");
    // The position of a value is its only label, so a moved field breaks reading. The colon of the
    // name comes out as U+00AE, flags are written as 1 and 0, and the empty field between 2 and
    // 1.5 matches nothing that fillFields sets.
    EXPECT_EQ(valueOf(*node, u"GD"),
        u"7:12:Ziegel\u00AE alt:0.24:0.81:1800:0.92:6:mauer_h:0.1:0.02:2:0.3:3.5:4.5:0.6:2::1.5:2:3:9:1:5.5:6.5:1:0:");
    // The material address is written even though no material reference was set on this layer.
    EXPECT_NE(node->findAttribute(u"mmdAdr"), nullptr);
}

TEST(LayerNodeTest, RoundTripKeepsTreeFieldsAndLists)
{
    // The tree holds one plain layer with its fields filled and one divided layer that has two
    // parts, a transverse layer and an alternative, so each of the three child lists has to
    // survive the trip.
    Layer root;
    Layer& first = add(root, 0.0125, 0.25);
    fillFields(first);
    Layer& divided = add(root, 0.1, 0, Layer::kComposite);
    add(divided, 0.06, 0.13);
    add(divided, 0.54, 0.04).name = u"Dämmung";
    auto pipe = std::make_unique<Layer>();
    pipe->size = 0.02;
    pipe->partKind = Layer::kPartPipe;
    divided.addTransverseLayer(std::move(pipe));
    auto alternative = std::make_unique<Layer>();
    alternative->size = 0.12;
    divided.addAlternative(std::move(alternative));

    std::unique_ptr<CProNodeBase> written(root.getProNode());
    const std::u16string text = textOf(*written);
    Layer read;
    // The reading layer gets a copy of its own, since the test hands the raw node over and does
    // not delete it, while `written` stays with its unique_ptr.
    auto* copy = new CProNodeBase();
    copy->copyFrom(*written);
    read.setProNode(copy, true);
    std::unique_ptr<CProNodeBase> again(read.getProNode());
    // Comparing the texts covers the stored fields at once. The checks below cover what the text
    // cannot show: parent links and orientation.
    EXPECT_EQ(textOf(*again), text);

    ASSERT_EQ(read.bsch.size(), 2u);
    const Layer& readDivided = *read.bsch[1];
    EXPECT_EQ(readDivided.parent, &read);
    // The orientation flips from level to level: true for the layers of the root, false for the
    // parts of a divided layer. A transverse layer has the same value as the divided layer that
    // holds it.
    EXPECT_TRUE(readDivided.childOrientation);
    ASSERT_EQ(readDivided.bsch.size(), 2u);
    EXPECT_FALSE(readDivided.bsch[0]->childOrientation);
    EXPECT_EQ(readDivided.bsch[1]->name, CString(u"Dämmung"));
    ASSERT_EQ(readDivided.bschTrans.size(), 1u);
    EXPECT_EQ(readDivided.bschTrans[0]->parent, &readDivided);
    EXPECT_TRUE(readDivided.bschTrans[0]->childOrientation);
    ASSERT_EQ(readDivided.bschAlt.size(), 1u);
    // An alternative hangs in the list of the layer it belongs to, but its parent is that layer's
    // parent, here the root and not the divided layer.
    EXPECT_EQ(readDivided.bschAlt[0]->parent, &read);
    EXPECT_DOUBLE_EQ(read.bsch[0]->ownWidth, 0.6);
    EXPECT_TRUE(read.bsch[0]->extraFlag);
    EXPECT_TRUE(read.bsch[0]->hatchStretchAlong);
}

TEST(LayerNodeTest, ForeignChildrenAreSkippedAndMissingFieldsKeepTheirValues)
{
    // The attribute is named in lower case here and in upper case further down, and both must be
    // read. Its text ends after the size, so the fields from lambda onwards are missing rather
    // than empty.
    auto* node = new CProNodeBase(u"bsch");
    node->addAttribute(u"gd", u"0:-1:Putz:0.015:");
    // This child carries a readable "GD", so it can be skipped only because of its node name.
    node->addChild(u"Fremd")->addAttribute(u"GD", u"0:-1:X:1:");
    node->addChild(u"bsch")->addAttribute(u"GD", u"0:-1:Innen:0.02:0.7:");
    Layer layer;
    layer.lambda = 0.5;
    layer.setProNode(node, true);
    EXPECT_EQ(layer.name, CString(u"Putz"));
    EXPECT_DOUBLE_EQ(layer.size, 0.015);
    EXPECT_DOUBLE_EQ(layer.lambda, 0.5); // missing: kept
    ASSERT_EQ(layer.bsch.size(), 1u);
    EXPECT_EQ(layer.bsch[0]->name, CString(u"Innen"));
}

// Size means thickness for a layer of the root and width for a part of a divided layer, so the
// width and thickness queries have to look at the parent to choose the right number.
TEST(LayerQueryTest, ThicknessWidthAndPosition)
{
    Layer root;
    EXPECT_EQ(root.getThickness(), 0);
    Layer& plain = add(root, 0.2, 1.0);
    EXPECT_EQ(plain.getWidth(), 0); // unbounded strip
    // The size of the root is the width of the strip. While it is 0 the layers have no bounded
    // width and report 0.
    root.size = 1.2;
    EXPECT_DOUBLE_EQ(plain.getWidth(), 1.2);
    Layer& divided = add(root, 0.1, 0, Layer::kComposite);
    Layer& part = add(divided, 0.3, 0.04);
    add(divided, 0.5, 0.04);
    // A part takes its thickness from the divided layer (0.1) and its width from its own size
    // (0.3). The divided layer is as wide as its parts together: 0.3 + 0.5 = 0.8.
    EXPECT_DOUBLE_EQ(part.getThickness(), 0.1);
    EXPECT_DOUBLE_EQ(part.getWidth(), 0.3);
    EXPECT_DOUBLE_EQ(divided.getWidth(), 0.8);
    // A divided layer counts once with its own size: 0.2 + 0.1 = 0.3. The sum is floating point,
    // hence the tolerance.
    EXPECT_NEAR(root.getThickness(), 0.3, 1e-12);
    // Layers are listed from the inside out, so the layer added first is not the outermost once
    // another follows it.
    EXPECT_FALSE(plain.isOutermost());
    EXPECT_TRUE(part.isOutermost()); // the division's parts do not matter
    EXPECT_TRUE(root.contains(&part));
    EXPECT_FALSE(part.contains(&root));

    part.positionOffset = 0.01;
    part.size = 0.02;
    struct Row {
        int ref;
        bool far;
        double position;
    };
    // With extent 0.8, part size 0.02 and offset 0.01, reference 0 measures from the start and
    // gives 0.01. Reference 1 measures from the end: 0.79 for the far edge, and 0.77 once the
    // part's size is taken off. Reference 2 measures from the middle: 0.41 for far, and 0.39 +
    // 0.01 = 0.40 with the part centred. An unknown reference such as 7 gives 0.
    for (const Row& row : { Row { 0, false, 0.01 }, Row { 1, true, 0.8 - 0.01 }, Row { 1, false, 0.8 - 0.01 - 0.02 },
             Row { 2, true, 0.4 + 0.01 }, Row { 2, false, (0.8 - 0.02) / 2 + 0.01 }, Row { 7, true, 0 } }) {
        SCOPED_TRACE(row.ref);
        part.positionRef = row.ref;
        divided.size = 0.8;
        EXPECT_NEAR(part.getPosition(row.far), row.position, 1e-12);
    }

    Layer composite;
    composite.type = Layer::kComposite;
    composite.size = 0.5;
    composite.density = 400;
    // Without parts the stored density is spread over the layer's size: 400 / 0.5 = 800.
    EXPECT_DOUBLE_EQ(composite.getDensity(), 800);
}

TEST(LayerQueryTest, RowsAndVariants)
{
    CBauteilElementB component;
    Layer& root = component.ensureRootLayer();
    Layer& a = add(root, 0.1, 1);
    Layer& b = add(root, 0.1, 0, Layer::kComposite);
    Layer& b1 = add(b, 0.5, 1);
    Layer& b2 = add(b, 0.5, 1);
    Layer& variant = add(root, 0.1, 1);
    variant.variantA = 1;
    variant.variantB = 2;
    // The count includes the root itself: one for the root, one for a, and three for b with its
    // two parts. The variant layer is left out until its own pair of variant numbers is asked for.
    EXPECT_EQ(root.countRows(0, 0), 1 + 1 + 3);
    EXPECT_EQ(root.countRows(1, 2), 1 + 1 + 3 + 1);
    // Indexes run depth first and leave out the root: a is 0, b is 1, and the parts of b follow
    // directly as 2 and 3.
    EXPECT_EQ(component.getLayerAt(0), &a);
    EXPECT_EQ(component.getLayerAt(1), &b);
    EXPECT_EQ(component.getLayerAt(2), &b1);
    EXPECT_EQ(component.getLayerAt(3), &b2);
    // Row 4 exists only for the variant pair 1 and 2. Without that pair the index is past the end
    // and gives null.
    EXPECT_EQ(component.getLayerAt(4), nullptr);
    EXPECT_EQ(component.getLayerAt(4, 1, 2), &variant);
    EXPECT_EQ(component.getLayerIndex(&b2), 3);
    EXPECT_EQ(component.getLayerIndex(&variant, 1, 2), 4);
    Layer stranger;
    // The walk passes a, b, b1 and b2, which makes 4 - 1 = 3, the same index that b2 has.
    EXPECT_EQ(component.getLayerIndex(&stranger), 3); // rows passed minus one
}

// Base for the tests that check, read or look up whole components. It routes the output pane into
// a recorder, so that a check can be judged by its messages. GoogleTest builds a new fixture for
// each test, so recorded texts do not carry over from one test to the next.
class ComponentCheckTest : public testing::Test {
protected:
    void SetUp() override
    {
        dzt::model::baseModule().registerTypes();
        dzt::host::setOutputPaneWindow(m_pane.window());
    }

    // Returns the texts recorded since the last call and empties the recorder. They are copied
    // into strings first, because clearing the entries ends the life of what the views point to.
    std::vector<std::u16string> shown()
    {
        std::vector<std::u16string> texts;
        for (const auto& entry : m_pane.entries)
            texts.emplace_back(entry->text.view());
        m_pane.entries.clear();
        return texts;
    }

    // Looks for a part of a text, so a message may carry more around the expected words, such as
    // the name of an element.
    static bool holds(const std::vector<std::u16string>& texts, std::u16string_view part)
    {
        for (const auto& t : texts) {
            if (t.find(part) != std::u16string::npos)
                return true;
        }
        return false;
    }

    // The id is the one the tests pass to getElexById to reach the flag record of a component.
    // Being declared first, the host is built before the pane and destroyed after it.
    dzt::test::ActiveModuleHost m_host { 0x100A0 };
    dzt::test::RecordingPane m_pane;
};

TEST_F(ComponentCheckTest, ErrorsWhileTheFlagRecordIsSet)
{
    // A material that is never given a conductivity. Registration gives it the id that the layers
    // refer to, and it has to outlive the loop below because layers find it by that id.
    auto material = std::make_unique<CBaustoffElement>();
    material->setName(u"Leer");
    registerElementId(material.get());

    struct Row {
        const char* what;
        // A plain function pointer accepts only lambdas without captures, which is why the
        // material id comes in as a parameter.
        void (*build)(CBauteilElementB&, int materialId);
        std::vector<std::u16string> errors;
        int problems;
    };
    const Row rows[] = {
        { "no layers", [](CBauteilElementB&, int) {}, { u"Kein Schichtaufbau vorhanden." }, 1 },
        { "a layer without conductivity",
            [](CBauteilElementB& c, int) {
                // Both layers have lambda 0, but one message is expected: the resting air layer
                // needs no conductivity.
                add(c.ensureRootLayer(), 0.1, 0);
                add(c.ensureRootLayer(), 0.1, 0, Layer::kAirResting);
            },
            { u"Lambda ist nicht angegeben" }, 1 },
        { "two layers of a material without conductivity",
            [](CBauteilElementB& c, int id) {
                // The layers' own lambda of 1 does not help, since the linked material decides.
                // The message comes once per layer, not once per material.
                add(c.ensureRootLayer(), 0.1, 1).materialId = id;
                add(c.ensureRootLayer(), 0.1, 1).materialId = id;
            },
            { u"Lambda ist nicht angegeben", u"Lambda ist nicht angegeben" }, 2 },
        { "a strongly ventilated layer below the top level",
            [](CBauteilElementB& c, int) {
                // The ventilated part sits beside a solid one inside the divided layer. That
                // position causes the message, as both parts are otherwise complete.
                Layer& divided = add(c.ensureRootLayer(), 0.1, 0, Layer::kComposite);
                add(divided, 0.5, 1.0);
                add(divided, 0.5, 0, Layer::kAirStronglyVentilated);
            },
            { u"Dicke nicht in allen Ebenen gleich wegen Luftschicht (stark zirkulierend)" }, 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CBauteilElementB component;
        ASSERT_NE(component.getElexById(0x100A0), nullptr);
        row.build(component, static_cast<int>(material->getId()));
        // Drops whatever was recorded while the component was built, so the count below covers the
        // check alone.
        shown();
        // The return value stays true when problems are found. They are visible only in the pane
        // and in the problem count.
        EXPECT_TRUE(component.checkElement(0));
        const auto texts = shown();
        EXPECT_EQ(texts.size(), row.errors.size());
        for (const auto& e : row.errors)
            EXPECT_TRUE(holds(texts, e)) << dzt::toUtf8(e);
        EXPECT_EQ(component.getProblemCount(), row.problems);

        // With the record's bit cleared the check computes nothing and says nothing.
        CBauteilElementB quiet;
        row.build(quiet, static_cast<int>(material->getId()));
        quiet.getElexById(0x100A0)->setBit(0, false);
        // A marker value: if the check computed anything, 9 would be overwritten.
        quiet.uValue = 9;
        EXPECT_TRUE(quiet.checkElement(0));
        EXPECT_TRUE(shown().empty());
        EXPECT_EQ(quiet.getProblemCount(), 0);
        EXPECT_EQ(quiet.uValue, 9);
    }
}

TEST_F(ComponentCheckTest, CheckComputesThicknessMassAndU)
{
    CBauteilElementB component;
    Layer& root = component.ensureRootLayer();
    add(root, 0.0125, 0.25).density = 900;
    Layer& divided = add(root, 0.1, 0, Layer::kComposite);
    add(divided, 0.06, 0.13).density = 500;
    add(divided, 0.54, 0.04).density = 50;
    add(root, 0.015, 0.13).density = 600;
    EXPECT_TRUE(component.checkElement(0));
    EXPECT_TRUE(shown().empty());
    // Comparing with exactly 0.41 works because the check rounds the U-value to two decimals.
    EXPECT_DOUBLE_EQ(component.uValue, 0.41);
    // 0.0125 + 0.1 + 0.015 = 0.1275. The sizes 0.06 and 0.54 are widths and add nothing to the
    // thickness.
    EXPECT_NEAR(component.totalThickness, 0.1275, 1e-12);
    // Parts are weighted by width: (30 + 27) / 0.6 = 95. The layers of the root are then weighted
    // by thickness: (11.25 + 9.5 + 9) / 0.1275, so the mass per area comes to 29.75.
    const double dividedDensity = (500 * 0.06 + 50 * 0.54) / 0.6;
    const double rootDensity = (900 * 0.0125 + dividedDensity * 0.1 + 600 * 0.015) / 0.1275;
    EXPECT_NEAR(component.massPerArea, 0.1275 * rootDensity, 1e-9);

    // Horizontal layers: heat flows upward.
    component.layersVertical = false;
    component.rsi = 0.1;
    // A second check on the same component computes afresh from the changed settings, and no
    // earlier result has to be reset.
    EXPECT_TRUE(component.checkElement(0));
    EXPECT_DOUBLE_EQ(component.uValue, 0.42);
}

TEST_F(ComponentCheckTest, PredefinedAtLevelsZeroAndThree)
{
    CBauteilElementB component;
    component.isPredefined = true;
    component.predefinedU = 0;
    // With a predefined U-value the component needs no layers, and at level 0 a U-value of 0 is
    // accepted in silence. Level 3 reports it.
    EXPECT_TRUE(component.checkElement(0));
    EXPECT_TRUE(shown().empty());
    component.checkElement(3);
    EXPECT_TRUE(holds(shown(), u"U-Wert ist nicht angegeben"));
    EXPECT_EQ(component.getProblemCount(), 1);
    component.predefinedU = 1.4;
    EXPECT_TRUE(component.checkElement(0));
    // The predefined value is taken over as the result: 1.4 in, 1.4 out.
    EXPECT_DOUBLE_EQ(component.uValue, 1.4);
}

TEST_F(ComponentCheckTest, NodeRoundTripWithFlagRecord)
{
    auto made = std::make_unique<CBauteilElementB>();
    registerElementId(made.get());
    CBauteilElementB& component = *made;
    component.tempInside = 21;
    component.tempOutside = -14;
    component.rsi = 0.17;
    component.rse = 0.0;
    component.layersVertical = false;
    component.gdInt = 4;
    component.gdValue1 = 1.5;
    component.gdValue2 = 36;
    component.useSecondLambda = 0;
    component.predefinedU = 0.8;
    component.predefinedValue2 = 0.2;
    component.isPredefined = true;
    component.setName(u"Außenwand");
    add(component.ensureRootLayer(), 0.24, 0.8);
    // Bits 0 and 2 are cleared so that the stored record differs from a new one. What is left is
    // 10, binary 1010, with bits 1 and 3 set.
    component.getElexById(0x100A0)->setBit(0, false);
    component.getElexById(0x100A0)->setBit(2, false);

    std::unique_ptr<CProNodeBase> written(component.getProNode());
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(std::u16string(written->getName().c_str()), u"BauteilB");
    // The order is inside and outside temperature, rsi, rse, the vertical flag, the three gd
    // values and the second-lambda switch. Zeros are written out, so rse 0 is not mistaken for a
    // missing field.
    EXPECT_EQ(valueOf(*written, u"GD"), u"21:-14:0.17:0:0:4:1.5:36:0:");
    EXPECT_EQ(valueOf(*written, u"VorDef"), u"0.8:0.2:1:");
    EXPECT_EQ(valueOf(*written, u"EBT"), u"10:");
    // The layer tree is a child node of the component.
    ASSERT_NE(written->getLastChild(), nullptr);
    EXPECT_EQ(std::u16string(written->getLastChild()->getName().c_str()), u"bsch");
    // The reference `component` dangles from here on. Only the node tree in `written` is used
    // further.
    made.reset(); // its id is free for the copy

    CBauteilElementB read;
    auto* copy = new CProNodeBase();
    copy->copyFrom(*written);
    read.setProNode(copy, true);
    EXPECT_DOUBLE_EQ(read.tempOutside, -14);
    EXPECT_FALSE(read.layersVertical);
    EXPECT_TRUE(read.isPredefined);
    EXPECT_EQ(read.useSecondLambda, 0);
    EXPECT_EQ(read.getElexById(0x100A0)->getBits(), 10u);
    ASSERT_NE(read.rootLayer, nullptr);
    ASSERT_EQ(read.rootLayer->bsch.size(), 1u);
    EXPECT_DOUBLE_EQ(read.rootLayer->bsch[0]->size, 0.24);
    std::unique_ptr<CProNodeBase> again(read.getProNode());
    EXPECT_EQ(textOf(*again), textOf(*written));
}

TEST_F(ComponentCheckTest, AComponentWithoutLayersReadsWithoutARoot)
{
    // The node has no "bsch" child, so reading creates no root layer, and the check has to cope
    // with a null root.
    auto* node = new CProNodeBase(u"BauteilB");
    node->addAttribute(u"ProEl", u"3:0:X:Wand:");
    node->addAttribute(u"GD", u"20:-12:0.13:0.04:1:1:0:35:1:");
    CBauteilElementB component;
    component.setProNode(node, true);
    EXPECT_EQ(component.rootLayer, nullptr);
    EXPECT_EQ(component.getNamePattern(), CString(u"B$NR2")); // a pattern without "$" is replaced
    EXPECT_TRUE(component.checkElement(0));
    EXPECT_TRUE(holds(shown(), u"Kein Schichtaufbau vorhanden."));
    EXPECT_EQ(component.uValue, 0);
}

TEST_F(ComponentCheckTest, CodesFindTheComponent)
{
    auto component = std::make_unique<CBauteilElementB>();
    // The number has to be set before the display name is registered, since the registered text
    // "B03" is made from it.
    component->setNumberField(3);
    component->registerDisplayName();
    ASSERT_EQ(component->getNumberText(), CString(u"B03"));
    // A code matches regardless of letter case and leading zeros, and characters after the number
    // are ignored. The letter must come first, so "3B" finds nothing.
    for (const char16_t* text : { u"b3", u"B3", u"B03", u"B03x" }) {
        SCOPED_TRACE(dzt::toUtf8(text));
        EXPECT_EQ(CBauteilElement::findByCode(text), component.get());
    }
    EXPECT_EQ(CBauteilElement::findByCode(u"3B"), nullptr);
    EXPECT_EQ(CBauteilElement::findByCode(u""), nullptr);
    EXPECT_EQ(CBauteilElement::findByName(u"B$NR2", u"B03"), component.get());
    // The pattern narrows the search: the text fits the component, but the pattern "F$NR2" is not
    // its own.
    EXPECT_EQ(CBauteilElement::findByName(u"F$NR2", u"B03"), nullptr);
    // Renumbering also updates the lookup: the new code works without another registration, and
    // the old one stops matching.
    CBauteilElement::renumber(component.get(), 5);
    EXPECT_EQ(CBauteilElement::findByCode(u"B5"), component.get());
    EXPECT_EQ(CBauteilElement::findByCode(u"B3"), nullptr);
}

TEST_F(ComponentCheckTest, AfterLoadResolvesOldNumbersAndRegistersUsers)
{
    auto material = std::make_unique<CBaustoffElement>();
    material->lambda = 0.5;
    registerElementId(material.get());
    // Files may refer to a material by an old number. The map leads from 44 to the id of the
    // registered material, and afterLoad writes that id into the layer.
    dzt::model::convert::oldMaterialNumberMap().set(44, material->getId());
    CBauteilElementB component;
    Layer& layer = add(component.ensureRootLayer(), 0.2, 0);
    layer.materialNumber = 44;
    layer.variantA = 3;
    component.afterLoad();
    EXPECT_EQ(layer.materialId, static_cast<int>(material->getId()));
    // A variantA set without a variantB does not survive loading and is reset to 0.
    EXPECT_EQ(layer.variantA, 0);
    EXPECT_EQ(getElementUser(material.get()), &component);
    // The layer's own lambda is 0, so the conductivity comes from the resolved material: 0.2 / 0.5
    // = 0.4.
    EXPECT_DOUBLE_EQ(layer.getResistance(), 0.4);
}

TEST_F(ComponentCheckTest, HomogenizedLayersOutermostFirst)
{
    CBauteilElementB component;
    Layer& root = component.ensureRootLayer();
    add(root, 0.1, 1.0).density = 100;
    Layer& divided = add(root, 0.2, 0, Layer::kComposite);
    add(divided, 0.25, 0.04).density = 20;
    add(divided, 0.75, 0.2).density = 400;
    std::vector<schicht> layers;
    ASSERT_TRUE(component.getHomogenizedLayers(layers));
    ASSERT_EQ(layers.size(), 2u);
    // The result runs opposite to the layer list, so the divided layer added last comes first. Its
    // parts are merged by their share of the width: conductivity 0.01 + 0.15 = 0.16, density 5 +
    // 300 = 305.
    EXPECT_FLOAT_EQ(layers[0].thickness, 0.2f);
    EXPECT_FLOAT_EQ(layers[0].conductivity, 0.25f * 0.04f + 0.75f * 0.2f);
    EXPECT_FLOAT_EQ(layers[0].density, 0.25f * 20 + 0.75f * 400);
    EXPECT_FLOAT_EQ(layers[1].thickness, 0.1f);
    EXPECT_FLOAT_EQ(layers[1].conductivity, 1.0f);
    component.isPredefined = true;
    // A predefined component has no usable layers. The call fails and also empties the vector,
    // which still held the two entries from before.
    EXPECT_FALSE(component.getHomogenizedLayers(layers));
    EXPECT_TRUE(layers.empty());
}

} // namespace

namespace {

// Layers nested deeper than any component are kept as they stand and written back.
TEST(LayerNodeTest, DeepNestingIsKeptAsItStands)
{
    auto* top = new CProNodeBase(u"bsch");
    CProNodeBase* at = top;
    // Each pass goes one level further down, which gives a single chain of 200 layers below the
    // top node.
    for (int i = 0; i < 200; ++i) {
        at = at->addChild(u"bsch");
        at->addAttribute(u"GD", u"0:-1::0.01:1:");
    }
    CBauteilSchicht root;
    root.setProNode(top, true);
    int depth = 0;
    for (const CBauteilSchicht* layer = &root; !layer->bsch.empty(); layer = layer->bsch[0].get())
        ++depth;
    // Layer objects are built only down to the limit. What lies deeper stays behind as nodes, and
    // the node count after writing proves it: the top and its 200 descendants make 201.
    EXPECT_EQ(depth, CBauteilSchicht::kMaxReadDepth);
    std::unique_ptr<CProNodeBase> written(root.getProNode());
    int nodes = 0;
    for (const CProNodeBase* n = written.get(); n; n = n->getFirstChild())
        ++nodes;
    EXPECT_EQ(nodes, 201);
    CBauteilElementB component;
    component.rootLayer = std::make_unique<CBauteilSchicht>();
    component.rootLayer->setProNode(written.release(), true);
    // The value itself does not matter here. The calculation has to come to an end on a tree of
    // this depth and must not go negative.
    EXPECT_GE(component.calcUWert(0, 0, 0, nullptr, 0), 0);
}

} // namespace
