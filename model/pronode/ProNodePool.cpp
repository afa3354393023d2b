#include "model/pronode/ProNodePool.h"

#include <new>
#include <vector>

namespace dzt {

namespace {

#if !DZT_PRONODE_PLAIN_HEAP
constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 8; // slots up to 128 bytes
constexpr std::size_t kBlockBytes = 64 * 1024;

struct FreeSlot {
    FreeSlot* next;
};

struct Pool {
    FreeSlot* free[kClasses] = {};
    char* bump = nullptr;
    std::size_t left = 0;
    std::vector<void*> blocks; // kept for the life of the process
};

constinit Pool g_pool;

Pool& pool()
{
    return g_pool;
}

std::size_t classOf(std::size_t size)
{
    return (size + kGranule - 1) / kGranule - 1;
}
#endif

} // namespace

void* proPoolAllocate(std::size_t size)
{
#if DZT_PRONODE_PLAIN_HEAP
    return ::operator new(size);
#else
    std::size_t c = classOf(size);
    if (size == 0 || c >= kClasses)
        return ::operator new(size);
    Pool& p = pool();
    if (FreeSlot* s = p.free[c]) {
        p.free[c] = s->next;
        return s;
    }
    std::size_t bytes = (c + 1) * kGranule;
    if (p.left < bytes) {
        p.bump = static_cast<char*>(::operator new(kBlockBytes));
        p.blocks.push_back(p.bump);
        p.left = kBlockBytes;
    }
    void* r = p.bump;
    p.bump += bytes;
    p.left -= bytes;
    return r;
#endif
}

void proPoolFree(void* ptr, std::size_t size) noexcept
{
    if (!ptr)
        return;
#if DZT_PRONODE_PLAIN_HEAP
    (void)size;
    ::operator delete(ptr);
#else
    std::size_t c = classOf(size);
    if (size == 0 || c >= kClasses) {
        ::operator delete(ptr);
        return;
    }
    auto* s = static_cast<FreeSlot*>(ptr);
    Pool& p = pool();
    s->next = p.free[c];
    p.free[c] = s;
#endif
}

} // namespace dzt
