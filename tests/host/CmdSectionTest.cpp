// dzthost section on the sample's components: one line per item of the
// cross-section and the picture written as PNG.

#include "platform/testing/DrawingReaders.h"
#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// Runs dzthost section on the sample project and checks both of its results, the printed item
// lines and the picture. A test joins the quoted sample path with its options, run() hands back
// the output and the exit code, and itemLines() reduces the output to lines that do not depend on
// where the support folder lies. The exit code has to be 0 before lines or pixels are compared,
// and the PNG is read back from a temporary folder local to the test.
std::string samplePath() { return dzt::test::sampleProjectPath(); }

std::string run(const std::string& arguments, int& exitCode)
{
    return dzt::test::runDzthost("section", arguments, exitCode);
}

// The item lines, with an image path cut to its name below the support folder.
std::vector<std::string> itemLines(const std::string& out)
{
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        // An item line starts with its number, so other output is dropped here. The cast is needed
        // because isdigit is undefined for a negative char.
        if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0])))
            continue;
        // 22 is the length of the searched text. The cut keeps the line up to its last tab and
        // then the bare file name, so "4\t61\t5\t7\t2000\t/x/SUPPORT/HatchPatterns/Schraff4.jpg"
        // ends in "\tSchraff4.jpg". A line with a fill colour instead of a path stays whole.
        const std::size_t support = line.find("SUPPORT/HatchPatterns/");
        if (support != std::string::npos)
            line = line.substr(0, line.rfind('\t') + 1) + line.substr(support + 22);
        lines.push_back(line);
    }
    return lines;
}

TEST(CmdSectionTest, TheStudWallAsTheViewLaysItOut)
{
    dzt::test::TempDir dir;
    int rc = 0;
    const std::string out = run("'" + samplePath() + "' --code B01 --png '" + (dir / "b01.png").string() + "'", rc);
    ASSERT_EQ(rc, 0) << out;
    // Scale 0.5 into (5, 5)-(2005, 2005): the board, the division repeated down the space
    // with the same generic hatches, the last board.
    std::vector<std::string> expected = { "0\t5\t5\t6\t2000\tSchraff1.jpg" };
    // One division is 30 + 270 = 300 high, so y takes the seven values 5, 305 to 1805. The last
    // tall piece runs from 1835 to 2105, past the lower edge at 2005: items are listed uncut.
    for (int y = 5; y < 2005; y += 300) {
        expected.push_back("2\t11\t" + std::to_string(y) + "\t50\t30\tSchraff2.jpg");
        expected.push_back("3\t11\t" + std::to_string(y + 30) + "\t50\t270\tSchraff3.jpg");
    }
    expected.push_back("4\t61\t5\t7\t2000\tSchraff4.jpg");
    EXPECT_EQ(itemLines(out), expected) << out;
    auto pixels = dzt::drive::ScreenshotPixels::tryRead((dir / "b01.png").string());
    ASSERT_FALSE(pixels.isError());
    EXPECT_EQ(pixels.value().width(), 2010);
    // The first point lies in the 5 pixel margin, the second right of the last board, which ends
    // at x = 68. Both must show the bare background.
    EXPECT_EQ(pixels.value().pixel(2, 2), 0xFCFCFCu);
    EXPECT_EQ(pixels.value().pixel(1000, 1000), 0xFCFCFCu);
}

TEST(CmdSectionTest, AirLayersAreFilledAndTheSizeAndScaleAreTaken)
{
    dzt::test::TempDir dir;
    const std::string png = (dir / "b02.png").string();
    int rc = 0;
    const std::string out = run("'" + samplePath() + "' --code b2 --scale 0.1 --size 200x150 --png '" + png + "'", rc);
    ASSERT_EQ(rc, 0) << out;
    // The layers join without gaps: 5 + 24 = 29, 29 + 35 = 64. The height 140 is the picture's 150
    // less a margin of 5 above and below.
    const std::vector<std::string> expected
        = { "0\t5\t5\t24\t140\tSchraff1.jpg", "1\t29\t5\t35\t140\tFFFFCC", "2\t64\t5\t11\t140\tSchraff2.jpg" };
    EXPECT_EQ(itemLines(out), expected) << out;
    auto pixels = dzt::drive::ScreenshotPixels::tryRead(png);
    ASSERT_FALSE(pixels.isError());
    EXPECT_EQ(pixels.value().width(), 200);
    EXPECT_EQ(pixels.value().height(), 150);
    EXPECT_EQ(pixels.value().pixel(40, 70), 0xFFFFCCu);
    EXPECT_EQ(pixels.value().pixel(150, 70), 0xFCFCFCu);
    EXPECT_EQ(pixels.value().pixel(2, 70), 0xFCFCFCu);
}

TEST(CmdSectionTest, BadArgumentsAreNamed)
{
    struct Case {
        const char* arguments;
        int rc;
        const char* message;
    };
    // Exit code 2 stands for arguments that cannot be used, 1 for a well-formed call whose
    // component cannot be drawn.
    const Case cases[] = {
        { "--code B01", 2, "usage: dzthost section" },
        { "--code B03 --png x.png", 1, "no layered component has the code 'B03'" },
        { "--code B01 --png x.png --scale 0", 2, "--scale: '0' is not a scale" },
        { "--code B01 --png x.png --size 10x10", 2, "--size: '10x10' is not WxH" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        int rc = 0;
        const std::string out = run("'" + samplePath() + "' " + c.arguments, rc);
        EXPECT_EQ(rc, c.rc) << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
    }
}

} // namespace
