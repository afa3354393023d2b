/*
 * Looks up program, support and user-standards folders in a real directory tree below a temporary
 * folder, with the executable's path overridden to point into it. A file search tries the
 * subfolder named after the module, then the data folder itself, then the data folder one level
 * higher. Names match whatever their case, and a hit is returned as spelled on disk. Each test
 * creates just the folders its case needs, often adding more between calls to show which place
 * wins. Failures are checked through the returned path and the recorded message boxes.
 */
#include "base/locale/ProgramFolders.h"

#include "platform/core/Utf.h"
#include "platform/module/ModuleTable.h"
#include "platform/module/ResourceFile.h"
#include "platform/sys/Path.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/MessageBox.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// An installation C:\P\Roduzoru\Roduzoru.exe, as a tree below a temporary folder.
class ProgramFoldersTest : public ::testing::Test {
protected:
    // Only the folder is created. Roduzoru.exe itself does not exist, since the lookups need just
    // its path.
    void SetUp() override
    {
        dzt::test::resetProcessState();
        fs::create_directories(dir / "P" / "Roduzoru");
        dzt::sys::setPathOverride(dzt::sys::PathKind::Executable, dir / "P" / "Roduzoru" / "Roduzoru.exe");
    }
    // Gives the path without a trailing separator, so a test that expects a folder adds "/"
    // itself.
    CString path(const fs::path& p) const { return CString(dzt::fromUtf8(p.string())); }
    void touch(const fs::path& p)
    {
        fs::create_directories(p.parent_path());
        dzt::test::writeFileBytes(p, "x");
    }
    dzt::test::TempDir dir;
};

} // namespace

TEST_F(ProgramFoldersTest, ProgramFolderAndItsDataFolders)
{
    CString out;
    EXPECT_EQ(getProgramFolder(out), path(dir / "P" / "Roduzoru") + u"/");
    // Neither data folder exists yet, so the result is the default spelling, "SUPPORT", below the
    // program folder.
    EXPECT_EQ(getSupportFolder(out), path(dir / "P" / "Roduzoru" / "SUPPORT") + u"/");
    EXPECT_EQ(getUserStandardsFolder(out), path(dir / "P" / "Roduzoru" / "User-Standards") + u"/");
    fs::create_directories(dir / "P" / "Roduzoru" / "Support");
    EXPECT_EQ(getSupportFolder(out), path(dir / "P" / "Roduzoru" / "Support") + u"/"); // as spelled on disk
}

TEST_F(ProgramFoldersTest, FileOnlyOneLevelUpIsFoundOnTheThirdTry)
{
    touch(dir / "P" / "Support" / "Daten.txt");
    CString out;
    // Quiet is off here, so the empty list of boxes also proves that the two failed tries before
    // the hit are not reported.
    EXPECT_TRUE(findSupportFile(out, nullptr, u"Daten.txt", false));
    EXPECT_EQ(out, path(dir / "P" / "Support" / "Daten.txt"));
    EXPECT_TRUE(dzt::win::MessageBoxScript::instance().calls().empty());
}

TEST_F(ProgramFoldersTest, ModuleSubfolderComesFirstWhateverItsCase)
{
    touch(dir / "P" / "Roduzoru" / "support" / "RODUZORU" / "daten.TXT");
    touch(dir / "P" / "Roduzoru" / "support" / "Daten.txt");
    CString out;
    // Both files match the name asked for. The one in the subfolder that carries the program's
    // name must win over the one directly in the support folder.
    EXPECT_TRUE(findSupportFile(out, nullptr, u"Daten.txt", true));
    EXPECT_EQ(out, path(dir / "P" / "Roduzoru" / "support" / "RODUZORU" / "daten.TXT"));
    touch(dir / "P" / "user-standards" / "Vorgabe.dat");
    // Nothing lies beside the program, so this one is found one level up, by a name in another
    // case.
    EXPECT_TRUE(findUserStandardsFile(out, nullptr, u"vorgabe.dat", true));
    EXPECT_EQ(out, path(dir / "P" / "user-standards" / "Vorgabe.dat"));
}

TEST_F(ProgramFoldersTest, MissingFileIsToldUnlessQuiet)
{
    CString out;
    // The output is overwritten even on failure. With no folder on disk to copy the spelling from,
    // the path shows the default "Support".
    EXPECT_FALSE(findSupportFile(out, nullptr, u"Fehlt.txt", true));
    EXPECT_EQ(out, path(dir / "P") + u"/Support/Fehlt.txt"); // the last path tried
    EXPECT_TRUE(dzt::win::MessageBoxScript::instance().calls().empty());

    EXPECT_FALSE(findUserStandardsFile(out, nullptr, u"Fehlt.txt", false));
    // A reference to the recorded list, so the size check at the end of the test would see a
    // further box.
    const auto& calls = dzt::win::MessageBoxScript::instance().calls();
    ASSERT_EQ(calls.size(), 1u);
    // The box names the file as asked for, not a path, and has the same wording for a
    // user-standards file.
    EXPECT_EQ(calls[0].text, u"Supportdatei <Fehlt.txt> kann nicht gefunden werden");
    EXPECT_EQ(calls[0].type, MB_OK);
    // Without a file name there is nothing to tell.
    EXPECT_FALSE(findSupportFile(out, nullptr, nullptr, false));
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ProgramFoldersTest, SubFolderBesideAboveOrAsNamed)
{
    CString out;
    // True does not mean that the folder exists: the missing trailing separator is what tells the
    // caller.
    EXPECT_TRUE(getProgramSubFolder(out, u"Vorlagen"));
    EXPECT_EQ(out, path(dir / "P" / "Roduzoru" / "Vorlagen")); // no separator: it does not exist
    fs::create_directories(dir / "P" / "vorlagen");
    // A separator at the end of the wanted name is accepted and does not alter the search. The
    // folder beside the program is still missing, so the one above it is taken.
    EXPECT_TRUE(getProgramSubFolder(out, u"Vorlagen\\"));
    EXPECT_EQ(out, path(dir / "P" / "vorlagen") + u"/");
    fs::create_directories(dir / "P" / "Roduzoru" / "VORLAGEN");
    // Now both places have a match, and the one beside the program goes first.
    EXPECT_TRUE(getProgramSubFolder(out, u"Vorlagen"));
    EXPECT_EQ(out, path(dir / "P" / "Roduzoru" / "VORLAGEN") + u"/");
    EXPECT_FALSE(getProgramSubFolder(out, nullptr));
}

TEST_F(ProgramFoldersTest, SupportAndBmpFolderPathsInTheCallersBuffer)
{
    char16_t buffer[MAX_PATH];
    // A missing support folder is no failure here; the caller gets a usable folder all the same.
    EXPECT_TRUE(getSupportFolderPath(buffer, MAX_PATH));
    EXPECT_EQ(CString(buffer), path(dir / "P" / "Roduzoru") + u"/"); // none: the program folder
    fs::create_directories(dir / "P" / "bmp");
    // There is no bmp folder beside the program, so the search goes one level up.
    EXPECT_TRUE(getBmpFolderPath(buffer, MAX_PATH));
    EXPECT_EQ(CString(buffer), path(dir / "P" / "bmp") + u"/");
    fs::create_directories(dir / "P" / "Roduzoru" / "SUPPORT");
    EXPECT_TRUE(getSupportFolderPath(buffer, MAX_PATH));
    EXPECT_EQ(CString(buffer), path(dir / "P" / "Roduzoru" / "SUPPORT") + u"/");
    // Regression: a buffer too small is refused instead of overrun.
    char16_t small[8] = { u'z' };
    // The path cannot fit into 8 characters. The buffer starts with 'z', so the zero checked next
    // proves that the function left an empty text instead of an untouched buffer.
    EXPECT_FALSE(getSupportFolderPath(small, 8));
    EXPECT_EQ(small[0], 0);
}

TEST_F(ProgramFoldersTest, UnknownProgramFileAnswersFalse)
{
    // An empty path stands for a program file the system cannot name. Every lookup below starts
    // from that path and so has to fail.
    dzt::sys::setPathOverride(dzt::sys::PathKind::Executable, fs::path());
    CString out;
    char16_t buffer[MAX_PATH];
    EXPECT_FALSE(getProgramSubFolder(out, u"Vorlagen"));
    EXPECT_FALSE(getSupportFolderPath(buffer, MAX_PATH));
    EXPECT_FALSE(findSupportFile(out, nullptr, u"x.txt", true));
}

TEST_F(ProgramFoldersTest, GivenModuleNamesTheFoldersSearched)
{
    // The test program itself as the module: its folder, not the host's, is searched.
    HMODULE module = GetModuleHandle(nullptr);
    ASSERT_NE(module, nullptr);
    char16_t file[4096];
    ASSERT_GT(GetModuleFileName(module, file, 4096), 0u);
    fs::path bin = dzt::sys::toFsPath(file).parent_path();
    CString out;
    // A search that fails leaves its last path in the output, which shows where it looked: one
    // level above the test program's folder, not below the overridden installation.
    EXPECT_FALSE(findSupportFile(out, module, u"dzt-no-such-file.txt", true));
    EXPECT_EQ(out, path(bin.parent_path()) + u"/Support/dzt-no-such-file.txt");
}

// Regression: a library's module subfolder kept the shared object's "lib" and
// ".so": the folder is named as the library it stands for, as its language
// modules are ("libDZTBase.so.1" looks in "Support/DZTBase/").
TEST_F(ProgramFoldersTest, LibraryModuleSubfolderIsNamedAsTheLibrary)
{
    // A leading "lib" goes, and so does ".so" with any version numbers after it:
    // "libRoduzoru.so.1.2" becomes "Roduzoru".
    const struct {
        const char* file;
        const char* subfolder;
    } rows[] = {
        { "libRoduzoru.so", "Roduzoru" },
        { "libRoduzoru.so.1.2", "Roduzoru" },
        { "Roduzoru.dll", "Roduzoru" },
        { "Roduzoru_r.dll", "Roduzoru_r" }, // only the extension goes, as for a program
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        // A stand-in library: a resource module named like the library.
        const fs::path library = dir / "P" / "Roduzoru" / row.file;
        // One string resource is enough content for LoadLibrary to accept the file, so no real
        // library has to be built.
        dzt::module::ResourceFileWriter writer;
        writer.addString(1, u"Bibliothek");
        dzt::test::writeFileBytes(library, writer.bytes());
        HMODULE module = LoadLibrary(dzt::fromUtf8(library.string()).c_str());
        ASSERT_NE(module, nullptr);
        // The library lies in the program folder, so its support folder is the one beside it.
        const fs::path wanted = dir / "P" / "Roduzoru" / "Support" / row.subfolder / "Daten.txt";
        touch(wanted);
        CString out;
        EXPECT_TRUE(findSupportFile(out, module, u"Daten.txt", true));
        EXPECT_EQ(out, path(wanted));
        FreeLibrary(module);
        // Three rows share the subfolder "Roduzoru". Without this removal, a later row could pass
        // on the file an earlier one left behind.
        fs::remove_all(dir / "P" / "Roduzoru" / "Support");
    }
}
