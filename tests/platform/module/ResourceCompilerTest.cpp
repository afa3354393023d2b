// The resource compiler of the build (bin/dztrescomp): scripts to resource modules.

#include "platform/core/Utf.h"
#include "platform/module/ModuleTable.h"
#include "platform/module/Resources.h"
#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

namespace {

// Runs the built compiler as a separate process on small scripts and checks what it leaves behind.
// compile() writes the script into a temporary folder, starts the program and hands back its exit
// status and printed text. The good script is followed through to LoadLibrary, which opens the new
// module so that its strings and dictionaries can be compared; the bad ones come from a table that
// pairs each script with its message.
struct CompileRun {
    int status;
    std::string output;
};

// The file names are fixed, so another run in the same folder replaces the script, and messages
// can be compared from "in.rc:" on. The single quotes keep a path with spaces in one argument.
CompileRun compile(const dzt::test::TempDir& dir, const std::string& script)
{
    dzt::test::writeFileBytes(dir / "in.rc", script);
    int status = 0;
    const std::string out = dzt::test::runCommand(
        std::string(DZT_BIN_DIR) + "/dztrescomp '" + (dir / "in.rc").string() + "' '" + (dir / "out.de").string() + "'",
        status);
    // A process that did not exit normally, for example one ended by a signal, gives -1, which
    // matches neither the 0 nor the 1 the tests expect.
    return { WIFEXITED(status) ? WEXITSTATUS(status) : -1, out };
}

struct ErrorCase {
    const char* script;
    const char* message;
};

const ErrorCase kErrors[] = {
    { "STRINGTABLE { 1 \"a\" ", "in.rc:1: STRINGTABLE not closed" },
    { "\n\nSTRINGTABLE { x \"a\" }", "in.rc:3: expected a number, found 'x'" },
    { "DICTIONARY TEXTE 1 UTF8 { }", "in.rc:1: expected UTF16 or CP<number>, found 'UTF8'" },
    { "DICTIONARY TEXTE 1 UTF16 {\n \"\" \"leer\" }", "in.rc:2: an empty key would end the dictionary" },
    { "DICTIONARY TEXTE 1 CP1252 { \"Kälte\" \"Холод\" }", "in.rc:1: text cannot be written in code page 1252" },
    { "DICTIONARY TEXTE 1 UTF16 { \"offen }", "in.rc:1: string not closed" },
    { "DICTIONARY TEXTE 1 UTF16 { \"a\\q\" \"b\" }", "in.rc:1: unknown escape \\q" },
    { "ACCELERATORS 1 { }",
        "in.rc:1: expected STRINGTABLE, DICTIONARY, BITMAP, ICON, CURSOR, DIALOG, DIALOGEX or MENU, found 'ACCELERATORS'" },
    { "MENU 1 {\n}", "in.rc:2: a menu level needs at least one item" },
    { "MENU 1 { MENUITEM \"a\" x }", "in.rc:1: expected a number, found 'x'" },
    { "MENU 1 { POPUP \"a\" { MENUITEM SEPARATOR }", "in.rc:1: MENU not closed" },
    { "MENU 1 { ITEM \"a\" 1 }", "in.rc:1: expected MENUITEM or POPUP, found 'ITEM'" },
};

} // namespace

// A script's string table and dictionaries (both layouts) land in the module.
TEST(ResourceCompilerTest, CompilesStringsAndDictionaries)
{
    dzt::test::TempDir dir;
    CompileRun r = compile(dir,
        "# comment\n"
        "STRINGTABLE { 128 \"Hallo\\nWelt\" 7 \"\\u00c4rger\" }\n"
        "DICTIONARY TEXTE 1 UTF16 { \"Kälte\" \"Холод\" }\n"
        "DICTIONARY TEXTE 2 CP1251 { \"Kälte\" \"Холод\" } // 8-bit layout\n");
    ASSERT_EQ(r.status, 0) << r.output;
    dzt::test::resetProcessState();
    HMODULE m = LoadLibrary(dzt::fromUtf8((dir / "out.de").string()).c_str());
    ASSERT_TRUE(m);
    char16_t buffer[32];
    // The escape becomes one character: 5 + 1 + 4 is 10.
    EXPECT_EQ(LoadString(m, 128, buffer, 32), 10);
    EXPECT_EQ(std::u16string(buffer), u"Hallo\nWelt");
    LoadString(m, 7, buffer, 32);
    EXPECT_EQ(std::u16string(buffer), u"Ärger");
    // The view does not own its bytes, so it has to be compared before the reset at the end.
    std::string_view utf16 = dzt::module::resourceBytes(m, MAKEINTRESOURCE(1), u"TEXTE");
    // The length is given because the data contains zero bytes. One digit is written as \x34 since
    // a plain 4 after \x04 would be read as part of that escape.
    EXPECT_EQ(utf16, std::string_view("\xFF\xFEK\0\xE4\0l\0t\0e\0\0\0\x25\x04>\x04;\x04>\x04\x34\x04\0\0\0\0\0\0", 30));
    std::string_view eight = dzt::module::resourceBytes(m, MAKEINTRESOURCE(2), u"TEXTE");
    EXPECT_EQ(eight, std::string_view("K\xE4lte\0\xD5\xEE\xEB\xEE\xE4\0\0\0", 14));
    dzt::test::resetProcessState();
}

// A bad script names itself, the line and what was expected; the old output stays.
TEST(ResourceCompilerTest, ErrorsNameTheLine)
{
    dzt::test::TempDir dir;
    // The rows share this folder, so the old bytes must outlast every failed run.
    dzt::test::writeFileBytes(dir / "out.de", "old");
    for (const auto& row : kErrors) {
        SCOPED_TRACE(row.script);
        CompileRun r = compile(dir, row.script);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.output.find(row.message), std::string::npos) << r.output;
        EXPECT_EQ(dzt::test::readFileBytes(dir / "out.de"), "old");
    }
}
