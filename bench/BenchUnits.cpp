// Units and formulas in bulk: a million values converted and formatted, and
// read back, beside std::to_chars/from_chars and snprintf doing the same
// numbers; 100,000 formulas evaluated beside std::from_chars of their numbers.

#include "base/units/UnitText.h"
#include "base/units/dorUnitSetting.h"
#include "model/formula/FormulaEvaluator.h"
#include "platform/core/Utf.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kValues = 1000000;
constexpr int kFormulas = 100000;

// A million values in steps of 0.001, from 0.125 to 1000.124, so the formatted texts vary in
// length.
std::vector<double> values()
{
    std::vector<double> out;
    out.reserve(kValues);
    for (int i = 0; i < kValues; ++i)
        out.push_back(0.001 * i + 0.125);
    return out;
}

// The library: metres to centimetres, formatted at two decimals.
void BM_ConvertAndFormatUnits(benchmark::State& state)
{
    const auto numbers = values();
    CString out;
    for (auto _ : state) {
        for (double v : numbers) {
            // Two steps are timed together, the conversion from metres to centimetres and the
            // formatting; the baselines below replace the first with a plain multiplication by
            // 100.
            formatUnitValue(out, convertUnit(v, UNIT_M, UNIT_CM), UF_DECIMAL, 2);
            benchmark::DoNotOptimize(out.GetString());
        }
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_ConvertAndFormatUnits)->Unit(benchmark::kMillisecond);

void BM_ConvertAndToChars(benchmark::State& state)
{
    const auto numbers = values();
    char buf[64];
    for (auto _ : state) {
        for (double v : numbers) {
            // The first value, 0.125, becomes "12.50" and the last "100012.40", so 64 bytes are
            // ample. to_chars writes no terminating zero; r.ptr is the end of the text.
            auto r = std::to_chars(buf, buf + sizeof buf, v * 100, std::chars_format::fixed, 2);
            benchmark::DoNotOptimize(r.ptr);
        }
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_ConvertAndToChars)->Unit(benchmark::kMillisecond);

// The same numbers through snprintf, which interprets its format string on each call and takes the
// decimal separator from the C locale.
void BM_ConvertAndSnprintf(benchmark::State& state)
{
    const auto numbers = values();
    char buf[64];
    for (auto _ : state) {
        for (double v : numbers) {
            int n = std::snprintf(buf, sizeof buf, "%.2f", v * 100);
            benchmark::DoNotOptimize(n);
        }
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_ConvertAndSnprintf)->Unit(benchmark::kMillisecond);

// Input for the two reading benchmarks: the values as centimetres with two decimals and a point,
// "12.50" for 0.125.
std::vector<std::string> valueTexts()
{
    std::vector<std::string> out;
    out.reserve(kValues);
    char buf[64];
    for (double v : values()) {
        auto r = std::to_chars(buf, buf + sizeof buf, v * 100, std::chars_format::fixed, 2);
        // The end pointer sets the length, since the buffer has no terminating zero and may hold
        // the rest of a longer text.
        out.emplace_back(buf, r.ptr);
    }
    return out;
}

// Reading them back in the display unit, as unit input does.
void BM_ParseUnitTexts(benchmark::State& state)
{
    // Widened to UTF-16 before the loop, so this conversion is not part of the time.
    std::vector<std::u16string> texts;
    for (const auto& t : valueTexts())
        texts.push_back(dzt::fromUtf8(t));
    dorUnitSetting* setting = usLaengeGebaeude();
    // The texts are in centimetres, so the setting has to show that unit while they are read;
    // otherwise they would be taken for another one.
    setting->displayUnit = UNIT_CM;
    double value = 0;
    for (auto _ : state) {
        for (const auto& t : texts) {
            parseUnitSettingText(value, t.c_str(), setting);
            benchmark::DoNotOptimize(value);
        }
    }
    // The setting is not owned here and lives on after this function, so it goes to metres before
    // other code in the process uses it.
    setting->displayUnit = UNIT_M;
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_ParseUnitTexts)->Unit(benchmark::kMillisecond);

void BM_ParseFromChars(benchmark::State& state)
{
    const auto texts = valueTexts();
    double value = 0;
    for (auto _ : state) {
        for (const auto& t : texts) {
            std::from_chars(t.data(), t.data() + t.size(), value);
            // Dividing by 100 stands in for the unit conversion of the library's reader: "12.50"
            // gives 12.5 and then 0.125.
            benchmark::DoNotOptimize(value / 100);
        }
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_ParseFromChars)->Unit(benchmark::kMillisecond);

// Formulas of a few numbers each; the baseline reads the same numbers alone.
std::vector<std::string> formulaNumbers()
{
    std::vector<std::string> out;
    out.reserve(kFormulas * 3);
    // Both parts are written without padding: 5 gives "5.5", and 1012 gives "12.42", since 1012 %
    // 1000 is 12 and 1012 % 97 is 42.
    for (int i = 0; i < kFormulas * 3; ++i)
        out.push_back(std::to_string(i % 1000) + "." + std::to_string(i % 97));
    return out;
}

void BM_EvaluateFormulas(benchmark::State& state)
{
    const auto numbers = formulaNumbers();
    std::vector<std::u16string> formulas;
    // Formula i takes the numbers 3i to 3i + 2: formula 1 is "(3.3+4.4)*5.5", which comes to
    // 42.35. The texts are built before the timed loop.
    for (int i = 0; i < kFormulas; ++i)
        formulas.push_back(dzt::fromUtf8("(" + numbers[3 * i] + "+" + numbers[3 * i + 1] + ")*" + numbers[3 * i + 2]));
    for (auto _ : state) {
        for (const auto& f : formulas) {
            double v = formulaTextToDouble(f.c_str());
            benchmark::DoNotOptimize(v);
        }
    }
    state.SetItemsProcessed(state.iterations() * kFormulas);
}
BENCHMARK(BM_EvaluateFormulas)->Unit(benchmark::kMillisecond);

// Reads the same three numbers and does the same sum and product with the shape fixed in code, so
// the distance to BM_EvaluateFormulas is the cost of handling the formula text.
void BM_FromCharsFormulaNumbers(benchmark::State& state)
{
    const auto numbers = formulaNumbers();
    for (auto _ : state) {
        for (int i = 0; i < kFormulas; ++i) {
            double a = 0, b = 0, c = 0;
            const auto& x = numbers[3 * i];
            const auto& y = numbers[3 * i + 1];
            const auto& z = numbers[3 * i + 2];
            std::from_chars(x.data(), x.data() + x.size(), a);
            std::from_chars(y.data(), y.data() + y.size(), b);
            std::from_chars(z.data(), z.data() + z.size(), c);
            benchmark::DoNotOptimize((a + b) * c);
        }
    }
    // Items are formulas, not numbers, to match BM_EvaluateFormulas.
    state.SetItemsProcessed(state.iterations() * kFormulas);
}
BENCHMARK(BM_FromCharsFormulaNumbers)->Unit(benchmark::kMillisecond);

} // namespace
