/*
 * Walks a character controller through small hand-built scenes and checks where it ends up,
 * whether it is grounded and what it touched. The walking tests wrap the controller in a Walk and
 * call Frame once per simulated frame, so vertical speed carries over between frames. At 3 units/s
 * and 60 frames per second a frame covers 0.05 units, which turns frame counts into expected
 * positions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestScene.h"
#include "engine/core/Log.h"

using namespace physics_test;

namespace {

// The game's own gravity: falls while airborne, a small push down while grounded.
struct Walk {
    sw::CharacterController* cc;
    float vy = 0.0f;
    sw::CollisionFlags Frame(sw::Engine& engine, glm::vec3 horizontalVelocity) {
        engine.Step(kDt);
        // Grounded is read before this frame's Move, so it tells how earlier movement ended.
        // Landing replaces the gathered fall speed with -1, a push of about 0.017 units per frame;
        // in the air each frame adds 9.81 / 60, about 0.16 units/s.
        vy = cc->isGrounded() ? -1.0f : vy - 9.81f * kDt;
        return cc->Move(horizontalVelocity * kDt + glm::vec3(0, vy * kDt, 0));
    }
};

}  // namespace

TEST(CharacterController, LandsWalksOnBoxSlidesAlongWallAndFallsOffTheEdge) {
    sw::Engine engine;
    Ground();
    Box("Wall", {3, 1, 0}, {1, 2, 6});  // its face is at x = 2.5, from z = -3 to 3
    sw::CharacterController* cc = Character({0, 0.5f, -2});
    Walk walk{cc};

    for (int i = 0; i < 30; ++i) walk.Frame(engine, {0, 0, 0});
    ASSERT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Pos(cc).y, cc->skinWidth, 0.02f);

    // Walking diagonally into the wall: blocked in x, slides on in z, stays on the ground.
    bool touchedWall = false;
    // Sixty frames would carry it 3 units in x, but the wall stops its centre near 2.5 - 0.5 = 2.
    // z gains the full 1.5 and ends at -0.5, still beside the wall.
    for (int i = 0; i < 60; ++i) {
        const sw::CollisionFlags f = walk.Frame(engine, {3, 0, 1.5f});
        touchedWall = touchedWall || sw::HasFlag(f, sw::CollisionFlags::Sides);
        ASSERT_TRUE(cc->isGrounded()) << "frame " << i;
        ASSERT_LT(Pos(cc).x, 2.5f - cc->radius()) << "frame " << i;
    }
    EXPECT_TRUE(touchedWall);
    EXPECT_NEAR(Pos(cc).x, 2.5f - cc->radius() - cc->skinWidth, 0.03f);
    EXPECT_NEAR(Pos(cc).z, -2.0f + 1.5f, 0.05f);
    EXPECT_NEAR(Pos(cc).y, cc->skinWidth, 0.02f);

    // Past the wall's end it walks on in x up to the ground's edge at x = 10, then falls.
    for (int i = 0; i < 120; ++i) walk.Frame(engine, {0, 0, 3});
    int framesOnGround = 0;
    // From x = 2 the edge is about 160 frames away and x = 12 about 200, so the cap of 240 is
    // there for a run that gets stuck.
    for (int i = 0; i < 240 && Pos(cc).x < 12.0f; ++i) {
        walk.Frame(engine, {3, 0, 0});
        if (cc->isGrounded()) ++framesOnGround;
    }
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_LT(Pos(cc).y, -0.5f);
    EXPECT_GT(framesOnGround, 100);  // ~7.5 units of walking at 3 units/s
}

TEST(CharacterController, StepsOverLowLedgesOnly) {
    struct Case {
        float ledge;
        bool climbs;
    };
    for (const Case& c : {Case{0.2f, true}, Case{0.28f, true}, Case{0.5f, false}}) {
        SCOPED_TRACE(c.ledge);
        sw::Engine engine;
        Ground();
        Box("Ledge", {4, c.ledge * 0.5f, 0}, {4, c.ledge, 4});  // from x = 2 to 6
        sw::CharacterController* cc = Character({0, 0.1f, 0});
        Walk walk{cc};
        for (int i = 0; i < 90; ++i) walk.Frame(engine, {3, 0, 0});
        if (c.climbs) {
            EXPECT_GT(Pos(cc).x, 3.5f);
            EXPECT_NEAR(Pos(cc).y, c.ledge + cc->skinWidth, 0.03f);
        } else {
            // Against the ledge's edge, not into it.
            EXPECT_GT(Pos(cc).x, 2.0f - cc->radius() - cc->skinWidth - 0.01f);
            EXPECT_LE(Pos(cc).x, 2.0f - cc->radius() + 1e-3f);
            EXPECT_NEAR(Pos(cc).y, cc->skinWidth, 0.03f);
        }
        EXPECT_TRUE(cc->isGrounded());
    }
}

TEST(CharacterController, WalksUpSlopesWithinTheLimitOnly) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case& c : {Case{20, true}, Case{35, true}, Case{60, false}}) {
        SCOPED_TRACE(c.degrees);
        sw::Engine engine;
        Ground();
        // A ramp whose top face rises along +x from (2, 0, 0).
        const float a = glm::radians(c.degrees);
        const glm::vec3 along(std::cos(a), std::sin(a), 0);
        const glm::vec3 normal(-std::sin(a), std::cos(a), 0);
        // The box is 10 long and 0.5 thick: going 5 up the slope from (2, 0, 0) and 0.25 below its
        // surface gives the centre that puts the top face's lower edge on the ground.
        sw::BoxCollider* ramp =
            Box("Ramp", glm::vec3(2, 0, 0) + along * 5.0f - normal * 0.25f, {10, 0.5f, 4});
        ramp->transform()->SetEulerAngles({0, 0, c.degrees});
        sw::CharacterController* cc = Character({0, 0.1f, 0});
        Walk walk{cc};
        for (int i = 0; i < 120; ++i) walk.Frame(engine, {3, 0, 0});
        if (c.climbs) {
            EXPECT_GT(Pos(cc).y, 1.0f);
            EXPECT_TRUE(cc->isGrounded());
        } else {
            // At 60 degrees the ramp above x = 2.2 is 0.2 * 1.73, about 0.35, high: room to nudge
            // its foot, not to climb.
            EXPECT_LT(Pos(cc).y, 0.35f);
            EXPECT_LT(Pos(cc).x, 2.2f);
        }
    }
}

TEST(CharacterController, PassesThroughTriggersAndReportsThemToBothSides) {
    sw::Engine engine;
    Ground();
    sw::BoxCollider* pickup = Box("Pickup", {3, 1, 0}, {1, 2, 1}, true);
    auto* pickupLog = pickup->gameObject()->AddComponent<Recorder>();
    sw::CharacterController* cc = Character({0, 0.1f, 0});
    auto* playerLog = cc->gameObject()->AddComponent<Recorder>();
    Walk walk{cc};
    for (int i = 0; i < 120; ++i) walk.Frame(engine, {3, 0, 0});
    EXPECT_GT(Pos(cc).x, 5.0f);  // not blocked
    // Character and box overlap for about 2 units of travel, or 40 frames, yet the enter must
    // arrive once.
    EXPECT_EQ(playerLog->enters, 1);
    ASSERT_EQ(pickupLog->enters, 1);
    EXPECT_EQ(pickupLog->others[0], "Player");
    EXPECT_EQ(playerLog->others[0], "Pickup");
}

TEST(CharacterController, MoveOnADisabledControllerDoesNothing) {
    sw::Engine engine;
    Ground();
    sw::CharacterController* cc = Character({0, 1, 0});
    engine.Step(kDt);
    cc->SetEnabled(false);
    sw::LogCapture log;
    EXPECT_EQ(cc->Move({1, 0, 0}), sw::CollisionFlags::None);
    EXPECT_EQ(Pos(cc), glm::vec3(0, 1, 0));
    EXPECT_EQ(log.Count(sw::LogLevel::Warning), 1u);

    // Teleporting while disabled (the player's reset) and enabling again puts it there.
    cc->transform()->SetPosition({5, 0.5f, 5});
    cc->SetEnabled(true);
    // No engine step comes between enabling and moving, so Move itself must start from the new
    // position. The 1 unit sweep is cut short by the ground 0.5 below.
    cc->Move({0, -1, 0});
    EXPECT_NEAR(Pos(cc).x, 5.0f, 1e-4f);
    EXPECT_NEAR(Pos(cc).y, cc->skinWidth, 0.02f);
    EXPECT_TRUE(cc->isGrounded());
}
