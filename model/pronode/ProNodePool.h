#pragma once
// Fixed-size slots for the tree's nodes and attributes: a project file makes
// millions of them, and taking each from the general heap dominated loading.
// Freed slots are kept for the next tree (the memory is not given back).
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
