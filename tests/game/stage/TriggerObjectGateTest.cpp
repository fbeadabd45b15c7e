/*
 * Drives a runner through the good or the bad gate of a pair and checks which food appears and how
 * the background changes. SetUp puts the pair, six hidden foods and the background under one
 * course object. PrepareLevel then initialises that whole course and the runner, so it has to come
 * before each pass. RunThroughLane stops just behind the gates, and the tests read the food lists
 * and the background's children from there.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../runner/RunnerTestWorld.h"
#include "data/DebugOptions.h"
#include "data/OptionSetting.h"
#include "engine/content/Content.h"
#include "engine/physics/SphereCollider.h"
#include "game/flow/IBaseGameObject.h"
#include "game/runner/Food.h"
#include "game/runner/FoodCreate.h"
#include "game/stage/BGChangerOnGate.h"
#include "game/stage/TriggerObject.h"
#include "support/Restore.h"

namespace {

// The runner through the gate pair template, with the background bound to the gates.
class TriggerObjectGate : public RunnerTestWorld {
protected:
    static constexpr float kGateZ = 12.0f;

    void SetUp() override {
        player = MakeRunnerOnCourse();
        ASSERT_NE(player, nullptr);
        MakeGameManager(player);
        course = sw::GameObject::Create("Course");
        sw::GameObject* pair = sw::Instantiate("World/GatePair", course->transform());
        ASSERT_NE(pair, nullptr);
        pair->transform()->SetPosition({0, 0, kGateZ});
        gates = pair->GetComponent<FoodCreate>();
        // The gate food stands below the course's food root, behind its own gate.
        sw::GameObject* food = sw::GameObject::Create("FoodRoot", course->transform());
        const char* const kinds[2][3] = {{"Food/Tomato", "Food/Lettuce", "Food/Cheese"},
                                         {"Food/Garbage", "Food/Socks", "Food/Poop"}};
        // Side 0 is good and stands at x = -2.5, side 1 is bad and stands at 2.5, the same offsets
        // the tests steer to.
        for (int side = 0; side < 2; ++side) {
            sw::GameObject* root =
                sw::GameObject::Create(side ? "BadFood" : "GoodFood", food->transform());
            for (int k = 0; k < 3; ++k) {
                sw::GameObject* item = sw::Instantiate(kinds[side][k], root->transform());
                ASSERT_NE(item, nullptr);
                // The items stand at z = 16, 19 and 22. RunThroughLane stops at about z = 13, so
                // the runner is still short of them when they are counted.
                item->transform()->SetPosition(
                    {side ? 2.5f : -2.5f, 0.0f, kGateZ + 4.0f + 3.0f * static_cast<float>(k)});
                item->GetComponent<Food>()->InitialHide = true;
                item->SetActive(false);
            }
            (side ? gates->BadFoodRoot : gates->GoodFoodRoot).Reset(root);
        }
        // Comes after both roots are set and filled, since the tests expect three entries in each
        // list.
        gates->UpdateFoodList();
        background = sw::Instantiate("World/Background", course->transform());
        gates->EventOnPassGoodGate.push_back(
            {sw::Ref<sw::GameObject>(background), "BGChangeGoodGate"});
        gates->EventOnPassBadGate.push_back(
            {sw::Ref<sw::GameObject>(background), "BGChangeBadGate"});
        gates->EventOnInitGate.push_back({sw::Ref<sw::GameObject>(background), "ResetBackGrounds"});
    }

    // The level preparation: every course object back to its start, the runner at the start.
    void PrepareLevel() {
        // The argument true takes in inactive objects; without it the hidden food would miss
        // Initialize.
        for (IBaseGameObject* o : course->GetComponentsInChildren<IBaseGameObject>(true))
            o->Initialize();
        player->Initialize();
        LayStraightPath(player);
        Step(5);
    }

    // Runs in the lane at sideways offset x until just past the gates.
    void RunThroughLane(float x) {
        // The drag is the wanted offset divided by the sideways speed, so the lane stays the same
        // when that option changes. The loop has no frame limit and relies on the runner moving
        // forward.
        player->StartRun();
        DragOnce(player, x / OptionSetting::PlayerSpeedX());
        while (player->transform()->position().z < kGateZ + 1.0f) Step();
    }

    static int Shown(const std::vector<sw::Ref<Food>>& list) {
        int n = 0;
        // activeSelf reads the food's own flag, whatever the state of its parents.
        for (const auto& f : list) n += f->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }

    Player* player = nullptr;
    sw::GameObject* course = nullptr;
    FoodCreate* gates = nullptr;
    sw::GameObject* background = nullptr;
};

TEST_F(TriggerObjectGate, EachGateRevealsOnlyItsOwnFoodOncePerLevel) {
    struct Case {
        const char* what;
        float lane;
        int good, bad;
    };
    const Case cases[] = {{"good gate", -2.5f, 3, 0}, {"bad gate", 2.5f, 0, 3}};
    // Both cases share one course, so the second PrepareLevel also has to hide the good food that
    // the first pass revealed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrepareLevel();
        ASSERT_EQ(gates->GoodFoodList().size(), 3u);
        ASSERT_EQ(gates->BadFoodList().size(), 3u);
        EXPECT_EQ(Shown(gates->GoodFoodList()) + Shown(gates->BadFoodList()), 0);
        RunThroughLane(c.lane);
        EXPECT_EQ(Shown(gates->GoodFoodList()), c.good);
        EXPECT_EQ(Shown(gates->BadFoodList()), c.bad);

        // The other gate of the pair does nothing afterwards.
        const char* other = c.lane < 0 ? "BadGate/Trigger" : "GoodGate/Trigger";
        auto* trigger = gates->transform()->Find(other)->GetComponent<TriggerObject>();
        // The runner is already past both gates, so the contact is made by calling the handler
        // with its collider.
        trigger->OnTriggerEnter(*player->GetComponent<sw::SphereCollider>());
        EXPECT_EQ(Shown(gates->GoodFoodList()), c.good);
        EXPECT_EQ(Shown(gates->BadFoodList()), c.bad);
    }
}

TEST_F(TriggerObjectGate, WithTheDeveloperOptionTheGoodGateBringsTheClouds) {
    const sw::test::Restore<bool> gate(DebugOptions::Current().PassGateAndBGChange, true);
    PrepareLevel();
    sw::Transform* bg = background->transform();
    RunThroughLane(-2.5f);
    // At 60 frames a second, 35 frames are about 0.58 s.
    Step(35);  // past the 0.5 s wash and hold
    EXPECT_TRUE(bg->Find("Clouds")->gameObject()->activeSelf());
    EXPECT_FALSE(bg->Find("Sea")->gameObject()->activeSelf());
    PrepareLevel();  // the pair's reset resets the background
    EXPECT_TRUE(bg->Find("Sea")->gameObject()->activeSelf());
    EXPECT_FALSE(bg->Find("Clouds")->gameObject()->activeSelf());
}

}  // namespace
