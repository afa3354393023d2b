/*
 * Drives CGebaeude from outside: nodes go in through setProNode and afterLoad, come out through
 * getProNode, and what was written is compared with what was read. The second half follows
 * addChild, which puts a given floor into a section, or for a null argument asks either the
 * chooser or the new-section dialog, depending on the project's sectionFlags. The fixture installs
 * a scripted dialog service and a recording tree in the shared service record and registers the
 * test kit's classes for the levels below the building. Nodes passed to setProNode belong to the
 * building afterwards, while those returned by getProNode belong to the test.
 */
#include "elements/CGebaeude.h"

#include "base/services/DialogServices.h"
#include "base/services/ServiceRecord.h"
#include "base/services/TreeUiServices.h"
#include "model/element/ElementIdRegistry.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/project/CProjekt.h"
#include "model/pronode/CProNodeBase.h"
#include "tests/testkit/ElementIoTestSupport.h"
#include "tests/testkit/ElementTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using dzt::test::IoApartment;
using dzt::test::IoFloor;
using dzt::test::IoRoom;
using dzt::test::IoSection;

// The whole node as text, for comparing two trees at once. toText allocates the buffer with new[],
// so it is copied and released here; a node that yields no text gives an empty string.
std::u16string textOf(const CProNodeBase& node)
{
    LPTSTR text = nullptr;
    if (!node.toText(&text, false, false))
        return {};
    std::u16string out(text);
    delete[] text;
    return out;
}

std::u16string valueOf(const CProNodeBase& node, LPCTSTR name)
{
    const CProAttBase* attribute = node.findAttribute(name);
    return attribute ? std::u16string(attribute->getValue().c_str()) : u"<none>";
}

// Tags of the direct children only, in node order, so a test can compare the order in which they
// were written.
std::vector<std::u16string> childTags(const CProNodeBase& node)
{
    std::vector<std::u16string> tags;
    for (const CProNodeBase* child : node.children())
        tags.emplace_back(child->getName().c_str());
    return tags;
}

// Sections to rooms of the test kit's classes, as the rooms layer will register its own.
void registerStructure()
{
    // Each line's child type is the parent type of the next one, which gives a single chain from
    // the building down to the room. The building can only make a section by itself while this
    // first link is registered.
    registerChildType(PT_GEBAEUDE, PT_BAUABSCHNITT, RUNTIME_CLASS(IoSection), u"BAUABSCHNITT", u"S", true);
    registerChildType(PT_BAUABSCHNITT, PT_GESCHOSS, RUNTIME_CLASS(IoFloor), u"GESCHOSS", u"G", true);
    registerChildType(PT_GESCHOSS, PT_WOHNUNG, RUNTIME_CLASS(IoApartment), u"WOHNUNG", u"W", true);
    registerChildType(PT_WOHNUNG, PT_RAUM, RUNTIME_CLASS(IoRoom), u"RAUM", u"R", true);
}

// The new-section dialog and the chooser, answering as the test says.
struct Dialogs : dzt::DialogServices {
    // Name and number are filled in whatever the answer is, so the return value alone tells a
    // cancelled dialog from a confirmed one.
    bool runNewBauabschnittDialog(CString& name, int& number) override
    {
        ++shown;
        name = answerName;
        number = answerNumber;
        return answerOk;
    }
    // Notes which element asked, which is how a test learns whether the building or its section
    // wanted the new child. PT_NONE stands for a chooser closed without a choice and gives null.
    CProElement* chooseChild(CProElement& parent) override
    {
        chosenFor.push_back(&parent);
        return chooserMakes ? createElementByType(chooserMakes) : nullptr;
    }
    int shown = 0;
    bool answerOk = false;
    CString answerName;
    int answerNumber = 0;
    enProType chooserMakes = PT_NONE;
    std::vector<CProElement*> chosenFor;
};

// An empty tree: queries answer null or 0 and changes are ignored, so the building can call it
// without a real control. Only expandItem leaves a trace.
struct Tree : dzt::ElementTree {
    void setItem(HTREEITEM, const CString&, int, int) override { }
    void setItemImage(HTREEITEM, int, int) override { }
    int getItemImage(HTREEITEM) override { return 0; }
    void setItemText(HTREEITEM, const CString&) override { }
    HTREEITEM getParentItem(HTREEITEM) override { return nullptr; }
    HTREEITEM getChildItem(HTREEITEM) override { return nullptr; }
    HTREEITEM getNextSiblingItem(HTREEITEM) override { return nullptr; }
    CProElement* getItemData(HTREEITEM) override { return nullptr; }
    void sortChildren(HTREEITEM) override { }
    void showItem(HTREEITEM, bool) override { }
    // Kept as (item, code) pairs in call order, so the last entry belongs to the latest expansion.
    void expandItem(HTREEITEM item, UINT code) override { expanded.emplace_back(item, code); }
    std::vector<std::pair<HTREEITEM, UINT>> expanded;
};

// Hands out the same tree for any element, so all expansions end up in one list.
struct TreeUi : dzt::TreeUiServices {
    dzt::ElementTree* getTreeCtrl(CProElement&) override { return &tree; }
    Tree tree;
};

class CGebaeudeTest : public testing::Test {
protected:
    // The service record gets plain pointers to members of the fixture, so they are valid only
    // while this test's fixture lives. Each test has its own fixture and starts with zero dialogs
    // shown and nothing expanded.
    void SetUp() override
    {
        registerStructure();
        dzt::services().dialogs = &dialogs;
        dzt::services().treeUi = &treeUi;
    }
    Dialogs dialogs;
    TreeUi treeUi;
};

TEST_F(CGebaeudeTest, NewBuildingWritesTheDefaultTemperaturesAndNoRoots)
{
    CGebaeude building;
    EXPECT_EQ(building.getType(), PT_GEBAEUDE);
    // The mask picks the bits 0x04, 0x10 and 0x20; all three must be set, and the other flags are
    // left open.
    EXPECT_EQ(building.getFlags() & 0x34u, 0x34u);
    EXPECT_EQ(std::u16string(building.getNodeName()), u"GEBAEUDE");
    std::unique_ptr<CProNodeBase> node(building.getProNode());
    ASSERT_NE(node, nullptr);
    // Heating comes first and cooling second, each closed by a colon: 45 and 16 are what a
    // building holds before anything is read or set.
    EXPECT_EQ(valueOf(*node, u"StrangData"), u"45:16:");
    EXPECT_EQ(node->getChildCount(), 0u);

    // The two entries apart; neither marks the project modified.
    building.setDefaultVerteilerVorlaufTemperatur(20.0, true);
    // The bool picks the entry, true for cooling and false for heating. Setting cooling to 20 must
    // leave heating at 45, and setting heating to 50.5 must then leave cooling at 20.
    EXPECT_EQ(building.getDefaultVerteilerVorlaufTemperatur(true), 20.0);
    EXPECT_EQ(building.getDefaultVerteilerVorlaufTemperatur(false), 45.0);
    building.setDefaultVerteilerVorlaufTemperatur(50.5, false);
    EXPECT_EQ(building.getDefaultVerteilerVorlaufTemperatur(false), 50.5);
    EXPECT_EQ(building.getDefaultVerteilerVorlaufTemperatur(true), 20.0);

    // The class is made by its runtime class and through the library's building group.
    std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("CGebaeude"));
    // The cast gives null both for a wrong class and for a failed creation, so one check covers
    // both.
    EXPECT_NE(dynamic_cast<CGebaeude*>(made.get()), nullptr);
    std::unique_ptr<CProElement> fromServices(dzt::buildingServices().createBuilding());
    EXPECT_NE(dynamic_cast<CGebaeude*>(fromServices.get()), nullptr);
}

// One spelling of the attribute, the two temperatures expected after reading it, and the text
// expected when the building is written again.
struct StrangDataRow {
    const char16_t* value; // null: no attribute
    double heating;
    double cooling;
    const char16_t* written;
};

// A "?" keeps the default of its field, while a field that is absent altogether reads as 0. So
// "52.5:?:" gives 52.5 and 16 and is written as "52.5:16:", but "55:" gives 55 and 0 and is
// written as "55:0:".
TEST_F(CGebaeudeTest, StrangDataIsReadIntoTheTwoEntries)
{
    const StrangDataRow rows[] = {
        { nullptr, 45, 16, u"45:16:" },
        { u"50:18:", 50, 18, u"50:18:" },
        { u"?:18:", 45, 18, u"45:18:" },
        { u"52.5:?:", 52.5, 16, u"52.5:16:" },
        { u"55:", 55, 0, u"55:0:" },
    };
    for (const StrangDataRow& row : rows) {
        SCOPED_TRACE(row.value ? dzt::toUtf8(row.value) : "none");
        // A new building for each row, because "?" and a missing attribute leave the present value
        // alone and would otherwise show the row before.
        CGebaeude building;
        auto* node = new CProNodeBase(u"GEBAEUDE");
        if (row.value)
            node->addAttribute(u"StrangData", row.value);
        building.setProNode(node, true);
        EXPECT_EQ(building.getDefaultVerteilerVorlaufTemperatur(false), row.heating);
        EXPECT_EQ(building.getDefaultVerteilerVorlaufTemperatur(true), row.cooling);
        // The attribute counts as understood; had it been kept as an unread one too, it would
        // exist twice, once as a value and once as raw text.
        EXPECT_TRUE(building.keptAttributes().empty());
        std::unique_ptr<CProNodeBase> written(building.getProNode());
        EXPECT_EQ(valueOf(*written, u"StrangData"), row.written);
    }
}

// The trade roots are written after the sections, in their fixed order, whatever the file's.
TEST_F(CGebaeudeTest, TradeRootsFollowTheSectionsInTheirOrder)
{
    // Child tags in the order of the file and in the order expected after writing.
    struct Row {
        std::vector<std::u16string> read;
        std::vector<std::u16string> written;
    };
    // After-load makes the electrical root when the file has none.
    const Row rows[] = {
        { { u"RootWarm", u"RootGas", u"BAUABSCHNITT" }, { u"BAUABSCHNITT", u"RootWarm", u"RootGas", u"RootElek" } },
        { { u"RootElek", u"RootGas", u"BAUABSCHNITT", u"RootTrinkwasser", u"RootWarm" },
            { u"BAUABSCHNITT", u"RootWarm", u"RootTrinkwasser", u"RootGas", u"RootElek" } },
        // A second node of a root's tag stays behind the first.
        { { u"RootWarm", u"BAUABSCHNITT", u"RootGas", u"RootWarm" },
            { u"BAUABSCHNITT", u"RootWarm", u"RootWarm", u"RootGas", u"RootElek" } },
        { { u"RootGas", u"BAUABSCHNITT", u"RootGas" }, { u"BAUABSCHNITT", u"RootGas", u"RootGas", u"RootElek" } },
        { { u"BAUABSCHNITT" }, { u"BAUABSCHNITT", u"RootElek" } },
    };
    for (const Row& row : rows) {
        auto* node = new CProNodeBase(u"GEBAEUDE");
        int serial = 0;
        for (const std::u16string& tag : row.read) {
            CProNodeBase* child = node->addChild(tag);
            // Numbers the children "1:", "2:" and so on by their place in the file, so nodes of
            // the same tag can be told apart later. The number is a single character, which limits
            // a row to nine children.
            child->addAttribute(u"Probe", std::u16string(u"") + char16_t(u'0' + ++serial) + u":");
        }
        auto building = std::make_unique<CGebaeude>();
        building->setProNode(node, true);
        // As a load does: the roots read are real elements and get their ids here.
        building->afterLoad();
        std::unique_ptr<CProNodeBase> written(building->getProNode());
        EXPECT_EQ(childTags(*written), row.written);
        // Each root keeps its own nodes, in file order.
        for (std::size_t i = 0; i < CGebaeude::kTradeRootCount; ++i) {
            // Index i means the same root in kTradeRootTags and in getTradeRootNodes, so a node
            // filed under the wrong root shows up by its tag.
            for (const CProNodeBase* kept : building->getTradeRootNodes(i))
                EXPECT_EQ(std::u16string(kept->getName().c_str()), CGebaeude::kTradeRootTags[i]);
        }
        // Index 0 is RootWarm. In the third row its nodes are the first and the fourth child, so
        // the probes join to "1:4:"; swapped nodes would give "4:1:".
        std::u16string warmProbes;
        for (const CProNodeBase* warm : building->getTradeRootNodes(0))
            warmProbes += warm->findAttribute(u"Probe")->getValue().c_str();
        if (building->getTradeRootNodes(0).size() == 2) {
            EXPECT_EQ(warmProbes, u"1:4:");
        }
        // Read again, it writes the same.
        building.reset();
        // The second building takes over the node it reads, so it gets a copy and the written one
        // stays available for the comparison. The first building is already gone, so the two never
        // hold their elements at the same time.
        auto again = new CProNodeBase;
        again->copyFrom(*written);
        CGebaeude second;
        second.setProNode(again, true);
        second.afterLoad();
        std::unique_ptr<CProNodeBase> rewritten(second.getProNode());
        EXPECT_EQ(textOf(*rewritten), textOf(*written));
    }
}

// addChild returns the floor it was given, although the floor's parent is the section made on the
// way. That section is hidden, named "Unbenannt" and numbered 1, and the second floor must reuse
// it instead of making another.
TEST_F(CGebaeudeTest, AFloorGoesIntoTheFirstSectionMadeOnce)
{
    CGebaeude building;
    auto* first = new IoFloor;
    ASSERT_EQ(building.addChild(first), first);
    ASSERT_EQ(building.getChildCount(), 1);
    CProElement* section = building.getChildAt(0);
    EXPECT_EQ(section->getType(), PT_BAUABSCHNITT);
    EXPECT_EQ(section->getOwnName(), CString(u"Unbenannt"));
    EXPECT_EQ(section->getNumber(), 1);
    EXPECT_TRUE(section->hasFlag(CProElement::kHidden));
    EXPECT_NE(section->getId(), CProElement::kNoId);
    EXPECT_EQ(first->getParent(), section);

    auto* second = new IoFloor;
    ASSERT_EQ(building.addChild(second), second);
    EXPECT_EQ(building.getChildCount(), 1);
    EXPECT_EQ(second->getParent(), section);
    EXPECT_EQ(dialogs.shown, 0);
}

// Without a class for sections a floor stays with the building rather than being lost.
TEST_F(CGebaeudeTest, AFloorWithoutASectionClassStaysWithTheBuilding)
{
    // Has to follow SetUp, which has just registered the classes. The fixture registers them again
    // before its next test.
    clearTypeRegistry();
    CGebaeude building;
    auto* floor = new IoFloor;
    EXPECT_EQ(building.addChild(floor), floor);
    EXPECT_EQ(floor->getParent(), &building);
}

// No child, section mode off: the first section asks for its new element; no dialog.
TEST_F(CGebaeudeTest, NewElementWithoutSectionModeComesFromTheFirstSection)
{
    getCurrentProjekt()->sectionFlags = 0;
    CGebaeude building;
    // The section is made before the chooser is asked, so it remains even though no element comes
    // of the call.
    EXPECT_EQ(building.addChild(nullptr), nullptr); // the chooser answers nothing
    ASSERT_EQ(building.getChildCount(), 1);
    CProElement* section = building.getChildAt(0);
    ASSERT_EQ(dialogs.chosenFor.size(), 1u);
    EXPECT_EQ(dialogs.chosenFor[0], section);

    // Now the chooser delivers a floor. It must land in the section left by the first call, with
    // an id, and the building must still have a single child.
    dialogs.chooserMakes = PT_GESCHOSS;
    CProElement* floor = building.addChild(nullptr);
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->getParent(), section);
    EXPECT_NE(floor->getId(), CProElement::kNoId);
    EXPECT_EQ(building.getChildCount(), 1);
    EXPECT_EQ(dialogs.shown, 0);
}

// With section mode on, a null child means a new section from the dialog. Cancelling adds nothing;
// confirming gives a registered section with the entered number, and an empty name becomes
// "Unbenannt" while the number 6 is kept.
TEST_F(CGebaeudeTest, NewSectionFromTheDialogInSectionMode)
{
    getCurrentProjekt()->sectionFlags = 1;
    CGebaeude building;
    // answerOk is still false here, so this is the cancelled dialog; the count of 1 shows that it
    // was asked at all.
    EXPECT_EQ(building.addChild(nullptr), nullptr);
    EXPECT_EQ(dialogs.shown, 1);
    EXPECT_EQ(building.getChildCount(), 0);

    struct Row {
        const char16_t* name;
        int number;
        const char16_t* expectedName;
    };
    const Row rows[] = { { u"Nord", 4, u"Nord" }, { u"", 6, u"Unbenannt" } };
    for (const Row& row : rows) {
        dialogs.answerOk = true;
        dialogs.answerName = row.name;
        dialogs.answerNumber = row.number;
        CProElement* section = building.addChild(nullptr);
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->getType(), PT_BAUABSCHNITT);
        EXPECT_EQ(section->getOwnName(), CString(row.expectedName));
        EXPECT_EQ(section->getNumber(), row.number);
        EXPECT_EQ(section->getParent(), &building);
        EXPECT_NE(section->getId(), CProElement::kNoId);
        ASSERT_FALSE(treeUi.tree.expanded.empty());
        EXPECT_EQ(treeUi.tree.expanded.back().second, 2u);
    }
    // One section for each confirmed dialog; the cancelled call before the loop left none.
    EXPECT_EQ(building.getChildCount(), 2);
}

// The library's dialogs group answers cancel until the dialogs are built.
TEST(CGebaeudeDefaultsTest, TheBaseDialogCancels)
{
    getCurrentProjekt()->sectionFlags = 1;
    // With a section class registered, the null result below can only come from the dialog's
    // answer, not from a class that is lacking. The fixture is not used here, so the library's own
    // dialogs answer.
    registerStructure();
    CGebaeude building;
    EXPECT_EQ(building.addChild(nullptr), nullptr);
    EXPECT_EQ(building.getChildCount(), 0);
}

// The id is handed out by afterLoad and not by the constructor, and from then on the id registry
// finds the building. Its tree item and completeness are those of the current project.
TEST_F(CGebaeudeTest, AfterLoadRegistersAndTheProjectAnswers)
{
    CGebaeude building;
    EXPECT_EQ(building.getId(), CProElement::kNoId);
    building.afterLoad();
    EXPECT_NE(building.getId(), CProElement::kNoId);
    EXPECT_EQ(getElementById(building.getId()), &building);
    EXPECT_EQ(building.getProjTreeItem(), getCurrentProjekt()->getProjTreeItem());
    EXPECT_EQ(building.isComplete(), getCurrentProjekt()->isComplete());
}

} // namespace
