/*
 * Checks how a Camera maps between world, screen and viewport space, mostly by converting a point
 * and comparing it with a value worked out by hand or with the way back. Screen points are in
 * pixels with y upwards, viewport points run from 0 to 1, and in both z is the depth in front of
 * the camera. A test creates its Engine first, since cameras are components of game objects, and
 * expected pixels assume the default output of 540 by 960, whose centre is (270, 480).
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

constexpr float kEps = 1e-3f;

// Compares by component, so a failure shows which axis is off.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Needs a live Engine. The returned pointer belongs to the game object.
sw::Camera* MakeCamera(glm::vec3 position, glm::vec3 euler, bool orthographic = false) {
    sw::GameObject* go = sw::GameObject::Create("Cam");
    go->transform()->SetPosition(position);
    go->transform()->SetEulerAngles(euler);
    auto* cam = go->AddComponent<sw::Camera>();
    cam->orthographic = orthographic;
    return cam;
}

TEST(Camera, DefaultsToPortraitOutput) {
    sw::Engine engine;
    sw::Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(cam->pixelWidth, 540);
    EXPECT_EQ(cam->pixelHeight, 960);
    EXPECT_FLOAT_EQ(cam->aspect(), 540.0f / 960.0f);
    // The new size must reach the camera that already exists as well as the one created two lines
    // later.
    sw::Camera::SetScreenSize(1080, 1920);
    EXPECT_EQ(cam->pixelWidth, 1080);
    EXPECT_EQ(MakeCamera({0, 0, 0}, {0, 0, 0})->pixelHeight, 1920);
}

// The axis convention: looking along +Z, +X right, +Y up; turned round, world -X is right.
TEST(Camera, PointsInFrontLandWhereTheConventionSays) {
    sw::Engine engine;
    sw::Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    ExpectNear(cam->WorldToScreenPoint({0, 0, 5}), {270, 480, 5});
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 5}).x, 270.0f);
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 5}).y, 480.0f);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0.0f);  // behind: negative depth

    // After half a turn the point at z = -5 is in front, with depth +5 again.
    cam->transform()->SetEulerAngles({0, 180, 0});
    ExpectNear(cam->WorldToScreenPoint({0, 0, -5}), {270, 480, 5});
    EXPECT_GT(cam->WorldToScreenPoint({-1, 0, -5}).x, 270.0f);

    // The top edge of the view at distance d is d * tan(fov / 2) above the axis.
    cam->transform()->SetEulerAngles({0, 0, 0});
    // The half angle is applied to the height, so fieldOfView is the vertical angle; the
    // viewport's y of 1 is the upper edge.
    const float top = 10.0f * std::tan(glm::radians(cam->fieldOfView) * 0.5f);
    ExpectNear(cam->WorldToViewportPoint({0, top, 10}), {0.5f, 1.0f, 10.0f});
}

TEST(Camera, WorldScreenAndViewportRoundTrips) {
    sw::Engine engine;
    for (bool ortho : {false, true}) {
        // Position and all three angles are non-zero, so a swapped axis or wrong sign can't cancel
        // out.
        sw::Camera* cam = MakeCamera({1, 2, -10}, {15, 30, 5}, ortho);
        for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(3, -2, 7), glm::vec3(-4, 5, 20)}) {
            SCOPED_TRACE(ortho ? "orthographic" : "perspective");
            // The way back works only because z keeps the depth; x and y alone would name a whole
            // line of points.
            ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p);
            ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p);
        }
        const glm::vec3 screen(100, 700, 12);
        ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(screen)), screen);
        ExpectNear(cam->ViewportToScreenPoint(cam->ScreenToViewportPoint(screen)), screen);
        // The far corner in pixels is (1, 1) in the viewport, and the depth of 3 passes through
        // unscaled.
        ExpectNear(cam->ScreenToViewportPoint({540, 960, 3}), {1, 1, 3});
    }
}

// The matrices a renderer uses agree with the conversions.
TEST(Camera, MatricesMatchConversions) {
    sw::Engine engine;
    for (bool ortho : {false, true}) {
        sw::Camera* cam = MakeCamera({1, 2, -10}, {15, 30, 5}, ortho);
        const glm::vec3 p(3, -2, 7);
        const glm::vec4 clip =
            cam->projectionMatrix() * cam->worldToCameraMatrix() * glm::vec4(p, 1);
        // The division by w brings clip space to the range -1 to 1, and * 0.5 + 0.5 moves x and y
        // to the viewport's 0 to 1. The depth must lie strictly inside -1 to 1 for a point between
        // the clip planes.
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        const glm::vec3 vp = cam->WorldToViewportPoint(p);
        EXPECT_NEAR(ndc.x * 0.5f + 0.5f, vp.x, kEps);
        EXPECT_NEAR(ndc.y * 0.5f + 0.5f, vp.y, kEps);
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
        ExpectNear(
            glm::vec3(cam->cameraToWorldMatrix() * cam->worldToCameraMatrix() * glm::vec4(p, 1)),
            p);
    }
}

TEST(Camera, ScreenPointToPlaneAndRay) {
    sw::Engine engine;
    sw::Camera* cam = MakeCamera({0, 10, -10}, {0, 0, 0});
    // From (0, 10, -10) this looks down at 45 degrees, so the ray through the centre pixel meets
    // the ground at the origin.
    cam->transform()->LookAt({0, 0, 0});
    glm::vec3 hit;
    ASSERT_TRUE(cam->ScreenPointToPlane({270, 480, 0}, {0, 0, 0}, {0, 1, 0}, hit));
    ExpectNear(hit, {0, 0, 0});
    const glm::vec3 ground(2.5f, 0, 3);
    ASSERT_TRUE(
        cam->ScreenPointToPlane(cam->WorldToScreenPoint(ground), {0, 0, 0}, {0, 1, 0}, hit));
    ExpectNear(hit, ground);

    const sw::Ray ray = cam->ScreenPointToRay({270, 480, 0});
    ExpectNear(ray.direction, cam->transform()->forward());
    // The ray starts on the near plane, not at the camera's position. For the centre pixel the
    // direction equals forward, so the dot product is the distance to that plane.
    EXPECT_NEAR(glm::dot(ray.origin - cam->transform()->position(), ray.direction),
                cam->nearClipPlane, kEps);

    // Parallel to the ray, or behind the camera: no point.
    EXPECT_FALSE(cam->ScreenPointToPlane({270, 480, 0}, {0, 0, 0}, glm::vec3(1, 0, 0), hit));
    // The plane at y = 20 is above a camera that looks down from y = 10; the line would meet it
    // only at a negative distance.
    EXPECT_FALSE(cam->ScreenPointToPlane({270, 480, 0}, {0, 20, 0}, {0, 1, 0}, hit));
}

TEST(Camera, MainPrefersTheTaggedCamera) {
    sw::Engine engine;
    EXPECT_EQ(sw::Camera::main(), nullptr);
    sw::Camera* first = MakeCamera({0, 0, 0}, {0, 0, 0});
    // An untagged camera serves as long as no active one has the tag, and it takes over again once
    // the tagged object is inactive.
    EXPECT_EQ(sw::Camera::main(), first);
    sw::Camera* tagged = MakeCamera({0, 0, 0}, {0, 0, 0});
    tagged->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(sw::Camera::main(), tagged);
    tagged->gameObject()->SetActive(false);
    EXPECT_EQ(sw::Camera::main(), first);
}

}  // namespace
