#pragma once
// Time as the library sees it: a tick count in milliseconds and the local
// time, both from one clock that tests replace and advance.

#include "platform/core/StateRegistration.h"
#include <chrono>
#include <cstdint>
#include <ctime>

namespace dzt::sys {

class Clock {
public:
    virtual ~Clock();
    // Milliseconds since an arbitrary start, as GetTickCount (wraps at 2^32).
    virtual std::uint32_t tickCount() = 0;
    // Milliseconds with 64 bits, as GetTickCount64.
    virtual std::uint64_t tickCount64() = 0;
    // Seconds since the epoch, as time().
    virtual std::time_t now() = 0;
};

// The clock in force: the system's, unless a test installed another.
Clock& clock();
// Installs a clock (nullptr restores the system's); the caller keeps ownership.
void setClock(Clock* clock);

// A clock that moves only when told to.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::uint64_t startMs = 1000, std::time_t startTime = 1767225600);
    ~ManualClock() override;
    std::uint32_t tickCount() override { return static_cast<std::uint32_t>(m_ms); }
    std::uint64_t tickCount64() override { return m_ms; }
    std::time_t now() override { return m_time + static_cast<std::time_t>(m_ms / 1000); }
    void advance(std::uint64_t ms) { m_ms += ms; }
    void setTickCount(std::uint64_t ms) { m_ms = ms; }

private:
    std::uint64_t m_ms;
    std::time_t m_time;
};

inline std::uint32_t GetTickCountValue() { return clock().tickCount(); }

} // namespace dzt::sys

// The Win32 names the library calls.
inline std::uint32_t GetTickCount() { return dzt::sys::clock().tickCount(); }
inline std::uint64_t GetTickCount64() { return dzt::sys::clock().tickCount64(); }

// The store as the start-up list and the test fixture see it.
extern const dzt::StateRegistration kClockState;
