// The project's embedded roots (buildings root, trade-roots folder, master-data
// folder) take their tags from the type table. They have no fields of their
// own: the saved ones write the base's fields under their tags and read them
// back, and none answers a code itself.

#include "model/element/ElementTypeTable.h"
#include "model/element/ValueCode.h"
#include "model/project/CProjTreeItem.h"
#include "model/project/CStrangTreeItem.h"
#include "model/project/CTreeItemStammd.h"
#include "model/pronode/CProNodeBase.h"
#include "platform/core/Utf.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct RootCase {
    const char* className;
    std::function<std::unique_ptr<CProElement>()> make;
    const char16_t* tag;
    bool saved;
};

const RootCase kRoots[] = {
    { "CProjTreeItem", [] { return std::make_unique<CProjTreeItem>(); }, u"ProjRootItem", true },
    { "CStrangTreeItem", [] { return std::make_unique<CStrangTreeItem>(); }, u"Strang-Root", false },
    { "CTreeItemStammd", [] { return std::make_unique<CTreeItemStammd>(); }, u"StammDaten", true },
};

TEST(ProjectRootItemsTest, TagsComeFromTheTypeTableAndSavedRootsRoundTrip)
{
    for (const auto& row : kRoots) {
        SCOPED_TRACE(row.className);
        EXPECT_EQ(std::u16string_view(dzt::model::nodeTagOfClass(row.className)), row.tag);
        std::unique_ptr<CProElement> root = row.make();
        EXPECT_EQ(std::u16string_view(root->getNodeName()), row.tag);
        EXPECT_EQ(root->fieldTable(), nullptr);
        const DWORD code = dzt::model::makeValueCode("NR__");
        EXPECT_EQ(root->getIntValue(code, -1), -1);
        EXPECT_EQ(root->getStringValue(code), nullptr);
        DWORD_PTR value = 0;
        EXPECT_FALSE(root->getProperty(code, value));
        if (!row.saved)
            continue;
        root->setNumberField(3);
        root->setName(u"Ordner");
        root->setRemark(u"Notiz");
        std::unique_ptr<CProNodeBase> node(root->getProNode());
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getName().view(), row.tag);
        EXPECT_NE(node->findAttribute(u"ProEl"), nullptr);

        std::unique_ptr<CProElement> back = row.make();
        back->setProNode(node.release(), true);
        EXPECT_EQ(back->getNumber(), 3);
        EXPECT_EQ(back->getOwnName(), CString(u"Ordner"));
        EXPECT_EQ(back->getRemark(), CString(u"Notiz"));
    }
}

// The master-data folder is a root of its own whose attributes carry nothing.
TEST(ProjectRootItemsTest, MasterDataFolder)
{
    CTreeItemStammd folder;
    EXPECT_EQ(folder.getFlags(), 0xC65u);
    EXPECT_EQ(folder.getIconIndex(), 2);
    CProElement parent(PT_PROJEKT);
    folder.setParentField(&parent);
    EXPECT_EQ(folder.getParent(), nullptr);
    folder.setParentField(nullptr);

    auto* node = new CProNodeBase(u"StammDaten");
    node->addAttribute(u"Fremd", u"1:2:");
    folder.setProNode(node, true);
    EXPECT_TRUE(folder.keptAttributes().empty());
    CProElement* child = folder.addChild(new CProElement(PT_VARIABLEN));
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->hasFlag(CProElement::kHidden));
}

} // namespace
