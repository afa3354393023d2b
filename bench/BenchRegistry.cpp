// Many values in one registry key: setting and querying them through the Win32
// functions (in memory), and reading and writing the hive text that holds them.
// Each case runs with 1,000 and 100,000 values; the "ratio" cases time both
// sizes and report how much longer the larger takes (a store linear in the
// values gives about 100).

#include "platform/registry/Registry.h"
#include "platform/registry/RegistryFile.h"
#include "platform/registry/RegistryStore.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

constexpr int kSmall = 1000;
constexpr int kLarge = 100000;

std::u16string valueName(int i)
{
    std::u16string name = u"Value";
    for (char c : std::to_string(i))
        name += static_cast<char16_t>(c);
    return name;
}

void setAndQuery(int count)
{
    dzt::registry::RegistryStore::instance().useMemory();
    HKEY key = nullptr;
    RegCreateKey(HKEY_CURRENT_USER, u"Software\\Bench", &key);
    for (int i = 0; i < count; ++i) {
        DWORD v = static_cast<DWORD>(i);
        RegSetValueEx(key, valueName(i).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
    }
    for (int i = 0; i < count; ++i) {
        DWORD v = 0, size = sizeof v;
        RegQueryValueEx(key, valueName(i).c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size);
        benchmark::DoNotOptimize(v);
    }
    RegCloseKey(key);
}

std::string hiveText(int count)
{
    std::string text = "[Software\\Bench]\n";
    for (int i = 0; i < count; ++i)
        text += "\"Value" + std::to_string(i) + "\"=dword:0000002a\n";
    return text;
}

void readHive(const std::string& text)
{
    dzt::registry::RegistryHive hive;
    dzt::registry::readHiveText(text, hive);
    benchmark::DoNotOptimize(hive.root.subkeys().size());
}

void readAndWriteHive(const std::string& text)
{
    dzt::registry::RegistryHive hive;
    dzt::registry::readHiveText(text, hive);
    benchmark::DoNotOptimize(dzt::registry::writeHiveText(hive, u"HKEY_CURRENT_USER").size());
}

void BM_SetAndQueryValues(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
        setAndQuery(count);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SetAndQueryValues)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);

void BM_ReadHiveText(benchmark::State& state)
{
    const std::string text = hiveText(static_cast<int>(state.range(0)));
    for (auto _ : state)
        readHive(text);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadHiveText)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);

// Times the job at both sizes (the small one repeated to a measurable time)
// and reports the large time over the small one.
template<class Job> void ratio(benchmark::State& state, Job job)
{
    using Clock = std::chrono::steady_clock;
    double last = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        constexpr int kRepeats = 20;
        for (int r = 0; r < kRepeats; ++r)
            job(kSmall);
        auto t1 = Clock::now();
        job(kLarge);
        auto t2 = Clock::now();
        const double small = std::chrono::duration<double>(t1 - t0).count() / kRepeats;
        const double large = std::chrono::duration<double>(t2 - t1).count();
        last = large / small;
        state.SetIterationTime(large + small);
    }
    state.counters["ratio"] = last;
}

void BM_SetAndQueryValuesRatio(benchmark::State& state)
{
    ratio(state, setAndQuery);
}
BENCHMARK(BM_SetAndQueryValuesRatio)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ReadAndWriteHiveRatio(benchmark::State& state)
{
    const std::string small = hiveText(kSmall), large = hiveText(kLarge);
    ratio(state, [&](int count) { readAndWriteHive(count == kSmall ? small : large); });
}
BENCHMARK(BM_ReadAndWriteHiveRatio)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
