#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "data/Data.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "game/flow/GameManager.h"
#include "game/stage/StageSceneManager.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
const char* const kFoodTemplates[] = {
    "Food/Tomato",         "Food/Sushi",      "Food/Chicken", "Food/Lettuce",
    "Food/Steak",          "Food/Egg",        "Food/Garbage", "Food/Cheese",
    "Food/HotPepper",      "Food/Bacon",      "Food/Socks",   "Food/Meat",
    "Food/Kraken",         "Food/BananaPeel", "Food/Poop",    "Food/HotPepperYellow",
    "Food/HotPepperGreen", "Food/Avocado"};

// The game's course scenes loaded as at start-up, with a controller that creates food.
struct StageBenchWorld {
    StageBenchWorld() {
        sw::Log::SetConsoleEnabled(false);
        sw::Prefs::Use(&store);
        engine.scenes().LoadBuildList();
        auto* game = sw::GameObject::Create("GameManager")->AddComponent<GameManager>();
        game->SetEnabled(false);
        for (const char* name : kFoodTemplates) game->FoodPrefabList.push_back({name});
        manager = sw::GameObject::Create("StageSceneManager")->AddComponent<StageSceneManager>();
        manager->LoadAllStage();
        for (int i = 0; i < 600 && !manager->IsDone(); ++i) engine.Step(kDt);
        Data::SetSeed("7");
    }
    ~StageBenchWorld() {
        sw::Prefs::Use(nullptr);
        sw::Log::SetConsoleEnabled(true);
    }

    sw::PreferenceStore store;
    sw::Engine engine;
    StageSceneManager* manager = nullptr;
};

// Preparing a random level: hide the shown course, clear the blank scene and build a seeded
// random course with its food (what each new level past the bank costs).
void BM_StageChangeSceneRandomCourse(benchmark::State& state) {
    StageBenchWorld world;
    int level = 100;
    for (auto _ : state) {
        Data::SetCurrentLevel(++level);
        world.manager->ChangeScene("");
        benchmark::DoNotOptimize(world.manager->GetCurrentStageData());
    }
}
BENCHMARK(BM_StageChangeSceneRandomCourse)->Unit(benchmark::kMicrosecond);

// Switching between two hand-made courses: no building, only hiding and showing.
void BM_StageChangeSceneHandMade(benchmark::State& state) {
    StageBenchWorld world;
    bool first = true;
    const uint64_t before = bench::AllocationCount();
    int64_t changes = 0;
    for (auto _ : state) {
        world.manager->ChangeScene(first ? "Stage01" : "Stage02");
        first = !first;
        ++changes;
    }
    state.counters["allocs/change"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(changes);
}
BENCHMARK(BM_StageChangeSceneHandMade)->Unit(benchmark::kMicrosecond);

// Loading every course scene of the bank and the blank scene, one per frame, at start-up.
void BM_StageLoadAllStage(benchmark::State& state) {
    for (auto _ : state) {
        StageBenchWorld world;
        benchmark::DoNotOptimize(world.manager->StageSceneList.size());
    }
}
BENCHMARK(BM_StageLoadAllStage)->Unit(benchmark::kMillisecond);

}  // namespace
