/*
 * Measures animation and camera cost: 100 animators blending clips, a camera brain with ten
 * virtual cameras and four impulses, and a point converted to the screen and back. The two frame
 * benchmarks build their scene, step three frames to leave start-up work behind, then read the
 * allocation counter and time Engine::Step. The animator benchmark also writes its controller into
 * a temporary asset root, which has to be in place before the controller is set.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "AllocationCounter.h"

#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

// A face-like controller: a 1D blend of three clips with three tracks each.
const char* kFace = R"({
  "parameters": [{"name": "tasty", "type": "Float"}],
  "clips": {
    "A": {"loop": true, "length": 1, "tracks": [
      {"path": "Head", "property": "localEulerAngles", "keys": [[0, [0, 0, 0]], [0.5, [10, 0, 0]], [1, [0, 0, 0]]]},
      {"path": "Head/Mouth", "property": "localScale", "keys": [[0, [1, 1, 1]], [1, [1, 2, 1]]]},
      {"path": "Head/Mouth", "property": "localPosition.y", "keys": [[0, 0], [1, 1]]}]},
    "B": {"loop": true, "length": 1, "tracks": [
      {"path": "Head", "property": "localEulerAngles", "keys": [[0, [0, 10, 0]], [1, [0, 0, 0]]]},
      {"path": "Head/Mouth", "property": "localScale", "keys": [[0, [2, 1, 1]], [1, [1, 1, 1]]]},
      {"path": "Head/Mouth", "property": "localPosition.y", "keys": [[0, 1], [1, 0]]}]},
    "C": {"loop": true, "length": 2, "tracks": [
      {"path": "Head", "property": "localEulerAngles", "keys": [[0, [0, 0, 10]], [2, [0, 0, 0]]]},
      {"path": "Head/Mouth", "property": "localScale", "keys": [[0, [1, 1, 2]], [2, [1, 1, 1]]]},
      {"path": "Head/Mouth", "property": "localPosition.y", "keys": [[0, 0], [2, 2]]}]}
  },
  "states": [{"name": "Blend", "blend": {"parameter": "tasty", "motions": [
    {"clip": "A", "threshold": -1}, {"clip": "B", "threshold": 0}, {"clip": "C", "threshold": 1}]}}]})";

// 100 blended faces per frame; report per animator.
void BM_Animator100BlendedFaces(benchmark::State& state) {
    const std::filesystem::path previous = sw::Content::AssetRoot();
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "sw_bench_anim";
    std::filesystem::create_directories(root / "animators");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before SetController asks for "Face".
    std::ofstream(root / "animators/Face.json") << kFace;
    sw::Content::SetAssetRoot(root);
    {
        // The inner block ends the engine before the asset root is switched back and the folder is
        // deleted.
        sw::Engine engine;
        for (int i = 0; i < 100; ++i) {
            sw::GameObject* face = sw::GameObject::Create("Face");
            // The child names mirror the track paths in the controller, Head and Head/Mouth;
            // renaming one side alone would leave the tracks without a target.
            sw::GameObject* head = sw::GameObject::Create("Head", face->transform());
            sw::GameObject::Create("Mouth", head->transform());
            auto* animator = face->AddComponent<sw::Animator>();
            animator->SetController("Face");
            // Spreads the parameter from -1 at i = 0 to 0.98 at i = 99, so the faces blend in
            // different proportions: i = 25 gives -0.5, halfway between clip A at -1 and clip B at
            // 0.
            animator->SetFloat("tasty", -1.0f + 0.02f * static_cast<float>(i));
        }
        engine.StepFrames(3, 1.0f / 60.0f);
        const uint64_t before = bench::AllocationCount();
        for (auto _ : state) engine.Step(1.0f / 60.0f);
        state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                         static_cast<double>(state.iterations());
        // One iteration is a frame of 100 animators, so the item rate counts animators, not
        // frames.
        state.SetItemsProcessed(state.iterations() * 100);
    }
    sw::Content::SetAssetRoot(previous);
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_Animator100BlendedFaces);

// A brain choosing among 10 virtual cameras under 4 running shakes.
void BM_CameraBrainWithImpulses(benchmark::State& state) {
    sw::Engine engine;
    sw::GameObject* cam = sw::GameObject::Create("Main Camera");
    cam->AddComponent<sw::Camera>();
    cam->AddComponent<sw::CameraBrain>();
    for (int i = 0; i < 10; ++i) {
        auto* v = sw::GameObject::Create("V")->AddComponent<sw::VirtualCamera>();
        // Priorities cycle through 0, 1 and 2, so the top one is shared: cameras 2, 5 and 8 all
        // have priority 2.
        v->Priority = i % 3;
    }
    auto* source = sw::GameObject::Create("S")->AddComponent<sw::ImpulseSource>();
    // The huge duration keeps the impulses from running out, so late iterations carry the same
    // shake work as early ones.
    source->Duration = 1e9f;
    for (int i = 0; i < 4; ++i) source->GenerateImpulse(1.0f);
    engine.StepFrames(3, 1.0f / 60.0f);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                     static_cast<double>(state.iterations());
}
BENCHMARK(BM_CameraBrainWithImpulses);

void BM_CameraWorldToScreenRoundTrip(benchmark::State& state) {
    sw::Engine engine;
    sw::GameObject* go = sw::GameObject::Create("Cam");
    go->transform()->SetEulerAngles({20, 30, 0});
    auto* cam = go->AddComponent<sw::Camera>();
    glm::vec3 p(1, 2, 10);
    for (auto _ : state) {
        // Each result is the input of the next pass, so the conversions form a chain that cannot
        // be computed once and reused. Rounding errors carry over from pass to pass as well.
        p = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p));
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_CameraWorldToScreenRoundTrip);

}  // namespace
