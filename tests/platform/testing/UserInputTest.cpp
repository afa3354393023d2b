/*
 * Plays keyboard, mouse and timer input into a frame and its child and checks the messages that
 * their shared window procedure receives. The procedure appends the kinds it watches to one global
 * list, which the tests clear between steps so that indexes start at zero again. Time comes from a
 * manual clock that starts at 1000, so double clicks and timers do not depend on real time. The
 * child has the focus after the set-up, so keys go to it. The last test reads the window tree as
 * text instead.
 */
#include "platform/testing/UserInput.h"

#include "platform/sys/Clock.h"
#include "platform/testing/WindowInspector.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/TimerTable.h"
#include "platform/win/WindowManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Seen {
    HWND h;
    UINT msg;
    WPARAM w;
    LPARAM l;
    DWORD time;
};
std::vector<Seen> g_seen;

// Recording comes before DefWindowProc, which may pass a message on to the parent; the list
// therefore shows the child first and the parent after it. Key releases and mouse moves are not
// recorded, so counts and indexes leave them out.
LRESULT userProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_CHAR || msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP || msg == WM_LBUTTONDBLCLK
        || msg == WM_CONTEXTMENU || msg == WM_TIMER || msg == WM_KEYDOWN || msg == WM_MOUSEWHEEL)
        g_seen.push_back({ h, msg, w, l, GetMessageTime() });
    return DefWindowProc(h, msg, w, l);
}

class UserInputTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_seen.clear();
        dzt::sys::setClock(&clock);
        dzt::win::SystemSettings::instance().setDoubleClickTime(500);
        WNDCLASS wc;
        wc.lpfnWndProc = userProc;
        // Without this style the second press of a double click would arrive as a plain
        // WM_LBUTTONDOWN.
        wc.style = CS_DBLCLKS;
        wc.lpszClassName = u"UserWnd";
        RegisterClass(&wc);
        frame = CreateWindowEx(
            0, u"UserWnd", u"", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr, nullptr, nullptr, nullptr);
        edit = CreateWindowEx(0, u"UserWnd", u"", WS_CHILD | WS_VISIBLE, 10, 10, 80, 20, frame,
            reinterpret_cast<HMENU>(1001), nullptr, nullptr);
        SetFocus(edit);
        dzt::drive::pump();
        // Drops whatever creation, focus and the pump have left in the list.
        g_seen.clear();
    }
    // The clock is a member of the fixture and dies with it, so it must not stay installed.
    void TearDown() override { dzt::sys::setClock(nullptr); }
    std::u16string typed() const
    {
        std::u16string s;
        for (const auto& e : g_seen)
            if (e.msg == WM_CHAR)
                s += static_cast<char16_t>(e.w);
        return s;
    }
    dzt::sys::ManualClock clock { 1000 };
    HWND frame = nullptr, edit = nullptr;
};

// Every character arrives as WM_CHAR, with or without a key of its own.
TEST_F(UserInputTest, TypingTextGivesItsCharacters)
{
    dzt::drive::typeText(u"Hi, ä!\n{x}");
    EXPECT_EQ(typed(), u"Hi, ä!\r{x}");
    // GetKeyState is negative while a key is down; Shift must not stay held after the capital
    // letter.
    EXPECT_GE(GetKeyState(static_cast<int>(VK_SHIFT)), 0);
    g_seen.clear();
    // With Caps Lock on, the text must still arrive in the case it was given.
    dzt::drive::pressKey(VK_CAPITAL);
    dzt::drive::typeText(u"aB");
    EXPECT_EQ(typed(), u"aB");
}

TEST_F(UserInputTest, KeysWithModifiersAndTheExtendedBit)
{
    // The second modifier is Ctrl. Ctrl with a letter gives the low five bits of its code: 0x53 &
    // 0x1F = 0x13.
    dzt::drive::pressKey('S', dzt::drive::Modifiers { false, true, false });
    EXPECT_EQ(typed(), std::u16string(1, 0x13));
    g_seen.clear();
    dzt::drive::pressKey(VK_DELETE, {}, dzt::drive::Extended::Yes);
    // Delete produces no WM_CHAR, so the key press stands alone. Bit 24 of its lParam marks an
    // extended key.
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].w, VK_DELETE);
    EXPECT_EQ((g_seen[0].l >> 24) & 1, 1);
    dzt::drive::keyDown(VK_SHIFT);
    EXPECT_LT(GetKeyState(static_cast<int>(VK_SHIFT)), 0);
    dzt::drive::keyUp(VK_SHIFT);
    EXPECT_GE(GetKeyState(static_cast<int>(VK_SHIFT)), 0);
}

TEST_F(UserInputTest, ClicksAtTheCentreOfAWindow)
{
    // The child starts at 100 + 10 on both axes and measures 80 by 20, so its centre on the screen
    // is 110 + 40 and 110 + 10. The click below arrives in client coordinates, as 40, 10.
    const POINT centre = dzt::drive::centreOf(edit);
    EXPECT_EQ(centre.x, 150);
    EXPECT_EQ(centre.y, 120);
    dzt::drive::click(edit, dzt::drive::MouseButton::Left, dzt::drive::Modifiers { true, false, false });
    std::erase_if(g_seen, [](const Seen& e) { return e.msg == WM_KEYDOWN; }); // the Shift key
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].msg, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(g_seen[0].l, MAKELPARAM(40, 10));
    EXPECT_EQ(g_seen[0].w, MK_LBUTTON | MK_SHIFT);
    // Moves past the double-click time of 500, or the first press below could pair with the click
    // above.
    clock.advance(1000);
    g_seen.clear();
    dzt::drive::doubleClick(edit);
    std::vector<UINT> order;
    for (const auto& e : g_seen)
        order.push_back(e.msg);
    EXPECT_EQ(order, (std::vector<UINT> { WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP }));
    g_seen.clear();
    dzt::drive::rightClick(POINT { 150, 120 });
    ASSERT_FALSE(g_seen.empty());
    // The child does not handle the message itself, so its default handling passes it on and the
    // frame is the last to see it.
    EXPECT_EQ(g_seen.back().msg, static_cast<UINT>(WM_CONTEXTMENU));
    EXPECT_EQ(g_seen.back().h, frame);
    g_seen.clear();
    dzt::drive::wheel(WHEEL_DELTA);
    ASSERT_EQ(g_seen.size(), 2u); // the edit, then its parent
    EXPECT_EQ(g_seen[0].h, edit);
}

// Each timer fires at its own time on the way.
TEST_F(UserInputTest, AdvancingTheClockFiresTimersOnTheWay)
{
    SetTimer(edit, 1, 100, nullptr);
    SetTimer(frame, 2, 250, nullptr);
    // From 1000 to 1550, the timer of 100 is due five times and the one of 250 at 1250 and 1500.
    // At 1500 both are due and timer 1 comes first. The clock still goes on to 1550, where nothing
    // fires.
    EXPECT_TRUE(dzt::drive::advanceTime(550));
    std::vector<std::pair<UINT_PTR, DWORD>> fired;
    for (const auto& e : g_seen)
        if (e.msg == WM_TIMER)
            fired.emplace_back(e.w, e.time);
    EXPECT_EQ(fired,
        (std::vector<std::pair<UINT_PTR, DWORD>> {
            { 1, 1100 }, { 1, 1200 }, { 2, 1250 }, { 1, 1300 }, { 1, 1400 }, { 1, 1500 }, { 2, 1500 } }));
    EXPECT_EQ(clock.tickCount64(), 1550u);
    dzt::sys::setClock(nullptr);
    // Without a manual clock there is no time to move, and the call says so.
    EXPECT_FALSE(dzt::drive::advanceTime(10));
}

TEST_F(UserInputTest, TheWindowTreeAsLines)
{
    SetWindowText(edit, u"say \"hi\"");
    SetCapture(edit);
    const auto lines = dzt::drive::windowTreeLines();
    ASSERT_EQ(lines.size(), 2u);
    char frameHandle[24], editHandle[24];
    std::snprintf(frameHandle, sizeof frameHandle, "0x%llX", static_cast<unsigned long long>(keyFromHandle(frame)));
    std::snprintf(editHandle, sizeof editHandle, "0x%llX", static_cast<unsigned long long>(keyFromHandle(edit)));
    // Rectangles are in screen coordinates, for the child too. The styles are WS_VISIBLE,
    // 0x10000000, with WS_POPUP, 0x80000000, for the frame and with WS_CHILD, 0x40000000, for the
    // child.
    EXPECT_EQ(lines[0],
        std::string(frameHandle) + " UserWnd 0 \"\" (100,100)-(300,200) 0x90000000 0x00000000 visible active");
    EXPECT_EQ(lines[1],
        "  " + std::string(editHandle)
            + " UserWnd 1001 \"say \\\"hi\\\"\" (110,110)-(190,130) 0x50000000 0x00000000 visible focus capture");
    EXPECT_EQ(dzt::drive::findDescendant(frame, 1001), edit);
    EXPECT_EQ(dzt::drive::findDescendant(frame, 1002), nullptr);
    EnableWindow(frame, FALSE);
    auto info = dzt::drive::inspectWindow(frame);
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->enabled);
    EXPECT_FALSE(dzt::drive::inspectWindow(handleFromKey<HWND>(0x7)));
}

} // namespace
