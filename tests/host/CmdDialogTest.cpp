// dzthost dialog: a template of a compiled module run with a script; the end
// code, the control lines, the exit codes and the picture; the language module's
// template 30721 skinned.

#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using dzt::test::exitCodeOf;
using dzt::test::linesOf;

class CmdDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        const auto rc = dzt::test::dataDir() / ".." / ".." / "platform" / "data" / "dialogs" / "dialogs.rc";
        int code = -1;
        const std::string out = dzt::test::compileResources(rc, module(), code);
        ASSERT_EQ(code, 0) << out;
    }
    std::filesystem::path module() const { return dir / "dialogs.res"; }
    std::string run(const std::string& script, const std::string& more, int& status)
    {
        // An empty script: none given.
        return dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dzthost dialog '" + module().string() + "' " + more
                + " --fixed-metrics 6" + dzt::test::scriptOption(dir, script) + " 2>&1",
            status);
    }
    dzt::test::TempDir dir;
};

TEST_F(CmdDialogTest, RunsTheTemplateWithTheScriptAndPrintsItsControls)
{
    int status = -1;
    const auto lines = linesOf(run("set 1000 \"abc\"\nkey TAB\nkey RETURN\n", "100 --png '" + (dir / "d.png").string() + "'", status));
    EXPECT_EQ(exitCodeOf(status), 0);
    EXPECT_EQ(lines, (std::vector<std::string> { "result 1", "65535 Static left \"&Name:\"",
                         "1000 Edit singleline \"abc\" sel=0,0", "1001 Static icon \"\"", "1 Button defpush \"OK\" focus",
                         "2 Button push \"Cancel\"" }));
    EXPECT_TRUE(std::filesystem::exists(dir / "d.png"));
}

// With --exchange the host's dialog object binds the template's edit with
// DDX_Text; OK saves it, and the line after the run shows what it saved.
TEST_F(CmdDialogTest, ExchangePrintsWhatTheBoundEditsSaved)
{
    int status = -1;
    auto lines = linesOf(run("set 1000 \"Wärme \\\"1\\\"\"\nkey RETURN\n", "100 --exchange", status));
    EXPECT_EQ(exitCodeOf(status), 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "result 1");
    EXPECT_EQ(lines.back(), "1000 \"Wärme \\\"1\\\"\"");
    // Cancelled: nothing was saved, the edit keeps the template's text.
    lines = linesOf(run("set 1000 \"weg\"\nkey ESCAPE\n", "100 --exchange", status));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "result 2");
    EXPECT_EQ(lines.back(), "1000 \"\"");
    // Without the option nothing of the exchange is printed.
    lines = linesOf(run("key RETURN\n", "100", status));
    EXPECT_EQ(lines.back(), "2 Button push \"Cancel\"");
}

TEST_F(CmdDialogTest, EndCodesAndExitCodes)
{
    struct Case {
        const char* script;
        const char* id;
        int exit;
        std::string first; // the first line of the output
    };
    const Case cases[] = {
        { "", "100", 0, "result 2" }, // no action left: IDCANCEL
        { "end 7\n", "100", 0, "result 7" },
        { "key ESCAPE\n", "200", 0, "result 2" },
        { "", "555", 1, "dzthost: dialog: template 555 not found" },
        { "key TAB\nbogus\n", "100", 2, "dzthost: " },
        { "click 999\n", "100", 2, "result 2" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        int status = -1;
        const auto lines = linesOf(run(c.script, c.id, status));
        EXPECT_EQ(exitCodeOf(status), c.exit);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front().rfind(c.first, 0), 0u) << lines.front();
    }
    int status = -1;
    const auto bad = linesOf(run("key TAB\nbogus\n", "100", status));
    ASSERT_FALSE(bad.empty());
    EXPECT_NE(bad.front().find("s.txt:2: unknown action 'bogus'"), std::string::npos) << bad.front();
}

} // namespace

// --skin: the language module's template with the controls skinned.
TEST(CmdDialogSkinTest, SkinnedControlsOfTheLanguageModulesTemplate)
{
    int status = -1;
    const auto lines = linesOf(dzt::test::runCommand(
        std::string(DZT_BIN_DIR) + "/dzthost dialog lang 30721 --skin --fixed-metrics 6 2>&1", status));
    EXPECT_EQ(exitCodeOf(status), 0);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "result 2");
    EXPECT_TRUE(lines[1].starts_with("65535 Static left ") && lines[1].ends_with(" skinned")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("1 Button defpush \"OK\"") && lines[2].ends_with(" skinned")) << lines[2];
    // With a style file that cannot be read the box says so, and the dialog runs all the same.
    const std::string out = dzt::test::runCommand(
        std::string(DZT_BIN_DIR) + "/dzthost dialog lang 30721 --skin --style /nonexistent.style --fixed-metrics 6 2>&1",
        status);
    EXPECT_EQ(exitCodeOf(status), 0);
    EXPECT_NE(out.find("Styledatei: /nonexistent.style kann nicht geladen werden"), std::string::npos) << out;
    EXPECT_NE(out.find("result 2"), std::string::npos) << out;
}
