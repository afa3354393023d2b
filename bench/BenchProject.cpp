// Project load and save of generated projects of about 1,000, 10,000 and
// 100,000 elements (a building of floors, apartments, rooms and their
// components), beside the plain ProNode parse and write of the same files,
// and undo snapshots of them with their time and memory against the file's
// size.

#include "base/host/ProjectModified.h"
#include "model/project/CProjekt.h"
#include "model/project/UndoBuffer.h"
#include "model/pronode/CProAttBase.h"
#include "model/pronode/CProNodeBase.h"
#include "model/pronode/ProNodeFiles.h"
#include "platform/sys/Path.h"
#include "tests/testkit/ElementIoTestSupport.h"
#include "tests/testkit/TestSupport.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::u16string number(long n)
{
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

void setUp()
{
    static bool done = [] {
        // The library's services (the building through the registered class) as at start-up.
        dzt::test::resetProcessState();
        dzt::test::registerIoStructure();
        setProgramTimestamp(1704110400, 0);
        return true;
    }();
    (void)done;
}

// A project file of about `elements` elements: rooms with two components each, ten rooms to an
// apartment, ten apartments to a floor.
std::filesystem::path projectFile(long elements)
{
    static dzt::test::TempDir dir;
    static std::map<long, std::filesystem::path> files;
    if (auto it = files.find(elements); it != files.end())
        return it->second;
    long id = 2;
    auto proEl = [&id](CProNodeBase* node, long n, const char16_t* name) {
        node->addAttribute(u"ProEl", number(n) + u":" + number(id++) + u":$NR2:" + name + u":0:0:");
    };
    CProNodeBase root(u"ZTPROJEKT8");
    root.addAttribute(u"VERSION", u"11::0:12000:Bench:12000:Bench:");
    CProNodeBase* building = root.addChild(u"GEBAEUDE");
    proEl(building, 1, u"Haus");
    CProNodeBase* section = building->addChild(u"BAUABSCHNITT");
    proEl(section, 1, u"Abschnitt");
    const long rooms = elements / 3;
    CProNodeBase* floor = nullptr;
    CProNodeBase* apartment = nullptr;
    for (long r = 0; r < rooms; ++r) {
        if (r % 100 == 0) {
            floor = section->addChild(u"GESCHOSS");
            proEl(floor, r / 100, u"Geschoss");
        }
        if (r % 10 == 0) {
            apartment = floor->addChild(u"WOHNUNG");
            proEl(apartment, r / 10 % 10 + 1, u"Wohnung");
        }
        CProNodeBase* room = apartment->addChild(u"RAUM");
        proEl(room, r % 10 + 1, u"Raum");
        room->addAttribute(u"Flaeche", u"12.5:");
        room->addAttribute(u"Fremd", u"bleibt:");
        for (int c = 1; c <= 2; ++c) {
            CProNodeBase* component = room->addChild(u"Raumbauteil");
            proEl(component, c, u"Wand");
        }
    }
    root.addAttribute(u"nxtPin", number(id) + u":");
    const std::filesystem::path file = dir / ("project-" + std::to_string(elements) + ".pro");
    root.saveFile(dzt::sys::fromFsPath(file).c_str());
    files[elements] = file;
    return file;
}

void fileCounters(benchmark::State& state, const std::filesystem::path& file)
{
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
}

void BM_ProjectLoad(benchmark::State& state)
{
    setUp();
    const std::filesystem::path file = projectFile(state.range(0));
    const std::u16string path = dzt::sys::fromFsPath(file);
    CProjekt* project = getCurrentProjekt();
    for (auto _ : state) {
        project->resetProjekt();
        benchmark::DoNotOptimize(project->loadProjectFile(path.c_str(), false));
    }
    project->resetProjekt();
    fileCounters(state, file);
}

void BM_ProNodeParse(benchmark::State& state)
{
    const std::filesystem::path file = projectFile(state.range(0));
    const std::u16string path = dzt::sys::fromFsPath(file);
    for (auto _ : state) {
        std::unique_ptr<CProNodeBase> tree(readProNodeFile(path.c_str()));
        benchmark::DoNotOptimize(tree.get());
    }
    fileCounters(state, file);
}

void BM_ProjectSave(benchmark::State& state)
{
    setUp();
    const std::filesystem::path file = projectFile(state.range(0));
    CProjekt* project = getCurrentProjekt();
    project->resetProjekt();
    project->loadProjectFile(dzt::sys::fromFsPath(file).c_str(), false);
    const std::u16string out = dzt::sys::fromFsPath(file.parent_path() / "saved.pro");
    for (auto _ : state)
        benchmark::DoNotOptimize(project->saveProjectFile(out.c_str()));
    project->resetProjekt();
    fileCounters(state, file);
}

void BM_ProNodeWrite(benchmark::State& state)
{
    const std::filesystem::path file = projectFile(state.range(0));
    std::unique_ptr<CProNodeBase> tree(readProNodeFile(dzt::sys::fromFsPath(file).c_str()));
    const std::u16string out = dzt::sys::fromFsPath(file.parent_path() / "written.pro");
    for (auto _ : state)
        benchmark::DoNotOptimize(tree->saveFile(out.c_str()));
    fileCounters(state, file);
}

// The storage a tree holds: its nodes and attributes and the UTF-16 units of their texts (the
// pool keeps freed nodes for the next tree, so the heap alone understates a snapshot).
double treeBytes(const CProNodeBase& root)
{
    double bytes = 0;
    std::vector<const CProNodeBase*> pending { &root };
    while (!pending.empty()) {
        const CProNodeBase* node = pending.back();
        pending.pop_back();
        bytes += sizeof(CProNodeBase) + 2.0 * static_cast<double>(node->getName().view().size());
        for (const CProAttBase* attribute : node->attributes())
            bytes += sizeof(CProAttBase)
                + 2.0 * static_cast<double>(attribute->getName().view().size() + attribute->getValue().view().size());
        for (const CProNodeBase* child : node->children())
            pending.push_back(child);
    }
    return bytes;
}

// One snapshot as the timer takes it. Memory per snapshot: the tree's storage, and the heap's
// growth over a full history (25 snapshots held at once) made before the timing, which leaves
// out what the pool kept from the load.
void BM_UndoSnapshot(benchmark::State& state)
{
    setUp();
    const std::filesystem::path file = projectFile(state.range(0));
    CProjekt* project = getCurrentProjekt();
    project->resetProjekt();
    project->loadProjectFile(dzt::sys::fromFsPath(file).c_str(), false);
    resetUndo(false);
    const std::size_t before = mallinfo2().uordblks;
    for (int i = 0; i < CSnapshotBuffer::kMaxSnapshots; ++i)
        dzt::model::takeUndoSnapshot();
    const std::size_t after = mallinfo2().uordblks;
    const double perSnapshot
        = after > before ? static_cast<double>(after - before) / CSnapshotBuffer::kMaxSnapshots : 0;
    const double storage = treeBytes(*CSnapshotBuffer::instance().at(0)->snapshot);
    resetUndo(false);
    for (auto _ : state) {
        dzt::model::takeUndoSnapshot();
        state.PauseTiming();
        if (CSnapshotBuffer::instance().snapshotCount() >= CSnapshotBuffer::kMaxSnapshots)
            resetUndo(false);
        state.ResumeTiming();
    }
    resetUndo(false);
    project->resetProjekt();
    fileCounters(state, file);
    const double fileBytes = static_cast<double>(std::filesystem::file_size(file));
    state.counters["tree_MB"] = storage / 1e6;
    state.counters["tree_per_file_byte"] = storage / fileBytes;
    state.counters["heap_growth_MB"] = perSnapshot / 1e6;
}

} // namespace

BENCHMARK(BM_ProjectLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProNodeParse)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectSave)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProNodeWrite)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoSnapshot)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
