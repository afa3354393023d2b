// Scripts and popup menus: the menu action read and written back, its errors,
// the script's lines running inside a tracked popup until a menu line ends
// it, a script that runs out ending it with no choice, and a picture taken
// while a popup is open.

#include "platform/testing/MenuScripts.h"

#include "platform/controls/PopupMenuWindow.h"
#include "platform/core/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/ImageFile.h"
#include "platform/gdi/Surface.h"
#include "platform/testing/ActionScript.h"
#include "platform/testing/UserInput.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowGeometry.h"
#include "platform/win/WindowManager.h"
#include "tests/testkit/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using dzt::drive::Action;
using dzt::win::PopupTracker;

TEST(MenuScriptsTest, TheMenuActionReadsAndWritesBack)
{
    struct Case {
        const char* line;
        Action::MenuChoice choice;
        int id;
        const char16_t* text;
    } const cases[] = {
        { "menu 12", Action::MenuChoice::Id, 12, u"" },
        { "menu \"Beenden\"", Action::MenuChoice::Text, 0, u"Beenden" },
        { "menu none", Action::MenuChoice::None, 0, u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto read = dzt::drive::readActionLine(c.line, 1);
        ASSERT_FALSE(read.isError());
        ASSERT_TRUE(read.value().has_value());
        const Action& a = *read.value();
        EXPECT_EQ(a.kind, Action::Kind::Menu);
        EXPECT_EQ(a.menuChoice, c.choice);
        EXPECT_EQ(a.id, c.id);
        EXPECT_EQ(a.text, c.text);
        EXPECT_EQ(dzt::drive::formatAction(a), c.line);
    }
    for (const char* bad : { "menu", "menu 1 2", "menu x", "menu -1", "menu 70000" }) {
        SCOPED_TRACE(bad);
        auto read = dzt::drive::readActionLine(bad, 4, "s.txt");
        ASSERT_TRUE(read.isError());
        EXPECT_EQ(read.error().line(), 4);
    }
}

class MenuScriptsRunTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dzt::win::SystemSettings::instance().setScreenSize(800, 600));
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = u"MenuScriptOwner";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
        RegisterClass(&wc);
        owner = CreateWindowEx(
            0, u"MenuScriptOwner", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
        SetActiveWindow(owner);
        menu = CreatePopupMenu();
        AppendMenu(menu, MF_STRING, 1, u"Eins");
        AppendMenu(menu, MF_STRING, 2, u"Zwei");
    }
    void TearDown() override { DestroyMenu(menu); }

    HWND owner = nullptr;
    HMENU menu = nullptr;
};

// A window procedure that tracks the menu when it hears WM_USER, as a right-click handler would.
HMENU g_menu = nullptr;
std::vector<int> g_answers;
LRESULT trackingProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_USER)
        g_answers.push_back(TrackPopupMenu(g_menu, TPM_RETURNCMD, 20, 30, 0, h, nullptr));
    return DefWindowProc(h, msg, w, l);
}

TEST_F(MenuScriptsRunTest, TheScriptsNextLinesRunInsideTheTracking)
{
    g_menu = menu;
    g_answers.clear();
    SetWindowLongPtr(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&trackingProc));
    dzt::test::TempDir dir;
    const std::string shot = (dir.path() / "open.png").string();
    // The first tracking waits for its lines: a picture, then the choice; the
    // second one has its choice queued before it starts.
    int step = 0;
    auto run = [&] {
        std::vector<Action> script;
        auto add
            = [&](const std::string& line) { script.push_back(*dzt::drive::readActionLine(line, ++step).value()); };
        add("mouse move 250 150");
        add("shot \"" + shot + "\"");
        add("menu \"Zwei\"");
        add("menu 1");
        return script;
    };
    PostMessage(owner, WM_USER, 0, 0);
    const auto script = run();
    // The posted message starts the tracking on the first line's pump.
    auto ran = dzt::drive::runActions(script);
    ASSERT_FALSE(ran.isError()) << ran.error().toString().toUtf8();
    PostMessage(owner, WM_USER, 0, 0);
    dzt::win::pumpUntilIdle();
    EXPECT_EQ(g_answers, (std::vector<int> { 2, 1 }));
    EXPECT_TRUE(std::filesystem::exists(shot));
    ASSERT_EQ(PopupTracker::instance().records().size(), 2u);
}

TEST_F(MenuScriptsRunTest, AScriptThatRunsOutEndsTheTrackingWithNoChoice)
{
    g_menu = menu;
    g_answers.clear();
    SetWindowLongPtr(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&trackingProc));
    PostMessage(owner, WM_USER, 0, 0);
    ASSERT_FALSE(dzt::drive::runActionScript("mouse move 250 150\nmouse move 260 150\n").isError());
    EXPECT_EQ(g_answers, (std::vector<int> { 0 }));
    // Without any script running, a tracking without a choice ends at once.
    PostMessage(owner, WM_USER, 0, 0);
    dzt::win::pumpUntilIdle();
    EXPECT_EQ(g_answers, (std::vector<int> { 0, 0 }));
}

// The picture of the owner shows the open popup over it: menu-coloured pixels where it lies.
TEST_F(MenuScriptsRunTest, APictureShowsTheOpenPopupOverTheOwner)
{
    dzt::test::TempDir dir;
    const std::string path = (dir.path() / "popup.png").string();
    std::optional<dzt::Error> failed;
    PopupTracker::instance().setObserver([&](const dzt::win::TrackRecord&) {
        if (auto written = dzt::drive::writeWindowPngWithPopups(owner, path); written.isError())
            failed = written.error();
    });
    PopupTracker::instance().pushChoice({ dzt::win::MenuChoice::Kind::None, 0, {} });
    TrackPopupMenu(menu, TPM_RETURNCMD, 40, 50, 0, owner, nullptr);
    ASSERT_FALSE(failed.has_value()) << failed->toString().toUtf8();
    auto image = dzt::gdi::tryLoadImageFile(dzt::fromUtf8(path));
    ASSERT_FALSE(image.isError());
    // 0x00RRGGBB of a COLORREF 0x00BBGGRR.
    auto rgb
        = [](COLORREF c) { return static_cast<std::uint32_t>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)); };
    const auto& pixels = *image.value().color;
    const RECT placed = PopupTracker::instance().records().back().placed;
    EXPECT_EQ(pixels.pixel(placed.right - 4, placed.bottom - 3) & 0xFFFFFF, rgb(GetSysColor(COLOR_MENU)));
    EXPECT_EQ(pixels.pixel(placed.left, placed.top) & 0xFFFFFF, rgb(GetSysColor(COLOR_WINDOWFRAME)));
    EXPECT_EQ(pixels.pixel(290, 190) & 0xFFFFFF, rgb(GetSysColor(COLOR_WINDOW)));
}

TEST(MenuScriptsTest, TreesFormatOneLinePerItem)
{
    HMENU sub = CreatePopupMenu();
    AppendMenu(sub, MF_STRING | MF_CHECKED, 5, u"Innen");
    HMENU m = CreatePopupMenu();
    AppendMenu(m, MF_STRING | MF_GRAYED, 4, u"Aussen");
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"Mehr");
    EXPECT_EQ(dzt::drive::formatTrackedTree(dzt::win::menuTree(m)),
        "4 \"Aussen\" 0x0001\nseparator 0x0800\n0 \"Mehr\" 0x0010\n  5 \"Innen\" 0x0008\n");
    DestroyMenu(m);
}

} // namespace

namespace {

POINT centreOfItem(HWND popup, std::size_t index)
{
    const std::vector<RECT> rects = dzt::controls::popupItemRects(popup);
    POINT p { (rects.at(index).left + rects.at(index).right) / 2, (rects.at(index).top + rects.at(index).bottom) / 2 };
    ClientToScreen(popup, &p);
    return p;
}

// The mouse over a sub-menu's item opens its popup (the owner hears
// WM_INITMENUPOPUP for it); a click on a command item of it is the choice.
TEST_F(MenuScriptsRunTest, TheMouseOpensSubMenusAndChooses)
{
    HMENU sub = CreatePopupMenu();
    AppendMenu(sub, MF_STRING, 11, u"Innen");
    AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"Mehr");
    auto& tracker = PopupTracker::instance();
    std::size_t openWhileOver = 0;
    std::size_t openAfterLeaving = 0;
    int step = 0;
    tracker.setIdle([&] {
        HWND top = tracker.openPopups().front();
        switch (step++) {
        case 0:
            dzt::drive::mouseMove(centreOfItem(top, 2));
            openWhileOver = tracker.openPopups().size();
            dzt::drive::mouseMove(centreOfItem(top, 0));
            openAfterLeaving = tracker.openPopups().size();
            dzt::drive::mouseMove(centreOfItem(top, 2));
            return true;
        case 1:
            dzt::drive::click(centreOfItem(tracker.openPopups().back(), 0));
            return true;
        default:
            return false;
        }
    });
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 20, 20, 0, owner, nullptr), 11);
    EXPECT_EQ(openWhileOver, 2u);
    EXPECT_EQ(openAfterLeaving, 1u);
    EXPECT_TRUE(tracker.openPopups().empty());
}

} // namespace
