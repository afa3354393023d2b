/*
 * Keeps memory blocks in one table keyed by handle value. GlobalAlloc makes the entry, the lock,
 * size and free calls look it up, and GlobalFree erases it together with its bytes. Handles are
 * keys, not addresses, so memory is reached only through GlobalLock.
 */
#include "platform/win/GlobalMemory.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace {

struct Block {
    std::unique_ptr<std::byte[]> data;
    std::size_t size = 0;
    int locks = 0;
};

struct Table {
    std::unordered_map<std::uintptr_t, Block> blocks;
    std::uintptr_t nextKey = 0x1000; // keys are never reused, so a stale handle stays unknown
    int failures = 0;
};

Table& table()
{
    static Table t;
    return t;
}

// The pointer stays good while other blocks come and go, but not past the erasure of its own
// entry.
Block* find(HANDLE mem)
{
    auto& t = table();
    auto it = t.blocks.find(reinterpret_cast<std::uintptr_t>(mem));
    return it == t.blocks.end() ? nullptr : &it->second;
}

constexpr std::size_t kMaxBlock = std::size_t(1) << 34;

} // namespace

HGLOBAL GlobalAlloc(UINT, std::size_t bytes)
{
    auto& t = table();
    if (t.failures > 0) {
        --t.failures;
        return nullptr;
    }
    if (bytes > kMaxBlock)
        return nullptr;
    Block b;
    b.size = bytes;
    // A zero-byte block still gets one byte, so locking it gives a non-null pointer while
    // GlobalSize says 0. The trailing () fills with zeros.
    b.data.reset(new (std::nothrow) std::byte[bytes ? bytes : 1]());
    if (!b.data)
        return nullptr;
    std::uintptr_t key = t.nextKey;
    t.nextKey += 8;
    t.blocks.emplace(key, std::move(b));
    return handleFromKey<HGLOBAL>(key);
}

LPVOID GlobalLock(HANDLE mem)
{
    Block* b = find(mem);
    if (!b)
        return nullptr;
    ++b->locks;
    return b->data.get();
}

BOOL GlobalUnlock(HANDLE mem)
{
    Block* b = find(mem);
    if (!b || b->locks == 0)
        return FALSE;
    --b->locks;
    // After two locks the first unlock answers TRUE and the second FALSE; a third also answers
    // FALSE and leaves the count at 0.
    return b->locks > 0 ? TRUE : FALSE;
}

std::size_t GlobalSize(HANDLE mem)
{
    Block* b = find(mem);
    return b ? b->size : 0;
}

// The lock count is not consulted: pointers from GlobalLock die with the block.
HGLOBAL GlobalFree(HANDLE mem)
{
    return table().blocks.erase(reinterpret_cast<std::uintptr_t>(mem)) ? nullptr : static_cast<HGLOBAL>(mem);
}

namespace dzt::win {

std::size_t globalBytesFrom(const void* p)
{
    const auto* at = static_cast<const std::byte*>(p);
    for (const auto& [key, b] : table().blocks) {
        const std::byte* start = b.data.get();
        // The end is exclusive: 4 bytes into a 16-byte block gives 12, and a pointer just past it
        // gives 0.
        if (at >= start && at < start + b.size)
            return static_cast<std::size_t>(start + b.size - at);
    }
    return 0;
}

std::size_t globalBlockCount()
{
    return table().blocks.size();
}

// nextKey is left alone, so handles from before the reset stay unknown.
void resetGlobalMemoryForTests()
{
    table().blocks.clear();
    table().failures = 0;
}

void failGlobalAllocForTests(int count)
{
    table().failures = count;
}

} // namespace dzt::win

constinit const dzt::StateRegistration kGlobalMemoryState { "global memory", nullptr, nullptr, &dzt::win::resetGlobalMemoryForTests };
