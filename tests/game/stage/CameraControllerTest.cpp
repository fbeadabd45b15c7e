#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "data/DebugOptions.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/stage/CameraController.h"
#include "game/stage/TargetGroupFitController.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A lens whose top border slope is exactly 0.5 and a square view.
sw::VirtualCamera* MakeCamera(glm::vec3 position, glm::vec3 euler) {
    auto* cam = sw::GameObject::Create("VCamera_Game")->AddComponent<sw::VirtualCamera>();
    cam->Lens.FieldOfView = 2.0f * std::atan(0.5f) / 0.017453292f;
    cam->Lens.Aspect = 1.0f;
    cam->transform()->SetPosition(position);
    cam->transform()->SetEulerAngles(euler);
    return cam;
}

TEST(TargetGroupFitController, FitsPointsInsideTheBorderedView) {
    struct Case {
        const char* what;
        std::vector<glm::vec3> local;  // points in the camera's space
        float margenTop, margenBottom;
        glm::vec3 wantLocal;  // fitted camera position in its own space before the move
    };
    const Case cases[] = {
        {"one point: the camera goes onto it", {{1, 2, 10}}, 0, 0, {1, 2, 10}},
        {"heights +-1 at depth 10 span the view at zV = 8",
         {{0, 1, 10}, {0, -1, 10}},
         0,
         0,
         {0, 0, 8}},
        {"widths +-4 at depth 10 fit horizontally at 2",
         {{-4, 0, 10}, {4, 0, 10}},
         0,
         0,
         {0, 0, 2}},
        // tT = 0.25, tB = -0.125: the top margin pushes the camera back and the bottom
        // margin lifts the points in the view.
        {"margins", {{0, 1, 10}, {0, -1, 10}}, 0.5f, 0.5f, {0, -1.0f / 3, 14.0f / 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sw::Engine engine;
        // A pitched, offset camera: the fit works in its own space.
        sw::VirtualCamera* cam = MakeCamera({3, 5, -10}, {20, 30, 0});
        TargetGroupFitController fit(cam);
        fit.MargenTop = c.margenTop;
        fit.MargenBottom = c.margenBottom;
        std::vector<glm::vec3> world;
        for (const glm::vec3& p : c.local) world.push_back(cam->transform()->TransformPoint(p));
        const glm::vec3 start = cam->transform()->position();

        fit.FitByMove(world);
        const glm::vec3 goal = cam->transform()->TransformPoint(c.wantLocal);
        ExpectNear(fit.PositionGoal(), goal);
        // The look-at goal lies ahead of the new position by the old look-at's distance.
        const float ahead = glm::distance(start + cam->transform()->forward(), goal);
        ExpectNear(fit.TargetGoal(), goal + cam->transform()->forward() * ahead);
        ExpectNear(cam->transform()->position(), start);  // FitByMove alone moves nothing

        fit.ManualUpdate(0.8f);
        ExpectNear(fit.position, start + (goal - start) * 0.8f);
        ExpectNear(cam->transform()->position(), fit.position);
        fit.ManualUpdate(7.0f);  // clamped to 1
        ExpectNear(cam->transform()->position(), goal);
    }
}

struct Rig {
    sw::VirtualCamera* cam = MakeCamera({0, 10, -20}, {0, 0, 0});
    sw::GameObject* bottom = sw::GameObject::Create("Bottom");
    sw::GameObject* top = sw::GameObject::Create("Top");
    CameraController* controller;

    Rig() {
        auto* go = sw::GameObject::Create("CameraController");
        controller = go->AddComponent<CameraController>();
        controller->TargetCamera.Reset(cam);
        controller->BottomPoint.Reset(bottom->transform());
        controller->TopPoint.Reset(top->transform());
        controller->MargenBottom = 0;
        // Awake has run: AddComponent on an active object wakes it at once, before the camera
        // was set; the controller makes its fitter on the first step then.
    }
    void SetRise(float dy) { top->transform()->SetPosition({0, dy, 0}); }
};

TEST(CameraController, PitchFollowsTheRiseOfTheTopPointClamped) {
    struct Case {
        float rise;
        float pitch;
    };
    const Case cases[] = {{-5, 20}, {0, 20}, {35, 35}, {70, 50}, {140, 50}};
    sw::Engine engine;
    Rig rig;
    rig.controller->BottomCameraRotY = 20;
    rig.controller->TopCameraRotY = 50;
    rig.controller->TopCameraMaxY = 70;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rise);
        rig.SetRise(c.rise);
        EXPECT_NEAR(rig.controller->GetCameraPitch(), c.pitch, 1e-4f);
    }
}

TEST(CameraController, StepsPitchAndFrameTheCameraWithTheDeveloperOptionsInForce) {
    DebugOptions& options = DebugOptions::Current();
    const float keep[3] = {options.CameraPitchMin, options.CameraPitchMax,
                           options.CameraPitchMaxHight};
    options.CameraPitchMin = 10;
    options.CameraPitchMax = 40;
    options.CameraPitchMaxHight = 30;

    sw::Engine engine;
    Rig rig;
    rig.cam->transform()->SetLocalEulerAngles({0, 90, 0});
    rig.SetRise(15);  // halfway: 25 degrees
    engine.Step(kDt);
    EXPECT_FLOAT_EQ(rig.controller->BottomCameraRotY, 10);
    EXPECT_FLOAT_EQ(rig.controller->TopCameraMaxY, 30);
    EXPECT_NEAR(rig.controller->CameraRotY, 25, 1e-4f);
    ExpectNear(rig.cam->transform()->localEulerAngles(), {25, 90, 0});
    ExpectNear(rig.cam->transform()->position(), {0, 10, -20});  // no points: only tilted

    // One tracked point: the camera goes 80 % of the way onto it per frame.
    sw::GameObject* point = sw::GameObject::Create("Point");
    point->transform()->SetPosition({10, 0, 0});
    rig.controller->TargetList.emplace_back(point->transform());
    glm::vec3 expected{0, 10, -20};
    for (int i = 0; i < 3; ++i) {
        engine.Step(kDt);
        expected += (glm::vec3(10, 0, 0) - expected) * 0.8f;
        ExpectNear(rig.cam->transform()->position(), expected);
    }

    options.CameraPitchMin = keep[0];
    options.CameraPitchMax = keep[1];
    options.CameraPitchMaxHight = keep[2];
}

TEST(CameraController, UpdateCameraSnapsAtOneAndOnlyTiltsAtZero) {
    sw::Engine engine;
    Rig rig;
    rig.controller->BottomCameraRotY = 20;
    rig.controller->TopCameraRotY = 50;
    rig.controller->TopCameraMaxY = 70;
    sw::GameObject* a = sw::GameObject::Create("A");
    sw::GameObject* b = sw::GameObject::Create("B");
    a->transform()->SetPosition({0, 1, 30});
    b->transform()->SetPosition({0, -1, 30});
    rig.controller->TargetList = {sw::Ref<sw::Transform>(a->transform()),
                                  sw::Ref<sw::Transform>(b->transform())};
    rig.SetRise(70);

    rig.controller->UpdateCamera(0);
    ExpectNear(rig.cam->transform()->position(), {0, 10, -20});
    EXPECT_NEAR(rig.cam->transform()->localEulerAngles().x, 50, 1e-3f);

    rig.controller->FixCamera();
    // The fitted place for the pitched camera: both points exactly span the view.
    const sw::Transform* t = rig.cam->transform();
    const glm::vec3 pa = t->InverseTransformPoint(a->transform()->position());
    const glm::vec3 pb = t->InverseTransformPoint(b->transform()->position());
    EXPECT_NEAR(pa.y / pa.z, 0.5f, 1e-3f);
    EXPECT_NEAR(pb.y / pb.z, -0.5f, 1e-3f);
}

}  // namespace
