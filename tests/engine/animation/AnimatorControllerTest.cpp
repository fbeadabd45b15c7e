/*
 * Feeds controller JSON to an Animator and checks what is logged and what the animator does
 * afterwards. Files go through the fixture's asset folder, and SetController loads them by bare
 * name, so parse faults, missing files and rejected names come up on that call, before any frame
 * is stepped. The tests then use the animator as game code would, to show that without a
 * controller it stays inert. The last test covers the opposite case, where two animators share one
 * good controller but keep their own current state.
 */
#include <gtest/gtest.h>

#include "AnimatorFixture.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {

using AnimatorControllerTest = AnimatorFixture;

// Each broken controller names its file and the JSON path of the fault; the animator that
// uses it does nothing and does not crash.
TEST_F(AnimatorControllerTest, MalformedControllersLogWhereAndDisableTheAnimator) {
    // A valid, empty clip "A" to splice into cases that name a clip, so that the fault being
    // tested is the one reported rather than an unknown clip.
    const char* clip = R"("clips": {"A": {"tracks": []}})";
    struct Case {
        std::string json;
        std::string expected;
    };
    // Each expected text is the file, the JSON path of the fault and the message. Array indices in
    // the path count from 0, so /states/1/name is the name of the second state. For input that
    // breaks off, the path is the element being read when the text ended.
    const std::vector<Case> cases = {
        {"{\"states\": [", "animators/Bad.json: /states/0: malformed JSON"},
        {"[]", "animators/Bad.json: /: expected an object for an animator controller"},
        {R"({"states": []})", "animators/Bad.json: /states: expected a non-empty array"},
        {R"({"states": [{"name": "S", "clip": "Nope"}]})",
         "animators/Bad.json: /states/0/clip: unknown clip \"Nope\""},
        {std::string("{") + clip + R"(, "states": [{"name": "S", "clip": "A", "sped": 1}]})",
         "animators/Bad.json: /states/0/sped: unknown key \"sped\" of a state"},
        {std::string("{") + clip + R"(, "states": [{"name": "S"}, {"name": "S"}]})",
         "animators/Bad.json: /states/1/name: duplicate state \"S\""},
        {R"({"states": [{"name": "S"}], "defaultState": "T"})",
         "animators/Bad.json: /defaultState: unknown state \"T\""},
        {R"({"states": [{"name": "S"}], "transitions": [{"from": "S", "to": "X", "exitTime": 1}]})",
         "animators/Bad.json: /transitions/0/to: unknown state \"X\""},
        {R"({"states": [{"name": "S"}], "transitions": [{"from": "Any", "to": "S"}]})",
         "animators/Bad.json: /transitions/0: a transition needs a trigger, a condition or an exit "
         "time"},
        {R"({"parameters": [{"name": "f", "type": "Float"}], "states": [{"name": "S"}],
             "transitions": [{"from": "Any", "to": "S", "trigger": "f"}]})",
         "animators/Bad.json: /transitions/0/trigger: \"f\" is not a trigger"},
        {R"({"parameters": [{"name": "b", "type": "Bool"}], "states": [{"name": "S"}],
             "transitions": [{"from": "Any", "to": "S", "conditions": [{"parameter": "b", "mode": "Greater", "threshold": 1}]}]})",
         "animators/Bad.json: /transitions/0/conditions/0/mode: mode \"Greater\" does not apply"},
        {R"({"parameters": [{"name": "x", "type": "Int"}], "states": [{"name": "S"}]})",
         "animators/Bad.json: /parameters/0/type: unknown value \"Int\""},
        {R"({"parameters": [{"name": "b", "type": "Bool"}], "states": [{"name": "S", "blend":
             {"parameter": "b", "motions": [{"clip": "A", "threshold": 0}]}}]})",
         "animators/Bad.json: /states/0/blend/parameter: a blend needs a Float parameter"},
        {R"({"clips": {"A": {"tracks": [{"path": "M", "property": "localRotation", "keys": [[0, 1]]}]}}, "states": [{"name": "S"}]})",
         "animators/Bad.json: /clips/A/tracks/0/property: unknown property \"localRotation\""},
        {R"({"clips": {"A": {"tracks": [{"property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [1, 1]]]}]}}, "states": [{"name": "S"}]})",
         "animators/Bad.json: /clips/A/tracks/0/keys/1/1: expected an array of 3 numbers"},
        {R"({"clips": {"A": {"tracks": [{"property": "localScale.x", "keys": [[1, 0], [0.5, 1]]}]}}, "states": [{"name": "S"}]})",
         "animators/Bad.json: /clips/A/tracks/0/keys/1/0: key times must not decrease"},
        {R"({"clips": {"A": {"tracks": [{"material": "_C", "keys": [[0, 1], [1, "#FFFFFF"]]}]}}, "states": [{"name": "S"}]})",
         "animators/Bad.json: /clips/A/tracks/0/keys/1/1: expected a number like the first key"},
        {R"({"clips": {"A": {"tracks": [{"property": "active", "keys": []}]}}, "states": [{"name": "S"}]})",
         "animators/Bad.json: /clips/A/tracks/0/keys: expected a non-empty array"},
    };
    // Every pass rewrites the same Bad.json and builds a new engine, so a case holds only if the
    // file is read afresh and not taken from the pass before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        WriteController("Bad", c.json);
        sw::Engine engine;
        // The capture has to exist before SetController, because the error is logged during that
        // call and not on the first frame.
        sw::LogCapture log;
        auto* animator = sw::GameObject::Create("Face")->AddComponent<sw::Animator>();
        animator->SetController("Bad");
        EXPECT_TRUE(log.ContainsSubstring(sw::LogLevel::Error, "Animator on \"Face\": "));
        EXPECT_TRUE(log.ContainsSubstring(sw::LogLevel::Error, c.expected));
        // One error per file: parsing reports a single fault and does not follow it with others
        // that result from it.
        EXPECT_EQ(log.Count(sw::LogLevel::Error), 1u);
        EXPECT_FALSE(animator->HasController());
        EXPECT_FALSE(animator->Play("S"));
        // Setters must be harmless without a controller. The trigger still enters the history,
        // which is why LastTriggers holds one entry below although no state could react to it.
        animator->SetTrigger("eat");
        animator->SetFloat("tasty", 1.0f);
        engine.StepFrames(3, 1.0f / 60.0f);
        EXPECT_EQ(animator->CurrentStateName(), "");
        EXPECT_EQ(animator->LastTriggers().size(), 1u);
        EXPECT_EQ(log.Count(sw::LogLevel::Error), 1u);  // logged once, not every frame
    }
}

// Covers names that never reach the parser: a file that does not exist, a path that climbs out of
// the folder, and the empty name.
TEST_F(AnimatorControllerTest, UnknownAndUnsafeNamesAreErrors) {
    sw::Engine engine;
    sw::LogCapture log;
    auto* animator = sw::GameObject::Create("Face")->AddComponent<sw::Animator>();
    animator->SetController("Missing");
    EXPECT_TRUE(
        log.ContainsSubstring(sw::LogLevel::Error, "animators/Missing.json: file not found"));
    // Refused for its form, with a different message from a missing file, so a name cannot reach
    // into another asset folder.
    animator->SetController("../scenes/Loading");
    EXPECT_TRUE(log.ContainsSubstring(sw::LogLevel::Error, "not a valid asset name"));
    animator->SetController("");  // no controller: quiet and inert
    // Two errors, one for "Missing" and one for the path; the empty name added none.
    EXPECT_EQ(log.Count(sw::LogLevel::Error), 2u);
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(animator->HasController());
}

// Controllers are parsed once per loaded file and shared.
TEST_F(AnimatorControllerTest, SharedWhileTheFileIsCached) {
    // There is no defaultState, so an animator starts in the first state listed, Idle. These
    // states have no clip, which is allowed.
    WriteController("Door", R"({"states": [{"name": "Idle"}, {"name": "Open"}]})");
    sw::Engine engine;
    auto* a = sw::GameObject::Create("A")->AddComponent<sw::Animator>();
    auto* b = sw::GameObject::Create("B")->AddComponent<sw::Animator>();
    a->SetController("Door");
    b->SetController("Door");
    EXPECT_EQ(a->Controller(), b->Controller());
    // The controller is shared but the playing state is not: moving a to Open leaves b in Idle.
    // Play takes effect at once, without a step.
    EXPECT_TRUE(a->Play("Open"));
    EXPECT_EQ(a->CurrentStateName(), "Open");
    EXPECT_EQ(b->CurrentStateName(), "Idle");
}

}  // namespace
