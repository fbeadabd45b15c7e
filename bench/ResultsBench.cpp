/*
 * Measures two parts of showing a result: computing the verdict from item lists, and animating the
 * face that reacts to it. The first needs only a preference store and plain vectors, while the
 * second steps a whole engine with one face in it. Both silence the console while they run and
 * turn it back on at the end.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "AllocationCounter.h"
#include "engine/animation/Animator.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "game/flow/ResultEvaluation.h"
#include "game/results/ResultFace.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Judging a 40-item sandwich on a 60-item course: stars, face and pepper colour, as the
// result does once per goal (the tuning getters read the store each time).
void BM_ResultJudgement(benchmark::State& state) {
    sw::Log::SetConsoleEnabled(false);
    sw::PreferenceStore store;  // in memory
    sw::Prefs::Use(&store);
    std::vector<ResultEvaluation::Item> stack, course;
    for (int i = 0; i < 60; ++i) {
        // Cycles through type values 0 to 17. The stack is the first 40 course items, so types 0
        // to 3 occur three times in it and the others twice.
        const auto type = static_cast<FoodType>(i % 18);
        const ResultEvaluation::Item item{type, type == FoodType::GARBAGE,
                                          type == FoodType::HOTPEPPER};
        course.push_back(item);
        if (i < 40) stack.push_back(item);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(ResultEvaluation::GetResultStar(stack, course));
        benchmark::DoNotOptimize(ResultEvaluation::GetResultFaceType(stack, course));
        benchmark::DoNotOptimize(ResultEvaluation::GetHotType(stack));
    }
    // Detaches the store before it goes out of scope, since Prefs was given a pointer to this
    // local.
    sw::Prefs::Use(nullptr);
    sw::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_ResultJudgement)->Unit(benchmark::kMicrosecond);

// A frame of the taster reacting (its hot reaction drives every track): must not allocate.
void BM_TasterReactionFrame(benchmark::State& state) {
    sw::Log::SetConsoleEnabled(false);
    {
        sw::Engine engine;
        sw::GameObject* face = sw::Instantiate("Face/FACE_01");
        sw::Animator* animator = face ? face->GetComponent<sw::Animator>() : nullptr;
        if (!animator) {
            state.SkipWithError("no face template");
        } else {
            // Both triggers are set before any step, so the eating and the hot reaction are
            // already requested when the animator first updates.
            animator->SetTrigger(ResultFace::kTriggerEat);
            animator->SetTrigger(ResultFace::ResultTrigger(ResultFace::ResultType::HOT_EX,
                                                           ResultFace::HotType::Green));
            // Runs 1.5 s (90 frames at 1/60 s) before the counter is read, so allocations made
            // while the reaction starts are left out.
            engine.StepFrames(90, kDt);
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
    // Sits after the inner block, so the engine is torn down with the console still silent.
    sw::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_TasterReactionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
