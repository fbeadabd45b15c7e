#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "AllocationCounter.h"
#include "app/headless/HeadlessGame.h"
#include "data/AppData.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "game/flow/GameManager.h"
#include "game/flow/LoadingScene.h"
#include "game/stage/StageSceneManager.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// A fresh preference store in a temp folder for one measurement.
class TempPrefs {
public:
    TempPrefs() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sw-bootbench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dir_ = pattern;
        store_ = std::make_unique<sw::PreferenceStore>(dir_ / sw::PreferenceStore::kFileName);
        sw::Prefs::Use(store_.get());
        AppData::ResetInstance();
    }
    ~TempPrefs() {
        AppData::ResetInstance();
        sw::Prefs::Close();
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<sw::PreferenceStore> store_;
};

// Peak resident memory of this process (VmHWM), in MiB; 0 where /proc is missing.
double PeakResidentMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) != 0) continue;
        std::istringstream fields(line.substr(6));
        double kib = 0;
        fields >> kib;
        return kib / 1024.0;
    }
    return 0.0;
}

// From a loaded "Loading" scene to the first prepared level, skipping the loader's 2-second
// start wait: its routine after the wait starts at once. Returns the frames stepped.
int64_t BootFromLoadingToPreparedLevel(sw::Engine& engine) {
    engine.scenes().LoadScene("Loading");
    engine.Step(kStep);
    LoadingScene* loader = engine.scenes().FindObjectOfType<LoadingScene>();
    loader->StopAllCoroutines();
    loader->StartCoroutine(loader->_InitCheck());
    int64_t frames = 0;
    GameManager* game = nullptr;
    while (!(game && game->IsReady())) {
        engine.Step(kStep);
        ++frames;
        game = engine.scenes().FindObjectOfType<GameManager>();
    }
    return frames;
}

// The real boot from "Loading" to the first prepared level, with every course scene of the
// stage order loaded, timed without the loader's 2-second start wait: the loader's routine
// after the wait is started at once.
void BM_BootToPreparedLevel(benchmark::State& state) {
    sw::Log::SetConsoleEnabled(false);
    int64_t frames = 0;
    size_t courses = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TempPrefs prefs;
        {
            sw::Engine engine;
            engine.scenes().LoadBuildList();
            state.ResumeTiming();
            frames += BootFromLoadingToPreparedLevel(engine);
            state.PauseTiming();
            courses = engine.scenes().FindObjectOfType<StageSceneManager>()->StageSceneList.size();
        }
        state.ResumeTiming();
    }
    state.counters["frames"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["courseScenes"] = static_cast<double>(courses);
    sw::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_BootToPreparedLevel)->Unit(benchmark::kMillisecond)->Iterations(5);

// The booted game of BM_BootToPreparedLevel with every other course scene of the build list
// loaded next to it, as if one bank named them all; the counter is the process's peak
// resident memory (run alone: the peak is the process's). The extra courses' roots register
// with the stage loader's last record; nothing is played afterwards.
void BM_EveryCourseLoadedPeakMemory(benchmark::State& state) {
    sw::Log::SetConsoleEnabled(false);
    int loaded = 0;
    for (auto _ : state) {
        TempPrefs prefs;
        sw::Engine engine;
        engine.scenes().LoadBuildList();
        BootFromLoadingToPreparedLevel(engine);
        loaded = 0;
        for (const std::string& name : engine.scenes().buildList()) {
            if (name.rfind("Stage", 0) != 0) continue;
            if (!engine.scenes().GetSceneByName(name))
                engine.scenes().LoadScene(name, sw::LoadSceneMode::Additive);
            ++loaded;
        }
        engine.Step(kStep);
    }
    state.counters["courseScenes"] = loaded;
    state.counters["peakMiB"] = PeakResidentMiB();
    sw::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_EveryCourseLoadedPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// The headless game autoplayed through 5 cleared levels (results, roulettes and bonus offers
// included) on stage-order bank range(0); the counter is the process's peak
// resident memory afterwards. The game stops early when a level fails 10 attempts in a row.
void BM_HeadlessFiveLevelsPeakMemory(benchmark::State& state) {
    sw::Log::SetConsoleEnabled(false);
    int goals = 0;
    int attempts = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        TempPrefs prefs;
        sw::Prefs::SetInt("StageOrderBank", static_cast<int>(state.range(0)));
        HeadlessGame::ApplySeed(7);
        std::ostringstream out;
        HeadlessGame game({.levels = 5, .json = true}, out);
        game.Play();
        goals = game.Goals();
        attempts = static_cast<int>(game.Attempts().size());
        frames = game.Frames();
    }
    state.counters["goals"] = goals;
    state.counters["attempts"] = attempts;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["peakMiB"] = PeakResidentMiB();
    sw::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_HeadlessFiveLevelsPeakMemory)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// One frame of the game: on the home screen of a prepared level (arg 0), while the runner
// runs straight ahead (arg 1) and while the autopilot steers it (arg 2); time and heap
// allocations per frame in steady state.
void BM_GameFrame(benchmark::State& state) {
    sw::Log::SetConsoleEnabled(false);
    TempPrefs prefs;
    std::ostringstream out;
    HeadlessGame game({}, out);
    if (!game.Boot()) {
        state.SkipWithError("boot failed");
        return;
    }
    GameManager* manager = HeadlessGame::Game();
    const bool running = state.range(0) >= 1;
    StageSceneManager* stages = sw::Scenes().FindObjectOfType<StageSceneManager>();
    AutoPilot pilot;
    AutoPilot* steering = state.range(0) == 2 ? &pilot : nullptr;
    if (steering) steering->Begin("bench");
    if (running) manager->StartGame();
    sw::Engine& engine = game.engine();
    engine.StepFrames(30, kStep);
    uint64_t allocations = 0, pilotAllocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCount();
        if (steering) {
            steering->Step(*manager->Player, stages->GetCurrentStageData());
            pilotAllocations += bench::AllocationCount() - before;
        }
        engine.Step(kStep);
        allocations += bench::AllocationCount() - before;
        ++frames;
        // A run that ended (a death, the goal) is started again off the clock and the count.
        if (running && !manager->Player->IsMove()) {
            state.PauseTiming();
            if (steering) steering->Begin("bench");
            manager->RetryLevel();
            manager->StartGame();
            state.ResumeTiming();
        }
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    // The autopilot's own share: it collects the course once per attempt, then reuses it.
    if (steering)
        state.counters["pilot allocs/frame"] =
            static_cast<double>(pilotAllocations) / static_cast<double>(frames);
    sw::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_GameFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
