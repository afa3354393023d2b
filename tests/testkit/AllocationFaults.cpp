/*
 * Replaces the global operator new and delete so that one chosen allocation in the process throws
 * std::bad_alloc and the blocks still held are counted. failAllocation sets a countdown that the
 * scalar forms step through failNow; the array forms forward to them, so an allocation counts
 * once.
 */
#include "tests/testkit/AllocationFaults.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> g_countdown { 0 };
std::atomic<bool> g_failed { false };
std::atomic<long> g_live { 0 };

} // namespace

namespace dzt::test {

void failAllocation(std::size_t n)
{
    // Turning the countdown off keeps the result, because everyAllocationFailing reads it after
    // its guard has called failAllocation(0).
    if (n)
        g_failed = false;
    g_countdown = n;
}

bool allocationFailed()
{
    return g_failed;
}

long liveAllocations()
{
    return g_live;
}

} // namespace dzt::test

#ifndef DZT_SANITIZE

namespace {

bool failNow()
{
    if (g_countdown.load(std::memory_order_relaxed) == 0)
        return false;
    // fetch_sub gives the old value: from 2, the first call sees 2 and passes, the second sees 1
    // and fails, leaving 0, which is off.
    if (g_countdown.fetch_sub(1) != 1)
        return false;
    g_failed = true;
    return true;
}

void* taken(void* p)
{
    if (!p)
        throw std::bad_alloc();
    ++g_live;
    return p;
}

void release(void* p) noexcept
{
    if (p) {
        --g_live;
        std::free(p);
    }
}

} // namespace

void* operator new(std::size_t size)
{
    if (failNow())
        throw std::bad_alloc();
    // malloc(0) may return null, which taken would report as bad_alloc.
    return taken(std::malloc(size ? size : 1));
}

void* operator new[](std::size_t size)
{
    return ::operator new(size);
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    if (failNow())
        throw std::bad_alloc();
    const auto a = static_cast<std::size_t>(alignment);
    // Rounds up to a multiple of the alignment: 20 at 16 becomes 32.
    return taken(std::aligned_alloc(a, size ? (size + a - 1) / a * a : a));
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return ::operator new(size, alignment);
}

void operator delete(void* p) noexcept
{
    release(p);
}

void operator delete[](void* p) noexcept
{
    release(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    release(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    release(p);
}

void operator delete(void* p, std::align_val_t) noexcept
{
    release(p);
}

void operator delete[](void* p, std::align_val_t) noexcept
{
    release(p);
}

void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    release(p);
}

void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    release(p);
}

#endif
