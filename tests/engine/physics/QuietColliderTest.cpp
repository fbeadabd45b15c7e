// Colliders on a layer that meets nothing in the world are kept aside until a partner
// appears; queries and trigger reports must not notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsTestScene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

using namespace physics_test;

namespace {

constexpr int kLonely = 10;  // meets only kPartner
constexpr int kPartner = 12;

void MeetOnlyPartner() {
    for (int layer = 0; layer < 32; ++layer)
        if (layer != kPartner) sw::Physics::IgnoreLayerCollision(kLonely, layer);
}

sw::SphereCollider* LonelyTrigger(glm::vec3 position) {
    sw::SphereCollider* ball = Sphere("Lonely", position, 0.5f, true);
    ball->gameObject()->SetLayer(kLonely);
    ball->gameObject()->AddComponent<sw::Rigidbody>()->isKinematic = true;
    return ball;
}

}  // namespace

TEST(QuietColliders, QueriesFindThemWhereTheyMovedTo) {
    sw::Engine engine;
    MeetOnlyPartner();
    Ground();
    sw::SphereCollider* ball = LonelyTrigger({0, 1, 0});
    engine.StepFrames(3, kDt);
    for (int i = 1; i <= 30; ++i) {
        ball->transform()->SetPosition({0.2f * i, 1, 0});
        engine.Step(kDt);
    }
    sw::RaycastHit hit;
    ASSERT_TRUE(sw::Physics::Raycast({6, 5, 0}, {0, -1, 0}, 10.0f, hit,
                                     sw::PhysicsWorld::kAllLayers, sw::QueryTriggers::Collide));
    EXPECT_EQ(hit.collider, ball);
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
    ASSERT_TRUE(sw::Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, hit,
                                     sw::PhysicsWorld::kAllLayers, sw::QueryTriggers::Collide));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Ground") << "nothing is left at the start";

    std::vector<sw::Collider*> found;
    sw::Physics::OverlapSphere({6, 1, 0}, 0.2f, found, 1u << kLonely, sw::QueryTriggers::Collide);
    EXPECT_EQ(found, std::vector<sw::Collider*>{ball});
}

TEST(QuietColliders, PairOnceAPartnerAppears) {
    sw::Engine engine;
    MeetOnlyPartner();
    sw::SphereCollider* ball = LonelyTrigger({0, 0, 0});
    auto* log = ball->gameObject()->AddComponent<Recorder>();
    // A layer it ignores, overlapping from the start.
    Box("Ignored", {0, 0, 0}, {2, 2, 2}, true);
    engine.StepFrames(5, kDt);
    for (int i = 1; i <= 10; ++i) {
        ball->transform()->SetPosition({0.5f * i, 0, 0});
        engine.Step(kDt);
    }
    EXPECT_EQ(log->enters, 0);

    // A partner where the ball went while it had none.
    Box("Partner", {5, 0, 0}, {1, 1, 1}, true)->gameObject()->SetLayer(kPartner);
    engine.Step(kDt);
    EXPECT_EQ(log->enters, 1);
    // And it keeps meeting partners as it moves on.
    Box("Next", {9, 0, 0}, {1, 1, 1}, true)->gameObject()->SetLayer(kPartner);
    for (int i = 1; i <= 8; ++i) {
        ball->transform()->SetPosition({5.0f + 0.5f * i, 0, 0});
        engine.Step(kDt);
    }
    ASSERT_EQ(log->enters, 2);
    EXPECT_EQ(log->others, (std::vector<std::string>{"Partner", "Next"}));
}
