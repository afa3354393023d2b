// dzthost frame builds the main frame with its bars; --record prints which
// base operation of the visual manager each bar and button reached with its
// rectangle and class, following the hover, the press and the open menu; the
// frame prints the commands that reach it; bad options are refused.

#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string frame(const std::string& arguments, int& status)
{
    return dzt::test::runDzthost("frame", arguments, status);
}

using dzt::test::linesOf;

// The recorded lines of one operation on one class ("OnFillBarBackground", "CMFCMenuBar").
// A call of the library's manager and the base it handed over to, with the same
// arguments, count once.
std::vector<std::string> operations(const std::string& out, const std::string& operation, const std::string& cls)
{
    std::vector<std::string> result;
    std::string previous;
    auto call = [](const std::string& line) { return line.substr(line.find("::")); };
    for (const std::string& line : linesOf(out)) {
        const bool handedOver = previous.rfind("CdorVisualManager::", 0) == 0
            && line.rfind("CdorVisualManager::", 0) != 0 && call(previous) == call(line);
        previous = line;
        if (handedOver)
            continue;
        if (line.find("::" + operation + " ") != std::string::npos && line.size() >= cls.size() + 4
            && line.compare(line.size() - cls.size() - 4, std::string::npos, " on " + cls) == 0)
            result.push_back(line);
    }
    return result;
}

// "L, T, R, B" of a recorded line.
std::string rectOf(const std::string& line)
{
    const std::size_t start = line.find(' ') + 1;
    const std::size_t end = line.find(" on ");
    std::string rect = line.substr(start, end - start);
    // A note after the rectangle ("vertical line") is not part of it.
    std::size_t commas = 0, i = 0;
    for (; i < rect.size(); ++i)
        if (rect[i] == ',' && ++commas == 3)
            break;
    const std::size_t after = rect.find(' ', i + 2);
    return after == std::string::npos ? rect : rect.substr(0, after);
}

TEST(CmdFrameTest, EveryBarAndButtonReachesTheManager)
{
    int status = -1;
    const std::string out = frame("--toolbar 3 --record", status);
    ASSERT_EQ(status, 0) << out;
    for (const char* cls : { "CMFCMenuBar", "CMFCToolBar", "CMFCStatusBar" }) {
        SCOPED_TRACE(cls);
        ASSERT_EQ(operations(out, "OnFillBarBackground", cls).size(), 1u) << out;
    }
    // Three regular buttons: the interior only, 23 x 22 from the borders.
    const auto interiors = operations(out, "OnFillButtonInterior", "CMFCToolBarButton");
    ASSERT_EQ(interiors.size(), 3u) << out;
    EXPECT_EQ(rectOf(interiors[0]), "6, 2, 29, 24");
    EXPECT_EQ(rectOf(interiors[2]), "52, 2, 75, 24");
    EXPECT_TRUE(operations(out, "OnDrawButtonBorder", "CMFCToolBarButton").empty()) << out;
    // The menu bar's items are menu buttons; nothing is open.
    EXPECT_EQ(operations(out, "OnFillButtonInterior", "CMFCToolBarMenuButton").size(), 3u) << out;
    EXPECT_TRUE(operations(out, "OnDrawMenuBorder", "CMFCPopupMenu").empty());
    // Every line is a manager's.
    for (const std::string& line : linesOf(out))
        EXPECT_NE(line.substr(0, line.find(' ')).find("::"), std::string::npos) << line;
}

TEST(CmdFrameTest, HoverPressAndAnOpenMenuShowInTheRecord)
{
    struct Case {
        const char* options;
        const char* operation;
        const char* cls;
        std::size_t count;
        const char* rect; // of the first, when given
    };
    const Case cases[] = {
        { "--hover 40002", "OnDrawButtonBorder", "CMFCToolBarButton", 1, "29, 2, 52, 24" },
        { "--press 40003", "OnDrawButtonBorder", "CMFCToolBarButton", 1, "52, 2, 75, 24" },
        { "--hover 40001 --press 40003", "OnDrawButtonBorder", "CMFCToolBarButton", 1, "52, 2, 75, 24" },
        { "--open-menu 2", "OnDrawMenuBorder", "CMFCPopupMenu", 1, nullptr },
        { "--open-menu 2", "OnDrawSeparator", "CMFCPopupMenuBar", 1, nullptr },
        { "--open-menu 2", "OnDrawButtonBorder", "CMFCToolBarMenuButton", 1, nullptr },
        { "--tabs \"Grundriss,Schnitt\"", "OnDrawTab", "CMFCBaseTabCtrl", 2, nullptr },
        { "--tabs Grundriss", "OnDrawPaneCaption", "CDockablePane", 1, nullptr },
        { "--tasks \"Berechnen,Drucken\"", "OnFillTasksPaneBackground", "CMFCTasksPane", 1, nullptr },
        { "--tasks \"Berechnen,Drucken\"", "OnDrawTask", "CMFCTasksPane", 2, nullptr },
        { "--toolbar 0", "OnFillButtonInterior", "CMFCToolBarButton", 0, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.options) + " " + c.operation + " " + c.cls);
        int status = -1;
        const std::string out = frame("--toolbar 3 --record " + std::string(c.options), status);
        ASSERT_EQ(status, 0) << out;
        const auto found = operations(out, c.operation, c.cls);
        ASSERT_EQ(found.size(), c.count) << out;
        if (c.rect) {
            EXPECT_EQ(rectOf(found[0]), c.rect);
        }
    }
}

TEST(CmdFrameTest, TheOpenMenuHasItsFourEntriesAndTheFramePrintsCommands)
{
    // The open menu: "Neu", "Öffnen...", a separator and "Beenden", 22 pixels each, the separator 8.
    int status = -1;
    std::string out = frame("--open-menu 1 --record", status);
    ASSERT_EQ(status, 0) << out;
    const auto separator = operations(out, "OnDrawSeparator", "CMFCPopupMenuBar");
    ASSERT_EQ(separator.size(), 1u) << out;
    EXPECT_EQ(rectOf(separator[0]).substr(0, 6), "0, 44,") << separator[0];

    // Commands and their update states reach the frame through its route.
    dzt::test::TempDir dir;
    const auto script = dir / "commands.txt";
    dzt::test::writeFileBytes(script, "command 40002\ncmdui 40002\ncommand 57600\ncmdui 40099\n");
    out = frame("--toolbar 2 --script '" + script.string() + "'", status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("command 40002\n"), std::string::npos) << out;
    EXPECT_NE(out.find("cmdui 40002 enabled"), std::string::npos) << out;
    EXPECT_NE(out.find("command 57600\n"), std::string::npos) << out;
    EXPECT_NE(out.find("cmdui 40099 disabled"), std::string::npos) << out;
}

TEST(CmdFrameTest, AClickOnAToolbarButtonSendsItsCommand)
{
    // Where the toolbar lies: below the menu bar, whose height the record gives.
    int status = -1;
    std::string out = frame("--toolbar 2 --record", status);
    ASSERT_EQ(status, 0) << out;
    const auto menuBar = operations(out, "OnFillBarBackground", "CMFCMenuBar");
    ASSERT_EQ(menuBar.size(), 1u) << out;
    const int menuHeight = std::stoi(rectOf(menuBar[0]).substr(rectOf(menuBar[0]).rfind(' ') + 1));
    // The client area starts inside the sizing frame (4) and the caption (23); the second
    // button is at 29 to 52 and 2 to 24 in the toolbar.
    const int x = 4 + 40, y = 4 + 23 + menuHeight + 13;
    dzt::test::TempDir dir;
    const auto script = dir / "click.txt";
    dzt::test::writeFileBytes(script,
        "mouse move " + std::to_string(x) + " " + std::to_string(y) + "\nmouse down " + std::to_string(x) + " "
            + std::to_string(y) + "\nmouse up " + std::to_string(x) + " " + std::to_string(y) + "\n");
    out = frame("--toolbar 2 --script '" + script.string() + "'", status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(out, "command 40002\n");
}

TEST(CmdFrameTest, TheKeysChooseFromTheOpenMenu)
{
    // Down to "Öffnen..." past "Neu", Enter: the popup closes and the command reaches the frame.
    dzt::test::TempDir dir;
    const auto script = dir / "keys.txt";
    dzt::test::writeFileBytes(script, "key DOWN\nkey DOWN\nkey RETURN\nkey RETURN\n");
    int status = -1;
    std::string out = frame("--open-menu 3 --script '" + script.string() + "' --record", status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(out.rfind("command 57601\n", 0), 0u) << out;
    EXPECT_EQ(out.find("command", 1), std::string::npos) << "the second Enter has no menu to choose from";
    EXPECT_TRUE(operations(out, "OnDrawMenuBorder", "CMFCPopupMenu").empty()) << out;

    // Esc closes it without a command.
    dzt::test::writeFileBytes(script, "key DOWN\nkey ESCAPE\nkey RETURN\n");
    out = frame("--open-menu 1 --script '" + script.string() + "'", status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(out, "");
}

TEST(CmdFrameTest, ThePictureIsWritten)
{
    dzt::test::TempDir dir;
    const auto png = dir / "frame.png";
    int status = -1;
    const std::string out = frame("--size 640x400 --open-menu 1 --tabs A --tasks T --png '" + png.string() + "'", status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_TRUE(std::filesystem::exists(png));
}

TEST(CmdFrameTest, BadOptionsAreRefusedWithWhatWasWrong)
{
    struct Case {
        const char* options;
        const char* message;
    };
    const Case cases[] = {
        { "--other", "frame: unknown option '--other'" },
        { "--size", "frame: --size needs a value" },
        { "--size 0x5", "frame: --size takes WxH, not '0x5'" },
        { "--toolbar 65", "frame: --toolbar takes a count from 0 to 64, not '65'" },
        { "--open-menu 0", "frame: --open-menu takes a menu's number from 1, not '0'" },
        { "--open-menu 4", "frame: --open-menu 4: the menu bar has 3 menus" },
        { "--hover x", "frame: --hover takes a command id, not 'x'" },
        { "--press 40009 --toolbar 8", "frame: --press: no toolbar button has the command 40009" },
        { "--bpp 40", "frame: --bpp takes a depth from 1 to 32, not '40'" },
        { "--high-contrast grey", "frame: --high-contrast takes black or white, not 'grey'" },
        { "--script /nonexistent/script.txt", "frame: cannot read the script '/nonexistent/script.txt'" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        int status = -1;
        const std::string out = frame(c.options, status);
        EXPECT_EQ(status, 2);
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
    }
}

TEST(CmdFrameTest, DepthAndContrastReachTheManagerBeforeThePaint)
{
    // At 8 bits per pixel the Office 2003 gradients are flat: the same operations still run.
    for (const char* options : { "--bpp 8", "--high-contrast black", "--high-contrast white" }) {
        SCOPED_TRACE(options);
        int status = -1;
        const std::string out = frame(std::string(options) + " --toolbar 1 --record", status);
        ASSERT_EQ(status, 0) << out;
        EXPECT_EQ(operations(out, "OnFillBarBackground", "CMFCToolBar").size(), 1u) << out;
    }
}

// A style applied before the paint: the highlighted button's area is filled by the Office 2007
// manager, which draws its own only with a loaded style; the overlay goes into the background.
TEST(CmdFrameTest, AStyleIsAppliedBeforeThePaint)
{
    const std::string sample = (dzt::test::dataDir() / ".." / ".." / ".." / "samples" / "styles" / "salbei.style.txt").string();
    const std::string overlay = (dzt::test::dataDir() / ".." / ".." / ".." / "samples" / "styles" / "frame.bmp").string();
    struct Case {
        std::string options;
        const char* manager;
    };
    const Case cases[] = { { "", "CMFCVisualManagerOffice2003::" },
        { "--style '" + sample + "'", "CMFCVisualManagerOffice2007::" },
        { "--style '" + sample + "' --overlay '" + overlay + "'", "CMFCVisualManagerOffice2007::" },
        { "--overlay '" + overlay + "'", "CMFCVisualManagerOffice2003::" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        int status = -1;
        const std::string out = frame("--toolbar 2 --record --hover 40001 " + c.options, status);
        ASSERT_EQ(status, 0) << out;
        // The library's manager hands the highlight over to its base; the base's line names the branch.
        const auto all = linesOf(out);
        const auto base = std::find_if(all.begin(), all.end(), [](const std::string& line) {
            return line.rfind("CdorVisualManager::", 0) != 0 && line.find("::OnFillHighlightedArea ") != std::string::npos
                && line.find(" on CMFCToolBarButton") != std::string::npos;
        });
        ASSERT_NE(base, all.end()) << out;
        EXPECT_EQ(base->rfind(c.manager, 0), 0u) << *base;
    }
}

} // namespace
