#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "BenchCourse.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

constexpr float kDt = bench::kFrameStep;
constexpr float kCourseLength = 150.0f;

struct Counter : sw::Component {
    int enters = 0;
    void OnTriggerEnter(sw::Collider&) override { ++enters; }
};

// The runner: forward at a constant speed, weaving sideways, under the game's own gravity;
// back to the start at the end of the course.
struct Runner : sw::Component {
    sw::CharacterController* cc = nullptr;
    float t = 0.0f;
    float vy = 0.0f;
    void Update() override {
        const float dt = sw::Time::deltaTime();
        t += dt;
        vy = cc->isGrounded() ? -0.5f : vy - 9.81f * dt;
        const float x = 2.5f * std::sin(t * 1.7f);
        const glm::vec3 p = transform()->position();
        cc->Move({x - p.x, vy * dt, 6.0f * dt});
        if (transform()->position().z > kCourseLength) {
            cc->SetEnabled(false);
            transform()->SetPosition({0, 0.1f, 0});
            cc->SetEnabled(true);
        }
    }
};

// Knocked-off food: dropped from above now and then, so bodies are falling, bouncing and
// settling at any time.
struct Dropper : sw::Component {
    sw::Rigidbody* rb = nullptr;
    int frame = 0;
    int period = 150;
    glm::vec3 home{0.0f};
    void Update() override {
        if (++frame % period != 0) return;
        transform()->SetPosition(home);
        rb->SetVelocity({0.3f, 0, 0});
        rb->AddTorque({0.5f, 0, 0.3f}, sw::ForceMode::Impulse);
    }
};

void BuildCourse() {
    bench::AddGround({0, -0.5f, kCourseLength * 0.5f}, {20, 1, kCourseLength + 20});

    for (int i = 0; i < 150; ++i) {
        const float z = 2.0f + static_cast<float>(i);
        const float x = static_cast<float>(i % 5) - 2.0f;
        sw::GameObject* go = nullptr;
        if (i % 3 == 2) {
            go = sw::GameObject::Create("Gate");
            go->transform()->SetPosition({x, 0.5f, z});
            auto* box = go->AddComponent<sw::BoxCollider>();
            box->SetSize({1, 1, 0.2f});
            box->SetTrigger(true);
        } else {
            go = bench::AddFood({x, 0.5f, z});
        }
        go->AddComponent<Counter>();
    }

    for (int i = 0; i < 20; ++i) {
        sw::GameObject* go = sw::GameObject::Create("Copy");
        const glm::vec3 home(static_cast<float>(i % 4) * 2.0f - 3.0f, 2.0f,
                             8.0f + static_cast<float>(i) * 6.0f);
        go->transform()->SetPosition(home);
        if (i % 2)
            go->AddComponent<sw::BoxCollider>()->SetSize({0.4f, 0.2f, 0.4f});
        else
            go->AddComponent<sw::SphereCollider>()->SetRadius(0.2f);
        auto* dropper = go->AddComponent<Dropper>();
        dropper->rb = go->AddComponent<sw::Rigidbody>();
        dropper->home = home;
        dropper->frame = i * 7;
    }

    sw::CharacterController* cc = bench::AddPlayer({0, 0.1f, 0});
    cc->gameObject()->AddComponent<Runner>()->cc = cc;
    cc->gameObject()->AddComponent<Counter>();
}

// One frame of the course: 150 triggers, 20 rigid bodies and the running character, with
// their game-side updates. Reported per frame; allocs/frame counts heap allocations.
void BM_PhysicsFrame(benchmark::State& state) {
    sw::Engine engine;
    BuildCourse();
    engine.StepFrames(600, kDt);  // warm up: pools and arrays at their working sizes
    const uint64_t allocsBefore = bench::AllocationCount();
    const int64_t stepsBefore = sw::PhysicsWorld::Get().stepsRun();
    for (auto _ : state) engine.Step(kDt);
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - allocsBefore) / frames;
    state.counters["steps/frame"] =
        static_cast<double>(sw::PhysicsWorld::Get().stepsRun() - stepsBefore) / frames;
}
BENCHMARK(BM_PhysicsFrame)->Unit(benchmark::kMicrosecond);

// The physics phase of the same frames alone: sync, the fixed step and the trigger
// dispatch (the character's Move runs in Update and is left out here).
void BM_PhysicsPhase(benchmark::State& state) {
    sw::Engine engine;
    std::chrono::steady_clock::time_point start;
    double seconds = 0.0;
    // Hooks of a phase run in the order added: these two bracket the world's own.
    engine.AddHook(sw::FramePhase::Physics, [&] { start = std::chrono::steady_clock::now(); });
    BuildCourse();
    engine.AddHook(sw::FramePhase::Physics, [&] {
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    engine.StepFrames(600, kDt);
    for (auto _ : state) {
        engine.Step(kDt);
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_PhysicsPhase)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The sync before a step alone, among 2,000 resting colliders of which the argument's
// number are moved each frame: its cost should follow the movers, not the colliders.
void BM_PhysicsSync(benchmark::State& state) {
    constexpr int kColliders = 2000;
    const auto movers = static_cast<int>(state.range(0));
    sw::Engine engine;
    std::vector<sw::Transform*> moving;
    for (int i = 0; i < kColliders; ++i) {
        const glm::vec3 at(static_cast<float>(i % 40), 0.5f, static_cast<float>(i / 40));
        sw::GameObject* go = i % 2 ? bench::AddFood(at) : sw::GameObject::Create("Block");
        if (!(i % 2)) {
            go->transform()->SetPosition(at);
            go->AddComponent<sw::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        }
        if (i < movers) moving.push_back(go->transform());
    }
    sw::PhysicsWorld& world = sw::PhysicsWorld::Get();
    world.Sync();
    double seconds = 0.0;
    float lift = 0.0f;
    for (auto _ : state) {
        lift = lift > 0.5f ? 0.0f : lift + 0.01f;
        for (sw::Transform* t : moving) {
            glm::vec3 p = t->position();
            p.y = 0.5f + lift;
            t->SetPosition(p);
        }
        const auto start = std::chrono::steady_clock::now();
        world.Sync();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
    }
    state.counters["colliders"] = world.collidersInWorld();
}
BENCHMARK(BM_PhysicsSync)
    ->Arg(0)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
