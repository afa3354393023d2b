#include "model/pronode/ProNodePool.h"

#include <cstdint>
#include <new>

namespace dzt {

namespace {

#if !DZT_PRONODE_PLAIN_HEAP
constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargestSlot = 128;
// Blocks are aligned to their size, so a slot finds its block's header by
// masking its address.
constexpr std::size_t kBlockBytes = 64 * 1024;

struct BlockHeader {
    std::uint32_t lent; // slots handed out and not yet deleted
    std::uint32_t open; // 1 while an arena still hands out slots from this block
    std::uint64_t pad;
};
static_assert(sizeof(BlockHeader) % kGranule == 0);

// Nodes made one by one, outside of any parse or copy.
constinit ProArenaScope::Bump g_loose;
constinit ProArenaScope::Bump* g_current = &g_loose;
constinit std::size_t g_bytesInUse = 0;

BlockHeader* headerOf(const void* p)
{
    return reinterpret_cast<BlockHeader*>(reinterpret_cast<std::uintptr_t>(p) & ~(kBlockBytes - 1));
}

void freeBlock(BlockHeader* h) noexcept
{
    g_bytesInUse -= kBlockBytes;
    ::operator delete(static_cast<void*>(h), std::align_val_t(kBlockBytes));
}

// The arena hands out no more slots from its block; the block goes once its slots are gone.
void closeBlock(ProArenaScope::Bump& b) noexcept
{
    if (!b.end)
        return;
    BlockHeader* h = headerOf(b.end - 1);
    h->open = 0;
    if (h->lent == 0)
        freeBlock(h);
    b.next = b.end = nullptr;
}

void* takeSlow(ProArenaScope::Bump& b, std::size_t bytes)
{
    // Room to note the block before it is taken, so a failure loses none.
    if (b.blocks && b.blocks->size() == b.blocks->capacity())
        b.blocks->reserve(b.blocks->size() * 2 + 16);
    void* p = ::operator new(kBlockBytes, std::align_val_t(kBlockBytes));
    closeBlock(b);
    if (b.blocks)
        b.blocks->push_back(p);
    g_bytesInUse += kBlockBytes;
    auto* h = static_cast<BlockHeader*>(p);
    h->lent = 1;
    h->open = 1;
    h->pad = 0;
    b.next = reinterpret_cast<char*>(h + 1) + bytes;
    b.end = reinterpret_cast<char*>(h) + kBlockBytes;
    return h + 1;
}
#endif

} // namespace

ProArenaScope::ProArenaScope() noexcept
#if !DZT_PRONODE_PLAIN_HEAP
    : m_saved(g_current)
{
    g_current = &m_mine;
}
#else
    : m_saved(nullptr)
{
}
#endif

ProArenaScope::ProArenaScope(ProTreeArena& tree) noexcept
#if !DZT_PRONODE_PLAIN_HEAP
    : m_saved(g_current)
{
    m_mine.blocks = &tree.m_blocks;
    g_current = &m_mine;
}
#else
    : m_saved(nullptr)
{
    (void)tree;
}
#endif

void ProTreeArena::dropBlocks() noexcept
{
#if !DZT_PRONODE_PLAIN_HEAP
    for (void* b : m_blocks)
        freeBlock(static_cast<BlockHeader*>(b));
#endif
    m_blocks.clear();
}

ProArenaScope::~ProArenaScope()
{
#if !DZT_PRONODE_PLAIN_HEAP
    closeBlock(m_mine);
    g_current = m_saved;
#endif
}

void* proPoolAllocate(std::size_t size)
{
#if DZT_PRONODE_PLAIN_HEAP
    return ::operator new(size);
#else
    if (size == 0 || size > kLargestSlot)
        return ::operator new(size);
    const std::size_t bytes = (size + kGranule - 1) & ~(kGranule - 1);
    ProArenaScope::Bump& b = *g_current;
    if (static_cast<std::size_t>(b.end - b.next) < bytes)
        return takeSlow(b, bytes);
    void* r = b.next;
    b.next += bytes;
    ++headerOf(r)->lent;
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
    if (size == 0 || size > kLargestSlot) {
        ::operator delete(ptr);
        return;
    }
    BlockHeader* h = headerOf(ptr);
    if (--h->lent == 0 && !h->open)
        freeBlock(h);
#endif
}

std::size_t proPoolBytesInUse() noexcept
{
#if DZT_PRONODE_PLAIN_HEAP
    return 0;
#else
    return g_bytesInUse;
#endif
}

} // namespace dzt
