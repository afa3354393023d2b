#include "platform/core/Position.h"

#include <atomic>

namespace dzt::detail {

std::uint32_t newPositionStamp()
{
    static std::atomic<std::uint32_t> counter { 0 };
    std::uint32_t s = counter.fetch_add(1, std::memory_order_relaxed) + 1;
    // After a wrap-around 0 is skipped: it marks a free slot.
    return s != 0 ? s : counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace dzt::detail
