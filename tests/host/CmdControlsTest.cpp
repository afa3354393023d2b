// dzthost controls: the gallery's lines, its script, its PNG against the kept picture, the skinned
// gallery and its style file.

#include "platform/testing/DrawingReaders.h"
#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Runs "dzthost controls" as a separate process and judges it by its printed lines, its exit code
// and the PNG it writes. Each test builds an argument string, has runControls fill the raw wait
// status, and then decodes that status with exitCodeOf. The fixed metrics option goes into each of
// these runs, as the expected lines and the kept picture belong to that setting. Scripts and
// pictures live in a temporary directory that the test owns while the process runs.
std::string runControls(const std::string& arguments, int& status)
{
    return dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dzthost controls --fixed-metrics 6 " + arguments, status);
}

using dzt::test::linesOf;

// The whole line has to be equal, so an expected line without "focus", "disabled" or "skinned"
// also asserts that the control does not have that word.
bool hasLine(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

// One line per control with its kind, text and state words.
TEST(CmdControlsTest, PrintsEachControlWithItsState)
{
    int status = -1;
    const auto lines = linesOf(runControls("", status));
    EXPECT_EQ(dzt::test::exitCodeOf(status), 0);
    // The ids run from 100 to 142 without a gap in the count: 142 - 100 + 1 = 43. A control added
    // to the gallery changes this number here and in the tests below.
    EXPECT_EQ(lines.size(), 43u);
    // The multiline edit is expected with its line break written out as the characters \r\n, which
    // keeps one control on one output line.
    for (const char* expected : { "100 Static left \"Left\"", "107 Static blackrect \"\"",
             "120 Button autocheckbox \"Check\" unchecked", "121 Button autocheckbox \"Checked\" checked",
             "124 Button auto3state \"Indeterminate\" indeterminate", "127 Button autoradio \"Radio on\" checked",
             "129 Edit singleline \"Single line\" sel=0,6", "130 Edit multiline \"Line 1\\r\\nLine 2\" sel=0,0",
             "131 Edit singleline-readonly \"Read-only\" sel=0,0", "134 ListBox list-ownerdrawvariable \"\" cur=1",
             "135 ComboBox dropdownlist \"Zwei\" cur=1", "137 ComboBox dropdown-ownerdrawvariable \"Zwei\" cur=1",
             "138 msctls_progress32 progress \"\" pos=40", "139 SysTabControl32 tabs \"\" cur=0",
             "140 msctls_trackbar32 trackbar \"\" pos=3", "142 ScrollBar vertical \"\" pos=30" }) {
        EXPECT_TRUE(hasLine(lines, expected)) << expected;
    }
}

// --list gives the ids and kinds; --disabled disables every control.
TEST(CmdControlsTest, ListAndDisabled)
{
    int status = -1;
    const auto list = linesOf(runControls("--list", status));
    EXPECT_EQ(dzt::test::exitCodeOf(status), 0);
    // This must stop the test on a wrong count, because front() and back() on an empty vector are
    // undefined.
    ASSERT_EQ(list.size(), 43u);
    EXPECT_EQ(list.front(), "100 left");
    EXPECT_EQ(list.back(), "142 vertical");
    const auto disabled = linesOf(runControls("--disabled", status));
    EXPECT_EQ(dzt::test::exitCodeOf(status), 0);
    ASSERT_EQ(disabled.size(), 43u);
    for (const std::string& line : disabled)
        EXPECT_TRUE(line.ends_with(" disabled")) << line;
}

// The script runs on the gallery before the lines are printed; an error names its line and exits 2.
TEST(CmdControlsTest, ScriptChangesWhatIsPrinted)
{
    dzt::test::TempDir dir;
    const auto script = dir.path() / "gallery.script";
    // The unnamed stream is closed at the end of this statement, so the script is complete on disk
    // before dzthost opens it.
    std::ofstream(script) << "choose 132 3\nchoose 135 \"Vier\"\nset 129 \"Neu\"\nclick 120\n";
    int status = -1;
    const auto lines = linesOf(runControls("--script " + script.string(), status));
    EXPECT_EQ(dzt::test::exitCodeOf(status), 0);
    // A list entry can be chosen by index or by text. Indexes count from zero: "Zwei" is shown as
    // cur=1 before the script, and "Vier" as cur=3 after it.
    EXPECT_TRUE(hasLine(lines, "132 ListBox list \"\" cur=3")) << lines.size();
    EXPECT_TRUE(hasLine(lines, "135 ComboBox dropdownlist \"Vier\" cur=3"));
    // Setting the text also resets the selection, which was 0,6 for the original text.
    EXPECT_TRUE(hasLine(lines, "129 Edit singleline \"Neu\" sel=0,0"));
    // The click, as the last action, both checks the box and leaves the focus on it.
    EXPECT_TRUE(hasLine(lines, "120 Button autocheckbox \"Check\" checked focus"));

    // Opening the file again truncates it, so nothing of the first script remains. The first line
    // is valid and the second is not, hence the ":2:" in the expected error.
    std::ofstream(script) << "click 120\nclick 999\n";
    const std::string out = runControls("--script " + script.string(), status);
    EXPECT_EQ(dzt::test::exitCodeOf(status), 2);
    EXPECT_NE(out.find(":2: the active window has no control with the id 999"), std::string::npos) << out;
    // The comma operator runs the command first and only then reads status; passing both as
    // separate arguments would leave that order open. Here --png is the last word and so has no
    // file name.
    EXPECT_EQ(dzt::test::exitCodeOf((runControls("--png", status), status)), 2);
    EXPECT_EQ(dzt::test::exitCodeOf((runControls("--bogus", status), status)), 2);
}

// The PNG has the gallery's size and matches the kept picture but for a few pixels.
TEST(CmdControlsTest, PngMatchesTheKeptGallery)
{
    dzt::test::TempDir dir;
    const auto png = dir.path() / "gallery.png";
    int status = -1;
    runControls("--png " + png.string(), status);
    ASSERT_EQ(dzt::test::exitCodeOf(status), 0);
    cairo_surface_t* got = cairo_image_surface_create_from_png(png.string().c_str());
    cairo_surface_t* kept
        = cairo_image_surface_create_from_png((dzt::test::dataDir() / "controls-gallery.png").string().c_str());
    // cairo returns a surface object even when the file cannot be read, so the failure shows only
    // in the status and has to be checked before sizes or pixels are used.
    ASSERT_EQ(cairo_surface_status(got), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_surface_status(kept), CAIRO_STATUS_SUCCESS);
    const int w = cairo_image_surface_get_width(got), h = cairo_image_surface_get_height(got);
    EXPECT_EQ(w, 602);
    EXPECT_EQ(h, 442);
    // Both sizes must agree before the loop, which uses the width and height of the new picture to
    // index the kept one as well.
    ASSERT_EQ(w, cairo_image_surface_get_width(kept));
    ASSERT_EQ(h, cairo_image_surface_get_height(kept));
    // cairo requires a flush before the pixel memory is read directly.
    cairo_surface_flush(got);
    cairo_surface_flush(kept);
    // A row may be padded beyond its w * 4 bytes, so each surface is indexed with its own stride.
    const int strideGot = cairo_image_surface_get_stride(got), strideKept = cairo_image_surface_get_stride(kept);
    const unsigned char* a = cairo_image_surface_get_data(got);
    const unsigned char* b = cairo_image_surface_get_data(kept);
    int differing = 0;
    // The comparison goes byte by byte, four bytes to a pixel. A channel may be off by up to 8
    // before its pixel counts as different.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 4; ++x)
            if (std::abs(a[y * strideGot + x] - b[y * strideKept + x]) > 8) {
                ++differing;
                // Moves x to the last byte of the current pixel. With a difference at x = 5 it
                // becomes 7, and the loop's increment goes on at 8, the start of the next pixel.
                x |= 3; // one count per pixel
            }
    // Half a percent of the area may differ: 602 * 442 / 200 gives 1330 pixels.
    EXPECT_LE(differing, w * h / 200) << differing << " pixels differ";
    cairo_surface_destroy(got);
    cairo_surface_destroy(kept);
}

// --common adds a tree, a report list and a date picker after the standard controls; the script chooses a tree
// item by its path and a list row, and types a date.
TEST(CmdControlsTest, CommonControls)
{
    int status = -1;
    const auto lines = linesOf(runControls("--common", status));
    EXPECT_EQ(dzt::test::exitCodeOf(status), 0);
    // The 43 standard controls come first, so the three added ones are at the indexes 43 to 45
    // read below.
    ASSERT_EQ(lines.size(), 46u);
    EXPECT_EQ(lines[43], "143 SysTreeView32 tree \"\" cur=\"\"");
    EXPECT_EQ(lines[44], "144 SysListView32 report \"\" sel=1 focused=1");
    EXPECT_EQ(lines[45], "145 SysDateTimePick32 shortdate \"15.03.2026\" date=2026-03-15");
    EXPECT_EQ(linesOf(runControls("", status)).size(), 43u);

    dzt::test::TempDir dir;
    const auto script = dir.path() / "common.script";
    // The item path is separated by slashes, and the bytes C3 A4 are the UTF-8 form of the umlaut.
    // The spaces and the hyphen in "3 - Lager" belong to the item's text.
    std::ofstream(script) << "choose 143 \"Projekt/Nebengeb\xC3\xA4ude/3 - Lager\"\nchoose 144 \"Lager\"\n"
                             "date 145 2027-11-30\n";
    const auto chosen = linesOf(runControls("--common --script " + script.string(), status));
    EXPECT_EQ(dzt::test::exitCodeOf(status), 0);
    EXPECT_TRUE(hasLine(chosen, "143 SysTreeView32 tree \"\" cur=\"Projekt/Nebengeb\xC3\xA4ude/3 - Lager\""));
    // Choosing the row by its text moves both the selection and the focused row from 1 to 3.
    EXPECT_TRUE(hasLine(chosen, "144 SysListView32 report \"\" sel=3 focused=3"));
    // The date is given in ISO form and shown in the control's day.month.year form. Only the date
    // action, the last one, leaves the focus on its control.
    EXPECT_TRUE(hasLine(chosen, "145 SysDateTimePick32 shortdate \"30.11.2027\" date=2027-11-30 focus"));
    const auto disabled = linesOf(runControls("--common --disabled", status));
    ASSERT_EQ(disabled.size(), 46u);
    EXPECT_TRUE(disabled.back().ends_with(" disabled")) << disabled.back();
}

// --skin: each line ends with what painted the control at its last paint.
TEST(CmdControlsTest, SkinTellsWhichControlsTheSkinPainted)
{
    int status = -1;
    const auto lines = linesOf(runControls("--skin", status));
    EXPECT_EQ(dzt::test::exitCodeOf(status), 0);
    ASSERT_EQ(lines.size(), 43u);
    // The table mixes both outcomes on purpose of contrast: the two-state check box is skinned and
    // the three-state one is not, the read-only edit is skinned and the editable one is not.
    for (const char* expected : { "100 Static left \"Left\" skinned", "107 Static blackrect \"\" system",
             "113 Static etchedhorz \"\" skinned", "116 Static ownerdraw \"\" system",
             "118 Button push \"Push\" skinned", "121 Button autocheckbox \"Checked\" checked skinned",
             "122 Button auto3state \"Three-state\" unchecked system", "125 Button groupbox \"Group\" skinned",
             "127 Button autoradio \"Radio on\" checked skinned", "128 Button ownerdraw \"Owner\" system",
             "129 Edit singleline \"Single line\" sel=0,6 system",
             "131 Edit singleline-readonly \"Read-only\" sel=0,0 skinned", "132 ListBox list \"\" cur=1 system" })
        EXPECT_TRUE(hasLine(lines, expected)) << expected;
    const auto disabled = linesOf(runControls("--skin --disabled --list", status));
    EXPECT_EQ(dzt::test::exitCodeOf(status), 0);
    // The same edit 129 is painted by the system while enabled, as expected above, and by the skin
    // once disabled. The short --list form carries the painter's word but not "disabled".
    EXPECT_TRUE(hasLine(disabled, "129 singleline skinned"));
    // Without --skin the lines have no such word.
    for (const std::string& line : linesOf(runControls("", status)))
        EXPECT_FALSE(line.ends_with(" skinned") || line.ends_with(" system")) << line;
}

// --style FILE: the style is the manager's before the gallery paints; a file that cannot be read is reported.
TEST(CmdControlsTest, StyleIsAppliedBeforeTheGalleryIsMade)
{
    dzt::test::TempDir dir;
    const std::string style
        = (dzt::test::dataDir() / ".." / ".." / ".." / "samples" / "styles" / "salbei.style.txt").string();
    int status = -1;
    // The unstyled picture is the reference for the pixel comparison below. The paths stand in
    // single quotes because the command line goes through a shell.
    runControls("--skin --png '" + (dir / "plain.png").string() + "'", status);
    ASSERT_EQ(dzt::test::exitCodeOf(status), 0);
    const auto lines = linesOf(
        runControls("--skin --style '" + style + "' --png '" + (dir / "styled.png").string() + "' 2>&1", status));
    EXPECT_EQ(dzt::test::exitCodeOf(status), 0);
    EXPECT_TRUE(hasLine(lines, "100 Static left \"Left\" skinned"));
    auto plain = dzt::drive::ScreenshotPixels::tryRead((dir / "plain.png").string());
    auto styled = dzt::drive::ScreenshotPixels::tryRead((dir / "styled.png").string());
    // Both reads must have succeeded before value() is used.
    ASSERT_FALSE(plain.isError());
    ASSERT_FALSE(styled.isError());
    // Inside the first static (right of its text), painted in the style's bar face.
    EXPECT_NE(plain.value().pixel(120, 20), styled.value().pixel(120, 20));
    // The message is expected even without --skin and with --list, so the style file is read
    // whether or not the gallery is skinned.
    const auto missing = runControls("--style '" + (dir / "none.txt").string() + "' --list 2>&1", status);
    EXPECT_NE(missing.find("Styledatei: " + (dir / "none.txt").string() + " kann nicht geladen werden"),
        std::string::npos)
        << missing;
}
