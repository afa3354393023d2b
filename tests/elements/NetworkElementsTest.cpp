// The heating network below the heat-generator root: the riser's codes,
// properties, defaults and label, the distributor's counts, sums and "GD2",
// the control's sums, the completion after loading and the add-child
// numbering, with the host's type-5002 children stood in for by a class of
// the test's own.

#include "elements/CGebaeude.h"
#include "elements/CKessel.h"
#include "elements/CStrang.h"
#include "elements/CVerteiler.h"
#include "elements/NetworkAccessors.h"

#include "base/host/CadLink.h"
#include "base/locale/SiblingLibraries.h"
#include "base/services/ServiceRecord.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/element/ValueCode.h"
#include "model/project/CCadSettings.h"
#include "model/project/CProjekt.h"
#include "model/project/myExtensionModule.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/module/ModuleTable.h"
#include "tests/elements/StructureTestSupport.h"
#include "tests/testkit/ElementIoTestSupport.h"
#include "tests/testkit/ElementTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

using dzt::model::makeValueCode;
using dzt::test::PlainElement;

// A heating circuit of the host (type 5002) that answers its values by code.
class HostCircuit : public CProElement {
public:
    // Values left out are stored as 0, so such a circuit answers 0 for the code and not the
    // caller's default.
    explicit HostCircuit(double anzl = 0, double ms = 0, double msk = 0)
        : CProElement(PT_HOST_STRANGCHILD)
        , m_values { { makeValueCode("ANZL"), anzl }, { makeValueCode("MS__"), ms }, { makeValueCode("MSK_"), msk } }
    {
    }
    double getDoubleValue(DWORD code, double defaultValue) override
    {
        // Codes outside the three stored ones give back the caller's default, so a parent asking
        // for anything else gets its own fallback value.
        auto it = m_values.find(code);
        return it == m_values.end() ? defaultValue : it->second;
    }

private:
    std::map<DWORD, double> m_values;
};

// Joins the label list into one line with a space after every entry. Names and values alternate in
// the list, so the expected strings read as pairs and end in a space.
std::string labelText(CStrang& riser)
{
    dzt::elements::LabelAttributes list;
    riser.getRiserLabelAttributes(list);
    std::string out;
    for (const CString& item : list)
        out += item.toUtf8() + " ";
    return out;
}

std::string attributeValue(CProNodeBase& node, const char16_t* name)
{
    CProAttBase* attribute = node.findAttribute(name, nullptr);
    return attribute ? CString(attribute->getValue()).toUtf8() : std::string("<none>");
}

// Registers which child types the root and the riser can have. It has to run before a test lets
// afterLoad() or getKessel() make children by type, because those calls are given no class
// themselves.
void registerNetworkTypes()
{
    registerChildType(PT_STRANG, PT_FBHVERTEILER, RUNTIME_CLASS(CVerteiler), u"FBHVERTEILER", u"Verteiler", true);
    registerChildType(PT_ROOTWARM, PT_STRANG, RUNTIME_CLASS(CStrang), u"STRANG", u"Strang", true);
    registerChildType(PT_ROOTWARM, PT_REGELUNG, RUNTIME_CLASS(CRegelung), u"Regelung", u"Regelung", true);
}

TEST(NetworkElementsTest, RiserCodesPropertiesAndLabel)
{
    CStrang riser;
    riser.setNumberField(3);
    riser.setName(u"Nord");
    struct Row {
        const char* what;
        DWORD code;
        double expected;
    };
    // The fallback -7 differs from the real values expected here, so a code the riser does not
    // know cannot pass for an answered one.
    auto check = [&](std::initializer_list<Row> rows) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.what);
            EXPECT_DOUBLE_EQ(riser.getDoubleValue(row.code, -7), row.expected);
        }
    };
    // These are the defaults shared by all risers, not values of this one. A root that reads a
    // "GD" replaces them, and they outlive a project reset, so 70 and 55 hold only while no root
    // has done so in this process.
    check({ { "STRV", makeValueCode("STRV"), 70 }, { "STRR", makeValueCode("STRR"), 55 },
        { "TMPR", makeValueCode("TMPR"), 55 }, { "distributor flow", 0x7A7A7A9E, 70 },
        { "cooling flow", 0x7A7A7A9F, 18 }, { "first number", 0x7A7A7A99, 8 }, { "second number", 0x7A7A7A9A, 0 },
        { "unknown", makeValueCode("XXXX"), -7 } });
    // The label shows the stored temperatures, not the defaults: nothing is set yet, so it says 0
    // although "STRV" answers 70 at the same moment.
    EXPECT_EQ(labelText(riser), "NR 3 NAME Nord VLT 0 RLT 0 ");

    // One stored flow temperature feeds both flow codes, while the return temperature keeps
    // falling back to its default.
    riser.setFlowTemperature(60);
    check({ { "STRV set", makeValueCode("STRV"), 60 }, { "distributor flow set", 0x7A7A7A9E, 60 },
        { "STRR still default", makeValueCode("STRR"), 55 } });
    DWORD_PTR value = 0;
    // "STRS" is flow minus the stored return temperature. With 60 set and no return it gives 60 -
    // 0 = 60; the default return would have made it 60 - 55 = 5.
    ASSERT_TRUE(riser.getProperty(makeValueCode("STRS"), value));
    float spread = 0;
    // The property carries the bits of a float inside an integer, so they are copied out; a cast
    // would convert the bit pattern as if it were a number.
    std::memcpy(&spread, &value, sizeof spread);
    EXPECT_FLOAT_EQ(spread, 60.0f); // the default return temperature is not used
    EXPECT_EQ(labelText(riser), "NR 3 NAME Nord VLT 60 RLT 0 ");
    EXPECT_TRUE(riser.setDoubleValue(makeValueCode("STRR"), 40.7));
    // The label cuts decimals off and does not round: 40.7 becomes 40, not 41.
    EXPECT_EQ(labelText(riser), "NR 3 NAME Nord VLT 60 RLT 40 ");
    // The flag puts 55 and 45 on the label in place of the stored 60 and 40.7.
    riser.fixedLabelTemperatures = true;
    EXPECT_EQ(labelText(riser), "NR 3 NAME Nord VLT 55 RLT 45 ");
    EXPECT_FALSE(riser.setDoubleValue(makeValueCode("XXXX"), 1));

    // Text values are refused whatever the code.
    for (DWORD code : { makeValueCode("STRV"), makeValueCode("NAME"), makeValueCode("XXXX") })
        EXPECT_FALSE(riser.setStringValue(code, u"12")) << code;

    // "REGN" answers the control id only while such an element exists.
    CRegelung control;
    // Registration makes the control findable by its id, which the "REGN" query needs before it
    // gives the id back.
    registerElementId(&control);
    EXPECT_TRUE(riser.setProperty(makeValueCode("REGN"), control.getId()));
    ASSERT_TRUE(riser.getProperty(makeValueCode("REGN"), value));
    EXPECT_EQ(value, control.getId());
    // No element has this id. The query still succeeds, but its value is 0, so callers must test
    // the value and not just the result.
    riser.controlId = 0x7FFFFF00;
    ASSERT_TRUE(riser.getProperty(makeValueCode("REGN"), value));
    EXPECT_EQ(value, 0u);

    // "STAN" answers a pointer to newly allocated text, the full number and the name with a space
    // between. The caller owns it and must release it with std::free, after taking any copy it
    // needs.
    ASSERT_TRUE(riser.getProperty(makeValueCode("STAN"), value));
    auto* text = reinterpret_cast<char16_t*>(value);
    EXPECT_EQ(CString(text).toUtf8(), (riser.getFullNumber() + u" Nord").toUtf8());
    std::free(text);
    EXPECT_FALSE(riser.getProperty(makeValueCode("XXXX"), value));
}

TEST(NetworkElementsTest, RiserGdRoundTripsAndDefaultsOnlyFromTheRoot)
{
    CStrang riser;
    // The name is accepted in lower case too. The fields are, in order: flow 05 with its leading
    // T, return 48, fixed label flag 1, control id 12, the two numbers 9 and 4, the text, cooling
    // flow 16 and cooling design 1.
    ASSERT_TRUE(riser.setProNodeAttribut(u"gd", u"T05:48:1:12:9:4:Text:16:1:", true));
    // The flow field keeps its text and not just a number, which is what lets "T05" come back
    // unchanged when the riser is written.
    EXPECT_EQ(riser.flowTemperature.getText().toUtf8(), "T05");
    EXPECT_DOUBLE_EQ(riser.returnTemperature, 48);
    EXPECT_TRUE(riser.fixedLabelTemperatures);
    EXPECT_EQ(riser.controlId, 12);
    EXPECT_EQ(riser.numberValue1, 9);
    EXPECT_EQ(riser.numberValue2, 4);
    EXPECT_EQ(riser.text.toUtf8(), "Text");
    EXPECT_DOUBLE_EQ(riser.getCoolingFlowTemperature(), 16);
    EXPECT_TRUE(riser.zielauslegungKuehlen());
    // The caller owns the node that getProNode() returns. Whatever case was read, the attribute is
    // written as "GD".
    std::unique_ptr<CProNodeBase> node(riser.getProNode());
    EXPECT_EQ(attributeValue(*node, u"GD"), "T05:48:1:12:9:4:Text:16:1:");
    // Empty fields set their targets.
    ASSERT_TRUE(riser.setProNodeAttribut(u"GD", u"::::::::", true));
    // An empty flow may end up either invalid or as 0, and both are accepted. The point is that no
    // value of the earlier reading is left behind, as with control id 12 and the cooling flag
    // below.
    EXPECT_FALSE(riser.flowTemperature.isValid() && static_cast<double>(riser.flowTemperature) != 0);
    EXPECT_EQ(riser.controlId, 0);
    EXPECT_FALSE(riser.zielauslegungKuehlen());

    // The generator root's "GD" sets the defaults of every riser; a project reset keeps them.
    CKessel root;
    ASSERT_TRUE(root.setProNodeAttribut(u"GD", u"65:50:", true));
    // This riser has no temperatures of its own, so its getters fall through to the shared
    // defaults the root has just set.
    CStrang plain;
    EXPECT_DOUBLE_EQ(plain.getFlowTemperature(), 65);
    EXPECT_DOUBLE_EQ(plain.getReturnTemperature(), 50);
    getCurrentProjekt()->resetProjekt();
    EXPECT_DOUBLE_EQ(CStrang::getDefaultFlowTemperature(), 65);
    EXPECT_DOUBLE_EQ(CStrang::getDefaultReturnTemperature(), 50);
    std::unique_ptr<CProNodeBase> rootNode(root.getProNode());
    EXPECT_EQ(attributeValue(*rootNode, u"GD"), "65:50:");
    // The root answers the caller's default for every code.
    EXPECT_EQ(root.getDoubleValue(makeValueCode("STRV"), -3), -3);
}

TEST(NetworkElementsTest, AfterLoadMakesADistributorAndAControl)
{
    // The types must be registered first, since afterLoad() makes the missing children from them.
    registerNetworkTypes();
    CKessel root;
    auto* riser = new CStrang;
    riser->setNumberField(1);
    root.addChild(riser);
    // Called on the root alone, this also reaches the riser below it, where the distributor is
    // made.
    root.afterLoad();
    CProElement* distributor = riser->getChildOfType(PT_FBHVERTEILER);
    ASSERT_NE(distributor, nullptr);
    EXPECT_NE(dynamic_cast<CVerteiler*>(distributor), nullptr);
    EXPECT_EQ(distributor->getNumber(), 1);
    EXPECT_EQ(CString(distributor->getName()).toUtf8(), "Unbenannt");
    EXPECT_NE(distributor->getId(), 0u);
    CProElement* control = root.getChildOfType(PT_REGELUNG);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(CString(control->getName()).toUtf8(), "Regelung");
    EXPECT_GE(control->getNumber(), 1);
    EXPECT_NE(control->getId(), 0u);
    EXPECT_NE(root.getId(), 0u);
    // A second pass makes nothing more.
    root.afterLoad();
    // The two are the riser and the control; the riser's single child is its distributor.
    EXPECT_EQ(root.getChildCount(), 2);
    EXPECT_EQ(riser->getChildCount(), 1);
    EXPECT_FALSE(root.canDelete(nullptr));
    EXPECT_FALSE(control->canDelete(nullptr));
    EXPECT_FALSE(root.canBeChildOf(&root));
}

TEST(NetworkElementsTest, AddChildNumbersAndOrders)
{
    registerNetworkTypes();
    CStrang riser;
    riser.setNumberField(4);
    // The numbers leave a gap at 3 for the distributor added afterwards.
    for (int number : { 1, 2, 4, 5 }) {
        auto* distributor = new CVerteiler;
        distributor->setNumberField(number);
        riser.addChild(distributor);
    }
    // It is added last but sorted in by its number, between 2 and 4. As 3 is still free, it keeps
    // that number.
    auto* third = new CVerteiler;
    third->setNumberField(3);
    EXPECT_EQ(riser.addChild(third), third);
    std::string numbers;
    for (int i = 0; i < riser.getChildCount(); ++i)
        numbers += std::to_string(riser.getChildAt(i)->getNumber()) + " ";
    EXPECT_EQ(numbers, "1 2 3 4 5 ");

    // A copy takes the first free distributor number from the riser's own on.
    CProElement* copy = riser.addChild(third, CProElement::kClone);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, third);
    // The search starts at the riser's own number 4. As 4 and 5 are taken, the copy gets 6; the
    // numbers below 4 are not considered.
    EXPECT_EQ(copy->getNumber(), 6);
    EXPECT_EQ(copy->getParent(), &riser);

    // Type-5002 children follow their templates' order and are numbered 1, 2, ...
    PlainElement templates(PT_HOST_STRANGPARENT);
    PlainElement* model[3];
    // The templates are numbered 1 to 3 and registered before circuit() copies their ids, because
    // a circuit knows its template only by that id.
    for (int i = 0; i < 3; ++i) {
        model[i] = new PlainElement(PT_HOST_STRANGCHILD);
        model[i]->setNumberField(i + 1);
        templates.addChild(model[i]);
        registerElementId(model[i]);
    }
    CStrang host;
    auto circuit = [&](PlainElement* templateElement) {
        auto* child = new HostCircuit;
        // The start number 9 appears in no expected result, so every number seen later was given
        // by addChild().
        child->setNumberField(9);
        if (templateElement)
            child->setTemplateId(templateElement->getId());
        return child;
    };
    HostCircuit* c3 = circuit(model[2]);
    HostCircuit* c1 = circuit(model[0]);
    HostCircuit* none = circuit(nullptr);
    HostCircuit* c2 = circuit(model[1]);
    // The children arrive out of order. c3 starts as 1, and c1 goes before it and makes it 2. The
    // one without a template is appended as 3. c2 then goes between c1 and c3, which makes c3
    // number 3 as well.
    for (HostCircuit* child : { c3, c1, none, c2 })
        EXPECT_EQ(host.addChild(child), child);
    // The child without a template element stays after the others; it keeps the number it got.
    std::string order;
    for (int i = 0; i < host.getChildCount(); ++i) {
        CProElement* child = host.getChildAt(i);
        order += (child == c1          ? "c1"
                         : child == c2 ? "c2"
                         : child == c3 ? "c3"
                                       : "none")
            + std::string("=") + std::to_string(child->getNumber()) + " ";
    }
    // Two children with number 3 are expected here: inserting c2 renumbers the circuits that have
    // templates but leaves the last child alone. Numbers are therefore not unique in such a list.
    EXPECT_EQ(order, "c1=1 c2=2 c3=3 none=3 ");
    // Adding a child that is already there changes nothing.
    EXPECT_EQ(host.addChild(c2), c2);
    EXPECT_EQ(host.getChildCount(), 4);
}

TEST(NetworkElementsTest, DistributorCountsSumsAndAttributes)
{
    // The distributor gets its default temperatures from the project's first building, so they are
    // set there before it is made. The flag chooses between the heating value (false) and the
    // cooling value (true).
    auto* building = dynamic_cast<CGebaeude*>(getCurrentProjekt()->getFirstGebaeude());
    ASSERT_NE(building, nullptr);
    building->setDefaultVerteilerVorlaufTemperatur(45, false);
    building->setDefaultVerteilerVorlaufTemperatur(16, true);
    CVerteiler distributor;
    EXPECT_DOUBLE_EQ(distributor.getVorlaufTemperatur(), 45);
    EXPECT_DOUBLE_EQ(distributor.getVorlaufTemperaturKuehlen(), 16);
    EXPECT_DOUBLE_EQ(distributor.getDoubleValue(0x7A7A7A9E, 0), 45);
    EXPECT_DOUBLE_EQ(distributor.getDoubleValue(0x7A7A7A9F, 0), 16);

    // The children give 3 + 2 = 5 host circuits, and the nested distributor counts as one more,
    // which makes 6 in all. The sums are 0.2 + 0.3 = 0.5 for "MS__" and 0.1 + 0.4 = 0.5 for
    // "MSK_".
    distributor.addChild(new HostCircuit(3, 0.2, 0.1));
    distributor.addChild(new HostCircuit(2, 0.3, 0.4));
    distributor.addChild(new PlainElement(PT_FBHVERTEILER));
    // The flag marks the distributor as needing a check, so that checkElement() has work to do.
    // Level 0 is enough for the two counts; the sums are read after level 3.
    distributor.setModifiedFlag(true);
    EXPECT_TRUE(distributor.checkElement(0));
    EXPECT_EQ(distributor.circuitCount, 6);
    EXPECT_EQ(distributor.hostCircuitCount, 5);
    EXPECT_TRUE(distributor.checkElement(3));
    EXPECT_DOUBLE_EQ(distributor.getDoubleValue(makeValueCode("MS__"), 0), 0.5);
    EXPECT_DOUBLE_EQ(distributor.mskSum, 0.5);

    // As a property "ANZL" answers 1, neither the 5 nor the 6 counted above. Presetting the
    // variable to 7 shows which calls write to it.
    DWORD_PTR value = 7;
    ASSERT_TRUE(distributor.getProperty(makeValueCode("ANZL"), value));
    EXPECT_EQ(value, 1u);
    ASSERT_TRUE(distributor.getProperty(0x4B485349, value));
    EXPECT_EQ(value, 0u);
    value = 7;
    // "FETX" reports success but leaves the caller's variable as it was, so a caller must
    // initialise it first.
    EXPECT_TRUE(distributor.getProperty(makeValueCode("FETX"), value));
    EXPECT_EQ(value, 7u);
    EXPECT_FALSE(distributor.getProperty(makeValueCode("XXXX"), value));

    // A nonzero "GEBD" moves the icon on by 2 and 0 moves it back. The test compares with the
    // starting index, so it does not depend on where the image list begins.
    const int icon = distributor.getIconIndex();
    EXPECT_TRUE(distributor.setProperty(makeValueCode("GEBD"), 5));
    EXPECT_EQ(distributor.getIconIndex(), icon + 2);
    EXPECT_TRUE(distributor.setProperty(makeValueCode("GEBD"), 0));
    EXPECT_EQ(distributor.getIconIndex(), icon);

    // "GD2" only under its exact name; the floor's "HUEB" is the distributor's.
    EXPECT_FALSE(distributor.setProNodeAttribut(u"gd2", u"30:10:0:0:1:", true));
    // The refused text has changed nothing: the flow is still the building's 45 and not 30.
    EXPECT_DOUBLE_EQ(distributor.getVorlaufTemperatur(), 45);
    Geschoss floor;
    // "GD2" stores the floor's id only, so the floor must be registered for the distributor to
    // reach it.
    registerElementId(&floor);
    floor.setHeightAboveGround(6.5);
    CString gd2;
    // The fields are flow 30, a text that must survive the round trip, the floor's id, the second
    // value 7 and the flag 1.
    gd2.Format(u"30:T02:%d:7:1:", static_cast<int>(floor.getId()));
    EXPECT_TRUE(distributor.setProNodeAttribut(u"GD2", gd2, true));
    EXPECT_DOUBLE_EQ(distributor.getVorlaufTemperatur(), 30);
    EXPECT_EQ(distributor.secondValue, 7);
    EXPECT_TRUE(distributor.flag);
    // Both sides are asked with the same fallback, so the distributor has to pass on whatever the
    // floor answers.
    EXPECT_DOUBLE_EQ(
        distributor.getDoubleValue(makeValueCode("HUEB"), -1), floor.getDoubleValue(makeValueCode("HUEB"), -1));
    std::unique_ptr<CProNodeBase> node(distributor.getProNode());
    EXPECT_EQ(attributeValue(*node, u"GD2"), gd2.toUtf8());
    // "Exp" holds results of the last check, not input: the 6 is the circuit count and each 0.5
    // matches a sum. It is current only after checkElement().
    EXPECT_EQ(attributeValue(*node, u"Exp"), "0.5:0:6:0:0.5:0:0:0:");
    // An id that leads to no floor gives the caller's default instead of a height.
    distributor.floorId = 0x7FFFFF00;
    EXPECT_DOUBLE_EQ(distributor.getDoubleValue(makeValueCode("HUEB"), -1), -1);

    // Only a riser takes a distributor; its cooling design is the riser's.
    CStrang riser;
    EXPECT_TRUE(distributor.canMoveTo(&riser));
    EXPECT_FALSE(distributor.canMoveTo(&floor));
    auto* child = new CVerteiler;
    riser.addChild(child);
    // The child holds no flag of its own: its answer changes as soon as the riser's does, without
    // a new check. A distributor without a riser answers false.
    EXPECT_FALSE(child->zielauslegungKuehlen());
    riser.coolingDesign = true;
    EXPECT_TRUE(child->zielauslegungKuehlen());
    EXPECT_FALSE(distributor.zielauslegungKuehlen());
}

TEST(NetworkElementsTest, ADistributorInAProjectWithoutBuildingsMakesOne)
{
    getCurrentProjekt()->resetProjekt();
    CVerteiler distributor;
    EXPECT_NE(getCurrentProjekt()->getFirstGebaeude(), nullptr);
    // No setter has been called since the reset, so 45 and 16 are the values a new building starts
    // with.
    EXPECT_DOUBLE_EQ(distributor.getVorlaufTemperatur(), 45);
    EXPECT_DOUBLE_EQ(distributor.getVorlaufTemperaturKuehlen(), 16);
}

TEST(NetworkElementsTest, ControlSumsAndDropsItsGd)
{
    CRegelung control;
    // A control without children answers a sum of 0, not the caller's -1, because it knows the
    // code.
    EXPECT_DOUBLE_EQ(control.getDoubleValue(makeValueCode("MS__"), -1), 0);
    control.addChild(new HostCircuit(0, 0.2));
    control.addChild(new HostCircuit(0, 0.3));
    EXPECT_DOUBLE_EQ(control.getDoubleValue(makeValueCode("MS__"), -1), 0.5);
    EXPECT_DOUBLE_EQ(control.getDoubleValue(0x7A7A7AA3, -1), 0);
    // Reading accepts the attribute in any case and reports success, but nothing is kept for
    // writing, so it disappears at the next save.
    EXPECT_TRUE(control.setProNodeAttribut(u"gD", u"1:2:", true));
    std::unique_ptr<CProNodeBase> node(control.getProNode());
    EXPECT_EQ(attributeValue(*node, u"GD"), "<none>");
    EXPECT_EQ(control.getIconIndex(), dzt::model::baseTreeImages().tradeRoots + 6);
}

TEST(NetworkElementsTest, ProblemCountsAreAddedOnTopOfTheBase)
{
    // A child with two problems that is checked again: the base adds its count, the
    // riser and the generator root add it once more.
    auto check = [](CProElement& parent, int level) {
        auto* child = new PlainElement(PT_HOST_STRANGCHILD);
        parent.addChild(child);
        child->setProblemCount(2);
        // Both child and parent are marked as modified, since an element that needs no check keeps
        // its old count.
        child->setModifiedFlag(true);
        parent.setModifiedFlag(true);
        parent.checkElement(level);
        return parent.getProblemCount();
    };
    CStrang riser;
    // The base counts the child's 2 and the riser adds them again at level 3, giving 4. At level 1
    // only the base counts, giving 2. The root already adds its share at level 2.
    EXPECT_EQ(check(riser, 3), 4);
    CStrang quiet;
    EXPECT_EQ(check(quiet, 1), 2);
    CKessel root;
    EXPECT_EQ(check(root, 3), 4);
    CKessel second;
    EXPECT_EQ(check(second, 2), 4);
    // A riser that needs no check is not checked.
    riser.setModifiedFlag(false);
    riser.setProblemCount(1);
    EXPECT_TRUE(riser.checkElement(0));
    EXPECT_EQ(riser.getProblemCount(), 1);
}

TEST(NetworkElementsTest, CadSlotsNeedTheBracket)
{
    // The result is not needed; the call comes first so that the CAD library is there when its
    // module is asked for.
    dzt::host::cad::connectionAvailable(0);
    HMODULE module = dzt::siblings::cadCon.module();
    ASSERT_NE(module, nullptr);
    // GetProcAddress() returns an untyped pointer, so this signature must match the exported
    // function exactly.
    auto script
        = reinterpret_cast<void (*)(std::int32_t, std::int32_t, std::int32_t)>(GetProcAddress(module, "dztCadScript"));
    ASSERT_NE(script, nullptr);
    dzt::test::RecordingCad cad;
    dzt::services().cad = &cad;
    getCurrentProjekt()->getCadSettings()->riserLabelBlock = u"C:\\B\\Strang.dwg";
    getCurrentProjekt()->getCadSettings()->labelLayer = u"L";
    CStrang riser;
    riser.setNumberField(2);
    dzt::test::ProductFlagsHost host(0, 1);
    CKessel root;
    for (bool opens : { false, true }) {
        SCOPED_TRACE(opens ? "bracket open" : "bracket closed");
        // The third argument decides whether the bracket opens. When it does not, all four calls
        // must give up and return 0.
        script(1, 0, opens ? 1 : 0);
        EXPECT_EQ(riser.updateCadLabels(), opens ? 5100 : 0);
        EXPECT_EQ(riser.syncCadObjects(), opens ? 5100 : 0);
        // Unlike the other three calls, the root's label update answers 1 on success, so the
        // results cannot be compared with one common code.
        EXPECT_EQ(root.updateCadLabels(), opens ? 1 : 0);
        EXPECT_EQ(root.syncCadObjects(), opens ? 5100 : 0);
    }
    // The riser inserts without layer preparation, at a placement when one is given.
    cad.insertHandle = u"AB";
    riser.insertRiserLabel(0, 0, 0, true);
    riser.insertRiserLabel(1.5, 2, 0, false);
    // Each insertion records two calls, which is why the second one is found at index 3. The last
    // argument true leaves the position out, while false passes the point 1.5, 2, 0.
    ASSERT_EQ(cad.calls.size(), 4u);
    EXPECT_EQ(cad.calls[0], "names L ");
    EXPECT_EQ(cad.calls[1], "insert C:\\B\\Strang.dwg   1");
    EXPECT_EQ(cad.calls[3], "insertAt C:\\B\\Strang.dwg AB  1.5 2 0 0");
    EXPECT_EQ(cad.entries.back().handle.toUtf8(), "AB");
    // Drawn in the active drawing, the update writes NR, NAME, VLT and RLT.
    cad.calls.clear();
    // This relies on the bracket still being open from the last pass of the loop above.
    EXPECT_EQ(riser.updateCadLabels(), 5100);
    ASSERT_EQ(cad.calls.size(), 2u);
    EXPECT_EQ(cad.calls[1], "update AB");
    // Eight entries are four pairs of name and value.
    EXPECT_EQ(cad.lastAttributes.size(), 8u);
    // Sets the script back to zeros, so the open bracket does not carry over into later tests.
    script(0, 0, 0);
}

} // namespace

namespace {

TEST(NetworkElementsTest, BuildingHoldsTheHeatGeneratorRoot)
{
    // The types must be known before afterLoad(), or the sections of the text could not become
    // elements.
    dzt::model::baseModule().registerTypes();
    getCurrentProjekt()->getFirstGebaeude();
    // The first riser brings its own "GD" with 60 and 40. The second has none and must fall back
    // to the root's 65 and 50, so one text covers both cases.
    auto node = dzt::test::parseText("[GEBAEUDE]\n"
                                     "ProEl:1:0::Haus:0:1:\n"
                                     "[RootWarm]\n"
                                     "ProEl:1:0::Erzeuger:0:1:\n"
                                     "GD:65:50:\n"
                                     "[STRANG]\n"
                                     "ProEl:1:0::Eigen:0:0:\n"
                                     "GD:60:40:0:0:8:0::18:0:\n"
                                     "[ENDE_STRANG]\n"
                                     "[STRANG]\n"
                                     "ProEl:2:0::Vorgabe:0:0:\n"
                                     "[ENDE_STRANG]\n"
                                     "[ENDE_RootWarm]\n"
                                     "[ENDE_GEBAEUDE]\n");
    ASSERT_NE(node, nullptr);
    std::string firstText;
    // Declared outside the block because it has to outlive the first building and the node written
    // from it.
    auto copy = std::make_unique<CProNodeBase>();
    {
        CGebaeude building;
        // release() gives the node away, so the test must not use or free it afterwards. The
        // children are completed only by the afterLoad() that follows.
        building.setProNode(node.release(), true);
        building.afterLoad();
        CKessel* root = building.getHeatGeneratorRoot();
        ASSERT_NE(root, nullptr);
        // The building holds this root, but its parent is the project's trade-roots folder, so
        // walking up from it does not lead to the building.
        EXPECT_EQ(root->getParent(), getCurrentProjekt()->getStrangTreeItem());
        EXPECT_EQ(building.getChildOfType(PT_ROOTWARM), nullptr); // not among the children
        auto* own = dynamic_cast<CStrang*>(root->getChildOfType(PT_STRANG));
        ASSERT_NE(own, nullptr);
        // Passing the riser already found continues the search behind it, which gives the second
        // one in file order.
        auto* plain = dynamic_cast<CStrang*>(root->getChildOfType(PT_STRANG, own));
        ASSERT_NE(plain, nullptr);
        EXPECT_DOUBLE_EQ(own->getFlowTemperature(), 60);
        EXPECT_DOUBLE_EQ(plain->getFlowTemperature(), 65);
        EXPECT_DOUBLE_EQ(plain->getReturnTemperature(), 50);
        // Each riser has its distributor, the root its control.
        EXPECT_NE(own->getChildOfType(PT_FBHVERTEILER), nullptr);
        EXPECT_NE(root->getChildOfType(PT_REGELUNG), nullptr);
        // The defaults stay after a reset of the project (they live as long as the library).
        getCurrentProjekt()->resetProjekt();
        EXPECT_DOUBLE_EQ(plain->getFlowTemperature(), 65);
        EXPECT_DOUBLE_EQ(plain->getReturnTemperature(), 50);

        // Written back in its place, after the sections, and the second save is the first.
        std::unique_ptr<CProNodeBase> first(building.getProNode());
        ASSERT_NE(first, nullptr);
        firstText = dzt::test::textOf(*first);
        EXPECT_NE(firstText.find("[RootWarm]"), std::string::npos);
        EXPECT_NE(firstText.find("GD:65:50:"), std::string::npos);
        // The node written first ends with this block, so its content is copied for the second
        // reading.
        copy->copyFrom(*first);
    }
    // Read again once the first building is gone, so the ids are free (the project's building,
    // which the distributors ask for their temperatures, is made before).
    getCurrentProjekt()->getFirstGebaeude();
    CGebaeude again;
    again.setProNode(copy.release(), true);
    again.afterLoad();
    std::unique_ptr<CProNodeBase> second(again.getProNode());
    // The whole text is compared, so ids, order and the children made by afterLoad() must all come
    // out the same. This also shows that the second load adds no further distributor or control.
    EXPECT_EQ(dzt::test::textOf(*second), firstText);

    // Removing the root takes it away; adding one makes it the building's.
    CKessel* root = again.getHeatGeneratorRoot();
    ASSERT_NE(root, nullptr);
    // removeChild() accepts the root although it is not among the building's children, and
    // addChild() puts a new one in the same separate place.
    EXPECT_TRUE(again.removeChild(root, true));
    EXPECT_EQ(again.getHeatGeneratorRoot(), nullptr);
    auto* other = new CKessel;
    EXPECT_EQ(again.addChild(other), other);
    EXPECT_EQ(again.getHeatGeneratorRoot(), other);
}

TEST(NetworkElementsTest, ProjectMakesTheRootAndWalksItsRisers)
{
    registerNetworkTypes();
    CProjekt& project = *getCurrentProjekt();
    // No walk has been started with getFirstStrang() in this test, so there is no next riser.
    EXPECT_EQ(getNextStrang(), nullptr);
    // getKessel() makes the root on first use, together with one riser, so a new project is never
    // without a place for its network.
    CKessel* root = project.getKessel();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(CString(root->getOwnName()).toUtf8(), "Wärme-/Kälteerzeuger");
    EXPECT_EQ(root->getNumber(), 1);
    EXPECT_NE(root->getId(), 0u);
    EXPECT_EQ(root->getParent(), project.getStrangTreeItem());
    ASSERT_EQ(root->getChildCount(), 1);
    CProElement* first = root->getChildAt(0);
    EXPECT_EQ(first->getType(), PT_STRANG);
    EXPECT_EQ(CString(first->getOwnName()).toUtf8(), "Unbenannt");
    EXPECT_EQ(first->getNumber(), 1);
    EXPECT_EQ(project.getKessel(), root); // a second call makes nothing
    EXPECT_EQ(root->getChildCount(), 1);

    auto* second = new CStrang;
    second->setNumberField(2);
    root->addChild(second);
    root->addChild(new CRegelung);
    // The walk takes no argument and remembers its position between calls, so two walks cannot be
    // nested. It skips the control and stays at null after the last riser instead of starting
    // over.
    EXPECT_EQ(getFirstStrang(), first);
    EXPECT_EQ(getNextStrang(), second);
    EXPECT_EQ(getNextStrang(), nullptr);
    EXPECT_EQ(getNextStrang(), nullptr);

    // The project files a root it is given in the trade-roots folder, in mode 0 only.
    auto* loose = new CKessel;
    // In clone mode the call returns the same root but files nothing, so the return value alone
    // does not show that it was added.
    EXPECT_EQ(project.addChild(loose, CProElement::kClone), loose);
    // The count is 0 although the building's root names this folder as its parent: that root is
    // not listed among the folder's children.
    EXPECT_EQ(project.getStrangTreeItem()->getChildCount(), 0);
    EXPECT_EQ(project.addChild(loose, CProElement::kInsert), loose);
    EXPECT_EQ(project.getStrangTreeItem()->getChildCount(), 1);
    EXPECT_EQ(loose->getParent(), project.getStrangTreeItem());
    // The building's root already stands under the folder and is not taken a second time.
    EXPECT_EQ(project.getStrangTreeItem()->addChild(root), root);
    EXPECT_EQ(project.getStrangTreeItem()->getChildCount(), 1);
    EXPECT_EQ(project.getStrangTreeItem()->addChild(nullptr), nullptr);
    EXPECT_TRUE(project.getStrangTreeItem()->removeChild(loose, true));
    // Removing a root that is already gone also answers true, so the result does not tell whether
    // anything was removed.
    EXPECT_TRUE(project.getStrangTreeItem()->removeChild(loose, true));
    EXPECT_EQ(project.getStrangTreeItem()->getChildCount(), 0);
}

} // namespace
