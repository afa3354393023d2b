// dzthost spy prints every message a script of user actions makes.

#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// The frame the expectations count on: 4 pixels each side and a caption of 23.
std::string runSpy(const std::string& arguments, int& status)
{
    // The metrics are options of the host and stand before the word spy; what follows it belongs
    // to the subcommand. Pinning them keeps the coordinates in the expectations fixed.
    return dzt::test::runCommand(std::string(DZT_BIN_DIR)
            + "/dzthost --metric SM_CXFRAME=4 --metric SM_CYFRAME=4 --metric SM_CYCAPTION=23 spy " + arguments,
        status);
}

std::vector<std::string> lines(const std::string& out)
{
    std::vector<std::string> v;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        v.push_back(line);
    return v;
}

// Looks for one line that starts with the kind and a handle and ends with the tail. The handle
// itself is not compared, nor is the order of the lines. The size check comes before the
// subtraction, which would wrap around for a line shorter than the tail.
bool hasLineEndingWith(const std::vector<std::string>& all, const std::string& kind, const std::string& tail)
{
    for (const auto& l : all)
        if (l.rfind(kind + " 0x", 0) == 0 && l.size() >= tail.size()
            && l.compare(l.size() - tail.size(), tail.size(), tail) == 0)
            return true;
    return false;
}

// The main window's client area starts at (4, 27).
TEST(CmdSpyTest, PrintsTheMessagesOfMouseAndKeyActions)
{
    dzt::test::TempDir dir;
    // The focus is set first because the key goes to the focused window. Mouse positions are
    // screen coordinates: (50, 50) falls on the first child and (300, 100) on the second.
    dzt::test::writeFileBytes(dir / "clicks.script",
        "# two children of 200 x 300\n"
        "focus 1001\n"
        "key A\n"
        "mouse dbl 50 50\n"
        "mouse down 300 100 right\n"
        "mouse up 300 100 right\n");
    int status = 0;
    const std::string out
        = runSpy("--children 2 --size 400x300 --tree --script " + (dir / "clicks.script").string(), status);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    const auto all = lines(out);
    EXPECT_TRUE(hasLineEndingWith(all, "S", "DztSpyChild#1001 WM_SETFOCUS 0x10010 0x0")) << out;
    // The low word is the repeat count 1 and 0x1E the scan code. The key-up below adds the two top
    // bits, previous state and transition, which gives 0xC01E0001. The character is 0x61, a small
    // a, as no shift key is down.
    EXPECT_TRUE(hasLineEndingWith(all, "D", "DztSpyChild#1001 WM_KEYDOWN 0x41 0x1E0001")) << out;
    EXPECT_TRUE(hasLineEndingWith(all, "P", "DztSpyChild#1001 WM_CHAR 0x61 0x1E0001")) << out;
    EXPECT_TRUE(hasLineEndingWith(all, "D", "DztSpyChild#1001 WM_KEYUP 0x41 0xC01E0001")) << out;
    // The position is packed as y in the high word and x in the low word, relative to the child:
    // 50 - 27 = 23 = 0x17 and 50 - 4 = 46 = 0x2E. The hit test keeps screen coordinates, so there
    // both words are 0x32 = 50.
    EXPECT_TRUE(hasLineEndingWith(all, "D", "DztSpyChild#1000 WM_LBUTTONDOWN 0x1 0x17002E")) << out;
    EXPECT_TRUE(hasLineEndingWith(all, "D", "DztSpyChild#1000 WM_LBUTTONDBLCLK 0x1 0x17002E")) << out;
    EXPECT_TRUE(hasLineEndingWith(all, "S", "DztSpyChild#1000 WM_NCHITTEST 0x0 0x320032")) << out;
    EXPECT_TRUE(hasLineEndingWith(all, "D", "DztSpyChild#1001 WM_RBUTTONDOWN 0x2 0x490060")) << out;
    // The frame receives this message, but its first parameter is the handle of the second child,
    // the one clicked, as the tree below shows. The position is in screen coordinates again: 0x64
    // = 100 and 0x12C = 300.
    EXPECT_TRUE(hasLineEndingWith(all, "S", "DztHostFrame WM_CONTEXTMENU 0x10016 0x64012C")) << out;
    // The tree: the frame sized for a 400 x 300 client area, the children side by side.
    EXPECT_NE(out.find(" DztHostFrame 0 \"dzthost\" (0,0)-(408,331) 0x10CF0000 0x00000000 visible active\n"),
        std::string::npos)
        << out;
    EXPECT_NE(
        out.find("  0x10014 DztSpyChild 1000 \"\" (4,27)-(204,327) 0x50000000 0x00000000 visible\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("  0x10016 DztSpyChild 1001 \"\" (204,27)-(404,327) 0x50000000 0x00000000 visible focus\n"),
        std::string::npos)
        << out;
}

TEST(CmdSpyTest, AScriptErrorStopsWithItsLine)
{
    dzt::test::TempDir dir;
    dzt::test::writeFileBytes(dir / "bad.script", "key A\njump 3 4\nkey B\n");
    int status = 0;
    const std::string path = (dir / "bad.script").string();
    const std::string out = runSpy("--children 1 --script " + path, status);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 2) << out;
    EXPECT_NE(out.find("dzthost: " + path + ":2: unknown action 'jump'"), std::string::npos) << out;
    EXPECT_NE(out.find("WM_KEYDOWN 0x41"), std::string::npos) << out;
    EXPECT_EQ(out.find("WM_KEYDOWN 0x42"), std::string::npos) << out;
}

struct BadOption {
    const char* arguments;
    const char* message;
};

// Each row must end with exit code 2, the unreadable script file included. The message may stand
// anywhere in the output.
const BadOption kBadOptions[] = {
    { "--children -1", "--children: '-1' is not a number from 0 to 1000" },
    { "--size 10", "--size: '10' is not WxH" },
    { "--script", "--script needs a value" },
    { "--wide", "unknown option '--wide'" },
    { "--script /no/such/file.script", "cannot read the script '/no/such/file.script'" },
};

TEST(CmdSpyTest, BadOptionsAreReported)
{
    for (const auto& row : kBadOptions) {
        SCOPED_TRACE(row.arguments);
        int status = 0;
        const std::string out = runSpy(row.arguments, status);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        EXPECT_NE(out.find(row.message), std::string::npos) << out;
    }
}

// The host's settings options change the system the spy runs on.
TEST(CmdSpyTest, HostSettingsChangeTheFrame)
{
    int status = 0;
    const std::string out = dzt::test::runCommand(
        std::string(DZT_BIN_DIR) + "/dzthost --metric SM_CYCAPTION=30 --screen 1024x768 spy --size 100x50 --tree",
        status);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    // Width 100 + 2 * 4 = 108, height 50 + 2 * 4 + 30 = 88. Only the caption is set here, so the 4
    // pixel border comes from the host's own defaults.
    EXPECT_NE(out.find(" DztHostFrame 0 \"dzthost\" (0,0)-(108,88) "), std::string::npos) << out;
}

} // namespace
