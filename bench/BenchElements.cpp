// Building a project tree: creating, registering and numbering elements
// (sections, floors, apartments and rooms, rooms numbered through their
// name pattern), and tearing it down again.

#include "model/element/CProElement.h"
#include "model/element/ElementIdRegistry.h"
#include "tests/testkit/ElementTestSupport.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <memory>

namespace {

using dzt::test::PlainElement;

constexpr int kSections = 10, kFloors = 10, kApartments = 10, kRooms = 99;

// 1 + 10 + 100 + 1,000 + 99,000 = 100,111 elements.
std::unique_ptr<CProElement> buildTree(std::size_t& count)
{
    auto root = std::make_unique<PlainElement>(PT_GEBAEUDE);
    // The root never passes through addChild, so it is registered by a call of its own.
    registerElementId(root.get());
    count = 1;
    for (int s = 0; s < kSections; ++s) {
        CProElement* section = root->addChild(new PlainElement(PT_BAUABSCHNITT));
        for (int f = 0; f < kFloors; ++f) {
            CProElement* floor = section->addChild(new PlainElement(PT_GESCHOSS));
            for (int a = 0; a < kApartments; ++a) {
                CProElement* apartment = floor->addChild(new PlainElement(PT_WOHNUNG));
                for (int r = 0; r < kRooms; ++r) {
                    auto* room = new PlainElement(PT_RAUM);
                    // The pattern has to be in place before the number text is requested below, so
                    // that the measured numbering goes through it.
                    room->setNamePattern(u"$GN1.$NR2");
                    apartment->addChild(room);
                    benchmark::DoNotOptimize(room->getNumberText());
                }
                // The count grows by 100 per apartment, which makes 1,001 per floor and 10,011 per
                // section; ten sections and the root give 100,111.
                count += kRooms + 1;
            }
            ++count;
        }
        ++count;
    }
    return root;
}

// Adds the bytes in use in the arenas and those in separately mapped blocks, so large allocations
// are not missed. The figure covers the whole process, so only a difference between two calls says
// something about the tree.
std::size_t heapInUse()
{
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_BuildProjectTree(benchmark::State& state)
{
    std::size_t count = 0;
    double bytesPerElement = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::size_t before = heapInUse();
        state.ResumeTiming();
        auto root = buildTree(count);
        state.PauseTiming();
        // Taken while the tree is still alive and the timer is paused. Each iteration overwrites
        // the result, so the last one is reported.
        bytesPerElement = static_cast<double>(heapInUse() - before) / static_cast<double>(count);
        root.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
    state.counters["elements"] = static_cast<double>(count);
    state.counters["bytes_per_element"] = bytesPerElement;
    // kIsRate divides the element count by the measured time and kInvert turns that round, giving
    // seconds per element: 0.1 s for 100,111 elements is about 1e-6.
    state.counters["ns_per_element"] = benchmark::Counter(
        static_cast<double>(state.iterations() * count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildProjectTree)->Unit(benchmark::kMillisecond);

void BM_DestroyProjectTree(benchmark::State& state)
{
    std::size_t count = 0;
    for (auto _ : state) {
        // Building is paused out, so only the teardown in reset is timed.
        state.PauseTiming();
        auto root = buildTree(count);
        state.ResumeTiming();
        root.reset();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(BM_DestroyProjectTree)->Unit(benchmark::kMillisecond);

void BM_FullNumbersOfAllRooms(benchmark::State& state)
{
    std::size_t count = 0;
    // One tree serves all iterations, and it is built before the timed loop.
    auto root = buildTree(count);
    std::int64_t rooms = 0;
    for (auto _ : state) {
        // Null starts the search at the beginning, and passing the last room found continues after
        // it. One pass visits 10 * 10 * 10 * 99 = 99,000 rooms.
        for (CProElement* e = root->getNextInSubtreeOfType(PT_RAUM, nullptr); e;
             e = root->getNextInSubtreeOfType(PT_RAUM, e)) {
            benchmark::DoNotOptimize(e->getFullNumber());
            ++rooms;
        }
    }
    state.SetItemsProcessed(rooms);
}
BENCHMARK(BM_FullNumbersOfAllRooms)->Unit(benchmark::kMillisecond);

} // namespace
