// Reading and writing elements: a building of 20,000 rooms (or 200,000) with
// two components each read from the parse of its file as a file load (ids
// from the file, foreign attributes and nodes kept) and written back, beside a
// bare parse of the same file.

#include "model/element/CProElement.h"
#include "model/element/ElementTypeRegistry.h"
#include "model/element/ElementIdRegistry.h"
#include "model/pronode/CProNodeBase.h"
#include "model/pronode/ProNodeFiles.h"
#include "tests/testkit/ElementIoTestSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kFloors = 10, kApartments = 10, kRooms = 20, kComponents = 2;

void registerTypes()
{
    static bool done = [] {
        dzt::test::registerIoStructure();
        return true;
    }();
    (void)done;
}

std::u16string number(int n)
{
    std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

// The file tree: every element with "ProEl"; rooms with four foreign attributes and a foreign node.
std::unique_ptr<CProNodeBase> buildTree(int sections)
{
    int id = 2;
    auto proEl = [&id](CProNodeBase* node, int n, const char16_t* name) {
        node->addAttribute(u"ProEl", number(n) + u":" + number(id++) + u":$NR2:" + name + u":0:0:");
    };
    auto root = std::make_unique<CProNodeBase>(u"GEBAEUDE");
    proEl(root.get(), 1, u"Haus");
    for (int s = 1; s <= sections; ++s) {
        CProNodeBase* section = root->addChild(u"BAUABSCHNITT");
        proEl(section, s, u"Abschnitt");
        for (int f = 0; f < kFloors; ++f) {
            CProNodeBase* floor = section->addChild(u"GESCHOSS");
            proEl(floor, f, u"Geschoss");
            for (int a = 1; a <= kApartments; ++a) {
                CProNodeBase* apartment = floor->addChild(u"WOHNUNG");
                proEl(apartment, a, u"Wohnung");
                for (int r = 1; r <= kRooms; ++r) {
                    CProNodeBase* room = apartment->addChild(u"RAUM");
                    proEl(room, r, u"Raum");
                    room->addAttribute(u"RTI", u"20:");
                    room->addAttribute(u"Flaeche", u"12.5:");
                    room->addAttribute(u"Hoehe", u"$H01:");
                    room->addAttribute(u"LW", u"0.5:1:0:");
                    room->addChild(u"HLRaumbauteilDatenSNIP")->addAttribute(u"x", u"1:");
                    for (int c = 1; c <= kComponents; ++c)
                        proEl(room->addChild(u"Raumbauteil"), c, u"Wand");
                }
            }
        }
    }
    return root;
}

int64_t roomsOf(int sections)
{
    return int64_t { sections } * kFloors * kApartments * kRooms;
}

// The file of the tree, parsed and freed: what element reading is set against.
void BM_ParseElementFile(benchmark::State& state)
{
    const std::string bytes = dzt::proNodeFileBytes(*buildTree(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        std::unique_ptr<CProNodeBase> tree(dzt::readProNodeBytes(bytes));
        benchmark::DoNotOptimize(tree.get());
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * roomsOf(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ParseElementFile)->Unit(benchmark::kMillisecond)->Arg(10)->Arg(100);

// The tree read is the parse of the file, as a load reads it.
void BM_ReadElements(benchmark::State& state)
{
    registerTypes();
    const std::string bytes = dzt::proNodeFileBytes(*buildTree(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CProNodeBase> tree(dzt::readProNodeBytes(bytes));
        auto building = std::make_unique<dzt::test::IoBuilding>();
        state.ResumeTiming();
        building->setProNode(tree.release(), true);
        state.PauseTiming();
        building.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * roomsOf(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ReadElements)->Unit(benchmark::kMillisecond)->Arg(10)->Arg(100);

void BM_WriteElements(benchmark::State& state)
{
    registerTypes();
    auto building = std::make_unique<dzt::test::IoBuilding>();
    building->setProNode(buildTree(10).release(), true);
    for (auto _ : state) {
        std::unique_ptr<CProNodeBase> node(building->getProNode());
        benchmark::DoNotOptimize(node.get());
        state.PauseTiming();
        node.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * roomsOf(10));
}
BENCHMARK(BM_WriteElements)->Unit(benchmark::kMillisecond);

} // namespace
