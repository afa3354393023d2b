// dzthost image prints a picture's size, depth, alpha and first pixel, cuts
// strips and draws the picture into a PNG.

#include "platform/testing/DrawingReaders.h"
#include "platform/win/SystemSettings.h"
#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/wait.h>

namespace {

std::string images()
{
    // The platform's picture fixtures, beside this folder's.
    return (dzt::test::dataDir().parent_path().parent_path() / "platform/data/images").string();
}

// The arguments reach the shell unquoted, so a path containing a space would split into two.
// Standard error is merged into the result, which lets the failure cases search it for messages
// and makes a stray diagnostic break the exact comparisons.
std::string run(const std::string& args, int& status)
{
    int raw = -1;
    const std::string out = dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dzthost image " + args + " 2>&1", raw);
    // The raw value is a wait status, not an exit code. A host ended by a signal gives -1, which
    // matches none of the expected 0, 1 or 2.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

} // namespace

TEST(CmdImageTest, PrintsAndDraws)
{
    struct Case {
        std::string args;
        std::string output;
    };
    // The strip value is the width of one image and also the printed height. 120 / 10 gives 12
    // images; 100 / 8 gives 12 as well, because the 4 columns left over make no whole image.
    const Case cases[] = {
        { images() + "/alpha.png", "width 4 height 2 bpp 32 alpha yes\n255, 0, 0\n" },
        { images() + "/depth8-used37.bmp", "width 3 height 2 bpp 8 alpha no\n36, 36, 219\n" },
        { images() + "/strip120.bmp --strip 10", "width 120 height 10 bpp 24 alpha no\n255, 0, 255\nimages 12\n" },
        { images() + "/strip100.bmp --strip 8", "width 100 height 8 bpp 24 alpha no\n255, 0, 255\nimages 12\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        int status = -1;
        EXPECT_EQ(run(c.args, status), c.output);
        EXPECT_EQ(status, 0);
    }
}

// The PNG shows the picture stretched, with its colour key, or the strip's
// images two pixels apart, on COLOR_3DFACE.
TEST(CmdImageTest, DrawsIntoAPng)
{
    dzt::test::TempDir dir;
    const std::string out = (dir / "out.png").string();
    const COLORREF face = GetSysColor(COLOR_3DFACE); // the host's default, as the fixture's
    int status = -1;
    run(images() + "/depth24.bmp --stretch 6x4 --transparent 0,255,0 --png " + out, status);
    ASSERT_EQ(status, 0);
    auto shot = dzt::drive::ScreenshotPixels::tryRead(out);
    ASSERT_FALSE(shot.isError());
    EXPECT_EQ(shot.value().width(), 6);
    EXPECT_EQ(shot.value().pixel(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(shot.value().pixel(2, 0), face); // the key colour is left out
    EXPECT_EQ(shot.value().pixel(5, 0), RGB(0, 0, 255));

    run(images() + "/strip120.bmp --strip 10 --png " + out, status);
    // Both runs write the same file, so without this stop a failed second run would leave the
    // first picture to be checked.
    ASSERT_EQ(status, 0);
    shot = dzt::drive::ScreenshotPixels::tryRead(out);
    ASSERT_FALSE(shot.isError());
    // Twelve images at a pitch of 12, 10 pixels plus the gap of 2, with no gap after the last:
    // 142.
    EXPECT_EQ(shot.value().width(), 12 * 12 - 2);
    EXPECT_EQ(shot.value().pixel(0, 5), face); // magenta is the mask colour
    EXPECT_EQ(shot.value().pixel(5, 5), RGB(0, 100, 200));
    EXPECT_EQ(shot.value().pixel(11, 5), face); // the gap
    // The same spot one pitch further on, in the second image; its different red shows that the
    // images advance along the strip.
    EXPECT_EQ(shot.value().pixel(12 + 5, 5), RGB(20, 100, 200));
}

TEST(CmdImageTest, FailuresNameTheStatus)
{
    struct Case {
        std::string args;
        int status;
        std::string message;
    };
    // Status 1 stands for a file that cannot be loaded, 2 for arguments that are refused. In the
    // last case the shell takes the redirection away, so the option really ends the line.
    const Case cases[] = {
        { images() + "/missing.png", 1, "FileNotFound" },
        { images() + "/not-an-image.png", 1, "UnknownImageFormat" },
        { "", 2, "image: FILE is needed" },
        { images() + "/alpha.png --strip 0", 2, "--strip" },
        { images() + "/alpha.png --stretch 3", 2, "--stretch" },
        { images() + "/alpha.png --transparent 1,2", 2, "--transparent" },
        { images() + "/alpha.png --png", 2, "--png needs a value" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        int status = -1;
        const std::string out = run(c.args, status);
        EXPECT_EQ(status, c.status);
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
    }
}
