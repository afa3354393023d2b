// Converting a generated old project of about 10,000 rooms (sections, floors,
// apartments, rooms with header lines, three heating surfaces and three room
// components each: a window nested under the wall after it and an inner wall),
// and in the same run parsing the same file; the ratio of the two is reported.

#include "model/convert/OldProjectConverter.h"
#include "model/pronode/ProNodeFiles.h"
#include "platform/core/Utf.h"
#include "platform/win/MessageBox.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

// 2 * 5 * 10 * 100 gives 10,000 rooms, and with three of each per room, 30,000 heating surfaces
// and 30,000 components.
constexpr int kSections = 2, kFloors = 5, kApartments = 10, kRooms = 100;

// Each field ends with its own colon, so the caller can append the next field directly: fields(3,
// "g") gives "g0:g1:g2:".
std::string fields(int count, const std::string& fill)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += fill + std::to_string(i) + ":";
    return text;
}

// Builds the file as nested blocks, each closed by its own end line before the next one of its
// level opens. One counter starting at 100 supplies the ids of sections, floors, apartments, rooms
// and heating surfaces, so no two of them share an id.
std::string makeOldProject()
{
    std::string t = "\xEF\xBB\xBF[PROJEKT]\r\nVERSION:4:0:1:9000:alt:9001:alt:\r\n[PROJEKTDATEN]\r\n";
    for (int i = 1; i < 19; ++i)
        t += "Zeile " + std::to_string(i) + ":\r\n";
    t += "GEB:" + fields(33, "g") + "\r\n[ENDE_PROJEKTDATEN]\r\n";
    int id = 100;
    for (int s = 0; s < kSections; ++s) {
        t += "[BAUABSCHNITT]\r\nKOPFDATEN:" + std::to_string(s + 1) + ":Haus:a:b:" + std::to_string(id++) + ":\r\n";
        for (int f = 0; f < kFloors; ++f) {
            t += "[GESCHOSS]\r\nKOPFDATEN:" + std::to_string(f) + ":Geschoss:H:D:0.9:c:d:" + std::to_string(id++)
                + ":\r\n";
            for (int a = 0; a < kApartments; ++a) {
                t += "[WOHNUNG]\r\nKOPFDATEN:" + std::to_string(a + 1) + ":Wohnung:e:f:" + std::to_string(id++)
                    + ":\r\n";
                for (int r = 0; r < kRooms; ++r) {
                    // The name is split into two literals because a hex escape takes in every hex
                    // digit that follows: unsplit, the "c" of "che" would become part of the
                    // escape.
                    t += "[RAUM]\r\nKOPFDATEN:" + std::to_string(r + 1)
                        + ":K\xC3\xBC"
                          "che:"
                        + std::to_string(r % 20) + ":" + fields(20, "r") + std::to_string(id++) + ":" + fields(10, "s")
                        + "\r\nREFELS:1:\r\n";
                    t += "[HEIZFLAECHEN]\r\n";
                    for (int h = 0; h < 3; ++h)
                        t += "KOPFDATEN:" + fields(31, "h") + std::to_string(id++) + ":x:" + fields(10, "k") + "\r\n";
                    t += "ACADDATEN:a:b:c:d:e:f:\r\n[ENDE_HEIZFLAECHEN]\r\n[RAUMBAUTEILE]\r\n";
                    for (const char* head : { "AF:S:1:1.5:1.25::1:K3:", "AW:S:1:5:2.5::0:R3:", "IW:a:1:4:2.5::0:1.5:" })
                        t += std::string("KOPFDATEN:") + head + fields(12, "b") + "\r\n";
                    t += "[ENDE_RAUMBAUTEILE]\r\n[ENDE_RAUM]\r\n";
                }
                t += "[ENDE_WOHNUNG]\r\n";
            }
            t += "[ENDE_GESCHOSS]\r\n";
        }
        t += "[ENDE_BAUABSCHNITT]\r\n";
    }
    return t + "[ENDE_PROJEKT]\r\n";
}

// Only the conversion counts as the benchmark's time; the parse is timed beside it and appears in
// the counters.
void BM_ConvertOldProject(benchmark::State& state)
{
    const std::string bytes = makeOldProject();
    double parseSeconds = 0, convertSeconds = 0;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        // Parsed anew in every iteration, so each conversion gets a fresh tree and both sums cover
        // the same number of runs.
        std::unique_ptr<CProNodeBase> old(dzt::readProNodeBytes(bytes));
        const auto parsed = Clock::now();
        // Created after the parse clock is read, so making the new root counts towards the
        // conversion.
        auto made = std::make_unique<CProNodeBase>(old->getName().view());
        convertOldProject(nullptr, old.get(), made.get());
        const auto converted = Clock::now();
        benchmark::DoNotOptimize(made->getChildCount());
        parseSeconds += std::chrono::duration<double>(parsed - start).count();
        convertSeconds += std::chrono::duration<double>(converted - parsed).count();
        // With UseManualTime this is the time the library uses for the iteration, in seconds.
        state.SetIterationTime(std::chrono::duration<double>(converted - parsed).count());
        state.PauseTiming();
        // Both trees are freed after the last clock reading, so their teardown enters neither sum.
        // Clearing the message box script keeps whatever it holds from carrying over into the next
        // iteration.
        old.reset();
        made.reset();
        dzt::win::MessageBoxScript::instance().clear();
        state.ResumeTiming();
    }
    // Turns the sums into milliseconds per iteration: 2 s over 10 iterations gives 200. The ratio
    // further down needs no n, as it would cancel out.
    const double n = static_cast<double>(state.iterations());
    state.counters["rooms"] = kSections * kFloors * kApartments * kRooms;
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
    state.counters["parse_ms"] = parseSeconds / n * 1e3;
    state.counters["convert_ms"] = convertSeconds / n * 1e3;
    state.counters["convert_per_parse"] = parseSeconds > 0 ? convertSeconds / parseSeconds : 0;
}
BENCHMARK(BM_ConvertOldProject)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
