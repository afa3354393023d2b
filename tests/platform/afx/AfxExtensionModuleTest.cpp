/*
 * Checks how extension modules are initialised and ended, and how their CDynLinkLibrary objects
 * appear in the resource chain and steer resource lookup. A state must be initialised with a
 * loaded module before library objects are built from it; each object then adds an entry to the
 * chain, and ending the module or deleting the object removes it. The chain is one shared instance
 * and the checks compare exact entry counts, so tests that add entries also end with it empty.
 */
#include "platform/afx/AfxExtensionModule.h"

#include "platform/module/ModuleTable.h"
#include "platform/gdi/ImageObjects.h"
#include "platform/gdi/WinImages.h"
#include "platform/module/ResourceChain.h"
#include "tests/platform/afx/AfxTestSupport.h"

#include <gtest/gtest.h>

namespace {

HMODULE exeModule()
{
    return dzt::module::ModuleTable::instance().executable();
}

// Looks up the module that holds the code of AfxInitExtensionModule. It has to differ from the
// executable, since the per-module counts below could not hold if both were the same.
HMODULE platformModule()
{
    return dzt::module::ModuleTable::instance().moduleOfAddress(reinterpret_cast<const void*>(&AfxInitExtensionModule));
}

TEST(AfxExtensionModuleTest, InitNeedsALoadedModule)
{
    AFX_EXTENSION_MODULE state;
    EXPECT_FALSE(AfxInitExtensionModule(state, nullptr));
    // A handle that is not null but belongs to no loaded module is refused too, and neither
    // failure marks the state as initialised.
    EXPECT_FALSE(AfxInitExtensionModule(state, handleFromKey<HMODULE>(0x5550000)));
    EXPECT_FALSE(state.bInitialized);
    ASSERT_TRUE(AfxInitExtensionModule(state, exeModule()));
    EXPECT_EQ(state.hModule, exeModule());
    EXPECT_EQ(state.hResource, exeModule());
    // Initialising a state again with the same module succeeds.
    EXPECT_TRUE(AfxInitExtensionModule(state, exeModule()));
}

// Each CDynLinkLibrary is one chain entry; ending a module deletes its entries only,
// or every module's with bAll.
TEST(AfxExtensionModuleTest, TermDeletesTheModulesChainEntries)
{
    AFX_EXTENSION_MODULE a, b;
    ASSERT_TRUE(AfxInitExtensionModule(a, exeModule()));
    ASSERT_TRUE(AfxInitExtensionModule(b, platformModule()));
    // The pointers are not kept, because ending the module deletes these objects. Two entries for
    // the executable and one for the platform module make three.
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

    // Ending cleared the state, so it is initialised again before a new entry is built from it.
    ASSERT_TRUE(AfxInitExtensionModule(a, exeModule()));
    new CDynLinkLibrary(a);
    // Called with b, yet the executable's entry must go as well: the chain holds one entry of each
    // module here and ends up empty.
    AfxTermExtensionModule(b, TRUE);
    EXPECT_EQ(dzt::afx::dynLinkLibraryCount(exeModule()), 0);
    EXPECT_TRUE(chain.entries().empty());
}

TEST(AfxExtensionModuleTest, ChainEntryCarriesTheResourceModule)
{
    AFX_EXTENSION_MODULE state;
    ASSERT_TRUE(AfxInitExtensionModule(state, exeModule()));
    auto* lib = new CDynLinkLibrary(state, TRUE);
    // A copy of the entries, so the check after the delete asks the chain again.
    auto entries = dzt::module::ResourceChain::instance().entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].module, exeModule());
    EXPECT_EQ(entries[0].resource, exeModule());
    EXPECT_TRUE(entries[0].systemLibrary);
    EXPECT_TRUE(lib->IsKindOf(RUNTIME_CLASS(CDynLinkLibrary)));
    delete lib;
    EXPECT_TRUE(dzt::module::ResourceChain::instance().entries().empty());
}

// The platform's own resource module joins the chain when the class library
// starts, yet is searched after the host's and the library's modules, even
// those that join later.
TEST(AfxExtensionModuleTest, PlatformResourcesAreFoundAfterTheHostsAndTheLibrarys)
{
    dzt::test::TempDir hostDir, libraryDir;
    std::string output;
    // The host has icon 32512 only and the library has 32512 and 32513, so each lookup below shows
    // which module was searched first.
    HMODULE host = dzt::test::compileResourceModule(hostDir, "ICON 32512 \"two-sizes.ico\"\n", &output);
    ASSERT_TRUE(host) << output;
    HMODULE library = dzt::test::compileResourceModule(
        libraryDir, "ICON 32512 \"two-sizes.ico\"\nICON 32513 \"two-sizes.ico\"\n", &output);
    ASSERT_TRUE(library) << output;
    HMODULE platform = dzt::gdi::ImageObjects::instance().systemModule();
    ASSERT_TRUE(platform);

    ASSERT_TRUE(dzt::afx::startClassLibrary());
    ASSERT_TRUE(dzt::afx::startClassLibrary()); // once per chain
    // The host becomes the default resource module without joining the chain, which is why only
    // two entries are expected.
    AfxSetResourceHandle(host);
    AFX_EXTENSION_MODULE state;
    ASSERT_TRUE(AfxInitExtensionModule(state, library));
    new CDynLinkLibrary(state);
    auto entries = dzt::module::ResourceChain::instance().entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].resource, platform);
    // The platform's entry comes first in the chain, so its place in the list alone would not put
    // it last in the search.
    EXPECT_TRUE(entries[0].systemLibrary);

    struct Case {
        WORD id;
        HMODULE found;
    };
    // 32512 exists in host and library and the host wins; 32513 is missing from the host and comes
    // from the library; 32514 is in neither and falls through to the platform.
    for (const Case& row : { Case { 32512, host }, Case { 32513, library }, Case { 32514, platform } }) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(row.id), RT_GROUP_ICON), row.found);
    }
    // Ending with TRUE also removes the platform's entry, which does not belong to this state.
    AfxTermExtensionModule(state, TRUE);
    EXPECT_TRUE(dzt::module::ResourceChain::instance().entries().empty());
}

} // namespace
