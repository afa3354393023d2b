// dzthost msgbox: the library's message box run over the main window, its
// answer, check state and layout as printed, with the host's own actions or
// a script, in German and English.

#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using dzt::test::linesOf;

class CmdMsgBoxTest : public testing::Test {
protected:
    std::vector<std::string> run(const std::string& arguments, int& exitCode, const std::string& script = {})
    {
        const std::string scriptArg = dzt::test::scriptOption(dir, script);
        int status = -1;
        const std::string out = dzt::test::runCommand("DZT_REGISTRY_DIR='" + (dir / "registry").string() + "' "
                + std::string(DZT_BIN_DIR) + "/dzthost " + arguments + " --fixed-metrics 6" + scriptArg + " 2>&1",
            status);
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return linesOf(out);
    }
    dzt::test::TempDir dir;
};

// Without a script the host waits, then clicks the default button.
TEST_F(CmdMsgBoxTest, DefaultButtonAndLayout)
{
    int code = -1;
    EXPECT_EQ(run("msgbox 'Hallo\\nWelt' --type 0x124", code),
        (std::vector<std::string> { "result 7", "window 184 116", "text 62 14 92 36", "icon 12 11 44 43",
            "button 0 6 \"Ja\" 15 53 89 76", "button 1 7 \"Nein\" 95 53 169 76" }));
    EXPECT_EQ(code, 0);
}

TEST_F(CmdMsgBoxTest, OwnLabelsCheckBoxAndPress)
{
    int code = -1;
    const auto lines = run("msgbox 'Speichern?' --labels 'Speichern;Verwerfen;Abbrechen' --type 0x31 "
                           "--check 'Nicht mehr fragen' --checked --press 1 --png '"
            + (dir / "box.png").string() + "'",
        code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(lines,
        (std::vector<std::string> { "result 1", "check 1", "window 264 147", "text 62 14 184 25", "icon 12 11 44 43",
            "checkbox 62 54 184 67", "button 0 100 \"Speichern\" 15 84 89 107",
            "button 1 101 \"Verwerfen\" 95 84 169 107", "button 2 102 \"Abbrechen\" 175 84 249 107" }));
    EXPECT_TRUE(std::filesystem::exists(dir / "box.png"));
}

// A script runs inside the box's run: an Enter released within 300 ms of the
// default button is dropped, the Space on the check box toggles it.
TEST_F(CmdMsgBoxTest, ScriptRunsInsideTheBox)
{
    int code = -1;
    auto lines = run("msgbox Text --check Merken", code,
        "wait 10\nkey RETURN up\nwait 300\nkey TAB\nwait 300\n"
        "key SPACE\nkey TAB\nkey TAB\nkey RETURN\n");
    EXPECT_EQ(code, 0);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "result 1");
    EXPECT_EQ(lines[1], "check 1");
    // A script that leaves the box open: the run ends for want of actions with 2.
    lines = run("msgbox Text --type 4", code, "wait 10\n");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "result 2");
    // A failing action exits 2.
    run("msgbox Text", code, "click 4711\n");
    EXPECT_EQ(code, 2);
}

TEST_F(CmdMsgBoxTest, EnglishLabelsAndFaceName)
{
    int code = -1;
    const auto lines = run("--lang en msgbox x --type 2 --press 2", code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(lines,
        (std::vector<std::string> { "result 5", "window 264 105", "text 15 14 21 25",
            "button 0 3 \"Abort\" 15 42 89 65", "button 1 4 \"Retry\" 95 42 169 65",
            "button 2 5 \"Ignore\" 175 42 249 65" }));
    // With a face name every size is 6 x 4 larger (the face's height 0 is 16 here).
    const auto larger = run("msgbox x --font Tahoma", code);
    ASSERT_GE(larger.size(), 3u);
    EXPECT_EQ(larger[2], "text 15 14 27 34");
}

TEST_F(CmdMsgBoxTest, BadArgumentsExitTwo)
{
    const char* bad[] = {
        "msgbox",
        "msgbox a b",
        "msgbox x --type 0xZZ",
        "msgbox x --type 4294967296",
        "msgbox x --press 3",
        "msgbox x --press -1",
        "msgbox x --checked",
        "msgbox x --colour 1",
        "msgbox x --caption",
    };
    for (const char* b : bad) {
        SCOPED_TRACE(b);
        int code = -1;
        const auto lines = run(b, code);
        EXPECT_EQ(code, 2);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().rfind("dzthost: ", 0), 0u) << lines.back();
    }
}

} // namespace
