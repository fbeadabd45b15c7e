/*
 * Runs a real engine frame by frame and checks what reaches the main camera from the virtual
 * cameras. The tests construct the Engine first, then build objects, change a priority, an active
 * flag or a target, and call Step before reading the camera, because the brain writes the winning
 * pose and lens during the frame. The shake test compares whole runs, each in an engine of its
 * own. The last test gets its rig from scene JSON instead of code.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "support/AssetFolder.h"

namespace {

// Fifteen steps make 0.25 s and thirty make 0.5 s, which the blend and shake tests count on.
constexpr float kDt = 1.0f / 60.0f;

struct Rig {
    sw::Camera* camera;
    sw::CameraBrain* brain;
};

// With a blend time of 0 a change of live camera is a cut, so tests can compare positions exactly
// after a single step.
Rig MakeRig(float blendTime = 0.0f) {
    sw::GameObject* go = sw::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    Rig r{go->AddComponent<sw::Camera>(), go->AddComponent<sw::CameraBrain>()};
    r.brain->DefaultBlend.Time = blendTime;
    return r;
}

// Activation order settles ties between equal priorities, so the order of these calls matters: the
// camera made last wins.
sw::VirtualCamera* MakeVcam(const char* name, int priority, glm::vec3 position, float fov = 60) {
    sw::GameObject* go = sw::GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* v = go->AddComponent<sw::VirtualCamera>();
    v->Priority = priority;
    v->Lens.FieldOfView = fov;
    return v;
}

float Distance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(a - b);
}

TEST(VirtualCamera, LiveCameraFollowsPriorityAndActivation) {
    sw::Engine engine;
    Rig rig = MakeRig();
    sw::VirtualCamera* low = MakeVcam("Low", 5, {0, 0, 0}, 40);
    sw::VirtualCamera* a = MakeVcam("A", 10, {1, 0, 0}, 50);
    sw::VirtualCamera* b = MakeVcam("B", 10, {2, 0, 0}, 70);
    engine.Step(kDt);
    // Equal priorities: the most recently activated wins; its pose and lens reach the camera.
    EXPECT_EQ(rig.brain->ActiveVirtualCamera(), b);
    EXPECT_TRUE(b->IsLive());
    EXPECT_FALSE(a->IsLive());
    EXPECT_EQ(rig.camera->transform()->position(), glm::vec3(2, 0, 0));
    EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 70.0f);

    b->gameObject()->SetActive(false);
    engine.Step(kDt);
    EXPECT_EQ(rig.brain->ActiveVirtualCamera(), a);
    EXPECT_EQ(rig.camera->transform()->position(), glm::vec3(1, 0, 0));

    b->gameObject()->SetActive(true);  // re-activated at equal priority: it wins again
    engine.Step(kDt);
    EXPECT_EQ(rig.brain->ActiveVirtualCamera(), b);

    a->MoveToTopOfPrioritySubqueue();
    engine.Step(kDt);
    EXPECT_EQ(rig.brain->ActiveVirtualCamera(), a);

    a->SetEnabled(false);
    b->Priority = 1;  // priority beats recency
    engine.Step(kDt);
    EXPECT_EQ(rig.brain->ActiveVirtualCamera(), low);
    EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 40.0f);

    // A is still disabled, so B wins at priority 1 once Low is gone.
    sw::Destroy(low->gameObject());
    engine.Step(kDt);
    EXPECT_EQ(rig.brain->ActiveVirtualCamera(), b);

    // With none active the camera stays where it was.
    b->gameObject()->SetActive(false);
    engine.Step(kDt);
    EXPECT_EQ(rig.brain->ActiveVirtualCamera(), nullptr);
    EXPECT_EQ(rig.camera->transform()->position(), glm::vec3(2, 0, 0));
}

// A component moving its virtual camera in LateUpdate is seen in the same frame.
TEST(VirtualCamera, BrainRunsAfterLateUpdate) {
    struct Mover : sw::Component {
        sw::Transform* target = nullptr;
        void LateUpdate() override { target->SetPosition(target->position() + glm::vec3(0, 1, 0)); }
    };
    sw::Engine engine;
    Rig rig = MakeRig();
    sw::VirtualCamera* v = MakeVcam("V", 10, {0, 0, 0});
    sw::GameObject::Create("Mover")->AddComponent<Mover>()->target = v->transform();
    // Each frame raises the virtual camera by 1. A brain that ran before LateUpdate would leave
    // the camera at y = 2 after three frames.
    engine.StepFrames(3, kDt);
    EXPECT_EQ(rig.camera->transform()->position(), glm::vec3(0, 3, 0));
}

TEST(VirtualCamera, BlendsOverTheDefaultBlendTime) {
    sw::Engine engine;
    Rig rig = MakeRig(0.5f);
    // Linear makes half the time equal half the way, which gives the midpoints below: x 5 between
    // 0 and 10, field of view 60 between 40 and 80, yaw 45 between 0 and 90.
    rig.brain->DefaultBlend.Style = sw::CameraBlendStyle::Linear;
    sw::VirtualCamera* a = MakeVcam("A", 10, {0, 0, 0}, 40);
    // A has to go live before B exists; otherwise B would be the first live camera and there would
    // be nothing to blend from.
    engine.Step(kDt);  // the first live camera is a cut
    EXPECT_FALSE(rig.brain->IsBlending());
    sw::VirtualCamera* b = MakeVcam("B", 20, {10, 0, 0}, 80);
    b->transform()->SetEulerAngles({0, 90, 0});
    engine.StepFrames(15, kDt);  // a quarter second of a half-second blend
    EXPECT_TRUE(rig.brain->IsBlending());
    EXPECT_NEAR(rig.camera->transform()->position().x, 5.0f, 0.01f);
    EXPECT_NEAR(rig.camera->fieldOfView, 60.0f, 0.01f);
    EXPECT_NEAR(rig.camera->transform()->eulerAngles().y, 45.0f, 0.1f);
    engine.StepFrames(15, kDt);
    EXPECT_FALSE(rig.brain->IsBlending());
    EXPECT_NEAR(rig.camera->transform()->position().x, 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 80.0f);

    // Interrupted halfway back, the next blend starts from the blended pose, not a jump.
    b->gameObject()->SetActive(false);
    engine.StepFrames(15, kDt);
    const float mid = rig.camera->transform()->position().x;
    EXPECT_NEAR(mid, 5.0f, 0.01f);
    b->gameObject()->SetActive(true);
    engine.Step(kDt);
    // One frame of a 0.5 s blend from 5 to 10 covers 5 / 30, about 0.17, which fits under 0.2.
    // Starting from A's or B's own pose would be off by about 5.
    EXPECT_LT(Distance(rig.camera->transform()->position(), {mid, 0, 0}), 0.2f);
    (void)a;

    // Cut on request, and with time scale 0 a blend waits (unless it ignores time scale).
    rig.brain->CutOnNextChange();
    // This change to A uses up the requested cut, so bringing B back further down blends again.
    b->gameObject()->SetActive(false);
    engine.Step(kDt);
    EXPECT_EQ(rig.camera->transform()->position(), glm::vec3(0, 0, 0));
    sw::Time::SetTimeScale(0.0f);
    b->gameObject()->SetActive(true);
    engine.StepFrames(10, kDt);
    EXPECT_TRUE(rig.brain->IsBlending());
    EXPECT_EQ(rig.camera->transform()->position(), glm::vec3(0, 0, 0));
    // The waiting blend now advances by the unscaled step: 15 frames reach x 5, and the ten frozen
    // frames count for nothing.
    rig.brain->IgnoreTimeScale = true;
    engine.StepFrames(15, kDt);
    EXPECT_NEAR(rig.camera->transform()->position().x, 5.0f, 0.01f);
}

TEST(VirtualCamera, FollowAndLookAt) {
    sw::Engine engine;
    Rig rig = MakeRig();
    sw::GameObject* target = sw::GameObject::Create("Target");
    target->transform()->SetPosition({5, 0, 5});
    sw::VirtualCamera* v = MakeVcam("V", 10, {0, 0, 0});
    v->Follow = target->transform();
    // The goal is (5, 0, 5) + (0, 3, -6) = (5, 3, -1). The target is not rotated, so this does not
    // show whether the offset turns with it.
    v->FollowOffset = {0, 3, -6};
    v->LookAt = target->transform();
    engine.Step(kDt);
    EXPECT_EQ(rig.camera->transform()->position(), glm::vec3(5, 3, -1));
    const glm::vec3 toTarget = glm::normalize(glm::vec3(5, 0, 5) - glm::vec3(5, 3, -1));
    // Both vectors have length 1, so a dot product above 0.9999 means an angle below about 0.8
    // degrees.
    EXPECT_GT(glm::dot(rig.camera->transform()->forward(), toTarget), 0.9999f);

    // Damped: moves part of the way each frame, never past the goal.
    v->FollowDamping = 0.2f;
    target->transform()->SetPosition({15, 0, 5});
    engine.Step(kDt);
    const float x = rig.camera->transform()->position().x;
    EXPECT_GT(x, 5.0f);
    EXPECT_LT(x, 15.0f);
    // 300 frames are 5 s, 25 times the damping value.
    engine.StepFrames(300, kDt);
    EXPECT_NEAR(rig.camera->transform()->position().x, 15.0f, 1e-3f);
}

// Returns the camera position for each of the 40 frames after one impulse. The virtual camera sits
// at the origin, so each entry is the shake offset itself. A new engine per call keeps one run
// from affecting the next.
std::vector<glm::vec3> ShakeTrace(int seed, float strength) {
    sw::Engine engine;
    Rig rig = MakeRig();
    MakeVcam("V", 10, {0, 0, 0});
    auto* source = sw::GameObject::Create("Shaker")->AddComponent<sw::ImpulseSource>();
    source->Seed = seed;
    engine.Step(kDt);
    source->GenerateImpulse(strength);
    std::vector<glm::vec3> trace;
    for (int i = 0; i < 40; ++i) {
        engine.Step(kDt);
        trace.push_back(rig.camera->transform()->position());
    }
    // Forty frames outlast the 30 of the default duration. This has to be EXPECT: a fatal ASSERT
    // returns void and would not compile in a function that returns a value.
    EXPECT_EQ(sw::CameraSystem::Get().activeImpulseCount(), 0);
    return trace;
}

TEST(ImpulseSource, ShakesThenSettles) {
    const std::vector<glm::vec3> trace = ShakeTrace(7, 3.0f);
    // Default duration 0.5 s = 30 frames: moving before, exactly still after.
    float early = 0.0f;
    for (int i = 0; i < 10; ++i)
        early = std::max(early, glm::length(trace[static_cast<size_t>(i)]));
    EXPECT_GT(early, 0.05f);
    // The bound allows 0.1 times the strength of 3 on x and on y: 0.3 * sqrt(2), about 0.42.
    EXPECT_LE(early, 0.1f * 3.0f * std::sqrt(2.0f));
    float late = 0.0f;
    for (int i = 20; i < 29; ++i) late = std::max(late, glm::length(trace[static_cast<size_t>(i)]));
    EXPECT_LT(late, early);
    for (size_t i = 30; i < trace.size(); ++i) EXPECT_EQ(trace[i], glm::vec3(0.0f)) << i;
    // The camera's z is not shaken by default.
    for (const glm::vec3& p : trace) EXPECT_EQ(p.z, 0.0f);

    EXPECT_EQ(ShakeTrace(7, 3.0f), trace);  // deterministic
    EXPECT_NE(ShakeTrace(8, 3.0f), trace);
    // Zero, negative and NaN strengths must leave the camera still. NaN equals nothing, not even
    // itself, so the comparison also fails if one reaches the position.
    for (float none : {0.0f, -1.0f, std::nanf("")})
        for (const glm::vec3& p : ShakeTrace(7, none)) EXPECT_EQ(p, glm::vec3(0.0f));
}

TEST(CameraContent, ScenesAuthorCameraRigs) {
    const sw::test::AssetFolder assets;
    assets.Write("scenes/Rig.json", R"({"objects":[
      {"name":"Main Camera","tag":"MainCamera","components":[
        {"type":"Camera","fieldOfView":45,"nearClipPlane":0.5},
        {"type":"CameraBrain","DefaultBlend":{"Style":"Cut","Time":0},"ImpulseGain":0}]},
      {"name":"Player","position":[0,0,20]},
      {"name":"Vcam","components":[{"type":"VirtualCamera","Priority":20,
        "Lens":{"FieldOfView":35,"FarClipPlane":300},"Follow":"Player","FollowOffset":[0,5,-10],
        "LookAt":"Player"}]},
      {"name":"Shaker","components":[{"type":"ImpulseSource","Amplitude":0.2,"Duration":0.3,
        "Frequency":9,"Axes":[1,0,0],"Seed":3}]}]})");
    {
        // The inner block ends the engine while the asset folder still exists.
        sw::Engine engine;
        ASSERT_NE(sw::Scenes().LoadScene("Rig"), nullptr);
        engine.Step(kDt);
        sw::Camera* cam = sw::Camera::main();
        ASSERT_NE(cam, nullptr);
        // The scene gives the camera 0.5, but the vcam's Lens leaves its near plane out, so the
        // lens default of 0.3 replaces it.
        EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.3f);  // the lens rules once a vcam is live
        EXPECT_FLOAT_EQ(cam->fieldOfView, 35.0f);
        EXPECT_FLOAT_EQ(cam->farClipPlane, 300.0f);
        // Player at (0, 0, 20) plus the offset (0, 5, -10).
        EXPECT_EQ(cam->transform()->position(), glm::vec3(0, 5, 10));
        auto* brain = cam->GetComponent<sw::CameraBrain>();
        EXPECT_EQ(brain->DefaultBlend.Style, sw::CameraBlendStyle::Cut);
        EXPECT_EQ(brain->ActiveVirtualCamera()->Priority, 20);
    }
}

}  // namespace
