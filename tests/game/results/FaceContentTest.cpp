/*
 * Builds the face models by name in a running engine and checks them against what ResultFace asks
 * of a face: its triggers, blend floats and states, and the place of its opening, eyes and mouth.
 * The fixture holds the engine and a log capture, and each test instantiates its own models. The
 * animation tests set triggers first, step the engine in frames of 1/60 s and then read the state
 * name. The parameter and geometry tests loop over the six names in kFaces, while the two timing
 * tests use FACE_01.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/results/ResultFace.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const std::vector<std::string> kFaces = {"FACE_01", "FACE_02", "FACE_03",
                                         "FACE_04", "FACE_05", "FACE_06"};

class FaceContentTest : public ::testing::Test {
protected:
    // Returns null both for a model that can't be instantiated and for one without an Animator, so
    // callers assert on the result before they use it.
    sw::Animator* Build(const std::string& face) {
        sw::GameObject* model = sw::Instantiate("Face/" + face);
        if (!model) return nullptr;
        return model->GetComponentInChildren<sw::Animator>(true);
    }

    // Declared before the engine, so it is constructed first and destroyed last and covers the
    // engine's whole lifetime.
    sw::LogCapture log;
    sw::Engine engine;
};

TEST_F(FaceContentTest, EveryFaceAnswersTheResultsParameters) {
    // The list joins the two plain triggers with the entries of the three colour tables. It holds
    // views, not copies, so the text has to stay in the static tables for as long as the loop
    // runs.
    std::vector<std::string_view> triggers = {ResultFace::kTriggerReset, ResultFace::kTriggerEat};
    for (const auto* table :
         {&ResultFace::s_result_anim_triggers, &ResultFace::s_result_anim_triggers_green,
          &ResultFace::s_result_anim_triggers_yellow})
        triggers.insert(triggers.end(), table->begin(), table->end());
    for (const std::string& face : kFaces) {
        SCOPED_TRACE(face);
        sw::Animator* animator = Build(face);
        ASSERT_TRUE(animator);
        engine.Step(kFrame);
        const sw::AnimatorController* controller = animator->Controller();
        ASSERT_TRUE(controller);
        for (std::string_view trigger : triggers) {
            // A missing parameter gives a negative index. The ASSERT has to come before the cast
            // below, because -1 as size_t would index far outside the list.
            const int p = controller->FindParameter(trigger);
            ASSERT_GE(p, 0) << trigger;
            EXPECT_EQ(controller->parameters()[static_cast<size_t>(p)].type,
                      sw::AnimatorParameterType::Trigger)
                << trigger;
        }
        for (std::string_view name : {ResultFace::kFloatTasty, ResultFace::kFloatHot}) {
            const int p = controller->FindParameter(name);
            ASSERT_GE(p, 0) << name;
            EXPECT_EQ(controller->parameters()[static_cast<size_t>(p)].type,
                      sw::AnimatorParameterType::Float);
        }
        EXPECT_GE(controller->FindState(ResultFace::kStateBlend), 0);
    }
    // The capture spans the whole loop, so one warning from one of the six faces is enough to fail
    // here.
    EXPECT_EQ(log.Count(sw::LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(sw::LogLevel::Warning), 0u);
}

// The face eats first and reacts once the bite is over; "reset" brings it back.
TEST_F(FaceContentTest, EatThenTheReactionThenReset) {
    using RT = ResultFace::ResultType;
    using HT = ResultFace::HotType;
    struct Case {
        RT type;
        HT hot;
        const char* state;
    };
    const std::vector<Case> cases = {
        {RT::SUCCESS, HT::Red, "Success"},
        {RT::YUCKY, HT::Green, "Yucky"},
        {RT::HOT, HT::Red, "Hot"},
        {RT::HOT, HT::Green, "HotGreen"},
        {RT::HOT, HT::Yellow, "HotYellow"},
        {RT::HOT_EX, HT::Red, "Hot2"},
        {RT::HOT_EX, HT::Green, "HotGreen2"},
        {RT::HOT_EX, HT::Yellow, "HotYellow2"},
    };
    sw::Animator* animator = Build("FACE_01");
    ASSERT_TRUE(animator);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Both triggers are set before a frame runs. The reaction has to wait while Eat plays:
        // after 12 frames (0.2 s) the state is still Eat, and after 60 more (1.2 s in total) the
        // reaction has taken over.
        animator->SetTrigger(ResultFace::kTriggerEat);
        animator->SetTrigger(ResultFace::ResultTrigger(c.type, c.hot));
        engine.StepFrames(12, kFrame);
        EXPECT_EQ(animator->CurrentStateName(), "Eat");
        engine.StepFrames(60, kFrame);
        EXPECT_EQ(animator->CurrentStateName(), c.state);
        // The cases share one animator, so each must end in Idle for the next to start there. The
        // trigger must also be used up by then, since a pending reset could cut the next case
        // short.
        animator->SetTrigger(ResultFace::kTriggerReset);
        engine.StepFrames(30, kFrame);
        EXPECT_EQ(animator->CurrentStateName(), "Idle");
        EXPECT_FALSE(animator->GetTrigger(ResultFace::kTriggerReset));
    }
}

TEST_F(FaceContentTest, ABiteWithoutAReactionGoesBackToIdle) {
    sw::Animator* animator = Build("FACE_01");
    ASSERT_TRUE(animator);
    animator->SetTrigger(ResultFace::kTriggerEat);
    // 150 frames are 2.5 s. With no reaction trigger pending, Eat has to find its own way back to
    // Idle.
    engine.StepFrames(150, kFrame);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

// The goal block's MouthRoot is at (0, 3.2, -1.2) from the face; the model is built at 25x.
// The sandwich goes in there; the mouth that chews sits on the front, below the eyes.
TEST_F(FaceContentTest, TheOpeningIsWhereTheGoalFeedsTheSandwich) {
    // Only directions are compared, so the build scale drops out. The vector has length 3.418 and
    // normalises to about (0, 0.936, -0.351). A dot product above 0.999 allows a deviation of
    // roughly 2.5 degrees.
    const glm::vec3 mouthRoot = glm::normalize(glm::vec3(0.0f, 3.2f, -1.2f));
    for (const std::string& face : kFaces) {
        SCOPED_TRACE(face);
        sw::GameObject* model = sw::Instantiate("Face/" + face);
        ASSERT_TRUE(model);
        const sw::Transform* gullet = model->transform()->Find("Body/Gullet");
        ASSERT_TRUE(gullet);
        // The position is used as a direction from the world origin, which relies on the model
        // standing there after it is instantiated.
        EXPECT_GT(glm::dot(glm::normalize(gullet->position()), mouthRoot), 0.999f);
        EXPECT_GT(glm::dot(gullet->up(), mouthRoot), 0.999f) << "the opening faces out";
        const sw::Transform* eye = model->transform()->Find("Body/EyeL");
        const sw::Transform* mouth = model->transform()->Find("Body/Mouth");
        ASSERT_TRUE(eye && mouth);
        // The front of a face is towards negative z, and the left eye lies at negative x.
        EXPECT_LT(eye->position().x, 0.0f);
        EXPECT_LT(eye->position().z, 0.0f) << "eyes on the front";
        EXPECT_LT(mouth->position().z, 0.0f) << "the mouth on the front";
        EXPECT_LT(mouth->position().y, eye->position().y) << "below the eyes";
        // The mouth's up axis must point straight away from the centre, the same rule the gullet
        // keeps above.
        EXPECT_GT(glm::dot(mouth->up(), glm::normalize(mouth->position())), 0.999f);
    }
}

}  // namespace
