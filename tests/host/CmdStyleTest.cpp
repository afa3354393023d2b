// dzthost style: the own members of a fresh manager in declaration order, and
// the sample style file read element by element.

#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Drives dzthost style through its subcommands defaults, parse, apply, editor and save, and
// compares printed lines, exit codes and written files. A call goes through dzthost(), linesOf()
// splits what it printed, and has() searches for an exact line. The tests reuse one status
// variable, which the next call overwrites, so a result has to be checked before that. The save
// test closes the circle: the file that save writes is read again by parse and by editor.
std::vector<std::string> linesOf(const std::string& out)
{
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string dzthost(const std::string& args, int& status)
{
    // The arguments reach the shell as they are, so callers must quote their paths. Error output
    // is merged in, which lets messages be searched like normal lines. The status is in the form
    // wait() gives, so WIFEXITED has to hold before WEXITSTATUS means anything.
    return dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dzthost style " + args + " 2>&1", status);
}

bool has(const std::vector<std::string>& lines, const std::string& line)
{
    // The whole line has to match, trailing tabs included. Where only the beginning is known, the
    // tests use rfind(text, 0) == 0 instead.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The sample styles shipped with the sources.
std::filesystem::path sampleStyles() { return dzt::test::dataDir() / ".." / ".." / ".." / "samples" / "styles"; }

TEST(CmdStyleTest, DefaultsListTheOwnMembersInDeclarationOrder)
{
    int status = 0;
    const auto lines = linesOf(dzthost("defaults", status));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The count and the fixed positions below pin the order of the members. A member added or
    // moved in the manager shifts them, and these numbers must follow.
    ASSERT_EQ(lines.size(), 59u);
    EXPECT_EQ(lines.front().rfind("m_fontRegular = ", 0), 0u);
    EXPECT_EQ(lines.front().substr(lines.front().size() - 5), ", -14");
    EXPECT_EQ(lines[2], "m_pFrameOverlay = empty");
    EXPECT_EQ(lines[3], "m_sizeFrameBackground = 0, 0");
    EXPECT_EQ(lines[9], "m_strFrameBackgroundFile = \"\"");
    EXPECT_EQ(lines[12], "m_brMenuBarButtonBorderHighlighted = 57, 134, 206");
    EXPECT_EQ(lines.back(), "m_imlControlSkin2 = empty");
    EXPECT_TRUE(has(lines, "m_clrToolBarButtonTextPressed = 255, 223, 127"));
    // A colour holding -1 is printed as that number, not as three channels.
    EXPECT_TRUE(has(lines, "m_clrMenuGroupBackground = -1"));
    EXPECT_TRUE(has(lines, "m_clrModuleBarButtonLine = 191, 209, 231"));
}

TEST(CmdStyleTest, ParseReadsTheSampleFileAndFailsOnAMissingOne)
{
    const std::string sample = (sampleStyles() / "salbei.style.txt").string();
    int status = 0;
    const auto lines = linesOf(dzthost("parse '" + sample + "'", status));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(has(lines, "STYLE element found"));
    EXPECT_TRUE(has(lines, "VERSION/NUMBER int 2007"));
    EXPECT_TRUE(has(lines, "DESCRIPTION/NAME text Salbei"));
    EXPECT_TRUE(has(lines, "MAINWND/FRAME_BKGND text frame.bmp"));
    EXPECT_TRUE(has(lines, "MENU/COLORS/Black colour 86, 125, 177"));
    EXPECT_TRUE(has(lines, "RIBBON/KEYTIP/TextDisabled missing"));
    // The shipped sample must contain no value that cannot be read and no element that is unknown.
    // Missing elements are allowed, as the line for RIBBON/KEYTIP/TextDisabled shows.
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("unparsable"), std::string::npos) << line;
        EXPECT_EQ(line.find("ignored"), std::string::npos) << line;
    }

    dzt::test::TempDir dir;
    // A small file that brings out the three complaints at once: BarText has two numbers where a
    // colour needs three, BarFace is absent, and Odd is an element the reader does not know.
    dzt::test::writeFileBytes(dir / "s.txt", "<STYLE><GLOBALS><BarText>1,2</BarText><Odd>1</Odd></GLOBALS></STYLE>");
    const auto small = linesOf(dzthost("parse '" + (dir / "s.txt").string() + "'", status));
    EXPECT_TRUE(has(small, "GLOBALS/BarText unparsable \"1,2\""));
    EXPECT_TRUE(has(small, "GLOBALS/BarFace missing"));
    EXPECT_TRUE(has(small, "GLOBALS/Odd ignored"));

    dzthost("parse '" + (dir / "none.txt").string() + "'", status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
}

TEST(CmdStyleTest, ApplyReportsTheStyleItsValuesAndTheBackground)
{
    const std::string sample = (sampleStyles() / "salbei.style.txt").string();
    dzt::test::TempDir dir;
    const std::string png = (dir / "bg.png").string();
    int status = 0;
    const auto lines = linesOf(dzthost("apply '" + sample + "' --dump --background 64x48 --png '" + png + "'", status));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(has(lines, "loaded yes type 20"));
    EXPECT_TRUE(has(lines, "s_strStyleName = \"Salbei\""));
    EXPECT_TRUE(has(lines, "m_strFrameBackgroundFile = \"frame.bmp\""));
    EXPECT_TRUE(has(lines, "m_imgFrameBackground = 64, 48"));
    // One colour is followed along its way: the manager's grid face, the global bar face and the
    // grid that receives it must all show 226, 240, 229.
    EXPECT_TRUE(has(lines, "m_clrGridFace = 226, 240, 229"));
    EXPECT_TRUE(has(lines, "afxGlobalData.clrBarFace = 226, 240, 229"));
    EXPECT_TRUE(has(lines, "grid received = RGB(226, 240, 229), RGB(74, 128, 92)"));
    // has() would also pass if the line came twice, so the count makes sure that the grid is told
    // exactly once.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("grid received", 0) == 0; }),
        1);
    EXPECT_TRUE(has(lines, "background 64x48 ready yes"));
    EXPECT_EQ(dzt::test::readFileBytes(png).substr(1, 3), "PNG");

    struct Case {
        const char* options;
        const char* expected;
    };
    // The same file that loaded above is turned down under these display settings. The exit code
    // remains 0, so only the printed line tells the difference.
    const Case gates[] = { { "--bpp 8", "loaded no type 20" }, { "--high-contrast black", "loaded no type 20" },
        { "--high-contrast white", "loaded no type 20" } };
    for (const Case& c : gates) {
        SCOPED_TRACE(c.options);
        const auto out = linesOf(dzthost("apply '" + sample + "' " + c.options, status));
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_TRUE(has(out, c.expected));
    }

    const std::string missing = (dir / "none.style").string();
    // Unlike parse, which exits with 1, apply on a missing file exits with 0 and reports the
    // failure through a message and the "loaded no" line.
    const auto out = linesOf(dzthost("apply '" + missing + "'", status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(std::any_of(out.begin(), out.end(), [&](const std::string& l) {
        return l.rfind("message ", 0) == 0 && l.find("Styledatei: " + missing + " kann nicht geladen werden") != std::string::npos;
    }));
    EXPECT_TRUE(has(out, "loaded no type 20"));

    dzthost("apply '" + sample + "' --background 10x", status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
    // This size is well formed, unlike 10x above, but the call is refused all the same; in
    // contrast to the first call of this test it names no --png.
    dzthost("apply '" + sample + "' --background 10x10", status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
}

TEST(CmdStyleTest, EditorPrintsEachPropertyWithItsColourAndDefault)
{
    dzt::test::TempDir dir;
    int status = 0;
    const std::string png = (dir / "grid.png").string();
    const auto lines = linesOf(dzthost("editor --png '" + png + "'", status));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(lines.size(), 68u);
    // The columns are group, property, present colour, default colour and description, separated
    // by tabs. The first colour can change while the second stays: after the save test sets
    // clrBarFace to 1, 2, 3, the default is still 213, 228, 242.
    EXPECT_EQ(lines.front(), "Fenster\tclrBarFace\t240, 240, 240\t213, 228, 242\tSpecifies the default window color");
    EXPECT_TRUE(has(lines, "Modulebar\tclrModuleBarButtonLine\t191, 209, 231\t191, 209, 231\t"
                           "Zweite obere Linie von ModuleTab"));
    // The line ends in a tab because this property has an empty description.
    EXPECT_TRUE(has(lines, "Toolbar\tTextNormal\t0, 0, 0\t84, 158, 224\t"));
    EXPECT_EQ(lines.back().rfind("Misc\tclrMenuBarButtonBorderHighlighted\t57, 134, 206\t84, 158, 224\t", 0), 0u);
    EXPECT_EQ(dzt::test::readFileBytes(dir / "grid.png").substr(0, 4), "\x89PNG");

    dzthost("editor --bogus", status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
}

TEST(CmdStyleTest, SaveWritesTheAppliedStyleWithTheChangedColours)
{
    const auto samples = sampleStyles();
    dzt::test::TempDir dir;
    // The style names its frame picture without a folder, so the pictures are copied beside it.
    // The saved style goes to the same folder and keeps the bare name.
    for (const char* name : { "salbei.style.txt", "frame.bmp", "captionbtns.bmp" })
        std::filesystem::copy_file(samples / name, dir / name);
    const std::string in = "'" + (dir / "salbei.style.txt").string() + "'";
    const std::string out = (dir / "out.style.txt").string();
    int status = 0;
    // A property is named alone or with its group in front. GradientLight is accepted here as
    // Toolbar/GradientLight, while the bare name is among the refused cases below.
    auto lines = linesOf(dzthost("save " + in + " --out '" + out + "' --set clrBarFace=1,2,3 "
                                 "--set Toolbar/GradientLight=4,5,6 --set Modulebar/clrModuleBarButtonLine=7,8,9",
        status));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(lines, std::vector<std::string> { "saved " + out });
    const auto saved = linesOf(dzthost("parse '" + out + "'", status));
    // The names differ between editor and file: clrBarFace is written as GLOBALS/BarFace, and the
    // group Toolbar becomes BARS/TOOLBAR.
    EXPECT_TRUE(has(saved, "GLOBALS/BarFace colour 1, 2, 3"));
    EXPECT_TRUE(has(saved, "BARS/TOOLBAR/GradientLight colour 4, 5, 6"));
    EXPECT_TRUE(has(saved, "ModuleBar/ModuleBarButtonLine colour 7, 8, 9"));
    EXPECT_TRUE(has(saved, "DESCRIPTION/NAME text Salbei"));
    EXPECT_TRUE(has(saved, "MAINWND/FRAME_BKGND text frame.bmp"));
    // The editor after applying the saved file shows the changed colour.
    const auto editor = linesOf(dzthost("editor '" + out + "'", status));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(editor.front(), "Fenster\tclrBarFace\t1, 2, 3\t213, 228, 242\tSpecifies the default window color");

    struct Case {
        const char* set;
        int exit;
    };
    // Besides unknown and empty names, the rows cover a colour with two channels and one with 256,
    // just above the highest channel value 255.
    const Case refused[] = { { "GradientLight=1,1,1", 2 }, { "Bar/nosuch=1,1,1", 2 }, { "nosuch=1,1,1", 2 },
        { "clrBarFace=1,2", 2 }, { "clrBarFace=1,2,256", 2 }, { "=1,2,3", 2 } };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.set);
        dzthost("save " + in + " --out '" + (dir / "refused.txt").string() + "' --set " + c.set, status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exit);
        // A refused change must leave no file behind. The rows share one file name, so a file
        // written by an earlier row would fail the later ones too.
        EXPECT_FALSE(std::filesystem::exists(dir / "refused.txt"));
    }
    // The folder "no" is never created, so the arguments are fine and only the writing fails,
    // which gives exit code 1. Leaving out --out, as in the last call, is a usage error with 2.
    const std::string nowhere = (dir / "no" / "out.txt").string();
    lines = linesOf(dzthost("save " + in + " --out '" + nowhere + "'", status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    EXPECT_TRUE(has(lines, "not saved " + nowhere));
    dzthost("save " + in, status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
}

} // namespace
