/*
 * Runs an extension module through a minimal concrete subclass and checks what it tells its
 * surroundings. The fixture hangs a recording host on the global current project before each test
 * and takes it off afterwards, so the module's questions and its destruction notice arrive in that
 * host. The tests then read the results from the message box script, the host's list of destroyed
 * modules and the list of deleted material lists.
 */
#include "model/project/CZtExtensionModule.h"

#include "base/host/HostRequests.h"
#include "model/project/CProjekt.h"
#include "base/services/MaterialServices.h"
#include "base/services/ServiceRecord.h"
#include "platform/afx/CHostCallback.h"
#include "platform/win/MessageBox.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TestModule : public CZtExtensionModule {
public:
    void onProjectReset() override { }
    void registerPrintTopics() override { }
    void registerTypes() override { }
    void reserved4(DWORD_PTR, DWORD_PTR) override { }
    void onProjectLoaded() override { }
    bool reserved7(DWORD_PTR, DWORD_PTR) override { return false; }
    bool reserved8(DWORD_PTR, DWORD_PTR) override { return false; }
    bool reserved9(DWORD_PTR, DWORD_PTR) override { return false; }
    void reserved13(DWORD_PTR) override { }
};

class ModuleHost : public CHostCallback {
public:
    // The active module id goes back through b, which is therefore checked for null first. A
    // destruction notice is kept as the plain number in a, so nothing dereferences an object that
    // is going away.
    INT_PTR request(int code, INT_PTR a, INT_PTR b, INT_PTR) override
    {
        if (code == HR_ACTIVE_MODULE_ID && b)
            *reinterpret_cast<int*>(b) = activeModule;
        if (code == HR_MODULE_DESTROYED)
            destroyed.push_back(a);
        return 1;
    }
    int activeModule = 0;
    std::vector<INT_PTR> destroyed;
};

class MaterialListServices : public dzt::MaterialServices {
public:
    void deleteMaterialList(void* list) override { deleted.push_back(list); }
    std::vector<void*> deleted;
};

class CZtExtensionModuleTest : public testing::Test {
protected:
    void SetUp() override { getCurrentProjekt()->setHostCallback(&host); }
    // The host member is destroyed after TearDown, so the project has to let go of its pointer
    // here or it would dangle.
    void TearDown() override { getCurrentProjekt()->setHostCallback(nullptr); }

    std::size_t boxes() const { return dzt::win::MessageBoxScript::instance().calls().size(); }

    ModuleHost host;
};

TEST_F(CZtExtensionModuleTest, ConstructedState)
{
    TestModule module;
    EXPECT_EQ(module.moduleId, 0);
    EXPECT_EQ(module.materialList, nullptr);
    EXPECT_EQ(module.enabled, 0);
    EXPECT_EQ(module.messageShown, 0);
    for (BYTE option : module.optionBytes)
        EXPECT_EQ(option, 1);
    EXPECT_TRUE(module.calculate());
    EXPECT_FALSE(module.hasProjectData(TRUE, FALSE));
    EXPECT_EQ(module.getIconIndex(PT_RAUM), 0);
}

// The disabled message shows once per disabled period, only in the active module.
TEST_F(CZtExtensionModuleTest, DisabledMessageOncePerPeriod)
{
    TestModule module;
    module.moduleId = 0x200;
    module.disabledMessage = u"Modul nicht freigeschaltet";

    // 16 differs from the module's 0x200, so no box appears. This silent refusal must not use up
    // the message, or the next call would show none.
    host.activeModule = 16;
    EXPECT_FALSE(module.isEnabled(0));
    EXPECT_EQ(boxes(), 0u);

    host.activeModule = 0x200;
    EXPECT_FALSE(module.isEnabled(0));
    ASSERT_EQ(boxes(), 1u);
    EXPECT_EQ(dzt::win::MessageBoxScript::instance().calls()[0].text, u"Modul nicht freigeschaltet");
    EXPECT_FALSE(module.isEnabled(0));
    EXPECT_EQ(boxes(), 1u);

    // The enabled call resets messageShown, which is why the next refusal raises the count from 1
    // to 2.
    module.enabled = 1;
    EXPECT_TRUE(module.isEnabled(0));
    EXPECT_EQ(module.messageShown, 0);
    module.enabled = 0;
    EXPECT_FALSE(module.isEnabled(0));
    EXPECT_EQ(boxes(), 2u);
}

TEST_F(CZtExtensionModuleTest, DestructionTellsHostAndDeletesMaterialList)
{
    MaterialListServices services;
    dzt::services().materials = (&services);
    int list = 0;
    INT_PTR address = 0;
    {
        // The inner scope ends the module's life while the host and the material services are both
        // still installed.
        TestModule module;
        module.materialList = &list;
        address = reinterpret_cast<INT_PTR>(&module);
    }
    // Cleared before the assertions, because a failing ASSERT leaves the function and the global
    // would keep pointing at a dead local.
    dzt::services().materials = nullptr;
    ASSERT_EQ(services.deleted.size(), 1u);
    EXPECT_EQ(services.deleted[0], &list);
    ASSERT_EQ(host.destroyed.size(), 1u);
    EXPECT_EQ(host.destroyed[0], address);
}

} // namespace
