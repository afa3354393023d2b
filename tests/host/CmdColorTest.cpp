// dzthost color: each colour function on colours given as r,g,b, and the
// refusal of what is not a colour or a number.

#include "tests/testkit/RunCommand.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <string>

namespace {

// Drives the built dzthost executable through a shell and compares its whole output and exit code
// with a table. run sends standard error into the same string, so a row can hold either a result
// with exit code 0 or a refusal with exit code 2. A process that did not exit normally gives -1,
// which no row expects.
std::string run(const std::string& arguments, int& exitCode)
{
    int status = -1;
    const std::string out
        = dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dzthost " + arguments + " 2>&1", status);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

struct ColorCase {
    const char* arguments;
    const char* output;
    int exitCode;
};

TEST(CmdColorTest, FunctionsAndErrors)
{
    // The mixes drop fractions: mix5to1 of 255 and 0 is 1275 / 6 = 212.5, printed as 212.
    // softhighlight takes no colours; --sys-color, placed before the command, changes its result.
    const ColorCase cases[] = {
        { "color darken 255,255,255", "179, 179, 217\n", 0 },
        { "color shade 20 255,128,1", "235, 118, 1\n", 0 },
        { "color blend 255,0,0 0,255,0 150", "126, 129, 0\n", 0 },
        { "color mix5to1 255,255,255 0,0,0", "212, 212, 212\n", 0 },
        { "color blend70to30 255,255,255 0,120,215", "178, 214, 243\n", 0 },
        { "color softhighlight", "195, 214, 229\n", 0 },
        { "--sys-color COLOR_HIGHLIGHT=255,0,60 --sys-color COLOR_WINDOW=0,0,0 color softhighlight", "39, 0, 9\n", 0 },
        { "color darken 256,0,0", "dzthost: color: '256,0,0' is not a colour r,g,b\n", 2 },
        { "color darken 1,2", "dzthost: color: '1,2' is not a colour r,g,b\n", 2 },
        { "color shade x 1,2,3", "dzthost: color: 'x' is not a whole number\n", 2 },
        { "color blend 1,2,3 4,5,6", "dzthost: color: usage: blend C1 C2 PERCENT\n", 2 },
        { "color lighten 1,2,3", "dzthost: color: needs darken, shade, blend, mix5to1, blend70to30 or softhighlight\n",
            2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        int code = -1;
        EXPECT_EQ(run(c.arguments, code), c.output);
        EXPECT_EQ(code, c.exitCode);
    }
}

} // namespace
