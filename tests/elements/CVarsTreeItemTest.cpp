/*
 * Checks the two folder classes that hold variable tables, the root item and the plain folder.
 * Both are made by class name and then run through the same reading and writing checks by way of
 * one template. Reading fills a variable registry that outlives the folders, so it is cleared
 * between the two runs. The remaining tests cover the root's name, its refusal to be deleted and
 * its creation by the project.
 */
#include "elements/CVarTabelle.h"
#include "elements/CVarsTreeItem.h"

#include "model/project/CProjekt.h"
#include "model/project/ModuleClassRecords.h"
#include "model/project/VariableRegistry.h"
#include "model/pronode/CProNodeBase.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct FolderCase {
    const char* className;
    enProType type;
    DWORD flags;
    const char16_t* nodeName;
};

// The two classes share a node name, so a written node does not tell them apart; type and flags
// do.
const FolderCase kFolderCases[] = {
    { "CVarsTreeItem", PT_VARIABLEN, 0xC61, u"Variablen" },
    { "CVarsTreeFolder", PT_VARSRAUMLISTE, 0x21, u"Variablen" },
};

TEST(VariableFoldersTest, MadeByNameAsSpecifiedForTheirKind)
{
    for (const FolderCase& row : kFolderCases) {
        SCOPED_TRACE(row.className);
        CRuntimeClass* runtimeClass = dzt::model::moduleRuntimeClass(row.className);
        ASSERT_FALSE(dzt::model::isPlaceholderClass(runtimeClass));
        std::unique_ptr<CObject> made(runtimeClass->CreateObject());
        auto* element = dynamic_cast<CProElement*>(made.get());
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->getType(), row.type);
        EXPECT_EQ(element->getFlags(), row.flags);
        EXPECT_EQ(std::u16string(element->getNodeName()), row.nodeName);
    }
    CVarsTreeFolder folder;
    EXPECT_EQ(std::u16string(folder.getName()), u"Variablen");
}

// A folder node: a table of T, a node of another tag and one more table.
CProNodeBase* folderNode()
{
    // Allocated with new and returned raw; the caller passes it straight to setProNode.
    auto* node = new CProNodeBase(u"Variablen");
    node->addAttribute(u"ProEl", u"0:77:X:Fremd:0:0:");
    CProNodeBase* t = node->addChild(u"VarTabelle");
    t->addAttribute(u"ProEl", u"0:-1:T:Temperaturen:0:0:");
    // The fourth field is the highest variable number of the table; the 50 in the same place of
    // table H is what highestNumber() returns later.
    t->addAttribute(u"GD", u"T:T::99:");
    // The attribute's name is the variable's number: this is variable 5 with the value 70.
    t->addAttribute(u"5", u"Vorlauf:70:");
    node->addChild(u"Fremd")->addAttribute(u"a", u"b:");
    CProNodeBase* h = node->addChild(u"VarTabelle");
    h->addAttribute(u"ProEl", u"0:-1:H:Höhen:0:0:");
    h->addAttribute(u"GD", u"H:H::50:");
    return node;
}

template<class Folder> void readsItsTables()
{
    Folder folder;
    // Taken before reading, because the node carries the name "Fremd", which must not replace the
    // folder's own.
    const CString name = folder.getOwnName();
    folder.setProNode(folderNode(), true);
    // The folder's own attributes carry nothing.
    EXPECT_EQ(folder.getOwnName(), name);
    EXPECT_TRUE(folder.keptAttributes().empty());
    // The foreign child is discarded on reading, so it cannot turn up again in the written node.
    EXPECT_TRUE(folder.keptNodes().empty());
    // Three child nodes went in, of which the two "VarTabelle" nodes became children, in their
    // input order.
    ASSERT_EQ(folder.children().size(), 2u);
    auto* t = dynamic_cast<CVarTabelle*>(folder.children()[0].get());
    auto* h = dynamic_cast<CVarTabelle*>(folder.children()[1].get());
    ASSERT_NE(t, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(t->getParent(), &folder);
    EXPECT_EQ(t->prefix(), CString(u"T"));
    EXPECT_EQ(h->highestNumber(), 50);
    EXPECT_NE(t->getId(), CProElement::kUnregisteredId);
    // Starts at 0, so the 70 below must have been written by the call.
    double value = 0;
    EXPECT_TRUE(t->getVariableValue(value, 5));
    EXPECT_EQ(value, 70);

    // What it writes holds the tables and nothing of the foreign node.
    std::unique_ptr<CProNodeBase> written(folder.getProNode());
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->getChildCount(), 2u);
    EXPECT_EQ(written->findChild(u"Fremd"), nullptr);
}

TEST(VariableFoldersTest, ReadTheirTables)
{
    {
        SCOPED_TRACE("root");
        readsItsTables<CVarsTreeItem>();
    }
    // The first run has read tables with the prefixes T and H. The second run reads the same ones
    // and must not meet what the first left in the shared registry.
    dzt::model::VariableRegistry::instance().clear();
    {
        SCOPED_TRACE("folder");
        readsItsTables<CVarsTreeFolder>();
    }
}

TEST(VariableFoldersTest, RootNameAndDeletion)
{
    CVarsTreeItem root;
    EXPECT_EQ(std::u16string(root.getName()), u"Variablen, Standardflächen");
    EXPECT_FALSE(root.canDelete(nullptr));
    // Serves merely as a parent, so that the inner item is no longer at the top and has a name of
    // its own to report.
    CProElement parent(PT_VARIABLEN);
    auto* inner = new CVarsTreeItem;
    inner->setName(u"Eigener Name");
    parent.addChild(inner);
    EXPECT_EQ(std::u16string(inner->getName()), u"Eigener Name");
}

TEST(VariableFoldersTest, TheProjectMakesTheRootByItsClass)
{
    // The cast proves the class the project created, not just that some element exists.
    EXPECT_NE(dynamic_cast<CVarsTreeItem*>(getCurrentProjekt()->getVarsTreeItem()), nullptr);
}

} // namespace
