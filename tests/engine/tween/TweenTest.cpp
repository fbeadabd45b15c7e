/*
 * Checks the tween system by starting tweens on transforms, components or plain values and moving
 * time forward by hand. Time advances only through the engine's step calls, so a frame count
 * stands for an exact duration and the tests can name the frame on which something must happen.
 * Each test makes its own engine before it creates objects or tweens, since both live in that
 * engine. Handles returned at the start are used later to ask whether a tween is active or to kill
 * it. The later tests cover callbacks that start, kill or destroy things while the runner is
 * working.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace {

// The durations used below turn into whole frames: 0.25 s is 15, 0.5 s is 30 and 1 s is 60.
constexpr float kDt = 1.0f / 60.0f;

// A minimal component for Fade to drive. It starts fully opaque and keeps the last alpha it was
// given, so the tests can read it directly.
struct FakeGroup : sw::Component, sw::IAlphaTarget {
    float value = 1.0f;
    float alpha() const override { return value; }
    void SetAlpha(float a) override { value = a; }
};

// Makes an object without a parent, so its world and local positions are the same. An engine must
// already exist.
sw::Transform* MakeAt(const glm::vec3& p) {
    sw::Transform* t = sw::GameObject::Create("T")->transform();
    t->SetPosition(p);
    return t;
}

// Every kind of tween lands exactly on its end value (not a + (b - a) * 1) and calls
// OnComplete once, on the frame its duration is used up.
struct CompletionCase {
    const char* name;
    // Starts the tween on a transform placed at 0.2 on each axis; check later receives that same
    // transform, after the final frame.
    std::function<sw::Tween(sw::Transform*)> start;
    std::function<void(sw::Transform*)> check;
};

TEST(Tween, CompletesOnceOnTheLastFrameWithTheExactEndValue) {
    // These are static so that lambdas without captures can reach them.
    static float floatValue = 0.1f;
    static glm::vec3 vecValue{0.1f};
    static sw::Color colorValue{0.1f, 0.2f, 0.3f, 0.4f};
    static FakeGroup* group = nullptr;
    // Most decimal fractions have no exact float form, so start + (end - start) may miss the end
    // by a rounding step. The exact comparisons below would notice that.
    const glm::vec3 end{0.3f, -7.7f, 1.1f};
    const std::vector<CompletionCase> cases = {
        {"Move", [&](sw::Transform* t) { return sw::Tweens::Move(t, end, 0.5f); },
         [&](sw::Transform* t) { EXPECT_EQ(t->position(), end); }},
        {"LocalMove", [&](sw::Transform* t) { return sw::Tweens::LocalMove(t, end, 0.5f); },
         [&](sw::Transform* t) { EXPECT_EQ(t->localPosition(), end); }},
        {"MoveY", [](sw::Transform* t) { return sw::Tweens::MoveY(t, 0.7f, 0.5f); },
         [](sw::Transform* t) { EXPECT_EQ(t->position(), glm::vec3(0.2f, 0.7f, 0.2f)); }},
        {"LocalMoveZ", [](sw::Transform* t) { return sw::Tweens::LocalMoveZ(t, -0.7f, 0.5f); },
         [](sw::Transform* t) { EXPECT_EQ(t->localPosition(), glm::vec3(0.2f, 0.2f, -0.7f)); }},
        {"Scale", [&](sw::Transform* t) { return sw::Tweens::Scale(t, end, 0.5f); },
         [&](sw::Transform* t) { EXPECT_EQ(t->localScale(), end); }},
        {"LocalRotate",
         [](sw::Transform* t) {
             return sw::Tweens::LocalRotate(t, {10.0f, 33.3f, 0.0f}, 0.5f);
         },
         [](sw::Transform* t) {
             // The comparison is exact, so the tween has to finish on the converted target
             // rotation itself and not on an interpolated one that is merely close.
             EXPECT_EQ(t->localRotation(), sw::EulerToQuat({10.0f, 33.3f, 0.0f}));
         }},
        {"Jump", [&](sw::Transform* t) { return sw::Tweens::Jump(t, end, 2.0f, 3, 0.5f); },
         [&](sw::Transform* t) { EXPECT_EQ(t->position(), end); }},
        {"Shake", [](sw::Transform* t) { return sw::Tweens::ShakePosition(t, 0.5f, 2.0f); },
         [](sw::Transform* t) { EXPECT_EQ(t->localPosition(), glm::vec3(0.2f)); }},
        {"Fade",
         [](sw::Transform* t) {
             // The component is added here because it needs the engine of the current case; the
             // pointer is valid only until that engine is gone.
             group = t->gameObject()->AddComponent<FakeGroup>();
             return sw::Tweens::Fade(group, 0.3f, 0.5f);
         },
         [](sw::Transform*) { EXPECT_EQ(group->value, 0.3f); }},
        {"FloatValue",
         [](sw::Transform*) {
             return sw::Tweens::To([] { return floatValue; }, [](float v) { floatValue = v; }, 0.7f,
                                   0.5f);
         },
         [](sw::Transform*) { EXPECT_EQ(floatValue, 0.7f); }},
        {"Vec3Value",
         [&](sw::Transform*) {
             return sw::Tweens::To([] { return vecValue; },
                                   [](const glm::vec3& v) { vecValue = v; }, end, 0.5f);
         },
         [&](sw::Transform*) { EXPECT_EQ(vecValue, end); }},
        {"ColorValue",
         [](sw::Transform*) {
             return sw::Tweens::To([] { return colorValue; },
                                   [](const sw::Color& c) { colorValue = c; },
                                   sw::Color{0.9f, 0.7f, 0.3f, 0.1f}, 0.5f);
         },
         [](sw::Transform*) {
             EXPECT_EQ(colorValue, (sw::Color{0.9f, 0.7f, 0.3f, 0.1f}));
         }},
    };
    for (const CompletionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case keeps the active count free of tweens from the case before.
        sw::Engine engine;
        sw::Transform* t = MakeAt(glm::vec3(0.2f));
        int completed = 0;
        // OutBack runs past the end value and comes back, so the exact landing is tested with a
        // curve that does not simply creep up to it.
        sw::Tween tween = c.start(t).SetEase(sw::Ease::OutBack).OnComplete([&] { ++completed; });
        // 29 frames are about 0.483 s, just short of the 0.5 s duration; the single step after
        // them uses it up.
        engine.StepFrames(29, kDt);
        EXPECT_EQ(completed, 0);
        EXPECT_TRUE(tween.IsActive());
        engine.Step(kDt);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(tween.IsActive());
        c.check(t);
        // Further frames would expose a tween that completes again or stays in the runner.
        engine.StepFrames(10, kDt);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(sw::Tweens::ActiveCount(), 0);
    }
}

TEST(Tween, DefaultEaseIsOutQuadAndAxisTweensCompose) {
    sw::Engine engine;
    sw::Transform* t = MakeAt({0, 0, 0});
    // Both tweens drive the same transform, so each may write only its own axis. If one wrote back
    // a whole position remembered from its start, it would undo the other's progress.
    sw::Tweens::MoveX(t, 4.0f, 1.0f);
    sw::Tweens::MoveY(t, 8.0f, 1.0f).SetEase(sw::Ease::Linear);
    engine.StepFrames(30, kDt);
    EXPECT_NEAR(t->position().x, 3.0f, 1e-4f);  // OutQuad(0.5) = 0.75
    EXPECT_NEAR(t->position().y, 4.0f, 1e-4f);
    engine.StepFrames(30, kDt);
    EXPECT_EQ(t->position(), glm::vec3(4.0f, 8.0f, 0.0f));
}

TEST(Tween, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    sw::Engine engine;
    sw::Transform* t = MakeAt({0, 0, 0});
    sw::Tweens::Move(t, {10, 0, 0}, 1.0f).SetEase(sw::Ease::Linear).SetDelay(0.5f);
    // The delay lasts 30 frames, so after 29 the tween must not have touched the position.
    engine.StepFrames(29, kDt);
    EXPECT_EQ(t->position(), glm::vec3(0.0f));
    t->SetPosition({2, 0, 0});  // moved by other code during the delay
    // One frame uses up the delay and 30 more are half of the duration: 2 + (10 - 2) * 0.5 = 6.
    engine.StepFrames(1 + 30, kDt);
    EXPECT_NEAR(t->position().x, 6.0f, 1e-3f);  // halfway from 2, not from 0
    engine.StepFrames(30, kDt);
    EXPECT_EQ(t->position().x, 10.0f);
}

TEST(Tween, KillStopsWhereItIsAndKillCompleteJumpsToTheEnd) {
    sw::Engine engine;
    sw::Transform* a = MakeAt({0, 0, 0});
    sw::Transform* b = MakeAt({0, 0, 0});
    sw::Transform* c = MakeAt({0, 0, 0});
    int aDone = 0, bDone = 0, cDone = 0;
    sw::Tween ta = sw::Tweens::Move(a, {1, 0, 0}, 1.0f).OnComplete([&] { ++aDone; });
    sw::Tween tb = sw::Tweens::Move(b, {1, 0, 0}, 1.0f).OnComplete([&] { ++bDone; });
    // Still in its delay: completing it must still land on the end.
    sw::Tween tc =
        sw::Tweens::Move(c, {0.3f, 0, 0}, 1.0f).SetDelay(5.0f).OnComplete([&] { ++cDone; });
    engine.StepFrames(30, kDt);
    // Remembers where the first tween was halfway through, to show that a plain kill leaves the
    // target there.
    const glm::vec3 mid = a->position();
    ta.Kill();
    sw::Tweens::Kill(tb, true);
    tc.Kill(true);
    tb.Kill(true);  // already ended: no second callback
    // Enough time for a surviving tween to reach its end, so the position of the first object also
    // proves that its tween is gone.
    engine.StepFrames(60, kDt);
    EXPECT_EQ(a->position(), mid);
    EXPECT_EQ(aDone, 0);
    EXPECT_EQ(b->position(), glm::vec3(1, 0, 0));
    EXPECT_EQ(bDone, 1);
    EXPECT_EQ(c->position(), glm::vec3(0.3f, 0, 0));
    EXPECT_EQ(cDone, 1);
}

TEST(Tween, KillTargetEndsOnlyThatTargetsTweens) {
    sw::Engine engine;
    sw::Transform* a = MakeAt({0, 0, 0});
    sw::Transform* b = MakeAt({0, 0, 0});
    int done = 0;
    sw::Tweens::Move(a, {1, 0, 0}, 1.0f).OnComplete([&] { ++done; });
    sw::Tweens::Scale(a, 2.0f, 1.0f).OnComplete([&] { ++done; });
    float linked = 0.0f;
    // A tween of a plain value has no target object of its own. The link ties it to the first
    // transform, so killing by that target reaches it too.
    sw::Tweens::To([&] { return linked; }, [&](float v) { linked = v; }, 1.0f, 1.0f)
        .SetLink(a)
        .OnComplete([&] { ++done; });
    sw::Tween other = sw::Tweens::Move(b, {1, 0, 0}, 1.0f);
    // Passing true completes the tweens as they are killed: the two direct ones and the linked one
    // reach their end values and run their callbacks, hence 3.
    EXPECT_EQ(sw::Tweens::KillTarget(a, true), 3);
    EXPECT_EQ(done, 3);
    EXPECT_EQ(a->localScale(), glm::vec3(2.0f));
    EXPECT_EQ(linked, 1.0f);
    EXPECT_TRUE(other.IsActive());
    // The return value counts tweens ended by this call, and none are left on this target.
    EXPECT_EQ(sw::Tweens::KillTarget(a), 0);
    EXPECT_EQ(sw::Tweens::KillTarget(b->gameObject()), 1);  // its transform's tween
    EXPECT_FALSE(other.IsActive());
}

TEST(Tween, DiesSilentlyWithItsTarget) {
    sw::Engine engine;
    sw::Transform* moved = MakeAt({0, 0, 0});
    sw::GameObject* faded = sw::GameObject::Create("Faded");
    FakeGroup* group = faded->AddComponent<FakeGroup>();
    sw::GameObject* owner = sw::GameObject::Create("Owner");
    // This object is destroyed in the first update of its own tween, so the runner must notice
    // that the target has gone before it uses it again or reports completion.
    sw::Transform* selfKiller = MakeAt({0, 0, 0});
    int callbacks = 0;
    float linked = 0.0f;
    sw::Tween move = sw::Tweens::Move(moved, {1, 0, 0}, 1.0f).OnComplete([&] { ++callbacks; });
    sw::Tweens::Fade(group, 0.0f, 1.0f).OnComplete([&] { ++callbacks; });
    sw::Tweens::To([&] { return linked; }, [&](float v) { linked = v; }, 1.0f, 1.0f)
        .SetLink(owner)
        .OnComplete([&] { ++callbacks; });
    // The target destroyed from inside the tween's own callback.
    sw::Tweens::Move(selfKiller, {1, 0, 0}, 1.0f)
        .OnUpdate([selfKiller] { sw::DestroyImmediate(selfKiller->gameObject()); })
        .OnComplete([&] { ++callbacks; });
    // Lets the tweens get part of the way first, so that the linked value stops between its start
    // and its end.
    engine.StepFrames(10, kDt);
    sw::Destroy(moved->gameObject());
    sw::Destroy(faded);
    sw::DestroyImmediate(owner);
    // Read after the immediate destruction of the owner; the value must not change from here on.
    const float linkedAtDeath = linked;
    // Two seconds, twice the duration of any tween here, so a survivor would have run its callback
    // by then.
    engine.StepFrames(120, kDt);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(linked, linkedAtDeath);
    EXPECT_EQ(sw::Tweens::ActiveCount(), 0);
    move.Kill(true);  // harmless on a dead handle
}

TEST(Tween, TimeScaleZeroPausesScaledTweensOnly) {
    sw::Engine engine;
    sw::Transform* scaled = MakeAt({0, 0, 0});
    sw::Transform* unscaled = MakeAt({0, 0, 0});
    int scaledDone = 0, unscaledDone = 0;
    sw::Tweens::Move(scaled, {1, 0, 0}, 0.5f).SetDelay(0.1f).OnComplete([&] { ++scaledDone; });
    // SetUpdate(true) makes this tween follow unscaled time, so it runs through its delay and
    // duration while the other stands still.
    sw::Tweens::Move(unscaled, {1, 0, 0}, 0.5f).SetDelay(0.1f).SetUpdate(true).OnComplete([&] {
        ++unscaledDone;
    });
    // At a scale of zero the frames go by without adding scaled time, so the first tween does not
    // even use up its delay.
    sw::Time::SetTimeScale(0.0f);
    engine.StepFrames(120, kDt);
    EXPECT_EQ(scaled->position(), glm::vec3(0.0f));
    EXPECT_EQ(scaledDone, 0);
    EXPECT_EQ(unscaled->position(), glm::vec3(1, 0, 0));
    EXPECT_EQ(unscaledDone, 1);
    sw::Time::SetTimeScale(1.0f);
    // 0.1 s of delay and 0.5 s of movement are 36 frames. Finishing in exactly that many shows
    // that nothing was counted during the pause.
    engine.StepFrames(36, kDt);
    EXPECT_EQ(scaledDone, 1);
}

TEST(Tween, LoopsYoyoEndsAtTheStartAndInfiniteLoopsNeverComplete) {
    sw::Engine engine;
    sw::Transform* yoyo = MakeAt({0.2f, 0, 0});
    sw::Transform* restart = MakeAt({0, 0, 0});
    sw::Transform* forever = MakeAt({0, 0, 0});
    int yoyoDone = 0, restartDone = 0, foreverDone = 0;
    // The first loop goes from 0.2 to 1 and the second comes back, so the exact end value is the
    // start value.
    sw::Tweens::MoveX(yoyo, 1.0f, 0.5f)
        .SetLoops(2, sw::LoopType::Yoyo)
        .SetEase(sw::Ease::Linear)
        .OnComplete([&] { ++yoyoDone; });
    // Without a loop type each loop starts again from the beginning, so this tween ends at 1 after
    // its third loop.
    sw::Tweens::MoveX(restart, 1.0f, 0.5f).SetLoops(3).SetEase(sw::Ease::Linear).OnComplete([&] {
        ++restartDone;
    });
    sw::Tween foreverTween =
        sw::Tweens::MoveX(forever, 1.0f, 0.5f).SetLoops(-1).OnComplete([&] { ++foreverDone; });
    engine.StepFrames(45, kDt);  // 1.5 loops
    // Half of the way back from 1 to 0.2 is 0.6, while the restarting tween is halfway up again at
    // 0.5.
    EXPECT_NEAR(yoyo->position().x, 0.6f, 1e-3f);
    EXPECT_NEAR(restart->position().x, 0.5f, 1e-3f);
    // Frame 60 ends two loops: the yoyo tween is finished, and the restarting one still has its
    // third to go.
    engine.StepFrames(15, kDt);
    EXPECT_EQ(yoyoDone, 1);
    EXPECT_EQ(yoyo->position().x, 0.2f);
    EXPECT_EQ(restartDone, 0);
    engine.StepFrames(30, kDt);
    EXPECT_EQ(restartDone, 1);
    EXPECT_EQ(restart->position().x, 1.0f);
    // Ten more seconds are 20 further loops of 0.5 s, and the endless tween must neither complete
    // nor expire.
    engine.StepFrames(600, kDt);
    EXPECT_EQ(foreverDone, 0);
    EXPECT_TRUE(foreverTween.IsActive());
}

TEST(Tween, JumpArcsAboveTheLineAndLandsOnTheGround) {
    sw::Engine engine;
    sw::Transform* t = MakeAt({0, 0, 0});
    // Two jumps in one second take 30 frames each, so the arcs peak at frames 15 and 45 and touch
    // the ground at 30 and 60.
    sw::Tweens::Jump(t, {4, 0, 2}, 2.0f, 2, 1.0f).SetEase(sw::Ease::Linear);
    float highest = 0.0f;
    // Starts above any height the jump reaches, so the first sample replaces it.
    float lowestAfterStart = 10.0f;
    for (int frame = 1; frame <= 60; ++frame) {
        engine.Step(kDt);
        highest = std::max(highest, t->position().y);
        if (frame == 30) {
            EXPECT_NEAR(t->position().y, 0.0f, 1e-4f);  // between the jumps
        }
        if (frame == 15) {
            EXPECT_NEAR(t->position().y, 2.0f, 1e-4f);  // top of the first arc
            // The ground movement is linear across both jumps: a quarter of the way to 4 is 1.
            EXPECT_NEAR(t->position().x, 1.0f, 1e-4f);
        }
        if (frame > 1 && frame < 60) lowestAfterStart = std::min(lowestAfterStart, t->position().y);
    }
    EXPECT_NEAR(highest, 2.0f, 1e-3f);
    // The small allowance below zero is for rounding where the arcs meet.
    EXPECT_GE(lowestAfterStart, -1e-5f);
    EXPECT_EQ(t->position(), glm::vec3(4, 0, 2));
}

TEST(Tween, ShakeStaysNearTheOriginFadesAndReturnsToIt) {
    // Records one offset from the start position per frame. The engine is created inside, so the
    // second run begins from the same state as the first.
    auto run = [](std::vector<glm::vec3>& samples) {
        sw::Engine engine;
        sw::Transform* t = MakeAt({1, 2, 3});
        sw::Tweens::ShakePosition(t, 1.0f, 0.5f, 10, 90.0f, true).SetEase(sw::Ease::Linear);
        for (int frame = 0; frame < 60; ++frame) {
            engine.Step(kDt);
            samples.push_back(t->localPosition() - glm::vec3(1, 2, 3));
        }
    };
    std::vector<glm::vec3> first, second;
    run(first);
    run(second);
    EXPECT_EQ(first, second);         // deterministic per run
    float early = 0.0f, late = 0.0f;  // largest swing in the first third and the last fifth
    for (size_t i = 0; i < first.size(); ++i) {
        const float d = glm::length(first[i]);
        // The strength of 0.5 limits the length of the whole offset, not just that of each axis.
        EXPECT_LE(d, 0.5f + 1e-4f);
        if (i < 20) early = std::max(early, d);
        if (i >= 48) late = std::max(late, d);
    }
    // A shake that hardly moved would make the fading check meaningless, so a real early swing is
    // required first.
    EXPECT_GT(early, 0.2f);
    EXPECT_LT(late, early * 0.5f);
    // The last sample must be exactly zero, or repeated shakes would slowly carry an object away
    // from its place.
    EXPECT_EQ(first.back(), glm::vec3(0.0f));
}

TEST(Tween, RotationTurnsTheShortWayOrSpinsBeyond360) {
    sw::Engine engine;
    sw::Transform* fast = MakeAt({0, 0, 0});
    sw::Transform* spin = MakeAt({0, 0, 0});
    sw::Tweens::LocalRotate(fast, {0, 270, 0}, 1.0f).SetEase(sw::Ease::Linear);
    sw::Tweens::LocalRotate(spin, {0, 720, 0}, 1.0f, sw::RotateMode::FastBeyond360)
        .SetEase(sw::Ease::Linear);
    engine.StepFrames(15, kDt);
    // 270 the short way is -90: a quarter of the way is -22.5 degrees.
    const glm::vec3 fastForward = fast->forward();
    // The sign shows the direction: the short way gives a sine of about -0.38, while the long way
    // would be at 67.5 degrees with a positive one.
    EXPECT_NEAR(fastForward.x, std::sin(glm::radians(-22.5f)), 1e-3f);
    // A quarter of 720 is half a turn.
    EXPECT_NEAR(spin->forward().z, -1.0f, 1e-3f);
    engine.StepFrames(45, kDt);
    // 720 degrees are two full turns, so the object faces forward again as it did at the start.
    EXPECT_NEAR(spin->forward().z, 1.0f, 1e-4f);
}

TEST(Tween, CallbacksMayStartAndKillTweensWhileTheRunnerIterates) {
    sw::Engine engine;
    sw::Transform* t = MakeAt({0, 0, 0});
    std::vector<sw::Tween> spawned;
    // Growing the pool from inside a callback reallocates it under the running pass.
    sw::Tween spawner = sw::Tweens::MoveX(t, 1.0f, 1.0f);
    // The handler refers to the spawner by its handle, which is assigned before the first step
    // runs. Killing itself here limits the spawning to one update.
    spawner.OnUpdate([&] {
        for (int i = 0; i < 200; ++i)
            spawned.push_back(sw::Tweens::MoveZ(sw::GameObject::Create("S")->transform(), 1, 1));
        spawner.Kill();
    });
    bool chainedDone = false;
    // The completion callback starts the way back, so the chained tween begins at 1, where the
    // first one ended.
    sw::Tweens::MoveY(t, 1.0f, 0.25f).OnComplete([&] {
        sw::Tweens::MoveY(t, 0.0f, 0.25f).OnComplete([&] { chainedDone = true; });
    });
    engine.Step(kDt);
    EXPECT_FALSE(spawner.IsActive());
    // The 200 spawned tweens and the one on the y axis; the spawner has already left the count.
    EXPECT_EQ(sw::Tweens::ActiveCount(), 201);
    // The first ends on frame 15; the chained one is first stepped on frame 16, so it does
    // not get frame 15's time twice.
    engine.StepFrames(28, kDt);
    // Frame 29 in total. The chained tween is stepped on frames 16 to 30, so it still lacks one.
    EXPECT_FALSE(chainedDone);
    engine.Step(kDt);
    EXPECT_TRUE(chainedDone);
    EXPECT_EQ(t->position().y, 0.0f);
}

TEST(Tween, TweensStartedFromCallbacksFirstStepOnTheNextFrame) {
    sw::Engine engine;
    sw::Transform* a = MakeAt({0, 0, 0});
    sw::Transform* b = MakeAt({0, 0, 0});
    sw::Tween late;
    bool started = false;
    sw::Tweens::MoveX(a, 1.0f, 1.0f).OnUpdate([&] {
        // The update runs on each frame, so the flag makes sure that just one tween is started.
        if (started) return;
        started = true;
        late = sw::Tweens::MoveX(b, 1.0f, 0.25f);
    });
    // Leaves a free slot after the first tween, which `late` reuses mid-pass.
    sw::Tweens::MoveY(b, 1.0f, 1.0f).Kill();
    // The late tween starts during frame 1 and needs 15 frames of its own, 2 to 16. If it were
    // also stepped in the pass that started it, it would end on frame 15 and fail the next check.
    engine.StepFrames(15, kDt);
    EXPECT_TRUE(late.IsActive());
    engine.Step(kDt);
    EXPECT_FALSE(late.IsActive());
}

TEST(Tween, NullTargetsAndStaleHandlesAreHarmless) {
    // Declared outside the block so that the handle outlives the engine that made the tween.
    sw::Tween stale;
    {
        sw::Engine first;
        stale = sw::Tweens::Move(MakeAt({0, 0, 0}), {1, 1, 1}, 5.0f);
        EXPECT_TRUE(stale.IsActive());
    }
    sw::Engine engine;
    sw::Tween fresh = sw::Tweens::Move(MakeAt({0, 0, 0}), {1, 1, 1}, 5.0f);
    EXPECT_FALSE(stale.IsActive());  // same slot, other engine
    // Killing through the old handle must not touch the new tween that now sits in the same slot.
    stale.Kill();
    EXPECT_TRUE(fresh.IsActive());

    sw::LogCapture log;
    // A null target is logged as an error and gives an inactive handle. The setters chained after
    // it must accept that handle, so callers need no check in between.
    sw::Tween none = sw::Tweens::Move(nullptr, {1, 1, 1}, 1.0f).SetDelay(1).OnComplete([] {});
    EXPECT_FALSE(none.IsActive());
    EXPECT_TRUE(log.Contains(sw::LogLevel::Error, "Tweens::Move: target is null"));
    none.Kill(true);
}

}  // namespace
