#include "platform/win/TimerTable.h"

#include "platform/sys/Clock.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/WindowManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Fired {
    HWND h;
    UINT_PTR id;
};
std::vector<Fired> g_windowTimers;
std::vector<Fired> g_procTimers;

LRESULT timerWndProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_TIMER)
        g_windowTimers.push_back({ h, w });
    return DefWindowProc(h, msg, w, l);
}

void timerProc(HWND h, UINT, UINT_PTR id, DWORD)
{
    g_procTimers.push_back({ h, id });
}

void killSelfProc(HWND h, UINT, UINT_PTR id, DWORD)
{
    g_procTimers.push_back({ h, id });
    KillTimer(h, id);
}

class TimerTableTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_windowTimers.clear();
        g_procTimers.clear();
        dzt::sys::setClock(&clock);
        WNDCLASS wc;
        wc.lpfnWndProc = timerWndProc;
        wc.lpszClassName = u"TimerWnd";
        RegisterClass(&wc);
        wnd = CreateWindowEx(0, u"TimerWnd", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override { dzt::sys::setClock(nullptr); }
    dzt::sys::ManualClock clock { 1000 };
    HWND wnd = nullptr;
};

// A timer fires only once the clock has passed it, then waits a whole period again.
TEST_F(TimerTableTest, WindowTimerFiresWhenTheClockPassesIt)
{
    ASSERT_EQ(SetTimer(wnd, 7, 100, nullptr), 7u);
    EXPECT_EQ(dzt::win::pumpUntilIdle(), 0u);
    clock.advance(99);
    EXPECT_EQ(dzt::win::pumpUntilIdle(), 0u);
    clock.advance(1);
    EXPECT_EQ(dzt::win::pumpUntilIdle(), 1u);
    ASSERT_EQ(g_windowTimers.size(), 1u);
    EXPECT_EQ(g_windowTimers[0].h, wnd);
    EXPECT_EQ(g_windowTimers[0].id, 7u);
    clock.advance(50);
    EXPECT_EQ(dzt::win::pumpUntilIdle(), 0u);
    clock.advance(50);
    EXPECT_EQ(dzt::win::pumpUntilIdle(), 1u);
    EXPECT_TRUE(KillTimer(wnd, 7));
    EXPECT_FALSE(KillTimer(wnd, 7));
    clock.advance(1000);
    EXPECT_EQ(dzt::win::pumpUntilIdle(), 0u);
}

TEST_F(TimerTableTest, SettingTheSameWindowTimerAgainRestartsIt)
{
    SetTimer(wnd, 1, 100, nullptr);
    clock.advance(80);
    SetTimer(wnd, 1, 100, nullptr);
    clock.advance(80);
    EXPECT_EQ(dzt::win::pumpUntilIdle(), 0u);
    clock.advance(20);
    EXPECT_EQ(dzt::win::pumpUntilIdle(), 1u);
    EXPECT_EQ(dzt::win::TimerTable::instance().count(), 1u);
}

// As Win32: a thread timer's requested id is replaced by one the system assigns;
// passing back the assigned id resets that timer.
TEST_F(TimerTableTest, ThreadTimerGetsASystemAssignedId)
{
    UINT_PTR a = SetTimer(nullptr, 21547, 500, timerProc);
    UINT_PTR b = SetTimer(nullptr, 21547, 500, timerProc);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, 21547u);
    EXPECT_NE(a, b);
    EXPECT_EQ(SetTimer(nullptr, a, 300, timerProc), a);
    EXPECT_EQ(dzt::win::TimerTable::instance().count(), 2u);
    clock.advance(300);
    dzt::win::pumpUntilIdle();
    ASSERT_EQ(g_procTimers.size(), 1u);
    EXPECT_EQ(g_procTimers[0].h, nullptr);
    EXPECT_EQ(g_procTimers[0].id, a);
    EXPECT_TRUE(KillTimer(nullptr, b));
    EXPECT_FALSE(KillTimer(nullptr, 21547));
}

TEST_F(TimerTableTest, TimerProcedureOfAWindowTimerIsCalledInsteadOfTheWindow)
{
    SetTimer(wnd, 3, 10, killSelfProc);
    clock.advance(10);
    dzt::win::pumpUntilIdle();
    clock.advance(10);
    dzt::win::pumpUntilIdle();
    ASSERT_EQ(g_procTimers.size(), 1u);
    EXPECT_EQ(g_procTimers[0].h, wnd);
    EXPECT_TRUE(g_windowTimers.empty());
}

TEST_F(TimerTableTest, TimersDieWithTheirWindowAndRefuseStaleWindows)
{
    SetTimer(wnd, 1, 10, nullptr);
    DestroyWindow(wnd);
    EXPECT_EQ(dzt::win::TimerTable::instance().count(), 0u);
    EXPECT_EQ(SetTimer(wnd, 1, 10, nullptr), 0u);
}

TEST_F(TimerTableTest, EarliestDueTimerFiresFirst)
{
    SetTimer(wnd, 1, 300, nullptr);
    SetTimer(wnd, 2, 100, nullptr);
    clock.advance(300);
    dzt::win::pumpUntilIdle();
    ASSERT_EQ(g_windowTimers.size(), 2u);
    EXPECT_EQ(g_windowTimers[0].id, 2u);
    EXPECT_EQ(g_windowTimers[1].id, 1u);
}

} // namespace
