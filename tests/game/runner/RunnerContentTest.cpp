/*
 * Loads the runner's content by template name in a headless engine world and checks the components
 * and references found on it. Food items are compared with their physical copies, then the default
 * bread skin and the runner template are examined. The fixture adds nothing to its base world, so
 * each test starts from a newly built engine. Template and component pointers are mostly checked
 * with ASSERT, which ends the test before a later line would dereference null.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RunnerTestWorld.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/runner/FollowTarget.h"
#include "game/runner/TouchEvent.h"
#include "game/skins/BreadSkinSetting.h"

namespace {

class RunnerContentTest : public RunnerTestWorld {};

TEST_F(RunnerContentTest, FoodTemplatesAndPhysicalCopiesFollowFoodTypeOrder) {
    // The loop indexes foodNames by enum value, so a list shorter than COUNT would be read past
    // its end.
    ASSERT_EQ(foodNames.size(), static_cast<size_t>(FoodCatalogue::COUNT));
    for (int i = 0; i < FoodCatalogue::COUNT; ++i) {
        const auto type = static_cast<FoodType>(i);
        SCOPED_TRACE(foodNames[i]);
        sw::GameObject* item = sw::Instantiate("Food/" + foodNames[i]);
        ASSERT_NE(item, nullptr);
        Food* food = item->GetComponent<Food>();
        ASSERT_NE(food, nullptr);
        // The same index picks the name and the enum value: the template named at index 2 must
        // carry the type whose value is 2.
        EXPECT_EQ(food->Type, type);
        EXPECT_TRUE(item->CompareTag("Food"));
        EXPECT_GT(food->Height, 0.0f);
        auto* sphere = item->GetComponent<sw::SphereCollider>();
        ASSERT_NE(sphere, nullptr);
        EXPECT_TRUE(sphere->isTrigger());
        EXPECT_NE(food->OnStageContents.Get(), nullptr);
        EXPECT_NE(food->CoockedContents.Get(), nullptr);
        EXPECT_NE(food->PaintTarget.Get(), nullptr);
        EXPECT_FALSE(item->GetComponentsInChildren<sw::MeshRenderer>().empty());

        // The physical copy is set up the other way round: a non-kinematic body with a solid box
        // instead of a trigger sphere, and no Food component, so a search for Food does not find
        // it.
        sw::GameObject* copy = sw::Instantiate("FoodPhysics/" + foodNames[i]);
        ASSERT_NE(copy, nullptr);
        auto* body = copy->GetComponent<sw::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->isKinematic);
        auto* box = copy->GetComponent<sw::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isTrigger());
        EXPECT_FALSE(copy->GetComponentsInChildren<sw::MeshRenderer>().empty());
        EXPECT_EQ(copy->GetComponent<Food>(), nullptr);
    }
}

TEST_F(RunnerContentTest, TheDefaultBreadSkinHasBothSlicesWithTheirBoxes) {
    const BreadSkinSetting* setting = BreadSkinSetting::Instance();
    ASSERT_NE(setting, nullptr);
    const BreadSkin* skin = setting->GetBreadSkin("BREAD_01");
    ASSERT_NE(skin, nullptr);
    EXPECT_NE(skin->BreadSprite, nullptr);
    for (const sw::TemplateRef* slice : {&skin->TopBreadPrefab, &skin->BottomBreadPrefab}) {
        sw::GameObject* bread = slice->Instantiate();
        ASSERT_NE(bread, nullptr) << slice->name;
        EXPECT_EQ(bread->GetComponentsInChildren<sw::BoxCollider>().size(), 1u) << slice->name;
    }
    // Ids match by exact case, and an unknown id gives null, not a substitute skin.
    EXPECT_EQ(setting->GetBreadSkin("bread_01"), nullptr);
    EXPECT_EQ(setting->GetBreadSkinPackSet("PACK_99"), nullptr);
}

TEST_F(RunnerContentTest, TheRunnerTemplateIsWiredUp) {
    sw::GameObject* root = sw::Instantiate("Player");
    ASSERT_NE(root, nullptr);
    Player* player = root->GetComponentInChildren<Player>();
    ASSERT_NE(player, nullptr);
    EXPECT_NE(player->GetComponent<sw::CharacterController>(), nullptr);
    EXPECT_NE(player->GetComponent<TouchEvent>(), nullptr);
    auto* trigger = player->GetComponent<sw::SphereCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger());
    for (const bool set :
         {bool(player->FoodRoot), bool(player->UpToastRoot), bool(player->BottomBreadRoot),
          bool(player->BottomToast), bool(player->UpperToast), bool(player->FollowTransform),
          bool(player->WayPointMove), bool(player->TopLimit), bool(player->TopLimitFollow),
          bool(player->OfsLimit), player->PaintMaterial != nullptr})
        EXPECT_TRUE(set);
    // Two set references could still point at different objects, so their identity is compared as
    // well.
    EXPECT_EQ(player->TopLimitFollow->Target.Get(), player->TopLimit.Get());

    sw::Animator* animator = player->Animator.Get();
    ASSERT_NE(animator, nullptr);
    for (const char* state : {"Idle", "Run", "Dead", "Jump", "Yoroke"})
        EXPECT_TRUE(animator->Play(state)) << state;
}

}  // namespace
