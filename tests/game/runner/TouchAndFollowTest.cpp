/*
 * Steps an engine frame by frame and checks what a touch reader and a position follower give back.
 * For the reader, input is injected between steps, so a change shows up in the next step's
 * callback, and index n in the record belongs to step n + 1. The follower is checked through its
 * transform after the target has moved.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "game/runner/FollowTarget.h"
#include "game/runner/TouchEvent.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Recorded {
    std::vector<TouchInfo> phases;
    std::vector<glm::vec2> positions;
};

TouchEvent* Reader(bool isEditor, Recorded& out) {
    auto* touch = sw::GameObject::Create("Touch")->AddComponent<TouchEvent>();
    touch->isEditor = isEditor;
    // The callback holds a reference to the caller's record, so that record has to stay alive
    // while the engine is stepped.
    touch
        ->OnTouchInfo([&out, touch](const TouchInfo& info) {
            out.phases.push_back(info);
            out.positions.push_back(touch->GetTouchPos());
        })
        .AddTo(touch);
    return touch;
}

TEST(TouchEventTest, TheMouseReadsBeganMovedEveryHeldFrameEndedThenNone) {
    sw::Engine engine;
    sw::Input::SetSimulateMouseWithTouches(false);
    Recorded rec;
    Reader(true, rec);
    sw::InputState& input = sw::Input::state();
    engine.Step(kDt);
    input.InjectMouseButton(true, {10, 20});
    engine.Step(kDt);
    engine.Step(kDt);  // held without moving
    input.InjectMouseMove({30, 20});
    engine.Step(kDt);
    input.InjectMouseButton(false, {30, 20});
    engine.Step(kDt);
    engine.Step(kDt);
    // A held mouse reads Moved even on the frame without movement, whereas a resting finger in the
    // next test reads Stationary.
    EXPECT_EQ(rec.phases,
              (std::vector<TouchInfo>{TouchInfo::None, TouchInfo::Began, TouchInfo::Moved,
                                      TouchInfo::Moved, TouchInfo::Ended, TouchInfo::None}));
    EXPECT_EQ(rec.positions[3], glm::vec2(30, 20));
}

TEST(TouchEventTest, ATouchScreenReadsTheFirstFingersPhase) {
    sw::Engine engine;
    Recorded rec;
    Reader(false, rec);
    sw::InputState& input = sw::Input::state();
    engine.Step(kDt);
    input.InjectTouch(3, sw::TouchPhase::Began, {100, 200});
    engine.Step(kDt);
    engine.Step(kDt);
    input.InjectTouch(3, sw::TouchPhase::Moved, {110, 200});
    engine.Step(kDt);
    input.InjectTouch(3, sw::TouchPhase::Canceled, {110, 200});
    engine.Step(kDt);
    engine.Step(kDt);
    EXPECT_EQ(rec.phases,
              (std::vector<TouchInfo>{TouchInfo::None, TouchInfo::Began, TouchInfo::Stationary,
                                      TouchInfo::Moved, TouchInfo::Canceled, TouchInfo::None}));
    EXPECT_EQ(rec.positions[3], glm::vec2(110, 200));
    // The sixth step comes after the cancel, when no finger is left, and the position falls back
    // to zero.
    EXPECT_EQ(rec.positions[5], glm::vec2(0, 0));
}

TEST(FollowTargetTest, SnapsWhenFirstActiveThenTrailsByAxisFractions) {
    sw::Engine engine;
    sw::GameObject* target = sw::GameObject::Create("Target");
    target->transform()->SetPosition({1, 2, 3});
    auto* follow = sw::GameObject::Create("Follow")->AddComponent<FollowTarget>();
    follow->Target.Reset(target->transform());
    follow->Offset = {0, 1, 0};
    follow->MovePow = {1.0f, 0.5f, 0.0f};
    engine.Step(kDt);
    // Snapping ignores the fractions: z reaches 3 although its fraction is 0.
    EXPECT_EQ(follow->transform()->position(), glm::vec3(1, 3, 3));

    target->transform()->SetPosition({5, 6, 7});
    engine.Step(kDt);
    // The goal is now (5, 7, 7). From (1, 3, 3), x covers the whole gap, y half of 4 and z
    // nothing; the next step halves the remaining 2 in y, giving 6.
    EXPECT_EQ(follow->transform()->position(), glm::vec3(5, 5, 3));
    engine.Step(kDt);
    EXPECT_EQ(follow->transform()->position(), glm::vec3(5, 6, 3));

    follow->Target.Reset();
    follow->FixPosition();
    engine.Step(kDt);
    EXPECT_EQ(follow->transform()->position(), glm::vec3(5, 6, 3));
}

}  // namespace
