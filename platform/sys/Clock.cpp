/*
 * Answers time queries from the system's clocks until another clock is installed through one
 * atomic pointer. clock() reads that pointer on each call, so a swap takes effect with the next
 * query.
 */
#include "platform/sys/Clock.h"

#include <atomic>

namespace dzt::sys {

namespace {

class SystemClock final : public Clock {
public:
    std::uint32_t tickCount() override { return static_cast<std::uint32_t>(tickCount64()); }
    std::uint64_t tickCount64() override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    std::time_t now() override { return std::time(nullptr); }
};

SystemClock g_system;
std::atomic<Clock*> g_clock{nullptr};

} // namespace

Clock::~Clock() = default;

Clock& clock()
{
    // Loaded once, so the null test and the dereference see the same pointer even if setClock runs
    // in between.
    Clock* c = g_clock.load();
    return c ? *c : g_system;
}

void setClock(Clock* c) { g_clock.store(c); }

ManualClock::ManualClock(std::uint64_t startMs, std::time_t startTime) : m_ms(startMs), m_time(startTime) {}
ManualClock::~ManualClock() = default;

} // namespace dzt::sys

constinit const dzt::StateRegistration kClockState { "clock", nullptr, nullptr, +[] { dzt::sys::setClock(nullptr); } };
