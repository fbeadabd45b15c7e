#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace {

// One frame with 1,000 objects, each under a running move tween (arg 1) or none (arg 0, the
// frame loop's own cost), so the difference is the tweens' share.
void BM_MoveTweens1k(benchmark::State& state) {
    sw::Engine engine;
    const bool tweened = state.range(0) != 0;
    for (int i = 0; i < 1000; ++i) {
        sw::Transform* t = sw::GameObject::Create("T")->transform();
        if (tweened) sw::Tweens::Move(t, {1.0f, 2.0f, 3.0f}, 1.0f).SetLoops(-1, sw::LoopType::Yoyo);
    }
    engine.StepFrames(3, 1.0f / 60.0f);
    const uint64_t before = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
    state.counters["ns/tween"] =
        benchmark::Counter(static_cast<double>(frames) * 1000,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MoveTweens1k)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
