// dzthost frame with the library's bars: the toolbar filled from the host's
// strip with hidden buttons, the module tabs and sub-tabs with their checked
// tab and sizes, the combo box on the toolbar, and the manager's operations
// each followed by the base it handed over to; bad options are refused.

#include "tests/testkit/RunCommand.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> frameLines(const std::string& arguments, int& status)
{
    return dzt::test::linesOf(dzt::test::runDzthost("frame", arguments, status));
}

std::vector<std::string> startingWith(const std::vector<std::string>& lines, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}

TEST(CmdFrameLibraryBarsTest, TheBarsButtonsArePrintedAfterLayout)
{
    int status = -1;
    const auto lines = frameLines("--cool-toolbar --toolbar 3 --hidden 40002 --modules \"Heizung,Sanitär\" --checked 1 "
                                  "--subtabs \"Räume,Bauteile\" --combo --ribbon-scale 1.5",
        status);
    ASSERT_EQ(status, 0);
    const auto toolbar = startingWith(lines, "toolbar ");
    ASSERT_EQ(toolbar.size(), 4u);
    EXPECT_EQ(toolbar[0], "toolbar 0 CMFCToolBarButton 40001 \"\" 0 0 23 22") << "no borders";
    EXPECT_EQ(toolbar[1], "toolbar 1 CMFCToolBarButton 40002 \"\" 0 0 0 0 hidden");
    EXPECT_EQ(toolbar[2], "toolbar 2 CMFCToolBarButton 40003 \"\" 23 0 46 22");
    EXPECT_EQ(toolbar[3].rfind("toolbar 3 CMFCToolBarComboBoxButton 40065 ", 0), 0u) << toolbar[3];
    const auto modules = startingWith(lines, "modules ");
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_EQ(modules[0].rfind("modules 0 CModuleTabButton 41001 \"Heizung\" ", 0), 0u) << modules[0];
    EXPECT_EQ(modules[0].find("checked"), std::string::npos);
    EXPECT_EQ(modules[1].rfind("modules 1 CModuleTabButton 41002 \"Sanitär\" ", 0), 0u) << modules[1];
    EXPECT_NE(modules[1].find(" checked"), std::string::npos);
    const auto subtabs = startingWith(lines, "subtabs ");
    ASSERT_EQ(subtabs.size(), 2u);
    // Checked by default: the first; 24 x 1.5 pixels high below the bar's top border.
    EXPECT_EQ(subtabs[0].rfind("subtabs 0 CModuleSubTabButton 42001 \"Räume\" ", 0), 0u) << subtabs[0];
    EXPECT_NE(subtabs[0].find(" 2 ") , std::string::npos);
    EXPECT_NE(subtabs[0].find(" 38 checked"), std::string::npos) << subtabs[0];
    // Without the options nothing of this is printed.
    const auto plain = frameLines("--toolbar 2", status);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(startingWith(plain, "toolbar ").empty());
}

TEST(CmdFrameLibraryBarsTest, EachManagerCallIsFollowedByTheBaseItHandedOverTo)
{
    int status = -1;
    auto lines = frameLines("--cool-toolbar --toolbar 2 --modules \"A,B\" --combo --bpp 8 --record", status);
    ASSERT_EQ(status, 0);
    auto next = [&](const std::string& prefix) -> std::string {
        const auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
        return it == lines.end() || it + 1 == lines.end() ? std::string() : *(it + 1);
    };
    // At 8 bits per pixel the combo border is the class library's.
    EXPECT_EQ(next("CdorVisualManager::OnDrawComboBorder").rfind("CMFCVisualManagerOffice2003::OnDrawComboBorder", 0),
        0u);
    // An unchecked module tab's interior goes to Office 2003, whose fill asks the manager again.
    const std::string interior = next("CdorVisualManager::OnFillButtonInterior 6, 2, ");
    EXPECT_EQ(interior.rfind("CMFCVisualManagerOffice2003::OnFillButtonInterior 6, 2, ", 0), 0u) << interior;
    lines = frameLines("--cool-toolbar --toolbar 2 --combo --record", status);
    ASSERT_EQ(status, 0);
    EXPECT_NE(next("CdorVisualManager::OnDrawComboBorder").rfind("CMFCVisualManager", 0), 0u)
        << "drawn by the manager itself";
}

TEST(CmdFrameLibraryBarsTest, WithAStyleTheBarsOnTheFrameShowItsBackground)
{
    const std::string style = (dzt::test::dataDir() / ".." / ".." / ".." / "samples" / "styles" / "salbei.style.txt").string();
    int status = -1;
    const auto lines
        = frameLines("--style '" + style + "' --cool-toolbar --toolbar 2 --modules \"A,B\" --record", status);
    ASSERT_EQ(status, 0);
    // The line after the manager's: a base's for the module bar, none for the bars on the frame.
    std::vector<std::string> after;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].rfind("CdorVisualManager::OnFillBarBackground ", 0) == 0)
            after.push_back(lines[i].substr(lines[i].rfind(" on ") + 4) + ": " + lines[i + 1].substr(0, lines[i + 1].find(' ')));
    const std::vector<std::string> expected = {
        "CMFCMenuBar: CMFCVisualManager::OnDrawBarBorder",
        "CCoolToolBar: CdorVisualManager::OnFillButtonInterior",
        "CMFCToolBar: CMFCVisualManagerOffice2003::OnFillBarBackground",
        "CMFCStatusBar: CMFCVisualManager::OnDrawBarBorder",
    };
    EXPECT_EQ(after, expected);
}

TEST(CmdFrameLibraryBarsTest, BadOptionsAreRefusedWithWhatWasWrong)
{
    struct Case {
        const char* options;
        const char* message;
    };
    const Case cases[] = {
        { "--hidden 40001", "frame: --hidden needs --cool-toolbar" },
        { "--cool-toolbar --hidden x", "frame: --hidden takes a command id, not 'x'" },
        { "--cool-toolbar --toolbar 2 --hidden 40009", "frame: --hidden: no toolbar button has the command 40009" },
        { "--modules \"A,B\" --checked 2", "frame: --checked 2: there are 2 modules" },
        { "--subtabs \"x\" --checked-sub 1", "frame: --checked-sub 1: there are 1 sub-tabs" },
        { "--checked -1", "frame: --checked takes a tab's number from 0, not '-1'" },
        { "--ribbon-scale big", "frame: --ribbon-scale takes a scale above 0 up to 10, not 'big'" },
        { "--ribbon-scale 0", "frame: --ribbon-scale takes a scale above 0 up to 10, not '0'" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        int status = -1;
        const std::string out = dzt::test::runDzthost("frame", c.options, status);
        EXPECT_EQ(status, 2);
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
    }
}

} // namespace
