/*
 * Finds folders and programs that several applications share, in an installation built below a
 * temporary folder. Machine-wide registry settings are consulted first, the company's before the
 * maker's where a company is asked for, and then default places such as the common program-files
 * folder or folders above the host. Tests add settings and folders step by step, so each new one
 * shows which source wins. The last tests cover data libraries, language variants of a file and
 * the splitting of texts. Lists are appended to, and failures show in the returned path and the
 * recorded message boxes.
 */
#include "base/locale/SharedFolders.h"

#include "base/locale/RegistrySettings.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/MessageBox.h"
#include "tests/testkit/RegistryTestSupport.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Copies in list order, so a comparison with the result checks the order of the entries as well.
// GetNext moves the position on, and it becomes null after the last entry.
std::vector<CString> items(const CStringList& list)
{
    std::vector<CString> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(list.GetNext(pos));
    return out;
}

// Machine-wide settings as the installation writes them.
void setMachine(LPCTSTR path, LPCTSTR name, const CString& text)
{
    dzt::test::setRegistryText(HKEY_LOCAL_MACHINE, path, name, text);
}

constexpr const char16_t* kMakerEnv = u"Software\\Dorvan GmbH\\Env";
// Counts only once a test has set this same name as the company.
constexpr const char16_t* kCompanyEnv = u"Software\\Kälte AG\\Env";

// An installation below a temporary folder: the host in inst/bin, the common
// program-files folder in Common.
class SharedFoldersTest : public ::testing::Test {
protected:
    // The host lies two folders deep, so searches above it stay inside the temporary folder: one
    // level up is "inst", two levels up is the temporary folder itself.
    void SetUp() override
    {
        dzt::test::resetProcessState();
        fs::create_directories(dir / "inst" / "bin");
        fs::create_directories(dir / "Common");
        dzt::sys::setPathOverride(dzt::sys::PathKind::Executable, dir / "inst" / "bin" / "host.exe");
        dzt::sys::setPathOverride(dzt::sys::PathKind::Library, dir / "inst" / "bin" / "libDZTBase.so");
        dzt::sys::setPathOverride(dzt::sys::PathKind::ProgramFilesCommon, dir / "Common");
    }
    CString path(const fs::path& p) const { return CString(dzt::fromUtf8(p.string())); }
    // Folders are returned with a trailing "/", files without; the two helpers keep the
    // expectations apart.
    CString folder(const fs::path& p) const { return path(p) + u"/"; }
    void touch(const fs::path& p)
    {
        fs::create_directories(p.parent_path());
        dzt::test::writeFileBytes(p, "x");
    }
    const std::vector<dzt::win::MessageBoxCall>& boxes() const
    {
        return dzt::win::MessageBoxScript::instance().calls();
    }
    dzt::test::TempDir dir;
};

} // namespace

TEST_F(SharedFoldersTest, WithoutSettingsTheCommonProgramFilesFolderCountsWhenItExists)
{
    CString out;
    // False only says that the folder is missing. The output still holds the path that was tried,
    // with the name in its default spelling.
    EXPECT_FALSE(getSharedFilesFolder(out, true));
    EXPECT_EQ(out, folder(dir / "Common" / "Dorvan GmbH"));
    fs::create_directories(dir / "Common" / "dorvan gmbh");
    EXPECT_TRUE(getSharedFilesFolder(out, true));
    EXPECT_EQ(out, folder(dir / "Common" / "dorvan gmbh"));
    setRegCompany(u"Kälte AG");
    // With a company set, this form looks for the company's folder and does not fall back to the
    // maker's, although that one exists. Asking for the maker's form still finds it.
    EXPECT_FALSE(getSharedFilesFolder(out, true));
    EXPECT_EQ(out, folder(dir / "Common" / "Kälte AG"));
    EXPECT_TRUE(getSharedFilesFolder(out, false));
}

TEST_F(SharedFoldersTest, CommonFilesValuesComeFirstCompanyBeforeMaker)
{
    fs::create_directories(dir / "Maker");
    fs::create_directories(dir / "Company");
    // The values come with and without a separator at the end; the result has exactly one either
    // way.
    setMachine(kMakerEnv, u"CommonFiles", path(dir / "Maker")); // no trailing separator
    setMachine(kCompanyEnv, u"CommonFiles", path(dir / "Company") + u"\\");
    CString out;
    EXPECT_TRUE(getSharedFilesFolder(out, true));
    EXPECT_EQ(out, folder(dir / "Maker")); // no company set: the company form names no key
    setRegCompany(u"Kälte AG");
    EXPECT_TRUE(getSharedFilesFolder(out, true));
    EXPECT_EQ(out, folder(dir / "Company"));
    EXPECT_TRUE(getSharedFilesFolder(out, false));
    EXPECT_EQ(out, folder(dir / "Maker"));
    // A value naming a missing folder does not count.
    setMachine(kMakerEnv, u"CommonFiles", path(dir / "Gone"));
    // The common program-files folder is tried next, but it has no maker folder in this test, so
    // the search fails altogether.
    EXPECT_FALSE(getSharedFilesFolder(out, false));
}

TEST_F(SharedFoldersTest, DllPathNamesTheSharedFolderAsItsParent)
{
    fs::create_directories(dir / "Common2" / "Dll");
    // The value is written with backslashes and in another case than the folders on disk. The
    // shared folder is the parent of the one named, so "common2\DLL\" leads to "Common2", spelled
    // as found.
    setMachine(kMakerEnv, u"DllPath", path(dir.path()) + u"\\common2\\DLL\\");
    CString out;
    EXPECT_TRUE(getSharedFilesFolder(out, false));
    EXPECT_EQ(out, folder(dir / "Common2"));
    EXPECT_TRUE(getDllFolder(out));
    EXPECT_EQ(out, folder(dir / "Common2" / "Dll"));
}

TEST_F(SharedFoldersTest, SharedDllFolderPrefersTheCadFolder)
{
    CString out;
    EXPECT_FALSE(getSharedDllFolder(out));
    fs::create_directories(dir / "Common" / "Dorvan GmbH" / "DLL");
    // No registry setting exists in this test, so the maker's shared folder comes from the common
    // program-files folder and its DLL folder is found below it.
    EXPECT_TRUE(getSharedDllFolder(out));
    EXPECT_EQ(out, folder(dir / "Common" / "Dorvan GmbH" / "DLL"));
    fs::create_directories(dir / "Common" / "Dorvan GmbH" / "dorsysDll");
    // Both subfolders exist now, and the CAD one must win.
    EXPECT_TRUE(getSharedDllFolder(out));
    EXPECT_EQ(out, folder(dir / "Common" / "Dorvan GmbH" / "dorsysDll"));
    // The company's folder stands in when the maker has none.
    fs::remove_all(dir / "Common" / "Dorvan GmbH");
    setRegCompany(u"Kälte AG");
    fs::create_directories(dir / "Common" / "Kälte AG" / "Dll");
    // A company without a setting is enough: its folder is looked for in the same common place as
    // the maker's.
    EXPECT_TRUE(getSharedDllFolder(out));
    EXPECT_EQ(out, folder(dir / "Common" / "Kälte AG" / "Dll"));
}

TEST_F(SharedFoldersTest, AddressBookFromTheUserSettingOrTheSharedFolder)
{
    CString out;
    EXPECT_FALSE(getAddressBookFile(out));
    EXPECT_FALSE(getAddressBookFolder(out));
    // Folder and file are found whatever their case, and the result keeps the spelling on disk.
    touch(dir / "Common" / "Dorvan GmbH" / "adressen" / "ADRESS.ADR");
    EXPECT_TRUE(getAddressBookFile(out));
    EXPECT_EQ(out, path(dir / "Common" / "Dorvan GmbH" / "adressen" / "ADRESS.ADR"));
    EXPECT_TRUE(getAddressBookFolder(out));
    EXPECT_EQ(out, folder(dir / "Common" / "Dorvan GmbH" / "adressen"));
    // The user's setting is taken without a check.
    writeHKCUString(u"/nowhere/book.adr", kMakerEnv, u"Adressen");
    // The shared address book still exists, yet the user's path wins although nothing lies there.
    // A caller has to be ready for a file that cannot be opened.
    EXPECT_TRUE(getAddressBookFile(out));
    EXPECT_EQ(out, u"/nowhere/book.adr");
}

TEST_F(SharedFoldersTest, ProjectManagerFromTheMachineOrAMessage)
{
    CString out;
    // The flag keeps the failure quiet; the same call without it shows the box.
    EXPECT_FALSE(getProjectManagerPath(out, true));
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(getProjectManagerPath(out, false));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text,
        u"Die Projektverwaltung wurde nicht gefunden.\nEine Neuinstallation könnte das Problem beheben.");
    EXPECT_EQ(boxes()[0].type, MB_OK);
    // The test creates no such file: the value is returned as stored, without looking at the disk.
    setMachine(kMakerEnv, u"Prv", u"/opt/prv/prv.exe");
    EXPECT_TRUE(getProjectManagerPath(out, false));
    EXPECT_EQ(out, u"/opt/prv/prv.exe");
    setRegCompany(u"Kälte AG");
    setMachine(kCompanyEnv, u"Prv", u"/opt/kaelte/prv.exe");
    // Both keys have a value now, and the company's is preferred.
    EXPECT_TRUE(getProjectManagerPath(out, false));
    EXPECT_EQ(out, u"/opt/kaelte/prv.exe");
}

TEST_F(SharedFoldersTest, UpdateProgramBesideOrAboveTheHostOrInTheSharedFolder)
{
    CString out;
    EXPECT_FALSE(findUpdateProgram(out, false));
    ASSERT_EQ(boxes().size(), 1u);
    // On failure the output is the last path tried, the one in the shared folder. The box repeats
    // it, so the user can see where the program was expected.
    CString last = folder(dir / "Common" / "Dorvan GmbH") + u"Dll/dorUpdater.exe";
    EXPECT_EQ(out, last);
    EXPECT_EQ(boxes()[0].text,
        u"Das Online-Update-Programm wurde nicht gefunden.\nÜberprüfen Sie bitte folgenden Pfad:\n" + last);

    touch(dir / "Common" / "Dorvan GmbH" / "Dll" / "dorUpdater.exe");
    EXPECT_TRUE(findUpdateProgram(out, true));
    EXPECT_EQ(out, path(dir / "Common" / "Dorvan GmbH" / "Dll" / "dorUpdater.exe"));
    touch(dir / "common files" / "dll" / "DORUPDATER.EXE"); // two levels above the host, another case
    // The copy in the shared folder still exists, so this also proves that the folders around the
    // host are searched first.
    EXPECT_TRUE(findUpdateProgram(out, true));
    EXPECT_EQ(out, path(dir / "common files" / "dll" / "DORUPDATER.EXE"));
    // Still the one box from the failed call at the start: successful searches add none.
    EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(SharedFoldersTest, SecondUpdateProgramInTheSharedDllFolder)
{
    CString out;
    EXPECT_FALSE(findUpdateProgram2(out, true));
    EXPECT_TRUE(boxes().empty());
    // This program has a folder of its own below the shared Dll folder, unlike the first one,
    // which lies directly in it.
    touch(dir / "Common" / "Dorvan GmbH" / "Dll" / "dorUpdater" / "dorupdater2k8.exe");
    EXPECT_TRUE(findUpdateProgram2(out, false));
    EXPECT_EQ(out, path(dir / "Common" / "Dorvan GmbH" / "Dll" / "dorUpdater" / "dorupdater2k8.exe"));
    fs::remove_all(dir / "Common" / "Dorvan GmbH" / "Dll" / "dorUpdater");
    EXPECT_FALSE(findUpdateProgram2(out, false));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].text.find(u"dorUpdater/dorupdater2k8.exe"), std::u16string::npos);
}

TEST_F(SharedFoldersTest, DataLibrariesOneOrTwoLevelsBelowEachRoot)
{
    // What counts as a library is a folder that contains "MMD" in any case; the result is that
    // folder, not "MMD" itself. "Hersteller/A" is two levels down and found, "X/Y/Z" is three
    // levels down and not. "With.Dot" is left out although it is only one level down.
    fs::create_directories(dir / "Lib1" / "Hersteller" / "A" / "mmd");
    fs::create_directories(dir / "Lib1" / "Direct" / "MMD");
    fs::create_directories(dir / "Lib1" / "X" / "Y" / "Z" / "MMD");
    fs::create_directories(dir / "Lib1" / "With.Dot" / "MMD");
    fs::create_directories(dir / "Lib2" / "B" / "MMD");
    fs::create_directories(dir / "Lib3" / "C" / "MMD");
    // Two more roots need no setting: "DataSrc" one level above the host's folder and "DataSrc_2"
    // two levels above it.
    fs::create_directories(dir / "inst" / "DataSrc" / "D" / "MMD");
    fs::create_directories(dir / "DataSrc_2" / "E" / "MMD");
    setMachine(kMakerEnv, u"CommonLib", path(dir / "Lib1"));
    // The value holds several roots split at ";". A root that does not exist is skipped and the
    // search goes on, so "Missing" does no harm to the parts after it.
    setMachine(
        kMakerEnv, u"CommonLibPlus", path(dir / "Lib2") + u";" + path(dir / "Missing") + u";;" + path(dir / "Lib3"));

    CStringList list;
    // Results are added behind what the list already holds; the function does not clear it.
    list.AddTail(u"kept");
    EXPECT_TRUE(getDataLibraryFolders(list, false));
    // An empty part ends the roots, so Lib3 is not searched.
    EXPECT_EQ(items(list),
        (std::vector<CString> { u"kept", folder(dir / "Lib1" / "Direct"), folder(dir / "Lib1" / "Hersteller" / "A"),
            folder(dir / "Lib2" / "B"), folder(dir / "inst" / "DataSrc" / "D"), folder(dir / "DataSrc_2" / "E") }));

    // Read-only folders are left out when asked.
    fs::permissions(dir / "Lib1" / "Direct", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
        fs::perm_options::remove);
    CStringList writable;
    collectDataLibraryFolders(writable, true);
    // Five libraries were found above; without "Direct" four remain.
    EXPECT_EQ(writable.GetCount(), 4);
    // The owner's right must come back before the temporary folder is removed, as deleting the
    // entries inside needs it.
    fs::permissions(dir / "Lib1" / "Direct", fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(SharedFoldersTest, DataLibraryFilesMatchThePatternInTheSubfolder)
{
    touch(dir / "inst" / "DataSrc" / "D" / "MMD" / "a.vdi");
    touch(dir / "inst" / "DataSrc" / "D" / "MMD" / "B.VDI");
    touch(dir / "inst" / "DataSrc" / "D" / "MMD" / ".hidden.vdi");
    touch(dir / "inst" / "DataSrc" / "D" / "MMD" / "c.txt");
    touch(dir / "inst" / "DataSrc" / "D" / "top.vdi");
    CStringList list;
    // The pattern ignores case, so "B.VDI" matches, and it comes after "a.vdi". Hidden files are
    // skipped, and "top.vdi" lies outside the subfolder searched.
    findDataLibraryFiles(list, u"MMD", u"*.vdi");
    CString d = folder(dir / "inst" / "DataSrc" / "D");
    EXPECT_EQ(items(list), (std::vector<CString> { d + u"MMD/a.vdi", d + u"MMD/B.VDI" }));
    CStringList top;
    // Without a subfolder the library folder itself is searched, and files in "MMD" no longer
    // count.
    findDataLibraryFiles(top, nullptr, u"*.vdi");
    EXPECT_EQ(items(top), std::vector<CString> { d + u"top.vdi" });
}

TEST_F(SharedFoldersTest, LanguageVariantsOfAFile)
{
    touch(dir / "Texte_de.txt");
    touch(dir / "texte_FR.TXT");
    touch(dir / "Texte.txt");
    fs::create_directories(dir / "Texte_xx.txt");
    CStringList a, b;
    // The file named need not exist: its "_en" is taken off and variants of "Texte" are looked
    // for. "Texte.txt" has no language code and "Texte_xx.txt" is a folder, so two remain. The
    // second list gets each code as spelled on disk, the first an empty text for each.
    EXPECT_EQ(findLanguageFile(path(dir / "Texte_en.txt"), a, b), 2);
    EXPECT_EQ(items(b), (std::vector<CString> { u"de", u"FR" }));
    EXPECT_EQ(items(a), (std::vector<CString> { u"", u"" }));

    touch(dir / "Plain.dat");
    CStringList a2, b2;
    // There are no variants here, so the file counts itself. It is given the program language,
    // which is "de" as long as none is stored.
    EXPECT_EQ(findLanguageFile(path(dir / "Plain.dat"), a2, b2), 1);
    EXPECT_EQ(items(b2), std::vector<CString> { u"de" });
    setRegCompany(u"Kälte AG");
    setProgramLanguage(u"en");
    // The same lists are used again, so the new "en" follows the "de" from the call before, while
    // the result counts only this call's find.
    EXPECT_EQ(findLanguageFile(path(dir / "Plain.dat"), a2, b2), 1);
    EXPECT_EQ(items(b2), (std::vector<CString> { u"de", u"en" }));

    EXPECT_EQ(findLanguageFile(path(dir / "Missing.dat"), a2, b2), 0);
    // A name without a dot, or with nothing before it, offers no place for a language code and
    // gives 0.
    EXPECT_EQ(findLanguageFile(path(dir / "NoDot"), a2, b2), 0);
    EXPECT_EQ(findLanguageFile(u".txt", a2, b2), 0);
}

// One call and its expected result; the number of the wanted part starts at 1.
struct PartRow {
    const char16_t* text;
    int n;
    const char16_t* separator;
    const char16_t* part;
};

// Part 0 and parts past the end are empty, as is the place between two separators. A line break at
// the very end of the text is dropped, so "a;b;c\n" gives "c", but one before a separator stays in
// its part. A separator may have several characters, and an empty one leaves the text whole.
const PartRow kParts[] = {
    { u"a;b;c", 1, u";", u"a" },
    { u"a;b;c", 3, u";", u"c" },
    { u"a;b;c", 4, u";", u"" },
    { u"a;b;c\n", 3, u";", u"c" },
    { u"a\n;b", 1, u";", u"a\n" },
    { u"a;;c", 2, u";", u"" },
    { u"a<>b<>c", 2, u"<>", u"b" },
    { u"", 1, u";", u"" },
    { u"a;b", 0, u";", u"" },
    { u"abc", 1, u"", u"abc" },
};

TEST_F(SharedFoldersTest, NthPartBetweenSeparators)
{
    for (const auto& row : kParts) {
        // Names the text and the part number when a row fails, since several rows share the same
        // text.
        SCOPED_TRACE(dzt::toUtf8(row.text) + " #" + std::to_string(row.n));
        CString out = u"old";
        EXPECT_EQ(getNthPart(out, row.text, row.n, row.separator), row.part);
    }
}
