#include "platform/afx/AfxExtensionModule.h"

#include "platform/module/ModuleTable.h"
#include "platform/module/ResourceChain.h"

#include <gtest/gtest.h>

namespace {

HMODULE exeModule()
{
    return dzt::module::ModuleTable::instance().executable();
}

HMODULE platformModule()
{
    return dzt::module::ModuleTable::instance().moduleOfAddress(reinterpret_cast<const void*>(&AfxInitExtensionModule));
}

TEST(AfxExtensionModuleTest, InitNeedsALoadedModule)
{
    AFX_EXTENSION_MODULE state;
    EXPECT_FALSE(AfxInitExtensionModule(state, nullptr));
    EXPECT_FALSE(AfxInitExtensionModule(state, handleFromKey<HMODULE>(0x5550000)));
    EXPECT_FALSE(state.bInitialized);
    ASSERT_TRUE(AfxInitExtensionModule(state, exeModule()));
    EXPECT_EQ(state.hModule, exeModule());
    EXPECT_EQ(state.hResource, exeModule());
    EXPECT_TRUE(AfxInitExtensionModule(state, exeModule()));
}

// Each CDynLinkLibrary is one chain entry; ending a module deletes its entries only,
// or every module's with bAll.
TEST(AfxExtensionModuleTest, TermDeletesTheModulesChainEntries)
{
    AFX_EXTENSION_MODULE a, b;
    ASSERT_TRUE(AfxInitExtensionModule(a, exeModule()));
    ASSERT_TRUE(AfxInitExtensionModule(b, platformModule()));
    new CDynLinkLibrary(a);
    new CDynLinkLibrary(a);
    new CDynLinkLibrary(b);
    auto& chain = dzt::module::ResourceChain::instance();
    EXPECT_EQ(chain.entries().size(), 3u);
    EXPECT_EQ(dzt::afx::dynLinkLibraryCount(exeModule()), 2);

    AfxTermExtensionModule(a);
    EXPECT_EQ(dzt::afx::dynLinkLibraryCount(exeModule()), 0);
    EXPECT_EQ(dzt::afx::dynLinkLibraryCount(platformModule()), 1);
    EXPECT_EQ(chain.entries().size(), 1u);
    EXPECT_FALSE(a.bInitialized);
    AfxTermExtensionModule(a); // ending twice is harmless

    ASSERT_TRUE(AfxInitExtensionModule(a, exeModule()));
    new CDynLinkLibrary(a);
    AfxTermExtensionModule(b, TRUE);
    EXPECT_EQ(dzt::afx::dynLinkLibraryCount(exeModule()), 0);
    EXPECT_TRUE(chain.entries().empty());
}

TEST(AfxExtensionModuleTest, ChainEntryCarriesTheResourceModule)
{
    AFX_EXTENSION_MODULE state;
    ASSERT_TRUE(AfxInitExtensionModule(state, exeModule()));
    auto* lib = new CDynLinkLibrary(state, TRUE);
    auto entries = dzt::module::ResourceChain::instance().entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].module, exeModule());
    EXPECT_EQ(entries[0].resource, exeModule());
    EXPECT_TRUE(entries[0].systemLibrary);
    EXPECT_TRUE(lib->IsKindOf(RUNTIME_CLASS(CDynLinkLibrary)));
    delete lib;
    EXPECT_TRUE(dzt::module::ResourceChain::instance().entries().empty());
}

} // namespace
