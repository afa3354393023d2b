/*
 * These tests drive the component catalogue from both ends: the project's tree item, through which
 * groups and components are added, and the record behind it, which holds the groups, loads and
 * writes them as nodes and prints the U-value table. The fixture resets the project for each test
 * and puts a chooser double in place of the dialogs, so a call of addChild(nullptr) is answered by
 * preset fields. Tests then build a catalogue by hand or from nodes and check its order, numbers,
 * texts and print rows. Components count as in use only once a user is set for them in the element
 * user map.
 */
#include "elements/CBauteilListe.h"

#include "base/services/DialogServices.h"
#include "base/services/PrintServices.h"
#include "base/services/ServiceRecord.h"
#include "elements/CBauteilElementFV.h"
#include "elements/CBauteilSchicht.h"
#include "elements/CZtBauteil.h"
#include "elements/ComponentCodes.h"
#include "model/element/ElementUsersMap.h"
#include "model/project/CProjekt.h"
#include "model/project/myExtensionModule.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/Utf.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The chooser double: answers the class and name it was given, or cancel.
class ChooserDouble : public dzt::DialogServices {
public:
    // The outputs are written only on OK, so a cancel leaves the caller's variables as they were.
    // A null class with a name is a valid answer too: a group then makes a subgroup instead of a
    // component.
    bool chooseBauteilGruppe(CProElement&, CRuntimeClass*& runtimeClass, CString& name) override
    {
        if (!answer)
            return false;
        runtimeClass = chosenClass;
        name = chosenName;
        return true;
    }
    bool answer = false;
    CRuntimeClass* chosenClass = nullptr;
    CString chosenName;
};

class EngineDouble : public dzt::IPrintEngine {
public:
    // Keeps the bare pointers in the order they arrive, so that a test can count the trees and
    // look into their rows after the print call has returned.
    void addDataTree(dzt::IPrintDataTree* tree) override { trees.push_back(tree); }
    bool onlyComponentsInUse() override { return onlyInUse; }
    std::vector<dzt::IPrintDataTree*> trees;
    bool onlyInUse = false;
};

class ComponentCatalogueTest : public testing::Test {
protected:
    void SetUp() override
    {
        dzt::model::baseModule().registerTypes();
        // The tests compare whole lists of groups, such as exactly three after three additions, so
        // each must begin with an empty catalogue.
        dzt::model::resetProjektForTests();
        // The service record is shared by the whole program while the chooser dies with the
        // fixture, so the former pointer is kept here and put back in TearDown.
        m_saved = dzt::services().dialogs;
        dzt::services().dialogs = &m_chooser;
    }
    void TearDown() override { dzt::services().dialogs = m_saved; }

    // Looks the record up at each call and keeps no pointer to it, because the round trip test
    // resets the project halfway and needs the new project's record afterwards.
    static CBauteilListe& record()
    {
        CBauteilListe* r = dzt::elements::componentRecord();
        EXPECT_NE(r, nullptr);
        return *r;
    }

    // Keeps the record's own order, so comparing the result checks the sorting as well as the
    // names. UTF-8 lets a failed comparison print readable text.
    static std::vector<std::string> groupNames()
    {
        std::vector<std::string> names;
        for (const auto& group : record().groups())
            names.push_back(dzt::toUtf8(CString(group->getName()).view()));
        return names;
    }

    // Returns what addChild answers, not the group made here. A refused child gives null, which is
    // why callers assert on the result.
    static CBauteilElementGruppe* addGroup(const char16_t* name)
    {
        auto* group = new CBauteilElementGruppe;
        group->setName(name);
        return dynamic_cast<CBauteilElementGruppe*>(getCurrentProjekt()->getBauteilTreeItem()->addChild(group));
    }

    ChooserDouble m_chooser;
    dzt::DialogServices* m_saved = nullptr;
};

TEST_F(ComponentCatalogueTest, RootSortsItsGroupsByName)
{
    CProElement* root = getCurrentProjekt()->getBauteilTreeItem();
    ASSERT_NE(dynamic_cast<CBauteilTreeItem*>(root), nullptr);
    EXPECT_EQ(std::u16string(root->getName()), u"Bauteile, U-Wert Berechnung");
    // The names come in an order that is not alphabetical, so insertion order alone could not pass
    // the check.
    for (const char16_t* name : { u"Walls", u"Doors", u"Floors" })
        ASSERT_NE(addGroup(name), nullptr);
    EXPECT_EQ(groupNames(), (std::vector<std::string> { "Doors", "Floors", "Walls" }));
    EXPECT_EQ(record().groups()[0]->getParent(), root);
    // The root walks the record's groups.
    std::vector<CProElement*> walked;
    // Type 0 must not filter the groups out: all three are expected. getNextChild moves the
    // position on, and a null position ends the loop.
    for (POSITION p = root->getFirstChildPosition(static_cast<enProType>(0)); p;)
        walked.push_back(root->getNextChild(p, static_cast<enProType>(0)));
    ASSERT_EQ(walked.size(), 3u);
    EXPECT_EQ(walked[2], record().groups()[2].get());
    // The chooser: cancel makes nothing, OK a group of the name.
    EXPECT_EQ(root->addChild(nullptr), nullptr);
    m_chooser.answer = true;
    m_chooser.chosenName = u"Dächer";
    ASSERT_NE(root->addChild(nullptr), nullptr);
    // Ordinal: 'ä' sorts after 'o'.
    EXPECT_EQ(groupNames(), (std::vector<std::string> { "Doors", "Dächer", "Floors", "Walls" }));
    EXPECT_TRUE(root->removeChild(record().groups()[0].get(), true));
    EXPECT_EQ(groupNames().front(), "Dächer");
}

TEST_F(ComponentCatalogueTest, GroupChooserMakesNumberedComponents)
{
    CBauteilElementGruppe* group = addGroup(u"Fenster");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->addChild(nullptr), nullptr); // cancelled
    m_chooser.answer = true;
    // With a class chosen the group makes a component of it. The two calls get the next free
    // numbers of the letter F, hence F01 and F02.
    m_chooser.chosenClass = RUNTIME_CLASS(CBauteilElementFV);
    m_chooser.chosenName = u"Holz";
    CProElement* first = group->addChild(nullptr);
    CProElement* second = group->addChild(nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getNumberText(), u"F01");
    EXPECT_EQ(second->getNumberText(), u"F02");
    // The lookup ignores case and the leading zero: "f2" finds the component shown as F02.
    EXPECT_EQ(dzt::elements::getBauteilByCode(u"f2"), second);
    EXPECT_NE(second->getId(), 0u);
    // Without a class the same call makes a group, nested under this one.
    m_chooser.chosenClass = nullptr;
    m_chooser.chosenName = u"Untergruppe";
    CProElement* sub = group->addChild(nullptr);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->getType(), PT_BAUTEILGRUPPE);
    EXPECT_EQ(sub->getParent(), group);
}

TEST_F(ComponentCatalogueTest, MergesFindWhatExists)
{
    CBauteilElementGruppe* group = addGroup(u"Alt");
    ASSERT_NE(group, nullptr);
    auto mergeOnce = [&] {
        // Five children go in but only three may arrive: the unknown "Fremd" and the "BauteilB"
        // without "ProEl" are passed over.
        auto* node = new CProNodeBase(u"BauteilGruppe");
        CProNodeBase* predefined = node->addChild(u"BauteilBV");
        // The fields are split by colons and the fourth is the name by which the element is found
        // below. The leading number is 0, and the merged components still come out as B01 and F01,
        // counted separately for each letter.
        predefined->addAttribute(u"ProEl", u"0:0::Vorgabe:0:0:");
        predefined->addAttribute(u"GD", u"0.45:0:");
        CProNodeBase* window = node->addChild(u"BauteilFV");
        window->addAttribute(u"ProEl", u"0:0::Holzfenster:0:0:");
        window->addAttribute(u"GD2", u"0:1.1:1.4:0.9:0.04:0:1:2:0:0:");
        node->addChild(u"Fremd")->addAttribute(u"ProEl", u"0:0::x:0:0:");
        node->addChild(u"BauteilB"); // no "ProEl"
        CProNodeBase* sub = node->addChild(u"BauteilGruppe");
        sub->addAttribute(u"ProEl", u"0:0::Unter:0:0:");
        group->mergeProNode(node, 0);
    };
    mergeOnce();
    ASSERT_EQ(group->getChildCount(), 3);
    // A "BauteilBV" node becomes an ordinary CBauteilElementB with isPredefined set, and its
    // U-value is the first field of "GD", 0.45.
    auto* predefined = dynamic_cast<CBauteilElementB*>(group->getChildByName(u"Vorgabe"));
    ASSERT_NE(predefined, nullptr);
    EXPECT_EQ(predefined->getType(), PT_BAUTEIL);
    EXPECT_TRUE(predefined->isPredefined);
    EXPECT_DOUBLE_EQ(predefined->predefinedU, 0.45);
    EXPECT_EQ(predefined->getNumberText(), u"B01");
    auto* window = dynamic_cast<CBauteilElementFV*>(group->getChildByName(u"Holzfenster"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getNumberText(), u"F01");
    EXPECT_EQ(dzt::elements::getBauteilByCode(u"F01"), window);
    EXPECT_NE(group->getChildByName(u"Unter"), nullptr);
    // The same node again merges into what it made.
    mergeOnce();
    // Had the second merge made new elements, the count would be 6.
    EXPECT_EQ(group->getChildCount(), 3);
}

TEST_F(ComponentCatalogueTest, RecordRoundTrip)
{
    auto* node = new CProNodeBase(u"BAUTEILTAB");
    CProNodeBase* walls = node->addChild(u"BauteilGruppe");
    walls->addAttribute(u"ProEl", u"0:0::Wände:0:0:");
    CProNodeBase* layered = walls->addChild(u"BauteilB");
    // The number 3 and the pattern B$NR2 together give the code B03, with the number padded to two
    // digits. The window below refers to this wall by that code.
    layered->addAttribute(u"ProEl", u"3:0:B$NR2:Ziegel:0:0:");
    layered->addAttribute(u"VorDef", u"0.3:0:1:");
    CProNodeBase* doors = node->addChild(u"BauteilGruppe");
    doors->addAttribute(u"ProEl", u"0:0::Fenster:0:0:");
    CProNodeBase* window = doors->addChild(u"BauteilFV");
    window->addAttribute(u"ProEl", u"2:0:F$NR2:Holz:0:0:");
    // The second field of "GD2" is the glazing's U-value. It holds the code B03 instead of a
    // number, so the value 0.3 has to come from that wall's "VorDef".
    window->addAttribute(u"GD2", u"0:B03:1.4:0.9:0.04:0:1:2:0:0:");
    node->addChild(u"Unbekannt")->addAttribute(u"a", u"1:");
    record().setProNode(node, true);
    record().afterLoad();
    EXPECT_EQ(groupNames(), (std::vector<std::string> { "Fenster", "Wände" }));
    auto* w = dynamic_cast<CBauteilElementFV*>(dzt::elements::getBauteilByCode(u"F02"));
    ASSERT_NE(w, nullptr);
    // The area is 1 * 2 = 2. The share of 0.9 in "GD2" makes 1.8 glazing at the wall's 0.3 and
    // leaves 0.2 frame at 1.4; the edge adds 5.73 * 0.04. That is 1.0492 / 2 = 0.5246.
    EXPECT_NEAR(w->calcUWert(1, 2, 0, nullptr, 0), (5.73 * 0.04 + 1.8 * 0.3 + 0.2 * 1.4) / 2, 1e-12);

    std::unique_ptr<CProNodeBase> written(record().getProNode());
    ASSERT_NE(written, nullptr);
    ASSERT_EQ(written->getChildCount(), 3u);
    // The groups are written in sorted order, so "Fenster" now leads although it was loaded
    // second. The unknown node is kept and follows the groups.
    EXPECT_EQ(written->getChildAt(0)->getChildAt(0)->getName().view(), u"BauteilFV");
    EXPECT_EQ(written->getChildAt(1)->getChildAt(0)->getName().view(), u"BauteilB");
    EXPECT_EQ(written->getChildAt(2)->getName().view(), u"Unbekannt");
    LPTSTR first = nullptr;
    ASSERT_TRUE(written->toText(&first, false, false));
    const std::u16string firstText(first);
    // toText hands over an array, which the caller must release with delete[].
    delete[] first;

    // An empty project makes sure that the second text comes only from the written nodes. It is
    // compared with the first written text, not with the input, whose groups stood in another
    // order.
    dzt::model::resetProjektForTests();
    record().setProNode(written.release(), true);
    record().afterLoad();
    std::unique_ptr<CProNodeBase> again(record().getProNode());
    LPTSTR second = nullptr;
    ASSERT_TRUE(again->toText(&second, false, false));
    EXPECT_EQ(std::u16string(second), firstText);
    delete[] second;
}

TEST_F(ComponentCatalogueTest, UValueTableListsComponentsInUse)
{
    CBauteilElementGruppe* used = addGroup(u"Fenster");
    CBauteilElementGruppe* unused = addGroup(u"Leer");
    auto* window = new CBauteilElementFV;
    window->setName(u"Holz");
    window->glazingUText = u"1.1";
    window->frameUText = u"1.4";
    window->psiText = u"0.04";
    used->addChild(window);
    auto* idle = new CBauteilElementFV;
    unused->addChild(idle);
    auto* sub = new CBauteilElementGruppe;
    sub->setName(u"Unter");
    used->addChild(sub);
    auto* nested = new CBauteilElementFV;
    sub->addChild(nested);

    // Without an engine the call only answers whether there would be anything to print. No
    // component has a user yet, so the answer is no.
    EXPECT_FALSE(record().printUwertTable(nullptr));
    CZtBauteil user;
    // The map refers to the local user, so both entries are removed again before the test ends.
    setElementUser(window, &user);
    setElementUser(nested, &user);
    EXPECT_TRUE(record().printUwertTable(nullptr));
    EngineDouble engine;
    EXPECT_TRUE(record().printUwertTable(&engine));
    ASSERT_EQ(engine.trees.size(), 1u);
    auto* tree = dynamic_cast<dzt::MemoryDataTree*>(engine.trees[0]);
    ASSERT_NE(tree, nullptr);
    // One top row holds the rows of the groups. A nested group is not placed under its parent's
    // row but beside it, with the path as its name.
    ASSERT_EQ(tree->rows().size(), 1u);
    const auto& groups = tree->rows()[0]->rows();
    ASSERT_EQ(groups.size(), 2u); // "Leer" has no row
    EXPECT_EQ(*groups[0]->value(u"NAME_GRUPPE"), u"Fenster");
    EXPECT_EQ(*groups[1]->value(u"NAME_GRUPPE"), u"Fenster \\ Unter");
    ASSERT_EQ(groups[0]->rows().size(), 1u);
    const auto& line = *groups[0]->rows()[0];
    EXPECT_EQ(*line.value(u"BAUTEILNR"), u"F01");
    EXPECT_EQ(*line.value(u"TYP"), u"F");
    EXPECT_EQ(*line.value(u"BEZEICHNUNG"), u"Holz");
    EXPECT_EQ(*line.value(u"UWERT"), u"1.24");
    EXPECT_EQ(*line.value(u"DICKE"), u"-");
    removeElementUser(window);
    removeElementUser(nested);
}

TEST_F(ComponentCatalogueTest, ComponentReportsTakeComponentsInUseWithLayers)
{
    CBauteilElementGruppe* group = addGroup(u"Wände");
    // The two walls separate the conditions: this one has a layer but no user at first, the other
    // gets a user but has no layer.
    auto* wall = new CBauteilElementB;
    auto layer = std::make_unique<CBauteilSchicht>();
    layer->size = 0.2;
    layer->lambda = 1.0;
    wall->ensureRootLayer().addSubLayer(std::move(layer));
    group->addChild(wall);
    auto* bare = new CBauteilElementB;
    group->addChild(bare);
    auto* root = dynamic_cast<CBauteilTreeItem*>(getCurrentProjekt()->getBauteilTreeItem());
    ASSERT_NE(root, nullptr);
    EngineDouble engine;
    // The engine's answer makes being in use a condition. Without it the unused wall with its
    // layer could count as printable.
    engine.onlyInUse = true;
    // In use but without layers, or with layers and unused: nothing to print.
    CZtBauteil user;
    setElementUser(bare, &user);
    EXPECT_FALSE(root->printComponents(&engine, false, 0));
    setElementUser(wall, &user);
    EXPECT_TRUE(root->printComponents(&engine, false, 0)); // no data tree: the first one answers
    EXPECT_TRUE(engine.trees.empty());
    // With rows a data tree goes to the engine.
    root->printComponents(&engine, false, 1);
    EXPECT_EQ(engine.trees.size(), 1u);
    removeElementUser(wall);
    removeElementUser(bare);
}

} // namespace
