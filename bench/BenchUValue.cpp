// The U-value of 10,000 layered components of 3 to 12 layers, every third
// layer divided into two or three parts, next to a flat loop that adds up the
// same layers' resistances from a plain array (what the calculation costs
// beyond the arithmetic of a homogeneous stack).

#include "elements/CBauteilElement.h"
#include "elements/CBauteilSchicht.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kComponents = 10000;

struct FlatLayer {
    double size;
    double lambda;
};

// flat[i] lists the layers of components[i] in the same order. The parts of a divided layer are
// left out; the flat loop sees such a layer with its own size and lambda.
struct Catalogue {
    std::vector<std::unique_ptr<CBauteilElementB>> components;
    std::vector<std::vector<FlatLayer>> flat;
};

Catalogue& catalogue()
{
    // Held by a pointer that is never deleted, so the components stay valid until the process ends
    // and no teardown runs at exit.
    static Catalogue* c = [] {
        auto* made = new Catalogue;
        for (int i = 0; i < kComponents; ++i) {
            auto component = std::make_unique<CBauteilElementB>();
            CBauteilSchicht& root = component->ensureRootLayer();
            std::vector<FlatLayer> flat;
            // The layer count cycles from 3 to 12 with the component number.
            const int layers = 3 + i % 10;
            for (int l = 0; l < layers; ++l) {
                auto layer = std::make_unique<CBauteilSchicht>();
                // Sizes run from 0.01 to 0.105 and lambda from 0.04 to 0.84. Lambda is never zero,
                // which the division in BM_UValueFlatLoop needs.
                layer->size = 0.01 + 0.005 * ((i + l) % 20);
                layer->lambda = 0.04 + 0.1 * ((i * 7 + l) % 9);
                // Layers 1, 4, 7 and 10 are divided: one in a stack of 3 layers, four in a stack
                // of 12.
                if (l % 3 == 1) {
                    layer->type = CBauteilSchicht::kComposite;
                    const int parts = 2 + (i + l) % 2;
                    for (int p = 0; p < parts; ++p) {
                        auto part = std::make_unique<CBauteilSchicht>();
                        // The parts differ in both values, 0.06, 0.26 and 0.46 in size with lambda
                        // 0.04, 0.13 and 0.22, so a divided layer is not uniform.
                        part->size = 0.06 + 0.2 * p;
                        part->lambda = 0.04 + 0.09 * p;
                        layer->addSubLayer(std::move(part));
                    }
                }
                // Must come before the next line, which moves the layer away and leaves the
                // pointer null.
                flat.push_back({ layer->size, layer->lambda });
                root.addSubLayer(std::move(layer));
            }
            made->components.push_back(std::move(component));
            made->flat.push_back(std::move(flat));
        }
        return made;
    }();
    return *c;
}

void BM_UValueLayered(benchmark::State& state)
{
    Catalogue& c = catalogue();
    const double table[6] = { 0.13, 0.04, 0.13, 0.04, 0.13, 0.04 };
    for (auto _ : state) {
        double sum = 0;
        for (auto& component : c.components)
            sum += component->calcUWert(0, 0, 0, table, 0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_UValueLayered)->Unit(benchmark::kMillisecond);

void BM_UValueFlatLoop(benchmark::State& state)
{
    Catalogue& c = catalogue();
    for (auto _ : state) {
        double sum = 0;
        for (const auto& layers : c.flat) {
            // Starts at 0.13 + 0.04, values that the table in BM_UValueLayered also holds.
            // Component 0 adds 0.01/0.04, 0.015/0.14 and 0.02/0.24, which makes r about 0.610 and
            // 1/r about 1.64.
            double r = 0.17;
            for (const FlatLayer& layer : layers)
                r += layer.size / layer.lambda;
            sum += 1 / r;
        }
        benchmark::DoNotOptimize(sum);
    }
    // Items are components, not layers, as in BM_UValueLayered, so the two rates can be set side
    // by side.
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_UValueFlatLoop)->Unit(benchmark::kMillisecond);

} // namespace
