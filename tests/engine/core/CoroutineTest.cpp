/*
 * Checks when coroutines start, resume and end as the engine is stepped by fixed amounts. A Host
 * component supplies the sequences and notes what they did in steps and resumedFrame, which the
 * tests compare with the frames they stepped. The wait kinds, nesting, and the ways a sequence is
 * stopped are covered, along with the release of its locals. A sequence runs up to its first wait
 * inside StartCoroutine, so some steps exist before any frame has passed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/coroutine/CoroutineScheduler.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Host : sw::Component {
    std::vector<std::string> steps;
    // Stays -1 while the wait has not ended, which is what the paused case expects.
    int64_t resumedFrame = -1;
    bool flag = false;
    // Must be set before Forever starts, because its guard copies the pointer when the body first
    // runs.
    std::vector<int>* trackedDtor = nullptr;

    sw::Coroutine WaitSeconds(double seconds) {
        steps.push_back("begin");
        co_await sw::WaitForSeconds(seconds);
        resumedFrame = sw::Time::frameCount();
        steps.push_back("end");
    }
    sw::Coroutine WaitReal(double seconds) {
        co_await sw::WaitForSecondsRealtime(seconds);
        resumedFrame = sw::Time::frameCount();
    }
    sw::Coroutine Frames() {
        for (int i = 0; i < 3; ++i) {
            steps.push_back("f" + std::to_string(sw::Time::frameCount()));
            co_await sw::WaitForNextFrame();
        }
    }
    sw::Coroutine Until() {
        co_await sw::WaitUntil([&] { return flag; });
        steps.push_back("until");
        co_await sw::WaitWhile([&] { return flag; });
        steps.push_back("while");
    }
    // The name is taken by value, so the string lives in the coroutine's own frame across the
    // wait.
    sw::Coroutine Child(std::string name) {
        steps.push_back(name + ".start");
        co_await sw::WaitForNextFrame();
        steps.push_back(name + ".end");
    }
    sw::Coroutine Parent() {
        steps.push_back("parent.start");
        co_await Child("a");
        co_await Child("b");
        steps.push_back("parent.end");
    }
    sw::Coroutine Forever() {
        // Its destructor runs when the coroutine frame is destroyed, since the loop below never
        // ends by itself; each entry in the vector therefore stands for one freed sequence.
        struct Guard {
            std::vector<int>* out;
            ~Guard() {
                if (out) out->push_back(1);
            }
        } guard{trackedDtor};
        while (true) {
            steps.push_back("tick");
            co_await sw::WaitForNextFrame();
        }
    }
};

class CoroutineTest : public ::testing::Test {
protected:
    sw::Engine engine;
    Host* host = sw::GameObject::Create("Host")->AddComponent<Host>();
};

TEST_F(CoroutineTest, RunsToTheFirstWaitAtOnce) {
    host->StartCoroutine(host->WaitSeconds(1.0));
    EXPECT_EQ(host->steps, (std::vector<std::string>{"begin"}));
}

// One second of scaled time takes 60 fixed steps at scale 1, 120 at 0.5, never at 0.
struct ScaleCase {
    float timeScale;
    int64_t expectedFrame;  // -1: never within the window
};

class CoroutineTimeScale : public CoroutineTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CoroutineTimeScale, WaitForSecondsFollowsScaledTime) {
    engine.clock().timeScale = GetParam().timeScale;
    host->StartCoroutine(host->WaitSeconds(1.0));
    // 200 steps leave room for the slowest finishing case, 120, and show that scale 0 doesn't
    // finish.
    engine.StepFrames(200, kDt);
    EXPECT_EQ(host->resumedFrame, GetParam().expectedFrame);
}

INSTANTIATE_TEST_SUITE_P(Scales, CoroutineTimeScale,
                         ::testing::Values(ScaleCase{1.0f, 60}, ScaleCase{0.5f, 120},
                                           ScaleCase{0.0f, -1}));

TEST_F(CoroutineTest, WholeNumberOfFloatStepsIsNotAFrameShort) {
    host->StartCoroutine(host->WaitSeconds(0.5));
    // The float nearest 0.02 is slightly smaller, so 25 steps add up to just under 0.5. A plain
    // comparison would resume at frame 26; the wait has to allow for the rounding.
    engine.StepFrames(30, 1.0f / 50.0f);
    EXPECT_EQ(host->resumedFrame, 25);
}

TEST_F(CoroutineTest, RealtimeWaitIgnoresTimeScale) {
    engine.clock().timeScale = 0.0f;
    host->StartCoroutine(host->WaitReal(0.5));
    engine.StepFrames(40, kDt);
    // Half a second of unscaled time is 30 steps of 1/60, even though scaled time stands still.
    EXPECT_EQ(host->resumedFrame, 30);
}

TEST_F(CoroutineTest, NextFrameResumesOncePerFrame) {
    engine.Step(kDt);  // frame 1
    host->StartCoroutine(host->Frames());
    // "f1" was recorded at the start, in the frame already stepped. Two steps add "f2" and "f3",
    // the third ends the loop and the rest find nothing to run.
    engine.StepFrames(5, kDt);
    EXPECT_EQ(host->steps, (std::vector<std::string>{"f1", "f2", "f3"}));
}

TEST_F(CoroutineTest, UntilAndWhilePredicates) {
    host->StartCoroutine(host->Until());
    engine.StepFrames(3, kDt);
    EXPECT_TRUE(host->steps.empty());
    host->flag = true;
    // The sequence passes the first wait and reaches the second in this step. The flag is still
    // true, so WaitWhile holds it there until the flag is cleared.
    engine.Step(kDt);
    EXPECT_EQ(host->steps, (std::vector<std::string>{"until"}));
    engine.StepFrames(3, kDt);
    host->flag = false;
    engine.Step(kDt);
    EXPECT_EQ(host->steps, (std::vector<std::string>{"until", "while"}));
}

TEST_F(CoroutineTest, AwaitingAnotherSequenceRunsItNested) {
    host->StartCoroutine(host->Parent());
    EXPECT_EQ(host->steps, (std::vector<std::string>{"parent.start", "a.start"}));
    // The end of the first child hands control back to the parent within the same step, so "a.end"
    // and "b.start" share a frame and nesting costs no extra one.
    engine.Step(kDt);
    EXPECT_EQ(host->steps.back(), "b.start");
    engine.Step(kDt);
    EXPECT_EQ(host->steps, (std::vector<std::string>{"parent.start", "a.start", "a.end", "b.start",
                                                     "b.end", "parent.end"}));
    EXPECT_EQ(engine.coroutines().RunningCount(), 0u);
}

TEST_F(CoroutineTest, StopHandleEndsTheSequenceAndFreesItsLocals) {
    std::vector<int> destroyed;
    host->trackedDtor = &destroyed;
    sw::CoroutineHandle h = host->StartCoroutine(host->Forever());
    engine.StepFrames(2, kDt);
    EXPECT_TRUE(engine.coroutines().IsRunning(h));
    // Stopping destroys the frame at once, not at the next step: the guard has already reported
    // below.
    host->StopCoroutine(h);
    EXPECT_FALSE(engine.coroutines().IsRunning(h));
    EXPECT_EQ(destroyed.size(), 1u);
    const size_t ticks = host->steps.size();
    engine.StepFrames(2, kDt);
    EXPECT_EQ(host->steps.size(), ticks);
}

TEST_F(CoroutineTest, DeactivatingOrDestroyingTheOwnerStopsIt) {
    std::vector<int> destroyed;
    host->trackedDtor = &destroyed;
    host->StartCoroutine(host->Forever());
    host->gameObject()->SetActive(false);
    EXPECT_EQ(destroyed.size(), 1u);
    // Reactivating the object doesn't bring the stopped sequence back, hence the new start.
    host->gameObject()->SetActive(true);
    host->StartCoroutine(host->Forever());
    sw::Destroy(host->gameObject());
    // Destroy takes effect at the end of this step, and the second guard reports then.
    engine.Step(kDt);
    EXPECT_EQ(destroyed.size(), 2u);
    EXPECT_EQ(engine.coroutines().RunningCount(), 0u);
}

TEST_F(CoroutineTest, DisablingTheComponentDoesNotStopIt) {
    host->StartCoroutine(host->Frames());
    host->SetEnabled(false);
    // "f0" comes from the start, "f1" and "f2" from the first two steps, although the component is
    // disabled.
    engine.StepFrames(3, kDt);
    EXPECT_EQ(host->steps.size(), 3u);
}

TEST_F(CoroutineTest, ACreatedButNeverStartedSequenceIsFreed) {
    std::vector<int> destroyed;
    host->trackedDtor = &destroyed;
    { [[maybe_unused]] sw::Coroutine c = host->Forever(); }
    engine.Step(kDt);  // ASan would report the frame as leaked otherwise
    EXPECT_TRUE(host->steps.empty());
}

}  // namespace
