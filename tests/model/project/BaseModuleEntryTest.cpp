// The library's attach gives its own module the first entry of the project's
// module list, before any module registers its types.

#include "entry/DllMain.h"
#include "model/project/CProjekt.h"
#include "model/project/CZtModuleItem.h"
#include "model/project/myExtensionModule.h"
#include "platform/module/ModuleTable.h"

#include <gtest/gtest.h>

namespace {

HINSTANCE libraryHandle()
{
    return dzt::module::ModuleTable::instance().moduleOfAddress(reinterpret_cast<const void*>(&DllMain));
}

class BaseModuleEntryTest : public testing::Test {
protected:
    void TearDown() override
    {
        if (dzt::entry::libraryAttached())
            DllMain(libraryHandle(), DLL_PROCESS_DETACH, nullptr);
    }
};

TEST_F(BaseModuleEntryTest, AttachMakesExactlyTheEntryWithId16)
{
    ASSERT_EQ(DllMain(libraryHandle(), DLL_PROCESS_ATTACH, nullptr), 1);
    CProjekt* project = getCurrentProjekt();
    myExtensionModule& module = dzt::model::baseModule();
    ASSERT_EQ(project->moduleItems().size(), 1u);
    const CZtModuleItem* item = project->moduleItems()[0];
    EXPECT_EQ(item, &module.moduleItem);
    EXPECT_EQ(item->moduleId, 16);
    // No language module is loaded: both texts are the key text.
    EXPECT_EQ(item->title, u"Allgemein");
    EXPECT_EQ(item->secondTitle, u"Allgemein");
    EXPECT_EQ(item->enabled, 1u);
    EXPECT_EQ(item->owner, &module);
    EXPECT_EQ(item->rootElement, project->getProjTreeItem());
    ASSERT_FALSE(project->extensionModules().empty());
    EXPECT_EQ(project->extensionModules()[0], &module);
    EXPECT_EQ(project->extensionModules().size(), 1u);
    EXPECT_EQ(module.moduleId, 16);
    EXPECT_EQ(project->getModuleItem(16), item);

    // The registration sets the texts again and gives the module its final id; the item keeps 16.
    module.registerTypes();
    EXPECT_EQ(module.moduleId, 0x100A0);
    EXPECT_EQ(item->moduleId, 16);
    EXPECT_EQ(item->title, u"-Allgemein-");

    // The detach destroys the module with the other globals; the project keeps no stale entry.
    DllMain(libraryHandle(), DLL_PROCESS_DETACH, nullptr);
    EXPECT_FALSE(dzt::model::baseModuleExists());
}

TEST_F(BaseModuleEntryTest, SecondEntryAddsNothing)
{
    dzt::model::baseModule().prepareEntry();
    dzt::model::baseModule().prepareEntry();
    EXPECT_EQ(getCurrentProjekt()->moduleItems().size(), 1u);
    EXPECT_EQ(getCurrentProjekt()->extensionModules().size(), 1u);
}

} // namespace
