/*
 * Keeps the timers of all threads in one list under one lock and turns a due one into a WM_TIMER
 * message when asked for its thread. SetTimer and KillTimer go through set and kill; takeDue hands
 * out the next message and msUntilNext tells how long a wait may last. Nothing runs in the
 * background: a timer is a record with a due time, and its TIMERPROC travels in lParam for the
 * receiver.
 */
#include "platform/win/TimerTable.h"

#include "platform/sys/Clock.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/ThreadState.h"
#include "platform/win/WindowManager.h"

#include <algorithm>

namespace dzt::win {

namespace {
TimerTable* g_timers = nullptr;

bool passesFilter(const Timer& t, HWND filter)
{
    if (!filter)
        return true;
    if (filter == reinterpret_cast<HWND>(-1))
        return t.window == nullptr;
    return t.window == filter || IsChild(filter, t.window);
}
} // namespace

TimerTable& TimerTable::instance()
{
    if (!g_timers)
        g_timers = new TimerTable();
    return *g_timers;
}

void TimerTable::resetForTests()
{
    auto& t = instance();
    std::lock_guard lock(t.m_lock);
    t.m_timers.clear();
    t.m_nextSystemId = 0x7FFF;
}

UINT_PTR TimerTable::set(HWND window, UINT_PTR id, UINT period, TIMERPROC proc)
{
    if (window && !IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // A window timer fires in its window's thread, a thread timer in the caller's.
    const DWORD thread = window ? WindowManager::instance().windowThread(window) : GetCurrentThreadId();
    // A period of 0 becomes 10 ms, which keeps the timer from being due again at once.
    period = std::max(period, USER_TIMER_MINIMUM);
    const std::uint64_t due = dzt::sys::clock().tickCount64() + period;
    std::lock_guard lock(m_lock);
    // A live match is restarted in place, its due time counted from now. Id 0 matches no thread
    // timer, as assigned ids run from 1 to 0x7FFF.
    for (auto& t : m_timers)
        if (t.window == window && t.id == id && (window || t.threadId == thread)) {
            t.period = period;
            t.proc = proc;
            t.due = due;
            return window ? (id ? id : 1) : id;
        }
    Timer t;
    t.window = window;
    t.period = period;
    t.proc = proc;
    t.threadId = thread;
    t.due = due;
    if (window) {
        t.id = id;
    } else {
        // Looks at the thread timers of every thread, so an assigned id is unique across threads
        // although the match above is per thread.
        auto inUse = [&](UINT_PTR v) {
            return std::any_of(
                m_timers.begin(), m_timers.end(), [&](const Timer& o) { return !o.window && o.id == v; });
        };
        // Counts down and wraps from 1 to 0x7FFF: the first thread timer gets 32767, the next
        // 32766. The guard ends the search when no id is free.
        for (int guard = 0; guard < 0x8000 && (m_nextSystemId == 0 || inUse(m_nextSystemId)); ++guard)
            m_nextSystemId = m_nextSystemId > 1 ? m_nextSystemId - 1 : 0x7FFF;
        if (inUse(m_nextSystemId)) {
            SetLastError(ERROR_NO_SYSTEM_RESOURCES);
            return 0;
        }
        t.id = m_nextSystemId;
        m_nextSystemId = m_nextSystemId > 1 ? m_nextSystemId - 1 : 0x7FFF;
    }
    m_timers.push_back(t);
    return window ? (id ? id : 1) : t.id;
}

bool TimerTable::kill(HWND window, UINT_PTR id)
{
    const DWORD thread = GetCurrentThreadId();
    std::lock_guard lock(m_lock);
    auto it = std::find_if(m_timers.begin(), m_timers.end(),
        [&](const Timer& t) { return t.window == window && t.id == id && (window || t.threadId == thread); });
    if (it == m_timers.end())
        return false;
    m_timers.erase(it);
    return true;
}

void TimerTable::killWindowTimers(HWND window)
{
    std::lock_guard lock(m_lock);
    std::erase_if(m_timers, [&](const Timer& t) { return t.window == window; });
}

std::optional<MSG> TimerTable::takeDue(DWORD threadId, HWND filter, bool remove)
{
    const std::uint64_t now = dzt::sys::clock().tickCount64();
    std::lock_guard lock(m_lock);
    Timer* best = nullptr;
    for (auto& t : m_timers) {
        if (t.threadId != threadId || t.due > now || !passesFilter(t, filter))
            continue;
        if (!best || t.due < best->due)
            best = &t;
    }
    if (!best)
        return std::nullopt;
    MSG m;
    m.hwnd = best->window;
    m.message = WM_TIMER;
    m.wParam = best->id;
    m.lParam = reinterpret_cast<LPARAM>(best->proc);
    m.time = static_cast<DWORD>(now);
    GetCursorPos(&m.pt);
    // Counted from now, not from the old due time, so missed periods merge into one message: due
    // at 1000 with period 100 and taken at 1350, it is next due at 1450.
    if (remove)
        best->due = now + best->period;
    return m;
}

std::optional<std::uint64_t> TimerTable::msUntilNext(DWORD threadId)
{
    const std::uint64_t now = dzt::sys::clock().tickCount64();
    std::lock_guard lock(m_lock);
    std::optional<std::uint64_t> best;
    for (auto& t : m_timers)
        if (t.threadId == threadId) {
            // An overdue timer gives 0; the plain unsigned difference would wrap to a huge wait.
            std::uint64_t left = t.due > now ? t.due - now : 0;
            if (!best || left < *best)
                best = left;
        }
    return best;
}

std::size_t TimerTable::count() const
{
    std::lock_guard lock(m_lock);
    return m_timers.size();
}

} // namespace dzt::win

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    return dzt::win::TimerTable::instance().set(window, id, elapse, proc);
}

BOOL KillTimer(HWND window, UINT_PTR id)
{
    return dzt::win::TimerTable::instance().kill(window, id) ? TRUE : FALSE;
}

constinit const dzt::StateRegistration kTimerTableState { "timers", nullptr, nullptr, &dzt::win::TimerTable::resetForTests };
