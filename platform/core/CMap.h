#pragma once
// MFC's hash map and the named maps built on it.
//
// Walks run in MFC's order: bucket by bucket (HashKey(key) % GetHashTableSize()),
// the newest entry of a bucket first, with MFC's HashKey and its default table
// of 17 buckets, so a walk visits entries in the order the original program saw.
// Lookups do not walk the bucket chains: a separate open-addressed index over a
// stronger hash keeps them O(1) however small the table is, and allocates nothing.
// Positions are checked handles (see Position.h).

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/Position.h"

#include <type_traits>
#include <vector>

namespace dzt::detail {
template<class K>
constexpr bool isCharPointer
    = std::is_pointer_v<
          K> && (std::is_same_v<std::remove_cv_t<std::remove_pointer_t<K>>, char> || std::is_same_v<std::remove_cv_t<std::remove_pointer_t<K>>, char16_t>);
template<class K>
concept ScalarKey = (std::is_integral_v<K> || std::is_enum_v<K> || std::is_pointer_v<K>)&&!isCharPointer<K>;
} // namespace dzt::detail

// MFC's hash of integer and pointer keys. Integers are taken as 32 bits, as in the
// original 32-bit process, so an integer key falls into the same bucket there and here.
template<dzt::detail::ScalarKey ARG_KEY> inline UINT HashKey(ARG_KEY key)
{
    if constexpr (std::is_pointer_v<ARG_KEY>)
        return static_cast<UINT>(reinterpret_cast<std::uintptr_t>(key) >> 4);
    else
        return static_cast<UINT>(static_cast<std::uint32_t>(key) >> 4);
}
// MFC's hash of text keys: h = h * 33 + unit over the units; 0 for null.
inline UINT HashKey(LPCTSTR key)
{
    UINT h = 0;
    if (key) {
        while (*key)
            h = (h << 5) + h + static_cast<UINT>(*key++);
    }
    return h;
}
inline UINT HashKey(LPTSTR key)
{
    return HashKey(static_cast<LPCTSTR>(key));
}
// 8-bit text: units are signed, as MSVC's char.
inline UINT HashKey(LPCSTR key)
{
    UINT h = 0;
    if (key) {
        while (*key)
            h = (h << 5) + h + static_cast<UINT>(static_cast<signed char>(*key++));
    }
    return h;
}
inline UINT HashKey(LPSTR key)
{
    return HashKey(static_cast<LPCSTR>(key));
}
template<class C> inline UINT HashKey(const CStringT<C>& key)
{
    return HashKey(key.GetString());
}

namespace dzt::detail {
inline std::uint32_t mixHash(std::uint64_t x)
{
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return static_cast<std::uint32_t>(x);
}
// The index's hash: the full key for scalars (MFC's drops the low four bits), else MFC's mixed.
template<class K> std::uint32_t indexHash(const K& key, UINT mfcHash)
{
    if constexpr (std::is_pointer_v<K> && !isCharPointer<K>)
        return mixHash(reinterpret_cast<std::uintptr_t>(key));
    else if constexpr (std::is_integral_v<K> || std::is_enum_v<K>)
        return mixHash(static_cast<std::uint64_t>(key));
    else
        return mixHash(mfcHash);
}
} // namespace dzt::detail

template<class KEY, class ARG_KEY, class VALUE, class ARG_VALUE> class CMap : public CObject {
public:
    using BaseArgKey = ARG_KEY;
    using BaseArgValue = ARG_VALUE;

    struct CPair {
        const KEY key;
        VALUE value;
    };

    explicit CMap(INT_PTR nBlockSize = 10)
        : m_nodes(nBlockSize)
    {
    }
    ~CMap() override = default;

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // False (rValue untouched) when the key is absent.
    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        std::uint32_t i = find(key, HashKey(key));
        if (i == kNone)
            return FALSE;
        rValue = m_nodes[i].value;
        return TRUE;
    }
    // The entry, or nullptr when the key is absent.
    const CPair* PLookup(ARG_KEY key) const
    {
        std::uint32_t i = find(key, HashKey(key));
        return i == kNone ? nullptr : &m_nodes[i];
    }
    CPair* PLookup(ARG_KEY key)
    {
        std::uint32_t i = find(key, HashKey(key));
        return i == kNone ? nullptr : &m_nodes[i];
    }
    // The value of the key, entered with a default value when absent.
    VALUE& operator[](ARG_KEY key) { return m_nodes[findOrAdd(key)].value; }
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    // False when the key is absent.
    BOOL RemoveKey(ARG_KEY key)
    {
        std::uint32_t i = find(key, HashKey(key));
        if (i == kNone)
            return FALSE;
        remove(i);
        return TRUE;
    }
    // Keeps the hash-table size.
    void RemoveAll()
    {
        m_nodes.clear();
        m_buckets.clear();
        m_index.clear();
        m_nCount = 0;
        m_nTombs = 0;
    }

    // nullptr for an empty map.
    POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : m_nodes.position(firstFrom(0)); }
    // The entry at the position, which moves to the next entry (nullptr after the last). A stale or
    // foreign position becomes nullptr and default key and value are answered.
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
    {
        std::uint32_t i = m_nodes.find(rNextPosition);
        if (i == kNone) {
            rNextPosition = nullptr;
            rKey = KEY();
            rValue = VALUE();
            return;
        }
        const Assoc& a = m_nodes[i];
        rNextPosition = m_nodes.position(next(i));
        rKey = a.key;
        rValue = a.value;
    }
    // The first entry of a walk, or nullptr.
    const CPair* PGetFirstAssoc() const { return m_nCount == 0 ? nullptr : &m_nodes[firstFrom(0)]; }
    CPair* PGetFirstAssoc() { return m_nCount == 0 ? nullptr : &m_nodes[firstFrom(0)]; }
    // The entry after pAssoc in a walk, or nullptr; pAssoc must be an entry of this map.
    const CPair* PGetNextAssoc(const CPair* pAssoc) const
    {
        if (!pAssoc)
            return nullptr;
        ARG_KEY key = pAssoc->key;
        std::uint32_t i = find(key, HashKey(key));
        if (i == kNone || &m_nodes[i] != pAssoc)
            return nullptr;
        std::uint32_t n = next(i);
        return n == kNone ? nullptr : &m_nodes[n];
    }
    CPair* PGetNextAssoc(const CPair* pAssoc)
    {
        return const_cast<CPair*>(static_cast<const CMap*>(this)->PGetNextAssoc(pAssoc));
    }

    UINT GetHashTableSize() const { return m_nHashTableSize; }
    // Sets the number of buckets (0 is ignored). Entries already in the map are kept and
    // re-bucketed.
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE)
    {
        if (hashSize == 0)
            return;
        if (m_nCount == 0) {
            m_nHashTableSize = hashSize;
            m_buckets.clear();
            if (bAllocNow)
                m_buckets.assign(hashSize, kNone);
            return;
        }
        std::vector<std::uint32_t> order;
        order.reserve(static_cast<std::size_t>(m_nCount));
        for (std::uint32_t i = firstFrom(0); i != kNone; i = next(i))
            order.push_back(i);
        m_nHashTableSize = hashSize;
        m_buckets.assign(hashSize, kNone);
        // Head insertion reverses, so going backwards keeps the old relative order.
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            linkBucket(*it);
    }

private:
    static constexpr std::uint32_t kNone = dzt::detail::kNoSlot;
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    static constexpr std::uint32_t kTomb = 0xFFFFFFFEu;
    using ArgKeyType = std::remove_cvref_t<ARG_KEY>;

    struct Assoc : CPair {
        template<class K>
        Assoc(K&& k, UINT h, std::uint32_t s)
            : CPair { KEY(std::forward<K>(k)), VALUE() }
            , hash(h)
            , strong(s)
        {
        }
        UINT hash;
        std::uint32_t strong;
        std::uint32_t prev = dzt::detail::kNoSlot;
        std::uint32_t next = dzt::detail::kNoSlot;
    };

    std::uint32_t find(ARG_KEY key, UINT h) const
    {
        if (m_index.empty())
            return kNone;
        std::uint32_t s = dzt::detail::indexHash<ArgKeyType>(key, h);
        std::size_t mask = m_index.size() - 1;
        for (std::size_t p = s & mask;; p = (p + 1) & mask) {
            std::uint32_t e = m_index[p];
            if (e == kEmpty)
                return kNone;
            if (e != kTomb) {
                const Assoc& a = m_nodes[e];
                if (a.strong == s && a.key == key)
                    return e;
            }
        }
    }

    std::uint32_t findOrAdd(ARG_KEY key)
    {
        UINT h = HashKey(key);
        std::uint32_t i = find(key, h);
        if (i != kNone)
            return i;
        std::uint32_t s = dzt::detail::indexHash<ArgKeyType>(key, h);
        // Everything that may fail to allocate comes before the node, so a failure leaves the map as it was.
        reserveIndex();
        if (m_buckets.empty())
            m_buckets.assign(m_nHashTableSize, kNone);
        i = m_nodes.create(key, h, s);
        linkBucket(i);
        placeInIndex(i, s);
        ++m_nCount;
        return i;
    }

    void remove(std::uint32_t i)
    {
        Assoc& a = m_nodes[i];
        std::size_t mask = m_index.size() - 1;
        for (std::size_t p = a.strong & mask;; p = (p + 1) & mask) {
            if (m_index[p] == i) {
                m_index[p] = kTomb;
                ++m_nTombs;
                break;
            }
        }
        if (a.prev == kNone)
            m_buckets[a.hash % m_nHashTableSize] = a.next;
        else
            m_nodes[a.prev].next = a.next;
        if (a.next != kNone)
            m_nodes[a.next].prev = a.prev;
        m_nodes.destroy(i);
        --m_nCount;
    }

    void linkBucket(std::uint32_t i)
    {
        Assoc& a = m_nodes[i];
        std::uint32_t& head = m_buckets[a.hash % m_nHashTableSize];
        a.prev = kNone;
        a.next = head;
        if (head != kNone)
            m_nodes[head].prev = i;
        head = i;
    }

    // Keeps the index at most three quarters full, tombstones counted.
    void reserveIndex()
    {
        std::size_t cap = m_index.size();
        std::size_t used = static_cast<std::size_t>(m_nCount) + m_nTombs + 1;
        if (used * 4 <= cap * 3)
            return;
        std::size_t want = 16;
        while (want < (static_cast<std::size_t>(m_nCount) + 1) * 2)
            want <<= 1;
        std::vector<std::uint32_t> old(want, kEmpty);
        old.swap(m_index);
        m_nTombs = 0;
        for (std::uint32_t e : old) {
            if (e != kEmpty && e != kTomb)
                placeInIndex(e, m_nodes[e].strong);
        }
    }

    void placeInIndex(std::uint32_t i, std::uint32_t s)
    {
        std::size_t mask = m_index.size() - 1;
        for (std::size_t p = s & mask;; p = (p + 1) & mask) {
            if (m_index[p] == kEmpty || m_index[p] == kTomb) {
                if (m_index[p] == kTomb)
                    --m_nTombs;
                m_index[p] = i;
                return;
            }
        }
    }

    std::uint32_t firstFrom(std::size_t bucket) const
    {
        for (std::size_t b = bucket; b < m_buckets.size(); ++b) {
            if (m_buckets[b] != kNone)
                return m_buckets[b];
        }
        return kNone;
    }
    std::uint32_t next(std::uint32_t i) const
    {
        const Assoc& a = m_nodes[i];
        return a.next != kNone ? a.next : firstFrom(static_cast<std::size_t>(a.hash % m_nHashTableSize) + 1);
    }

    dzt::detail::SlotTable<Assoc> m_nodes;
    std::vector<std::uint32_t> m_buckets; // head of each bucket's chain; made on first use
    std::vector<std::uint32_t> m_index; // open-addressed, power-of-two size
    UINT m_nHashTableSize = 17;
    INT_PTR m_nCount = 0;
    std::size_t m_nTombs = 0;
};

class CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*> {
public:
    using CMap::CMap;
    ~CMapStringToPtr() override;
};

class CMapStringToOb : public CMap<CString, LPCTSTR, CObject*, CObject*> {
public:
    using CMap::CMap;
    ~CMapStringToOb() override;
};

class CMapStringToString : public CMap<CString, LPCTSTR, CString, LPCTSTR> {
public:
    using CMap::CMap;
    ~CMapStringToString() override;
};

class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
public:
    using CMap::CMap;
    ~CMapPtrToPtr() override;
};

class CMapPtrToWord : public CMap<void*, void*, WORD, WORD> {
public:
    using CMap::CMap;
    ~CMapPtrToWord() override;
};

class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
public:
    using CMap::CMap;
    ~CMapWordToPtr() override;
};

class CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*> {
public:
    using CMap::CMap;
    ~CMapWordToOb() override;
};

// A map of typed keys and pointer values over one of the named maps: it keeps KEY and VALUE
// themselves and takes keys as BASE_CLASS does, so it walks in the same order.
template<class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public CMap<KEY, typename BASE_CLASS::BaseArgKey, VALUE, VALUE> {
public:
    using BaseClass = BASE_CLASS;
    using CMap<KEY, typename BASE_CLASS::BaseArgKey, VALUE, VALUE>::CMap;
};
