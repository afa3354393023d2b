// UTF-8 to UTF-16 of 512 KiB in cache: the parser's decoder, the code-page
// decode and fromUtf8, beside a memcpy of the decoded units (the floor), for
// German text with umlauts and for plain ASCII.

#include "model/pronode/ProString.h"
#include "platform/core/Utf.h"
#include "platform/sys/CodePage.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kBytes = 512u << 10;

// 0: project texts with umlauts (a few per cent of the bytes beyond ASCII), 1: ASCII only.
const std::string& input(int form)
{
    static std::string made[2];
    if (made[form].empty()) {
        const std::string umlauts = "K\xC3\xBC"
                                    "che/Essen 1042: Au\xC3\x9F"
                                    "enwand 4.25:2.75:1:0.24:$0:N:90:\n";
        const std::string line = form == 0 ? umlauts : "Kueche/Essen 1042: Aussenwand 4.25:2.75:1:0.24:$0:N:90:\n";
        while (made[form].size() + line.size() <= kBytes)
            made[form] += line;
    }
    return made[form];
}

void setCounters(benchmark::State& state, std::size_t bytes)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_DecodeUtf8Units(benchmark::State& state)
{
    const std::string& in = input(static_cast<int>(state.range(0)));
    std::vector<char16_t> out(in.size() + 1);
    const auto* b = reinterpret_cast<const unsigned char*>(in.data());
    for (auto _ : state) {
        char16_t* end = dzt::decodeUtf8Units(b, b + in.size(), out.data());
        benchmark::DoNotOptimize(end);
        benchmark::ClobberMemory();
    }
    setCounters(state, in.size());
}

void BM_CodePageDecode(benchmark::State& state)
{
    const std::string& in = input(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto out = dzt::sys::decode(in, dzt::sys::CP_UTF8);
        benchmark::DoNotOptimize(out->data());
    }
    setCounters(state, in.size());
}

void BM_FromUtf8(benchmark::State& state)
{
    const std::string& in = input(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::u16string out = dzt::fromUtf8(in);
        benchmark::DoNotOptimize(out.data());
    }
    setCounters(state, in.size());
}

// The decoded units copied: what any decode must at least write.
void BM_MemcpyOfOutput(benchmark::State& state)
{
    const std::u16string decoded = dzt::fromUtf8(input(static_cast<int>(state.range(0))));
    std::vector<char16_t> out(decoded.size());
    for (auto _ : state) {
        std::memcpy(out.data(), decoded.data(), decoded.size() * sizeof(char16_t));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    setCounters(state, input(static_cast<int>(state.range(0))).size());
}

} // namespace

BENCHMARK(BM_DecodeUtf8Units)->Arg(0)->Arg(1);
BENCHMARK(BM_CodePageDecode)->Arg(0)->Arg(1);
BENCHMARK(BM_FromUtf8)->Arg(0)->Arg(1);
BENCHMARK(BM_MemcpyOfOutput)->Arg(0)->Arg(1);
