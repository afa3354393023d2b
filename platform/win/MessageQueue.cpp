#include "platform/win/MessageQueue.h"

#include "platform/sys/Clock.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/Dispatch.h"
#include "platform/win/Painting.h"
#include "platform/win/ThreadState.h"
#include "platform/win/TimerTable.h"
#include "platform/win/WindowManager.h"

#include <algorithm>
#include <chrono>

namespace dzt::win {

namespace {

MessageQueue* g_queue = nullptr;
thread_local DWORD t_lastMessageTime = 0;
// The last record the posted part gave out, so DispatchMessage can tell it came from there.
thread_local std::optional<MSG> t_lastPosted;

bool sameRecord(const MSG& a, const MSG& b)
{
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam
        && a.time == b.time && a.pt.x == b.pt.x && a.pt.y == b.pt.y;
}

bool inRange(UINT msg, UINT min, UINT max)
{
    return (min == 0 && max == 0) || (msg >= min && msg <= max);
}

bool passesWindow(HWND msgWindow, HWND filter)
{
    if (!filter)
        return true;
    if (filter == reinterpret_cast<HWND>(-1))
        return msgWindow == nullptr;
    return msgWindow == filter || IsChild(filter, msgWindow);
}

} // namespace

MessageQueue& MessageQueue::instance()
{
    if (!g_queue)
        g_queue = new MessageQueue();
    return *g_queue;
}

void MessageQueue::resetForTests()
{
    auto& q = instance();
    std::lock_guard lock(q.m_lock);
    q.m_queues.clear();
}

bool MessageQueue::post(DWORD threadId, const MSG& msg)
{
    {
        std::lock_guard lock(m_lock);
        m_queues[threadId].posted.push_back(msg);
    }
    m_wake.notify_all();
    return true;
}

void MessageQueue::postQuit(int exitCode)
{
    {
        std::lock_guard lock(m_lock);
        auto& q = m_queues[GetCurrentThreadId()];
        q.quit = true;
        q.quitCode = exitCode;
    }
    m_wake.notify_all();
}

std::optional<MSG> MessageQueue::peek(HWND filter, UINT min, UINT max, bool remove)
{
    const DWORD thread = GetCurrentThreadId();
    {
        std::lock_guard lock(m_lock);
        auto& q = m_queues[thread];
        for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
            if (!inRange(it->message, min, max) || !passesWindow(it->hwnd, filter))
                continue;
            MSG m = *it;
            if (remove) {
                q.posted.erase(it);
                t_lastPosted = m;
            }
            return m;
        }
        if (q.quit && inRange(WM_QUIT, min, max)) {
            MSG m;
            m.message = WM_QUIT;
            m.wParam = static_cast<WPARAM>(q.quitCode);
            m.time = dzt::sys::clock().tickCount();
            GetCursorPos(&m.pt);
            if (remove)
                q.quit = false;
            return m;
        }
    }
    if (inRange(WM_PAINT, min, max))
        if (auto paint = takePaintMessage(thread, filter, remove))
            return paint;
    if (inRange(WM_TIMER, min, max))
        return TimerTable::instance().takeDue(thread, filter, remove);
    return std::nullopt;
}

void MessageQueue::waitForMessage(std::uint64_t waitMs)
{
    const DWORD thread = GetCurrentThreadId();
    std::unique_lock lock(m_lock);
    m_wake.wait_for(lock, std::chrono::milliseconds(waitMs), [&] {
        auto& q = m_queues[thread];
        return !q.posted.empty() || q.quit;
    });
}

std::size_t MessageQueue::pendingCount(DWORD threadId)
{
    std::lock_guard lock(m_lock);
    auto it = m_queues.find(threadId);
    return it == m_queues.end() ? 0 : it->second.posted.size();
}

bool takenFromPostedPart(const MSG& msg)
{
    if (!t_lastPosted || !sameRecord(*t_lastPosted, msg))
        return false;
    t_lastPosted.reset();
    return true;
}

std::size_t pumpUntilIdle(std::size_t maxMessages)
{
    std::size_t n = 0;
    MSG msg;
    while (n < maxMessages && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        ++n;
    }
    return n;
}

} // namespace dzt::win

using dzt::win::MessageQueue;

namespace {

MSG makeMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    MSG m;
    m.hwnd = h;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = dzt::sys::clock().tickCount();
    GetCursorPos(&m.pt);
    return m;
}

} // namespace

BOOL PostMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!h)
        return PostThreadMessage(GetCurrentThreadId(), msg, wParam, lParam);
    const DWORD thread = dzt::win::WindowManager::instance().windowThread(h);
    if (!thread) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return MessageQueue::instance().post(thread, makeMessage(h, msg, wParam, lParam)) ? TRUE : FALSE;
}

BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!threadId) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return MessageQueue::instance().post(threadId, makeMessage(nullptr, msg, wParam, lParam)) ? TRUE : FALSE;
}

void PostQuitMessage(int exitCode)
{
    MessageQueue::instance().postQuit(exitCode);
}

BOOL PeekMessage(LPMSG msg, HWND h, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (!msg)
        return FALSE;
    auto m = MessageQueue::instance().peek(h, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0);
    if (!m)
        return FALSE;
    *msg = *m;
    dzt::win::t_lastMessageTime = m->time;
    return TRUE;
}

BOOL GetMessage(LPMSG msg, HWND h, UINT filterMin, UINT filterMax)
{
    if (!msg || (h && h != reinterpret_cast<HWND>(-1) && !IsWindow(h))) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    auto& timers = dzt::win::TimerTable::instance();
    while (!PeekMessage(msg, h, filterMin, filterMax, PM_REMOVE)) {
        // Sleep until a post arrives or the next timer may be due; the clock a
        // test installs does not move by itself, so wake up now and then.
        auto next = timers.msUntilNext(GetCurrentThreadId());
        MessageQueue::instance().waitForMessage(next ? std::clamp<std::uint64_t>(*next, 1, 50) : 50);
    }
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    using dzt::win::DeliveryKind;
    if (!msg)
        return 0;
    dzt::win::Delivery d { DeliveryKind::Dispatched, msg->hwnd, msg->message, msg->wParam, msg->lParam };
    d.time = msg->time;
    if (msg->message == WM_TIMER) {
        d.kind = DeliveryKind::Timer;
        d.timerProc = reinterpret_cast<TIMERPROC>(msg->lParam);
    } else if (dzt::win::takenFromPostedPart(*msg)) {
        d.kind = DeliveryKind::Posted;
    }
    if (d.timerProc) {
        // A window timer whose window died meanwhile does not fire.
        if (msg->hwnd && !IsWindow(msg->hwnd))
            return 0;
        return dzt::win::deliver(d);
    }
    if (!msg->hwnd)
        return 0;
    return dzt::win::deliver(d);
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    const WPARAM vk = msg->wParam;
    char16_t ch = 0;
    if (vk >= 'A' && vk <= 'Z')
        ch = static_cast<char16_t>(vk - 'A' + 'a');
    else if ((vk >= '0' && vk <= '9') || vk == VK_SPACE || vk == VK_RETURN || vk == VK_BACK || vk == VK_TAB
        || vk == VK_ESCAPE)
        ch = static_cast<char16_t>(vk);
    if (!ch)
        return FALSE;
    PostMessage(msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, ch, msg->lParam);
    return TRUE;
}

DWORD GetMessageTime()
{
    return dzt::win::t_lastMessageTime;
}

constinit const dzt::StateRegistration kMessageQueueState { "message queue", nullptr, nullptr, &dzt::win::MessageQueue::resetForTests };
