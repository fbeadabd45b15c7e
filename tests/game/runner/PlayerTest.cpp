/*
 * Tests the runner as a whole: movement along the path, steering by drag, picking up food, and
 * contact with walls, traps and jump pads, as well as the bread skin. The fixture lays a course
 * with a runner and a game manager, and each test starts the run itself, because contacts are
 * ignored until then. Contacts are either delivered by calling OnTriggerEnter directly, which
 * fixes the moment, or left to physics by stepping frames. Tests that loop over cases reuse one
 * runner, so they initialise it and lay the path again for each case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RunnerTestWorld.h"
#include "data/DebugOptions.h"
#include "data/OptionSetting.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PaintTarget.h"
#include "game/runner/TouchEvent.h"
#include "game/stage/Rock.h"

namespace {

class PlayerTest : public RunnerTestWorld {
protected:
    void SetUp() override {
        player = MakeRunnerOnCourse();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the runner
        // without checking it again.
        ASSERT_NE(player, nullptr);
        gm = MakeGameManager(player);
    }

    // A course object with a contact tag and a box collider.
    static sw::BoxCollider* Tagged(const std::string& tag, const glm::vec3& pos,
                                   const glm::vec3& size = glm::vec3(1.0f), bool trigger = false) {
        sw::GameObject* go = sw::GameObject::Create(tag);
        go->SetTag(tag);
        go->transform()->SetPosition(pos);
        auto* box = go->AddComponent<sw::BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(trigger);
        return box;
    }

    // A pickable item with its trigger sphere, as the food templates have it.
    static Food* PickableFood(const glm::vec3& pos, float height = 0.2f) {
        Food* food = MakeFood("Pickable", height, pos);
        food->gameObject()->SetLayer(9);  // the food templates' layer
        auto* sphere = food->gameObject()->AddComponent<sw::SphereCollider>();
        sphere->SetTrigger(true);
        sphere->SetRadius(0.5f);
        // Centre 0.5 and radius 0.5 make the sphere reach from the item's origin to 1 unit above
        // it.
        sphere->SetCenter(glm::vec3(0.0f, 0.5f, 0.0f));
        // Both radii equal the sphere's own, so picking the item up does not change its contact
        // size.
        food->IdleColliderRadius = food->RideColliderRadius = 0.5f;
        auto* body = food->gameObject()->AddComponent<sw::Rigidbody>();
        // Kinematic and without gravity, so the item stays where the test puts it instead of
        // falling or being pushed away.
        body->isKinematic = true;
        body->useGravity = false;
        return food;
    }

    void RunFor(int frames) { Step(frames); }

    Player* player = nullptr;
    GameManager* gm = nullptr;
};

TEST_F(PlayerTest, RunsAlongThePathAtTheTunedSpeed) {
    Step(10);  // settle on the ground
    player->StartRun();
    const float z0 = player->transform()->position().z;
    // Sixty steps are one second, so the distance covered can be compared directly with the speed.
    Step(60);
    EXPECT_NEAR(player->transform()->position().z - z0, OptionSetting::PlayerSpeedZ(), 0.15f);
    EXPECT_NEAR(player->transform()->position().x, 0.0f, 1e-3f);
    EXPECT_TRUE(player->IsMove());
    EXPECT_TRUE(player->CharacterController()->isGrounded());
}

TEST_F(PlayerTest, SidewaysOffsetPlacesTheBreadBetweenTheEdgeLines) {
    struct Case {
        float ofs;
        bool falls;
    };
    for (const Case c :
         {Case{-5.0f, false}, Case{-7.0f, true}, Case{2.5f, false}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.ofs);
        // The runner is shared by all cases and may have just fallen off, so it is reset and given
        // a new path before each one.
        player->Initialize();
        LayStraightPath(player);
        Step(10);
        player->StartRun();
        // A drag is multiplied by the sideways speed, so dividing by it first makes the offset
        // come out as the number in the table.
        DragOnce(player, c.ofs / OptionSetting::PlayerSpeedX());
        EXPECT_NEAR(player->OfsX(), c.ofs, 1e-3f);
        Step(20);
        EXPECT_NEAR(player->transform()->position().x, c.ofs, 1e-2f);
        // Two more seconds, enough for a runner without ground to drop below y = -5.
        Step(120);
        if (c.falls) {
            // 2/5 of the edge distance beyond the left edge: no ground, a fall, the end.
            EXPECT_LT(player->transform()->position().y, -5.0f);
            EXPECT_FALSE(player->IsMove());
        } else {
            EXPECT_TRUE(player->IsMove());
            EXPECT_NEAR(player->transform()->position().y, 0.0f, 0.2f);
        }
    }
}

TEST_F(PlayerTest, OfsLimitIgnoresTheFirstOneAndAHalfOfOffset) {
    struct Case {
        float ofs;
        float limitX;
    };
    // The first 1.5 units are taken off towards zero: 4.0 gives 2.5 and -6.5 gives -5.0, while 1.4
    // and -1.5 both end at 0. The value -1.5 tests the edge itself.
    for (const Case c :
         {Case{1.4f, 0.0f}, Case{-1.5f, 0.0f}, Case{4.0f, 2.5f}, Case{-6.5f, -5.0f}}) {
        SCOPED_TRACE(c.ofs);
        player->Initialize();
        LayStraightPath(player);
        player->StartRun();
        DragOnce(player, c.ofs / OptionSetting::PlayerSpeedX());
        Step();
        // Read after the step, since the limit object has to follow the path point of the current
        // frame.
        const glm::vec3 centre = player->WayPointMove->CurrentWayPoint().Position;
        EXPECT_NEAR(player->OfsLimit->position().x, c.limitX, 1e-3f);
        EXPECT_NEAR(player->OfsLimit->position().z, centre.z, 1e-3f);
    }
}

TEST_F(PlayerTest, ARestingFingerKeepsTheDriftAndLiftingStopsIt) {
    player->GetComponent<TouchEvent>()->isEditor = false;
    Step(5);
    player->StartRun();
    sw::InputState& input = sw::Input::state();
    const float w = static_cast<float>(camera_->pixelWidth);
    input.InjectTouch(0, sw::TouchPhase::Began, glm::vec2(w * 0.5f, 400.0f));
    Step();
    // One hundredth of the screen width to the left. Drags count as a fraction of the width, so a
    // single frame shifts the offset by -0.01 times the sideways speed, whatever the resolution.
    input.InjectTouch(0, sw::TouchPhase::Moved, glm::vec2(w * 0.5f - 0.01f * w, 400.0f));
    Step();
    const float perFrame = -0.01f * OptionSetting::PlayerSpeedX();
    EXPECT_NEAR(player->OfsX(), perFrame, 1e-4f);
    Step(10);  // resting: Stationary
    // One frame of moving and ten of resting have each added the same amount, which makes eleven.
    EXPECT_NEAR(player->OfsX(), 11 * perFrame, 1e-3f);
    // 0.49 w is where the finger already was (0.5 w less 0.01 w), so lifting it brings no movement
    // of its own.
    input.InjectTouch(0, sw::TouchPhase::Ended, glm::vec2(w * 0.49f, 400.0f));
    Step();
    const float lifted = player->OfsX();
    Step(10);
    // Compared exactly: once the finger is up the offset must not be touched at all, not even by a
    // small remainder.
    EXPECT_EQ(player->OfsX(), lifted);
}

TEST_F(PlayerTest, ContactsWhileNotRunningDoNothing) {
    // Before the run, after a death and at the goal.
    Food* food = PickableFood(glm::vec3(0.0f, 0.0f, 30.0f));
    sw::BoxCollider* wall = Tagged("Wall", glm::vec3(0.0f, 0.5f, 30.0f));
    sw::BoxCollider* trap = Tagged("Trap", glm::vec3(0.0f, 0.5f, 30.0f));
    sw::BoxCollider* jump = Tagged("Jump", glm::vec3(0.0f, 0.5f, 30.0f));
    // These contacts stand at z = 30 and are handed to the runner one by one below, so where the
    // runner is does not matter.
    const std::vector<sw::Collider*> contacts{
        food->gameObject()->GetComponent<sw::SphereCollider>(), wall, trap, jump};
    int drops = 0;
    player->OnDropAllFood.Add([&] { ++drops; });
    // The first entry does nothing and stands for the time before the run; the other two end a run
    // that the loop starts for them.
    const std::vector<std::function<void()>> stops{
        [] {}, [&] { player->Dead(Player::DeadType::Trap); }, [&] { player->Goal(); }};
    for (size_t i = 0; i < stops.size(); ++i) {
        SCOPED_TRACE(i);
        if (i > 0) player->StartRun();
        stops[i]();
        EXPECT_FALSE(player->IsMove());
        for (sw::Collider* c : contacts) player->OnTriggerEnter(*c);
        EXPECT_TRUE(player->GetFoodList().empty());
        // The counter is not reset between cases, so zero here covers all the cases so far.
        EXPECT_EQ(drops, 0);
        EXPECT_FALSE(player->IsJump());
        EXPECT_TRUE(wall->enabled());
        EXPECT_TRUE(trap->enabled());
    }
    EXPECT_TRUE(player->IsGoal());
}

TEST_F(PlayerTest, TouchingFoodPicksItUpOnceWhileRunning) {
    Step(5);
    Food* food = PickableFood(glm::vec3(0.0f, 0.0f, 4.0f));
    player->StartRun();
    Step(60);
    ASSERT_EQ(player->GetFoodList().size(), 1u);
    EXPECT_EQ(player->GetTopFood(), food);
    // Stacked: it has a parent link, so touching it again adds nothing.
    player->OnTriggerEnter(*food->gameObject()->GetComponent<sw::SphereCollider>());
    EXPECT_EQ(player->GetFoodList().size(), 1u);
    // Parent links point down the stack, so the upper slice now has the new item as its parent.
    EXPECT_EQ(player->GetTopToast()->Parent(), food);
}

TEST_F(PlayerTest, AWallEmptiesTheStackAndKnocksBackOnlyWhenTuned) {
    struct Case {
        bool knockBack;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.knockBack);
        Tune(Config::is_rock_knockback, ConfigData::Value(c.knockBack));
        player->Initialize();
        LayStraightPath(player);
        Step(5);
        player->StartRun();
        Step(30);
        for (int i = 0; i < 2; ++i) player->AddFood(MakeFood("Item", 0.2f, glm::vec3(0.0f)));
        // Placed on the runner, although the contact itself is delivered by hand below.
        sw::BoxCollider* wall = Tagged("Wall", player->transform()->position());
        auto* rock = wall->gameObject()->AddComponent<Rock>();
        rock->Collider.Reset(wall);
        // Position and path offset are both noted before the hit, because a knock-back has to move
        // both.
        const float offsetBefore = player->WayPointMove->CurrentWayPoint().Offset;
        const glm::vec3 before = player->transform()->position();

        player->OnTriggerEnter(*wall);
        EXPECT_TRUE(player->GetFoodList().empty());
        EXPECT_FALSE(wall->enabled());
        EXPECT_EQ(player->IsMove(), !c.knockBack);
        if (c.knockBack) {
            // 29 steps fall just short of the 30 that make up half a second, so the runner is
            // still held; the two steps further down take it past the end.
            Step(29);  // the hop takes 0.5 s
            EXPECT_FALSE(player->IsMove());
            EXPECT_NEAR(player->transform()->position().z, before.z - 1.0f, 0.05f);
            Step(2);
            EXPECT_TRUE(player->IsMove());
            // The path offset has to go back as well, or the run would carry on from the old spot.
            // Running has already resumed by now, hence the wider tolerance.
            EXPECT_NEAR(player->WayPointMove->CurrentWayPoint().Offset, offsetBefore - 1.0f, 0.15f);
        } else {
            Step(10);
            EXPECT_GT(player->transform()->position().z, before.z + 0.5f);
        }
        // The body shake is over and the stack's root is back in place.
        EXPECT_EQ(player->FoodRoot->localPosition(), glm::vec3(0.0f));
    }
}

TEST_F(PlayerTest, ATrapKillsOrOnlyEmptiesTheStack) {
    struct Case {
        bool deadTrap;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.deadTrap);
        // The options object is shared, so it is set again for each case before the runner is
        // reset.
        DebugOptions::Current().EnableDeadTrap = c.deadTrap;
        player->Initialize();
        LayStraightPath(player);
        player->StartRun();
        Step();
        player->AddFood(MakeFood("Item", 0.2f, glm::vec3(0.0f)));
        int dropAll = 0;
        // The handler refers to a counter local to this pass, so it is removed by its token before
        // the pass ends; otherwise a later drop would write to a dead variable.
        const sw::EventToken token = player->OnDropAllFood.Add([&] { ++dropAll; });
        sw::BoxCollider* trap = Tagged("Trap", player->transform()->position());
        player->OnTriggerEnter(*trap);
        EXPECT_EQ(player->IsMove(), !c.deadTrap);
        // A deadly trap ends the run with the stack still in place and no drop event. The other
        // kind sends the event once, empties the stack and lets the run go on.
        EXPECT_EQ(dropAll, c.deadTrap ? 0 : 1);
        EXPECT_EQ(player->GetFoodList().empty(), !c.deadTrap);
        player->OnDropAllFood.Remove(token);
        // Removed at once, so that this trap cannot touch the runner in the next case.
        sw::DestroyImmediate(trap->gameObject());
    }
}

TEST_F(PlayerTest, ATrapSpentOnOneItemSparesTheNextAndTheRunner) {
    Step(5);
    player->StartRun();
    Step(5);
    for (int i = 0; i < 3; ++i)
        player->AddFood(PickableFood(player->transform()->position(), 0.6f));
    Step(10);
    // Above the runner's own volumes, across the upper two items.
    sw::BoxCollider* trap =
        Tagged("Trap", glm::vec3(0.0f, 2.6f, player->transform()->position().z + 3.0f),
               glm::vec3(10.0f, 1.9f, 0.5f));
    // The trap spans y from 1.65 to 3.55 and is 10 wide, so the stack meets it wherever the runner
    // is sideways. The first item to touch it switches it off, which leaves two of the three.
    Step(90);
    EXPECT_FALSE(trap->enabled());
    EXPECT_EQ(player->GetFoodList().size(), 2u);
    EXPECT_TRUE(player->IsMove());
}

TEST_F(PlayerTest, AJumpPadJumpsOnceUntilLanding) {
    Step(10);
    player->StartRun();
    Step();
    sw::BoxCollider* pad = Tagged("Jump", player->transform()->position(), glm::vec3(1.0f), true);
    player->OnTriggerEnter(*pad);
    EXPECT_TRUE(player->IsJump());
    const float mvy = player->mvy;
    // mvy is the rise for one frame, so the jump power per second is divided by 60.
    EXPECT_NEAR(mvy, OptionSetting::PlayerJumpPow() / 60.0f, 1e-5f);
    player->OnTriggerEnter(*pad);  // a second pad mid-jump adds nothing
    EXPECT_EQ(player->mvy, mvy);
    EXPECT_EQ(player->Gravity, OptionSetting::PlayerJumpGravity());
    float peak = 0.0f;
    // The limit of 600 steps, ten seconds, turns a jump that never lands into a failed check
    // instead of an endless loop.
    for (int i = 0; i < 600 && player->IsJump(); ++i) {
        Step();
        peak = std::max(peak, player->transform()->position().y);
    }
    EXPECT_FALSE(player->IsJump());
    EXPECT_GT(peak, 1.0f);
    // The default gravity is expected back within two steps of landing, not in the landing step
    // itself.
    Step(2);
    EXPECT_EQ(player->Gravity, Player::DefaultGravity);
}

TEST_F(PlayerTest, TheBreadSkinSetsTheSliceHeightsAndPaintableCopies) {
    EXPECT_NEAR(player->GetTopToast()->Height, 0.35f, 1e-5f);
    // The lower slice is 0.04 higher than the upper one.
    EXPECT_NEAR(player->GetBottomToast()->Height, 0.35f + 0.04f, 1e-5f);
    int paintCopies = 0;
    for (auto* target :
         player->UpToastRoot->gameObject()->GetComponentsInChildren<sw::PaintTarget>()) {
        ++paintCopies;
        EXPECT_EQ(target->gameObject()->layer(), 10);
        EXPECT_EQ(target->GetComponent<sw::MeshRenderer>()->sharedMaterial(),
                  player->PaintMaterial);
        EXPECT_TRUE(target->GetComponent<sw::MeshCollider>()->isTrigger());
    }
    // Without this check a skin that made no copies would pass, because the loop above would have
    // nothing to look at.
    EXPECT_GT(paintCopies, 0);
    // Inactive children are included, so no box collider below the upper slice may be left on,
    // shown or not.
    for (auto* box :
         player->UpToastRoot->gameObject()->GetComponentsInChildren<sw::BoxCollider>(true))
        EXPECT_FALSE(box->enabled());
}

TEST_F(PlayerTest, AnUnknownBreadSkinLeavesTheBread) {
    Step();  // the first build's leftovers are gone
    const size_t before = player->UpToastRoot->childCount();
    // The object itself is remembered, because a slice rebuilt from the same skin would leave the
    // child count unchanged.
    sw::GameObject* slice = player->UpToastRoot->GetChild(0)->gameObject();
    // Differs from the 0.35 of the current skin, so applying any height again would be noticed.
    player->GetTopToast()->Height = 0.5f;
    sw::LogCapture log;
    player->SetBreadSkin("BREAD_404");
    // Gives a delayed destruction the time to happen before the children are counted.
    Step();
    EXPECT_EQ(player->UpToastRoot->childCount(), before);
    EXPECT_EQ(player->UpToastRoot->GetChild(0)->gameObject(), slice);
    EXPECT_EQ(player->GetTopToast()->Height, 0.5f);
    EXPECT_TRUE(
        log.Contains(sw::LogLevel::Warning, "SetBreadSkin: unknown bread skin \"BREAD_404\""));
}

TEST_F(PlayerTest, HideAndShowReachBothSlices) {
    player->Hide();
    for (sw::Transform* root : {player->UpToastRoot.Get(), player->BottomBreadRoot.Get()})
        for (auto* r : root->gameObject()->GetComponentsInChildren<sw::MeshRenderer>())
            EXPECT_FALSE(r->enabled()) << r->gameObject()->name();
    // The renderers are switched off rather than their objects, so the same search finds them
    // again here.
    player->Show();
    for (auto* r : player->UpToastRoot->gameObject()->GetComponentsInChildren<sw::MeshRenderer>())
        EXPECT_TRUE(r->enabled());
}

}  // namespace
