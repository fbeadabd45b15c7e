/*
 * Checks the stack of food held between two slices, a chain linked both ways in which each item
 * rests on its Parent. Links change at once, while positions follow over later updates, so the
 * tests read links right after a call and heights after some frames. The first fixtures drive Food
 * directly, including the flight of a new item into the stack; the player tests go through AddFood
 * and Drop and listen to the player's events. Whether the flight and the squash run depends on a
 * config switch that a test sets before it adds food.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <vector>

#include "RunnerTestWorld.h"
#include "engine/core/Time.h"
#include "game/flow/GameEventHandle.h"
#include "game/flow/GameEventManager.h"
#include "game/runner/Food.h"
#include "game/runner/Player.h"

namespace {

class FoodStackTest : public RunnerTestWorld {
protected:
    // A chain bottom -> a -> b -> top, each 1 unit thick, snapped into place.
    void MakeChain() {
        bottom = MakeFood("Bottom", 1.0f, glm::vec3(0.0f));
        a = MakeFood("A", 1.0f, glm::vec3(3.0f, 0.0f, 0.0f));
        b = MakeFood("B", 1.0f, glm::vec3(-3.0f, 0.0f, 0.0f));
        top = MakeFood("Top", 1.0f, glm::vec3(0.0f, 5.0f, 0.0f));
        // The top is linked first so that each insertion has a child to push up: bottom, a, top
        // becomes bottom, a, b, top.
        top->LinkParent(bottom);
        bottom->InsertChild(a);
        a->InsertChild(b);
        // An item is snapped onto its parent, so the order must run from the bottom up. With a
        // thickness of 1 each, a lands at 1, b at 2 and top at 3, wherever they started.
        for (Food* f : {a, b, top}) f->FixTransfom();
    }

    static std::vector<Food*> Walk(Food* from) {
        std::vector<Food*> chain;
        // Follows only the Child links, so the tests check Parent separately.
        for (Food* f = from; f; f = f->Child()) chain.push_back(f);
        return chain;
    }

    Food* bottom = nullptr;
    Food* a = nullptr;
    Food* b = nullptr;
    Food* top = nullptr;
};

TEST_F(FoodStackTest, InsertAndRemoveKeepTheChain) {
    MakeChain();
    EXPECT_EQ(Walk(bottom), (std::vector<Food*>{bottom, a, b, top}));
    EXPECT_EQ(top->Parent(), b);
    EXPECT_NEAR(top->transform()->position().y, 3.0f, 1e-4f);

    // Removing a joins its two neighbours to each other and clears both of its own links.
    a->RemoveLink();
    EXPECT_EQ(Walk(bottom), (std::vector<Food*>{bottom, b, top}));
    EXPECT_EQ(b->Parent(), bottom);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(a->Child(), nullptr);
}

TEST_F(FoodStackTest, FollowsTheParentByAFixedFractionPerFrame) {
    // Position fraction 0.95: a 1-unit jump of the parent's top leaves 0.05, then 0.0025.
    Food* base = MakeFood("Base", 1.0f, glm::vec3(0.0f));
    Food* item = MakeFood("Item", 1.0f, glm::vec3(0.0f, 1.0f, 0.0f));
    base->AddChild(item);
    base->transform()->SetPosition(glm::vec3(0.0f, 1.0f, 0.0f));
    item->UpdateTransform();
    // The target is 2, the base at height 1 plus its thickness of 1. No engine frame runs between
    // the updates, so the fraction applies once per call.
    EXPECT_NEAR(2.0f - item->transform()->position().y, 0.05f, 1e-5f);
    item->UpdateTransform();
    EXPECT_NEAR(2.0f - item->transform()->position().y, 0.0025f, 1e-5f);
}

TEST_F(FoodStackTest, TiltsTowardsTheParentButKeepsRotationWhenOnItsBase) {
    // With zero thickness the top of the base is its position, so the tilt direction is simply the
    // difference of the two positions.
    Food* base = MakeFood("Base", 0.0f, glm::vec3(0.0f));
    Food* item = MakeFood("Item", 0.0f, glm::vec3(0.0f));
    base->AddChild(item);
    const glm::quat turned = sw::EulerToQuat(glm::vec3(0.0f, 0.0f, 30.0f));
    item->transform()->SetRotation(turned);
    item->UpdateRotation(1.0f);  // |d|^2 < 0.001
    // Both items are at the same point, so there is no direction to tilt to and the 30 degree turn
    // must survive. A dot product of 1 between unit quaternions means the same rotation.
    EXPECT_NEAR(glm::dot(item->transform()->rotation(), turned), 1.0f, 1e-5f);

    // Base one unit below and one to the left: full tilt points up along the line.
    item->transform()->SetPosition(glm::vec3(1.0f, 1.0f, 0.0f));
    item->UpdateRotation(1.0f);
    EXPECT_NEAR(glm::length(item->transform()->up() - glm::normalize(glm::vec3(1, 1, 0))), 0.0f,
                1e-4f);
    // Forward still points along z, so the tilt adds no spin about the item's own up axis.
    EXPECT_NEAR(glm::dot(item->transform()->forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-4f);
}

TEST_F(FoodStackTest, RidingLiftsAFarItemToTwoUnitsBelowItsParent) {
    struct Case {
        float startY;
        float expectedY;
    };
    // The parent is at height 0. A start at -3 is more than 2 below it and is raised to -2, while
    // -1 is near enough and stays.
    for (const Case c : {Case{-3.0f, -2.0f}, Case{-1.0f, -1.0f}}) {
        Food* parent = MakeFood("Parent", 0.2f, glm::vec3(0.0f));
        Food* upper = MakeFood("Upper", 0.2f, glm::vec3(0.0f, 0.2f, 0.0f));
        upper->LinkParent(parent);
        Food* item = MakeFood("Item", 0.2f, glm::vec3(4.0f, c.startY, 7.0f));
        item->RidePlayer(parent);
        EXPECT_NEAR(item->transform()->position().y, c.expectedY, 1e-5f) << c.startY;
        // Compared exactly, because riding changes the height at this point and leaves x alone.
        EXPECT_EQ(item->transform()->position().x, 4.0f);
        EXPECT_TRUE(item->IsPutOn());
        EXPECT_EQ(parent->Child(), item);
        EXPECT_EQ(upper->Parent(), item);
        // The way point takes x and z from the item, but its height is 1 for both starts.
        EXPECT_EQ(item->PutOnWayPoint1, glm::vec3(4.0f, 1.0f, 7.0f));
    }
}

class FoodPutOnTest : public RunnerTestWorld {
public:
    void OnPutOnEnd(GameEvent& ev) {
        ++ends;
        // The event must carry exactly a Food pointer; with another type any_cast throws.
        lastEnded = std::any_cast<Food*>(ev.Param);
        endFrame = frame;
    }
    int ends = 0;
    int frame = 0;
    int endFrame = -1;
    Food* lastEnded = nullptr;
};

TEST_F(FoodPutOnTest, WithoutTheAnimationAnItemNeverLeavesPutOn) {
    // The handle is kept so that the same one can be removed at the end. It is bound to this
    // fixture object, which does not outlive the test.
    const auto handle = GameEventHandle::Of(this, &FoodPutOnTest::OnPutOnEnd);
    GameEventManager::AppendEventHandle(GameEventType::NotificationFoodPutOnEnd, handle);
    Food* base = MakeFood("Base", 0.3f, glm::vec3(0.0f));
    Food* upper = MakeFood("Upper", 0.3f, glm::vec3(0.0f, 0.3f, 0.0f));
    upper->LinkParent(base);
    Food* item = MakeFood("Item", 0.3f, glm::vec3(0.0f, 0.0f, 2.0f));
    item->RidePlayer(base);
    // 120 frames are far more than the 31 that a flight needs when the animation is on.
    for (int i = 0; i < 120; ++i) {
        Step();
        item->UpdateTransform();
    }
    EXPECT_TRUE(item->IsPutOn());
    EXPECT_EQ(ends, 0);
    GameEventManager::RemoveEventHandle(GameEventType::NotificationFoodPutOnEnd, handle);
}

TEST_F(FoodPutOnTest, TheFlightEndsOnceWhenPutOnTWouldPassOne) {
    Tune(Config::EnableGetFoodAnim, ConfigData::Value(true));
    const auto handle = GameEventHandle::Of(this, &FoodPutOnTest::OnPutOnEnd);
    GameEventManager::AppendEventHandle(GameEventType::NotificationFoodPutOnEnd, handle);
    Food* base = MakeFood("Base", 0.3f, glm::vec3(0.0f));
    Food* upper = MakeFood("Upper", 0.3f, glm::vec3(0.0f, 0.3f, 0.0f));
    upper->LinkParent(base);
    Food* item = MakeFood("Item", 0.3f, glm::vec3(0.0f, 0.0f, 2.0f));
    item->RidePlayer(base);
    float maxUpperLift = 0.0f;
    // Counts in the fixture's member and not in a local, so the handler can note the frame in
    // which the flight ends.
    for (frame = 1; frame <= 60; ++frame) {
        Step();
        // The item is updated before the upper slice, which rests on it and so follows its
        // position of this frame.
        item->UpdateTransform();
        upper->UpdateTransform();
        // At rest the upper slice is at 0.6, the base and the item at 0.3 each. A peak above 1.1
        // shows that it rose at least 0.5 beyond that.
        maxUpperLift = std::max(maxUpperLift, upper->transform()->position().y);
    }
    // 2 x dt per frame: above 1 in frame 31 (frame 30 lands on 1 only up to rounding).
    EXPECT_EQ(ends, 1);
    EXPECT_GE(endFrame, 30);
    EXPECT_LE(endFrame, 31);
    EXPECT_EQ(lastEnded, item);
    EXPECT_EQ(item->state(), Food::State::RIDE);
    // Compared exactly: the step that would pass 1 ends at 1 and does not keep the excess.
    EXPECT_EQ(item->GetPutOnT(), 1.0f);
    EXPECT_NEAR(glm::length(item->transform()->position() - base->GetUpperPosition()), 0.0f, 1e-3f);
    // The upper slice made room while the item flew.
    EXPECT_GT(maxUpperLift, 0.6f + 0.5f);
    GameEventManager::RemoveEventHandle(GameEventType::NotificationFoodPutOnEnd, handle);
}

class PlayerStackTest : public RunnerTestWorld {};

TEST_F(PlayerStackTest, AddFoodStacksOnTheTopItemOrTheBottomSlice) {
    Player* player = MakeRunnerOnCourse();
    ASSERT_NE(player, nullptr);
    // The two slices do not count as food, so a fresh runner has no top item.
    EXPECT_EQ(player->GetTopFood(), nullptr);
    std::vector<Food*> got;
    player->OnGetFood.Add([&](Food* f) { got.push_back(f); });

    Food* first = MakeFood("First", 0.2f, glm::vec3(0.0f, 0.0f, 5.0f));
    Food* second = MakeFood("Second", 0.2f, glm::vec3(0.0f, 0.0f, 6.0f), FoodType::POOP);
    player->AddFood(first);
    player->AddFood(second);
    // Each new item goes in just below the top slice, which gives bottom slice, first, second, top
    // slice.
    EXPECT_EQ(first->Parent(), player->GetBottomToast());
    EXPECT_EQ(second->Parent(), first);
    EXPECT_EQ(player->GetTopToast()->Parent(), second);
    EXPECT_EQ(player->GetTopFood(), second);
    EXPECT_EQ(player->GetBottomFood(), first);
    EXPECT_EQ(got, (std::vector<Food*>{first, second}));
    // Without the put-on animation the sandwich look is on at once.
    EXPECT_TRUE(first->IsPutOn());
}

TEST_F(PlayerStackTest, DroppingTheMiddleOfThreeRelinksAndTheTopGlidesDown) {
    Player* player = MakeRunnerOnCourse();
    ASSERT_NE(player, nullptr);
    MakeGameManager(player);
    Food* items[3];
    for (int i = 0; i < 3; ++i) {
        items[i] = MakeFood("Item", 0.5f, glm::vec3(0.0f));
        player->AddFood(items[i]);
    }
    // All items were created at the origin, so the stack needs these frames to settle before its
    // height is taken as a reference.
    Step(30);
    const float topBefore = items[2]->transform()->position().y;

    std::vector<Food*> dropped;
    player->OnDropFood.Add([&](Food* f) { dropped.push_back(f); });
    // The event, the hidden object and the new links are all checked before the next frame, so
    // they must be done when Drop returns.
    items[1]->Drop(false, false);
    EXPECT_EQ(dropped, (std::vector<Food*>{items[1]}));
    EXPECT_FALSE(items[1]->gameObject()->activeSelf());
    EXPECT_EQ(items[2]->Parent(), items[0]);
    EXPECT_EQ(items[0]->Child(), items[2]);
    ASSERT_EQ(player->GetFoodList().size(), 2u);

    Step();
    const float afterOne = items[2]->transform()->position().y;
    // After one frame the top item is already lower; where it comes to rest is checked after 30
    // more.
    EXPECT_LT(afterOne, topBefore);
    Step(30);
    EXPECT_NEAR(items[2]->transform()->position().y, items[0]->GetUpperPosition().y, 1e-3f);
    // The top item comes down by the thickness of the dropped one, 0.5.
    EXPECT_NEAR(topBefore - items[2]->transform()->position().y, 0.5f, 1e-2f);
}

TEST_F(PlayerStackTest, LosingTheWholeStackRestsTheUpperSliceOnTheBottom) {
    Player* player = MakeRunnerOnCourse();
    ASSERT_NE(player, nullptr);
    MakeGameManager(player);
    for (int i = 0; i < 3; ++i) player->AddFood(MakeFood("Item", 0.2f, glm::vec3(0.0f)));
    int dropped = 0, all = 0;
    player->OnDropFood.Add([&](Food*) { ++dropped; });
    player->OnDropAllFood.Add([&] { ++all; });
    player->Drop(false);
    // Dropping everything raises the single event once per item and the event for the whole stack
    // once.
    EXPECT_EQ(dropped, 3);
    EXPECT_EQ(all, 1);
    EXPECT_TRUE(player->GetFoodList().empty());
    // Both directions are checked, since a link left on a dropped item would break the chain for
    // the next insertion.
    EXPECT_EQ(player->GetBottomToast()->Child(), player->GetTopToast());
    EXPECT_EQ(player->GetTopToast()->Parent(), player->GetBottomToast());
}

TEST_F(PlayerStackTest, APickUpSquashesTheItemsWithTheAnimationOn) {
    Tune(Config::EnableGetFoodAnim, ConfigData::Value(true));
    Player* player = MakeRunnerOnCourse();
    ASSERT_NE(player, nullptr);
    Step(10);
    Food* first = MakeFood("First", 0.2f, glm::vec3(0.0f));
    player->AddFood(first);
    Step(6);  // half of the 0.2 s
    // The squash goes evenly from 1 to 0.95, so half way through it is 0.975.
    EXPECT_NEAR(first->HeightPow, 0.975f, 0.003f);
    Step(12);
    // 18 frames are 0.3 s, past the end of the squash, so the value must rest at 0.95 and sink no
    // further.
    EXPECT_NEAR(first->HeightPow, 0.95f, 1e-5f);
    // Each further pick-up starts it again from 1; the slices stay at 1.
    player->AddFood(MakeFood("Second", 0.2f, glm::vec3(0.0f)));
    Step();
    // One of 12 frames into the new squash the value is about 1 - 0.05 / 12 = 0.996. Without a
    // restart it would still be 0.95.
    EXPECT_GT(first->HeightPow, 0.99f);
    EXPECT_EQ(player->GetBottomToast()->HeightPow, 1.0f);
    EXPECT_EQ(player->GetTopToast()->HeightPow, 1.0f);
}

}  // namespace
