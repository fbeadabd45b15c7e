#include <benchmark/benchmark.h>

#include "BenchPlatform.h"

#include <cstdint>

#include "AllocationCounter.h"
#include "data/StaticValues.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessDebugPanel.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "services/CheckThridParty.h"

namespace {

// A frame with the services root and its checker up: the checker compares the tuned
// notification time every frame, which must not allocate.
void ServicesRootFrame(benchmark::State& state) {
    BenchPlatform platform;
    {
        sw::Engine engine;
        auto* check = sw::GameObject::Create("Check")->AddComponent<CheckThridParty>();
        check->manager.name = "ThirdPartyManager";
        engine.StepFrames(2, 1.0f / 60.0f);  // the root is made, then started
        if (!StaticValues::ThirdPartyManager()) state.SkipWithError("no services root");
        const uint64_t before = bench::AllocationCount();
        int64_t frames = 0;
        for (auto _ : state) {
            engine.Step(1.0f / 60.0f);
            ++frames;
        }
        state.counters["allocs/frame"] =
            static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
    }
    sw::Prefs::Close();
    sw::Log::SetConsoleEnabled(true);
}
BENCHMARK(ServicesRootFrame);

}  // namespace
