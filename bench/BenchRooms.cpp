// Reading and writing the building structure at node level: a construction
// section of 100, 1,000 and 10,000 rooms (ten apartments of ten rooms per
// floor, each room with its "GD", a foreign attribute and a room component
// that is kept) read by the section classes from its node tree and written
// back, beside the plain ProNode parse and write of the same file bytes; and
// the same section in a project file loaded and saved by the project.

#include "base/host/ProjectModified.h"
#include "elements/CBauabschnitt.h"
#include "model/project/CProjekt.h"
#include "model/project/VariableRegistry.h"
#include "model/project/myExtensionModule.h"
#include "model/pronode/CProNodeBase.h"
#include "model/pronode/ProNodeFiles.h"
#include "platform/sys/Path.h"
#include "tests/testkit/TestSupport.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

// A generated section goes through three layers: ProNode bytes to and from a tree, a tree to and
// from CBauabschnitt, and a whole file to and from the current project. fixture() keeps one tree
// and its bytes per room count, and projectFile() wraps a copy of that tree in a project file, so
// the layers work on the same section. Benchmarks that use the section class or the project call
// setUp() first; those on plain nodes do not. Items are rooms, so an equal item rate at all sizes
// means the time grows in step with the rooms.
constexpr int kApartmentsPerFloor = 10, kRoomsPerApartment = 10;

std::u16string number(int n)
{
    std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

void setUp()
{
    // The initializer of a static local runs once, so the benchmarks can each call setUp() and the
    // registrations are made just the first time.
    static bool done = [] {
        dzt::test::resetProcessState();
        dzt::model::baseModule().registerTypes();
        registerVariable(2.75, u"Geschoss", u"H", 1);
        setProgramTimestamp(1704110400, 0);
        return true;
    }();
    (void)done;
}

std::unique_ptr<CProNodeBase> buildSection(int rooms)
{
    // One counter runs through the whole section because proEl captures it by reference. It starts
    // at 2 as projectFile() gives 1 to the building: the section gets 2, the first floor 3, its
    // first apartment 4, the first room 5 and that room's component 6.
    int id = 2;
    auto proEl = [&id](CProNodeBase* node, int n, const char16_t* name) {
        node->addAttribute(u"ProEl", number(n) + u":" + number(id++) + u":$NR2:" + name + u":0:0:");
    };
    auto section = std::make_unique<CProNodeBase>(u"BAUABSCHNITT");
    proEl(section.get(), 1, u"Abschnitt");
    section->addAttribute(u"GD", u"0.5:1:");
    // Whole floors only: 1000 rooms give 10 floors, 250 would give 2 and lose 50 rooms, and fewer
    // than 100 would leave a section without floors.
    const int floors = rooms / (kApartmentsPerFloor * kRoomsPerApartment);
    for (int f = 0; f < floors; ++f) {
        CProNodeBase* floor = section->addChild(u"GESCHOSS");
        proEl(floor, f, u"Geschoss");
        floor->addAttribute(u"GD", u"H01:0.25:0.75:");
        for (int a = 1; a <= kApartmentsPerFloor; ++a) {
            CProNodeBase* apartment = floor->addChild(u"WOHNUNG");
            proEl(apartment, a, u"Wohnung");
            for (int r = 1; r <= kRoomsPerApartment; ++r) {
                CProNodeBase* room = apartment->addChild(u"RAUM");
                proEl(room, r, u"Raum");
                room->addAttribute(u"GD", u"20:4.2:3.1:::::0::0:0:0:0:24:0::0:0:0:0:");
                room->addAttribute(u"Fremd", u"1:2:");
                proEl(room->addChild(u"Raumbauteil"), 1, u"Wand");
            }
        }
    }
    return section;
}

struct Fixture {
    std::unique_ptr<CProNodeBase> tree;
    std::string bytes;
};

// An entry is filled on the first request for its size; a null tree marks one not yet built.
// Entries of a std::map stay in place when others are added, so a reference returned earlier
// remains valid.
const Fixture& fixture(int rooms)
{
    static std::map<int, Fixture> fixtures;
    Fixture& f = fixtures[rooms];
    if (!f.tree) {
        f.tree = buildSection(rooms);
        f.bytes = dzt::proNodeFileBytes(*f.tree);
    }
    return f;
}

void BM_RoomsParse(benchmark::State& state)
{
    const auto& f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<CProNodeBase> tree(dzt::readProNodeBytes(f.bytes));
        benchmark::DoNotOptimize(tree.get());
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RoomsRead(benchmark::State& state)
{
    setUp();
    const auto& f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = std::make_unique<CProNodeBase>();
        // The section is given a node that this function no longer owns after release(), so it
        // gets a copy and the shared tree stays usable. Copying, creating the section and
        // destroying it are all kept out of the time.
        copy->copyFrom(*f.tree);
        auto section = std::make_unique<CBauabschnitt>();
        state.ResumeTiming();
        section->setProNode(copy.release(), true);
        state.PauseTiming();
        section.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RoomsWrite(benchmark::State& state)
{
    setUp();
    const auto& f = fixture(static_cast<int>(state.range(0)));
    auto copy = std::make_unique<CProNodeBase>();
    copy->copyFrom(*f.tree);
    CBauabschnitt section;
    // The section is read once before the loop; the passes then measure only getProNode().
    section.setProNode(copy.release(), true);
    for (auto _ : state) {
        // The caller owns the returned tree, so it is held here and freed while the timer is
        // paused.
        std::unique_ptr<CProNodeBase> node(section.getProNode());
        benchmark::DoNotOptimize(node.get());
        state.PauseTiming();
        node.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RoomsWriteText(benchmark::State& state)
{
    const auto& f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string bytes = dzt::proNodeFileBytes(*f.tree);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The section in a project file: a building holding it under a current project root.
std::filesystem::path projectFile(int rooms)
{
    // The directory object lives until the program ends, so the files in it serve several
    // benchmarks. A file that exists is taken as complete and not written again.
    static dzt::test::TempDir dir;
    const std::filesystem::path file = dir / ("rooms-" + std::to_string(rooms) + ".pro");
    if (!std::filesystem::exists(file)) {
        CProNodeBase root(u"ZTPROJEKT8");
        root.addAttribute(u"VERSION", u"11::0:12000:Bench:12000:Bench:");
        CProNodeBase* building = root.addChild(u"GEBAEUDE");
        building->addAttribute(u"ProEl", u"0:1:::0:0:");
        auto section = std::make_unique<CProNodeBase>();
        // The building takes over the node passed to addChild, so it must be a copy; the fixture's
        // tree keeps its own owner.
        section->copyFrom(*fixture(rooms).tree);
        building->addChild(section.release());
        // Lies above the numbers given out in the section: with 100 rooms the last one is 213 and
        // this is 300.
        root.addAttribute(u"nxtPin", number(3 * rooms) + u":");
        root.saveFile(dzt::sys::fromFsPath(file).c_str());
    }
    return file;
}

void BM_RoomsProjectLoad(benchmark::State& state)
{
    setUp();
    const std::u16string path = dzt::sys::fromFsPath(projectFile(static_cast<int>(state.range(0))));
    CProjekt* project = getCurrentProjekt();
    for (auto _ : state) {
        // Clearing the project loaded by the pass before is part of the measured time.
        project->resetProjekt();
        benchmark::DoNotOptimize(project->loadProjectFile(path.c_str(), false));
    }
    project->resetProjekt();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RoomsProjectSave(benchmark::State& state)
{
    setUp();
    const std::filesystem::path file = projectFile(static_cast<int>(state.range(0)));
    CProjekt* project = getCurrentProjekt();
    project->resetProjekt();
    project->loadProjectFile(dzt::sys::fromFsPath(file).c_str(), false);
    // A name of its own keeps the input file, which other benchmarks load, from being overwritten.
    // Each pass writes over the same output.
    const std::u16string out = dzt::sys::fromFsPath(file.parent_path() / "saved.pro");
    for (auto _ : state)
        benchmark::DoNotOptimize(project->saveProjectFile(out.c_str()));
    // The project is shared by the process, so it is emptied for the next benchmark.
    project->resetProjekt();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_RoomsParse)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomsRead)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomsWrite)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomsWriteText)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomsProjectLoad)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomsProjectSave)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
