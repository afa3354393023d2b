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
#include <vector>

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

class ProTreeArena;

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
        std::vector<void*>* blocks = nullptr; // notes each block taken, when set
    };

    // Slots come from the tree's arena (below), which notes its blocks.
    explicit ProArenaScope(ProTreeArena& tree) noexcept;

private:
    Bump m_mine;
    Bump* m_saved;
};

// What a parsed tree owns beside its slots: the chunks its texts lie in
// (the texts borrow their units uncounted, so parsing and freeing them costs
// no count) and the blocks its slots came from. Owned by the node parsed
// into. A text that is changed gets storage of its own, and so does a node or
// attribute taken out of the tree. A node taken out by takeChild (a reader
// that deletes what it read) keeps borrowing, and keeps the arena alive until
// it is deleted or joins another tree, so reading a tree apart copies no text.
// While nobody changed the tree, it is freed by giving its blocks back whole,
// without a walk.
class ProTreeArena {
public:
    ProTreeArena() = default;
    ~ProTreeArena(); // lets go of the text chunks
    ProTreeArena(const ProTreeArena&) = delete;
    ProTreeArena& operator=(const ProTreeArena&) = delete;

    // Room for `units` units and a NUL, valid while the arena lives.
    char16_t* allocateUnits(std::size_t units);
    void touch() noexcept { m_pristine = false; }
    // The tree's root holds one reference, and so does each subtree taken out of the
    // tree and kept (its texts stay borrowed); the last to go deletes the arena.
    void addRef() noexcept { ++m_refs; }
    void release() noexcept
    {
        if (--m_refs == 0)
            delete this;
    }
    // True while the tree is as parsed, so that dropping the blocks frees it all.
    bool canDropWhole() const noexcept { return m_pristine && !DZT_PRONODE_PLAIN_HEAP; }
    // Frees every slot block of the parse at once (the slots' objects need no destructor then).
    void dropBlocks() noexcept;

private:
    friend class ProArenaScope;
    std::vector<void*> m_blocks;
    std::vector<void*> m_chunks;
    char* m_textNext = nullptr;
    char* m_textEnd = nullptr;
    bool m_pristine = true;
    std::size_t m_refs = 1;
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
