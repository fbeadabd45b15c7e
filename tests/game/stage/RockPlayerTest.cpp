/*
 * Runs a player with three food items into the rock template and checks which effects follow from
 * the three rock switches in the config. The fixture builds one player, course and rock, and the
 * cases share them, so each case sets its switches and resets the course and the player before
 * running. During the run it notes shakes, camera impulses and stops frame by frame, then compares
 * them with the switches.
 */
#include <gtest/gtest.h>

#include "../runner/RunnerTestWorld.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/content/Content.h"
#include "game/flow/IBaseGameObject.h"
#include "game/stage/Rock.h"

namespace {

// The runner meeting the rock template on a straight course.
class RockPlayer : public RunnerTestWorld {
protected:
    // A failed ASSERT here makes gtest skip the test body, so the body can use the player without
    // checking it again.
    void SetUp() override {
        player = MakeRunnerOnCourse();
        ASSERT_NE(player, nullptr);
        GameManager* gm = MakeGameManager(player);
        gm->ImpulseSource.Reset(
            sw::GameObject::Create("Impulse")->AddComponent<sw::ImpulseSource>());
        course = sw::GameObject::Create("Course");
        rock = sw::Instantiate("World/Rock", course->transform())->GetComponent<Rock>();
        rock->transform()->SetPosition({0, 0, 8});
    }

    Player* player = nullptr;
    sw::GameObject* course = nullptr;
    Rock* rock = nullptr;
};

TEST_F(RockPlayer, TheSwitchesDecideKnockBackAndShakesAndTheRockIsHitOnce) {
    struct Case {
        const char* what;
        bool knockBack, cameraShake, bodyShake;
    };
    // Each switch is on alone once, so an effect wired to the wrong switch shows up as a mismatch
    // in two columns.
    const Case cases[] = {
        {"all off", false, false, false},
        {"camera shake only", false, true, false},
        {"body shake only", false, false, true},
        {"knock-back only", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tune(Config::is_rock_knockback, ConfigData::Value(c.knockBack));
        Tune(Config::is_rock_camera_shake, ConfigData::Value(c.cameraShake));
        Tune(Config::is_rock_body_shake, ConfigData::Value(c.bodyShake));
        for (IBaseGameObject* o : course->GetComponentsInChildren<IBaseGameObject>(true))
            o->Initialize();
        ASSERT_TRUE(rock->Renderer->enabled());
        ASSERT_TRUE(rock->Collider->enabled());
        player->Initialize();
        LayStraightPath(player);
        Step(5);
        player->StartRun();
        for (int i = 0; i < 3; ++i) player->AddFood(MakeFood("Item", 0.2f, glm::vec3(0.0f)));

        // Gathered with |= after each step, because a shake or an impulse may be over before the
        // run ends.
        bool shook = false, impulse = false, stopped = false;
        // Ends two units past the rock at z = 8, or on the first frame the player stands still,
        // which is what a knock-back looks like here.
        while (player->transform()->position().z < 10.0f && !stopped) {
            Step();
            shook |= player->FoodRoot->localPosition() != glm::vec3(0.0f);
            impulse |= engine().Service<sw::CameraSystem>().activeImpulseCount() > 0;
            stopped = !player->IsMove();
        }
        EXPECT_TRUE(player->GetFoodList().empty());
        EXPECT_FALSE(rock->Renderer->enabled());
        EXPECT_FALSE(rock->Collider->enabled());
        EXPECT_EQ(stopped, c.knockBack);
        EXPECT_EQ(impulse, c.cameraShake);
        EXPECT_EQ(shook, c.bodyShake);
        if (c.knockBack) {
            Step(40);  // the hop back, then on again, through the spent rock
            EXPECT_TRUE(player->IsMove());
            while (player->transform()->position().z < 10.0f) Step();
            // Still moving beyond z = 10 means the second pass caused no new knock-back.
            EXPECT_TRUE(player->IsMove());
        }
    }
}

}  // namespace
