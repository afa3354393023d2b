/*
 * Checks the life of loaded modules and the search for resources in them, from the file on disk to
 * the handle functions. Most resource modules are built with ResourceFileWriter, written to a
 * temporary folder and loaded with LoadLibrary; the handle then answers for names, exports,
 * strings and resources. ModuleTable, which counts the references, and ResourceChain, which
 * decides where CString::LoadString looks, are single instances for the whole process, so the
 * fixture resets the process state around each test.
 */
#include "platform/module/ModuleTable.h"

#include "platform/core/CString.h"
#include "platform/module/ResourceChain.h"
#include "platform/module/Resources.h"
#include "platform/sys/DebugOutput.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using dzt::module::ModuleTable;
using dzt::module::ResourceChain;
using dzt::module::ResourceFileWriter;
using dzt::module::ResourceKey;

namespace {

class ModuleTableTest : public ::testing::Test {
protected:
    void SetUp() override { dzt::test::resetProcessState(); }
    // Runs before m_dir is destroyed, so the reset happens while the module files still exist.
    // Several tests rely on it, as they end with modules still loaded.
    void TearDown() override { dzt::test::resetProcessState(); }

    // Stores the bytes collected in w under the given name in the temporary folder and answers the
    // full path in UTF-16, the form LoadLibrary takes. A writer with nothing added still gives a
    // module that loads.
    std::u16string writeModule(const std::string& name, ResourceFileWriter& w)
    {
        auto p = m_dir / name;
        dzt::test::writeFileBytes(p, w.bytes());
        return dzt::fromUtf8(p.string());
    }

    dzt::test::TempDir m_dir;
};

} // namespace

// Loads count references; the last FreeLibrary unloads, and the freed handle names nothing.
TEST_F(ModuleTableTest, ReferenceCountsAndStaleHandles)
{
    ResourceFileWriter w;
    w.addString(1, u"eins");
    auto path = writeModule("Mod.de", w);

    HMODULE a = LoadLibrary(path.c_str());
    ASSERT_TRUE(a);
    HMODULE b = LoadLibrary(path.c_str());
    EXPECT_EQ(a, b);
    EXPECT_EQ(ModuleTable::instance().referenceCount(a), 2);
    // Asking for the handle adds no reference: the two loads are undone by exactly two FreeLibrary
    // calls below. The name matches without its folder and whatever its case.
    EXPECT_EQ(GetModuleHandle(u"MOD.DE"), a);

    char16_t buf[512];
    EXPECT_EQ(GetModuleFileName(a, buf, 512), path.size());
    EXPECT_EQ(std::u16string(buf), path);
    char16_t small[4];
    // A buffer that is too short is filled and terminated: with room for 4 the answer is 4 and the
    // text is the first three characters of the path. An answer equal to the buffer size therefore
    // means a cut-off path.
    EXPECT_EQ(GetModuleFileName(a, small, 4), 4u);
    EXPECT_EQ(std::u16string(small), path.substr(0, 3));

    EXPECT_TRUE(FreeLibrary(a));
    EXPECT_TRUE(ModuleTable::instance().isLoaded(a));
    EXPECT_TRUE(FreeLibrary(a));
    EXPECT_FALSE(ModuleTable::instance().isLoaded(a));
    // Both references are used up, so a third call fails, and the lookups after it answer 0 and
    // null.
    EXPECT_FALSE(FreeLibrary(a));
    EXPECT_EQ(GetModuleFileName(a, buf, 512), 0u);
    EXPECT_EQ(GetModuleHandle(u"Mod.de"), nullptr);

    // A new load of the same file gets a new handle; the old one stays stale.
    HMODULE c = LoadLibrary(path.c_str());
    ASSERT_TRUE(c);
    EXPECT_NE(c, a);
    EXPECT_FALSE(ModuleTable::instance().isLoaded(a));
}

// The last component is found whatever its case, as on the original platform; a backslash works as separator.
TEST_F(ModuleTableTest, FindsFileWhateverItsCaseAndSeparator)
{
    ResourceFileWriter w;
    auto path = writeModule("Lang.De", w);
    std::u16string other = dzt::fromUtf8((m_dir.path() / "LANG.DE").string());
    // Differs from the file on disk in the case of the last component alone; the folder keeps its
    // spelling.
    HMODULE h = LoadLibrary(other.c_str());
    ASSERT_TRUE(h);
    std::u16string backslashed = dzt::fromUtf8(m_dir.path().string() + "\\lang.de");
    // The same handle comes back, so the table keeps one module for the file however its path was
    // spelled.
    EXPECT_EQ(LoadLibrary(backslashed.c_str()), h);
}

TEST_F(ModuleTableTest, FailedLoadsSayWhy)
{
    std::u16string missing = dzt::fromUtf8((m_dir.path() / "none.so").string());
    EXPECT_EQ(LoadLibrary(missing.c_str()), nullptr);
    EXPECT_NE(dzt::module::lastLoadError().find("none.so"), std::string::npos);

    // This file exists, so the load fails on its content and not on a missing path. The message
    // still has to name the file.
    dzt::test::writeFileBytes(m_dir.path() / "junk.dll", "not a module");
    std::u16string junk = dzt::fromUtf8((m_dir.path() / "junk.dll").string());
    EXPECT_EQ(LoadLibrary(junk.c_str()), nullptr);
    EXPECT_NE(dzt::module::lastLoadError().find("junk.dll"), std::string::npos);
    EXPECT_EQ(LoadLibrary(u"no-such-library-anywhere.so"), nullptr);
    EXPECT_EQ(LoadLibrary(u""), nullptr);
}

// A system library loads by bare name; exports answer by name, a resource module has none.
TEST_F(ModuleTableTest, ExportsByNameAndOrdinal)
{
    HMODULE m = LoadLibrary(u"libm.so.6");
    ASSERT_TRUE(m) << dzt::module::lastLoadError();
    auto cosine = reinterpret_cast<double (*)(double)>(GetProcAddress(m, "cos"));
    ASSERT_TRUE(cosine);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(GetProcAddress(m, "no_such_symbol"), nullptr);
    // No ordinals are registered for this module yet, so number 7 finds nothing.
    EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCEA(7)), nullptr);

    const dzt::module::OrdinalExport ordinals[] = { { 7, "cos" }, { 8, "missing_symbol" } };
    // False reports that one entry could not be resolved, but the good entry is kept: 7 then
    // answers the address of cos, while 8 stays unknown.
    EXPECT_FALSE(ModuleTable::instance().registerOrdinals(m, ordinals));
    EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCEA(7)), reinterpret_cast<FARPROC>(cosine));
    EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCEA(8)), nullptr);
    EXPECT_TRUE(FreeLibrary(m));

    ResourceFileWriter w;
    auto path = writeModule("R.en", w);
    HMODULE r = LoadLibrary(path.c_str());
    EXPECT_EQ(GetProcAddress(r, "cos"), nullptr);
}

// The executable and objects of the process are found without loading them.
TEST_F(ModuleTableTest, ProcessModules)
{
    HMODULE exe = GetModuleHandle(nullptr);
    ASSERT_TRUE(exe);
    char16_t buf[1024];
    ASSERT_GT(GetModuleFileName(nullptr, buf, 1024), 0u);
    // Ties the test to the name of its executable, which must contain platform_tests.
    EXPECT_NE(std::u16string(buf).find(u"platform_tests"), std::u16string::npos);

    // Needs the platform code to be in a shared library of this name that is already part of the
    // process.
    HMODULE platform = GetModuleHandle(u"libdztplatform.so");
    ASSERT_TRUE(platform);
    // An address inside a module leads back to its handle; LoadLibraryEx serves as an address
    // known to lie in the platform library.
    EXPECT_EQ(ModuleTable::instance().moduleOfAddress(reinterpret_cast<const void*>(&LoadLibraryEx)), platform);
    // Freeing a module of the process never unloads it.
    EXPECT_TRUE(FreeLibrary(platform));
    EXPECT_TRUE(ModuleTable::instance().isLoaded(platform));
}

// Resources through the handle functions, and string loads through the chain in lookup order.
TEST_F(ModuleTableTest, ResourcesAndChainLookup)
{
    // String 100 is in both modules, 101 in the library alone and TEXTE in the language module
    // alone, so each lookup below shows which module answered.
    ResourceFileWriter lib, lang;
    lib.addString(100, u"Bibliothek");
    lib.addString(101, u"nur hier");
    lang.addString(100, u"library");
    lang.addResource(ResourceKey::fromName(u"TEXTE"), ResourceKey::fromId(1), "abc");
    HMODULE hLib = LoadLibrary(writeModule("Lib.dll", lib).c_str());
    HMODULE hLang = LoadLibrary(writeModule("Lib.en", lang).c_str());
    ASSERT_TRUE(hLib && hLang);

    HRSRC r = FindResource(hLang, MAKEINTRESOURCE(1), u"TEXTE");
    ASSERT_TRUE(r);
    EXPECT_EQ(FindResource(hLib, MAKEINTRESOURCE(1), u"TEXTE"), nullptr);
    EXPECT_EQ(SizeofResource(hLang, r), 3u);
    // A resource handle belongs to the module it was found in; asked with another module, the size
    // is 0.
    EXPECT_EQ(SizeofResource(hLib, r), 0u);
    EXPECT_EQ(std::string(static_cast<const char*>(LockResource(LoadResource(hLang, r))), 3), "abc");
    // Strings are stored in blocks of 16 and found by block number: 100 / 16 + 1 is 7, the block
    // for strings 96 to 111.
    EXPECT_TRUE(FindResource(hLib, MAKEINTRESOURCE(7), RT_STRING));

    char16_t buf[8];
    // Room for 8 means seven characters and the terminator, so the ten letters are cut and the
    // answer is the number copied.
    EXPECT_EQ(LoadString(hLib, 100, buf, 8), 7);
    EXPECT_EQ(std::u16string(buf), u"Bibliot");
    EXPECT_EQ(LoadString(hLib, 999, buf, 8), 0);

    auto& chain = ResourceChain::instance();
    // The first handle identifies the entry and the second is the module searched for it, which
    // setLibraryResource replaces below.
    int id = chain.addLibrary(hLib, hLib);
    CString s;
    EXPECT_TRUE(s.LoadString(100));
    EXPECT_EQ(s, u"Bibliothek");
    EXPECT_TRUE(chain.setLibraryResource(hLib, hLang));
    EXPECT_TRUE(s.LoadString(100));
    EXPECT_EQ(s, u"library");
    EXPECT_FALSE(s.LoadString(101)); // the library's entry now gives the language module only
    // Brings the library back into the search beside its chain entry: 101 is found again, and
    // TEXTE is still found in the language module.
    AfxSetResourceHandle(hLib);
    EXPECT_TRUE(s.LoadString(101));
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(1), u"TEXTE"), hLang);
    EXPECT_TRUE(chain.removeLibrary(id));
    EXPECT_FALSE(chain.removeLibrary(id));

    // Freed: the resource handle is stale and answers nothing.
    EXPECT_TRUE(FreeLibrary(hLang));
    EXPECT_EQ(LockResource(LoadResource(hLang, r)), nullptr);
    EXPECT_EQ(LockResource(reinterpret_cast<HGLOBAL>(r)), nullptr);
}

// A cut-off resource module loads with what it holds; the skip goes to the debug output.
TEST_F(ModuleTableTest, TruncatedModuleReportsSkip)
{
    ResourceFileWriter w;
    w.addResource(ResourceKey::fromName(u"TEXTE"), ResourceKey::fromId(1), std::string(100, 'x'));
    std::string bytes = w.bytes();
    // The data of the single resource ends the file, so cutting 40 bytes leaves 60 of its 100.
    // Anything written after the data would change that number.
    dzt::test::writeFileBytes(m_dir.path() / "Cut.de", bytes.substr(0, bytes.size() - 40));
    // Must exist before the load, because the skip is reported while the module is being read.
    dzt::sys::DebugCapture capture;
    HMODULE h = LoadLibrary(dzt::fromUtf8((m_dir.path() / "Cut.de").string()).c_str());
    ASSERT_TRUE(h);
    EXPECT_EQ(SizeofResource(h, FindResource(h, MAKEINTRESOURCE(1), u"TEXTE")), 60u);
    EXPECT_TRUE(capture.contains(u"Cut.de"));
    EXPECT_TRUE(capture.contains(u"cut off"));
}
