/*
 * Keeps one queue per thread and builds the message loop calls on it. Posts, raw input and the
 * quit flag sit in a shared map under one lock; paint and timer messages are asked for only when
 * those yield nothing. GetMessage repeats PeekMessage with bounded sleeps, TranslateMessage posts
 * the character of a key message, and DispatchMessage hands the message on for delivery. The last
 * message's time, position and posted record are kept per thread, so they must be read on the
 * thread that fetched it.
 */
#include "platform/win/MessageQueue.h"

#include "platform/sys/Clock.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/Dispatch.h"
#include "platform/win/Hooks.h"
#include "platform/win/Painting.h"
#include "platform/win/ThreadState.h"
#include "platform/win/TimerTable.h"
#include "platform/win/WindowManager.h"

#include <algorithm>
#include <chrono>

namespace dzt::win {

namespace {

// Created on first use and never deleted, so it remains usable while static objects are destroyed.
MessageQueue* g_queue = nullptr;
thread_local DWORD t_lastMessageTime = 0;
thread_local POINT t_lastMessagePos;
// The last record the posted part gave out, so DispatchMessage can tell it came from there.
thread_local std::optional<MSG> t_lastPosted;

bool sameRecord(const MSG& a, const MSG& b)
{
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam
        && a.time == b.time && a.pt.x == b.pt.x && a.pt.y == b.pt.y;
}

// Both limits zero mean no filter; otherwise both ends are included.
bool inRange(UINT msg, UINT min, UINT max)
{
    return (min == 0 && max == 0) || (msg >= min && msg <= max);
}

// A null filter lets everything through, and -1 only messages without a window. Any other filter
// takes the window itself and its children.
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

// A thread id not seen before gets its queue here. The lock is released before the wake-up so that
// a woken thread need not wait for it. All waiters are woken because they share one condition
// variable, and notify_one could pick the wrong thread.
bool MessageQueue::post(DWORD threadId, const MSG& msg)
{
    {
        std::lock_guard lock(m_lock);
        m_queues[threadId].posted.push_back(msg);
    }
    m_wake.notify_all();
    return true;
}

// Quit is a flag rather than a queued message, so matching posts and input come out first. A
// second call before it is taken replaces the exit code.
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

// Tries posts, input, quit, paint and timers in that order, so a due timer is seen only when the
// others have nothing that passes the filter. With remove false the posted entry and the quit flag
// stay for the next call. The result is marked as posted only for the first source, which
// DispatchMessage later relies on.
std::optional<MessageQueue::Taken> MessageQueue::peek(HWND filter, UINT min, UINT max, bool remove)
{
    const DWORD thread = GetCurrentThreadId();
    {
        std::lock_guard lock(m_lock);
        auto& q = m_queues[thread];
        for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
            if (!inRange(it->message, min, max) || !passesWindow(it->hwnd, filter))
                continue;
            // Copied before the erase, which invalidates the iterator.
            MSG m = *it;
            if (remove)
                q.posted.erase(it);
            return Taken { m, true };
        }
    }
    // Input is routed outside the lock: finding its window asks window procedures.
    if (auto input = takeInputMessage(thread, filter, min, max, remove))
        return Taken { *input, false };
    {
        std::lock_guard lock(m_lock);
        auto& q = m_queues[thread];
        if (q.quit && inRange(WM_QUIT, min, max)) {
            // The quit message is made up here, stamped with the time it is fetched and not that
            // of the PostQuitMessage call.
            MSG m;
            m.message = WM_QUIT;
            m.wParam = static_cast<WPARAM>(q.quitCode);
            m.time = dzt::sys::clock().tickCount();
            GetCursorPos(&m.pt);
            if (remove)
                q.quit = false;
            return Taken { m, false };
        }
    }
    if (inRange(WM_PAINT, min, max))
        if (auto paint = takePaintMessage(thread, filter, remove))
            return Taken { *paint, false };
    if (inRange(WM_TIMER, min, max))
        if (auto timer = TimerTable::instance().takeDue(thread, filter, remove))
            return Taken { *timer, false };
    return std::nullopt;
}

void MessageQueue::postInput(DWORD threadId, const InputEvent& event)
{
    {
        std::lock_guard lock(m_lock);
        m_queues[threadId].input.push_back(event);
    }
    m_wake.notify_all();
}

std::optional<InputEvent> MessageQueue::frontInput(DWORD threadId)
{
    std::lock_guard lock(m_lock);
    auto& q = m_queues[threadId];
    if (q.input.empty())
        return std::nullopt;
    return q.input.front();
}

void MessageQueue::popInput(DWORD threadId)
{
    std::lock_guard lock(m_lock);
    auto& q = m_queues[threadId];
    if (!q.input.empty())
        q.input.pop_front();
}

std::size_t MessageQueue::inputCount(DWORD threadId)
{
    std::lock_guard lock(m_lock);
    auto it = m_queues.find(threadId);
    return it == m_queues.end() ? 0 : it->second.input.size();
}

// The predicate is checked under the lock before sleeping, so a post made between the caller's
// failed peek and this call is not missed. Paint and timer work does not end the wait; only the
// time limit does.
void MessageQueue::waitForMessage(std::uint64_t waitMs)
{
    const DWORD thread = GetCurrentThreadId();
    std::unique_lock lock(m_lock);
    m_wake.wait_for(lock, std::chrono::milliseconds(waitMs), [&] {
        auto& q = m_queues[thread];
        return !q.posted.empty() || !q.input.empty() || q.quit;
    });
}

std::size_t MessageQueue::pendingCount(DWORD threadId)
{
    std::lock_guard lock(m_lock);
    auto it = m_queues.find(threadId);
    return it == m_queues.end() ? 0 : it->second.posted.size();
}

// Answers true once per record: a match clears it, so dispatching the same message again counts as
// plainly dispatched. A message changed in any compared field after PeekMessage does not match
// either.
bool takenFromPostedPart(const MSG& msg)
{
    if (!t_lastPosted || !sameRecord(*t_lastPosted, msg))
        return false;
    t_lastPosted.reset();
    return true;
}

// A quit ends the pump and is posted again, because the peek has cleared it and an outer loop
// would otherwise not see it. It is not counted in the result. The limit keeps handlers that post
// new messages from running the pump forever.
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

// Time and cursor position are those of the post, not of the later fetch.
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
    // The message goes to the queue of the window's thread, which need not be the caller's.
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
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    auto taken = MessageQueue::instance().peek(h, filterMin, filterMax, remove);
    if (!taken)
        return FALSE;
    *msg = taken->msg;
    // Hooks run only on removal, so a message that is first peeked and then removed reaches them
    // once.
    if (remove) {
        dzt::win::callGetMessageHooks(*msg);
        // Remembered as the hooks left it, so that DispatchMessage knows it.
        if (taken->posted)
            dzt::win::t_lastPosted = *msg;
    }
    dzt::win::t_lastMessageTime = msg->time;
    dzt::win::t_lastMessagePos = msg->pt;
    return TRUE;
}

// Bad arguments give -1, which is non-zero: a loop must test for it and not just for FALSE.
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
        // A timer due in 0 ms still sleeps up to 1 ms, and one due in 500 ms is asked about again
        // after 50.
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
    // A WM_TIMER with a non-zero lParam carries a callback and is delivered even without a window;
    // other messages without a window are dropped below.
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

namespace {

// The character of a key under the keyboard state, as a US keyboard gives it; 0 for none.
char16_t characterOf(WPARAM vk, bool shift, bool caps, bool ctrl, bool alt)
{
    if (ctrl && alt)
        return 0;
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl+A gives 1 and Ctrl+Z gives 26, whatever Shift and Caps Lock say.
        if (ctrl)
            return static_cast<char16_t>(vk - 'A' + 1);
        // Shift and Caps Lock cancel each other: with both on, the letter is lower case.
        return static_cast<char16_t>((shift != caps) ? vk : vk - 'A' + 'a');
    }
    // The string is indexed by the digit: Shift+7 picks index 7, '&'.
    if (vk >= '0' && vk <= '9')
        return ctrl ? 0 : static_cast<char16_t>(shift ? u")!@#$%^&*("[vk - '0'] : vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return static_cast<char16_t>(u'0' + (vk - VK_NUMPAD0));
    struct Punctuation {
        WPARAM vk;
        char16_t plain, shifted, control;
    };
    static constexpr Punctuation kKeys[] = {
        { VK_SPACE, u' ', u' ', u' ' },
        { VK_RETURN, u'\r', u'\r', u'\n' },
        { VK_BACK, 0x08, 0x08, 0x7F },
        { VK_TAB, u'\t', u'\t', 0 },
        { VK_ESCAPE, 0x1B, 0x1B, 0x1B },
        { VK_OEM_1, u';', u':', 0 },
        { VK_OEM_PLUS, u'=', u'+', 0 },
        { VK_OEM_COMMA, u',', u'<', 0 },
        { VK_OEM_MINUS, u'-', u'_', 0 },
        { VK_OEM_PERIOD, u'.', u'>', 0 },
        { VK_OEM_2, u'/', u'?', 0 },
        { VK_OEM_3, u'`', u'~', 0 },
        { VK_OEM_4, u'[', u'{', 0x1B },
        { VK_OEM_5, u'\\', u'|', 0x1C },
        { VK_OEM_6, u']', u'}', 0x1D },
        { VK_OEM_7, u'\'', u'"', 0 },
        { VK_MULTIPLY, u'*', u'*', 0 },
        { VK_ADD, u'+', u'+', 0 },
        { VK_SUBTRACT, u'-', u'-', 0 },
        { VK_DECIMAL, u'.', u'.', 0 },
        { VK_DIVIDE, u'/', u'/', 0 },
    };
    for (const auto& k : kKeys)
        if (k.vk == vk)
            return ctrl ? k.control : shift ? k.shifted : k.plain;
    return 0;
}

} // namespace

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    const WPARAM vk = msg->wParam;
    char16_t ch = 0;
    if (vk == VK_PACKET) {
        ch = dzt::win::takePacketCharacter();
    } else {
        // A negative key state means the key is down; the low bit of VK_CAPITAL is its toggle.
        const bool alt = GetKeyState(static_cast<int>(VK_MENU)) < 0;
        ch = characterOf(vk, GetKeyState(static_cast<int>(VK_SHIFT)) < 0, GetKeyState(static_cast<int>(VK_CAPITAL)) & 1,
            GetKeyState(static_cast<int>(VK_CONTROL)) < 0, alt);
    }
    if (!ch)
        return FALSE;
    // Since peek takes posts before input, the character comes out ahead of the next key stroke
    // still waiting there.
    PostMessage(msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, ch, msg->lParam);
    return TRUE;
}

// x goes into the low word and y into the high word, each cut to 16 bits. A caller must
// sign-extend them: an x of -5 is stored as 0xFFFB.
DWORD GetMessagePos()
{
    const POINT p = dzt::win::t_lastMessagePos;
    return MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

DWORD GetMessageTime()
{
    return dzt::win::t_lastMessageTime;
}

constinit const dzt::StateRegistration kMessageQueueState { "message queue", nullptr, nullptr, &dzt::win::MessageQueue::resetForTests };
