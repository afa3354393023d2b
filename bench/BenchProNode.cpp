// Reading and writing a 50 MB project-like ProNode tree from and to bytes in
// memory, beside pugixml parsing and saving the same tree as XML.

#include "model/pronode/ProNodeFiles.h"
#include "platform/core/Utf.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <memory>
#include <random>
#include <string>

namespace {

// One generated tree is kept in three forms: as nodes, as ProNode bytes and as XML bytes.
// fixture() builds all three on first use, and each benchmark asks for it before its timed loop,
// so the building is not measured. The benchmarks share that one object and must leave it
// unchanged, or a later one would measure different data. Byte rates are taken over the size of
// the format's own bytes, so the two formats compare by time rather than by rate alone.
constexpr std::size_t kTargetBytes = 50u << 20;

// Rooms with components, as projects hold them: short tags, short attribute
// names, values of a few fields, some umlauts.
std::unique_ptr<CProNodeBase> makeProject()
{
    // A fixed seed gives the same areas, and so the same tree, in each run.
    std::mt19937 rng(7);
    auto root = std::make_unique<CProNodeBase>(u"ZTPROJEKT8");
    root->addAttribute(u"VERSION", u"11::0:45291:DZT:45292:DZT:");
    CProNodeBase* building = root->addChild(u"GEBAEUDE");
    building->addAttribute(u"ProEl", u"2:0:Geb\u00E4ude:");
    std::size_t bytes = 0;
    int room = 0;
    CProNodeBase* floor = nullptr;
    while (bytes < kTargetBytes) {
        // Room 0 passes this test, so floor is set before its first use; after that a new floor
        // starts at rooms 40, 80 and so on.
        if (room % 40 == 0) {
            floor = building->addChild(u"GESCHOSS");
            floor->addAttribute(u"ProEl", u"3:0:Geschoss:");
        }
        CProNodeBase* raum = floor->addChild(u"RAUM");
        std::u16string id = dzt::fromUtf8(std::to_string(1000 + room));
        raum->addAttribute(u"ProEl", id + u":0:Raum " + id + u":");
        raum->addAttribute(u"Name", u"K\u00FCche/Essen " + id + u":");
        // A draw leaving 1234 becomes 12.34 and is written as "12.340000:"; the areas run from 0
        // to 39.99.
        raum->addAttribute(u"Flaeche", dzt::fromUtf8(std::to_string(rng() % 4000 / 100.0)) + u":");
        raum->addAttribute(u"Temp", u"20:0:1:");
        CProNodeBase* parts = raum->addChild(u"RAUMBAUTEILE");
        for (int k = 0; k < 8; ++k) {
            CProNodeBase* part = parts->addChild(u"BAUTEIL");
            std::u16string n = dzt::fromUtf8(std::to_string(k));
            part->addAttribute(u"ProEl", n + u":0:Au\u00DFenwand:");
            part->addAttribute(u"Mass", u"4.25:2.75:1:" + n + u":");
            part->addAttribute(u"UWert", u"0.24:$0:");
            part->addAttribute(u"Orient", u"N:90:");
        }
        ++room;
        // bytes stays 0 until room 1000, so the loop can end only at a multiple of 1,000 rooms and
        // may pass the target by up to that many.
        if (room % 1000 == 0)
            bytes = root->getTextLength(-1); // about the UTF-8 size: the text is mostly ASCII
    }
    return root;
}

// Fills x with the attributes and children of n. The name of x must already be set by the caller,
// which is why Fixture names the root element itself. The recursion goes six levels deep, from the
// project to a BAUTEIL.
void toXml(const CProNodeBase& n, pugi::xml_node x)
{
    // One level at a time through an explicit stack would do as well; the tree is shallow.
    for (const CProAttBase* a : n.attributes())
        x.append_attribute(dzt::toUtf8(a->getName().view()).c_str()) = dzt::toUtf8(a->getValue().view()).c_str();
    for (const CProNodeBase* c : n.children())
        toXml(*c, x.append_child(dzt::toUtf8(c->getName().view()).c_str()));
}

// Members are initialized in the order they are declared, so tree has to stand above proBytes,
// which is written from it. xmlBytes starts empty and is filled in the constructor's body.
struct Fixture {
    std::unique_ptr<CProNodeBase> tree = makeProject();
    std::string proBytes = dzt::proNodeFileBytes(*tree);
    std::string xmlBytes;
    Fixture()
    {
        pugi::xml_document doc;
        toXml(*tree, doc.append_child("ZTPROJEKT8"));
        struct Writer : pugi::xml_writer {
            std::string* out;
            void write(const void* data, size_t size) override { out->append(static_cast<const char*>(data), size); }
        } w;
        w.out = &xmlBytes;
        doc.save(w, "", pugi::format_raw);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

struct StringWriter : pugi::xml_writer {
    std::string out;
    // pugixml hands over its output in pieces, so each call has to append; assigning would keep
    // just the last piece.
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

// Parse and free are timed apart: each one's time alone.
void BM_ProNodeParse(benchmark::State& state)
{
    const auto& f = fixture();
    for (auto _ : state) {
        std::unique_ptr<CProNodeBase> tree(dzt::readProNodeBytes(f.proBytes));
        benchmark::DoNotOptimize(tree.get());
        state.PauseTiming();
        // Without this reset the tree would be freed at the end of the pass, inside the timed
        // part.
        tree.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.proBytes.size()));
    state.counters["file_MB"] = static_cast<double>(f.proBytes.size()) / 1e6;
}

void BM_ProNodeFree(benchmark::State& state)
{
    const auto& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CProNodeBase> tree(dzt::readProNodeBytes(f.proBytes));
        state.ResumeTiming();
        tree.reset();
    }
}

void BM_ProNodeWrite(benchmark::State& state)
{
    const auto& f = fixture();
    for (auto _ : state) {
        std::string bytes = dzt::proNodeFileBytes(*f.tree);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.proBytes.size()));
}

void BM_PugixmlParse(benchmark::State& state)
{
    const auto& f = fixture();
    for (auto _ : state) {
        auto doc = std::make_unique<pugi::xml_document>();
        // load_buffer parses a private copy of the bytes, so xmlBytes stays intact for the next
        // pass and the copying counts as parse time.
        auto result = doc->load_buffer(f.xmlBytes.data(), f.xmlBytes.size());
        benchmark::DoNotOptimize(result.status);
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.xmlBytes.size()));
    state.counters["file_MB"] = static_cast<double>(f.xmlBytes.size()) / 1e6;
}

void BM_PugixmlFree(benchmark::State& state)
{
    const auto& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<pugi::xml_document>();
        doc->load_buffer(f.xmlBytes.data(), f.xmlBytes.size());
        state.ResumeTiming();
        doc.reset();
    }
}

void BM_PugixmlSave(benchmark::State& state)
{
    const auto& f = fixture();
    pugi::xml_document doc;
    doc.load_buffer(f.xmlBytes.data(), f.xmlBytes.size());
    for (auto _ : state) {
        // A new writer in each pass starts from an empty string, so the growth of the output is
        // timed, as it is for the string in BM_ProNodeWrite.
        StringWriter w;
        doc.save(w, "", pugi::format_raw);
        benchmark::DoNotOptimize(w.out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.xmlBytes.size()));
}

} // namespace

BENCHMARK(BM_ProNodeParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// Each free needs an untimed parse first; a fixed count keeps a fast free from asking for
// thousands of them.
BENCHMARK(BM_ProNodeFree)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PugixmlFree)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ProNodeWrite)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PugixmlSave)->Unit(benchmark::kMillisecond)->MinTime(2.0);
