#include <benchmark/benchmark.h>

#include "BenchPlatform.h"

#include <cstdint>

#include "AllocationCounter.h"
#include "data/ConfigData.h"
#include "data/HapticSetting.h"
#include "data/OptionSetting.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessDebugPanel.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"

namespace {

// The getters that food stacking and the runner read every frame, with the tuning store up:
// one map lookup and one conversion each, no allocation.
void OptionSettingPerFrameReads(benchmark::State& state) {
    BenchPlatform platform;
    {
        sw::Engine engine;
        sw::GameObject::Create("ConfigData")->AddComponent<ConfigData>();
        const uint64_t before = bench::AllocationCount();
        int64_t reads = 0;
        for (auto _ : state) {
            benchmark::DoNotOptimize(OptionSetting::EnableGetFoodAnim());
            benchmark::DoNotOptimize(OptionSetting::EnableJumpFoodAnim());
            benchmark::DoNotOptimize(OptionSetting::PlayerSpeedZ());
            benchmark::DoNotOptimize(OptionSetting::FoodPosDamping());
            reads += 4;
        }
        state.counters["allocs/read"] =
            static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(reads);
        state.SetItemsProcessed(reads);
    }
    sw::Prefs::Close();
    sw::Log::SetConsoleEnabled(true);
}
BENCHMARK(OptionSettingPerFrameReads);

// A vibration's pattern lookup: the asset by name, the bank from the tuning store.
void HapticPatternLookup(benchmark::State& state) {
    BenchPlatform platform;
    {
        sw::Engine engine;
        sw::GameObject::Create("ConfigData")->AddComponent<ConfigData>();
        benchmark::DoNotOptimize(HapticSetting::DropFood());  // loads the asset
        const uint64_t before = bench::AllocationCount();
        int64_t reads = 0;
        for (auto _ : state) {
            benchmark::DoNotOptimize(HapticSetting::DropFood());
            ++reads;
        }
        state.counters["allocs/read"] =
            static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(reads);
    }
    sw::Prefs::Close();
    sw::Log::SetConsoleEnabled(true);
}
BENCHMARK(HapticPatternLookup);

}  // namespace
