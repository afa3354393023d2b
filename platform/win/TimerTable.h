#pragma once
// Timers on the injectable clock. A timer fires from its thread's pump once
// the clock has passed its due time; it then waits one period again. A timer
// without window gets an id the system assigns (the requested id is ignored
// unless it names a live timer of this thread, which is then reset), as Win32
// does.

#include "platform/core/StateRegistration.h"
#include "platform/win/WinUser.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace dzt::win {

struct Timer {
    HWND window = nullptr;
    UINT_PTR id = 0;
    UINT period = 0;
    TIMERPROC proc = nullptr;
    DWORD threadId = 0;
    std::uint64_t due = 0;
};

class TimerTable {
public:
    static TimerTable& instance();
    static void resetForTests();

    UINT_PTR set(HWND window, UINT_PTR id, UINT period, TIMERPROC proc);
    bool kill(HWND window, UINT_PTR id);
    // Drops the timers of a destroyed window.
    void killWindowTimers(HWND window);

    // The earliest due timer of the thread that passes the window filter
    // (null: any; (HWND)-1: thread timers only); with remove it waits a period again.
    std::optional<MSG> takeDue(DWORD threadId, HWND filter, bool remove);
    // Milliseconds until the thread's next timer, if it has one.
    std::optional<std::uint64_t> msUntilNext(DWORD threadId);
    std::size_t count() const;

private:
    TimerTable() = default;
    mutable std::mutex m_lock;
    std::vector<Timer> m_timers;
    UINT_PTR m_nextSystemId = 0x7FFF;
};

} // namespace dzt::win

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT_PTR id);

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kTimerTableState;
