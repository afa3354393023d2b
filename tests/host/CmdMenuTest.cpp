// dzthost menu: a definition shown with a choice, its printed entries, keys,
// tracking and result; the hooks driven by a script; the unescape form.

#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using dzt::test::exitCodeOf;
using dzt::test::linesOf;

// Hands back the raw wait status, which callers decode with exitCodeOf. The definition must come
// in single quotes, because its | < > would otherwise act as shell operators.
std::string dzthost(const std::string& args, int& status)
{
    // Fixed metrics: the text layout of the popup needs no fonts of the system.
    return dzt::test::runCommand(
        std::string(DZT_BIN_DIR) + "/dzthost menu " + args + " --fixed-metrics 6 2>&1", status);
}

TEST(CmdMenuTest, ShowsTheMenuWithTheChoiceAndPrintsIt)
{
    dzt::test::TempDir dir;
    int status = -1;
    const auto lines = linesOf(dzthost("'Datei|CMD|<NEU|Neu|Neu|0|46><SEPARATOR><EDIT|Bearbeiten<COPY|Kopieren>>' "
                                       "--choose Kopieren --align 8 --at 300,200 --state NEU=8,1 --png '"
            + (dir.path() / "m.png").string() + "'",
        status));
    EXPECT_EQ(exitCodeOf(status), 0);
    // Kopieren is nested in Bearbeiten, so entry 4 is indented and names entry 3 as its second
    // number; top-level entries have 0 there. NEU=8,1 shows up as check=8 enable=1. The flags add
    // up to 0x197: 0x4 centre, 0x10 vertical centre, 0x2, 0x80, 0x100 and 0x1. The choice is made
    // by the visible text but answered with the key COPY.
    EXPECT_EQ(lines,
        (std::vector<std::string> { "title \"Datei\"", "keywords \"Neu Bearbeiten Kopieren  _ NEU EDIT COPY \"",
            "1 0 \"Neu\" _NEU check=8 enable=1 bitmap=0", "2 0 \"SEPARATOR\" _SEPARATOR check=0 enable=0 bitmap=0",
            "3 0 \"Bearbeiten\" _EDIT check=0 enable=0 bitmap=0", "  4 3 \"Kopieren\" _COPY check=0 enable=0 bitmap=0",
            "key 46 _NEU",
            "track 300 200 0x197 TPM_CENTERALIGN|TPM_VCENTERALIGN|TPM_RIGHTBUTTON|TPM_NONOTIFY|TPM_RETURNCMD|"
            "TPM_RECURSE",
            "result \"COPY\"" }));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "m.png"));
}

TEST(CmdMenuTest, CancelAnswersNothing)
{
    int status = -1;
    const auto lines = linesOf(dzthost("'|CMD|<A|a>' --cancel", status));
    EXPECT_EQ(exitCodeOf(status), 0);
    ASSERT_FALSE(lines.empty());
    // Cancelling is a normal outcome: the result is empty and the exit code stays 0. A bad --align
    // value, tested next, exits with 2.
    EXPECT_EQ(lines.back(), "result \"\"");
    // The comma operator makes the run finish before status is read; as two separate arguments the
    // order would not be fixed.
    EXPECT_EQ(exitCodeOf((dzthost("'|CMD|<A|a>' --align x", status), status)), 2);
}

TEST(CmdMenuTest, TheHooksOpenTheMenuAndSwallowTheirKeys)
{
    dzt::test::TempDir dir;
    // The script pairs each input with a variant: a right click without and with shift, and DELETE
    // with and without ext. The menu line answers the menu opened by the first click.
    dzt::test::writeFileBytes(dir.path() / "s.txt",
        "mouse down 50 60 right\nmouse up 50 60 right\nmenu \"b\"\n"
        "mouse down 50 60 right shift\nmouse up 50 60 right shift\n"
        "key DELETE ext\nkey DELETE\n");
    int status = -1;
    const auto lines = linesOf(
        dzthost("'|CMD|<A|a|a|0|46><B|b>' --hooks --script '" + (dir.path() / "s.txt").string() + "'", status));
    EXPECT_EQ(exitCodeOf(status), 0);
    // Looks at the last three lines and so needs at least that many. A single "consumed key 46" at
    // the end shows that just one of the two DELETE presses was swallowed.
    const std::vector<std::string> tail(lines.end() - 3, lines.end());
    // Left and top alignment have the value 0, so 0x183 is what the other four flags give: 0x2,
    // 0x80, 0x100 and 0x1.
    EXPECT_EQ(tail,
        (std::vector<std::string> { "track 50 60 0x183 TPM_LEFTALIGN|TPM_TOPALIGN|TPM_RIGHTBUTTON|"
                                    "TPM_NONOTIFY|TPM_RETURNCMD|TPM_RECURSE",
            "consumed WM_RBUTTONUP 50 60", "consumed key 46" }));
}

TEST(CmdMenuTest, UnescapePrintsTheText)
{
    int status = -1;
    // Each marker between hyphens becomes one character: -at- gives @, -dot- gives a full stop and
    // -Lbracket- gives <. The comparison is exact, so any further output, stderr included, would
    // fail it.
    EXPECT_EQ(dzthost("--unescape 'a-at-b-dot-c-Lbracket-'", status), "a@b.c<\n");
    EXPECT_EQ(exitCodeOf(status), 0);
}

} // namespace

namespace {

// Without --hooks the script runs inside the tracking: the mouse opens the
// sub-menu, a menu line chooses in it.
TEST(CmdMenuTest, AScriptRunsInsideTheTracking)
{
    dzt::test::TempDir dir;
    // The move has to come first, since Kopieren is an entry of the sub-menu. The point lies 10
    // right of and 30 below the position given with --at.
    dzt::test::writeFileBytes(dir.path() / "s.txt", "mouse move 110 130\nmenu \"Kopieren\"\n");
    int status = -1;
    const auto lines = linesOf(dzthost("'|CMD|<N|Neu><E|Bearbeiten<C|Kopieren>>' --align 1 --at 100,100 --script '"
            + (dir.path() / "s.txt").string() + "'",
        status));
    EXPECT_EQ(exitCodeOf(status), 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "result \"C\"");
}

} // namespace
