// dzthost vm prints the current manager's class and its values after the
// colour update, following the display's depth and contrast.

#include "tests/testkit/RunCommand.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Error output is merged in, since the test of bad options looks for the messages. The raw status
// is enough here: it is 0 exactly when the program ended normally with exit code 0.
std::string vm(const std::string& options, int& status)
{
    return dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dzthost vm " + options + " 2>&1", status);
}

TEST(CmdVmTest, PrintsTheManagerAndItsValues)
{
    int status = -1;
    const std::string out = vm("", status);
    EXPECT_EQ(status, 0);
    // rfind from position 0 can match at the very start alone, so the manager's line must come
    // first.
    EXPECT_EQ(out.rfind("manager = CdorVisualManager\n", 0), 0u) << out;
    // The line breaks on both sides make each entry match a whole line: without them "= 3" would
    // also be found in "= 32", and clrBarFace inside a longer name.
    for (const char* line : { "\nclrBarFace = 240, 240, 240\n", "\nm_clrBarGradientDark = 240, 240, 240\n",
             "\nm_clrBarGradientLight = 249, 249, 249\n", "\nm_nBitsPerPixel = 32\n", "\nm_bStyleLoaded = 0\n",
             "\nm_ToolTipParams.m_clrFill = -1\n", "\nGetMenuImageMargin = 3\n",
             "\nm_szCaptionButtons[0] = 36, 22\n" }) {
        SCOPED_TRACE(line);
        EXPECT_NE(out.find(line), std::string::npos) << out;
    }
}

TEST(CmdVmTest, DepthAndContrastFlattenTheGradients)
{
    struct Case {
        const char* options;
        const char* expected[3];
    };
    // At 8 bits the light end of the gradient drops from 249 to 240, the value of the dark end, so
    // the gradient is flat. Black high contrast flattens it as well. The white case also shows
    // that contrast leaves the depth at 32.
    const Case cases[] = {
        { "--bpp 8",
            { "\nm_nBitsPerPixel = 8\n", "\nm_clrBarGradientLight = 240, 240, 240\n",
                "\nm_bIsBlackHighContrast = 0\n" } },
        { "--high-contrast black",
            { "\nm_bIsBlackHighContrast = 1\n", "\nclrWindow = 0, 0, 0\n",
                "\nm_clrBarGradientLight = 240, 240, 240\n" } },
        { "--high-contrast white",
            { "\nm_bIsWhiteHighContrast = 1\n", "\nclrWindow = 255, 255, 255\n", "\nm_nBitsPerPixel = 32\n" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        int status = -1;
        const std::string out = vm(c.options, status);
        EXPECT_EQ(status, 0);
        for (const char* line : c.expected)
            EXPECT_NE(out.find(line), std::string::npos) << line << out;
    }
}

// The cases are a missing number, zero, a text that is no number, an unknown contrast and an
// unknown option. Each must fail with a message that names the command.
TEST(CmdVmTest, BadOptionsAreReported)
{
    for (const char* options : { "--bpp", "--bpp 0", "--bpp x", "--high-contrast grey", "--other" }) {
        SCOPED_TRACE(options);
        int status = -1;
        const std::string out = vm(options, status);
        EXPECT_NE(status, 0);
        EXPECT_NE(out.find("vm: "), std::string::npos) << out;
    }
}

} // namespace
