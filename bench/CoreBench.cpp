#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

struct Trivial : sw::Component {
    int counter = 0;
    void Update() override { ++counter; }
};

// Frame-loop overhead with 10,000 trivial components; report per component.
void BM_FrameLoop10kComponents(benchmark::State& state) {
    sw::Engine engine;
    for (int i = 0; i < 10000; ++i) sw::GameObject::Create("T")->AddComponent<Trivial>();
    engine.Step(1.0f / 60.0f);
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameLoop10kComponents);

}  // namespace
