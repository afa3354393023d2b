/*
 * Reads and writes program settings in a registry store that is reset before each test. The
 * company and application names are process-wide state: until they are set, functions that build a
 * key from them fail or return their default. Environment settings exist in two forms, one below a
 * fixed maker name and one below the current company, and the language getters ask the company's
 * key first. Tests plant values with the registry helpers, call the function, then read back
 * through another function or look for the key. Further tests cover the program associated with a
 * file extension, the temporary folder and path formatting.
 */
#include "base/locale/RegistrySettings.h"

#include "platform/registry/RegistryStore.h"
#include "platform/sys/SystemInfo.h"
#include "tests/testkit/RegistryTestSupport.h"
#include "tests/testkit/ScopedEnv.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using dzt::test::setRegistryDword;
using dzt::test::setRegistryText;

// Looks without creating anything, unlike some of the functions under test. The key must be closed
// again, or the handle count checked in TearDown would not return to zero.
bool keyExists(HKEY hive, LPCTSTR path)
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(hive, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

class RegistrySettingsTest : public ::testing::Test {
protected:
    void SetUp() override { dzt::test::resetProcessState(); }
    // Each key a test or a tested function opens has to be closed by now; a leaked handle fails
    // the test that caused it.
    void TearDown() override { EXPECT_EQ(dzt::registry::RegistryStore::instance().openHandleCount(), 0u); }
};

} // namespace

TEST_F(RegistrySettingsTest, OpenAppRegKeyCreatesCompanyAndApplicationKeys)
{
    EXPECT_EQ(openAppRegKey(), nullptr); // no names yet
    setRegCompanyAndApplication(u"Kälte AG", u"Planer");
    HKEY key = openAppRegKey();
    ASSERT_NE(key, nullptr);
    RegCloseKey(key);
    // Both levels were created by the one call. The paths are spelled differently on purpose: keys
    // match whatever their case, for "ä" and "Ä" too.
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, u"software\\Kälte AG"));
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, u"Software\\KÄLTE AG\\planer"));
}

TEST_F(RegistrySettingsTest, NullNameLeavesTheStoredOneAndNamesAreCopies)
{
    EXPECT_EQ(getRegCompany(), nullptr);
    EXPECT_EQ(getRegApplication(), nullptr);
    std::u16string company = u"Kälte AG";
    setRegCompanyAndApplication(company.c_str(), u"Planer");
    // Changes the caller's text after the call; the stored name must not follow.
    company[0] = u'X';
    EXPECT_EQ(CString(getRegCompany()), u"Kälte AG");
    setRegCompanyAndApplication(nullptr, u"Rechner");
    EXPECT_EQ(CString(getRegCompany()), u"Kälte AG");
    EXPECT_EQ(CString(getRegApplication()), u"Rechner");
    // The argument points into the stored name itself, so the setter must not release the old text
    // before it has copied the new one.
    setRegCompany(getRegCompany()); // our own pointer back
    EXPECT_EQ(CString(getRegCompany()), u"Kälte AG");
    // Setting the company alone must leave the application name as it was.
    setRegCompany(u"Other");
    EXPECT_EQ(CString(getRegApplication()), u"Rechner");
    freeRegNames();
    EXPECT_EQ(getRegCompany(), nullptr);
}

TEST_F(RegistrySettingsTest, EnvironmentKeyInCompanyAndMakerForm)
{
    CString path;
    // The path comes back twice, as the return value and in the caller's string.
    EXPECT_EQ(CString(getEnvKeyPath(path, false)), u"Software\\Dorvan GmbH\\Env");
    EXPECT_EQ(path, u"Software\\Dorvan GmbH\\Env");
    // Without a company the company form names no key, and reads through it fail.
    EXPECT_TRUE(CString(getEnvKeyPath(path, true)).IsEmpty());
    // Plants a language directly at the root of the hive. If the empty path were opened as a key,
    // the getter would find "xx" there; instead it must fail and leave the output alone.
    setRegistryText(HKEY_CURRENT_USER, u"", u"Lang", u"xx");
    CString code = u"keep";
    EXPECT_FALSE(getProgramLanguage(code));
    EXPECT_EQ(code, u"keep");
    setRegCompany(u"Kälte AG");
    // The pointer returned does not belong to the caller's string but to a text shared by these
    // functions, so a caller who needs it longer must copy it before the next call.
    LPCTSTR shared = getEnvRegistryPath(path, true);
    EXPECT_EQ(path, u"Software\\Kälte AG\\Env");
    getEnvKeyPath(path, false);
    EXPECT_EQ(CString(shared), u"Software\\Dorvan GmbH\\Env"); // one shared text
}

TEST_F(RegistrySettingsTest, LanguagesPreferTheCompanyKeyAndPrintLanguageDefaultsToGerman)
{
    setRegCompany(u"Kälte AG");
    CString code = u"unchanged";
    // The two getters differ when nothing is stored: this one leaves the output unchanged, while
    // the print language also returns false but fills in "de".
    EXPECT_FALSE(getProgramLanguage(code));
    EXPECT_EQ(code, u"unchanged");
    EXPECT_FALSE(getPrintLanguage(code));
    EXPECT_EQ(code, u"de");

    // Only the maker's key has values now, so both getters fall back to it although a company is
    // set.
    setRegistryText(HKEY_CURRENT_USER, u"Software\\Dorvan GmbH\\Env", u"Lang", u"fr");
    setRegistryText(HKEY_CURRENT_USER, u"Software\\Dorvan GmbH\\Env", u"PrintLang", u"it");
    EXPECT_TRUE(getProgramLanguage(code));
    EXPECT_EQ(code, u"fr");
    EXPECT_TRUE(getPrintLanguage(code));
    EXPECT_EQ(code, u"it");

    // The maker's "fr" and "it" remain in place; the new values win because they are stored under
    // the company's key, which is asked first.
    setProgramLanguage(u"en");
    setPrintLanguage(u"pl");
    EXPECT_TRUE(getProgramLanguage(code));
    EXPECT_EQ(code, u"en");
    EXPECT_TRUE(getPrintLanguage(code));
    EXPECT_EQ(code, u"pl");
    CString stored;
    EXPECT_TRUE(readHKCUValue(stored, u"Software\\Kälte AG\\Env", u"PrintLang"));
    EXPECT_EQ(stored, u"pl");
}

TEST_F(RegistrySettingsTest, ReadersGiveTextsAndDecimalNumbers)
{
    setRegistryDword(HKEY_CURRENT_USER, u"K", u"n", 42);
    // Stored as 0xFFFFFFFB. The reader takes a number as signed, so the text is "-5" and not
    // 4294967291.
    setRegistryDword(HKEY_LOCAL_MACHINE, u"K", u"neg", static_cast<DWORD>(-5));
    setRegistryText(HKEY_CURRENT_USER, u"K", u"t", u"  17abc");
    HKEY key = nullptr;
    // A binary value has to be written through the registry functions themselves, as the helpers
    // used here write texts and numbers.
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"K", &key), ERROR_SUCCESS);
    BYTE b = 1;
    RegSetValueEx(key, u"bin", 0, REG_BINARY, &b, 1);
    RegCloseKey(key);

    CString out;
    EXPECT_TRUE(readHKCUValue(out, u"K", u"n"));
    EXPECT_EQ(out, u"42");
    EXPECT_TRUE(readHKLMValue(out, u"k", u"NEG"));
    EXPECT_EQ(out, u"-5");
    out = u"before";
    EXPECT_TRUE(readHKCUValue(out, u"K", u"bin")); // another type: true, output unchanged
    EXPECT_EQ(out, u"before");
    // A missing value empties the output, whereas a value of an unsupported type leaves it as it
    // was. Callers can tell the two apart by the result.
    EXPECT_FALSE(readHKCUValue(out, u"K", u"missing"));
    EXPECT_TRUE(out.IsEmpty());
    out = u"before";
    EXPECT_FALSE(readHKLMValue(out, u"NoKey", u"n"));
    EXPECT_TRUE(out.IsEmpty());

    int number = -1;
    // Leading blanks are skipped and reading stops at the first character that is no digit, so "
    // 17abc" gives 17.
    EXPECT_TRUE(readHKCUInt(number, u"K", u"t"));
    EXPECT_EQ(number, 17);
    EXPECT_TRUE(readHKCUInt(number, u"K", u"n"));
    EXPECT_EQ(number, 42);
    EXPECT_FALSE(readHKCUInt(number, u"K", u"missing"));
    // A failed read sets the number to 0; it does not keep the 42 from before.
    EXPECT_EQ(number, 0);

    // In memory the number is the bytes 42 00 41 00, which as UTF-16 text are "B" and "A". It is
    // stored under the empty name, the key's default value, which the null name then reads.
    setRegistryDword(HKEY_CLASSES_ROOT, u".x", u"", 0x00410042); // any value read as text
    EXPECT_TRUE(readHKCRValue(out, u".x", nullptr));
    EXPECT_EQ(out, u"BA");
}

TEST_F(RegistrySettingsTest, WritersStoreTextsAndCreateKeys)
{
    // The arguments run text, key path, value name. The key and its parent do not exist yet and
    // are created by the write.
    EXPECT_TRUE(writeHKCUString(u"Kälte", u"A\\B", u"s"));
    EXPECT_TRUE(writeHKCUNumber(-12, u"A\\B", u"n"));
    CString out;
    EXPECT_TRUE(readHKCUValue(out, u"A\\B", u"s"));
    EXPECT_EQ(out, u"Kälte");
    EXPECT_TRUE(readHKCUValue(out, u"A\\B", u"n"));
    EXPECT_EQ(out, u"-12");
    // A key name with a line break is refused, and the writer passes the failure on.
    EXPECT_FALSE(writeHKCUString(u"x", u"Bad\nKey", u"s"));
}

TEST_F(RegistrySettingsTest, NewUserKeyTakesOverTheMachineValues)
{
    setRegistryText(HKEY_LOCAL_MACHINE, u"Software\\P", u"A", u"1");
    setRegistryText(HKEY_LOCAL_MACHINE, u"Software\\P", u"B", u"2");
    setRegistryDword(HKEY_LOCAL_MACHINE, u"Software\\P", u"C", 3);
    CString out;
    // The user has no such key yet, so asking for "B" copies the whole machine key. "A" and "C"
    // are then readable for the user without having been asked for.
    EXPECT_TRUE(readHKCUValueOrCopyHKLM(out, u"Software\\P", u"B"));
    EXPECT_EQ(out, u"2");
    EXPECT_TRUE(readHKCUValue(out, u"Software\\P", u"A"));
    EXPECT_EQ(out, u"1");
    EXPECT_TRUE(readHKCUValue(out, u"Software\\P", u"C"));
    EXPECT_EQ(out, u"3");

    // An existing user key takes over only the one value asked for, as text.
    setRegistryText(HKEY_LOCAL_MACHINE, u"Software\\P", u"D", u"4");
    setRegistryText(HKEY_LOCAL_MACHINE, u"Software\\P", u"E", u"5");
    EXPECT_TRUE(readHKCUValueOrCopyHKLM(out, u"Software\\P", u"D"));
    EXPECT_EQ(out, u"4");
    // "E" was not asked for, so it stays with the machine. This is how the test tells copying one
    // value from copying the key.
    EXPECT_FALSE(readHKCUValue(out, u"Software\\P", u"E"));
    EXPECT_FALSE(readHKCUValueOrCopyHKLM(out, u"Software\\P", u"Z"));
    EXPECT_TRUE(out.IsEmpty());
    // Neither hive has this key, so there is nothing to copy.
    EXPECT_FALSE(readHKCUValueOrCopyHKLM(out, u"Software\\Q", u"A"));
}

TEST_F(RegistrySettingsTest, ProfileAndSectionNumbers)
{
    // Without names there is no key to read, and the caller's default comes back. The write that
    // follows has no default to offer and reports false.
    EXPECT_EQ(getProfileDword(u"InfoMessages", u"m1", static_cast<DWORD>(-1)), static_cast<DWORD>(-1));
    EXPECT_FALSE(setProfileDword(u"InfoMessages", u"m1", 6));
    setRegCompanyAndApplication(u"Kälte AG", u"Planer");
    EXPECT_EQ(getProfileDword(u"InfoMessages", u"m1", static_cast<DWORD>(-1)), static_cast<DWORD>(-1));
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, u"software\\Kälte AG\\Planer\\InfoMessages")); // reading created it
    EXPECT_TRUE(setProfileDword(u"InfoMessages", u"m1", 6));
    EXPECT_EQ(getProfileDword(u"InfoMessages", u"m1", 0), 6u);
    // A section lies directly below the company key, without the application name between, so it
    // is shared by the company's applications.
    EXPECT_TRUE(setSectionDword(u"Shared", u"v", 9));
    CString out;
    EXPECT_TRUE(readHKCUValue(out, u"software\\Kälte AG\\Shared", u"v"));
    EXPECT_EQ(out, u"9");
}

TEST_F(RegistrySettingsTest, CompanyStringsAndTheirDeletion)
{
    CString out;
    // With no company set, reading gives the default and writing fails.
    EXPECT_EQ(getCompanyString(out, u"Sec", u"v", u"dflt"), u"dflt");
    EXPECT_FALSE(setCompanyString(u"Sec", u"v", u"x"));
    setRegCompany(u"Kälte AG");
    EXPECT_TRUE(setCompanyString(u"Sec", u"v", u"x"));
    EXPECT_TRUE(setCompanyString(u"Sec", u"w", u"y"));
    EXPECT_EQ(getCompanyString(out, u"Sec", u"v", u"dflt"), u"x");
    // A null text deletes, and the name decides how much: with a name only that value goes, with a
    // null name the whole section key.
    EXPECT_TRUE(setCompanyString(u"Sec", u"v", nullptr)); // deletes only the value
    EXPECT_EQ(getCompanyString(out, u"Sec", u"v", u"dflt"), u"dflt");
    EXPECT_EQ(getCompanyString(out, u"Sec", u"w", u"dflt"), u"y");
    EXPECT_TRUE(setCompanyString(u"Sec", nullptr, nullptr)); // deletes the section key
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, u"software\\Kälte AG\\Sec"));
    // Regression: a null name with no section must not delete the company key.
    EXPECT_FALSE(setCompanyString(u"", nullptr, nullptr));
    EXPECT_FALSE(setCompanyString(nullptr, nullptr, nullptr));
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, u"software\\Kälte AG"));
}

TEST_F(RegistrySettingsTest, EnvironmentValuesAreWrittenOnlyIntoAnExistingKey)
{
    // Nothing is reported when the key is missing: the write has no effect and the read gives an
    // empty text.
    writeEnvValue(u"AKT_PROJECT", u"/p");
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, u"Software\\Dorvan GmbH\\Env"));
    EXPECT_EQ(CString(readEnvValue(u"AKT_PROJECT")), u"");
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"Software\\Dorvan GmbH\\Env", &key), ERROR_SUCCESS);
    RegCloseKey(key);
    writeEnvValue(u"AKT_PROJECT", u"/projekte/a");
    EXPECT_EQ(CString(readEnvValue(u"AKT_PROJECT")), u"/projekte/a");
    // Longer than the reader returns: it hands out at most 129 characters, while the stored value
    // keeps all 300.
    CString longText(u'x', 300);
    writeEnvValue(u"Long", longText);
    CString stored;
    EXPECT_TRUE(readHKCUValue(stored, u"Software\\Dorvan GmbH\\Env", u"Long"));
    EXPECT_EQ(stored.GetLength(), 300); // stored whole
    EXPECT_EQ(CString(readEnvValue(u"Long")).GetLength(), 129);
}

TEST_F(RegistrySettingsTest, RegisteredOwnerComesFromTheNtVersionKey)
{
    CString owner = u"x";
    // The value does not exist yet, and the "x" from before must not survive.
    getRegisteredOwner(owner);
    EXPECT_TRUE(owner.IsEmpty());
    setRegistryText(
        HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Windows NT\\CurrentVersion", u"RegisteredOwner", u"Planer");
    getRegisteredOwner(owner);
    EXPECT_EQ(owner, u"Planer");
}

TEST_F(RegistrySettingsTest, AssociatedProgramFromUserChoiceFileClassOrFirstVerb)
{
    // The user's choice names a class, "Reader.Document", and the program comes from that class's
    // open command, so the lookup takes two steps.
    setRegistryText(HKEY_CURRENT_USER,
        u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.pdf\\UserChoice", u"ProgId",
        u"Reader.Document");
    setRegistryText(
        HKEY_CLASSES_ROOT, u"Reader.Document\\shell\\open\\command", u"", u"\"C:\\Prog\\Reader.exe\" \"%1\"");
    CString out;
    // The flag asks for the program in quotes. The argument "%1" is dropped in both forms, and the
    // extension may be given with or without its dot.
    EXPECT_TRUE(findAssociatedProgram(u"pdf", out, true));
    EXPECT_EQ(out, u"\"C:\\Prog\\Reader.exe\"");
    EXPECT_TRUE(findAssociatedProgram(u".pdf", out, false));
    EXPECT_EQ(out, u"C:\\Prog\\Reader.exe");

    // The file class of the extension; its first verb with a command.
    setRegistryText(HKEY_CLASSES_ROOT, u".dwg", u"", u"Cad.Drawing");
    // There is no open verb for this class, so another verb's command is used. Both name the same
    // program once %DZT_CAD% is expanded, and everything after the blank is cut off.
    setRegistryText(HKEY_CLASSES_ROOT, u"Cad.Drawing\\shell\\print\\command", u"", u"/opt/cad/cad.bin -p %1");
    setRegistryText(HKEY_CLASSES_ROOT, u"Cad.Drawing\\shell\\edit\\command", u"", u"%DZT_CAD%/cad.bin -e %1");
    {
        // The variable is needed only during the lookup, so it is set for this block alone.
        dzt::test::ScopedEnv cad("DZT_CAD", "/opt/cad");
        EXPECT_TRUE(findAssociatedProgram(u"dwg", out, true));
        EXPECT_EQ(out, u"\"/opt/cad/cad.bin\"");
    }

    // Cut at the first "%" after the last dot when no blank follows it.
    setRegistryText(HKEY_CLASSES_ROOT, u".txt", u"", u"Txt");
    setRegistryText(HKEY_CLASSES_ROOT, u"Txt\\shell\\open\\command", u"", u"editor.exe%1");
    EXPECT_TRUE(findAssociatedProgram(u"txt", out, false));
    EXPECT_EQ(out, u"editor.exe");

    out = u"x";
    // An unknown extension empties the output instead of leaving the old text.
    EXPECT_FALSE(findAssociatedProgram(u"none", out, true));
    EXPECT_TRUE(out.IsEmpty());
}

TEST_F(RegistrySettingsTest, TempFolderIsCreatedOrFallsBackToTemp)
{
    dzt::test::TempDir dir;
    // Neither "tmp" nor "dzt" exists yet, so the function has to create both levels.
    dzt::sys::setPathOverride(dzt::sys::PathKind::TempFolder, dir / "tmp" / "dzt");
    CString out;
    EXPECT_TRUE(getTempFolder(out));
    EXPECT_EQ(out, dzt::fromUtf8((dir / "tmp" / "dzt").string()) + u"/");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "tmp" / "dzt"));

    // The system names no temporary folder: "c:\TEMP\", a folder "c:" below the current one here.
    auto cwd = std::filesystem::current_path();
    // Here "c:\TEMP\" is a relative path. Moving into the temporary folder first makes the new
    // folder land there, where it is removed with the rest.
    std::filesystem::current_path(dir.path());
    dzt::sys::setPathOverride(dzt::sys::PathKind::TempFolder, std::filesystem::path());
    EXPECT_TRUE(getTempFolder(out));
    EXPECT_EQ(out, u"c:\\TEMP\\");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "c:" / "TEMP"));
    // Must come before the temporary folder is deleted at the end of the test, or the process
    // would be left in a folder that no longer exists.
    std::filesystem::current_path(cwd);
}

// A temporary folder the system names but that cannot be made is a failure, with no fallback.
TEST_F(RegistrySettingsTest, TempFolderThatCannotBeMadeFails)
{
    dzt::test::TempDir dir;
    // A plain file stands where a parent folder is needed, so creating the folder below it cannot
    // succeed.
    dzt::test::writeFileBytes(dir / "file", "x");
    dzt::sys::setPathOverride(dzt::sys::PathKind::TempFolder, dir / "file" / "tmp");
    CString out(u"unchanged");
    EXPECT_FALSE(getTempFolder(out));
    EXPECT_EQ(out, u"unchanged");
}

TEST_F(RegistrySettingsTest, FormatPathTextCutsToTheBuffer)
{
    char16_t buffer[MAX_PATH];
    formatPathText(buffer, u"%s\\%s", u"a", u"b");
    EXPECT_EQ(std::u16string(buffer), u"a\\b");
    // 400 characters do not fit into MAX_PATH, which is 260: 259 are kept and the last place holds
    // the terminating zero.
    CString longText(u'y', 400);
    formatPathText(buffer, u"%s", longText);
    EXPECT_EQ(std::u16string(buffer).size(), 259u);
    EXPECT_FALSE(stubReturnFalse());
}
