#include <benchmark/benchmark.h>

#include <cstdint>

#include "AllocationCounter.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopDevice.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/publisher/Publisher.h"
#include "engine/publisher/SimulatedPublisherSdk.h"
#include "publisher/SdkController.h"

namespace {

// A frame with the publisher overlay (key checks) and the simulated ad view up while a
// rewarded video counts down: the countdown label is rewritten once a second, without
// allocating.
void PublisherOverlayFrame(benchmark::State& state) {
    sw::Log::SetConsoleEnabled(false);
    sw::PreferenceStore store;  // in memory
    sw::Prefs::Use(&store);
    sw::DesktopDeviceOptions options;
    options.idSource = sw::DeviceIdSource::Fixed;
    sw::DesktopDevice device(options);
    sw::ScopedPlatformService<sw::IDevice> installDevice(device);
    sw::PublisherSimulationSetting setting;
    setting.Channel = "oppo";
    setting.DelaySeconds = 1.0e9f;  // on screen for the whole run
    sw::SimulatedPublisherSdk sdk(setting);
    sw::ScopedPublisherSdk installSdk(sdk);
    {
        sw::Engine engine;
        if (!sw::Instantiate("UI/SDKUseUI")) state.SkipWithError("template missing");
        engine.StepFrames(2, 1.0f / 60.0f);
        SdkController::creatVideoAd("shop_mfzs", nullptr);
        engine.StepFrames(2, 1.0f / 60.0f);
        const uint64_t before = bench::AllocationCount();
        int64_t frames = 0;
        for (auto _ : state) {
            engine.Step(1.0f / 60.0f);
            ++frames;
        }
        state.counters["allocs/frame"] =
            static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
    }
    SdkController::ClearUseUI();
    sw::Prefs::Use(nullptr);
    sw::Log::SetConsoleEnabled(true);
}
BENCHMARK(PublisherOverlayFrame);

}  // namespace
