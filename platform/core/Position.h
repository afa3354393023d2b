#pragma once
// MFC's POSITION and the slot table behind list and map positions.
//
// A position is never a node address: it encodes a slot index and the stamp
// the node got when it was made. Stamps come from one process-wide counter, so
// a position of a removed node, of a cleared collection or of another
// collection does not match and answers "none" instead of reaching freed or
// foreign memory.

#include <bit>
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

// Owns nodes of type T in blocks that never move (so references to an element
// stay valid until that element is removed). Blocks double in size, starting
// at four nodes, so a short list costs little. Stamps live in one array of
// their own, so checking a position reads one word.
template<class T> class SlotTable {
public:
    // The block size is MFC's hint; blocks here grow by doubling instead.
    explicit SlotTable(std::ptrdiff_t /*blockSize*/) { }
    ~SlotTable() { clear(); }
    SlotTable(const SlotTable&) = delete;
    SlotTable& operator=(const SlotTable&) = delete;

    template<class... A> std::uint32_t create(A&&... args)
    {
        std::uint32_t i;
        if (!m_free.empty()) {
            i = m_free.back();
            ::new (static_cast<void*>(storage(i))) T(std::forward<A>(args)...);
            m_free.pop_back();
        } else {
            i = static_cast<std::uint32_t>(m_stamps.size());
            if (chunkOf(i) == m_chunks.size())
                m_chunks.push_back(std::make_unique<Storage[]>(std::size_t(kFirst) << m_chunks.size()));
            reserveOneMore(m_stamps);
            ::new (static_cast<void*>(storage(i))) T(std::forward<A>(args)...);
            m_stamps.push_back(0);
        }
        m_stamps[i] = newPositionStamp();
        return i;
    }

    void destroy(std::uint32_t i)
    {
        reserveOneMore(m_free);
        m_stamps[i] = 0;
        (*this)[i].~T();
        m_free.push_back(i);
    }

    // Room for one more element before the node is built, so push_back cannot throw
    // after construction; capacity doubles, keeping appends amortised constant.
    template<class V> static void reserveOneMore(V& v)
    {
        if (v.size() == v.capacity())
            v.reserve(v.capacity() < 8 ? 8 : v.capacity() * 2);
    }

    // Destroys every node and frees the blocks.
    void clear()
    {
        for (std::uint32_t i = 0; i < m_stamps.size(); ++i) {
            if (m_stamps[i] != 0)
                (*this)[i].~T();
        }
        m_chunks.clear();
        m_stamps.clear();
        m_free.clear();
    }

    T& operator[](std::uint32_t i) { return *std::launder(reinterpret_cast<T*>(storage(i))); }
    const T& operator[](std::uint32_t i) const
    {
        return *std::launder(reinterpret_cast<const T*>(const_cast<SlotTable*>(this)->storage(i)));
    }

    POSITION position(std::uint32_t i) const
    {
        if (i == kNoSlot)
            return nullptr;
        auto raw = (std::uintptr_t(m_stamps[i]) << 32) | (std::uintptr_t(i) + 1);
        return reinterpret_cast<POSITION>(raw);
    }

    // The slot a position names, or kNoSlot when it is null, stale or foreign.
    std::uint32_t find(POSITION pos) const
    {
        auto raw = reinterpret_cast<std::uintptr_t>(pos);
        auto low = static_cast<std::uint32_t>(raw & 0xFFFFFFFFu);
        auto stamp = static_cast<std::uint32_t>(raw >> 32);
        if (low == 0 || stamp == 0 || low > m_stamps.size())
            return kNoSlot;
        return m_stamps[low - 1] == stamp ? low - 1 : kNoSlot;
    }

private:
    static constexpr std::uint32_t kFirstShift = 2;
    static constexpr std::uint32_t kFirst = 1u << kFirstShift;
    struct Storage {
        alignas(T) unsigned char bytes[sizeof(T)];
    };

    // Block c holds the slots [kFirst * (2^c - 1), kFirst * (2^(c+1) - 1)).
    static std::size_t chunkOf(std::uint32_t i) { return std::bit_width(std::uint64_t(i) + kFirst) - 1 - kFirstShift; }
    unsigned char* storage(std::uint32_t i)
    {
        std::uint64_t j = std::uint64_t(i) + kFirst;
        unsigned b = std::bit_width(j) - 1;
        return m_chunks[b - kFirstShift][j - (std::uint64_t(1) << b)].bytes;
    }

    std::vector<std::unique_ptr<Storage[]>> m_chunks;
    std::vector<std::uint32_t> m_stamps; // per slot; 0 while free
    std::vector<std::uint32_t> m_free;
};

} // namespace dzt::detail
