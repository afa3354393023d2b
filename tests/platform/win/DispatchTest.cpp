/*
 * Checks how the message layer labels a delivery: sent, posted, dispatched by hand or timer. The
 * fixture creates a window under a manual clock and registers an observer that appends matching
 * deliveries to a vector. The tests then send, post, dispatch or let timers expire, and compare
 * that vector with the expected kinds and order.
 */
#include "platform/win/Dispatch.h"

#include "platform/sys/Clock.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/TimerTable.h"
#include "platform/win/WindowManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using dzt::win::Delivery;
using dzt::win::DeliveryKind;

struct Seen {
    DeliveryKind kind;
    HWND window;
    UINT message;
};

void record(const Delivery& d, void* context)
{
    // Window management sends messages of its own, for example when a window is destroyed; they
    // are left out so that the tests can compare exact counts.
    if (d.message >= WM_USER || d.message == WM_TIMER)
        static_cast<std::vector<Seen>*>(context)->push_back({ d.kind, d.window, d.message });
}

void timerProc(HWND, UINT, UINT_PTR, DWORD) { }

class DispatchTest : public testing::Test {
protected:
    void SetUp() override
    {
        dzt::sys::setClock(&clock);
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = u"DispatchWnd";
        RegisterClass(&wc);
        wnd = CreateWindowEx(0, u"DispatchWnd", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        dzt::win::addDeliveryObserver(&record, &seen);
    }
    // The clock is a member of the fixture, so the global pointer to it must not outlive the test.
    void TearDown() override { dzt::sys::setClock(nullptr); }
    dzt::sys::ManualClock clock { 1000 };
    HWND wnd = nullptr;
    std::vector<Seen> seen;
};

// Every delivery passes the one function, which knows how it came.
TEST_F(DispatchTest, EveryDeliveryCarriesItsKind)
{
    SendMessage(wnd, WM_USER, 0, 0);
    PostMessage(wnd, WM_USER + 1, 0, 0);
    dzt::win::pumpUntilIdle();
    MSG built;
    built.hwnd = wnd;
    built.message = WM_USER + 2;
    // A record filled in by hand never came out of the queue, so it counts as dispatched, not
    // posted.
    DispatchMessage(&built);
    SetTimer(wnd, 5, 100, nullptr);
    SetTimer(nullptr, 0, 100, &timerProc);
    // Both timers have a period of 100 and fall due together; the one without a window is still
    // observed as a timer delivery.
    clock.advance(100);
    dzt::win::pumpUntilIdle();

    ASSERT_EQ(seen.size(), 5u);
    const std::vector<std::pair<DeliveryKind, UINT>> expected { { DeliveryKind::Sent, WM_USER },
        { DeliveryKind::Posted, WM_USER + 1 }, { DeliveryKind::Dispatched, WM_USER + 2 },
        { DeliveryKind::Timer, WM_TIMER }, { DeliveryKind::Timer, WM_TIMER } };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].kind, expected[i].first);
        EXPECT_EQ(seen[i].message, expected[i].second);
    }
}

// A record dispatched twice counts as posted only the first time; a stale window is not delivered to.
TEST_F(DispatchTest, PostedOnceAndNothingForAStaleWindow)
{
    PostMessage(wnd, WM_USER + 1, 0, 0);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    DispatchMessage(&m);
    DispatchMessage(&m);
    DestroyWindow(wnd);
    SendMessage(wnd, WM_USER, 0, 0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, DeliveryKind::Posted);
    EXPECT_EQ(seen[1].kind, DeliveryKind::Dispatched);
}

TEST_F(DispatchTest, ObserversAreAddedOnceAndRemoved)
{
    // SetUp already added the same function and context; a second entry would make the size 2.
    dzt::win::addDeliveryObserver(&record, &seen);
    SendMessage(wnd, WM_USER, 0, 0);
    EXPECT_EQ(seen.size(), 1u);
    dzt::win::removeDeliveryObserver(&record, &seen);
    SendMessage(wnd, WM_USER, 0, 0);
    EXPECT_EQ(seen.size(), 1u);
}

} // namespace
