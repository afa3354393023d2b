// dzthost testcard gdi draws the card, writes it and prints the recorded calls.

#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

TEST(CmdTestcardTest, RecordsAndWrites)
{
    // A folder of its own: parallel runs of the suite must not share the file.
    const dzt::test::TempDir dir;
    const std::string path = (dir / "dzt-host-card.png").string();
    int status = -1;
    const std::string out = dzt::test::runCommand(
        std::string(DZT_BIN_DIR) + "/dzthost testcard gdi --record --fixed-metrics 0 --png " + path, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove(path);
    EXPECT_EQ(out.rfind("FillRect 0, 0, 640, 480 solid 255, 255, 255 clip 0, 0, 640, 480\n", 0), 0u) << out;
    // In fixed metrics the card's text is measured without fonts: the same every time.
    EXPECT_NE(out.find("DrawText 22, 202, 128, 238 \"An end ellipsi...\""), std::string::npos) << out;
    EXPECT_NE(out.find("AlphaBlend alpha 128"), std::string::npos);
}

TEST(CmdTestcardTest, BadOptionsAreReported)
{
    const char* const cases[]
        = { "testcard", "testcard other --png x.png", "testcard gdi", "testcard gdi --png x.png --fixed-metrics -1" };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        int status = -1;
        const std::string out = dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dzthost " + c + " 2>&1", status);
        EXPECT_NE(status, 0);
        EXPECT_NE(out.find("testcard"), std::string::npos) << out;
    }
}

// The afx card names each drawing-manager call and the menu images it draws,
// and finds the shipped page-button strip through the resource chain (image 2 lies 48 pixels down).
TEST(CmdTestcardTest, AfxCardRecordsTheClassLibrarysDrawing)
{
    // A folder of its own: parallel runs of the suite must not share the file.
    const dzt::test::TempDir dir;
    const std::string path = (dir / "dzt-host-afx-card.png").string();
    int status = -1;
    const std::string out
        = dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dzthost testcard afx --record --png " + path, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove(path);
    for (const char* line : { "CDrawingManager::FillGradient 20, 20, 140, 100 clip", "CDrawingManager::HighlightRect",
             "CDrawingManager::GrayRect", "CDrawingManager::DrawShadow 300, 190, 400, 250 clip",
             "CMenuImages::Draw Close state 5 at", "420, 290, 423, 293 from 0, 48, 3, 3", "AlphaBlend alpha 128" }) {
        SCOPED_TRACE(line);
        EXPECT_NE(out.find(line), std::string::npos) << out.substr(0, 400);
    }
    const char* const bad[] = { "testcard afx", "testcard afx --png", "testcard afx --png x.png --fixed-metrics 0" };
    for (const char* c : bad) {
        SCOPED_TRACE(c);
        const std::string err = dzt::test::runCommand(std::string(DZT_BIN_DIR) + "/dzthost " + c + " 2>&1", status);
        EXPECT_NE(status, 0);
        EXPECT_NE(err.find("testcard"), std::string::npos) << err;
    }
}
