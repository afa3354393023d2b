// Lookups in the MFC maps with the table sizes the library uses, and list walks.
#include "platform/core/CList.h"
#include "platform/core/CMap.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The keys differ only in their trailing digits, so comparing two different keys has to run
// through the whole common prefix first.
std::vector<CString> keyTexts(int n)
{
    std::vector<CString> keys;
    keys.reserve(n);
    for (int i = 0; i < n; ++i) {
        CString k;
        k.Format(u"Schlüsseltext Nummer %d", i);
        keys.push_back(k);
    }
    return keys;
}

// The translation dictionary: text keys, 113 buckets.
void BM_MapStringLookup(benchmark::State& state)
{
    auto keys = keyTexts(static_cast<int>(state.range(0)));
    CMapStringToString map;
    // With 5000 keys the 113 buckets hold about 44 entries each on average (5000 / 113); with 100
    // keys, less than one.
    map.InitHashTable(113);
    for (const auto& k : keys)
        map.SetAt(k, k);
    CString value;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.Lookup(keys[i], value));
        // Wrapping by comparison keeps a division out of the timed loop, and every key looked up
        // is present.
        if (++i == keys.size())
            i = 0;
    }
}
BENCHMARK(BM_MapStringLookup)->Arg(100)->Arg(5000);

// The element id map: integer keys in the default 17 buckets.
void BM_MapIdLookup(benchmark::State& state)
{
    CMap<DWORD, DWORD, void*, void*> map;
    auto n = static_cast<DWORD>(state.range(0));
    // The ids run from 2 to n + 1, and the timed loop wraps at the same bound, so every lookup
    // hits. With 50000 ids, 17 buckets average about 2941 entries.
    for (DWORD id = 2; id < n + 2; ++id)
        map[id] = nullptr;
    void* value = nullptr;
    DWORD id = 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.Lookup(id, value));
        if (++id == n + 2)
            id = 2;
    }
}
BENCHMARK(BM_MapIdLookup)->Arg(100)->Arg(50000);

void BM_MapWalk(benchmark::State& state)
{
    CMap<DWORD, DWORD, void*, void*> map;
    for (DWORD id = 2; id < 10002; ++id)
        map[id] = nullptr;
    for (auto _ : state) {
        // One iteration is a full walk over 10,000 entries; GetNextAssoc moves pos on and sets it
        // to null after the last one, which ends the loop.
        DWORD k = 0;
        void* v = nullptr;
        for (POSITION pos = map.GetStartPosition(); pos;)
            map.GetNextAssoc(pos, k, v);
        benchmark::DoNotOptimize(k);
    }
}
BENCHMARK(BM_MapWalk);

void BM_ListWalk(benchmark::State& state)
{
    CList<int, int> list;
    for (int i = 0; i < 10000; ++i)
        list.AddTail(i);
    for (auto _ : state) {
        // Using the sum (0 to 9999 gives 49,995,000) keeps the compiler from dropping the walk.
        long sum = 0;
        for (POSITION pos = list.GetHeadPosition(); pos;)
            sum += list.GetNext(pos);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ListWalk);

void BM_ListAddRemove(benchmark::State& state)
{
    CPtrList list;
    for (auto _ : state) {
        // The list is drained again below, so each iteration starts empty and costs 1000 additions
        // and 1000 removals.
        for (int i = 0; i < 1000; ++i)
            list.AddTail(nullptr);
        while (!list.IsEmpty())
            list.RemoveHead();
    }
}
BENCHMARK(BM_ListAddRemove);

} // namespace
