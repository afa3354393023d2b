/*
 * Checks sending, posting, filtering, quitting and key translation against a window whose
 * procedure logs messages from WM_USER upwards in g_got. A send reaches that log at once, a posted
 * message only when something dispatches it, so the tests either pump and read the log or inspect
 * the MSG that PeekMessage and GetMessage hand back. The fixture resets the log and the depth
 * counters, installs a manual clock and creates the window before each test.
 */
#include "platform/win/MessageQueue.h"

#include "platform/sys/Clock.h"
#include "platform/win/ThreadState.h"
#include "platform/win/WindowManager.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// A window procedure is a plain function with no room for test state, so the log and counters live
// at file level and SetUp has to reset them.
std::vector<MSG> g_got;
int g_depth = 0;
int g_maxDepth = 0;

LRESULT queueProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    // Creation and destruction messages have numbers below WM_USER; leaving them out lets the
    // tests expect exact counts.
    if (msg >= WM_USER) {
        MSG m;
        m.hwnd = h;
        m.message = msg;
        m.wParam = w;
        m.lParam = l;
        g_got.push_back(m);
    }
    if (msg == WM_USER + 5) {
        // Re-entrant sends nest on the same stack.
        ++g_depth;
        g_maxDepth = std::max(g_maxDepth, g_depth);
        // Counts w down to 0 and adds one per level on the way back: w = 4 runs levels 4, 3, 2, 1,
        // 0, so the depth peaks at 5 and the result is 4.
        LRESULT r = w > 0 ? SendMessage(h, WM_USER + 5, w - 1, l) + 1 : 0;
        --g_depth;
        return r;
    }
    // Posted, not sent, so that the follow-up has to go through the queue while the pump is still
    // running.
    if (msg == WM_USER + 6)
        PostMessage(h, WM_USER + 7, 0, 0);
    return DefWindowProc(h, msg, w, l);
}

class MessageQueueTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_got.clear();
        g_depth = g_maxDepth = 0;
        dzt::sys::setClock(&clock);
        WNDCLASS wc;
        wc.lpfnWndProc = queueProc;
        wc.lpszClassName = u"QueueWnd";
        RegisterClass(&wc);
        wnd = CreateWindowEx(0, u"QueueWnd", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(wnd);
    }
    // The clock is a fixture member, so the global pointer to it must be withdrawn before the
    // member is destroyed.
    void TearDown() override { dzt::sys::setClock(nullptr); }
    dzt::sys::ManualClock clock { 5000 };
    HWND wnd = nullptr;
};

TEST_F(MessageQueueTest, SendIsSynchronousAndReentrant)
{
    EXPECT_EQ(SendMessage(wnd, WM_USER + 5, 4, 0), 4);
    EXPECT_EQ(g_maxDepth, 5);
}

// A posted record carries window, message, both parameters, the clock's time and the cursor.
TEST_F(MessageQueueTest, PostQueuesARecordThatThePumpDispatchesInOrder)
{
    SetCursorPos(12, 34);
    ASSERT_TRUE(PostMessage(wnd, WM_USER + 1, 10, 20));
    ASSERT_TRUE(PostMessage(wnd, WM_USER + 2, 11, 21));
    EXPECT_TRUE(g_got.empty());
    MSG m;
    // PM_NOREMOVE leaves the record queued, which is why the pump below still counts two.
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER + 1u);
    EXPECT_EQ(m.hwnd, wnd);
    EXPECT_EQ(m.wParam, 10u);
    EXPECT_EQ(m.lParam, 20);
    EXPECT_EQ(m.time, 5000u);
    EXPECT_EQ(m.pt.x, 12);
    EXPECT_EQ(m.pt.y, 34);
    EXPECT_EQ(dzt::win::pumpUntilIdle(), 2u);
    ASSERT_EQ(g_got.size(), 2u);
    EXPECT_EQ(g_got[0].message, WM_USER + 1u);
    EXPECT_EQ(g_got[1].message, WM_USER + 2u);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, FiltersByWindowAndRange)
{
    PostMessage(wnd, WM_USER + 1, 0, 0);
    PostThreadMessage(GetCurrentThreadId(), WM_USER + 2, 0, 0);
    PostMessage(wnd, WM_USER + 3, 0, 0);
    MSG m;
    // The range filter reaches past two older messages and leaves them queued in their order.
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 3u);
    // The window value -1 selects only messages without a window, so the older WM_USER + 1 is
    // passed over for the thread message.
    ASSERT_TRUE(PeekMessage(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 2u);
    EXPECT_EQ(m.hwnd, nullptr);
    ASSERT_TRUE(PeekMessage(&m, wnd, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 1u);
}

TEST_F(MessageQueueTest, MessagesPostedWhileDispatchingAreDispatchedInTheSamePump)
{
    PostMessage(wnd, WM_USER + 6, 0, 0);
    EXPECT_EQ(dzt::win::pumpUntilIdle(), 2u);
    ASSERT_EQ(g_got.size(), 2u);
    EXPECT_EQ(g_got[1].message, WM_USER + 7u);
}

TEST_F(MessageQueueTest, MessagesForADestroyedWindowAreDroppedAtDispatch)
{
    PostMessage(wnd, WM_USER + 1, 0, 0);
    DestroyWindow(wnd);
    g_got.clear();
    // A dropped message still counts as one taken from the queue; only the call to the window
    // procedure is skipped.
    EXPECT_EQ(dzt::win::pumpUntilIdle(), 1u);
    EXPECT_TRUE(g_got.empty());
}

// WM_QUIT comes after the posted messages; GetMessage answers 0 for it.
TEST_F(MessageQueueTest, QuitEndsTheMessageLoopAfterPostedMessages)
{
    PostMessage(wnd, WM_USER + 1, 0, 0);
    PostQuitMessage(3);
    PostMessage(wnd, WM_USER + 2, 0, 0);
    MSG m;
    std::vector<UINT> order;
    BOOL r;
    // GetMessage can also answer -1 for an error. The loop stops on both, and the check for FALSE
    // below tells a quit from a failure.
    while ((r = GetMessage(&m, nullptr, 0, 0)) > 0) {
        order.push_back(m.message);
        DispatchMessage(&m);
    }
    EXPECT_EQ(r, FALSE);
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);
    EXPECT_EQ(order, (std::vector<UINT> { WM_USER + 1, WM_USER + 2 }));
}

TEST_F(MessageQueueTest, PumpUntilIdleLeavesQuitPending)
{
    PostQuitMessage(0);
    EXPECT_EQ(dzt::win::pumpUntilIdle(), 0u);
    MSG m;
    EXPECT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_QUIT);
}

TEST_F(MessageQueueTest, PostFromAnotherThreadWakesGetMessage)
{
    // The queue belongs to the thread that created the window, so the message arrives here whoever
    // posts it. The post may land before or during GetMessage; the test holds either way.
    std::thread poster([this] { PostMessage(wnd, WM_USER + 9, 1, 2); });
    MSG m;
    ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), TRUE);
    poster.join();
    EXPECT_EQ(m.message, WM_USER + 9u);
}

TEST_F(MessageQueueTest, TranslateMessagePostsCharacters)
{
    MSG key;
    key.hwnd = wnd;
    key.message = WM_KEYDOWN;
    // No shift key is held, so the key code 'Q' must come out as the character 'q'.
    key.wParam = 'Q';
    EXPECT_TRUE(TranslateMessage(&key));
    key.wParam = 0x70; // F1 has no character
    EXPECT_FALSE(TranslateMessage(&key));
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_CHAR);
    EXPECT_EQ(m.wParam, static_cast<WPARAM>(u'q'));
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

} // namespace
