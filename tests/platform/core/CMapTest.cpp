/*
 * Tests the hash map for lookup, walk order, positions and growth. The order of a walk is treated
 * as part of the contract: it follows from the hash, the table size and the order of insertion, so
 * the expected sequences are worked out from these. Stale positions must clear the outputs and end
 * the walk. The last test repeats random edits on a model made of bucket chains and demands the
 * same walk from both.
 */
#include "platform/core/CMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {
// K and V appear in no parameter type, so callers must name the template arguments. GetNextAssoc
// overwrites key and value and moves pos on, to null after the last entry.
template<class M, class K, class V> std::vector<K> walkKeys(const M& map)
{
    std::vector<K> out;
    K key;
    V value;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        map.GetNextAssoc(pos, key, value);
        out.push_back(key);
    }
    return out;
}
using IntMap = CMap<DWORD, DWORD, int, int>;
std::vector<DWORD> intKeys(const IntMap& m)
{
    return walkKeys<IntMap, DWORD, int>(m);
}
std::vector<CString> stringKeys(const CMapStringToString& m)
{
    return walkKeys<CMapStringToString, CString, CString>(m);
}
} // namespace

// The text hash is h = h * 33 + unit over UTF-16 units, wrapping at 32 bits.
struct HashRow {
    const char16_t* text;
    UINT hash;
};
static const HashRow hashRows[] = {
    { u"", 0 },
    { u"A", 65 },
    { u"AB", 2211 },
    { u"\u00e4", 228 },
    { u"Lade Projekt...", 0x4f8e6e7fu },
    { u"Fehler beim Lesen der Datei:", 0xccfdaee6u },
};

TEST(CMapTest, HashKeyOfTexts)
{
    for (const auto& row : hashRows) {
        SCOPED_TRACE(CString(row.text).toUtf8());
        EXPECT_EQ(HashKey(row.text), row.hash);
        EXPECT_EQ(HashKey(CString(row.text)), row.hash);
    }
    EXPECT_EQ(HashKey(static_cast<LPCTSTR>(nullptr)), 0u);
    // Integer keys are shifted right by four bits: 0x1234 becomes 0x123 and 15 becomes 0. Sixteen
    // neighbouring keys thus share a hash, and -1 shifts in zeros as an unsigned value would.
    EXPECT_EQ(HashKey(DWORD(0x1234)), 0x123u);
    EXPECT_EQ(HashKey(WORD(15)), 0u);
    // Integers are taken as 32 bits, as in the original process.
    EXPECT_EQ(HashKey(-1), 0x0FFFFFFFu);
}

TEST(CMapTest, LookupSetRemove)
{
    CMapStringToString m;
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_EQ(m.GetStartPosition(), nullptr);
    m.SetAt(u"Haus", u"house");
    m[u"Raum"] = u"room";
    m.SetAt(u"Haus", u"building");
    EXPECT_EQ(m.GetCount(), 2);
    CString v;
    EXPECT_TRUE(m.Lookup(u"Haus", v));
    EXPECT_EQ(v, u"building");
    v = u"untouched";
    // Keys are compared with case, and a failed lookup must leave the caller's variable as it was.
    EXPECT_FALSE(m.Lookup(u"haus", v));
    EXPECT_EQ(v, u"untouched");
    EXPECT_TRUE(m.Lookup(CString(u"Raum"), v));
    EXPECT_EQ(v, u"room");
    auto* pair = m.PLookup(u"Raum");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->key, u"Raum");
    // PLookup gives access to the stored pair, so this write changes the map itself, as the next
    // lookup shows.
    pair->value = u"chamber";
    EXPECT_EQ(m[u"Raum"], u"chamber");
    EXPECT_EQ(m.PLookup(u"none"), nullptr);
    EXPECT_TRUE(m.RemoveKey(u"Raum"));
    EXPECT_FALSE(m.RemoveKey(u"Raum"));
    EXPECT_EQ(m.GetCount(), 1);
    // operator[] enters an absent key with a default value.
    EXPECT_EQ(m[u"neu"], u"");
    EXPECT_EQ(m.GetCount(), 2);
    m.RemoveAll();
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_EQ(m.GetHashTableSize(), 17u);
}

// A walk goes bucket by bucket, the newest entry of a bucket first.
TEST(CMapTest, WalkFollowsBucketOrder)
{
    IntMap m;
    // 0..15 fall into bucket 0, 16..31 into bucket 1, 272 = 17 * 16 into bucket 0 again.
    for (DWORD k : { 16u, 0u, 5u, 272u })
        m[k] = 1;
    EXPECT_EQ(intKeys(m), (std::vector<DWORD> { 272, 5, 0, 16 }));

    // Text keys: "AB" 2211, "A" 65, "B" 66, "Z" 90, "BA" 2243.
    struct OrderRow {
        UINT buckets;
        std::vector<CString> order;
    };
    // With 17 buckets the keys land in AB 1, Z 5, A 14, B 15 and BA 16. With 113 they land in AB
    // 64, A 65, B 66, Z 90 and BA 96, which moves Z behind B.
    const OrderRow rows[] = {
        { 17, { u"AB", u"Z", u"A", u"B", u"BA" } },
        { 113, { u"AB", u"A", u"B", u"Z", u"BA" } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.buckets);
        CMapStringToString s;
        // The default size is left alone in the first row, so that row also proves that a new map
        // has 17 buckets.
        if (row.buckets != 17)
            s.InitHashTable(row.buckets);
        EXPECT_EQ(s.GetHashTableSize(), row.buckets);
        for (auto k : { u"A", u"B", u"Z", u"AB", u"BA" })
            s.SetAt(k, k);
        EXPECT_EQ(stringKeys(s), row.order);
    }
}

TEST(CMapTest, ResizingFilledTableKeepsEntries)
{
    CMapStringToString s;
    for (auto k : { u"A", u"B", u"Z", u"AB", u"BA" })
        s.SetAt(k, k);
    // The entries must be spread again over the new buckets. The walk then matches that of a map
    // which had 113 buckets from the start.
    s.InitHashTable(113);
    EXPECT_EQ(s.GetCount(), 5);
    EXPECT_EQ(stringKeys(s), (std::vector<CString> { u"AB", u"A", u"B", u"Z", u"BA" }));
    CString v;
    EXPECT_TRUE(s.Lookup(u"BA", v));
    // A size of 0 would leave no bucket to take the remainder by, so the call is ignored and the
    // table stays as it is.
    s.InitHashTable(0);
    EXPECT_EQ(s.GetHashTableSize(), 113u);
}

TEST(CMapTest, RemoveCurrentKeyWhileWalking)
{
    IntMap m;
    for (DWORD k = 0; k < 200; ++k)
        m[k * 7] = static_cast<int>(k);
    std::set<DWORD> seen;
    DWORD key;
    int value;
    for (POSITION pos = m.GetStartPosition(); pos;) {
        m.GetNextAssoc(pos, key, value);
        EXPECT_TRUE(seen.insert(key).second);
        if (value % 3 == 0)
            m.RemoveKey(key);
    }
    EXPECT_EQ(seen.size(), 200u);
    // Of the values 0 to 199, the multiples of 3 from 0 to 198 are removed, which makes 67.
    EXPECT_EQ(m.GetCount(), 200 - 67);
    for (DWORD k = 0; k < 200; ++k) {
        int v = -1;
        EXPECT_EQ(m.Lookup(k * 7, v) != FALSE, k % 3 != 0);
    }
}

TEST(CMapTest, StalePositionsAnswerNone)
{
    CMapStringToPtr m, other;
    int x = 0;
    m.SetAt(u"a", &x);
    m.SetAt(u"b", &x);
    other.SetAt(u"a", &x);
    POSITION removed = m.GetStartPosition();
    CString k;
    void* v = &x;
    {
        POSITION p = removed;
        m.GetNextAssoc(p, k, v);
        // The key read through the copy p is removed and entered again, so the map once more holds
        // the same key while the position in removed belongs to the old entry.
        m.RemoveKey(k);
        m.SetAt(k, &x); // may reuse the slot
    }
    const POSITION stale[] = { removed, other.GetStartPosition(), reinterpret_cast<POSITION>(std::uintptr_t(42)) };
    for (POSITION s : stale) {
        POSITION p = s;
        // The old values show that a stale position resets both outputs instead of leaving them
        // untouched.
        k = u"old";
        v = &x;
        m.GetNextAssoc(p, k, v);
        EXPECT_EQ(p, nullptr);
        EXPECT_EQ(k, u"");
        EXPECT_EQ(v, nullptr);
    }
    EXPECT_EQ(m.GetCount(), 2);
}

TEST(CMapTest, ManyKeysInSmallTable)
{
    // MFC never grows the table; lookups must still find every key after heavy churn.
    CMap<int, int, int, int> m;
    for (int i = 0; i < 5000; ++i)
        m[i] = i * 2;
    for (int i = 0; i < 5000; i += 2)
        m.RemoveKey(i);
    for (int i = 5000; i < 6000; ++i)
        m[i] = i * 2;
    // Of the first 5000 keys the 2500 even ones are removed, and 1000 are added after that.
    EXPECT_EQ(m.GetCount(), 3500);
    EXPECT_EQ(m.GetHashTableSize(), 17u);
    for (int i = 0; i < 6000; ++i) {
        int v = -1;
        bool expected = i >= 5000 || i % 2 == 1;
        ASSERT_EQ(m.Lookup(i, v) != FALSE, expected) << i;
        if (expected) {
            EXPECT_EQ(v, i * 2);
        }
    }
    // The walk visits each entry once.
    std::vector<int> keys;
    int k, v;
    for (POSITION pos = m.GetStartPosition(); pos;) {
        m.GetNextAssoc(pos, k, v);
        keys.push_back(k);
    }
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys.size(), 3500u);
    // Equal keys are neighbours after sorting, so finding no such pair means that no entry was
    // visited twice.
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
}

TEST(CMapTest, PairWalk)
{
    CMapWordToPtr m;
    m[WORD(1)] = nullptr;
    // Key 1 hashes to 0 and key 40 to 2, so the pair walk has to step over an empty bucket to
    // reach the second entry.
    m[WORD(40)] = nullptr;
    int n = 0;
    for (auto* p = m.PGetFirstAssoc(); p; p = m.PGetNextAssoc(p))
        ++n;
    EXPECT_EQ(n, 2);
}

namespace {
struct CMapTestItem {
    int id;
};
} // namespace

TEST(CTypedPtrMapTest, TypedKeysAndValues)
{
    CMapTestItem a { 1 }, b { 2 };
    CTypedPtrMap<CMapStringToPtr, CString, CMapTestItem*> byName;
    byName.SetAt(u"a", &a);
    byName[u"b"] = &b;
    CMapTestItem* found = nullptr;
    ASSERT_TRUE(byName.Lookup(u"b", found));
    EXPECT_EQ(found->id, 2);
    CString key;
    CMapTestItem* item = nullptr;
    POSITION pos = byName.GetStartPosition();
    byName.GetNextAssoc(pos, key, item);
    EXPECT_NE(item, nullptr);

    CTypedPtrMap<CMapPtrToPtr, CMapTestItem*, CMapTestItem*> partner;
    partner.SetAt(&a, &b);
    ASSERT_TRUE(partner.Lookup(&a, found));
    EXPECT_EQ(found, &b);
    // The map holds one direction only: storing a with partner b enters nothing under b.
    EXPECT_FALSE(partner.Lookup(&b, found));
}

TEST(CMapTest, ValueReferencesStayValidWhileMapGrows)
{
    CMap<int, int, CString, LPCTSTR> m;
    // Held while about 2000 entries are added, so entries must not move when storage grows.
    CString& first = m[1];
    first = u"eins";
    for (int i = 2; i < 2000; ++i)
        m[i] = u"mehr";
    EXPECT_EQ(first, u"eins");
    // A value of the map itself may be stored under another key.
    m.SetAt(5000, m[1]);
    EXPECT_EQ(m[5000], u"eins");
}

// Random churn against a plain model of MFC's table: buckets of chains, new entries at the head.
TEST(CMapTest, ChurnMatchesBucketModel)
{
    // A single bucket puts all keys into one chain, which strains removal from the middle of a
    // chain most.
    for (UINT buckets : { 1u, 17u, 113u }) {
        SCOPED_TRACE(buckets);
        CMap<int, int, int, int> m;
        m.InitHashTable(buckets);
        std::vector<std::vector<std::pair<int, int>>> model(buckets);
        // Uses the map's own hash function, so this test checks chain handling and order, not the
        // hash values.
        auto bucketOf = [&](int k) { return HashKey(k) % buckets; };
        unsigned seed = 12345;
        auto next = [&] {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) & 0x7FFF;
        };
        for (int step = 0; step < 20000; ++step) {
            int key = static_cast<int>(next() % 600);
            auto& chain = model[bucketOf(key)];
            auto it = std::find_if(chain.begin(), chain.end(), [&](auto& e) { return e.first == key; });
            if (next() % 3 == 0) {
                EXPECT_EQ(m.RemoveKey(key) != FALSE, it != chain.end());
                if (it != chain.end())
                    chain.erase(it);
            } else {
                m[key] = step;
                if (it != chain.end())
                    it->second = step;
                else
                    chain.insert(chain.begin(), { key, step });
            }
        }
        std::vector<std::pair<int, int>> expected;
        for (const auto& chain : model)
            expected.insert(expected.end(), chain.begin(), chain.end());
        std::vector<std::pair<int, int>> walked;
        int k, v;
        for (POSITION pos = m.GetStartPosition(); pos;) {
            m.GetNextAssoc(pos, k, v);
            walked.emplace_back(k, v);
        }
        EXPECT_EQ(walked, expected);
        EXPECT_EQ(m.GetCount(), static_cast<INT_PTR>(expected.size()));
        for (const auto& [key, value] : expected) {
            int found = -1;
            ASSERT_TRUE(m.Lookup(key, found));
            EXPECT_EQ(found, value);
        }
    }
}
