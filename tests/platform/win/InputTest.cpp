/*
 * Injects keys, mouse moves, buttons and wheel turns, and checks the messages, key states and
 * window positions that come of them. Injected input waits in the queue, so a test injects, pumps
 * or peeks, and only then looks at the result. The window procedure logs selected messages in
 * g_seen before it answers them, and the tests clear that log just before the step they examine.
 * Fixed system metrics and a manual clock make the hit areas and time gaps computable by hand.
 * Input state outlives a single step, so the table-driven tests reset it between rows.
 */
#include "platform/win/Input.h"

#include "platform/sys/Clock.h"
#include "platform/win/Cursors.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ShellCalls.h"
#include "platform/win/SystemSettings.h"
#include "platform/win/TimerTable.h"
#include "platform/win/WindowManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dzt::win::injectKey;
using dzt::win::injectMouseButton;
using dzt::win::injectMouseMove;
using dzt::win::MouseButton;

struct Seen {
    HWND h;
    UINT msg;
    WPARAM w;
    LPARAM l;
};
std::vector<Seen> g_seen;
// Answer to WM_MOUSEACTIVATE; zero leaves the answer to the default procedure.
LRESULT g_mouseActivate = 0;

// Selects what is logged. Several tests compare complete sequences, so admitting another message
// here changes their expected lists.
bool interesting(UINT msg)
{
    return (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) || (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST)
        || (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK) || msg == WM_MOUSEACTIVATE || msg == WM_ACTIVATE
        || msg == WM_SETCURSOR || msg == WM_CONTEXTMENU || msg == WM_ENTERSIZEMOVE || msg == WM_EXITSIZEMOVE
        || msg == WM_SETFOCUS || msg >= WM_USER || msg == WM_TIMER || msg == WM_PAINT;
}

LRESULT inputProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    // Logged before the default procedure runs, because that may pass the message on to the
    // parent. The child's entry therefore stands before the parent's.
    if (interesting(msg))
        g_seen.push_back({ h, msg, w, l });
    if (msg == WM_MOUSEACTIVATE && g_mouseActivate)
        return g_mouseActivate;
    return DefWindowProc(h, msg, w, l);
}

std::vector<UINT> messagesOf(HWND h)
{
    std::vector<UINT> v;
    for (const auto& s : g_seen)
        if (s.h == h)
            v.push_back(s.msg);
    return v;
}

// The result points into g_seen and holds only until the log grows or is cleared; null means the
// message was not seen.
const Seen* first(UINT msg)
{
    for (const auto& s : g_seen)
        if (s.msg == msg)
            return &s;
    return nullptr;
}

class InputTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_seen.clear();
        g_mouseActivate = 0;
        dzt::sys::setClock(&clock);
        auto& s = dzt::win::SystemSettings::instance();
        // These sizes fix the geometry used below: a sizing frame of 4 and a caption of 20 put the
        // client area of a window at (100, 50) at (100 + 4, 50 + 4 + 20) = (104, 74).
        const std::pair<int, int> metrics[]
            = { { SM_CXFRAME, 4 }, { SM_CYFRAME, 4 }, { SM_CXDLGFRAME, 3 }, { SM_CYDLGFRAME, 3 }, { SM_CYCAPTION, 20 },
                  { SM_CXSIZE, 30 }, { SM_CYSIZE, 18 }, { SM_CXDOUBLECLK, 4 }, { SM_CYDOUBLECLK, 4 } };
        for (auto [index, value] : metrics)
            s.setMetric(index, value);
        s.setDoubleClickTime(500);
        WNDCLASS wc;
        wc.lpfnWndProc = inputProc;
        wc.style = CS_DBLCLKS;
        wc.lpszClassName = u"InputWnd";
        wc.hCursor = LoadCursor(nullptr, IDC_IBEAM);
        RegisterClass(&wc);
        // The same record is registered again, so PlainWnd shares the procedure and the cursor and
        // differs only in lacking CS_DBLCLKS.
        wc.style = 0;
        wc.lpszClassName = u"PlainWnd";
        RegisterClass(&wc);
        // A frame at (100, 50), 300 x 200, client area from (104, 74); a child over its left half.
        frame = CreateWindowEx(0, u"InputWnd", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 300, 200, nullptr,
            nullptr, nullptr, nullptr);
        // The child covers screen points 104 to 203 across and 74 to 173 down. So (150, 120) hits
        // the child, (300, 150) the frame's own client area and (250, 60) the caption.
        child = CreateWindowEx(0, u"InputWnd", u"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, frame,
            reinterpret_cast<HMENU>(1000), nullptr, nullptr);
        // Creating and showing the windows causes activation, focus and paint messages; they are
        // drained and dropped so that a test starts with an empty log.
        dzt::win::pumpUntilIdle();
        g_seen.clear();
    }
    void TearDown() override { dzt::sys::setClock(nullptr); }
    void press(WPARAM vk, bool extended = false)
    {
        injectKey(vk, true, extended);
        injectKey(vk, false, extended);
    }
    // Only queues the press and the release; nothing is delivered until the caller pumps.
    void click(POINT p, MouseButton b = MouseButton::Left)
    {
        injectMouseButton(b, true, p);
        injectMouseButton(b, false, p);
    }
    dzt::sys::ManualClock clock { 10000 };
    HWND frame = nullptr, child = nullptr;
};

// A key sequence and the expected form of the last key message it produces; messages of earlier
// keys in the row are not checked.
struct KeyRow {
    const char* name;
    std::vector<std::pair<WPARAM, int>> keys; // key, 1 down / 0 up / 2 extended down
    UINT message;
    WPARAM vk;
    LPARAM data;
};

// repeat count 1, scan code in bits 16-23, extended bit 24, context bit 29, previous state 30, transition 31.
const KeyRow kKeyRows[] = {
    { "press", { { 'A', 1 } }, WM_KEYDOWN, 'A', 0x001E0001 },
    { "repeat", { { 'A', 1 }, { 'A', 1 } }, WM_KEYDOWN, 'A', 0x401E0001 },
    { "release", { { 'A', 1 }, { 'A', 0 } }, WM_KEYUP, 'A', static_cast<LPARAM>(0xC01E0001u) },
    { "extended", { { VK_RIGHT, 2 } }, WM_KEYDOWN, VK_RIGHT, 0x014D0001 },
    { "alt", { { VK_MENU, 1 } }, WM_SYSKEYDOWN, VK_MENU, 0x20380001 },
    { "alt and a key", { { VK_MENU, 1 }, { 'F', 1 } }, WM_SYSKEYDOWN, 'F', 0x20210001 },
    { "alt released", { { VK_MENU, 1 }, { VK_MENU, 0 } }, WM_SYSKEYUP, VK_MENU, static_cast<LPARAM>(0xE0380001u) },
    { "f10", { { VK_F10, 1 } }, WM_SYSKEYDOWN, VK_F10, 0x00440001 },
    { "right control", { { VK_RCONTROL, 1 } }, WM_KEYDOWN, VK_CONTROL, 0x011D0001 },
    { "control and alt", { { VK_CONTROL, 1 }, { VK_MENU, 1 }, { 'E', 1 } }, WM_KEYDOWN, 'E', 0x00120001 },
};

// Covers the cases where message and flags part ways. F10 is a system key without the context bit,
// Control held with Alt gives a plain WM_KEYDOWN with bit 29 clear, and right Control arrives as
// VK_CONTROL, told apart by the extended bit.
TEST_F(InputTest, KeyMessagesCarryTheirDataBits)
{
    for (const auto& row : kKeyRows) {
        SCOPED_TRACE(row.name);
        // Keys left down by the row before would leak into the next: after "press" the A key is
        // still held, and a new press would carry the previous-state bit.
        dzt::win::InputState::resetForTests();
        // Focus is set before the log is cleared, so that its WM_SETFOCUS is not kept.
        SetFocus(child);
        g_seen.clear();
        for (auto [vk, how] : row.keys)
            injectKey(vk, how != 0, how == 2);
        dzt::win::pumpUntilIdle();
        const Seen* last = nullptr;
        // The pump also translates keys, and WM_CHAR lies numerically between WM_KEYDOWN and
        // WM_SYSKEYUP, so the range test alone would let it through.
        for (const auto& s : g_seen)
            if (s.msg >= WM_KEYDOWN && s.msg <= WM_SYSKEYUP && s.msg != WM_CHAR && s.msg != WM_SYSCHAR)
                last = &s;
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->h, child);
        EXPECT_EQ(last->msg, row.message);
        EXPECT_EQ(last->w, row.vk);
        // Only the low 32 bits are compared, since bit 31 may or may not be sign-extended in a
        // wider LPARAM. For "repeat", 0x401E0001 is bit 30, scan code 0x1E and count 1.
        EXPECT_EQ(static_cast<DWORD>(last->l), static_cast<DWORD>(row.data));
    }
}

// Keys go where the focus is when they are taken; without a focus the active window gets system keys.
TEST_F(InputTest, KeysGoToTheFocusOrTheActiveWindow)
{
    SetFocus(child);
    injectKey('X', true);
    MSG m;
    // Looking without removing must not bind the key to the child; the focus moves before the
    // removal, and the frame gets the press.
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
    SetFocus(frame);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, frame);
    EXPECT_EQ(m.message, static_cast<UINT>(WM_KEYDOWN));
    SetFocus(nullptr);
    injectKey('X', false);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, frame);
    EXPECT_EQ(m.message, static_cast<UINT>(WM_SYSKEYUP));
    // A system key message sent for want of a focus has the context bit clear, which tells it from
    // one made with Alt held.
    EXPECT_EQ((m.lParam >> 29) & 1, 0);
    SetActiveWindow(nullptr);
    injectKey('X', true);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)); // no window takes it
    // The press is consumed although no window received it, and the key state still records it.
    EXPECT_LT(GetKeyState('X'), 0);
}

// Keys pressed in order, with the character message and the code the last of them should give.
struct CharRow {
    const char* name;
    std::vector<std::pair<WPARAM, bool>> keys; // key, down
    UINT message;
    char16_t ch;
};

const CharRow kCharRows[] = {
    { "letter", { { 'Q', true } }, WM_CHAR, u'q' },
    { "shifted", { { VK_SHIFT, true }, { 'Q', true } }, WM_CHAR, u'Q' },
    { "caps lock", { { VK_CAPITAL, true }, { VK_CAPITAL, false }, { 'Q', true } }, WM_CHAR, u'Q' },
    { "caps lock and shift", { { VK_CAPITAL, true }, { VK_CAPITAL, false }, { VK_SHIFT, true }, { 'Q', true } },
        WM_CHAR, u'q' },
    { "digit shifted", { { VK_SHIFT, true }, { '1', true } }, WM_CHAR, u'!' },
    { "control letter", { { VK_CONTROL, true }, { 'C', true } }, WM_CHAR, 0x03 },
    { "alt letter", { { VK_MENU, true }, { 'X', true } }, WM_SYSCHAR, u'x' },
    { "punctuation", { { VK_SHIFT, true }, { VK_OEM_2, true } }, WM_CHAR, u'?' },
    { "return", { { VK_RETURN, true } }, WM_CHAR, u'\r' },
    { "keypad", { { VK_NUMPAD0 + 7, true } }, WM_CHAR, u'7' },
};

// TranslateMessage makes characters from the keyboard state the messages leave.
TEST_F(InputTest, CharactersFollowTheKeyboardState)
{
    for (const auto& row : kCharRows) {
        SCOPED_TRACE(row.name);
        // Caps Lock is a toggle and Shift stays down at the end of its rows, so without a reset
        // the case of later letters would be wrong.
        dzt::win::InputState::resetForTests();
        SetFocus(child);
        g_seen.clear();
        // Caps Lock is pressed and released before the letter, leaving only its toggle; Shift is
        // left down. Together they cancel out, so Q gives a small q.
        for (auto [vk, down] : row.keys)
            injectKey(vk, down);
        dzt::win::pumpUntilIdle();
        const Seen* ch = first(row.message);
        ASSERT_NE(ch, nullptr);
        EXPECT_EQ(ch->w, static_cast<WPARAM>(row.ch));
    }
    // A character without a key travels in a packet.
    g_seen.clear();
    injectKey(VK_PACKET, true, false, u'ä');
    injectKey(VK_PACKET, false);
    dzt::win::pumpUntilIdle();
    ASSERT_NE(first(WM_CHAR), nullptr);
    EXPECT_EQ(first(WM_CHAR)->w, static_cast<WPARAM>(u'ä'));
    // The exact list shows that the character comes once, from the press, and that the packet's
    // release adds none.
    EXPECT_EQ(messagesOf(child), (std::vector<UINT> { WM_KEYDOWN, WM_CHAR, WM_KEYUP }));
}

TEST_F(InputTest, KeyStateFollowsTakenMessagesAsyncStateTheInput)
{
    injectKey(VK_SHIFT, true);
    EXPECT_LT(GetAsyncKeyState(static_cast<int>(VK_SHIFT)), 0);
    // The press is still in the queue: the asynchronous state already shows it, while GetKeyState
    // waits until the message is taken.
    EXPECT_GE(GetKeyState(static_cast<int>(VK_SHIFT)), 0);
    dzt::win::pumpUntilIdle();
    EXPECT_LT(GetKeyState(static_cast<int>(VK_SHIFT)), 0);
    // A press of plain VK_SHIFT counts as the left key, so the left state is down and the right
    // one stays up.
    EXPECT_LT(GetKeyState(static_cast<int>(VK_LSHIFT)), 0);
    EXPECT_GE(GetKeyState(static_cast<int>(VK_RSHIFT)), 0);
    injectKey(VK_SHIFT, false);
    press(VK_CAPITAL);
    dzt::win::pumpUntilIdle();
    EXPECT_GE(GetKeyState(static_cast<int>(VK_SHIFT)), 0);
    // Exactly 1 means the toggle bit is set and the high bit, which marks a key held down, is
    // clear.
    EXPECT_EQ(GetKeyState(static_cast<int>(VK_CAPITAL)), 1);
    EXPECT_EQ(GetAsyncKeyState(static_cast<int>(VK_CAPITAL)), 1);
    injectMouseButton(MouseButton::Left, true, POINT { 150, 100 });
    dzt::win::pumpUntilIdle();
    EXPECT_LT(GetKeyState(static_cast<int>(VK_LBUTTON)), 0);
    EXPECT_EQ(MapVirtualKey('A', MAPVK_VK_TO_VSC), 0x1Eu);
}

// Client messages carry client coordinates and MK_ flags, non-client ones the hit code and the screen point.
TEST_F(InputTest, MouseMessagesGoToTheWindowUnderThePoint)
{
    // With the frame already active, the press asks for no activation; otherwise WM_MOUSEACTIVATE
    // and its followers would shift the indexes checked below.
    SetActiveWindow(frame);
    g_seen.clear();
    injectKey(VK_SHIFT, true);
    injectMouseMove(POINT { 110, 80 });
    injectMouseButton(MouseButton::Left, true, POINT { 110, 80 });
    injectMouseMove(POINT { 250, 60 });
    injectMouseButton(MouseButton::Left, false, POINT { 250, 60 });
    injectKey(VK_SHIFT, false);
    dzt::win::pumpUntilIdle();
    std::vector<Seen> mouse;
    // Cursor queries and the Shift messages are interleaved with the mouse messages and are
    // removed, so the indexes below count mouse messages alone.
    for (const auto& s : g_seen)
        if (s.msg != WM_SETCURSOR && s.msg != WM_KEYDOWN && s.msg != WM_KEYUP)
            mouse.push_back(s);
    ASSERT_GE(mouse.size(), 4u);
    EXPECT_EQ(mouse[0].h, child);
    EXPECT_EQ(mouse[0].msg, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(mouse[0].w, MK_SHIFT);
    // Client coordinates of the child: (110 - 104, 80 - 74) = (6, 6).
    EXPECT_EQ(mouse[0].l, MAKELPARAM(6, 6));
    EXPECT_EQ(mouse[1].msg, static_cast<UINT>(WM_LBUTTONDOWN));
    // A press already includes its own button in the flags.
    EXPECT_EQ(mouse[1].w, MK_SHIFT | MK_LBUTTON);
    EXPECT_EQ(mouse[2].h, frame);
    EXPECT_EQ(mouse[2].msg, static_cast<UINT>(WM_NCMOUSEMOVE));
    EXPECT_EQ(mouse[2].w, static_cast<WPARAM>(HTCAPTION));
    EXPECT_EQ(mouse[2].l, MAKELPARAM(250, 60));
    // The caption's release comes after the move loop the press did not start (it fell on the child).
    EXPECT_EQ(mouse[3].msg, static_cast<UINT>(WM_NCLBUTTONUP));
    // WM_SETCURSOR comes first, with the hit code and the mouse message.
    EXPECT_EQ(g_seen[1].msg, static_cast<UINT>(WM_SETCURSOR));
    // The low word is the hit code, the high word the mouse message that caused the query. Index 0
    // of the full log is the Shift press.
    EXPECT_EQ(g_seen[1].l, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW)); // over the caption
    EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELONG(250, 60)));

    // The capture takes every mouse message, in its own client coordinates.
    SetCapture(child);
    g_seen.clear();
    injectMouseMove(POINT { 500, 500 });
    dzt::win::pumpUntilIdle();
    // One entry also shows that no WM_SETCURSOR is sent while the mouse is captured.
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].h, child);
    EXPECT_EQ(g_seen[0].msg, static_cast<UINT>(WM_MOUSEMOVE));
    // Far outside the child, but still measured from its client origin: (500 - 104, 500 - 74) =
    // (396, 426).
    EXPECT_EQ(g_seen[0].l, MAKELPARAM(396, 426));
}

// The offset and delay of the second press relative to the first click, and the message that press
// should produce.
struct ClickRow {
    const char* name;
    LPCTSTR cls;
    int dx, dy;
    int ms;
    POINT at; // the first click
    UINT second;
};

const ClickRow kClickRows[] = {
    { "within time and distance", u"InputWnd", 2, 2, 500, { 150, 120 }, WM_LBUTTONDBLCLK },
    { "too late", u"InputWnd", 0, 0, 501, { 150, 120 }, WM_LBUTTONDOWN },
    { "too far", u"InputWnd", 3, 0, 10, { 150, 120 }, WM_LBUTTONDOWN },
    { "class without double clicks", u"PlainWnd", 0, 0, 10, { 150, 120 }, WM_LBUTTONDOWN },
    { "non-client, whatever the class", u"PlainWnd", 0, 0, 10, { 250, 60 }, WM_NCLBUTTONDBLCLK },
};

// The double-click area of 4 by 4 is centred on the first press, so an offset of 2 still counts
// and 3 does not. The time limit is inclusive: 500 passes, 501 fails.
TEST_F(InputTest, DoubleClicksWithinTheTimeAndDistance)
{
    for (const auto& row : kClickRows) {
        SCOPED_TRACE(row.name);
        // Placed exactly over the fixture's frame, so the points in the table hit this window and
        // not the one beneath.
        HWND w = CreateWindowEx(
            0, row.cls, u"", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 50, 300, 200, nullptr, nullptr, nullptr, nullptr);
        dzt::win::pumpUntilIdle();
        g_seen.clear();
        click(row.at);
        // The first click is taken before the clock moves, so the gap between the two presses is
        // exactly row.ms.
        dzt::win::pumpUntilIdle();
        clock.advance(static_cast<std::uint64_t>(row.ms));
        injectMouseButton(MouseButton::Left, true, POINT { row.at.x + row.dx, row.at.y + row.dy });
        dzt::win::pumpUntilIdle();
        injectMouseButton(MouseButton::Left, false, POINT { row.at.x + row.dx, row.at.y + row.dy });
        dzt::win::pumpUntilIdle();
        std::vector<UINT> presses;
        for (const auto& s : g_seen)
            if (s.h == w
                && (s.msg == WM_LBUTTONDOWN || s.msg == WM_LBUTTONDBLCLK || s.msg == WM_NCLBUTTONDOWN
                    || s.msg == WM_NCLBUTTONDBLCLK))
                presses.push_back(s.msg);
        // Both presses must have reached this window before index 1 may be read.
        ASSERT_EQ(presses.size(), 2u);
        EXPECT_EQ(presses[1], row.second);
        DestroyWindow(w);
        // Input state is global and the clock stands still between rows, so it is reset before the
        // next row's first click.
        dzt::win::InputState::resetForTests();
    }
}

// The three clicks share one point and one instant, so time and distance would allow another pair.
// The double click uses up the first press, and the third counts as a new first one.
TEST_F(InputTest, AThirdClickStartsAgain)
{
    for (int i = 0; i < 3; ++i)
        click(POINT { 150, 120 });
    dzt::win::pumpUntilIdle();
    std::vector<UINT> presses;
    for (const auto& s : g_seen)
        if (s.msg == WM_LBUTTONDOWN || s.msg == WM_LBUTTONDBLCLK)
            presses.push_back(s.msg);
    EXPECT_EQ(presses, (std::vector<UINT> { WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN }));
}

// A click on an inactive window asks it, activates it and then delivers the click.
TEST_F(InputTest, ClickActivatesAnInactiveWindow)
{
    HWND other = CreateWindowEx(
        0, u"InputWnd", u"", WS_POPUP | WS_VISIBLE, 600, 50, 100, 100, nullptr, nullptr, nullptr, nullptr);
    dzt::win::pumpUntilIdle();
    // The new popup took the activation from the frame, which is the starting point the test
    // needs.
    ASSERT_EQ(GetActiveWindow(), other);
    g_seen.clear();
    injectMouseButton(MouseButton::Left, true, POINT { 150, 120 });
    dzt::win::pumpUntilIdle();
    EXPECT_EQ(GetActiveWindow(), frame);
    std::vector<std::pair<HWND, UINT>> order;
    for (const auto& s : g_seen)
        order.emplace_back(s.h, s.msg);
    // The child's default procedure passes the activation question to its parent, hence two
    // WM_MOUSEACTIVATE entries. The old window is deactivated before the new one is activated and
    // given the focus; the cursor query and the press itself follow after that.
    EXPECT_EQ(order,
        (std::vector<std::pair<HWND, UINT>> { { child, WM_MOUSEACTIVATE }, { frame, WM_MOUSEACTIVATE },
            { other, WM_ACTIVATE }, { frame, WM_ACTIVATE }, { frame, WM_SETFOCUS }, { child, WM_SETCURSOR },
            { frame, WM_SETCURSOR }, { child, WM_LBUTTONDOWN } }));
    // Entry 3 is the frame's WM_ACTIVATE; the low word says that a click, not a call, activated
    // it.
    EXPECT_EQ(LOWORD(g_seen[3].w), WA_CLICKACTIVE);
    EXPECT_EQ(g_seen[0].l, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));

    // A window may refuse the activation and eat the click.
    injectMouseButton(MouseButton::Left, false, POINT { 150, 120 });
    // Makes the frame inactive again, since only then is it asked about activation.
    SetActiveWindow(other);
    dzt::win::pumpUntilIdle();
    g_mouseActivate = MA_NOACTIVATEANDEAT;
    g_seen.clear();
    injectMouseButton(MouseButton::Left, true, POINT { 150, 120 });
    dzt::win::pumpUntilIdle();
    EXPECT_EQ(GetActiveWindow(), other);
    EXPECT_EQ(first(WM_LBUTTONDOWN), nullptr);
}

TEST_F(InputTest, SetCursorDefaults)
{
    SetActiveWindow(frame);
    // Moves the pointer, lets the window under it answer the cursor query, and returns the cursor
    // then in force.
    auto cursorAt = [&](POINT p) {
        injectMouseMove(p);
        dzt::win::pumpUntilIdle();
        return GetCursor();
    };
    EXPECT_EQ(cursorAt(POINT { 150, 120 }), LoadCursor(nullptr, IDC_IBEAM));
    // The frame spans 100 to 399 across and 50 to 249 down with borders of 4. So x = 101 is on the
    // left border, while (398, 248) lies in both the right and the bottom border, which makes it
    // the corner.
    EXPECT_EQ(cursorAt(POINT { 101, 150 }), LoadCursor(nullptr, IDC_SIZEWE));
    EXPECT_EQ(cursorAt(POINT { 398, 248 }), LoadCursor(nullptr, IDC_SIZENWSE));
    EXPECT_EQ(cursorAt(POINT { 250, 60 }), LoadCursor(nullptr, IDC_ARROW));
    {
        // While this object lives, the wait cursor takes precedence over the class cursor, at the
        // same point that gave the I-beam above.
        dzt::win::WaitCursor wait;
        EXPECT_EQ(cursorAt(POINT { 150, 120 }), LoadCursor(nullptr, IDC_WAIT));
    }
    // A click on a disabled window beeps and delivers nothing.
    EnableWindow(frame, FALSE);
    g_seen.clear();
    // The point is on the frame's own client area, right of the child, so the disabled window
    // itself is hit.
    click(POINT { 300, 150 });
    dzt::win::pumpUntilIdle();
    EXPECT_EQ(first(WM_LBUTTONDOWN), nullptr);
    ASSERT_FALSE(dzt::win::ShellCalls::instance().calls().empty());
    EXPECT_EQ(dzt::win::ShellCalls::instance().calls().back().kind, dzt::win::ShellCallKind::Beep);
}

// The wheel goes to the focus, which passes it to its parent by default; a right release asks for the context menu.
TEST_F(InputTest, WheelAndContextMenu)
{
    SetFocus(child);
    g_seen.clear();
    // The wheel call takes no position, so the pointer is placed first.
    injectMouseMove(POINT { 150, 120 });
    dzt::win::injectMouseWheel(-WHEEL_DELTA);
    dzt::win::pumpUntilIdle();
    const Seen* wheel = first(WM_MOUSEWHEEL);
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->h, child);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel->w), -WHEEL_DELTA);
    // Both entries come by way of the child: its default procedure hands the cursor query and then
    // the wheel message to the parent.
    EXPECT_EQ(messagesOf(frame), (std::vector<UINT> { WM_SETCURSOR, WM_MOUSEWHEEL }));

    g_seen.clear();
    click(POINT { 150, 120 }, MouseButton::Right);
    dzt::win::pumpUntilIdle();
    std::vector<Seen> menus;
    for (const auto& s : g_seen)
        if (s.msg == WM_CONTEXTMENU)
            menus.push_back(s);
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0].h, child);
    EXPECT_EQ(menus[1].h, frame);
    // When the request is passed up, wParam keeps naming the window that was clicked, and the
    // position stays in screen coordinates.
    EXPECT_EQ(menus[1].w, reinterpret_cast<WPARAM>(child));
    EXPECT_EQ(menus[1].l, MAKELPARAM(150, 120));

    g_seen.clear();
    injectKey(VK_SHIFT, true);
    press(VK_F10);
    injectKey(VK_SHIFT, false);
    press(VK_APPS);
    dzt::win::pumpUntilIdle();
    int fromKeys = 0;
    // Only the child's entries are counted, because its parent gets the same requests passed on.
    // Shift+F10 and the menu key give one each.
    for (const auto& s : g_seen)
        if (s.msg == WM_CONTEXTMENU && s.h == child) {
            // A request from the keyboard has no pointer position and is marked by -1 in both
            // halves.
            EXPECT_EQ(s.l, MAKELPARAM(-1, -1));
            ++fromKeys;
        }
    EXPECT_EQ(fromKeys, 2);
}

// Pressing on the caption and moving moves the window until the release; the border sizes it.
TEST_F(InputTest, CaptionAndBorderDragsMoveAndSize)
{
    SetActiveWindow(frame);
    injectMouseButton(MouseButton::Left, true, POINT { 250, 60 });
    injectMouseMove(POINT { 260, 90 });
    injectMouseMove(POINT { 270, 100 });
    injectMouseButton(MouseButton::Left, false, POINT { 270, 100 });
    injectMouseMove(POINT { 400, 400 });
    // The whole drag is already queued, so the move loop started by the press finds its moves and
    // its release there. The move to (400, 400) follows the release and must not shift the window.
    dzt::win::pumpUntilIdle();
    RECT r;
    GetWindowRect(frame, &r);
    // The pointer went from (250, 60) to (270, 100), a shift of (20, 40): the left edge goes from
    // 100 to 120 and the top from 50 to 90.
    EXPECT_EQ(r.left, 120);
    EXPECT_EQ(r.top, 90);
    EXPECT_EQ(r.right - r.left, 300);
    ASSERT_NE(first(WM_ENTERSIZEMOVE), nullptr);
    ASSERT_NE(first(WM_EXITSIZEMOVE), nullptr);
    EXPECT_FALSE(dzt::win::movingOrSizing());

    // The bottom-right corner, now at (419, 289).
    injectMouseButton(MouseButton::Left, true, POINT { 418, 288 });
    injectMouseMove(POINT { 438, 298 });
    injectMouseButton(MouseButton::Left, false, POINT { 438, 298 });
    dzt::win::pumpUntilIdle();
    GetWindowRect(frame, &r);
    EXPECT_EQ(r.left, 120);
    EXPECT_EQ(r.right - r.left, 320);
    EXPECT_EQ(r.bottom - r.top, 210);
}

// Input comes after posted messages and before WM_QUIT, WM_PAINT and timers.
TEST_F(InputTest, InputTakesItsPlaceInTheQueue)
{
    SetFocus(child);
    SetTimer(child, 1, 10, nullptr);
    clock.advance(10);
    InvalidateRect(child, nullptr, FALSE);
    // The sources are deliberately set up in another order than the expected one, so the result
    // shows priority by kind, not by time of arrival.
    PostQuitMessage(0);
    injectKey('A', true);
    PostMessage(child, WM_USER, 0, 0);
    std::vector<UINT> order;
    MSG m;
    // PeekMessage returns true for WM_QUIT as well, so the loop runs on to the paint and timer
    // messages. Nothing is translated here, so no WM_CHAR joins the list.
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        order.push_back(m.message);
        // WM_PAINT is produced anew as long as part of the window is invalid; without validating
        // it the loop would not end.
        if (m.message == WM_PAINT)
            ValidateRect(m.hwnd, nullptr);
        if (m.message == WM_TIMER)
            KillTimer(child, 1);
    }
    EXPECT_EQ(order, (std::vector<UINT> { WM_USER, WM_KEYDOWN, WM_QUIT, WM_PAINT, WM_TIMER }));
}

} // namespace
