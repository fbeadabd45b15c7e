/*
 * Checks when the physics world reports that one collider has entered another's trigger. Each test
 * builds its own engine first, places objects, then steps the engine and compares the entry counts
 * and names gathered by recorders on the objects. Moves, setting changes and destruction are made
 * between steps or from inside a report, and show up in the counts once the engine steps. Many
 * balls sit on kinematic bodies, so the test decides where they are; a few bodies are left to the
 * simulation.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

using namespace physics_test;

namespace {

// A sphere carried by a kinematic body, moved by its transform like a scripted mover.
sw::SphereCollider* KinematicBall(glm::vec3 position, float radius = 0.5f) {
    sw::SphereCollider* ball = Sphere("Ball", position, radius);
    // Without a body the ball would be static, and two static sides report nothing. Being
    // kinematic keeps gravity and contacts from moving it off the place the test gave it.
    ball->gameObject()->AddComponent<sw::Rigidbody>()->isKinematic = true;
    return ball;
}

// Walks c in a straight line to target, one engine step per position, so the world sees the places
// in between. The share of the way is i / frames with i starting at 1: from x = -5 to 0 in 20
// frames the first stop is -4.75 and the last is the target. With frames at 0 nothing moves and no
// step runs.
void MoveTo(sw::Engine& engine, sw::Component* c, glm::vec3 target, int frames) {
    const glm::vec3 from = Pos(c);
    for (int i = 1; i <= frames; ++i) {
        c->transform()->SetPosition(from + (target - from) * (static_cast<float>(i) / frames));
        engine.Step(kDt);
    }
}

}  // namespace

TEST(Triggers, EnterIsReportedOnceToBothSidesAndAgainAfterLeaving) {
    sw::Engine engine;
    sw::BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* zoneLog = zone->gameObject()->AddComponent<Recorder>();
    sw::SphereCollider* ball = KinematicBall({-5, 0, 0});
    auto* ballLog = ball->gameObject()->AddComponent<Recorder>();

    MoveTo(engine, ball, {0, 0, 0}, 20);
    engine.StepFrames(30, kDt);  // resting inside
    // Twenty steps of approach and thirty at rest give one entry, so a lasting overlap is not
    // reported again on later steps.
    EXPECT_EQ(zoneLog->enters, 1);
    EXPECT_EQ(ballLog->enters, 1);
    ASSERT_EQ(zoneLog->others.size(), 1u);
    EXPECT_EQ(zoneLog->others[0], "Ball");
    EXPECT_EQ(ballLog->others[0], "Zone");

    // At x = 5 the ball is clear of the zone. Leaving adds no entry, but it ends the overlap, so
    // the way back raises both counts to 2.
    MoveTo(engine, ball, {5, 0, 0}, 20);
    EXPECT_EQ(ballLog->enters, 1);
    MoveTo(engine, ball, {0, 0, 0}, 20);
    EXPECT_EQ(ballLog->enters, 2);
    EXPECT_EQ(zoneLog->enters, 2);
}

TEST(Triggers, NearMissIsNotAnOverlap) {
    // The bounding boxes overlap at the corner, the shapes do not.
    sw::Engine engine;
    auto* zoneLog = Sphere("Zone", {0, 0, 0}, 1.0f, true)->gameObject()->AddComponent<Recorder>();
    // The centres are about 1.84 apart (1.3 times the square root of 2) and the radii add up to
    // 1.5, so the spheres miss. Along x and along y the distance is 1.3, less than 1.5, so their
    // boxes meet.
    KinematicBall({1.3f, 1.3f, 0});
    engine.StepFrames(5, kDt);
    EXPECT_EQ(zoneLog->enters, 0);
}

TEST(Triggers, NeedATriggerAndAMovingSide) {
    sw::Engine engine;
    // Two overlapping static triggers, a static solid inside one: nothing moves.
    auto* a = Box("A", {0, 0, 0}, {2, 2, 2}, true)->gameObject()->AddComponent<Recorder>();
    auto* b = Box("B", {1, 0, 0}, {2, 2, 2}, true)->gameObject()->AddComponent<Recorder>();
    Sphere("Rock", {0, 0, 0}, 0.5f);
    // A moving solid against a static solid: contact, not a trigger.
    Box("Wall", {10, 0, 0}, {2, 2, 2});
    // Wall and ball share a centre and the ball does have a body; what this pair lacks is a
    // trigger on either side.
    auto* ball = KinematicBall({10, 0, 0})->gameObject()->AddComponent<Recorder>();
    engine.StepFrames(5, kDt);
    EXPECT_EQ(a->enters + b->enters + ball->enters, 0);
}

TEST(Triggers, FallingBodyEntersAndTriggerTriggerPairsCount) {
    sw::Engine engine;
    Ground();
    auto* zone = Box("Zone", {0, 1, 0}, {4, 1, 4}, true)->gameObject()->AddComponent<Recorder>();
    sw::SphereCollider* rock = Sphere("Rock", {0, 4, 0}, 0.3f);
    rock->gameObject()->AddComponent<sw::Rigidbody>();
    // A trigger carried by a kinematic body meets a static trigger.
    auto* hot = Sphere("Hot", {5, 0, 0}, 0.5f, true)->gameObject()->AddComponent<Recorder>();
    sw::SphereCollider* sensor = KinematicBall({8, 0, 0});
    sensor->SetTrigger(true);
    engine.StepFrames(60, kDt);
    // Comes from 3 units away, where the radii add up to 1, to 0.2 from Hot's centre. Hot has no
    // body, so the sensor's kinematic body is the moving side of this pair.
    MoveTo(engine, sensor, {5.2f, 0, 0}, 10);
    EXPECT_EQ(zone->enters, 1);
    EXPECT_EQ(zone->others[0], "Rock");
    EXPECT_EQ(hot->enters, 1);
}

TEST(Triggers, DisabledOrInactiveCollidersAreNotReported) {
    sw::Engine engine;
    sw::BoxCollider* off = Box("Off", {0, 0, 0}, {2, 2, 2}, true);
    off->SetEnabled(false);
    sw::BoxCollider* hidden = Box("Hidden", {0, 0, 0}, {2, 2, 2}, true);
    hidden->gameObject()->SetActive(false);
    sw::SphereCollider* ball = KinematicBall({-5, 0, 0});
    auto* ballLog = ball->gameObject()->AddComponent<Recorder>();
    MoveTo(engine, ball, {0, 0, 0}, 10);
    EXPECT_EQ(ballLog->enters, 0);

    // Switched on while the ball rests inside: reported on the next step.
    off->SetEnabled(true);
    // The ball has not moved since the last step, so the switch alone must make the world look at
    // this pair again.
    engine.Step(kDt);
    EXPECT_EQ(ballLog->enters, 1);
    hidden->gameObject()->SetActive(true);
    engine.Step(kDt);
    EXPECT_EQ(ballLog->enters, 2);
    // Off and on again while inside counts as a new entry.
    off->SetEnabled(false);
    // This step runs while the collider is off and ends the old overlap, so that the next one can
    // count as an entry of its own.
    engine.Step(kDt);
    off->SetEnabled(true);
    engine.Step(kDt);
    EXPECT_EQ(ballLog->enters, 3);
}

TEST(Triggers, ColliderDisabledByAnEarlierReportIsNotReportedAfterwards) {
    // Like a food item that switches a trap off so it knocks off nothing else.
    struct DisablesTraps : sw::Component {
        int enters = 0;
        // Borrowed from the test, and filled before the first step, because the food overlaps both
        // traps from the start.
        std::vector<sw::Collider*> traps;
        void OnTriggerEnter(sw::Collider&) override {
            ++enters;
            for (sw::Collider* t : traps) t->SetEnabled(false);
        }
    };
    sw::Engine engine;
    sw::BoxCollider* trapA = Box("TrapA", {0, 0, 0}, {2, 2, 2}, true);
    sw::BoxCollider* trapB = Box("TrapB", {0.5f, 0, 0}, {2, 2, 2}, true);
    auto* logA = trapA->gameObject()->AddComponent<Recorder>();
    auto* logB = trapB->gameObject()->AddComponent<Recorder>();
    sw::SphereCollider* food = KinematicBall({0.2f, 0, 0});
    auto* handler = food->gameObject()->AddComponent<DisablesTraps>();
    handler->traps = {trapA, trapB};
    engine.Step(kDt);
    EXPECT_EQ(handler->enters, 1);
    // At most one trap hears of the food: one if it was told before the handler ran, none if the
    // handler came first. The test leaves that order open.
    EXPECT_LE(logA->enters + logB->enters, 1);
    engine.StepFrames(3, kDt);
    EXPECT_EQ(handler->enters, 1);
}

TEST(Triggers, DestroyingAnObjectMidOverlapRemovesIt) {
    struct DestroysOther : sw::Component {
        bool immediate = false;
        void OnTriggerEnter(sw::Collider& other) override {
            if (immediate)
                sw::DestroyImmediate(other.gameObject());
            else
                sw::Destroy(other.gameObject());
        }
    };
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate);
        sw::Engine engine;
        sw::PhysicsWorld& world = sw::PhysicsWorld::Get();
        sw::BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
        zone->gameObject()->AddComponent<DestroysOther>()->immediate = immediate;
        auto* zoneLog = zone->gameObject()->AddComponent<Recorder>();
        Box("Other", {0, 0, 0}, {2, 2, 2}, true);  // a second zone the ball also enters
        sw::SphereCollider* ball = KinematicBall({0, 0, 0});
        engine.StepFrames(3, kDt);
        // What stays is Zone and Other. The ball's collider, its body, which was the only one
        // here, and its overlaps with both zones are gone.
        EXPECT_EQ(world.collidersInWorld(), 2);
        EXPECT_EQ(world.bodiesInWorld(), 0);
        EXPECT_EQ(world.currentOverlaps(), 0u);
        EXPECT_LE(zoneLog->enters, 1);
        // The ray runs from y = 5 down to y = -5 through the ball's old place. Triggers are
        // ignored, so the solid ball is the one thing it could have hit.
        EXPECT_FALSE(sw::Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f,
                                          sw::PhysicsWorld::kAllLayers, sw::QueryTriggers::Ignore));
        // A new ball reuses the freed slots and is reported as a new entry.
        ball = KinematicBall({0, 0, 0});
        ball->gameObject()->AddComponent<Recorder>();
        // Must go before the step, or the new ball would be destroyed on entry like the first.
        // With it gone the ball stays and records two entries, Zone and Other.
        sw::DestroyImmediate(zone->gameObject()->GetComponent<DestroysOther>());
        engine.Step(kDt);
        EXPECT_EQ(ball->gameObject()->GetComponent<Recorder>()->enters, 2);
    }
}

TEST(Triggers, DestroyingTheZoneWhileInsideIsSafe) {
    sw::Engine engine;
    sw::BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    sw::SphereCollider* ball = KinematicBall({0, 0, 0});
    auto* ballLog = ball->gameObject()->AddComponent<Recorder>();
    engine.StepFrames(2, kDt);
    EXPECT_EQ(ballLog->enters, 1);
    // Nothing moves out of the overlap here. The world still has to drop the stored pair, or Zone2
    // in the same place could pass for the old overlap going on.
    sw::Destroy(zone->gameObject());
    engine.StepFrames(3, kDt);
    EXPECT_EQ(sw::PhysicsWorld::Get().currentOverlaps(), 0u);
    Box("Zone2", {0, 0, 0}, {2, 2, 2}, true);
    engine.Step(kDt);
    EXPECT_EQ(ballLog->enters, 2);
}

TEST(Triggers, IgnoredLayerPairsAreNotReported) {
    sw::Engine engine;
    sw::Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(sw::Physics::GetIgnoreLayerCollision(9, 8));
    sw::BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    zone->gameObject()->SetLayer(9);
    auto* zoneLog = zone->gameObject()->AddComponent<Recorder>();
    sw::SphereCollider* ball = KinematicBall({0, 0, 0});
    ball->gameObject()->SetLayer(8);
    engine.StepFrames(3, kDt);
    EXPECT_EQ(zoneLog->enters, 0);
    // The ball has been inside all along; a layer that is not ignored is enough to start the
    // overlap on the next step.
    ball->gameObject()->SetLayer(10);
    engine.Step(kDt);
    EXPECT_EQ(zoneLog->enters, 1);
}

TEST(Triggers, ReportsWhichColliderOfACompoundBodyEntered) {
    sw::Engine engine;
    sw::GameObject* body = sw::GameObject::Create("Body");
    body->AddComponent<sw::Rigidbody>()->useGravity = false;
    for (const char* name : {"Left", "Right"}) {
        sw::GameObject* part = sw::GameObject::Create(name, body->transform());
        // Left goes to x = -2 and Right to x = 2, where the zone is. Neither child has a body;
        // both belong to the one on the parent.
        part->transform()->SetLocalPosition({name[0] == 'L' ? -2.0f : 2.0f, 0, 0});
        part->AddComponent<sw::SphereCollider>()->SetRadius(0.5f);
    }
    auto* zone = Box("Zone", {2, 0, 0}, {1, 1, 1}, true)->gameObject()->AddComponent<Recorder>();
    engine.StepFrames(2, kDt);
    ASSERT_EQ(zone->enters, 1);
    EXPECT_EQ(zone->others[0], "Right");
}

// The world syncs only the colliders whose transform, setters, layer or enabled state told
// it of a change; each kind of change on a zone that nothing else touches brings it onto a
// ball resting 3 units away (or, after `before`, already around it).
TEST(Triggers, AQuietZoneIsSeenAfterAnyOfItsInputsChange) {
    struct Case {
        const char* what;
        void (*change)(sw::SphereCollider& zone, sw::Transform& holder);
        void (*before)(sw::SphereCollider& zone) = nullptr;
    };
    constexpr int kApart = 5;  // a layer that does not meet the ball's
    // The ball is 3 away with radius 0.5, so a zone of radius 0.5 falls short: the reach is 1.
    // Radius 3 gives a reach of 3.5, and a scale of 7 gives radius 3.5 and a reach of 4. The
    // lambdas capture nothing, which lets them convert to the plain function pointers in Case.
    const Case cases[] = {
        {"radius", [](sw::SphereCollider& z, sw::Transform&) { z.SetRadius(3.0f); }},
        {"center",
         [](sw::SphereCollider& z, sw::Transform&) {
             z.SetCenter({3, 0, 0});
         }},
        {"parent moved",
         [](sw::SphereCollider&, sw::Transform& h) {
             h.SetPosition({3, 0, 0});
         }},
        {"parent scaled",
         [](sw::SphereCollider&, sw::Transform& h) {
             h.SetLocalScale({7, 7, 7});
         }},
        {"reparented",
         [](sw::SphereCollider& z, sw::Transform&) {
             sw::GameObject* other = sw::GameObject::Create("Other");
             other->transform()->SetPosition({3, 0, 0});
             z.transform()->SetParent(other->transform(), false);
         }},
        {"resized while disabled, then enabled",
         [](sw::SphereCollider& z, sw::Transform&) {
             // The three calls fall between two steps, and the radius set while the collider was
             // off must still count once it is on.
             z.SetEnabled(false);
             z.SetRadius(3.0f);
             z.SetEnabled(true);
         }},
        {"layer", [](sw::SphereCollider& z, sw::Transform&) { z.gameObject()->SetLayer(0); },
         [](sw::SphereCollider& z) {
             z.SetRadius(3.0f);
             z.gameObject()->SetLayer(kApart);
         }},
        {"made a trigger", [](sw::SphereCollider& z, sw::Transform&) { z.SetTrigger(true); },
         [](sw::SphereCollider& z) {
             z.SetRadius(3.0f);
             z.SetTrigger(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sw::Engine engine;
        sw::PhysicsWorld::Get().SetLayersCollide(kApart, 0, false);
        sw::Transform* holder = sw::GameObject::Create("Holder")->transform();
        sw::SphereCollider* zone = Sphere("Zone", {0, 0, 0}, 0.5f, true);
        zone->transform()->SetParent(holder);
        auto* log = zone->gameObject()->AddComponent<Recorder>();
        KinematicBall({3, 0, 0});
        if (c.before) c.before(*zone);
        // Lets the world take in the new objects first. After these quiet steps the change below
        // is the one thing that can bring it back to the zone.
        engine.StepFrames(5, kDt);
        ASSERT_EQ(log->enters, 0);
        c.change(*zone, *holder);
        engine.StepFrames(2, kDt);
        EXPECT_EQ(log->enters, 1);
    }
}

TEST(Triggers, ASpinningZoneIsSeenWhereItsParentTakesIt) {
    struct Case {
        const char* what;
        glm::vec3 local;  // the zone under its holder
        void (*change)(sw::Transform& holder);
    };
    // The holder starts turned by 90 degrees, so a local x of -3 lies 3 units off along z, about
    // 4.2 from the ball. At 180 degrees the same offset becomes x = 3, right on the ball.
    const Case cases[] = {
        {"holder moved",
         {0, 0, 0},
         [](sw::Transform& h) {
             h.SetPosition({3, 0, 0});
         }},
        {"holder turned",
         {-3, 0, 0},
         [](sw::Transform& h) {
             h.SetLocalEulerAngles({0, 180, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sw::Engine engine;
        // Turned, so the zone's own turns are not written in place.
        sw::Transform* holder = sw::GameObject::Create("Holder")->transform();
        holder->SetLocalEulerAngles({0, 90, 0});
        sw::SphereCollider* zone = Sphere("Zone", {0, 0, 0}, 0.5f, true);
        zone->transform()->SetParent(holder);
        zone->transform()->SetLocalPosition(c.local);
        auto* log = zone->gameObject()->AddComponent<Recorder>();
        KinematicBall({3, 0, 0});
        float angle = 0.0f;
        const auto spinAndStep = [&](int frames) {
            for (int f = 0; f < frames; ++f) {
                angle += 7.0f;
                zone->transform()->SetLocalEulerAngles({0, angle, 0});
                engine.Step(kDt);
            }
        };
        spinAndStep(5);
        ASSERT_EQ(log->enters, 0);
        // Turned this frame and not read since, then carried away by its holder.
        zone->transform()->SetLocalEulerAngles({0, angle + 7.0f, 0});
        c.change(*holder);
        spinAndStep(2);
        EXPECT_EQ(log->enters, 1);
    }
}
