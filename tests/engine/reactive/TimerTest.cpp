/*
 * Steps an engine by hand so that the frame on which a one-shot timer fires can be counted
 * exactly. Each test creates its engine before subscribing, then compares counters or a shared log
 * after a known number of steps. Covered are scaled and unscaled time, cancellation by handle or
 * by owner, and the place of timer delivery within a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/TimerService.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Logs its callbacks so a test can read their order against timers. The log pointer must be set
// before the next step, because both callbacks dereference it unchecked.
struct Recorder : sw::Component {
    std::vector<std::string>* log = nullptr;
    void Update() override { log->push_back("update"); }
    void LateUpdate() override { log->push_back("late"); }
};

TEST(Timer, FiresOnceAfterTheRightNumberOfSteps) {
    struct Case {
        float step;
        int steps;  // of 0.5 s
    };
    // Float steps of 1/50 sum to just under 0.5 after 25 of them.
    for (const Case c : {Case{1.0f / 60.0f, 30}, Case{1.0f / 50.0f, 25}, Case{0.1f, 5}}) {
        SCOPED_TRACE(c.steps);
        sw::Engine engine;
        int scaled = 0, unscaled = 0;
        sw::Disposable a = sw::Observable::Timer(0.5).Subscribe([&] { ++scaled; });
        sw::Disposable b = sw::Observable::TimerUnscaled(0.5).Subscribe([&] { ++unscaled; });
        // One step short of due: 29/60 is about 0.483 s, 24/50 is 0.48 s and 4 * 0.1 is 0.4 s.
        engine.StepFrames(c.steps - 1, c.step);
        EXPECT_EQ(scaled, 0);
        EXPECT_EQ(unscaled, 0);
        engine.Step(c.step);
        EXPECT_EQ(scaled, 1);
        EXPECT_EQ(unscaled, 1);
        engine.StepFrames(60, c.step);
        EXPECT_EQ(scaled, 1);
        EXPECT_EQ(unscaled, 1);
        // Both handles are still in scope, so it is firing, not disposal, that empties the queue.
        EXPECT_EQ(engine.Service<sw::TimerService>().pendingCount(), 0u);
    }
}

TEST(Timer, PausedTimeHoldsScaledTimersOnly) {
    sw::Engine engine;
    sw::Time::SetTimeScale(0.0f);
    int scaled = 0, unscaled = 0;
    sw::Disposable a = sw::Observable::Timer(0.5).Subscribe([&] { ++scaled; });
    sw::Disposable b = sw::Observable::TimerUnscaled(0.5).Subscribe([&] { ++unscaled; });
    engine.StepFrames(120, kDt);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 1);
    sw::Time::SetTimeScale(1.0f);
    // The 2 s spent at scale 0 earn no credit: the scaled timer still needs its full 30 steps.
    engine.StepFrames(29, kDt);
    EXPECT_EQ(scaled, 0);
    engine.Step(kDt);
    EXPECT_EQ(scaled, 1);
}

TEST(Timer, DisposedOrOwnerDestroyedTimersNeverFire) {
    sw::Engine engine;
    int fired = 0;
    sw::Disposable cancelled = sw::Observable::Timer(0.1).Subscribe([&] { ++fired; });
    sw::GameObject* go = sw::GameObject::Create("Owner");
    std::vector<std::string> log;
    Recorder* owner = go->AddComponent<Recorder>();
    owner->log = &log;
    sw::Observable::Timer(0.1).Subscribe([&] { ++fired; }).AddTo(owner);
    // 0.05 s of 0.1 s, so both timers are still pending when they are cancelled.
    engine.StepFrames(3, kDt);
    cancelled.Dispose();
    sw::Destroy(go);
    engine.StepFrames(30, kDt);
    EXPECT_EQ(fired, 0);
    cancelled.Dispose();
}

TEST(Timer, DeliversBetweenUpdateAndLateUpdateAndMayScheduleMore) {
    sw::Engine engine;
    std::vector<std::string> log;
    sw::GameObject::Create("R")->AddComponent<Recorder>()->log = &log;
    // Lives outside the callback that assigns it, so the handle outlasts that call.
    sw::Disposable next;
    sw::Disposable first = sw::Observable::Timer(0.0).Subscribe([&] {
        log.push_back("timer");
        // Already due, but it waits for the next pass rather than chaining within this one.
        next = sw::Observable::Timer(0.0).Subscribe([&] { log.push_back("next"); });
    });
    engine.Step(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "timer", "late"}));
    log.clear();
    engine.StepFrames(2, kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "next", "late", "update", "late"}));
}

}  // namespace
