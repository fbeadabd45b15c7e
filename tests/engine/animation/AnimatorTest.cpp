/*
 * Plays small controllers on a three-level object tree and reads back the states, times and
 * animated values. Each test writes its JSON, makes the engine, attaches an animator with
 * SetController and then steps fixed frames of 1/60 s, so the expected numbers follow from
 * counting frames. Parameters and triggers set between steps are acted on in the next step, and a
 * step that takes a transition leaves the new state at time 0, so one frame is often lost from the
 * count. Values are read from the transforms or from a fake component that receives material
 * properties.
 */
#include <gtest/gtest.h>

#include "AnimatorFixture.h"
#include "engine/animation/Animator.h"
#include "engine/animation/IAnimatedPropertySink.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace {

// Whole frame counts give round times: 30 frames are 0.5 s and 6 are 0.1 s. Tolerances absorb the
// rounding of adding 1/60 repeatedly.
constexpr float kDt = 1.0f / 60.0f;

// A face with one animated child, like the taster's.
struct Face {
    sw::GameObject* root;
    sw::Transform* mouth;
    sw::Animator* animator;
};

// Builds Face/Head/Mouth, so that the track path "Head/Mouth", which is relative to the animator's
// object, finds its target. The engine must already exist; each test makes it first.
Face MakeFace(const std::string& controller) {
    sw::GameObject* root = sw::GameObject::Create("Face");
    sw::GameObject* head = sw::GameObject::Create("Head", root->transform());
    sw::GameObject* mouth = sw::GameObject::Create("Mouth", head->transform());
    auto* animator = root->AddComponent<sw::Animator>();
    animator->SetController(controller);
    return {root, mouth->transform(), animator};
}

// Clips move Head/Mouth along x: Idle at 0, Eat from 0 to 10 over 0.5 s, Wave at -5.
const char* kFaceController = R"({
  "parameters": [{"name": "eat", "type": "Trigger"}, {"name": "wave", "type": "Trigger"},
                 {"name": "tasty", "type": "Float", "default": 0},
                 {"name": "open", "type": "Bool"}],
  "defaultState": "Idle",
  "clips": {
    "Idle": {"loop": true, "length": 1,
             "tracks": [{"path": "Head/Mouth", "property": "localPosition.x", "keys": [[0, 0]]}]},
    "Eat": {"tracks": [{"path": "Head/Mouth", "property": "localPosition.x",
                        "keys": [[0, 0], [0.5, 10]]}]},
    "Wave": {"loop": true, "length": 1,
             "tracks": [{"path": "Head/Mouth", "property": "localPosition.x", "keys": [[0, -5]]}]}
  },
  "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Eat", "clip": "Eat"},
             {"name": "Wave", "clip": "Wave"}, {"name": "Open"}],
  "transitions": [
    {"from": "Any", "to": "Eat", "trigger": "eat"},
    {"from": "Eat", "to": "Idle", "exitTime": 1},
    {"from": "Idle", "to": "Wave", "trigger": "wave", "duration": 0.2},
    {"from": "Wave", "to": "Idle", "conditions": [{"parameter": "tasty", "mode": "Greater", "threshold": 0.5},
                                                 {"parameter": "open", "mode": "IfNot"}]},
    {"from": "Idle", "to": "Open", "conditions": [{"parameter": "open", "mode": "If"}]}
  ]})";

using AnimatorTest = AnimatorFixture;

// Follows one face through a chain of transitions. The order matters, since each part starts from
// the state the one before left behind.
TEST_F(AnimatorTest, TriggersFireTransitionsAndAreConsumed) {
    WriteController("Face", kFaceController);
    sw::Engine engine;
    Face face = MakeFace("Face");
    engine.Step(kDt);
    EXPECT_EQ(face.animator->CurrentStateName(), "Idle");

    // Setting a trigger only marks it. The next step takes the transition from Any to Eat and
    // clears the mark.
    face.animator->SetTrigger("eat");
    EXPECT_TRUE(face.animator->GetTrigger("eat"));
    engine.Step(kDt);
    EXPECT_EQ(face.animator->CurrentStateName(), "Eat");
    EXPECT_FALSE(face.animator->GetTrigger("eat"));

    // "wave" only leads out of Idle: it waits, set, until Eat has run out (exit time 1).
    face.animator->SetTrigger("wave");
    // Ten frames are 10/60 s of a 0.5 s clip, so normalized time is 0.333 and x is 3.33. The frame
    // that took the transition does not count.
    engine.StepFrames(10, kDt);
    EXPECT_EQ(face.animator->CurrentStateName(), "Eat");
    EXPECT_NEAR(face.animator->NormalizedTime(), 10 * kDt / 0.5f, 1e-4f);
    EXPECT_NEAR(face.mouth->localPosition().x, 10 * kDt / 0.5f * 10, 1e-3f);
    EXPECT_TRUE(face.animator->GetTrigger("wave"));
    engine.StepFrames(22, kDt);  // Eat ends, back to Idle, and "wave" is taken the frame after
    // Eat lasts 30 frames and 32 have run, so the 0.2 s fade (12 frames) to Wave is still going.
    // During a fade the current state is the one being left, and the trigger is already spent when
    // the fade starts.
    EXPECT_EQ(face.animator->CurrentStateName(), "Idle");
    EXPECT_TRUE(face.animator->IsInTransition());
    EXPECT_EQ(face.animator->NextStateName(), "Wave");
    EXPECT_FALSE(face.animator->GetTrigger("wave"));

    // A reset trigger is never taken.
    engine.StepFrames(15, kDt);
    // The 15 frames are 0.25 s, enough to outlast the fade, so Wave has become the current state.
    EXPECT_EQ(face.animator->CurrentStateName(), "Wave");
    face.animator->SetTrigger("wave");
    face.animator->ResetTrigger("wave");
    EXPECT_FALSE(face.animator->GetTrigger("wave"));

    // Conditions: all must hold.
    face.animator->SetFloat("tasty", 0.7f);
    // Wave goes back to Idle only if tasty is above 0.5 and open is false. Here 0.7 passes the
    // first condition, but the second fails, so the state stays.
    face.animator->SetBool("open", true);
    engine.Step(kDt);
    EXPECT_EQ(face.animator->CurrentStateName(), "Wave");
    // Now both conditions hold. Leaving open false also matters for the check that follows, since
    // Idle has a transition to Open that fires when it is true.
    face.animator->SetBool("open", false);
    engine.Step(kDt);
    EXPECT_EQ(face.animator->CurrentStateName(), "Idle");

    // The history records calls to SetTrigger, not transitions taken, so the "wave" that was reset
    // is still listed, oldest first.
    const std::deque<std::string> expected = {"eat", "wave", "wave"};
    EXPECT_EQ(face.animator->LastTriggers(), expected);
}

// Checks that a fade mixes the poses of both states linearly by the time elapsed in it.
TEST_F(AnimatorTest, CrossFadesOverTheTransitionDuration) {
    WriteController("Face", kFaceController);
    sw::Engine engine;
    Face face = MakeFace("Face");
    engine.Step(kDt);
    face.animator->SetTrigger("wave");
    engine.StepFrames(7, kDt);  // taken in the first frame, then 0.1 s into a 0.2 s fade to -5
    EXPECT_TRUE(face.animator->IsInTransition());
    // Six of twelve fade frames have passed, a weight of 0.5, so x lies half way between Idle's 0
    // and Wave's -5.
    EXPECT_NEAR(face.mouth->localPosition().x, -2.5f, 1e-3f);
    // Six more frames complete the 0.2 s. The fade ends on that very frame, and Wave alone then
    // sets x.
    engine.StepFrames(6, kDt);
    EXPECT_FALSE(face.animator->IsInTransition());
    EXPECT_EQ(face.animator->CurrentStateName(), "Wave");
    EXPECT_FLOAT_EQ(face.mouth->localPosition().x, -5.0f);
}

// The history works without a controller. With five entries more than it can hold, "0" to "4" are
// dropped from the front and "5" becomes the oldest.
TEST_F(AnimatorTest, HistoryOfTriggersIsBounded) {
    sw::Engine engine;
    auto* animator = sw::GameObject::Create("NoController")->AddComponent<sw::Animator>();
    const size_t total = sw::Animator::kTriggerHistory + 5;
    for (size_t i = 0; i < total; ++i) animator->SetTrigger(std::to_string(i));
    ASSERT_EQ(animator->LastTriggers().size(), sw::Animator::kTriggerHistory);
    EXPECT_EQ(animator->LastTriggers().front(), "5");
    EXPECT_EQ(animator->LastTriggers().back(), std::to_string(total - 1));
}

// Covers direct jumps with Play, including the difference between leaving out the start time and
// passing 0, and the warnings for names that do not exist.
TEST_F(AnimatorTest, PlayJumpsToAStateByName) {
    WriteController("Face", kFaceController);
    sw::Engine engine;
    Face face = MakeFace("Face");
    sw::LogCapture log;
    EXPECT_TRUE(face.animator->Play("Eat"));
    engine.StepFrames(6, kDt);
    const float t = face.animator->NormalizedTime();
    // Play was called before stepping, so no frame is lost: 6 frames are 0.1 s of the 0.5 s clip,
    // or 0.2.
    EXPECT_NEAR(t, 0.2f, 1e-4f);
    EXPECT_TRUE(face.animator->Play("Eat"));  // already playing: goes on
    EXPECT_FLOAT_EQ(face.animator->NormalizedTime(), t);
    EXPECT_TRUE(face.animator->Play("Eat", 0.0f));  // restarts
    EXPECT_FLOAT_EQ(face.animator->NormalizedTime(), 0.0f);
    // An unknown state makes Play return false and warn, and the state that was playing carries
    // on.
    EXPECT_FALSE(face.animator->Play("Dance"));
    EXPECT_EQ(face.animator->CurrentStateName(), "Eat");
    EXPECT_TRUE(log.ContainsSubstring(sw::LogLevel::Warning, "no state \"Dance\""));

    // Unknown parameters warn once each and read as zero.
    face.animator->SetFloat("hot", 1.0f);
    face.animator->SetFloat("hot", 1.0f);
    // The value written to the unknown name was not kept, and reading it adds no warning to the
    // count below.
    EXPECT_FLOAT_EQ(face.animator->GetFloat("hot"), 0.0f);
    face.animator->SetFloat("eat", 1.0f);  // a trigger, not a float
    // Three in all: the unknown state "Dance", "hot" once despite two writes, and "eat" for being
    // the wrong type.
    EXPECT_EQ(log.Count(sw::LogLevel::Warning), 3u);
    EXPECT_EQ(log.Count(sw::LogLevel::Error), 0u);
}

// Once is listed first and there is no defaultState, so it plays unless a test asks for another
// state. Once and Loop have the same keys and differ only in looping. Pose has no length of its
// own and ends with its last key, at 1 s. It has one track of each kind: rotation, a single scale
// axis, an on/off switch, a colour and a number.
const char* kClipsController = R"({
  "parameters": [{"name": "go", "type": "Trigger"}],
  "clips": {
    "Once": {"length": 1, "tracks": [{"path": "Head/Mouth", "property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [10, 2, 0]]]}]},
    "Loop": {"loop": true, "length": 1, "tracks": [{"path": "Head/Mouth", "property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [10, 2, 0]]]}]},
    "Pose": {"tracks": [
      {"path": "Head", "property": "localEulerAngles", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]},
      {"path": "Head/Mouth", "property": "localScale.y", "keys": [[0, 1], [1, 3]]},
      {"path": "Head/Eyes", "property": "active", "keys": [[0, true], [0.9, false]]},
      {"path": "Head", "material": "_ADDColor", "keys": [[0, "#000000"], [1, [1, 0.5, 0, 1]]]},
      {"path": "Head", "material": "_Range", "component": "FakeRenderer", "keys": [[0, 0], [1, 4]]}]}
  },
  "states": [{"name": "Once", "clip": "Once"}, {"name": "Loop", "clip": "Loop"},
             {"name": "Pose", "clip": "Pose"}]})";

// Normalized time is not clamped at the end of a clip: after 90 frames it is 1.5. Only the
// sampling differs, since Once holds its last key while Loop samples at 0.5 and gives x 5 and y 1.
TEST_F(AnimatorTest, ClipsHoldOrWrap) {
    WriteController("Clips", kClipsController);
    sw::Engine engine;
    Face once = MakeFace("Clips");
    Face loop = MakeFace("Clips");
    loop.animator->Play("Loop");
    engine.StepFrames(90, kDt);
    EXPECT_NEAR(once.animator->NormalizedTime(), 1.5f, 1e-3f);
    EXPECT_NEAR(once.mouth->localPosition().x, 10.0f, 1e-4f);  // held at the last key
    EXPECT_NEAR(loop.mouth->localPosition().x, 5.0f, 1e-2f);   // half way round again
    EXPECT_NEAR(loop.mouth->localPosition().y, 1.0f, 1e-2f);
}

// Stands in for a renderer as the target of material tracks. A property name is resolved to an id,
// and values are then read and written by id. Numbers and colours share one vec4, a number using
// only x.
struct FakeRenderer : sw::Component, sw::IAnimatedPropertySink {
    SW_COMPONENT(FakeRenderer)
public:
    glm::vec4 color{1.0f};
    float range = 0.0f;
    // -1 means the component has no such property, so valid ids start at 0.
    int ResolveAnimatedProperty(std::string_view name) override {
        return name == "_ADDColor" ? 0 : name == "_Range" ? 1 : -1;
    }
    glm::vec4 AnimatedPropertyValue(int id) const override {
        return id == 0 ? color : glm::vec4(range, 0, 0, 0);
    }
    // Anything but 0 is taken as the range, so callers may pass only ids that
    // ResolveAnimatedProperty gave out.
    void SetAnimatedProperty(int id, const glm::vec4& v) override {
        if (id == 0)
            color = v;
        else
            range = v.x;
    }
};

// Samples Pose at 0.5 s, half way between keys 0 and 1, and again after the switch at 0.9 s.
TEST_F(AnimatorTest, TracksDriveChildTransformsActivityAndMaterials) {
    WriteController("Clips", kClipsController);
    sw::Engine engine;
    Face face = MakeFace("Clips");
    sw::Transform* head = face.mouth->parent();
    // The eyes and the renderer are added after SetController but before Play and the first step,
    // and their tracks still find them.
    sw::GameObject* eyes = sw::GameObject::Create("Eyes", head);
    auto* renderer = head->gameObject()->AddComponent<FakeRenderer>();
    // The unequal x and z show whether a track for y alone disturbs the other axes.
    face.mouth->SetLocalScale({2, 1, 5});
    face.animator->Play("Pose");
    engine.StepFrames(30, kDt);
    EXPECT_NEAR(head->localEulerAngles().y, 45.0f, 0.01f);
    // Only y is animated: x and z keep what the object had.
    EXPECT_NEAR(face.mouth->localScale().x, 2.0f, 1e-5f);
    // The y keys run from 1 to 3, so the middle is 2.
    EXPECT_NEAR(face.mouth->localScale().y, 2.0f, 1e-3f);
    EXPECT_NEAR(face.mouth->localScale().z, 5.0f, 1e-5f);
    // An on/off track does not interpolate: it keeps the value of the key at 0 until the time
    // reaches the next one.
    EXPECT_TRUE(eyes->activeSelf());
    EXPECT_NEAR(renderer->color.x, 0.5f, 1e-3f);
    EXPECT_NEAR(renderer->color.y, 0.25f, 1e-3f);
    // Alpha stays 1 throughout: the second key gives it as 1, and "#000000", which names no alpha,
    // counts as opaque.
    EXPECT_NEAR(renderer->color.w, 1.0f, 1e-5f);
    EXPECT_NEAR(renderer->range, 2.0f, 1e-3f);
    engine.StepFrames(25, kDt);  // past 0.9 s: the step key switches the eyes off
    EXPECT_FALSE(eyes->activeSelf());
    // 55 frames are 0.917 s, so the range has risen to 4 * 0.917 = 3.67.
    EXPECT_NEAR(renderer->range, 4.0f * 55 / 60, 1e-3f);
}

// A track without a target is left out with a warning, not an error, and must not stop the other
// tracks of the clip.
TEST_F(AnimatorTest, MissingTargetsWarnAndTheRestStillPlays) {
    WriteController("Clips", kClipsController);
    sw::Engine engine;
    sw::LogCapture log;
    Face face = MakeFace("Clips");  // no Eyes, no FakeRenderer
    face.animator->Play("Pose");
    engine.StepFrames(30, kDt);
    EXPECT_NEAR(face.mouth->localScale().y, 2.0f, 1e-3f);
    // The warnings tell three cases apart: no object at the path, an object without the component
    // that the track names, and, for the colour track that names none, an object with nothing that
    // accepts material properties.
    EXPECT_TRUE(log.ContainsSubstring(sw::LogLevel::Warning, "no object at \"Head/Eyes\""));
    EXPECT_TRUE(log.ContainsSubstring(sw::LogLevel::Warning, "no FakeRenderer at \"Head\""));
    EXPECT_TRUE(
        log.ContainsSubstring(sw::LogLevel::Warning, "no animatable component at \"Head\""));
    EXPECT_EQ(log.Count(sw::LogLevel::Error), 0u);
}

// Every clip has a single key and so is a fixed pose, which makes the mouth's position the
// weighted sum of the poses. The 1D motions are deliberately listed out of threshold order. The 2D
// ones are placed at the corners of a triangle.
const char* kBlendController = R"({
  "parameters": [{"name": "tasty", "type": "Float"}, {"name": "hot", "type": "Float"}],
  "defaultState": "Blend",
  "clips": {
    "Yucky": {"tracks": [{"path": "Head/Mouth", "property": "localPosition", "keys": [[0, [-1, 0, 0]]]}]},
    "Neutral": {"tracks": [{"path": "Head/Mouth", "property": "localPosition", "keys": [[0, [0, 0, 0]]]}]},
    "Tasty": {"tracks": [{"path": "Head/Mouth", "property": "localPosition", "keys": [[0, [1, 0, 0]]]}]},
    "Hot": {"tracks": [{"path": "Head/Mouth", "property": "localPosition", "keys": [[0, [0, 1, 0]]]}]}
  },
  "states": [
    {"name": "Blend", "blend": {"parameter": "tasty", "motions": [
       {"clip": "Tasty", "threshold": 1}, {"clip": "Yucky", "threshold": -1}, {"clip": "Neutral", "threshold": 0}]}},
    {"name": "Blend2D", "blend": {"parameter": "tasty", "parameterY": "hot", "motions": [
       {"clip": "Neutral", "position": [0, 0]}, {"clip": "Tasty", "position": [1, 0]},
       {"clip": "Hot", "position": [0, 1]}]}}]})";

// In one dimension, the two motions on either side of the parameter share the weight by distance,
// and outside the range the nearest end takes all of it.
TEST_F(AnimatorTest, BlendWeightsFollowTheFloats) {
    WriteController("Blend", kBlendController);
    sw::Engine engine;
    Face face = MakeFace("Blend");
    struct Case {
        float tasty;
        std::vector<float> weights;  // sorted by threshold: Yucky, Neutral, Tasty
        float x;
    };
    // At -0.25, a quarter of the way from Neutral (0) to Yucky (-1), the weights are 0.25 and
    // 0.75, and x is 0.25 * -1 = -0.25. At 3 the value is past the last threshold, so Tasty gets 1
    // and x stops at 1.
    for (const Case& c : {Case{0.0f, {0, 1, 0}, 0.0f}, Case{0.5f, {0, 0.5f, 0.5f}, 0.5f},
                          Case{-0.25f, {0.25f, 0.75f, 0}, -0.25f}, Case{3.0f, {0, 0, 1}, 1.0f},
                          Case{-3.0f, {1, 0, 0}, -1.0f}}) {
        SCOPED_TRACE(c.tasty);
        face.animator->SetFloat("tasty", c.tasty);
        engine.Step(kDt);
        // The size is asserted, not merely expected, because the loop below indexes the weights.
        ASSERT_EQ(face.animator->BlendWeights().size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(face.animator->BlendWeights()[i], c.weights[i], 1e-5f);
        EXPECT_NEAR(face.mouth->localPosition().x, c.x, 1e-5f);
    }

    face.animator->Play("Blend2D");
    struct Case2 {
        float tasty, hot;
        std::vector<float> weights;  // Neutral, Tasty, Hot
    };
    // Weights come in the order written here, since 2D motions have no threshold to sort by. On a
    // motion's own position it gets everything; (0.5, 0) is midway between Neutral and Tasty.
    for (const Case2& c : {Case2{0, 0, {1, 0, 0}}, Case2{1, 0, {0, 1, 0}}, Case2{0, 1, {0, 0, 1}},
                           Case2{0.5f, 0, {0.5f, 0.5f, 0}}}) {
        face.animator->SetFloat("tasty", c.tasty);
        face.animator->SetFloat("hot", c.hot);
        engine.Step(kDt);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(face.animator->BlendWeights()[i], c.weights[i], 1e-5f);
    }
    // Anywhere, the weights are a partition of one.
    face.animator->SetFloat("tasty", 0.3f);
    face.animator->SetFloat("hot", 0.6f);
    engine.Step(kDt);
    // The point (0.3, 0.6) lies inside the triangle and not on an edge. Only the general rule is
    // checked there: no weight is negative and they add up to 1.
    float sum = 0.0f;
    for (float w : face.animator->BlendWeights()) {
        EXPECT_GE(w, 0.0f);
        sum += w;
    }
    EXPECT_NEAR(sum, 1.0f, 1e-5f);
}

// Three faces run the same 1 s clip with different clocks, first at normal time scale and then at
// 0.
TEST_F(AnimatorTest, UpdateModeAndSpeed) {
    WriteController("Clips", kClipsController);
    sw::Engine engine;
    Face scaled = MakeFace("Clips");
    Face unscaled = MakeFace("Clips");
    unscaled.animator->updateMode = sw::AnimatorUpdateMode::UnscaledTime;
    Face fast = MakeFace("Clips");
    fast.animator->speed = 2.0f;
    engine.StepFrames(15, kDt);
    sw::Time::SetTimeScale(0.0f);
    engine.StepFrames(15, kDt);
    // The scaled face stops after its first 15 frames, at 0.25. The unscaled one counts all 30 and
    // reaches 0.5. The fast one gets there by doubling its first 15 frames and is then frozen too.
    EXPECT_NEAR(scaled.animator->NormalizedTime(), 0.25f, 1e-4f);
    EXPECT_NEAR(unscaled.animator->NormalizedTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(fast.animator->NormalizedTime(), 0.5f, 1e-4f);
}

// In a looping state, exit time 0.5 is a point passed in each cycle, at 0.5, 1.5, 2.5 and so on,
// and not a threshold that stays met after the first pass.
TEST_F(AnimatorTest, LoopingExitTimeComesRoundEachCycle) {
    WriteController("Loop", R"({
      "parameters": [{"name": "go", "type": "Trigger"}],
      "clips": {"Spin": {"loop": true, "length": 1, "tracks": []}},
      "states": [{"name": "Spin", "clip": "Spin"}, {"name": "Done"}],
      "transitions": [{"from": "Spin", "to": "Done", "trigger": "go", "exitTime": 0.5}]})");
    sw::Engine engine;
    auto* animator = sw::GameObject::Create("Spinner")->AddComponent<sw::Animator>();
    animator->SetController("Loop");
    engine.StepFrames(66, kDt);  // in the second cycle, before its half
    // At 66 frames the clip is at 1.1, past the first exit point but before the next. The trigger
    // has to wait, since both it and the exit time are required.
    animator->SetTrigger("go");
    engine.StepFrames(20, kDt);
    EXPECT_EQ(animator->CurrentStateName(), "Spin");
    // Frame 86 was at 1.43, still short of 1.5; frame 91 is at 1.52, so the exit point has been
    // passed and Done follows.
    engine.StepFrames(5, kDt);
    EXPECT_EQ(animator->CurrentStateName(), "Done");
}

// Checks that the fields of an Animator component in a scene file reach the component, and that
// its tracks' paths match the children declared there.
TEST_F(AnimatorTest, ScenesAuthorAnimators) {
    WriteController("Face", kFaceController);
    assets_.Write("scenes/Goal.json", R"({"objects":[{"name":"Face",
      "components":[{"type":"Animator","controller":"Face","speed":0.5,"updateMode":"UnscaledTime"}],
      "children":[{"name":"Head","children":[{"name":"Mouth"}]}]}]})");
    sw::Engine engine;
    ASSERT_NE(sw::Scenes().LoadScene("Goal"), nullptr);
    auto* animator = sw::Scenes().FindObjectOfType<sw::Animator>();
    ASSERT_NE(animator, nullptr);
    animator->SetTrigger("eat");
    // One of the 16 frames takes the transition and 15 play. At speed 0.5 that is 0.125 s of a 0.5
    // s clip, or 0.25; in the check below, the first 0.5 is the speed and the second the clip
    // length.
    engine.StepFrames(16, kDt);
    EXPECT_EQ(animator->CurrentStateName(), "Eat");
    EXPECT_NEAR(animator->NormalizedTime(), 15 * kDt * 0.5f / 0.5f, 1e-4f);
    EXPECT_EQ(animator->updateMode, sw::AnimatorUpdateMode::UnscaledTime);
}

}  // namespace
