/*
 * Checks how rigid bodies move, rest, sleep and react when their objects are changed from outside.
 * A test usually makes a collider, adds a body to the same object through Body, steps the engine
 * and compares the transform or the velocity with simple mechanics: gravity adds about 0.16
 * units/s per step, and a resting shape's centre sits half its height above y = 0. Transforms run
 * both ways: the simulation writes those of dynamic bodies, while a position set by the test moves
 * the body. World counters show which pieces are really held.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PhysicsTestScene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

using namespace physics_test;

namespace {

sw::Rigidbody* Body(sw::Collider* c) {
    return c->gameObject()->AddComponent<sw::Rigidbody>();
}

}  // namespace

TEST(Rigidbody, ImpulseDrivenBodyFallsAndComesToRestOnTheGround) {
    sw::Engine engine;
    Ground();
    sw::BoxCollider* crate = Box("Crate", {0, 2, 0}, {0.5f, 0.5f, 0.5f});
    sw::Rigidbody* rb = Body(crate);
    // Right after creation, before the body exists in Bullet (a knocked-off food copy).
    rb->AddForce({2, 0, 0}, sw::ForceMode::Impulse);
    engine.Step(kDt);
    // Expecting 2 units/s from an impulse of 2 relies on a default mass of 1, and on the impulse
    // being kept until the body exists.
    EXPECT_NEAR(rb->velocity().x, 2.0f, 0.05f);
    engine.StepFrames(300, kDt);
    EXPECT_NEAR(Pos(crate).y, 0.25f, 0.03f);
    EXPECT_GT(Pos(crate).x, 0.2f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
    // Lying flat on one of its faces.
    const sw::Transform* t = crate->transform();
    // The crate may tumble before it settles, so whichever of its axes ends up vertical counts,
    // pointing up or down.
    EXPECT_GT(std::max({std::abs(t->up().y), std::abs(t->right().y), std::abs(t->forward().y)}),
              0.99f);
}

TEST(Rigidbody, ForceModesScaleByMassAndStep) {
    struct Case {
        sw::ForceMode mode;
        float expected;  // velocity after one step for 2 units on a body of mass 4
    };
    // With 2 units on mass 4 the expected speeds are 0.0083 for Force, 0.033 for Acceleration, 0.5
    // for Impulse and 2 for VelocityChange: the first two are spread over the step, and the first
    // and third divided by mass.
    for (const Case& c :
         {Case{sw::ForceMode::Force, 2.0f / 4.0f * kDt},
          Case{sw::ForceMode::Acceleration, 2.0f * kDt}, Case{sw::ForceMode::Impulse, 2.0f / 4.0f},
          Case{sw::ForceMode::VelocityChange, 2.0f}}) {
        sw::Engine engine;
        sw::Rigidbody* rb = Body(Sphere("Ball", {0, 0, 0}, 0.5f));
        rb->mass = 4.0f;
        rb->useGravity = false;
        // This step puts the body in the world at rest, so the next one shows the effect of the
        // push alone. Gravity is off to keep the velocity free of anything else.
        engine.Step(kDt);
        rb->AddForce({2, 0, 0}, c.mode);
        engine.Step(kDt);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST(Rigidbody, TorqueSpinsTheBody) {
    sw::Engine engine;
    sw::SphereCollider* ball = Sphere("Ball", {0, 0, 0}, 0.5f);
    sw::Rigidbody* rb = Body(ball);
    rb->useGravity = false;
    rb->AddTorque({0, 1.1f, 0});
    rb->AddTorque({0, 0, 0.5f}, sw::ForceMode::Impulse);
    engine.StepFrames(10, kDt);
    EXPECT_GT(rb->angularVelocity().y, 0.0f);
    EXPECT_GT(rb->angularVelocity().z, 0.0f);
    EXPECT_GT(glm::angle(ball->transform()->rotation()), 0.05f);
    // Torque alone must turn the ball without shifting its centre.
    EXPECT_NEAR(Pos(ball).y, 0.0f, 1e-5f);  // no gravity, no drift
}

TEST(Rigidbody, KinematicBodiesFollowTheirTransform) {
    sw::Engine engine;
    Ground();
    sw::BoxCollider* platform = Box("Platform", {0, 3, 0}, {2, 0.2f, 2});
    sw::Rigidbody* rb = Body(platform);
    rb->isKinematic = true;
    engine.StepFrames(30, kDt);
    // Exact equality holds because the simulation must not write to a kinematic body's transform.
    EXPECT_EQ(Pos(platform), glm::vec3(0, 3, 0));
    platform->transform()->SetPosition({1, 3, 0});
    engine.Step(kDt);
    EXPECT_EQ(Pos(platform), glm::vec3(1, 3, 0));
    // Turned dynamic it falls.
    rb->isKinematic = false;
    // Two seconds leave time to spare: the 2.9 unit drop takes about 0.8 s, and the platform, 0.2
    // thick, comes to rest at 0.1.
    engine.StepFrames(120, kDt);
    EXPECT_NEAR(Pos(platform).y, 0.1f, 0.03f);
}

TEST(Rigidbody, TeleportingADynamicBodyMovesIt) {
    sw::Engine engine;
    sw::Rigidbody* rb = Body(Sphere("Ball", {0, 10, 0}, 0.5f));
    engine.StepFrames(10, kDt);
    EXPECT_LT(Pos(rb).y, 10.0f);
    rb->transform()->SetPosition({5, 20, 0});
    engine.Step(kDt);
    EXPECT_NEAR(Pos(rb).x, 5.0f, 1e-4f);
    // The step after the teleport may still move the ball. Eleven steps of gravity give about 1.8
    // units/s, or 0.03 units in a step, within the tolerance.
    EXPECT_NEAR(Pos(rb).y, 20.0f, 0.1f);
}

TEST(Rigidbody, PausedTimeFreezesTheWorld) {
    sw::Engine engine;
    sw::Rigidbody* rb = Body(Sphere("Ball", {0, 10, 0}, 0.5f));
    engine.StepFrames(5, kDt);
    sw::PhysicsWorld& world = sw::PhysicsWorld::Get();
    const int64_t steps = world.stepsRun();
    const glm::vec3 at = Pos(rb);
    sw::Time::SetTimeScale(0.0f);
    // Frames still run at scale 0, but they add no simulated time, so neither the step count nor
    // the position may change.
    engine.StepFrames(30, kDt);
    EXPECT_EQ(world.stepsRun(), steps);
    EXPECT_EQ(Pos(rb), at);
    // Half speed: one fixed step every other frame.
    sw::Time::SetTimeScale(0.5f);
    // Each frame adds half a step of time, so 30 frames make 15 steps.
    engine.StepFrames(30, kDt);
    EXPECT_EQ(world.stepsRun(), steps + 15);
    sw::Time::SetTimeScale(2.0f);
    // Each frame now has to run two steps, which makes 60.
    engine.StepFrames(30, kDt);
    EXPECT_EQ(world.stepsRun(), steps + 15 + 60);
}

TEST(Rigidbody, ChildCollidersMakeOneCompoundBody) {
    sw::Engine engine;
    Ground();
    sw::GameObject* dumbbell = sw::GameObject::Create("Dumbbell");
    dumbbell->transform()->SetPosition({0, 2, 0});
    for (float x : {-1.0f, 1.0f}) {
        sw::GameObject* end = sw::GameObject::Create("End", dumbbell->transform());
        end->transform()->SetLocalPosition({x, 0, 0});
        end->AddComponent<sw::SphereCollider>()->SetRadius(0.3f);
    }
    // The body goes on the parent, which has no collider of its own; the two child spheres become
    // its shape, and the world must count one body.
    sw::Rigidbody* rb = dumbbell->AddComponent<sw::Rigidbody>();
    engine.StepFrames(180, kDt);
    EXPECT_NEAR(Pos(rb).y, 0.3f, 0.03f);  // both ends rest on the ground
    EXPECT_NEAR(dumbbell->transform()->GetChild(0)->position().y, 0.3f, 0.03f);
    EXPECT_EQ(sw::PhysicsWorld::Get().bodiesInWorld(), 1);

    // Lifted by the game, a query sees both ends up there at once.
    dumbbell->transform()->SetPosition(Pos(rb) + glm::vec3(0, 1, 0));
    sw::RaycastHit hit;
    // No step follows the lift, so the query has to see the children's new place by itself. The
    // end over x = 1 rests at 0.3, is raised by 1 and has a radius of 0.3: its top is at 1.6.
    ASSERT_TRUE(sw::Physics::Raycast({1, 10, 0}, {0, -1, 0}, 20.0f, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "End");
    EXPECT_NEAR(hit.point.y, 1.6f, 0.05f);
}

TEST(Rigidbody, DestroyingBodiesAndCollidersInFlightIsSafe) {
    sw::Engine engine;
    Ground();
    sw::SphereCollider* a = Sphere("A", {0, 3, 0}, 0.3f);
    Body(a);
    sw::SphereCollider* b = Sphere("B", {1, 3, 0}, 0.3f);
    sw::Rigidbody* rbB = Body(b);
    engine.StepFrames(10, kDt);
    // One object goes through Destroy and the other loses just its body, at once, while both are
    // falling.
    sw::Destroy(a->gameObject());
    sw::DestroyImmediate(rbB);  // B's collider stays behind, now static
    engine.StepFrames(10, kDt);
    sw::PhysicsWorld& world = sw::PhysicsWorld::Get();
    EXPECT_EQ(world.bodiesInWorld(), 0);
    // What remains is the ground and B's collider.
    EXPECT_EQ(world.collidersInWorld(), 2);
    const float y = Pos(b).y;
    engine.StepFrames(10, kDt);
    // Without its body nothing moves B any more, so it hangs exactly where it was.
    EXPECT_EQ(Pos(b).y, y);
}

TEST(Rigidbody, ColliderChangesOnABodyApplyWithoutStoppingIt) {
    sw::Engine engine;
    Ground();
    sw::SphereCollider* ball = Sphere("Ball", {0, 3, 0}, 0.25f);
    sw::Rigidbody* rb = Body(ball);
    engine.StepFrames(20, kDt);
    const float falling = rb->velocity().y;
    // Twenty steps of gravity give roughly -3.3 units/s. The ball has fallen about 0.6 units by
    // then and is still clear of the ground when it grows.
    ASSERT_LT(falling, -2.0f);
    ball->SetRadius(0.5f);
    engine.Step(kDt);
    // If the new radius were applied by starting the body afresh, its speed would drop back to
    // almost nothing here.
    EXPECT_LT(rb->velocity().y, falling);  // still speeding up
    engine.StepFrames(180, kDt);
    EXPECT_NEAR(Pos(ball).y, 0.5f, 0.03f);

    // A kinematic body's collider keeps its offset.
    sw::BoxCollider* lift = Box("Lift", {5, 0, 0}, {1, 1, 1});
    lift->SetCenter({0, 2, 0});
    Body(lift)->isKinematic = true;
    sw::RaycastHit hit;
    ASSERT_TRUE(sw::Physics::Raycast({5, 9, 0}, {0, -1, 0}, 20.0f, hit));
    EXPECT_EQ(hit.collider, lift);
    // The object stays at y = 0 and the box is centred 2 above it, so its top is at 2.5.
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
}

TEST(Rigidbody, AColliderMovedUnderABodyJoinsItAndStaysBehindWhenMovedOut) {
    sw::Engine engine;
    Ground();
    sw::GameObject* carrier = sw::GameObject::Create("Carrier");
    carrier->transform()->SetPosition({0, 4, 0});
    carrier->AddComponent<sw::Rigidbody>();
    sw::BoxCollider* crate = Box("Crate", {0, 4, 0}, {1, 1, 1});
    engine.StepFrames(5, kDt);
    EXPECT_EQ(Pos(crate), glm::vec3(0, 4, 0)) << "a collider of its own is static";

    // From here the crate's box belongs to the carrier's body. Both started at y = 4, so the
    // carrier comes to rest at about the crate's half height, 0.5.
    crate->transform()->SetParent(carrier->transform(), true);
    engine.StepFrames(120, kDt);
    EXPECT_NEAR(Pos(carrier->transform()).y, 0.5f, 0.05f) << "the body falls on its new collider";

    crate->transform()->SetParent(nullptr, true);
    // Taken after the crate has left the carrier. From then on it is static again and must not
    // move at all.
    const glm::vec3 left = Pos(crate);
    engine.StepFrames(60, kDt);
    EXPECT_EQ(Pos(crate), left);
    EXPECT_LT(Pos(carrier->transform()).y, -1.0f) << "without a collider the body falls through";
}

TEST(Rigidbody, ABodyAtRestSleepsWithinASecondAndAKnockWakesIt) {
    sw::Engine engine;
    Ground();
    sw::BoxCollider* crate = Box("Crate", {0, 0.5f, 0}, {0.5f, 0.3f, 0.5f});
    sw::Rigidbody* rb = Body(crate);
    int landed = -1;
    int asleep = -1;
    for (int f = 0; f < 180 && asleep < 0; ++f) {
        engine.Step(kDt);
        // The crate is 0.3 tall and rests with its centre at 0.15, so dropping below 0.16 marks
        // the landing.
        if (landed < 0 && Pos(crate).y < 0.16f) landed = f;
        if (rb->IsSleeping()) asleep = f;
    }
    ASSERT_GE(landed, 0);
    ASSERT_GE(asleep, 0) << "still awake three seconds after the drop";
    // Sixty frames are one second, counted from the landing and not from the start.
    EXPECT_LE(asleep - landed, 60);
    EXPECT_NEAR(Pos(crate).y, 0.15f, 0.03f);

    rb->AddForce({0, 2, 0}, sw::ForceMode::VelocityChange);
    engine.Step(kDt);
    EXPECT_FALSE(rb->IsSleeping());
    // One step at 2 units/s, less gravity, lifts it by about 0.03, enough to pass 0.16 from a rest
    // at 0.15.
    EXPECT_GT(Pos(crate).y, 0.16f);
}

// The world skips waking when it last found nobody asleep; a body that fell asleep since
// must still be woken when the ground under it goes.
TEST(Rigidbody, ASleepingBodyFallsWhenTheGroundUnderItMoves) {
    sw::Engine engine;
    sw::BoxCollider* ground = Ground();
    // Stands far from the crate, so moving it cannot disturb the crate's way to sleep.
    sw::Transform* post = Box("Post", {9, 0.5f, 9}, {0.2f, 1, 0.2f})->transform();
    sw::BoxCollider* crate = Box("Crate", {0, 0.5f, 0}, {0.5f, 0.3f, 0.5f});
    sw::Rigidbody* rb = Body(crate);
    for (int f = 0; f < 180 && !rb->IsSleeping(); ++f) {
        // A static collider moved while the crate is awake: nobody to wake.
        post->SetPosition({9, 0.5f + 0.001f * static_cast<float>(f % 2), 9});
        engine.Step(kDt);
    }
    ASSERT_TRUE(rb->IsSleeping());
    // The ground's top drops to -4.5 without touching the crate, so a crate that was not woken
    // would hang in the air. Awake, it falls more than 1 unit in the 30 frames below.
    ground->transform()->SetPosition({0, -5.0f, 0});
    engine.StepFrames(30, kDt);
    EXPECT_LT(Pos(crate).y, -0.5f);
}

// Courses stay loaded and are switched by activating their roots: a hidden one must not keep
// Bullet objects, and one shown again must collide as it did the first time.
TEST(Rigidbody, HiddenObjectsHoldNoBulletPiecesAndCollideAgainWhenShown) {
    sw::Engine engine;
    sw::PhysicsWorld& world = sw::PhysicsWorld::Get();
    std::vector<sw::GameObject*> courses;
    for (float x : {0.0f, 10.0f, 20.0f}) {
        sw::GameObject* course = sw::GameObject::Create("Course");
        sw::BoxCollider* floor = Box("Floor", {x, -0.5f, 0}, {4, 1, 4});
        floor->transform()->SetParent(course->transform());
        sw::GameObject* lift = sw::GameObject::Create("Lift", course->transform());
        lift->transform()->SetPosition({x, 2, 0});
        lift->AddComponent<sw::Rigidbody>()->isKinematic = true;
        sw::GameObject* deck = sw::GameObject::Create("Deck", lift->transform());
        deck->AddComponent<sw::BoxCollider>()->SetSize({1, 0.2f, 1});
        // Hidden before the first step, so none of the courses has been simulated when show first
        // runs.
        course->SetActive(false);
        courses.push_back(course);
    }
    // Leaves exactly one course active, then steps so that the world takes in both the hiding and
    // the showing before anything is counted.
    auto show = [&](size_t shown) {
        for (size_t i = 0; i < courses.size(); ++i) courses[i]->SetActive(i == shown);
        engine.StepFrames(2, kDt);
    };
    show(0);
    // What one visible course costs, used as the measure for the rest. If hidden courses kept
    // their pieces, the count would grow with each one shown.
    const int held = world.bulletPiecesHeld();
    EXPECT_GT(held, 0);
    show(1);
    show(2);
    EXPECT_EQ(world.bulletPiecesHeld(), held);
    show(0);
    EXPECT_EQ(world.bulletPiecesHeld(), held);
    // A visible course brings the floor and the deck as colliders and the lift as its one body.
    EXPECT_EQ(world.collidersInWorld(), 2);
    EXPECT_EQ(world.bodiesInWorld(), 1);
    sw::RaycastHit hit;
    ASSERT_TRUE(sw::Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, hit));
    // The deck hangs at y = 2 above the floor, so the ray must stop there first. A floor hit would
    // mean the lift did not come back.
    EXPECT_EQ(hit.collider->gameObject()->name(), "Deck");
    // The second course is hidden again, so the space where it stood must be empty.
    EXPECT_FALSE(sw::Physics::Raycast({10, 10, 0}, {0, -1, 0}, 20.0f, hit));

    for (sw::GameObject* course : courses) course->SetActive(false);
    engine.Step(kDt);
    EXPECT_EQ(world.bulletPiecesHeld(), 0);
}
