#include "platform/win/Hooks.h"

#include "platform/sys/SystemInfo.h"
#include "platform/win/Input.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/ThreadState.h"
#include "platform/win/WindowManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<UINT> g_delivered;
std::vector<std::string> g_calls;
HHOOK g_first = nullptr, g_second = nullptr, g_late = nullptr;

LRESULT hookedProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg >= WM_USER || msg == static_cast<UINT>(-1) || msg == WM_KEYDOWN || msg == WM_KEYUP)
        g_delivered.push_back(msg);
    return DefWindowProc(h, msg, w, l);
}

// Takes every WM_USER + 1 away from its window, as the context menu's hook does with a release it handled.
LRESULT renumberHook(int code, WPARAM w, LPARAM l)
{
    auto* msg = reinterpret_cast<MSG*>(l);
    if (code == HC_ACTION && msg->message == WM_USER + 1)
        msg->message = static_cast<UINT>(-1);
    return CallNextHookEx(g_first, code, w, l);
}

// Swallows presses of extended keys, passes everything else on.
LRESULT swallowExtendedHook(int code, WPARAM vk, LPARAM data)
{
    g_calls.push_back("swallow " + std::to_string(vk));
    if (code == HC_ACTION && (data & (1 << 24)) && !(data & (LPARAM { 1 } << 31)))
        return 1;
    return CallNextHookEx(g_first, code, vk, data);
}

LRESULT firstHook(int code, WPARAM w, LPARAM l)
{
    g_calls.push_back("first");
    return CallNextHookEx(g_first, code, w, l);
}

LRESULT lateHook(int code, WPARAM w, LPARAM l)
{
    g_calls.push_back("late");
    return CallNextHookEx(g_late, code, w, l);
}

// Installs a hook and removes the older one while it is being called.
LRESULT changingHook(int code, WPARAM w, LPARAM l)
{
    g_calls.push_back("changing");
    if (!g_late) {
        g_late = SetWindowsHookEx(WH_GETMESSAGE, lateHook, nullptr, GetCurrentThreadId());
        UnhookWindowsHookEx(g_first);
    }
    return CallNextHookEx(g_second, code, w, l);
}

class HooksTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_delivered.clear();
        g_calls.clear();
        g_first = g_second = g_late = nullptr;
        WNDCLASS wc;
        wc.lpfnWndProc = hookedProc;
        wc.lpszClassName = u"HookedWnd";
        RegisterClass(&wc);
        wnd = CreateWindowEx(
            0, u"HookedWnd", u"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        dzt::win::pumpUntilIdle();
        g_delivered.clear();
    }
    HWND wnd = nullptr;
};

// A message renumbered to -1 still reaches its window, as one every default procedure ignores.
TEST_F(HooksTest, GetMessageHookRenumbersAMessage)
{
    g_first = SetWindowsHookEx(WH_GETMESSAGE, renumberHook, nullptr, GetCurrentThreadId());
    ASSERT_NE(g_first, nullptr);
    PostMessage(wnd, WM_USER, 0, 0);
    PostMessage(wnd, WM_USER + 1, 0, 0);
    dzt::win::pumpUntilIdle();
    EXPECT_EQ(g_delivered, (std::vector<UINT> { WM_USER, static_cast<UINT>(-1) }));
    EXPECT_EQ(DefWindowProc(wnd, static_cast<UINT>(-1), 1, 2), 0);
    // Only messages the pump removes are shown to the hook.
    PostMessage(wnd, WM_USER + 1, 0, 0);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER + 1u);
}

TEST_F(HooksTest, KeyboardHookSwallowsAKey)
{
    g_first = SetWindowsHookEx(WH_KEYBOARD, swallowExtendedHook, nullptr, GetCurrentThreadId());
    SetFocus(wnd);
    dzt::win::injectKey(VK_DELETE, true, true);
    dzt::win::injectKey(VK_DELETE, false, true);
    dzt::win::injectKey('A', true);
    dzt::win::pumpUntilIdle();
    EXPECT_EQ(g_delivered, (std::vector<UINT> { WM_KEYUP, WM_KEYDOWN }));
    EXPECT_EQ(g_calls,
        (std::vector<std::string> {
            "swallow " + std::to_string(VK_DELETE), "swallow " + std::to_string(VK_DELETE), "swallow 65" }));
    // The key state follows the swallowed key too.
    EXPECT_GE(GetKeyState(static_cast<int>(VK_DELETE)), 0);
}

// The newest hook is called first; a change made during a call counts from the next message.
TEST_F(HooksTest, ChainOrderAndChangesDuringACall)
{
    g_first = SetWindowsHookEx(WH_GETMESSAGE, firstHook, nullptr, GetCurrentThreadId());
    g_second = SetWindowsHookEx(WH_GETMESSAGE, changingHook, nullptr, 0);
    PostMessage(wnd, WM_USER, 0, 0);
    dzt::win::pumpUntilIdle();
    EXPECT_EQ(g_calls, (std::vector<std::string> { "changing", "first" }));
    g_calls.clear();
    PostMessage(wnd, WM_USER, 0, 0);
    dzt::win::pumpUntilIdle();
    EXPECT_EQ(g_calls, (std::vector<std::string> { "late", "changing" }));
    EXPECT_EQ(dzt::win::HookTable::instance().count(), 2u);
}

TEST_F(HooksTest, OnlyTheOfferedTypesAndLiveHooks)
{
    EXPECT_EQ(SetWindowsHookEx(WH_CBT, firstHook, nullptr, GetCurrentThreadId()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HOOK_FILTER);
    EXPECT_EQ(SetWindowsHookEx(WH_KEYBOARD, nullptr, nullptr, GetCurrentThreadId()), nullptr);
    HHOOK h = SetWindowsHookEx(WH_KEYBOARD, firstHook, nullptr, GetCurrentThreadId());
    EXPECT_TRUE(UnhookWindowsHookEx(h));
    EXPECT_FALSE(UnhookWindowsHookEx(h));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HOOK_HANDLE);
    // Outside a hook call there is no next hook.
    EXPECT_EQ(CallNextHookEx(h, HC_ACTION, 0, 0), 0);
    // Another thread's hook is not called here.
    HHOOK elsewhere = SetWindowsHookEx(WH_GETMESSAGE, firstHook, nullptr, GetCurrentThreadId() + 1);
    ASSERT_NE(elsewhere, nullptr);
    PostMessage(wnd, WM_USER, 0, 0);
    dzt::win::pumpUntilIdle();
    EXPECT_TRUE(g_calls.empty());
}

} // namespace
