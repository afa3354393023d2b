#pragma once
// MFC's POSITION and the slot table behind list and map positions.
//
// A position is never a node address: it encodes a slot index and the stamp
// the node got when it was made. Stamps come from one process-wide counter, so
// a position of a removed node, of a cleared collection or of another
// collection does not match and answers "none" instead of reaching freed or
// foreign memory.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

struct __POSITION { };
using POSITION = __POSITION*;

static_assert(sizeof(POSITION) >= 8, "positions carry a 32-bit slot and a 32-bit stamp");

namespace dzt::detail {

constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

// The next node stamp of the process; never 0.
std::uint32_t newPositionStamp();

// Owns nodes of type T in blocks that never move, so references to an element
// stay valid until that element is removed.
template<class T> class SlotTable {
public:
    explicit SlotTable(std::ptrdiff_t blockSize)
    {
        while ((std::ptrdiff_t(1) << m_shift) < blockSize && m_shift < 12)
            ++m_shift;
    }
    ~SlotTable() { clear(); }
    SlotTable(const SlotTable&) = delete;
    SlotTable& operator=(const SlotTable&) = delete;

    template<class... A> std::uint32_t create(A&&... args)
    {
        std::uint32_t i = m_free;
        if (i == kNoSlot) {
            if ((m_used >> m_shift) == m_chunks.size())
                m_chunks.push_back(std::make_unique<Slot[]>(std::size_t(1) << m_shift));
            i = m_used;
            Slot& s = slot(i);
            ::new (static_cast<void*>(s.storage)) T(std::forward<A>(args)...);
            ++m_used;
            s.stamp = newPositionStamp();
            return i;
        }
        Slot& s = slot(i);
        ::new (static_cast<void*>(s.storage)) T(std::forward<A>(args)...);
        m_free = s.nextFree;
        s.stamp = newPositionStamp();
        return i;
    }

    void destroy(std::uint32_t i)
    {
        Slot& s = slot(i);
        s.stamp = 0;
        item(s)->~T();
        s.nextFree = m_free;
        m_free = i;
    }

    // Destroys every node and frees the blocks.
    void clear()
    {
        for (std::uint32_t i = 0; i < m_used; ++i) {
            Slot& s = slot(i);
            if (s.stamp != 0)
                item(s)->~T();
        }
        m_chunks.clear();
        m_used = 0;
        m_free = kNoSlot;
    }

    T& operator[](std::uint32_t i) { return *item(slot(i)); }
    const T& operator[](std::uint32_t i) const { return *item(slot(i)); }

    POSITION position(std::uint32_t i) const
    {
        if (i == kNoSlot)
            return nullptr;
        auto raw = (std::uintptr_t(slot(i).stamp) << 32) | (std::uintptr_t(i) + 1);
        return reinterpret_cast<POSITION>(raw);
    }

    // The slot a position names, or kNoSlot when it is null, stale or foreign.
    std::uint32_t find(POSITION pos) const
    {
        auto raw = reinterpret_cast<std::uintptr_t>(pos);
        auto low = static_cast<std::uint32_t>(raw & 0xFFFFFFFFu);
        auto stamp = static_cast<std::uint32_t>(raw >> 32);
        if (low == 0 || stamp == 0 || low > m_used)
            return kNoSlot;
        std::uint32_t i = low - 1;
        return slot(i).stamp == stamp ? i : kNoSlot;
    }

private:
    struct Slot {
        std::uint32_t stamp; // 0 while free
        std::uint32_t nextFree;
        alignas(T) unsigned char storage[sizeof(T)];
    };

    Slot& slot(std::uint32_t i) { return m_chunks[i >> m_shift][i & ((1u << m_shift) - 1)]; }
    const Slot& slot(std::uint32_t i) const { return m_chunks[i >> m_shift][i & ((1u << m_shift) - 1)]; }
    static T* item(Slot& s) { return std::launder(reinterpret_cast<T*>(s.storage)); }
    static const T* item(const Slot& s) { return std::launder(reinterpret_cast<const T*>(s.storage)); }

    std::vector<std::unique_ptr<Slot[]>> m_chunks;
    std::uint32_t m_shift = 2;
    std::uint32_t m_used = 0;
    std::uint32_t m_free = kNoSlot;
};

} // namespace dzt::detail
