/*
 * Measures the steady cost of a roulette on screen by stepping a whole engine that holds the
 * config data, a canvas and the roulette template. Setup and the first frames run before the
 * allocation counter is read. If the template or its controller is missing, the benchmark is
 * skipped with an error.
 */
#include <benchmark/benchmark.h>

#include "BenchPlatform.h"

#include <cstdint>

#include "AllocationCounter.h"
#include "data/ConfigData.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessDebugPanel.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Canvas.h"
#include "game/results/RouletteController.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A result frame with the roulette swinging: the needle, the reward under it, the claim
// label when the reward changes and the dial's band wedges. Nothing may allocate.
void BM_RouletteSwingFrame(benchmark::State& state) {
    // Declared outside the inner block so that it outlives the engine, whose objects are destroyed
    // first.
    BenchPlatform platform;
    {
        sw::Engine engine;
        sw::GameObject::Create("ConfigData")->AddComponent<ConfigData>();
        sw::GameObject* canvas = sw::GameObject::Create("Canvas");
        canvas->AddComponent<sw::Canvas>();
        sw::GameObject* root = sw::Instantiate("UI/Roulette", canvas->transform());
        RouletteController* roulette = root ? root->GetComponent<RouletteController>() : nullptr;
        if (!roulette) {
            state.SkipWithError("no roulette template");
        } else {
            // Two frames let the new objects start before the base coin is set, and two more let
            // that change take effect before counting begins.
            engine.StepFrames(2, kDt);
            roulette->SetBaseCoin(30);
            engine.StepFrames(2, kDt);
            const uint64_t before = bench::AllocationCount();
            int64_t frames = 0;
            for (auto _ : state) {
                engine.Step(kDt);
                ++frames;
            }
            state.counters["allocs/frame"] =
                static_cast<double>(bench::AllocationCount() - before) /
                static_cast<double>(frames);
        }
    }
    sw::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_RouletteSwingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
