#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "data/AppData.h"
#include "data/ConfigData.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/HeadlessDebugPanel.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "game/runner/Food.h"
#include "game/runner/Player.h"
#include "game/stage/WayPointMove.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kStack = 200;
// Long enough that no measured run reaches the end of the path.
constexpr float kCourseLength = 20000.0f;
constexpr float kGroundBlock = 20.0f;

const char* const kFoodNames[] = {"Tomato", "Lettuce", "Cheese", "Bacon", "Egg", "Meat"};

// A running runner carrying a 200-item stack on a straight course.
class StackedRun {
public:
    explicit StackedRun(bool templateFood) : installPanel_(panel_) {
        sw::Log::SetConsoleEnabled(false);
        sw::Prefs::Use(&store_);
        AppData::ResetInstance();
        engine_ = std::make_unique<sw::Engine>();
        sw::GameObject::Create("ConfigData")->AddComponent<ConfigData>();

        // In blocks, as courses are built: one huge box defeats the capsule sweeps' precision.
        for (float z = 0.0f; z < kCourseLength; z += kGroundBlock) {
            sw::GameObject* ground = sw::GameObject::Create("Ground");
            ground->transform()->SetPosition(glm::vec3(0.0f, -0.5f, z + kGroundBlock / 2));
            ground->AddComponent<sw::BoxCollider>()->SetSize(glm::vec3(10.0f, 1.0f, kGroundBlock));
        }

        player = sw::Instantiate("Player")->GetComponentInChildren<Player>();
        player->Initialize();
        ::WayPointMove* follower = player->WayPointMove.Get();
        for (float z = 0.0f; z <= kCourseLength; z += 10.0f) {
            follower->WayPointList.push_back(glm::vec3(0.0f, 0.0f, z));
            follower->WayPointListL.push_back(glm::vec3(-5.0f, 0.0f, z));
            follower->WayPointListR.push_back(glm::vec3(5.0f, 0.0f, z));
        }
        follower->ResetPosition(player->transform()->position());
        engine_->StepFrames(10, kDt);
        player->StartRun();

        for (int i = 0; i < kStack; ++i) {
            Food* food = nullptr;
            if (templateFood) {
                const std::string name = std::string("Food/") + kFoodNames[i % 6];
                food = sw::Instantiate(name)->GetComponent<Food>();
            } else {
                food = sw::GameObject::Create("Item")->AddComponent<Food>();
                food->Height = 0.1f;
            }
            player->AddFood(food);
        }
        // Past the first frames' growth of pools and lists.
        engine_->StepFrames(30, kDt);
    }

    ~StackedRun() {
        engine_.reset();
        AppData::ResetInstance();
        sw::Prefs::Close();
        sw::Log::SetConsoleEnabled(true);
    }

    void Frame() { engine_->Step(kDt); }

    Player* player = nullptr;

private:
    sw::PreferenceStore store_;  // in memory
    sw::HeadlessDebugPanel panel_;
    sw::ScopedPlatformService<sw::IDebugPanel> installPanel_;
    std::unique_ptr<sw::Engine> engine_;
};

void Report(benchmark::State& state, uint64_t before, int64_t frames, const Player* player) {
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
    // Still running on the course at the end: the frames measured were all frames of a run.
    state.counters["running"] = player->IsMove() ? 1.0 : 0.0;
    state.counters["y"] = player->transform()->position().y;
    state.counters["z"] = player->transform()->position().z;
}

// One whole frame (physics, updates, tweens) of a running runner with 200 food templates on
// its stack (trigger spheres, kinematic bodies, paintable copies).
void BM_RunFrame_Stack200(benchmark::State& state) {
    StackedRun run(true);
    const uint64_t before = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        run.Frame();
        ++frames;
    }
    Report(state, before, frames, run.player);
    state.counters["stack"] = static_cast<double>(run.player->GetFoodList().size());
}
BENCHMARK(BM_RunFrame_Stack200)->Unit(benchmark::kMicrosecond);

// The same with bare items (no colliders or bodies): the runner's and the stack's own work.
void BM_RunFrame_BareStack200(benchmark::State& state) {
    StackedRun run(false);
    const uint64_t before = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        run.Frame();
        ++frames;
    }
    Report(state, before, frames, run.player);
}
BENCHMARK(BM_RunFrame_BareStack200)->Unit(benchmark::kMicrosecond);

// Only the stack's per-frame walk (follow, tilt, squash) of 200 items.
void BM_StackUpdate200(benchmark::State& state) {
    StackedRun run(false);
    const uint64_t before = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        run.player->UpdateFoodTransform();
        ++frames;
    }
    Report(state, before, frames, run.player);
    state.SetItemsProcessed(frames * kStack);
}
BENCHMARK(BM_StackUpdate200)->Unit(benchmark::kMicrosecond);

}  // namespace
