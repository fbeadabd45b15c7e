#include <benchmark/benchmark.h>

#include "BenchPlatform.h"

#include <cstdint>

#include "AllocationCounter.h"
#include "data/ConfigData.h"
#include "engine/camera/Camera.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/HeadlessDebugPanel.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/publisher/Publisher.h"
#include "engine/publisher/SimulatedPublisherSdk.h"
#include "engine/ui/Canvas.h"
#include "game/flow/MysteriousBreadAnchor.h"
#include "game/flow/MysteriousGauge.h"
#include "game/skins/SkinSelectWindow.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A frame of the mysterious bonus's count-up: the gauge takes the next value (fill and
// number) and the prize anchor follows the camera. Neither may allocate.
void BM_MysteriousGaugeCountFrame(benchmark::State& state) {
    sw::Log::SetConsoleEnabled(false);
    {
        sw::Engine engine;
        sw::GameObject* camera = sw::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<sw::Camera>();
        sw::GameObject* canvas = sw::GameObject::Create("HUD");
        canvas->AddComponent<sw::Canvas>();
        sw::GameObject* gaugeObject = sw::Instantiate("UI/MysteriousGauge", canvas->transform());
        MysteriousGauge* gauge =
            gaugeObject ? gaugeObject->GetComponent<MysteriousGauge>() : nullptr;
        if (!gauge) state.SkipWithError("no gauge template");
        sw::GameObject::Create("MysteriousBread")->AddComponent<MysteriousBreadAnchor>();
        engine.StepFrames(3, kDt);
        const uint64_t before = bench::AllocationCount();
        int64_t frames = 0;
        for (auto _ : state) {
            if (gauge) gauge->SetPercentValue(static_cast<int32_t>(frames % 101));
            engine.Step(kDt);
            ++frames;
        }
        state.counters["allocs/frame"] =
            static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
    }
    sw::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_MysteriousGaugeCountFrame)->Unit(benchmark::kMicrosecond);

// One refresh of the bread window's page (done on opening, on a page change and after an
// unlock, not every frame): the owned list is read from the store, the cells and the price.
void BM_SkinWindowPageRefresh(benchmark::State& state) {
    BenchPlatform platform;
    sw::SimulatedPublisherSdk sdk;
    sw::ScopedPublisherSdk installSdk(sdk);
    {
        sw::Engine engine;
        sw::GameObject::Create("ConfigData")->AddComponent<ConfigData>();
        sw::GameObject* canvas = sw::GameObject::Create("HUD");
        canvas->AddComponent<sw::Canvas>();
        sw::GameObject* go = sw::Instantiate("UI/SkinSelectWindow_Bread", canvas->transform());
        SkinSelectWindow* window = go ? go->GetComponent<SkinSelectWindow>() : nullptr;
        if (!window) {
            state.SkipWithError("no skin window template");
        } else {
            window->Open(false);
            for (auto _ : state) window->UpdateInfo();
        }
    }
    sw::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_SkinWindowPageRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
