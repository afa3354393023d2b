// dzthost screenshot writes the main window as PNG.

#include "platform/testing/DrawingReaders.h"
#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

TEST(CmdScreenshotTest, WritesAPng)
{
    // A folder of its own: parallel runs of the suite must not share the file.
    const dzt::test::TempDir dir;
    const std::string path = (dir / "dzt-host-shot.png").string();
    std::filesystem::remove(path);
    int status = -1;
    dzt::test::runCommand(
        std::string(DZT_BIN_DIR) + "/dzthost screenshot --size 120x80 --fixed-metrics 0 --png " + path, status);
    EXPECT_EQ(status, 0);
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char magic[4] = {};
    EXPECT_EQ(std::fread(magic, 1, 4, f), 4u);
    std::fclose(f);
    EXPECT_EQ(magic[1], 'P');
    EXPECT_EQ(magic[2], 'N');
    std::filesystem::remove(path);
}

TEST(CmdScreenshotTest, BadOptionsAreReported)
{
    const char* const cases[] = { "screenshot", "screenshot --size 3 --png x.png", "screenshot --png",
        "screenshot --png x.png --fixed-metrics z" };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        int status = -1;
        const std::string out = dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dzthost " + c + " 2>&1", status);
        EXPECT_NE(status, 0);
        EXPECT_NE(out.find("screenshot"), std::string::npos) << out;
    }
}

// --product names the title; without it the title is "dzthost".
TEST(CmdScreenshotTest, ProductIsTheTitle)
{
    // A folder of its own: other test runs on this machine write screenshots too.
    dzt::test::TempDir dir;
    auto titlePixels = [&](const std::string& product) {
        const std::string path = (dir / "dzt-host-title.png").string();
        int status = -1;
        dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dzthost screenshot --size 300x40 --fixed-metrics 8 --png "
                + path + (product.empty() ? "" : " --product '" + product + "'"),
            status);
        EXPECT_EQ(status, 0);
        auto shot = dzt::drive::ScreenshotPixels::tryRead(path);
        std::filesystem::remove(path);
        if (shot.isError())
            return -1;
        // The pixels of the caption bar that are not its background.
        const auto& px = shot.value();
        const COLORREF background = px.pixel(5, 5);
        const RECT caption { 4, 4, px.width() - 4 - 3 * 36, 4 + 23 };
        return (caption.right - caption.left) * (caption.bottom - caption.top) - px.count(caption, background);
    };
    const int plain = titlePixels("");
    const int same = titlePixels("dzthost");
    const int longer = titlePixels("Heizlast Pro");
    EXPECT_GT(plain, 0);
    EXPECT_EQ(plain, same);
    EXPECT_GT(longer, plain);
}
