// dzthost viewdlg, wait and dialog --page: a template shown as a form view
// in the view-hosting dialog (client size, OK, result), the wait window over
// the main window (the main window disabled while it is shown) and a
// template as the library's property page (its heading font).

#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using dzt::test::exitCodeOf;
using dzt::test::linesOf;

// Compiles the view templates into a resource file of its own for each test, so the tests share no
// files and can run in parallel.
class CmdViewDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The resource script is found from the test data folder, two levels up and then down into
        // ui/data.
        const auto rc = dzt::test::dataDir() / ".." / ".." / "ui" / "data" / "views.rc";
        int code = -1;
        const std::string out = dzt::test::compileResources(rc, module(), code);
        // A fatal failure in SetUp keeps the test body from running, so a broken script is
        // reported once with the compiler's output and not as a series of missing templates.
        ASSERT_EQ(code, 0) << out;
    }
    std::filesystem::path module() const { return dir / "views.res"; }
    // The script of user input is written to the test's folder and passed as an option. Error
    // output is merged in because the messages for failing calls are compared too. The status is
    // raw and goes through exitCodeOf.
    std::string run(const std::string& command, const std::string& script, int& status)
    {
        return dzt::test::runCommand(
            std::string(DZT_BIN_DIR) + "/dzthost " + command + dzt::test::scriptOption(dir, script) + " 2>&1", status);
    }
    // The test framework makes a new fixture for each test, so each gets a new folder.
    dzt::test::TempDir dir;
};

TEST_F(CmdViewDlgTest, ViewDialogPrintsClientSizeOkAndResult)
{
    struct Case {
        const char* id;
        const char* script;
        std::vector<std::string> lines;
    };
    // Both OK buttons are 90 by 24: 195 to 285 and 215 to 239 in the first, 2 to 92 and 56 to 80
    // in the second. Each ends 15 above the client's bottom edge. The small view is 60 wide, so
    // its button keeps its size and runs past the right edge. Clicking button 1 gives result 1,
    // Escape gives 2.
    const Case cases[] = {
        { "4600", "click 1\n", { "client 300 254", "ok 195 215 285 239", "result 1" } },
        { "4601", "key ESCAPE\n", { "client 60 95", "ok 2 56 92 80", "result 2" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        int status = -1;
        const auto lines = linesOf(run("viewdlg '" + module().string() + "' " + c.id + " --title Raum --fixed-metrics 6 --png '"
                + (dir / "v.png").string() + "'",
            c.script, status));
        EXPECT_EQ(exitCodeOf(status), 0);
        // The whole output is compared, so a stray warning also fails the case.
        EXPECT_EQ(lines, c.lines);
        EXPECT_TRUE(std::filesystem::exists(dir / "v.png"));
    }
    int status = -1;
    // No input script is needed, as the dialog is not opened.
    const auto missing = linesOf(run("viewdlg '" + module().string() + "' 555", "", status));
    EXPECT_EQ(exitCodeOf(status), 1);
    ASSERT_FALSE(missing.empty());
    EXPECT_EQ(missing.front(), "dzthost: viewdlg: template 555 not found in '" + module().string() + "'");
}

TEST_F(CmdViewDlgTest, WaitWindowDisablesTheMainWindowWhileShown)
{
    int status = -1;
    const auto lines = linesOf(run("wait --text 'Bitte warten' --range 0,10 --pos 4 --png '" + (dir / "w.png").string() + "'",
        "", status));
    EXPECT_EQ(exitCodeOf(status), 0);
    // The order counts: the first line is printed while the window is shown, the second after it
    // has gone.
    EXPECT_EQ(lines, (std::vector<std::string> { "parent enabled no", "parent enabled yes" }));
    EXPECT_TRUE(std::filesystem::exists(dir / "w.png"));
    // A range needs two numbers. A bad option value exits with 2, whereas a missing template exits
    // with 1.
    const auto bad = linesOf(run("wait --range 4", "", status));
    EXPECT_EQ(exitCodeOf(status), 2);
}

// The host and the libraries copied without the language modules: no template 4575 anywhere.
TEST_F(CmdViewDlgTest, WaitWithoutTheTemplateSaysSo)
{
    // These three files are enough to start the program. Copying them away from the build folder
    // is what separates it from the language modules there.
    for (const char* file : { "dzthost", "libDZTBase.so", "libdztplatform.so" })
        std::filesystem::copy_file(std::filesystem::path(DZT_BIN_DIR) / file, dir / file);
    int status = -1;
    // Runs the copy and not the built program, so the helper run() is no use here. The library
    // path points the loader at the copied libraries.
    const std::string out = dzt::test::runCommand(
        "LD_LIBRARY_PATH='" + dir.path().string() + "' '" + (dir / "dzthost").string() + "' wait", status);
    EXPECT_EQ(exitCodeOf(status), 1);
    // Besides the notice that the language module is missing.
    const auto lines = linesOf(out);
    // Counted and not compared as a whole, because the notice stands in the output as well.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "no template 4575"), 1) << out;
    // Without a template the main window must not have been disabled.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "parent enabled no"), 0);
}

TEST_F(CmdViewDlgTest, DialogAsPagePrintsTheHeadingFont)
{
    struct Case {
        const char* id;
        std::vector<std::string> lines;
    };
    // A page without a heading is no error: it prints "no heading" in place of the font and still
    // closes with result 1.
    const Case cases[] = {
        { "4610", { "result 1", "Arial 21 700" } },
        { "4611", { "result 1", "no heading" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        int status = -1;
        const auto lines = linesOf(run("dialog '" + module().string() + "' " + c.id + " --page", "click 1\n", status));
        EXPECT_EQ(exitCodeOf(status), 0);
        EXPECT_EQ(lines, c.lines);
    }
}

} // namespace
