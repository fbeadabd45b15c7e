/*
 * Measures two pieces of menu work: an engine frame with the option menu and 40 food icons
 * present, and switching a three-layer label between two languages. Both keep the console quiet
 * during the run and turn it on again at the end. The engine lives in an inner block, so it is
 * torn down while the log is still quiet and, in the frame benchmark, while the preference store
 * and debug panel are still installed.
 */
#include <benchmark/benchmark.h>

#include "BenchPlatform.h"

#include <cstdint>
#include <memory>

#include "AllocationCounter.h"
#include "data/Localization.h"
#include "data/SetLocalization.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessDebugPanel.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/OptionMenu.h"
#include "ui/SpriteList.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A home-screen frame with the option menu up (hidden) and 40 gate icons that keep their
// index: the icons compare two numbers a frame and must not allocate.
void BM_OptionMenuAndGateIconsFrame(benchmark::State& state) {
    BenchPlatform platform;
    {
        sw::Engine engine;
        if (!sw::Instantiate("UI/OptionMenu")) state.SkipWithError("no option menu template");
        for (int i = 0; i < 40; ++i) {
            sw::GameObject* icon = sw::Instantiate("UI/FoodIcon");
            if (!icon) {
                state.SkipWithError("no food icon template");
                break;
            }
            // Set once and left alone in the timed loop. The remainder keeps the index between 0
            // and 17, so icon 39 gets 3. The template's root object must carry a SpriteList, as
            // the result is used directly.
            icon->GetComponent<SpriteList>()->Index = i % 18;
        }
        engine.StepFrames(3, kDt);
        const uint64_t before = bench::AllocationCount();
        int64_t frames = 0;
        for (auto _ : state) {
            engine.Step(kDt);
            ++frames;
        }
        state.counters["allocs/frame"] =
            static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
    }
    sw::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_OptionMenuAndGateIconsFrame)->Unit(benchmark::kMicrosecond);

// Applying a language to a three-layer label taken from the language tables (done once per
// label when it first shows).
void BM_SetLocalizeThreeLayers(benchmark::State& state) {
    sw::Log::SetConsoleEnabled(false);
    {
        sw::Engine engine;
        sw::GameObject* root = sw::GameObject::Create("Label");
        // The label stays inactive while it is put together, so whatever its components do on
        // activation finds the layers, the key and the shadow distance already set.
        root->SetActive(false);
        auto* setter = root->AddComponent<SetLocalization>();
        // Loops over the addresses of the setter's three reference fields, so Reset fills the
        // fields themselves and not copies.
        for (auto* slot : {&setter->mainText, &setter->outlineText, &setter->castShadowText}) {
            sw::GameObject* layer = sw::GameObject::Create("Layer", root->transform());
            layer->AddComponent<sw::RectTransform>();
            slot->Reset(layer->AddComponent<sw::Text>());
        }
        root->AddComponent<Localization>()->key = "option.title";
        setter->castShadowDistance = 6.0f;
        root->SetActive(true);
        bool japanese = false;
        for (auto _ : state) {
            // Flipping the language first makes each call a real change, Japanese then English and
            // so on, so no pass merely repeats the one before.
            japanese = !japanese;
            setter->SetLocalize(japanese ? sw::SystemLanguage::Japanese
                                         : sw::SystemLanguage::English);
        }
        benchmark::DoNotOptimize(setter->mainText->text().size());
    }
    sw::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_SetLocalizeThreeLayers);

}  // namespace
