/*
 * Walks a character controller through trigger boxes and checks what becomes of each trigger's
 * message: a door opens, a missing target stays silent, and a target without a receiver logs an
 * error. Each test makes its own engine first, then the objects, then steps frames. Positions and
 * speed are matched so that the frame count tells which trigger has been reached.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animator.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/stage/Door.h"
#include "game/stage/TriggerObject.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A runner stand-in: a character controller pushed forward along +z every frame.
struct Runner : sw::Component {
    float speed = 6.0f;
    // Moves 0.1 units a frame (6 / 60), which is 6 units a second only while the engine is stepped
    // with the same kDt.
    void Update() override { GetComponent<sw::CharacterController>()->Move({0, 0, speed * kDt}); }
};

sw::GameObject* MakeRunner(glm::vec3 feet) {
    sw::GameObject* go = sw::GameObject::Create("Player");
    go->transform()->SetPosition(feet);
    go->AddComponent<sw::CharacterController>()->SetCenter({0, 1, 0});
    go->AddComponent<Runner>();
    return go;
}

TriggerObject* MakeTrigger(glm::vec3 at, sw::GameObject* target, std::string message) {
    sw::GameObject* go = sw::GameObject::Create("Trigger");
    go->transform()->SetPosition(at);
    auto* box = go->AddComponent<sw::BoxCollider>();
    box->SetTrigger(true);
    // One unit deep along z: a trigger at z = 2 covers 1.5 to 2.5.
    box->SetSize({10, 4, 1});
    auto* trigger = go->AddComponent<TriggerObject>();
    trigger->Target.Reset(target);
    trigger->Message = std::move(message);
    return trigger;
}

TEST(TriggerObject, TheRunnerPassingTheDoorsTriggerOpensIt) {
    sw::Engine engine;
    sw::GameObject* door = sw::Instantiate("World/Door");
    door->transform()->SetPosition({0, 0, 12});
    auto* animator = door->GetComponent<sw::Animator>();
    MakeRunner({0, 0, 0});
    engine.StepFrames(30, kDt);  // 3 units: the trigger stands at z = 4
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    engine.StepFrames(30, kDt);
    EXPECT_EQ(animator->CurrentStateName(), "Open");
}

TEST(TriggerObject, WithoutATargetNothingHappensAndAMissingReceiverIsAnError) {
    sw::Engine engine;
    sw::GameObject* plain = sw::GameObject::Create("Plain");
    MakeTrigger({0, 1, 2}, nullptr, "Open");
    MakeTrigger({0, 1, 4}, plain, "Open");
    MakeRunner({0, 0, 0});
    // Capture starts after the objects are made, so messages from setup do not count.
    sw::LogCapture log;
    // After 20 frames the runner stands at z = 2, while the second box starts at 3.5.
    engine.StepFrames(20, kDt);  // past the first trigger only
    EXPECT_TRUE(log.Records().empty());
    engine.StepFrames(30, kDt);
    EXPECT_TRUE(log.Contains(sw::LogLevel::Error, "SendMessage Open has no receiver!"));
}

}  // namespace
