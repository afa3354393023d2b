// The electrical, drinking-water and gas roots and their risers: the slot
// table, the building reading and writing them in their places, the
// project's accessors, and the trade-roots folder's enumeration of the first
// building's roots, through which the project's passes reach them.

#include "elements/CGebaeude.h"
#include "elements/CKessel.h"
#include "elements/CStrang.h"
#include "elements/CTradeRisers.h"
#include "elements/CTradeRoots.h"

#include "base/locale/SiblingLibraries.h"
#include "model/element/ValueCode.h"
#include "model/project/CProjekt.h"
#include "model/project/CStrangTreeItem.h"
#include "model/project/myExtensionModule.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/Utf.h"
#include "platform/module/ModuleTable.h"
#include "tests/elements/StructureTestSupport.h"
#include "tests/testkit/ElementIoTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using dzt::model::makeValueCode;

// One expected row per class. make is a factory rather than an element, so each run of the loop
// gets a fresh one.
struct SlotCase {
    const char* className;
    std::function<std::unique_ptr<CProElement>()> make;
    enProType type;
    const char16_t* tag;
    DWORD flags; // added to the base's
    int icon; // over the network icon base; -1: the base's
    bool root;
};

// The flags and icons are differences, not final values. For the gas root the test expects the
// base flags combined with 0x8F4 and the icon twelve places after the network icon base.
const SlotCase kSlotCases[] = {
    { "CRootElektro", [] { return std::make_unique<CRootElektro>(); }, PT_ROOTELEK, u"RootElek", 0x8E5, 8, true },
    { "CRootTrinkwasser", [] { return std::make_unique<CRootTrinkwasser>(); }, PT_ROOTTRINKWASSER,
        u"RootTrinkwasser", 0x8F4, 10, true },
    { "CRootGas", [] { return std::make_unique<CRootGas>(); }, PT_ROOTGAS, u"RootGas", 0x8F4, 12, true },
    { "CStrangTw", [] { return std::make_unique<CStrangTw>(); }, PT_STRANGTW, u"STRANGTW", 0x8D4, -1, false },
    { "CStrangGas", [] { return std::make_unique<CStrangGas>(); }, PT_STRANGGAS, u"STRANGGAS", 0x8D4, -1, false },
};

TEST(TradeRootsTest, SlotTable)
{
    // The icon base is known at run time only, which is why the table holds offsets.
    const int base = dzt::model::baseTreeImages().tradeRoots;
    for (const SlotCase& row : kSlotCases) {
        SCOPED_TRACE(row.className);
        std::unique_ptr<CProElement> element = row.make();
        // A bare element of the same type is the yardstick: whatever the class does not change
        // must equal its answers.
        CProElement plain(row.type);
        EXPECT_EQ(element->getType(), row.type);
        EXPECT_EQ(std::u16string_view(element->getNodeName()), row.tag);
        EXPECT_EQ(element->getFlags(), plain.getFlags() | row.flags);
        EXPECT_EQ(element->getId(), 0u);
        if (row.icon >= 0) {
            EXPECT_EQ(element->getIconIndex(), base + row.icon);
            // Two problems move the icon on by one, not by two: the gas root goes from base + 12
            // to base + 13. The count is set back to 0 before the remaining checks.
            element->setProblemCount(2);
            EXPECT_EQ(element->getIconIndex(), base + row.icon + 1); // a flagged problem
            element->setProblemCount(0);
        } else {
            EXPECT_EQ(element->getIconIndex(), plain.getIconIndex());
        }
        // Roots are neither deleted nor dropped under another element; risers are as the base.
        CProElement other(PT_GEBAEUDE);
        // The other element is a building, so a root refuses even that as a parent.
        EXPECT_EQ(element->canDelete(nullptr), !row.root);
        EXPECT_EQ(element->canBeChildOf(&other), row.root ? false : plain.canBeChildOf(&other));
        // Slot 50 answers 0.0 for the sanitary trade; the electrical root does not have it.
        auto* sanitary = dynamic_cast<dzt::elements::SanitaryValueSource*>(element.get());
        EXPECT_EQ(sanitary != nullptr, row.type != PT_ROOTELEK);
        if (sanitary) {
            EXPECT_EQ(sanitary->getSanitaryValue(makeValueCode("PMIN")), 0.0);
            EXPECT_EQ(sanitary->getSanitaryValue(makeValueCode("HUEB")), 0.0);
        }
        // "GD" in any case is dropped when read.
        EXPECT_TRUE(element->setProNodeAttribut(u"gd", u"1:2:", true));
        EXPECT_TRUE(element->setProNodeAttribut(u"GD", u"1:2:", true));
        EXPECT_TRUE(element->keptAttributes().empty());
    }
}

TEST(TradeRootsTest, NamesAndDefaults)
{
    EXPECT_EQ(CString(CRootElektro().getOwnName()).toUtf8(), "Elektrogeräte");
    EXPECT_EQ(CString(CRootTrinkwasser().getOwnName()).toUtf8(), "Trinkwasser");
    EXPECT_EQ(CString(CRootGas().getOwnName()).toUtf8(), "Gas");
    CStrangTw riser;
    EXPECT_EQ(CString(riser.getOwnName()).toUtf8(), "");
    // A new riser has no name of its own yet, but it does bring the pattern for one.
    EXPECT_EQ(CString(riser.getNamePattern()).toUtf8(), "ST$NR2");
    // The electrical root answers the caller's default whatever the code.
    CRootElektro electrical;
    // The odd default -3.5 could hardly come from a real number field, so getting it back shows
    // that the code was not looked up.
    EXPECT_EQ(electrical.getDoubleValue(makeValueCode("NR__"), -3.5), -3.5);
    EXPECT_EQ(electrical.updateCadLabels(), 0);
}

TEST(TradeRootsTest, RisersRefuseValuesAndReportPropertiesHandled)
{
    CStrangGas gas;
    CStrangTw water;
    // The casts give both entries one common type, which the braced list needs.
    for (CProElement* riser : { static_cast<CProElement*>(&gas), static_cast<CProElement*>(&water) }) {
        SCOPED_TRACE(riser->getType());
        for (DWORD code : { makeValueCode("NR__"), makeValueCode("STRV"), makeValueCode("XXXX") }) {
            SCOPED_TRACE(code);
            // A marker value: getProperty answers true and still leaves it alone, so a caller
            // cannot take true as a sign that a value was filled in.
            DWORD_PTR value = 0x1234;
            EXPECT_TRUE(riser->getProperty(code, value));
            EXPECT_EQ(value, 0x1234u);
            // Both setters refuse each code, among them NR__, so a riser's number is not changed
            // this way.
            EXPECT_FALSE(riser->setDoubleValue(code, 1.0));
            EXPECT_FALSE(riser->setStringValue(code, CString(u"x")));
        }
    }
}

TEST(TradeRootsTest, RiserWritesAnEmptyGdAndDropsItWhenRead)
{
    CStrangTw riser;
    riser.setNumberField(4);
    riser.setName(u"Ost");
    std::unique_ptr<CProNodeBase> node(riser.getProNode());
    ASSERT_NE(node, nullptr);
    CProAttBase* gd = node->findAttribute(u"GD", nullptr);
    // The attribute must exist although its value is empty; looking at the value alone would not
    // tell the two cases apart.
    ASSERT_NE(gd, nullptr);
    EXPECT_EQ(CString(gd->getValue()).toUtf8(), "");
    const std::string first = dzt::test::textOf(*node);

    CStrangTw back;
    // release hands the node over to the riser, so the unique_ptr must not free it as well.
    back.setProNode(node.release(), true);
    EXPECT_EQ(back.getNumber(), 4);
    EXPECT_TRUE(back.keptAttributes().empty());
    std::unique_ptr<CProNodeBase> again(back.getProNode());
    // GD was dropped on reading and is here again because the riser writes it itself. The count of
    // two then shows that it was not also written back as a kept attribute.
    EXPECT_NE(again->findAttribute(u"GD", nullptr), nullptr);
    EXPECT_EQ(again->getAttributeCount(), 2u); // "ProEl" and "GD"
}

// A riser that records the project's passes reaching it.
class ProbeRiser : public CStrang {
public:
    int syncCadObjects() override
    {
        ++syncs;
        // A distinctive answer, so that the project test can recognise it when it comes out at the
        // top of the CAD pass.
        return 5100;
    }
    bool testChildren() override
    {
        ++tests;
        return true;
    }
    int syncs = 0;
    int tests = 0;
};

// The counterpart for the gas root. It answers false where the other probe answers true, which
// shows how the project's pass combines different answers.
class ProbeGasRiser : public CStrangGas {
public:
    bool testChildren() override
    {
        ++tests;
        return false;
    }
    int tests = 0;
};

// Walks the folder and collects the types in the order met, so a comparison checks the order as
// well as the selection. The filter is a plain number, with 0 for no restriction.
std::vector<enProType> enumerated(CStrangTreeItem& folder, int filter)
{
    std::vector<enProType> types;
    for (CProElement* root : folder.enumerateRoots(static_cast<enProType>(filter)))
        types.push_back(root->getType());
    return types;
}

TEST(TradeRootsTest, FolderEnumeratesTheFirstBuildingsRoots)
{
    CProjekt& project = *getCurrentProjekt();
    CStrangTreeItem& folder = *project.getStrangTreeItem();
    // No building: empty, and none is made.
    EXPECT_EQ(folder.getFirstChildPosition(static_cast<enProType>(0)), nullptr);
    // Asking for a position must not create a building as a side effect; getFirstGebaeude below
    // does create one.
    EXPECT_TRUE(project.buildings().empty());

    auto* building = dynamic_cast<CGebaeude*>(project.getFirstGebaeude());
    ASSERT_NE(building, nullptr);
    // The roots are set in the reverse of the order expected below, so that order has to come from
    // the folder and not from the sequence of these calls.
    building->setGasRoot(new CRootGas);
    building->setDrinkingWaterRoot(new CRootTrinkwasser);
    building->setElectricalRoot(new CRootElektro);
    // Without a heat-generator root the folder is empty, whatever else exists.
    EXPECT_TRUE(enumerated(folder, 0).empty());

    // With this root in place the other three, set before it, appear as well.
    building->setHeatGeneratorRoot(new CKessel);
    struct Row {
        int filter;
        std::vector<enProType> expected;
    };
    // Filter 0 gives all four roots with the heat generator first, 4512 the gas root alone and
    // 4511 the drinking-water root alone. The type 8 belongs to none of them and gives an empty
    // list.
    for (const Row& row : { Row { 0, { PT_ROOTWARM, PT_ROOTELEK, PT_ROOTTRINKWASSER, PT_ROOTGAS } },
             Row { 4512, { PT_ROOTGAS } }, Row { 4511, { PT_ROOTTRINKWASSER } }, Row { 8, {} } }) {
        SCOPED_TRACE(row.filter);
        EXPECT_EQ(enumerated(folder, row.filter), row.expected);
    }
    // The folder's own list is not walked.
    auto* loose = new CKessel;
    // A fifth root is hung directly below the folder; the count stays at four because the
    // enumeration asks the building.
    folder.addChild(loose);
    EXPECT_EQ(enumerated(folder, 0).size(), 4u);

    // A second enumeration restarts the shared list: the first one's position answers none.
    POSITION first = folder.getFirstChildPosition(static_cast<enProType>(0));
    ASSERT_NE(first, nullptr);
    // getNextChild takes the position by reference and moves it on, so the checks on first and
    // second below see what the call left in them.
    EXPECT_EQ(folder.getNextChild(first, static_cast<enProType>(0))->getType(), PT_ROOTWARM);
    POSITION second = folder.getFirstChildPosition(PT_ROOTGAS);
    EXPECT_EQ(folder.getNextChild(first, static_cast<enProType>(0)), nullptr);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(folder.getNextChild(second, PT_ROOTGAS)->getType(), PT_ROOTGAS);
    // The only match has been handed out, so the position is null already, and asking once more
    // with it answers null instead of starting again.
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(folder.getNextChild(second, PT_ROOTGAS), nullptr);
    folder.removeChild(loose, true);
}

TEST(TradeRootsTest, FolderTable)
{
    CStrangTreeItem folder;
    EXPECT_EQ(folder.getFlags(), CProElement(PT_STRANGROOT).getFlags() | 0x861 | 0x400);
    // The icon depends on whether the folder has a parent: 2 without one, 4 with one.
    EXPECT_EQ(folder.getIconIndex(), 2);
    CProElement parent(PT_PROJEKT);
    folder.setParentField(&parent);
    EXPECT_EQ(folder.getIconIndex(), 4);
    // parent is declared after folder and therefore destroyed first; without this line the folder
    // would be left with a pointer to a dead element.
    folder.setParentField(nullptr);
    // Unlike the section, which writes foreign attributes back, the folder accepts this one and
    // forgets it.
    EXPECT_TRUE(folder.setProNodeAttribut(u"Fremd", u"1:", true));
    EXPECT_TRUE(folder.keptAttributes().empty());
    // The node carries a number, a name and a gas root. The folder answers true to it but takes
    // over neither the number 5 nor the child.
    auto* node = new CProNodeBase(u"Strang-Root");
    node->addAttribute(u"ProEl", u"5:Name:");
    node->addChild(new CProNodeBase(u"RootGas"));
    EXPECT_TRUE(folder.setProNode(node, true));
    EXPECT_EQ(folder.getNumber(), CProElement(PT_STRANGROOT).getNumber());
    EXPECT_EQ(folder.getChildCount(), 0);
    // The folder writes no node of its own; the roots are written by the building.
    EXPECT_EQ(folder.getProNode(), nullptr);
    // Nothing is checked afterwards: the call just has to get through on a folder without parent
    // or children.
    folder.afterLoad();
}

// The project's CAD pass and slot 14 reach the building's roots, and through the
// heat-generator root its risers.
TEST(TradeRootsTest, ProjectPassesReachTheBuildingsRoots)
{
    CProjekt& project = *getCurrentProjekt();
    CKessel* root = project.getKessel();
    ASSERT_NE(root, nullptr);
    auto* riser = new ProbeRiser;
    riser->setNumberField(2);
    // addChild answers the element it took in; if it were any other, the counters read below would
    // belong to a probe outside the tree.
    ASSERT_EQ(root->addChild(riser), riser);
    CRootGas* gas = project.getRootGas();
    auto* gasRiser = new ProbeGasRiser;
    // getRootGas makes the root with a riser numbered 1, so the probe takes 2.
    gasRiser->setNumberField(2);
    ASSERT_EQ(gas->addChild(gasRiser), gasRiser);

    // One probe answers true and the other false. The project answers true and each was visited
    // once, so neither answer ends the pass early.
    EXPECT_TRUE(project.testChildren());
    EXPECT_EQ(riser->tests, 1);
    EXPECT_EQ(gasRiser->tests, 1);

    dzt::host::cad::connectionAvailable(0);
    HMODULE module = dzt::siblings::cadCon.module();
    ASSERT_NE(module, nullptr);
    auto script
        = reinterpret_cast<void (*)(std::int32_t, std::int32_t, std::int32_t)>(GetProcAddress(module, "dztCadScript"));
    ASSERT_NE(script, nullptr);
    // The CAD pass needs both: a product with the CAD flag, given by the mask (0, 1), and a
    // bracket that opens, set by the last argument of script.
    dzt::test::ProductFlagsHost host(0, 1);
    script(1, 0, 1);
    // The riser's 5100 comes up unchanged through the heat-generator root, the folder and the
    // project.
    EXPECT_EQ(project.syncCadObjects(), 5100);
    EXPECT_EQ(riser->syncs, 1);
    // The script belongs to the loaded module and not to this test, so it is set back for whatever
    // runs next.
    script(0, 0, 0);
}

TEST(TradeRootsTest, ProjectMakesTheRootsWithAFirstRiser)
{
    CProjekt& project = *getCurrentProjekt();
    struct Row {
        const char* what;
        // A function rather than a pointer, because the accessor is called twice per row: the
        // first call makes the root, the second must find it.
        std::function<CProElement*()> get;
        enProType riserType;
    };
    const Row rows[] = {
        { "drinking water", [&] { return project.getRootTrinkwasser(); }, PT_STRANGTW },
        { "gas", [&] { return project.getRootGas(); }, PT_STRANGGAS },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CProElement* root = row.get();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->getNumber(), 1);
        EXPECT_NE(root->getId(), 0u);
        // The parent is the folder although the building holds the root.
        EXPECT_EQ(root->getParent(), project.getStrangTreeItem());
        ASSERT_EQ(root->getChildCount(), 1);
        CProElement* first = root->getChildAt(0);
        EXPECT_EQ(first->getType(), row.riserType);
        EXPECT_EQ(CString(first->getOwnName()).toUtf8(), "Unbenannt");
        EXPECT_EQ(first->getNumber(), 1);
        EXPECT_NE(first->getId(), 0u);
        // The second call answers the same root and adds no further riser, so the count stays at
        // 1.
        EXPECT_EQ(row.get(), root);
        EXPECT_EQ(root->getChildCount(), 1);
    }
}

} // namespace

namespace {

// Counts the direct children with this tag. findChild would stop at the first one and could not
// reveal a root written twice.
int countChildren(const CProNodeBase& node, const char16_t* tag)
{
    int count = 0;
    for (const CProNodeBase* child : node.children())
        count += child->getName() == tag ? 1 : 0;
    return count;
}

// The building reads its roots' nodes into its roots: the project's accessors answer those
// roots and make none beside them, so each root is written once, in its place, with its risers.
TEST(TradeRootsTest, BuildingReadsItsRootsAndTheAccessorsAnswerThem)
{
    dzt::model::baseModule().registerTypes();
    CProjekt& project = *getCurrentProjekt();
    auto* building = dynamic_cast<CGebaeude*>(project.getFirstGebaeude());
    ASSERT_NE(building, nullptr);
    // The text holds a gas root with one riser and a drinking-water root without any. It has no
    // electrical root, which matters for the checks below. The building receives the parsed node
    // through release.
    ASSERT_TRUE(building->setProNode(dzt::test::parseText("[GEBAEUDE]\r\n[RootGas]\r\nProEl:1:40::Gas:0:1:\r\n"
                                                          "[STRANGGAS]\r\nProEl:1:41:ST$NR2:Küche:0:0:\r\nGD:\r\n"
                                                          "[ENDE_STRANGGAS]\r\n[ENDE_RootGas]\r\n[RootTrinkwasser]\r\n"
                                                          "ProEl:1:42::Trinkwasser:0:1:\r\n[ENDE_RootTrinkwasser]\r\n"
                                                          "[ENDE_GEBAEUDE]\r\n")
                                            .release(),
        true));
    building->afterLoad();
    ASSERT_NE(building->getGasRoot(), nullptr);
    // The id 40 comes from the text, so this is the root that was read and not a new one.
    EXPECT_EQ(building->getGasRoot()->getId(), 40u);
    EXPECT_EQ(building->getGasRoot()->getParent(), project.getStrangTreeItem());
    ASSERT_EQ(building->getGasRoot()->getChildCount(), 1);
    EXPECT_EQ(building->getGasRoot()->getChildAt(0)->getType(), PT_STRANGGAS);
    // The text has no electrical root, yet after loading there is one, with an id of its own.
    ASSERT_NE(building->getElectricalRoot(), nullptr);
    EXPECT_NE(building->getElectricalRoot()->getId(), 0u);
    // Had the accessor made its own root, the pointers would differ and the building would no
    // longer hold the one it read.
    EXPECT_EQ(project.getRootGas(), building->getGasRoot());
    EXPECT_EQ(project.getRootTrinkwasser(), building->getDrinkingWaterRoot());
    EXPECT_TRUE(building->getTradeRootNodes(2).empty());

    std::unique_ptr<CProNodeBase> written(building->getProNode());
    ASSERT_NE(written, nullptr);
    for (const char16_t* tag : { u"RootTrinkwasser", u"RootGas", u"RootElek" })
        EXPECT_EQ(countChildren(*written, tag), 1) << dzt::toUtf8(tag);
    // Still the one riser from the text: the accessor call above did not add its usual first riser
    // to a root that was read.
    EXPECT_EQ(countChildren(*written->findChild(u"RootGas"), u"STRANGGAS"), 1);
}

} // namespace
