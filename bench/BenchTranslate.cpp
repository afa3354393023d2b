// Key-text translation against a dictionary of 20,000 entries: 100,000
// lookups per iteration through translateTextW, side by side with a plain
// std::unordered_map lookup of the same keys.

#include "base/locale/CTranslationDictionary.h"
#include "base/locale/Translate.h"
#include "base/locale/TranslationState.h"
#include "platform/core/Utf.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kEntries = 20000;
constexpr int kLookups = 100000;

// The same pairs in two shapes: entries feeds the plain map, and texte holds them as the bytes
// that loadTexte takes.
struct Data {
    std::vector<std::pair<std::u16string, std::u16string>> entries;
    std::vector<std::u16string> keys; // 9 of 10 in the dictionary, some with a context
    std::string texte;
};

// Built once and shared by the benchmarks here. The fixed seed gives the same sequence of keys on
// each run with the same standard library, so results stay comparable.
const Data& data()
{
    static const Data d = [] {
        Data d;
        std::mt19937 rng(42);
        for (int i = 0; i < kEntries; ++i) {
            // The number makes each key unique, while the two conditions vary prefix and length: 0
            // gives "@Kontext@Schlüsseltext Nummer 0", and 1 gives "Schlüsseltext Nummer 1 der
            // Heizlastberechnung".
            std::u16string key = dzt::fromUtf8((i % 5 == 0 ? "@Kontext@" : "") + std::string("Schlüsseltext Nummer ")
                + std::to_string(i) + (i % 3 ? " der Heizlastberechnung" : ""));
            d.entries.emplace_back(key, dzt::fromUtf8("Key text number " + std::to_string(i)));
        }
        std::uniform_int_distribution<int> pick(0, kEntries - 1);
        for (int i = 0; i < kLookups; ++i) {
            // Lookups 9, 19, 29 and so on miss, 10,000 of the 100,000 in all. The others are drawn
            // at random, so a key can occur more than once.
            if (i % 10 == 9)
                d.keys.push_back(dzt::fromUtf8("Nicht übersetzt " + std::to_string(i)));
            else
                d.keys.push_back(d.entries[pick(rng)].first);
        }
        // The block starts with the UTF-16 little-endian mark; put then writes each unit low byte
        // first, so ü (U+00FC) becomes FC 00.
        d.texte = "\xFF\xFE";
        auto put = [&](const std::u16string& s) {
            for (char16_t c : s) {
                d.texte += char(c & 0xFF);
                d.texte += char(c >> 8);
            }
            // The terminator is built by count, because appending a literal of zero bytes would
            // stop at the first one and add nothing.
            d.texte += std::string(2, '\0');
        };
        // Key and text alternate, each with its own terminator, so the order of the two calls
        // carries the pairing.
        for (const auto& [k, v] : d.entries) {
            put(k);
            put(v);
        }
        d.texte += std::string(4, '\0');
        return d;
    }();
    return d;
}

void BM_TranslateTextW(benchmark::State& state)
{
    const Data& d = data();
    // This is the dictionary of the shared translation state, so whatever it held is dropped
    // first, and the bench entries stay in it after the benchmark.
    auto& dictionary = translationState().ensureDictionary();
    dictionary.clear();
    dictionary.loadTexte(d.texte, 1252, "bench");
    for (auto _ : state) {
        std::size_t total = 0;
        for (const auto& key : d.keys)
            total += translateTextW(key.c_str())[0];
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_TranslateTextW)->Unit(benchmark::kMillisecond);

// The same keys looked up in a std::unordered_map; the hit is copied into one
// result string, as the translation does.
void BM_PlainUnorderedMap(benchmark::State& state)
{
    const Data& d = data();
    // The map is filled before the timed loop, so its time covers lookups and the copy of each
    // hit.
    std::unordered_map<std::u16string, std::u16string> map(d.entries.begin(), d.entries.end());
    std::u16string result;
    for (auto _ : state) {
        std::size_t total = 0;
        for (const auto& key : d.keys) {
            auto it = map.find(key);
            if (it != map.end()) {
                result = it->second;
                total += result[0];
            } else {
                // A miss still reads one unit of the key, so both branches feed the total and the
                // compiler can't drop the lookup.
                total += key[0];
            }
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_PlainUnorderedMap)->Unit(benchmark::kMillisecond);

// Filling the dictionary from a "TEXTE" resource of 20,000 pairs.
void BM_LoadTexte(benchmark::State& state)
{
    const Data& d = data();
    // A local dictionary keeps the repeated filling away from the shared one that
    // BM_TranslateTextW uses.
    CTranslationDictionary dictionary;
    for (auto _ : state) {
        // Clearing is timed too: from the second iteration on it throws away the entries of the
        // pass before.
        dictionary.clear();
        benchmark::DoNotOptimize(dictionary.loadTexte(d.texte, 1252, "bench"));
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_LoadTexte)->Unit(benchmark::kMillisecond);

} // namespace
