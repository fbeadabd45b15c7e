/*
 * Times UI frames, hit tests, input frames and rich text parsing, and reports allocations for each
 * unit of work. The UI benchmarks build the same HUD inside a fresh engine; the input and parsing
 * ones leave the HUD out. Setup and a first round of work come before the allocation count is
 * read, so one-off costs stay out of the result. The count is read again after the loop and the
 * difference is divided by a local counter of frames, casts or parses.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

sw::RectTransform* Element(sw::GameObject* parent, glm::vec2 centre, glm::vec2 size) {
    auto* go = sw::GameObject::Create("E", parent->transform());
    auto* rt = go->AddComponent<sw::RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(centre);
    return rt;
}

// A HUD-sized screen: 8 panels (each with a canvas group) of 12 buttons with a label each,
// 200 graphics in all; `clicks` counts button presses.
sw::Canvas* BuildHud(int* clicks) {
    // The graphics add up as 8 panels x (1 image + 12 x (1 button image + 1 label)) = 8 x 25 =
    // 200. The lambda on each button keeps the `clicks` pointer, so the caller's int has to live
    // for as long as buttons can be pressed.
    auto* root = sw::GameObject::Create("Canvas");
    auto* canvas = root->AddComponent<sw::Canvas>();
    for (int p = 0; p < 8; ++p) {
        // Panel centres run from -840 (p = 0) to 840 (p = 7) in steps of 240; at a height of 220
        // that leaves a gap of 20, so no two panels overlap.
        sw::GameObject* panel =
            Element(root, {0.0f, -840.0f + 240.0f * static_cast<float>(p)}, {1000, 220})
                ->gameObject();
        panel->AddComponent<sw::CanvasGroup>();
        panel->AddComponent<sw::Image>();
        for (int b = 0; b < 12; ++b) {
            // Button centres run from -440 to 440 in steps of 80. With a width of 70 the outer
            // edges lie at +-475, inside the panel's +-500.
            sw::GameObject* button =
                Element(panel, {-440.0f + 80.0f * static_cast<float>(b), 0.0f}, {70, 200})
                    ->gameObject();
            button->AddComponent<sw::Image>();
            button->AddComponent<sw::Button>()->onClick.Add([clicks] { ++*clicks; });
            auto* label = Element(button, {0, 0}, {70, 40})->gameObject()->AddComponent<sw::Text>();
            label->SetText("<b>12</b>");
            // The label lies over the middle of its button; as a raycast target it would compete
            // with the button's image for the tap.
            label->SetRaycastTarget(false);
        }
    }
    return canvas;
}

// A tap on a button of the HUD: two whole frames (finger down, finger up).
void BM_UiFrameWithTaps(benchmark::State& state) {
    sw::Engine engine;
    int clicks = 0;
    BuildHud(&clicks);
    auto& input = engine.Service<sw::InputState>();
    // With (540, 960) as the screen centre, the offset (40, 120) is the centre of button 6 (-440 +
    // 6 x 80) in panel 4 (-840 + 4 x 240). Changing the layout in BuildHud means changing this
    // point too.
    const glm::vec2 target{540.0f + 40.0f, 960.0f + 120.0f};
    engine.StepFrames(3, kDt);
    const uint64_t before = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        input.InjectTouch(1, sw::TouchPhase::Began, target);
        engine.Step(kDt);
        input.InjectTouch(1, sw::TouchPhase::Ended, target);
        engine.Step(kDt);
        // One iteration is two frames, so the reported time covers a whole tap while the
        // allocation counter is per frame.
        frames += 2;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
    // Guards against timing taps that miss: 10 iterations give 20 frames and must give exactly 10
    // clicks.
    if (clicks != frames / 2) state.SkipWithError("a tap did not click");
}
BENCHMARK(BM_UiFrameWithTaps)->Unit(benchmark::kMicrosecond);

// A frame with the HUD on screen and no pointer: layout and button tints only.
void BM_UiIdleFrame(benchmark::State& state) {
    sw::Engine engine;
    int clicks = 0;
    BuildHud(&clicks);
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
BENCHMARK(BM_UiIdleFrame)->Unit(benchmark::kMicrosecond);

// One hit test against the 200-graphic HUD, at a point deep in the draw order.
void BM_UiRaycast(benchmark::State& state) {
    sw::Engine engine;
    int clicks = 0;
    BuildHud(&clicks);
    auto& events = sw::EventSystem::Current();
    sw::EventSystem::RaycastResult hit;
    // No frame is stepped in this benchmark, so this uncounted cast takes any first-call cost.
    events.Raycast({100, 100}, hit);
    const uint64_t before = bench::AllocationCount();
    int64_t casts = 0;
    for (auto _ : state) {
        // The point is (-440, -840) from the centre (540, 960), which is the middle of the first
        // button in the first panel built.
        benchmark::DoNotOptimize(events.Raycast({100.0f, 120.0f}, hit));
        ++casts;
    }
    state.counters["allocs/cast"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(casts);
}
BENCHMARK(BM_UiRaycast)->Unit(benchmark::kMicrosecond);

// Input frames with a dragging finger, the mouse copy and a key, without any UI.
void BM_InputFrame(benchmark::State& state) {
    sw::Engine engine;
    auto& input = engine.Service<sw::InputState>();
    // The finger goes down once before the loop, so the moves below continue a touch that has
    // already begun.
    input.InjectTouch(0, sw::TouchPhase::Began, {0, 0});
    input.BeginFrame();
    const uint64_t before = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        // The x position wraps at 256 (frame 255 gives 255, frame 256 gives 0), and the key below
        // is down on even frames and up on odd ones, so its state changes every frame.
        const float x = static_cast<float>(frames & 255);
        input.InjectTouch(0, sw::TouchPhase::Moved, {x, 10.0f});
        input.InjectKey(sw::KeyCode::F1, (frames & 1) == 0);
        input.BeginFrame();
        benchmark::DoNotOptimize(input.GetTouch(0));
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_InputFrame);

// Parsing a typical coin label; the output buffers are reused as a label does.
void BM_RichTextParse(benchmark::State& state) {
    const std::string source = "<size=48><b>+</b></size><color=#FFD700>1250</color> coins";
    std::string plain;
    std::vector<sw::TextRun> runs;
    // The first parse sizes `plain` and `runs`, which live outside the loop so that later parses
    // can reuse their capacity.
    sw::RichText::Parse(source, sw::Color::White(), 36.0f, true, plain, runs);
    const uint64_t before = bench::AllocationCount();
    int64_t parses = 0;
    for (auto _ : state) {
        sw::RichText::Parse(source, sw::Color::White(), 36.0f, true, plain, runs);
        benchmark::DoNotOptimize(runs.data());
        ++parses;
    }
    state.counters["allocs/parse"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(parses);
}
BENCHMARK(BM_RichTextParse);

}  // namespace
