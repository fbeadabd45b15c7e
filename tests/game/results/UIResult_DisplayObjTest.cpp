/*
 * Checks the timed reveal of a list of objects: DisplayObject starts with them hidden, and each
 * enabled entry appears once a clock held by the list reaches its delay. Every entry that is still
 * waiting advances that clock, so a delay equals real time only while one entry waits. The tests
 * append entries first, then call DisplayObject, then count frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/results/UIResult_DisplayObj.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class UIResult_DisplayObjTest : public ::testing::Test {
protected:
    sw::GameObject* Entry(const std::string& name, float time, bool enable = true) {
        sw::GameObject* go = sw::GameObject::Create(name);
        list->UIResult_DisplayObjs.push_back({go, time, enable});
        return go;
    }

    // Frames stepped until `go` is active; -1 when it is not within `limit` frames.
    int FramesUntilShown(const sw::GameObject* go, int limit = 240) {
        // Steps before it looks, so the smallest result is 1, and the count starts at the call and
        // not at DisplayObject. The default limit of 240 frames is 4 s.
        for (int frame = 1; frame <= limit; ++frame) {
            engine.Step(kFrame);
            if (go->activeSelf()) return frame;
        }
        return -1;
    }

    // Declared before list, because members are initialised in this order and the initialiser of
    // list already creates a game object.
    sw::Engine engine;
    UIResult_DisplayObj* list =
        sw::GameObject::Create("Display")->AddComponent<UIResult_DisplayObj>();
};

TEST_F(UIResult_DisplayObjTest, ADelayOfZeroShowsOnTheNextFrame) {
    sw::GameObject* item = Entry("Item", 0.0f);
    list->DisplayObject();
    EXPECT_FALSE(item->activeSelf());
    EXPECT_EQ(FramesUntilShown(item), 1);
}

TEST_F(UIResult_DisplayObjTest, OneEntryWaitsItsDelay) {
    sw::GameObject* item = Entry("Item", 0.5f);
    list->DisplayObject();
    // 0.5 s at 60 frames per second is 30 frames; the margin of 1 covers rounding in the summed
    // frame times.
    EXPECT_NEAR(FramesUntilShown(item), 30, 1);
    engine.StepFrames(10, kFrame);
    EXPECT_TRUE(item->activeSelf()) << "it stays shown";
}

// Every waiting reveal advances the one shared clock.
TEST_F(UIResult_DisplayObjTest, WaitingEntriesShareOneFasterClock) {
    sw::GameObject* first = Entry("First", 0.5f);
    sw::GameObject* second = Entry("Second", 1.0f);
    list->DisplayObject();
    const int firstFrame = FramesUntilShown(first);
    // With two entries waiting the clock gains 2/60 s a frame, so it reaches 0.5 after about 15
    // frames, or 0.25 s.
    EXPECT_NEAR(firstFrame * kFrame, 0.25f, 1.5f * kFrame);
    EXPECT_FALSE(second->activeSelf());
    const int secondFrame = firstFrame + FramesUntilShown(second);
    // From then on one entry waits, and the remaining 0.5 on the clock takes 0.5 s of real time:
    // 0.25 + 0.5 = 0.75.
    EXPECT_NEAR(secondFrame * kFrame, 0.75f, 1.5f * kFrame);
}

TEST_F(UIResult_DisplayObjTest, OnlyEnabledEntriesAreRevealedButAllAreHidden) {
    sw::GameObject* shown = Entry("Shown", 0.1f);
    sw::GameObject* left = Entry("Left", 0.1f, false);
    list->HideObject();
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_FALSE(left->activeSelf());
    list->DisplayObject();
    engine.StepFrames(30, kFrame);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(left->activeSelf());
}

TEST_F(UIResult_DisplayObjTest, EnableFlagsByObjectTouchEveryMatch) {
    sw::GameObject* a = Entry("A", 0.1f);
    Entry("B", 0.2f);
    // The list now holds A, B, A, so a change by object has to reach the first and the third
    // entry.
    list->UIResult_DisplayObjs.push_back({a, 0.3f, true});
    const auto flags = [this] {
        std::vector<bool> out;
        for (const auto& e : list->UIResult_DisplayObjs) out.push_back(e.Enable);
        return out;
    };
    list->DisableDisplayObject(a);
    EXPECT_EQ(flags(), (std::vector<bool>{false, true, false}));
    list->DisableDisplayObjectAll();
    EXPECT_EQ(flags(), (std::vector<bool>{false, false, false}));
    list->EnableDisplayObject(a);
    EXPECT_EQ(flags(), (std::vector<bool>{true, false, true}));
    list->EnableDisplayObjectAll();
    EXPECT_EQ(flags(), (std::vector<bool>{true, true, true}));
}

TEST_F(UIResult_DisplayObjTest, AnEmptyListDoesNothing) {
    list->HideObject();
    list->DisplayObject();
    engine.Step(kFrame);
    // With nothing waiting, nothing advances the clock, so it is exactly 0.
    EXPECT_EQ(list->ProgressTime(), 0.0f);
}

TEST_F(UIResult_DisplayObjTest, ARevealStillWorksAfterItsObjectIsDestroyed) {
    sw::GameObject* gone = Entry("Gone", 0.2f);
    sw::GameObject* kept = Entry("Kept", 0.2f);
    list->DisplayObject();
    // The object goes away while its reveal is still waiting. The other entry has the same delay
    // and must still appear; a result of -1 would mean it never did.
    sw::Destroy(gone);
    EXPECT_GT(FramesUntilShown(kept), 0);
}

}  // namespace
