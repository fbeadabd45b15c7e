/*
 * Times the stepping of a moving game world: first a waypoint follower alone, then the same
 * follower with a camera controller and a set of moving props. Both benchmarks get their course
 * from one helper, so the gap between their times is the share of the camera and props. Each steps
 * a few frames before reading the allocation count, and sends the follower back to the start at
 * intervals so that it never runs out of course.
 */
#include <benchmark/benchmark.h>

#include <cmath>

#include "AllocationCounter.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/stage/AutoRotate.h"
#include "game/stage/CameraController.h"
#include "game/stage/Rotator.h"
#include "game/stage/SinMove.h"
#include "game/stage/WayPointMove.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A winding 2 km course of 1-unit segments; the follower runs at 6 units per second.
WayPointMove* MakeFollower() {
    auto* move = sw::GameObject::Create("Path")->AddComponent<WayPointMove>();
    move->TestObject.Reset(sw::GameObject::Create("Target"));
    // The bound is inclusive: 2001 points make 2000 segments. The sine swings x by up to 8 units
    // and repeats about every 314 units of z.
    for (int i = 0; i <= 2000; ++i) {
        const float z = static_cast<float>(i);
        const glm::vec3 c(8.0f * std::sin(z * 0.02f), 0.0f, z);
        move->AddWayPoint(c);
        // The edge lines are shifted along world x, not at right angles to the path. The three
        // lists grow together, so an index means the same place in each.
        move->AddWayPointL(c - glm::vec3(5, 0, 0));
        move->AddWayPointR(c + glm::vec3(5, 0, 0));
    }
    move->MoveSpeed = 6.0f;
    move->ResetPosition({0, 0, 0});
    move->SetIsMove(true);
    return move;
}

// The waypoint follower alone: one step of 0.1 units per frame.
void BM_WayPointMoveStep(benchmark::State& state) {
    sw::Engine engine;
    WayPointMove* move = MakeFollower();
    engine.StepFrames(3, kDt);
    const uint64_t before = bench::AllocationCount();
    int frames = 0;
    for (auto _ : state) {
        engine.Step(kDt);
        // Start over well before the end of the course.
        if (++frames == 15000) {
            // 15000 frames x 0.1 units = 1500 of the 2000 units. The reset is kept out of the
            // timing, but any allocation it makes still counts.
            state.PauseTiming();
            move->ResetPosition({0, 0, 0});
            frames = 0;
            state.ResumeTiming();
        }
    }
    // `frames` goes back to zero at each restart, so the divisor has to be the benchmark's own
    // iteration count.
    state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                     static_cast<double>(state.iterations());
}
BENCHMARK(BM_WayPointMoveStep);

// A run's world frame: the follower, the camera framing six tracked points and 60 motion
// props (20 each of SinMove, Rotator, AutoRotate).
void BM_WorldFrame(benchmark::State& state) {
    sw::Engine engine;
    WayPointMove* move = MakeFollower();
    auto* cam = sw::GameObject::Create("VCamera_Game")->AddComponent<sw::VirtualCamera>();
    cam->transform()->SetPosition({0, 8, -10});
    auto* controller = sw::GameObject::Create("CameraController")->AddComponent<CameraController>();
    controller->TargetCamera.Reset(cam);
    controller->MargenTop = 0.15f;
    controller->MargenBottom = 0.25f;
    // The follower's target is the parent of the tracked points, so they travel along the course
    // with it and the camera has new positions to frame.
    sw::Transform* anchor = move->TestObject->transform();
    const glm::vec3 offsets[] = {{0, 0, -1.5f}, {0, 0, 12}, {0, 3, 0},
                                 {-3, 0, 1},    {3, 0, 1},  {0, 1, 0}};
    for (const glm::vec3& o : offsets) {
        sw::GameObject* p = sw::GameObject::Create("Point", anchor);
        p->transform()->SetLocalPosition(o);
        controller->TargetList.emplace_back(p->transform());
    }
    controller->BottomPoint.Reset(anchor);
    // The last offset, one unit above the target, serves as the top point; the list must be filled
    // before back() is called.
    controller->TopPoint.Reset(controller->TargetList.back().Get());
    for (int i = 0; i < 20; ++i) {
        sw::GameObject* rail = sw::GameObject::Create("Rail");
        auto* sin = rail->AddComponent<SinMove>();
        sin->Width = 6;
        sin->Second = 1.5f;
        // The swinging part is a child object of its own, separate from the rail that carries the
        // component.
        sin->Contents.Reset(sw::GameObject::Create("Blade", rail->transform())->transform());
        sw::GameObject::Create("Fan")->AddComponent<Rotator>()->Speed = 120;
        sw::GameObject::Create("Spin")->AddComponent<AutoRotate>()->RotateSpeed = {0, 90, 0};
    }
    engine.StepFrames(3, kDt);
    const uint64_t before = bench::AllocationCount();
    int frames = 0;
    for (auto _ : state) {
        engine.Step(kDt);
        if (++frames == 15000) {
            // The same restart at 1500 units as for the follower alone; only the follower is put
            // back, while the props carry on from where they are.
            state.PauseTiming();
            move->ResetPosition({0, 0, 0});
            frames = 0;
            state.ResumeTiming();
        }
    }
    state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                     static_cast<double>(state.iterations());
}
BENCHMARK(BM_WorldFrame);

}  // namespace
