/*
 * Checks the face that reacts to the result, and the taste gauge beside it. The saved skin
 * selection decides which model ResetResult builds under ContentsRoot; UpdateFaceBlend then sets
 * targets that the face approaches as the engine steps, and StartResult sets animator triggers.
 * The tests read the outcome from the animator's parameters and trigger log, so they call
 * ResetResult before they use the animator. The gauge is tested on its own, with its own engine.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "../data/DataTestEnvironment.h"
#include "data/Data.h"
#include "data/DebugOptions.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/flow/GameEventManager.h"
#include "game/results/ResultFace.h"
#include "game/results/TasteGauge.h"
#include "support/GameGlobals.h"
#include "support/Restore.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
using RT = ResultFace::ResultType;
using HT = ResultFace::HotType;

class ResultFaceTest : public DataTestEnvironment {
protected:
    ResultFaceTest() {
        sw::GameObject* go = sw::GameObject::Create("Face");
        sw::GameObject* contents = sw::GameObject::Create("Contents", go->transform());
        face = go->AddComponent<ResultFace>();
        // ResetResult hangs the model under this transform, so it has to be set before the first
        // reset.
        face->ContentsRoot = contents->transform();
    }

    // Copies the triggers logged after a size noted earlier. `from` must not exceed the current
    // size, or the start iterator would lie past the end.
    std::vector<std::string> TriggersSince(size_t from) const {
        const std::deque<std::string>& all = face->Animator.Get()->LastTriggers();
        return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
    }

    // Members are constructed before the constructor body, so the bus is in place before
    // AddComponent creates the face that reacts to its events.
    sw::test::FreshEventBus bus_;
    sw::test::Restore<bool> realTimeFace_{DebugOptions::Current().RealTimeFaceChange};
    ResultFace* face = nullptr;
};

TEST_F(ResultFaceTest, TheResultSetsEatThenTheReactionOfItsPepper) {
    face->ResetResult();
    ASSERT_TRUE(face->Animator.Get());
    struct Case {
        RT type;
        HT hot;
        std::vector<std::string> triggers;
    };
    // The pepper colour matters only for the hot faces: YUCKY with green and SUCCESS with yellow
    // get their plain reaction. The last two rows cast bare numbers to the enums; no reaction
    // matches them, but "eat" is still set.
    const std::vector<Case> cases = {
        {RT::YUCKY, HT::Green, {"eat", "result_yucky"}},
        {RT::HOT_EX, HT::Yellow, {"eat", "result_hot_yellow_2"}},
        {RT::HOT, HT::Green, {"eat", "result_hot_green"}},
        {RT::SUCCESS, HT::Yellow, {"eat", "result_success"}},
        {RT::HOT, HT::Red, {"eat", "result_hot"}},
        {RT::HOT, static_cast<HT>(3), {"eat"}},
        {static_cast<RT>(4), HT::Red, {"eat"}},
    };
    for (const Case& c : cases) {
        // The log keeps growing across the rows, so the size before the call marks where this
        // row's triggers begin.
        const size_t before = face->Animator.Get()->LastTriggers().size();
        face->StartResult(c.type, c.hot);
        EXPECT_EQ(TriggersSince(before), c.triggers);
        // No frame is stepped in this loop, so the pending trigger is cleared by hand before the
        // next row.
        face->Animator.Get()->ResetTrigger("eat");
    }
}

TEST_F(ResultFaceTest, TheBlendApproachesItsTargetByAFifthEachFrame) {
    face->ResetResult();
    ASSERT_TRUE(face->Animator.Get());
    face->UpdateFaceBlend(1.0f, 0.5f);
    // Each frame covers a fifth of the distance left to 1: 0 + 0.2 = 0.2, then 0.2 + 0.8 / 5 =
    // 0.36, then 0.36 + 0.64 / 5 = 0.488. With its target of 0.5, "hot" reaches half of that,
    // 0.244.
    const std::vector<float> tasty = {0.2f, 0.36f, 0.488f};
    for (float expected : tasty) {
        engine.Step(kFrame);
        EXPECT_NEAR(face->Animator.Get()->GetFloat("tasty"), expected, 1e-6f);
    }
    EXPECT_NEAR(face->Hot(), 0.244f, 1e-6f);
    EXPECT_NEAR(face->Animator.Get()->GetFloat("hot"), 0.244f, 1e-6f);
}

TEST_F(ResultFaceTest, ResetBuildsTheSelectedFaceAtRest) {
    // The face must be in the owned list as well as selected; otherwise the default face would be
    // shown.
    Data::SetSkin(Data::SkinData{{"BREAD_01", "FACE_03"}});
    Data::SetSelectFace("FACE_03");
    // Moves the blend away from rest first, so that the zeros after the reset prove something.
    face->UpdateFaceBlend(-1.0f, 1.0f);
    engine.Step(kFrame);
    face->ResetResult();
    sw::GameObject* model = face->ResultFaceObject();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->name(), "FACE_03");
    EXPECT_EQ(model->transform()->parent(), face->ContentsRoot.Get());
    EXPECT_EQ(model->transform()->localScale(), glm::vec3(0.04f));
    EXPECT_EQ(model->transform()->localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(face->Animator.Get()->gameObject(), model);
    EXPECT_EQ(face->Animator.Get()->LastTriggers().back(), "reset");
    EXPECT_EQ(face->Tasty(), 0.0f);
    EXPECT_EQ(face->TargetHot(), 0.0f);
    // Shows that the targets were cleared too. If the old target of -1 had survived, this frame
    // would move "tasty" to -0.2.
    engine.Step(kFrame);
    EXPECT_EQ(face->Animator.Get()->GetFloat("tasty"), 0.0f);

    // With this option the reset puts the animator into its blend state at once; no frame is
    // stepped before the check.
    DebugOptions::Current().RealTimeFaceChange = true;
    face->ResetResult();
    EXPECT_EQ(face->Animator.Get()->CurrentStateName(), "Blend");
}

TEST_F(ResultFaceTest, ChoosingASkinReplacesTheTasterAtOnce) {
    face->ResetResult();
    face->UpdateFaceBlend(1.0f, 1.0f);
    // After five frames the blend stands at 1 - 0.8^5, about 0.67, so the new face could visibly
    // inherit it if it were not reset.
    engine.StepFrames(5, kFrame);
    Data::SetSkin(Data::SkinData{{"BREAD_01", "FACE_05"}});
    Data::SetSelectFace("FACE_05");
    // The payload "x" names no face, so the new model has to come from the saved selection, which
    // is therefore set before the event. No frame passes before the checks: the handler swaps the
    // model during the call.
    GameEventManager::SendEvent(GameEventType::NotificationOnClickSkinItem, std::string("x"));
    EXPECT_EQ(face->ResultFaceObject()->name(), "FACE_05");
    EXPECT_EQ(face->Tasty(), 0.0f);
    EXPECT_EQ(face->Hot(), 0.0f);
    engine.Step(kFrame);
    // Counted after a frame has run, by which time the old model must be gone from the parent.
    EXPECT_EQ(face->ContentsRoot.Get()->childCount(), 1u);
}

TEST_F(ResultFaceTest, AnUnknownFaceSkinShowsTheDefaultFace) {
    // Here the skin is owned and selected, but no such face exists, so this reaches the fallback
    // for unknown names and not the one for faces that are not owned.
    Data::SetSkin(Data::SkinData{{"BREAD_01", "FACE_404"}});
    Data::SetSelectFace("FACE_404");
    // The capture has to exist before the reset, which is what logs the warning.
    sw::LogCapture log;
    face->ResetResult();
    ASSERT_TRUE(face->ResultFaceObject());
    EXPECT_EQ(face->ResultFaceObject()->name(), "FACE_01");
    EXPECT_TRUE(log.Contains(sw::LogLevel::Warning,
                             "ResultFace: unknown face skin \"FACE_404\"; showing FACE_01"));
}

// A selection the save does not own (edited by hand) shows the default face.
TEST_F(ResultFaceTest, AFaceThatIsNotOwnedShowsTheDefaultFace) {
    Data::SetSelectFace("FACE_03");
    sw::LogCapture log;
    face->ResetResult();
    ASSERT_TRUE(face->ResultFaceObject());
    EXPECT_EQ(face->ResultFaceObject()->name(), "FACE_01");
    EXPECT_TRUE(log.ContainsSubstring(sw::LogLevel::Warning, "\"FACE_03\", which is not owned"));
}

TEST(TasteGaugeTest, TheFillFollowsTheValueOverATenthOfASecond) {
    // Created before the game objects and, as the first local, destroyed after the other locals.
    sw::Engine engine;
    sw::GameObject* go = sw::GameObject::Create("Gauge");
    auto* front = sw::GameObject::Create("Front", go->transform())->AddComponent<sw::Image>();
    front->SetFillAmount(0.0f);
    auto* gauge = go->AddComponent<TasteGauge>();
    gauge->Front = front;
    gauge->SetValue(5.0f);
    EXPECT_EQ(gauge->Value(), 5.0f);
    // Three frames are 0.05 s, half the time, so the fill must be on its way. Four more make about
    // 0.117 s, past the tenth of a second, and the fill rests at 0.5 for the value 5.
    engine.StepFrames(3, kFrame);
    EXPECT_GT(front->fillAmount(), 0.0f);
    EXPECT_LT(front->fillAmount(), 0.5f);
    engine.StepFrames(4, kFrame);
    EXPECT_NEAR(front->fillAmount(), 0.5f, 1e-5f);
    // A maximum of 0 must give an empty gauge and not a division by zero. The fill starts from
    // 0.5, so it has to move back down to pass.
    gauge->MaxValue = 0.0f;
    gauge->UpdateValue(3.0f);
    engine.StepFrames(10, kFrame);
    EXPECT_EQ(front->fillAmount(), 0.0f);
}

}  // namespace
