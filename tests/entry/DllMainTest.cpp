#include "entry/DllMain.h"

#include "base/host/CHostState.h"
#include "base/host/CrashGuard.h"
#include "base/region/CRegionManager.h"
#include "platform/afx/CGdiObject.h"
#include "base/services/ServiceRecord.h"
#include "model/project/CProjekt.h"
#include "entry/StartupList.h"
#include "platform/afx/CMFCVisualManager.h"
#include "platform/module/ModuleTable.h"
#include "platform/module/ResourceChain.h"
#include "platform/win/RegisteredMessages.h"
#include "ui/CdorVisualManager.h"
#include "ui/ContextMenuHooks.h"
#include "base/locale/Translate.h"
#include "base/units/dorUnitSetting.h"
#include "platform/core/Utf.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

HINSTANCE libraryHandle()
{
    return dzt::module::ModuleTable::instance().moduleOfAddress(reinterpret_cast<const void*>(&DllMain));
}

class DllMainTest : public testing::Test {
protected:
    void TearDown() override
    {
        if (dzt::entry::libraryAttached())
            DllMain(libraryHandle(), DLL_PROCESS_DETACH, nullptr);
        dzt::entry::setStartupObserver({});
    }
};

TEST_F(DllMainTest, AttachRegistersFourDistinctDropMessages)
{
    ASSERT_EQ(DllMain(libraryHandle(), DLL_PROCESS_ATTACH, nullptr), 1);
    CHostState* s = getHostState();
    const std::set<UINT> ids { s->msgCanDropProElementType, s->msgCanDropProElement, s->msgClipboardDropProElement,
        s->msgDropProElement };
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids.count(0), 0u);
    // Equal names give equal ids to anyone in the process.
    EXPECT_EQ(s->msgCanDropProElementType, RegisterWindowMessage(u"CanDropProElementTypeV11"));
    EXPECT_EQ(s->msgCanDropProElement, RegisterWindowMessage(u"candropproelementv11"));
    EXPECT_EQ(s->msgClipboardDropProElement, RegisterWindowMessage(u"ClipboardDropProElementV11"));
    EXPECT_EQ(s->msgDropProElement, RegisterWindowMessage(u"DropProElementV11"));

    // Only the type query and the clipboard drop pass the message filter.
    auto& reg = dzt::win::RegisteredMessages::instance();
    EXPECT_TRUE(reg.filterAllows(s->msgCanDropProElementType));
    EXPECT_FALSE(reg.filterAllows(s->msgCanDropProElement));
    EXPECT_TRUE(reg.filterAllows(s->msgClipboardDropProElement));
    EXPECT_FALSE(reg.filterAllows(s->msgDropProElement));
}

TEST_F(DllMainTest, AttachWithoutMessageFilterStillSucceeds)
{
    dzt::win::RegisteredMessages::instance().setFilterAvailable(false);
    ASSERT_EQ(DllMain(libraryHandle(), DLL_PROCESS_ATTACH, nullptr), 1);
    EXPECT_NE(getHostState()->msgDropProElement, 0u);
    EXPECT_FALSE(dzt::win::RegisteredMessages::instance().filterAllows(getHostState()->msgCanDropProElementType));
}

TEST_F(DllMainTest, AttachJoinsTheChainAndMakesTheVisualManagerDefault)
{
    ASSERT_EQ(DllMain(libraryHandle(), DLL_PROCESS_ATTACH, nullptr), 1);
    EXPECT_EQ(dzt::entry::libraryInstance(), libraryHandle());
    EXPECT_EQ(dzt::afx::dynLinkLibraryCount(libraryHandle()), 1);
    EXPECT_EQ(dzt::module::ResourceChain::instance().libraryResource(libraryHandle()), libraryHandle());
    EXPECT_EQ(CMFCVisualManager::GetDefaultManagerClass(), RUNTIME_CLASS(CdorVisualManager));
    EXPECT_TRUE(CMFCVisualManager::GetInstance()->IsKindOf(RUNTIME_CLASS(CdorVisualManager)));
    EXPECT_TRUE(dzt::host::crashGuardInstalled());

    // A second attach keeps the one registration.
    EXPECT_EQ(DllMain(libraryHandle(), DLL_PROCESS_ATTACH, nullptr), 1);
    EXPECT_EQ(dzt::afx::dynLinkLibraryCount(libraryHandle()), 1);

    ASSERT_EQ(DllMain(libraryHandle(), DLL_PROCESS_DETACH, nullptr), 1);
    EXPECT_EQ(dzt::afx::dynLinkLibraryCount(libraryHandle()), 0);
    EXPECT_FALSE(dzt::module::ResourceChain::instance().libraryResource(libraryHandle()));
    EXPECT_FALSE(dzt::host::crashGuardInstalled());
    CMFCVisualManager::DestroyInstance();
}

TEST_F(DllMainTest, ThreadNotificationsChangeNothing)
{
    ASSERT_EQ(DllMain(libraryHandle(), DLL_PROCESS_ATTACH, nullptr), 1);
    const UINT id = getHostState()->msgDropProElement;
    EXPECT_EQ(DllMain(libraryHandle(), DLL_THREAD_ATTACH, nullptr), 1);
    EXPECT_EQ(DllMain(libraryHandle(), DLL_THREAD_DETACH, nullptr), 1);
    EXPECT_TRUE(dzt::entry::libraryAttached());
    EXPECT_EQ(getHostState()->msgDropProElement, id);
    EXPECT_EQ(dzt::afx::dynLinkLibraryCount(libraryHandle()), 1);
}

TEST_F(DllMainTest, AttachFailsForAnUnknownModule)
{
    EXPECT_EQ(DllMain(handleFromKey<HINSTANCE>(0x7777000), DLL_PROCESS_ATTACH, nullptr), 0);
    EXPECT_FALSE(dzt::entry::libraryAttached());
    EXPECT_FALSE(dzt::host::crashGuardInstalled());
    // The run-time then sends the detach, which must cope with the partial state.
    EXPECT_EQ(DllMain(handleFromKey<HINSTANCE>(0x7777000), DLL_PROCESS_DETACH, nullptr), 1);
}

// The host keeps the record's address; it is the same before, during and after a load.
TEST_F(DllMainTest, OneHostStateWithAStableAddress)
{
    CHostState* before = getHostState();
    ASSERT_EQ(DllMain(libraryHandle(), DLL_PROCESS_ATTACH, nullptr), 1);
    EXPECT_EQ(getHostState(), before);
    DllMain(libraryHandle(), DLL_PROCESS_DETACH, nullptr);
    ASSERT_EQ(DllMain(libraryHandle(), DLL_PROCESS_ATTACH, nullptr), 1);
    EXPECT_EQ(getHostState(), before);
}

TEST_F(DllMainTest, HostStateStartsEmpty)
{
    CHostState* s = getHostState();
    s->projectOpen = 1;
    s->guardDepth = 3;
    s->hostTexts.AddTail(CString(u"x"));
    DllMain(libraryHandle(), DLL_PROCESS_ATTACH, nullptr);
    DllMain(libraryHandle(), DLL_PROCESS_DETACH, nullptr);
    s = getHostState();
    EXPECT_EQ(s->projectOpen, 0);
    EXPECT_EQ(s->undoSuppressCount, 0);
    EXPECT_EQ(s->hostMainWnd, nullptr);
    EXPECT_EQ(s->boldFont, nullptr);
    EXPECT_EQ(s->guardDepth, 0);
    EXPECT_EQ(s->msgDropProElement, 0u);
    EXPECT_TRUE(s->hostTexts.IsEmpty());
}

TEST_F(DllMainTest, DetachDeletesTheFontsBoldFirstAndThenReleasesTheRegionMaps)
{
    // One region map, so the manager holds a current region until it is released.
    dzt::test::TempDir dir;
    std::filesystem::create_directories(dir / "Support");
    dzt::test::writeFileBytes(dir / "Support" / "Map_De.Region", "[Map]\r\n[R]\r\nName:DEU\r\n[ENDE_R]\r\n[ENDE_Map]\r\n");
    auto regionsHeld = [] {
        CString code;
        CRegionManager::getInstance()->getRegionCode(code);
        return code == u"DEU";
    };
    static std::vector<std::string> calls;
    calls.clear();
    static bool (*held)() = nullptr;
    held = regionsHeld;
    // A font that tells when it is deleted, and whether the region maps were still there.
    struct TellingFont : CFont {
        explicit TellingFont(const char* name) : name(name)
        {
            LOGFONT lf {};
            lf.lfHeight = -11;
            CreateFontIndirect(&lf);
        }
        ~TellingFont() override { calls.push_back(std::string(name) + (held() ? "" : " after regions")); }
        const char* name;
    };
    ASSERT_EQ(DllMain(libraryHandle(), DLL_PROCESS_ATTACH, nullptr), 1);
    if (!getCurrentProjekt()->moduleItems().empty())
        calls.push_back("module entry");
    ASSERT_TRUE(CRegionManager::getInstance()->init(dzt::fromUtf8(dir.path().string()).c_str()));
    ASSERT_TRUE(regionsHeld());
    auto* bold = new TellingFont("bold");
    const HGDIOBJ boldHandle = bold->m_hObject;
    ASSERT_TRUE(boldHandle);
    getHostState()->boldFont = bold;
    getHostState()->guiFont = new TellingFont("plain");
    // By the time the run-time's globals go, the region maps are gone.
    bool first = true;
    dzt::entry::setStartupObserver([&](const char*, bool created) {
        if (!created && first) {
            first = false;
            calls.push_back(regionsHeld() ? "regions held" : "regions");
        }
    });
    DllMain(libraryHandle(), DLL_PROCESS_DETACH, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string> { "module entry", "bold", "plain", "regions" }));
    // The objects went with their fonts.
    EXPECT_EQ(GetObjectType(boldHandle), 0u);
}

// The globals are made in the order of the start-up list and destroyed in reverse.
TEST_F(DllMainTest, GlobalsAreMadeInStartUpOrder)
{
    // Start from nothing: the state of earlier tests is gone after a detach.
    DllMain(libraryHandle(), DLL_PROCESS_ATTACH, nullptr);
    DllMain(libraryHandle(), DLL_PROCESS_DETACH, nullptr);
    std::vector<std::string> made, destroyed;
    dzt::entry::setStartupObserver([&](const char* name, bool created) {
        (created ? made : destroyed).push_back(name);
        // The hook lists come first: the shared record does not exist yet when they are made.
        if (created && std::string(name) == "context-menu hook lists") {
            EXPECT_EQ(dzt::host::hostStateIfConstructed(), nullptr);
        }
    });
    ASSERT_EQ(DllMain(libraryHandle(), DLL_PROCESS_ATTACH, nullptr), 1);
    ASSERT_GE(made.size(), 2u);
    EXPECT_EQ(made.front(), "context-menu hook lists");
    EXPECT_EQ(made[1], "language resource guard");
    auto hostState = std::find(made.begin(), made.end(), "CHostState");
    ASSERT_NE(hostState, made.end());
    // Between the language guard and the shared record: the language filter, the thirteen unit
    // settings, the language tables with the product texts, the region maps (released at unload)
    // and the tree documents' names.
    const char* early[] = { "language resource guard", "language filter", "unit settings", "language tables",
        "product texts", "region maps", "tree-document names", "CHostState" };
    for (std::size_t i = 0; i + 1 < std::size(early); ++i) {
        SCOPED_TRACE(early[i]);
        auto here = std::find(made.begin(), made.end(), early[i]);
        ASSERT_NE(here, made.end());
        ASSERT_LT(here + 1, made.end());
        EXPECT_EQ(*(here + 1), early[i + 1]);
    }
    EXPECT_TRUE(dzt::ui::contextMenuHooksExist());
    EXPECT_NE(dzt::host::hostStateIfConstructed(), nullptr);
    EXPECT_EQ(dzt::units::unitSettingCount(), 13u);
    EXPECT_EQ(findUnitSetting(u"usPumpenFoerderHoehe"), usPumpenFoerderHoehe());

    DllMain(libraryHandle(), DLL_PROCESS_DETACH, nullptr);
    std::vector<std::string> reversed(made.rbegin(), made.rend());
    EXPECT_EQ(destroyed, reversed);
    EXPECT_FALSE(dzt::ui::contextMenuHooksExist());
    EXPECT_EQ(dzt::host::hostStateIfConstructed(), nullptr);
    EXPECT_EQ(dzt::units::unitSettingCount(), 0u);
    EXPECT_EQ(findUnitSetting(u"usHoeheGebaeude"), nullptr);
}

// The host relies on the order of the fields.
TEST(CHostStateTest, FieldsAreInTheSharedOrder)
{
    CHostState* s = getHostState();
    const char* order[] = {
        reinterpret_cast<const char*>(&s->projectOpen),
        reinterpret_cast<const char*>(&s->undoSuppressCount),
        reinterpret_cast<const char*>(&s->hostMainWnd),
        reinterpret_cast<const char*>(&s->boldFont),
        reinterpret_cast<const char*>(&s->guiFont),
        reinterpret_cast<const char*>(&s->msgCanDropProElementType),
        reinterpret_cast<const char*>(&s->msgCanDropProElement),
        reinterpret_cast<const char*>(&s->msgClipboardDropProElement),
        reinterpret_cast<const char*>(&s->msgDropProElement),
        reinterpret_cast<const char*>(&s->treeImages),
        reinterpret_cast<const char*>(&s->guardDepth),
        reinterpret_cast<const char*>(&s->guardStack),
        reinterpret_cast<const char*>(&s->hostTexts),
    };
    for (std::size_t i = 1; i < std::size(order); ++i)
        EXPECT_LT(order[i - 1], order[i]) << "field " << i;
    EXPECT_EQ(std::size(s->guardStack), 30u);
    EXPECT_EQ(std::size(s->treeImages), 9u);
}

// The nine tree images are constructed empty and destroyed with the record.
TEST(CHostStateTest, TreeImagesAreEmptyUntilLoadedAndGoWithTheRecord)
{
    CHostState* s = getHostState();
    for (const CImage& image : s->treeImages)
        EXPECT_TRUE(image.IsNull());
    ASSERT_TRUE(s->treeImages[3].Create(9, 9, 24));
    const HBITMAP bitmap = s->treeImages[3];
    EXPECT_EQ(GetObjectType(bitmap), OBJ_BITMAP);
    dzt::host::resetHostStateForTests();
    EXPECT_EQ(GetObjectType(bitmap), 0u);
    EXPECT_TRUE(getHostState()->treeImages[3].IsNull());
}

TEST(ContextMenuHooksTest, ListsStartEmpty)
{
    EXPECT_TRUE(dzt::ui::contextMenuKeyboardHooks().IsEmpty());
    EXPECT_TRUE(dzt::ui::contextMenuRightButtonHooks().IsEmpty());
    EXPECT_TRUE(dzt::ui::contextMenuSharedText().IsEmpty());
}

} // namespace

namespace {

// A host that exits while the library is attached: the library's state goes
// down in its own order and the process ends cleanly. Run in a child process,
// which keeps the test runner's own state out of it.
TEST(DllMainExitTest, ExitWithoutDetachIsClean)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (DllMain(libraryHandle(), DLL_PROCESS_ATTACH, nullptr) != 1)
            _exit(3);
        // Translations made after the attach build state of their own.
        (void)translateText("Allgemein");
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
