// dzthost frame --caption-bar prints the bar, its buttons with their commands
// and tooltips, the hit codes of points and the values its saved state wrote;
// --image-button prints the image button and the calls of its paint in each
// state; options that need another are refused.

#include "platform/afx/CDC.h"
#include "platform/gdi/DeviceContext.h"
#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs "dzthost frame" as a separate process and picks lines out of its output by their first
// word, such as "bar ", "button " or "hit ". The frame helper points the process to a registry
// directory owned by the test, so saved state does not pass from one test to another. One group of
// tests checks the caption bar's layout, hit codes and saved values, another the image button's
// paint, and the last one the refused options.
std::vector<std::string> startingWith(const std::string& out, const std::string& prefix)
{
    std::vector<std::string> result;
    for (const std::string& line : dzt::test::linesOf(out))
        if (line.rfind(prefix, 0) == 0)
            result.push_back(line);
    return result;
}

// dzthost frame with a registry of its own.
std::string frame(const dzt::test::TempDir& registry, const std::string& arguments, int& exitCode)
{
    int status = 0;
    // The assignment in front of the command holds for this one process and leaves the test's own
    // environment unchanged.
    const std::string out = dzt::test::runCommand("DZT_REGISTRY_DIR='" + registry.path().string() + "' "
            + std::string(DZT_BIN_DIR) + "/dzthost frame " + arguments,
        status);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

TEST(CmdFrameCaptionBarTest, BarButtonsAndHitCodes)
{
    dzt::test::TempDir registry;
    int status = -1;
    // The three points cover different areas: 5,5 is over the icon and gives 3, 200,10 is on the
    // free caption and gives 2, and -1,5 is left of the bar and gives 0.
    const std::string out
        = frame(registry, "--caption-bar --title 'Kälteplaner' --hit 5,5 --hit 200,10 --hit -1,5", status);
    ASSERT_EQ(status, 0) << out;
    // The host's icon (bin/SUPPORT/dzthost.ico) makes the bar as high as the icon.
    const auto bar = startingWith(out, "bar ");
    ASSERT_EQ(bar.size(), 1u) << out;
    EXPECT_EQ(bar[0], "bar 0 0 892 32");
    // Each button is 36 wide with a gap of 1 between them, laid out so that the last one ends at
    // the bar's right edge: 856 + 36 = 892.
    EXPECT_EQ(startingWith(out, "button "),
        (std::vector<std::string> { "button minimize 61472 782 5 818 27 \"Minimieren\"",
            "button maximize 61488 819 5 855 27 \"Maximieren\"", "button close 61536 856 5 892 27 \"Schließen\"" }));
    EXPECT_EQ(startingWith(out, "hit "), (std::vector<std::string> { "hit 5 5 3", "hit 200 10 2", "hit -1 5 0" }));
}

TEST(CmdFrameCaptionBarTest, TheIconIsNamedAfterTheProduct)
{
    // No "Planer.ico" in bin/SUPPORT: no icon, no icon area, the system caption's height.
    dzt::test::TempDir registry;
    int status = -1;
    const std::string out = frame(registry, "--product Planer --caption-bar --hit 5,5", status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(startingWith(out, "bar "), std::vector<std::string> { "bar 0 0 892 23" });
    // The same point gave 3 with an icon; without one it belongs to the caption.
    EXPECT_EQ(startingWith(out, "hit "), std::vector<std::string> { "hit 5 5 2" });
}

TEST(CmdFrameCaptionBarTest, MaximizedRestoresAndTheStateIsSaved)
{
    dzt::test::TempDir registry;
    int status = -1;
    // The point 837,20 is the middle of the maximize button: its columns run from 819 to 855, and
    // 20 is half of the given height of 40.
    const std::string out = frame(registry,
        "--caption-bar --maximized --caption-height 40 --hit 837,20 --save-state 'Software\\Dorvan GmbH\\dzthost\\'",
        status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(startingWith(out, "bar "), std::vector<std::string> { "bar 0 0 892 40" });
    const auto buttons = startingWith(out, "button maximize ");
    ASSERT_EQ(buttons.size(), 1u);
    // The first 22 characters end after the command number, which leaves the rectangle out of the
    // comparison. The command is 61728 here instead of the 61488 of a frame that is not maximized.
    EXPECT_EQ(buttons[0].substr(0, 22), "button maximize 61728 ");
    EXPECT_NE(buttons[0].find("\"Restore down\""), std::string::npos);
    EXPECT_EQ(startingWith(out, "hit "), std::vector<std::string> { "hit 837 20 9" });
    const std::vector<std::string> all = dzt::test::linesOf(out);
    std::size_t section = 0;
    // The load's other lines come first, so the saved values are looked up from their "section "
    // header.
    while (section < all.size() && all[section].rfind("section ", 0) != 0)
        ++section;
    ASSERT_LT(section + 8, all.size() + 1) << out;
    const std::vector<std::string> saved(all.begin() + static_cast<std::ptrdiff_t>(section), all.begin()
            + static_cast<std::ptrdiff_t>(section) + 9);
    // The order of the values counts as well. RectRecentDocked repeats the bar's rectangle from
    // above, 892 by 40.
    EXPECT_EQ(saved,
        (std::vector<std::string> { "section Software\\Dorvan GmbH\\dzthost\\Pane-59397", "ID = 59397",
            "RectRecentFloat = 0 0 0 0", "RectRecentDocked = 0 0 892 40", "RecentFrameAlignment = 8192",
            "RecentRowIndex = 0", "IsFloating = 0", "MRUWidth = 32767", "PinState = 0" }));
}

TEST(CmdFrameCaptionBarTest, ImageButtonFromAPictureInEachState)
{
    dzt::test::TempDir dir, registry;
    {
        // The block ends the life of the device context and the bitmap once the file is written.
        // The picture is 64 by 16, four cells of 16 by 16 side by side, one for each button state.
        CDC dc;
        CBitmap bitmap;
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(64, 16, 1, 32, nullptr);
        // The previous bitmap is kept because GDI objects must not be destroyed while selected.
        // bitmap is declared after dc and so is destroyed first, which makes the SelectObject at
        // the end of the block necessary.
        CBitmap* before = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 64, 16, RGB(0, 120, 0));
        ASSERT_FALSE(dzt::gdi::writePng(dc.GetSafeHdc(), (dir / "states.png").string()).isError());
        dc.SelectObject(before);
    }
    // source is the cell as left, top, right, bottom. Pressed is the third state, so its left edge
    // is 2 * 16 = 32 and its right edge 48.
    struct Row {
        const char* state;
        const char* source;
    } const rows[] = { { "normal", "0, 0, 16, 16" }, { "hover", "16, 0, 32, 16" }, { "pressed", "32, 0, 48, 16" },
        { "disabled", "48, 0, 64, 16" } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        int status = -1;
        const std::string out = frame(registry,
            "--image-button '" + (dir / "states.png").string() + "' --button-state " + row.state, status);
        ASSERT_EQ(status, 0) << out;
        EXPECT_EQ(startingWith(out, "coolbutton "), std::vector<std::string> { std::string("coolbutton 8 8 32 32 ") + row.state });
        // The button covers 8 to 32, which is 24 each way. A cell of 16 is centred in it with (24
        // - 16) / 2 = 4 on each side, hence 4 to 20.
        EXPECT_NE(out.find("to 4, 4, 20, 20 from " + std::string(row.source)), std::string::npos) << out;
    }
}

TEST(CmdFrameCaptionBarTest, ImageButtonFromABitmapResource)
{
    dzt::test::TempDir registry;
    int status = -1;
    const std::string out = frame(registry, "--image-button 136 --button-state disabled", status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(startingWith(out, "coolbutton "), std::vector<std::string> { "coolbutton 8 8 32 32 disabled" });
    // The disabled look is expected from a grey pass over the whole 24 by 24 button, not from a
    // separate cell as with the picture file.
    EXPECT_NE(out.find("CDrawingManager::GrayRect 0, 0, 24, 24"), std::string::npos) << out;
}

TEST(CmdFrameCaptionBarTest, BadOptionsAreRefused)
{
    dzt::test::TempDir registry;
    // Status 2 stands for options that are wrong or lack the one they need, 1 for a well-formed
    // command whose picture cannot be read. message is only a part of the text.
    struct Row {
        const char* arguments;
        int status;
        const char* message;
    } const rows[] = {
        { "--hit 1,2", 2, "need --caption-bar" },
        { "--caption-bar --hit 1", 2, "--hit takes X,Y" },
        { "--caption-bar --caption-height x", 2, "--caption-height takes" },
        { "--button-state hover", 2, "needs --image-button" },
        { "--image-button 1 --button-state shiny", 2, "--button-state takes" },
        { "--image-button 70000", 2, "bitmap id from 1 to 65535" },
        { "--image-button /no/such/picture.png", 1, "cannot read the picture" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments);
        int status = -1;
        const std::string out = frame(registry, row.arguments, status);
        EXPECT_EQ(status, row.status) << out;
        EXPECT_NE(out.find(row.message), std::string::npos) << out;
    }
}

} // namespace
