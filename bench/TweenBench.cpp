#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace {

// One frame with 1,000 objects, each under a running move tween (range 1) or none (range 0,
// the frame loop's own cost), so the difference is the tweens' share.
void BM_MoveTweens1k(benchmark::State& state) {
    sw::Engine engine;
    const bool tweened = state.range(0) != 0;
    for (int i = 0; i < 1000; ++i) {
        sw::Transform* t = sw::GameObject::Create("T")->transform();
        if (tweened) sw::Tweens::Move(t, {1.0f, 2.0f, 3.0f}, 1.0f).SetLoops(-1, sw::LoopType::Yoyo);
    }
    engine.Step(1.0f / 60.0f);
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_MoveTweens1k)->Arg(0)->Arg(1);

}  // namespace
