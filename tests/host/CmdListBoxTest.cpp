// dzthost listbox, icon and imagewnd: the multi-line boxes' items and opened
// list, the icons shipped in SUPPORT/icons with their nine-slice pieces, and
// the image window's drawing calls.

#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Merges stderr into the returned text, so error messages can be matched like normal output.
// Arguments go to the shell as they stand, and callers quote blanks and paths themselves.
std::string run(const std::string& arguments, int& exitCode)
{
    int status = -1;
    const std::string out
        = dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dzthost " + arguments + " 2>&1", status);
    // WEXITSTATUS holds a code only after a normal exit. A process ended by a signal gives -1,
    // which no expected 0, 1 or 2 can match.
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// The newline at the end of the output adds no empty element, so back() is the last printed line.
// Empty output gives an empty vector, so callers taking [0] or back() rely on at least one line.
std::vector<std::string> lines(const std::string& out)
{
    std::vector<std::string> all;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        all.push_back(line);
    return all;
}

// Compares whole lines, so "size 24 x 24" is not met by a line "size 24 x 240", as a plain find
// would be.
bool has(const std::string& out, const std::string& line)
{
    for (const std::string& l : lines(out))
        if (l == line)
            return true;
    return false;
}

std::string icons()
{
    return std::string(DZT_BIN_DIR) + "/SUPPORT/icons/";
}

TEST(CmdListBoxTest, RowColoursSelectionAndPictures)
{
    dzt::test::TempDir dir;
    int rc = -1;
    // The doubled backslash reaches the program as the two characters \n inside single quotes; the
    // shell does not turn them into a line break.
    std::string out = run("listbox 'Wohnen\\nSchlafen' Bad Flur --select 1 --png '" + (dir / "l.png").string() + "'", rc);
    ASSERT_EQ(rc, 0) << out;
    EXPECT_EQ(lines(out)[0], "list");
    // Even rows shade(50), odd rows shade(90), the selection from the window and highlight colours.
    EXPECT_NE(out.find("item 0 height "), std::string::npos) << out;
    // The pattern runs on into "item 1", which ties the colour to the end of item 0's line. The
    // next check ties the selection colour to item 1 in the same way, as --select counts from 0.
    EXPECT_NE(out.find(" back 247, 247, 247\nitem 1 height "), std::string::npos) << out;
    EXPECT_NE(out.find(" back 157, 189, 214\nitem 2 height "), std::string::npos) << out;
    EXPECT_NE(out.find(" back 247, 247, 247\n"), std::string::npos) << out;

    out = run("listbox a b --disabled", rc);
    ASSERT_EQ(rc, 0) << out;
    EXPECT_NE(out.find(" back 244, 244, 244\nitem 1 height "), std::string::npos) << out;
    EXPECT_NE(out.find(" back 249, 249, 249\n"), std::string::npos) << out;

    // A picture is given as index=path. The missing file for item 1 is reported in the output, but
    // the run still ends with 0.
    out = run("listbox 'mit Bild' ohne --picture '0=" + icons() + "Info.png' --picture '1=/no/such.png'", rc);
    ASSERT_EQ(rc, 0) << out;
    EXPECT_TRUE(has(out, "picture 1 FileNotFound")) << out;
    // Info.png is 24 pixels high, and the item that carries it comes out at 28.
    EXPECT_NE(out.find("item 0 height 28 "), std::string::npos) << out;

    // Both calls are refused as bad arguments: a line count that is no number, and --open without
    // --combo.
    out = run("listbox --lines x a", rc);
    EXPECT_EQ(rc, 2) << out;
    out = run("listbox a --open", rc);
    EXPECT_EQ(rc, 2) << out;
}

TEST(CmdListBoxTest, TheComboListOpensUpwardsNearTheScreensBottom)
{
    std::string items;
    for (int i = 0; i < 8; ++i)
        items += " 'Raum " + std::to_string(i) + "'";
    int rc = -1;
    std::string out = run("listbox" + items + " --combo --lines 2 --open", rc);
    ASSERT_EQ(rc, 0) << out;
    EXPECT_EQ(lines(out)[0], "combo");
    const std::string below = lines(out).back();
    EXPECT_EQ(below.substr(0, 5), "list ");
    EXPECT_EQ(below.substr(below.size() - 5), "below");

    // The same items and options on a screen 480 high; --screen stands before the subcommand. Just
    // the side on which the list opens should differ.
    out = run("--screen 640x480 listbox" + items + " --combo --lines 2 --open", rc);
    ASSERT_EQ(rc, 0) << out;
    const std::string above = lines(out).back();
    EXPECT_EQ(above.substr(above.size() - 5), "above") << out;
    // Skipping the 5 characters of "list " leaves the four edges and the word "above"; reading
    // stops after the fourth number.
    std::istringstream in(above.substr(5));
    long l = 0, t = 0, r = 0, b = 0;
    in >> l >> t >> r >> b;
    EXPECT_GT(t, 0);
    EXPECT_EQ(r - l, 300);
}

TEST(CmdIconTest, PathSizeAndNineSlicePieces)
{
    dzt::test::TempDir dir;
    int rc = -1;
    std::string out = run("icon Info.png", rc);
    ASSERT_EQ(rc, 0) << out;
    EXPECT_TRUE(has(out, "path " + icons() + "Info.png")) << out;
    EXPECT_TRUE(has(out, "size 24 x 24")) << out;

    // The pieces must fill 100x40 without gaps. The right column is 7 wide and starts at 100 - 7 =
    // 93, the bottom row is 6 high and starts at 40 - 6 = 34, and the centre keeps 100 - 6 - 7 =
    // 87 by 40 - 6 - 6 = 28.
    out = run("icon Knopf9.png --nine-slice 100x40 --png '" + (dir / "k.png").string() + "'", rc);
    ASSERT_EQ(rc, 0) << out;
    EXPECT_TRUE(has(out, "markers 6 7 6")) << out;
    EXPECT_TRUE(has(out, "top-left 0 0 6 6 from 1 1 6 6")) << out;
    EXPECT_TRUE(has(out, "bottom-right 93 34 7 6 from 13 14 7 6")) << out;
    EXPECT_TRUE(has(out, "centre 6 6 87 28 from 6 6 7 8")) << out;

    out = run("icon Fehlt.png", rc);
    EXPECT_EQ(rc, 1) << out;
    EXPECT_NE(out.find("status "), std::string::npos) << out;
}

TEST(CmdImageWndTest, DrawingCallsOfThePaint)
{
    int rc = -1;
    const std::string file = "'" + icons() + "Info.png'";
    std::string out = run("imagewnd " + file + " --style 8 --size 202x102 --frame", rc);
    ASSERT_EQ(rc, 0) << out;
    // The 24x24 image is centred: (202 - 24) / 2 = 89 and (102 - 24) / 2 = 39. The vectors are
    // compared whole, so the order background, image, frame is checked too.
    const std::vector<std::string> expected = { "fill 0 0 202 102 240, 240, 240", "image 89 39 24 24 from 0 0 24 24",
        "frame 0 0 202 102 100, 100, 100" };
    EXPECT_EQ(lines(out), expected) << out;

    out = run("imagewnd " + file + " --style 0x300 --size 40x30 --transparent 255,0,255", rc);
    ASSERT_EQ(rc, 0) << out;
    // Tiles run row by row and are cut at the window's edge, not scaled: 40 - 24 leaves 16 columns
    // and 30 - 24 leaves 6 rows, in the source as in the target. No fill line may appear here.
    const std::vector<std::string> tiles = { "image 0 0 24 24 from 0 0 24 24 key 255, 0, 255",
        "image 24 0 16 24 from 0 0 16 24 key 255, 0, 255", "image 0 24 24 6 from 0 0 24 6 key 255, 0, 255",
        "image 24 24 16 6 from 0 0 16 6 key 255, 0, 255" };
    EXPECT_EQ(lines(out), tiles) << out;

    // An option value out of range exits with 2, while a well-formed call whose file cannot be
    // loaded exits with 1.
    out = run("imagewnd " + file + " --bg-mode 4", rc);
    EXPECT_EQ(rc, 2) << out;
    out = run("imagewnd /no/such.png", rc);
    EXPECT_EQ(rc, 1) << out;
}

} // namespace
