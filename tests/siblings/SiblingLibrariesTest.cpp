#include "base/locale/SiblingLibraries.h"

#include "base/locale/LanguageModule.h"
#include "base/locale/RegistrySettings.h"
#include "platform/module/ModuleTable.h"
#include "platform/module/ResourceChain.h"
#include "platform/sys/DebugOutput.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/MessageBox.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using dzt::module::DelayImport;
using dzt::module::DelayLoadLibrary;
using dzt::module::ModuleTable;

namespace {

const fs::path kBuiltSiblings = fs::path(DZT_BIN_DIR) / "Common Files";

fs::path builtSibling(const std::string& name)
{
    return kBuiltSiblings / (name.rfind("dorCADCon", 0) == 0 ? "dorsysDll" : "Dll") / name;
}

// Imports of the tests, bound through the library's hooks.
DelayLoadLibrary testMat { "dorMat100x32.so", &delayLoadNotifyHook, &delayLoadFailureHook };
DelayImport<void(const char16_t*)> matChangeLanguage { testMat, "changeLanguage" };
DelayImport<int(int)> matMissing { testMat, "noSuchFunction" };
DelayImport<double()> matMissingByOrdinal { testMat, WORD(77) };
DelayLoadLibrary testGone { "NotThere100x32.so", &delayLoadNotifyHook, &delayLoadFailureHook };
DelayImport<int(const char16_t*)> goneFirst { testGone, "first" };
DelayImport<void*()> goneSecond { testGone, "second" };

// A tree T/A/B with the host program in T/A/B.
class SiblingLibrariesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dzt::test::resetProcessState();
        fs::create_directories(m_dir / "A" / "B");
        dzt::sys::setPathOverride(dzt::sys::PathKind::Executable, m_dir / "A" / "B" / "dzthost");
    }
    void TearDown() override { dzt::test::resetProcessState(); }

    fs::path place(const std::string& where, const std::string& name)
    {
        fs::path target = m_dir.path() / where / name;
        fs::create_directories(target.parent_path());
        fs::copy_file(builtSibling(name), target, fs::copy_options::overwrite_existing);
        return target;
    }
    fs::path loadedPath(HMODULE h) { return ModuleTable::instance().path(h); }
    fs::path expected(const std::string& where, const std::string& name)
    {
        return fs::weakly_canonical(m_dir.path() / where / name);
    }

    dzt::test::TempDir m_dir;
};

struct PlaceCase {
    const char* where;
    const char* name;
    bool found;
};

const PlaceCase kPlaceCases[] = {
    { "A/B", "dorMat100x32.so", true },
    { "A/B/Common Files/Dll", "dorMat100x32.so", true },
    { "A/Common Files/Dll", "AddrStore100x32.so", true },
    { "Common Files/Dll", "FetchKeeper100x32.so", true },
    { "A/common files/DLL", "DorvanGl100x32.so", true },
    { "A/Common Files/dorsysDll", "dorCADCon100x32.so", true },
    { "A/B/Common Files/Dll", "dorCADCon100x32.so", false }, // the CAD library lives in "dorsysDll" only
    { "A/Common Files/dorsysDll", "dorMat100x32.so", false },
    { "A/B/Dll", "dorMat100x32.so", false },
};

} // namespace

// Each folder of the search finds its sibling, and only the folders of the search do.
TEST_F(SiblingLibrariesTest, FoundInEachFolderOfTheSearch)
{
    for (const auto& row : kPlaceCases) {
        SCOPED_TRACE(std::string(row.where) + "/" + row.name);
        dzt::test::resetProcessState();
        dzt::sys::setPathOverride(dzt::sys::PathKind::Executable, m_dir / "A" / "B" / "dzthost");
        fs::remove_all(m_dir / "A" / "B" / "Common Files");
        fs::remove_all(m_dir / "A" / "Common Files");
        fs::remove_all(m_dir / "A" / "common files");
        fs::remove_all(m_dir / "Common Files");
        place(row.where, row.name);
        HMODULE h = loadSiblingModule(dzt::fromUtf8(row.name).c_str());
        EXPECT_EQ(h != nullptr, row.found);
        if (h && row.found) {
            EXPECT_EQ(loadedPath(h), expected(row.where, row.name));
        }
        fs::remove(m_dir.path() / row.where / row.name);
    }
}

// Beside the host comes first; then each "Common Files" from the host's folder upwards,
// a "Common Files" without the sibling passing the search on.
TEST_F(SiblingLibrariesTest, SearchOrder)
{
    place("A/Common Files/Dll", "dorMat100x32.so");
    fs::create_directories(m_dir / "A" / "B" / "Common Files" / "Dll");
    HMODULE h = loadSiblingModule(u"dorMat100x32.so");
    EXPECT_EQ(loadedPath(h), expected("A/Common Files/Dll", "dorMat100x32.so"));
    FreeLibrary(h);

    place("A/B/Common Files/Dll", "dorMat100x32.so");
    h = loadSiblingModule(u"dorMat100x32.so");
    EXPECT_EQ(loadedPath(h), expected("A/B/Common Files/Dll", "dorMat100x32.so"));
    FreeLibrary(h);

    place("A/B", "dorMat100x32.so");
    h = loadSiblingModule(u"dorMat100x32.so");
    EXPECT_EQ(loadedPath(h), expected("A/B", "dorMat100x32.so"));
}

// A sibling loaded from a file is handed the company and the current language.
TEST_F(SiblingLibrariesTest, StartupExportsAreCalled)
{
    place("A/B", "dorMat100x32.so");
    place("A/B", "AddrStore100x32.so");
    setRegCompanyAndApplication(u"Kälte AG", u"Planer");
    initLanguage(0, u"en");
    ASSERT_EQ(getCurrentLanguage(), u"en");
    dzt::sys::DebugCapture capture;
    ASSERT_TRUE(loadSiblingModule(u"dorMat100x32.so"));
    const std::vector<std::u16string> expectedCalls = {
        u"dorMat100x32: setRegCompany(Kälte AG)",
        u"dorMat100x32: initLanguage(0, en)",
        u"dorMat100x32: changeLanguage(en)",
    };
    EXPECT_EQ(capture.lines(), expectedCalls);

    dzt::test::resetProcessState();
    dzt::sys::setPathOverride(dzt::sys::PathKind::Executable, m_dir / "A" / "B" / "dzthost");
    dzt::sys::DebugCapture noCompany;
    ASSERT_TRUE(loadSiblingModule(u"AddrStore100x32.so"));
    ASSERT_FALSE(noCompany.lines().empty());
    EXPECT_EQ(noCompany.lines()[0], u"AddrStore100x32: setRegCompany(null)");
}

// A sibling the host loaded already is reused with one more reference and not set up again.
TEST_F(SiblingLibrariesTest, AlreadyLoadedIsReused)
{
    fs::path file = place("A/B", "dorMat100x32.so");
    HMODULE byHost = LoadLibrary(dzt::fromUtf8(file.string()).c_str());
    ASSERT_TRUE(byHost);
    dzt::sys::DebugCapture capture;
    EXPECT_EQ(loadSiblingModule(u"dorMat100x32.so"), byHost);
    EXPECT_EQ(ModuleTable::instance().referenceCount(byHost), 2);
    EXPECT_TRUE(capture.lines().empty());

    // The wildcard form finds a loaded extension library by its prefix and extension.
    int entry = dzt::module::ResourceChain::instance().addLibrary(byHost, byHost);
    EXPECT_EQ(loadSiblingModule(u"dorMatXXX.so"), byHost);
    EXPECT_EQ(ModuleTable::instance().referenceCount(byHost), 3);
    EXPECT_EQ(loadSiblingModule(u"dorMatXXX.dll"), nullptr);
    EXPECT_FALSE(capture.contains(u"setRegCompany"));
    dzt::module::ResourceChain::instance().removeLibrary(entry);
}

// A path with a separator is loaded as it is; when that fails nothing else is tried.
TEST_F(SiblingLibrariesTest, PathThatFailsEndsTheSearch)
{
    place("A/B", "dorMat100x32.so");
    std::u16string missing = dzt::fromUtf8((m_dir / "elsewhere").string()) + u"\\dorMat100x32.so";
    EXPECT_EQ(loadSiblingModule(missing.c_str()), nullptr);
    std::u16string present = dzt::fromUtf8((m_dir / "A" / "B").string()) + u"\\dorMat100x32.so";
    EXPECT_TRUE(loadSiblingModule(present.c_str()));
}

// A missing sibling: one "cannot be found" message however many of its functions are
// called, and every call answers 0; the next library load clears the flag.
TEST_F(SiblingLibrariesTest, MissingSiblingShowsOneMessage)
{
    EXPECT_EQ(goneFirst(u"x"), 0);
    EXPECT_EQ(goneSecond(), nullptr);
    EXPECT_EQ(goneFirst(u"y"), 0);
    EXPECT_TRUE(goneFirst.isStub());
    auto& calls = dzt::win::MessageBoxScript::instance().calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].caption, u"DLL Error");
    EXPECT_EQ(calls[0].type, MB_OK);
    EXPECT_EQ(calls[0].owner, nullptr);
    std::u16string library = dzt::fromUtf8(
        ModuleTable::instance()
            .path(ModuleTable::instance().moduleOfAddress(reinterpret_cast<const void*>(&loadSiblingModule)))
            .string());
    EXPECT_EQ(calls[0].text, u"Error in " + library + u"!\nRequired program part NotThere100x32.so cannot be found.");
    EXPECT_TRUE(dzt::siblings::failureMessageShown());

    // Another sibling's load starts: the flag is cleared.
    place("A/B", "dorMat100x32.so");
    matChangeLanguage(u"fr");
    EXPECT_FALSE(dzt::siblings::failureMessageShown());
}

// A present sibling without a function: one "not compatible" message, the
// function answers 0, the sibling's other functions work.
TEST_F(SiblingLibrariesTest, MissingFunctionShowsOneMessage)
{
    place("A/B", "dorMat100x32.so");
    dzt::sys::DebugCapture capture;
    matChangeLanguage(u"fr");
    EXPECT_FALSE(matChangeLanguage.isStub());
    EXPECT_TRUE(capture.contains(u"dorMat100x32: changeLanguage(fr)"));
    EXPECT_TRUE(dzt::win::MessageBoxScript::instance().calls().empty());

    EXPECT_EQ(matMissing(5), 0);
    EXPECT_EQ(matMissing(6), 0);
    EXPECT_EQ(matMissingByOrdinal(), 0.0);
    auto& calls = dzt::win::MessageBoxScript::instance().calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].text.find(u"Required program part dorMat100x32.so is not compatible with the current program "
                                 u"version.\nMissing function: No. 0"),
        std::u16string::npos);
    EXPECT_TRUE(capture.contains(u"missing function noSuchFunction"));
}

// The ordinal of a function imported by ordinal is shown.
TEST_F(SiblingLibrariesTest, MissingOrdinalIsShown)
{
    place("A/B", "dorMat100x32.so");
    EXPECT_EQ(matMissingByOrdinal(), 0.0);
    auto& calls = dzt::win::MessageBoxScript::instance().calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].text.find(u"Missing function: No. 77"), std::u16string::npos);
}

// Only the codes the hooks handle are acted on.
TEST_F(SiblingLibrariesTest, HooksIgnoreOtherCodes)
{
    DelayLoadInfo info;
    info.szDll = "dorMat100x32.so";
    place("A/B", "dorMat100x32.so");
    EXPECT_EQ(delayLoadNotifyHook(dliStartProcessing, &info), nullptr);
    EXPECT_EQ(delayLoadNotifyHook(dliNotePreGetProcAddress, &info), nullptr);
    EXPECT_EQ(delayLoadFailureHook(dliNoteEndProcessing, &info), nullptr);
    EXPECT_TRUE(dzt::win::MessageBoxScript::instance().calls().empty());
    EXPECT_NE(delayLoadNotifyHook(dliNotePreLoadLibrary, &info), nullptr);
}

// Not beside the host nor below a "Common Files" of its folders: the shared Dll
// folder of the company, then the maker's shared-files folder.
TEST_F(SiblingLibrariesTest, SharedDllFolders)
{
    dzt::sys::setPathOverride(dzt::sys::PathKind::ProgramFilesCommon, m_dir / "pf");
    setRegCompanyAndApplication(u"Kälte AG", u"Planer");
    place("pf/Kälte AG/Dll", "dorMat100x32.so");
    place("pf/Dorvan GmbH/dorsysDll", "dorCADCon100x32.so");
    fs::create_directories(m_dir / "pf" / "Kälte AG" / "Dll");
    place("pf/Dorvan GmbH/Dll", "AddrStore100x32.so");

    HMODULE mat = loadSiblingModule(u"dorMat100x32.so");
    EXPECT_EQ(loadedPath(mat), expected("pf/Kälte AG/Dll", "dorMat100x32.so"));
    HMODULE cad = loadSiblingModule(u"dorCADCon100x32.so");
    EXPECT_EQ(loadedPath(cad), expected("pf/Dorvan GmbH/dorsysDll", "dorCADCon100x32.so"));
    // The company's Dll folder lacks it: the maker's shared-files folder + "Dll".
    HMODULE address = loadSiblingModule(u"AddrStore100x32.so");
    EXPECT_EQ(loadedPath(address), expected("pf/Dorvan GmbH/Dll", "AddrStore100x32.so"));
    EXPECT_EQ(loadSiblingModule(u"FetchKeeper100x32.so"), nullptr);
}

// The build places the stand-ins where the search beside the programs of bin/ finds them.
TEST(SiblingLayoutTest, BuiltSiblingsAreFoundFromTheBinFolder)
{
    dzt::test::resetProcessState();
    const std::pair<const char16_t*, const char*> siblings[] = {
        { u"dorCADCon100x32.so", "dorsysDll" },
        { u"dorMat100x32.so", "Dll" },
        { u"DorvanGl100x32.so", "Dll" },
        { u"AddrStore100x32.so", "Dll" },
        { u"FetchKeeper100x32.so", "Dll" },
    };
    for (const auto& [name, folder] : siblings) {
        SCOPED_TRACE(dzt::toUtf8(name));
        HMODULE h = loadSiblingModule(name);
        ASSERT_TRUE(h);
        EXPECT_EQ(ModuleTable::instance().path(h), fs::weakly_canonical(kBuiltSiblings / folder / dzt::toUtf8(name)));
        for (const char* start : { "setRegCompany", "initLanguage", "changeLanguage" })
            EXPECT_TRUE(GetProcAddress(h, start)) << start;
    }
    dzt::test::resetProcessState();
}

// A file beside the host that does not load does not end the search.
TEST_F(SiblingLibrariesTest, BrokenFileBesideTheHostIsPassedOver)
{
    dzt::test::writeFileBytes(m_dir / "A" / "B" / "dorMat100x32.so",
        "\x7f"
        "ELF broken");
    place("A/Common Files/Dll", "dorMat100x32.so");
    HMODULE h = loadSiblingModule(u"dorMat100x32.so");
    EXPECT_EQ(loadedPath(h), expected("A/Common Files/Dll", "dorMat100x32.so"));
}
