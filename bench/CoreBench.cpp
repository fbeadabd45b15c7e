/*
 * Measures basic engine operations: stepping a frame over 10,000 components, resolving typed
 * references, and instantiating a template of 50 objects. Each benchmark creates its engine first
 * and its objects after it. The template benchmark writes its own JSON prefab to a temporary asset
 * root and uses a component type registered here, so it does not depend on the game's assets.
 */
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/coroutine/CoroutineScheduler.h"

#include <filesystem>
#include <fstream>

namespace {

// Does next to nothing in its update, so that the frame time is mostly the cost of the loop and
// the virtual call.
struct Trivial : sw::Component {
    int counter = 0;
    void Update() override { ++counter; }
};

// Frame-loop overhead with 10,000 trivial components; items = component updates.
void BM_FrameLoop10kComponents(benchmark::State& state) {
    sw::Engine engine;
    for (int i = 0; i < 10000; ++i) sw::GameObject::Create("T")->AddComponent<Trivial>();
    engine.StepFrames(3, 1.0f / 60.0f);
    const uint64_t before = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
    // kIsRate divides the number of updates by the elapsed time and kInvert turns that into time
    // per update, in seconds: 100 frames in 0.01 s are 1,000,000 updates, which gives 1e-8, or 10
    // ns.
    state.counters["ns/component"] =
        benchmark::Counter(static_cast<double>(frames) * 10000,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop10kComponents)->Unit(benchmark::kMicrosecond);

void BM_ResolveRef(benchmark::State& state) {
    sw::Engine engine;
    std::vector<sw::Ref<Trivial>> refs;
    for (int i = 0; i < 1024; ++i)
        refs.emplace_back(sw::GameObject::Create("T")->AddComponent<Trivial>());
    size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index without a division, which works because 1024 is a power of two:
        // 1023 stays 1023 and 1024 becomes 0.
        benchmark::DoNotOptimize(refs[i & 1023].Get());
        ++i;
    }
}
BENCHMARK(BM_ResolveRef);

// The payload component of the template. The strings in Reflect must match the keys written to the
// JSON below, since they tie each key to its member.
class BenchMarker : public sw::Component {
    SW_COMPONENT(BenchMarker)
public:
    float Speed = 0;
    std::string Label;
    sw::Ref<sw::Transform> Target;
    static void Reflect(sw::Fields<BenchMarker>& f) {
        f.Field("Speed", &BenchMarker::Speed)
            .Field("Label", &BenchMarker::Label)
            .Field("Target", &BenchMarker::Target);
    }
};
SW_REGISTER_COMPONENT(BenchMarker)

// Instantiate of a 50-object template: a root with 49 children, each with a Transform and a
// component holding a number, a text and a reference.
void BM_Instantiate50ObjectTemplate(benchmark::State& state) {
    const auto previous = sw::Content::AssetRoot();
    const auto root = std::filesystem::temp_directory_path() / "sw-bench-assets";
    std::filesystem::create_directories(root / "prefabs");
    {
        sw::Json t = {{"name", "Block"}, {"children", sw::Json::array()}};
        for (int i = 0; i < 49; ++i)
            t["children"].push_back(
                {{"name", "Item" + std::to_string(i)},
                 {"tag", "Food"},
                 {"position", {i * 0.5, 0.0, i * 1.0}},
                 {"rotation", {0, 90, 0}},
                 {"components",
                  {{{"type", "BenchMarker"}, {"Speed", 1.5}, {"Label", "x"}, {"Target", "."}}}}});
        std::ofstream(root / "prefabs" / "Block.json") << t.dump();
    }
    sw::Content::SetAssetRoot(root);
    sw::Engine engine;
    auto* parent = sw::GameObject::Create("Parent");
    sw::DestroyImmediate(sw::Instantiate("Block", parent->transform()));  // first parse
    for (auto _ : state) {
        sw::GameObject* go = sw::Instantiate("Block", parent->transform());
        // Destroying the copy is kept off the clock, and it leaves the parent empty again, so the
        // scene does not grow with the iteration count.
        state.PauseTiming();
        sw::DestroyImmediate(go);
        state.ResumeTiming();
    }
    sw::Content::SetAssetRoot(previous);
}
BENCHMARK(BM_Instantiate50ObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
