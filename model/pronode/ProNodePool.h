#pragma once
// Slots for the tree's nodes and attributes: a project file makes millions of
// them, and taking each from the general heap dominated loading. Each parse
// (and each copy of a tree) draws from an arena of its own, so a tree's nodes
// lie together in blocks that no other tree shares; nodes made one by one
// outside of one draw from a process-wide arena. A block counts the slots it
// lent and is given back as a whole once the last of them is deleted: a node
// or attribute can still be removed, kept and deleted on its own, and there is
// no free list whose scattered order slows later trees down.
// Not thread-safe, as the trees are not. Sanitizer builds use the heap, so
// that use after free is still caught.

#include <cstddef>

// Address-sanitized builds (the tests' and the fuzzers') keep every object on the heap.
#if defined(DZT_SANITIZE) || defined(__SANITIZE_ADDRESS__)
#define DZT_PRONODE_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DZT_PRONODE_PLAIN_HEAP 1
#endif
#endif
#ifndef DZT_PRONODE_PLAIN_HEAP
#define DZT_PRONODE_PLAIN_HEAP 0
#endif

namespace dzt {

void* proPoolAllocate(std::size_t size);
void proPoolFree(void* p, std::size_t size) noexcept;

// While it lives, nodes and attributes come from a new arena of their own
// (a parse or a copy of a whole tree makes one). Scopes nest.
class ProArenaScope {
public:
    ProArenaScope() noexcept;
    ~ProArenaScope();
    ProArenaScope(const ProArenaScope&) = delete;
    ProArenaScope& operator=(const ProArenaScope&) = delete;

    struct Bump {
        char* next = nullptr;
        char* end = nullptr;
    };

private:
    Bump m_mine;
    Bump* m_saved;
};

// Bytes of slot blocks held now, for tests and benchmarks.
std::size_t proPoolBytesInUse() noexcept;

} // namespace dzt

// Gives a class the pool's operator new and delete.
#define DZT_PRONODE_POOLED(Class)                                                                                      \
    static void* operator new(std::size_t size)                                                                        \
    {                                                                                                                  \
        return dzt::proPoolAllocate(size);                                                                             \
    }                                                                                                                  \
    static void operator delete(void* p, std::size_t size) noexcept                                                    \
    {                                                                                                                  \
        dzt::proPoolFree(p, size);                                                                                     \
    }
