/*
 * Checks how StageData turns a course name, or a seed plus level, into a chain of blocks, and
 * where it puts their way points, food and traps. The base fixture loads the synthetic stages
 * through StageSceneManager and keeps the root of Stage_Blank in blank, on which nearly all tests
 * build. The usual path is one build call followed by GetGridList, BlockNames or the FoodRoot and
 * TrapRoot children. StageFoodTest adds a GameManager with food prefabs before a build, so that
 * food points have something to turn into.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "StageTestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/flow/GameManager.h"
#include "game/runner/Food.h"
#include "game/runner/FoodCreate.h"
#include "game/runner/FoodPoint.h"
#include "game/stage/StageRandomSetting.h"

namespace {

using stage_test::SyntheticStageWorld;

// Serves as a distance in world units and also as the slack on a quaternion dot product.
constexpr float kEps = 1e-4f;

// Compares by the length of the difference, so one bound covers all three axes. It uses EXPECT, so
// a loop goes on after a mismatch, and what tells which case and block failed.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, const std::string& what) {
    EXPECT_LT(glm::length(a - b), kEps) << what << ": (" << a.x << "," << a.y << "," << a.z
                                        << ") vs (" << b.x << "," << b.y << "," << b.z << ")";
}

class StageDataTest : public SyntheticStageWorld {
protected:
    // The ASSERTs end the set-up early, and googletest then skips the test body, so the tests can
    // use manager and blank without checking them.
    void SetUp() override {
        manager = CreateManager();
        manager->LoadAllStage();
        ASSERT_TRUE(WaitDone(*manager));
        for (const auto& info : manager->StageSceneList)
            if (info.SceneName == "Stage_Blank") blank = info.StageData.Get();
        ASSERT_NE(blank, nullptr);
        // Loading leaves each course root inactive; the tests build on blank directly, without the
        // ChangeScene call that would show it.
        blank->gameObject()->SetActive(true);
    }

    // Seed and level have to be set before the build, because the random sequence starts from
    // their sum. Returns the block names in course order.
    std::vector<std::string> BuildRandom(const std::string& seed, int level) {
        Data::SetSeed(seed);
        Data::SetCurrentLevel(level);
        blank->CreateStageBlock("");
        return BlockNames(*blank);
    }

    StageSceneManager* manager = nullptr;
    StageData* blank = nullptr;
};

// Walks each course block by block: from index 2 on, a block must start where the previous one
// ends, in position, rotation and all three way point lists.
TEST_F(StageDataTest, NamedCoursesChainEachBlockAtThePreviousExit) {
    struct Case {
        std::string id;
        std::vector<std::string> blocks;
    };
    const Case cases[] = {
        {"Course", {"Dummy", "Dummy", "S1", "L", "S2", "Down", "Dummy", "Goal"}},
        {"Empty", {"Dummy", "Dummy", "Dummy", "Goal"}},  // two lead-ins, the goal's lead-in, goal
    };
    for (const Case& c : cases) {
        blank->CreateStageBlock(c.id);
        EXPECT_EQ(BlockNames(*blank), c.blocks) << c.id;
        const std::vector<StageGrid*> grids = blank->GetGridList();
        ASSERT_EQ(grids.size(), c.blocks.size()) << c.id;
        // The first two blocks have fixed places, 20 units apart along z, so that the second
        // starts at the origin. Only later blocks are compared with the previous exit.
        ExpectNear(grids[0]->transform()->position(), {0, 0, -20}, c.id + " first lead-in");
        ExpectNear(grids[1]->transform()->position(), {0, 0, 0}, c.id + " second lead-in");
        for (size_t i = 2; i < grids.size(); ++i) {
            const sw::Transform* exit = grids[i - 1]->NextTransform.Get();
            const std::string what = c.id + " block " + std::to_string(i);
            ExpectNear(grids[i]->transform()->position(), exit->position(), what);
            // A quaternion and its negation describe the same rotation, so the dot product may be
            // close to 1 or to -1; the absolute value accepts both.
            EXPECT_GT(std::abs(glm::dot(grids[i]->transform()->rotation(), exit->rotation())),
                      1.0f - kEps)
                << what;
            // Seams meet alike in all three polylines.
            ExpectNear(grids[i]->GetWayPointList().front(), grids[i - 1]->GetWayPointList().back(),
                       what + " centre");
            ExpectNear(grids[i]->GetWayPointListL().front(),
                       grids[i - 1]->GetWayPointListL().back(), what + " left");
            ExpectNear(grids[i]->GetWayPointListR().front(),
                       grids[i - 1]->GetWayPointListR().back(), what + " right");
        }
    }
}

// Covers who owns the food and trap roots after a build, then adds a second goal by hand to show
// that the lead-in comes with it.
TEST_F(StageDataTest, TheGoalFollowsALeadInAndKeepsItsOwnRoots) {
    blank->CreateStageBlock("Course");
    const std::vector<StageGrid*> grids = blank->GetGridList();
    ASSERT_NE(blank->GoalGrid.Get(), nullptr);
    StageGrid* goal = grids.back();
    EXPECT_EQ(goal->gameObject(), blank->GoalGrid->gameObject());
    ExpectNear(goal->transform()->position(), grids[grids.size() - 2]->NextTransform->position(),
               "goal");
    // The goal's food and trap roots stay on the goal; the other blocks' move to the course.
    EXPECT_EQ(goal->FoodRoot->parent(), goal->transform());
    EXPECT_EQ(goal->TrapRoot->parent(), goal->transform());
    EXPECT_EQ(grids[2]->FoodRoot->parent(), blank->FoodRoot.Get());
    EXPECT_EQ(grids[2]->TrapRoot->parent(), blank->TrapRoot.Get());
    // Kept in their world placement while moving.
    EXPECT_NEAR(grids[3]->FoodRoot->position().z, grids[3]->transform()->position().z, kEps);

    blank->AddGoalGrid({3, 0, 50}, glm::quat(1, 0, 0, 0));
    // The call adds two blocks, and grids is a copy taken earlier, so its size is still the old
    // count. The lead-in stands at z 50 and is 20 long, which puts the goal at z 70.
    EXPECT_EQ(blank->GetGridList().size(), grids.size() + 2);
    ExpectNear(blank->GoalGrid->transform()->position(), {3, 0, 70}, "added goal");
}

TEST_F(StageDataTest, TheLowestAnchorLowersTheBackground) {
    struct Case {
        std::string id;
        float minY;
    };
    // The order matters: Course goes down to -4, and Empty after it must give 0 again, so a build
    // may not carry the old minimum over.
    const Case cases[] = {{"Course", -4.0f}, {"Empty", 0.0f}};
    for (const Case& c : cases) {
        // Starts the background off centre on all axes, so the check below also proves that the
        // build sets x and z to 0 and not just y.
        blank->BackgroundRoot->SetPosition({5, 5, 5});
        blank->CreateStageBlock(c.id);
        EXPECT_FLOAT_EQ(blank->MinY(), c.minY) << c.id;
        ExpectNear(blank->BackgroundRoot->position(), {0, c.minY, 0}, c.id);
    }
    // A block added by hand counts too: after Empty the minimum is 0, and this block at y -7
    // lowers it to -7 without a rebuild.
    blank->AddStageGrid({"B/S2"}, {0, -7, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_FLOAT_EQ(blank->MinY(), -7.0f);
}

TEST_F(StageDataTest, ARebuildRemovesTheOldBlocksFoodAndTrapsAtOnce) {
    blank->CreateStageBlock("Course");
    // Makes sure there are traps to remove; with none, the trap part of the test would prove
    // nothing.
    ASSERT_GT(blank->TrapRoot->childCount(), 0);
    // A Ref turns false once its object is destroyed, so it can be tested after the rebuild where
    // a plain pointer could not be. The objects are gathered from all three roots before that
    // rebuild.
    std::vector<sw::Ref<sw::GameObject>> old;
    for (const sw::Transform* root :
         {blank->GridRoot.Get(), blank->FoodRoot.Get(), blank->TrapRoot.Get()})
        for (int i = 0; i < root->childCount(); ++i)
            old.emplace_back(root->GetChild(i)->gameObject());

    // No Step follows, so the old objects have to be gone when the call returns, not at the end of
    // the frame.
    blank->CreateStageBlock("Empty");
    for (const auto& object : old) EXPECT_FALSE(object);
    // Only the three dummies' own (empty) roots.
    EXPECT_EQ(blank->TrapRoot->childCount(), 3);
    // Empty has four blocks, but the goal keeps its own roots, which leaves three under the
    // course.
    EXPECT_EQ(blank->FoodRoot->childCount(), 3);
    EXPECT_EQ(blank->GetGridList().size(), 4u);
}

TEST_F(StageDataTest, RandomCoursesDependOnlyOnSeedPlusLevel) {
    // Seed 7 with level 40 gives 47, and so does seed 6 with level 41, hence the same course. A
    // leading plus sign is accepted as part of the number.
    const std::vector<std::string> a = BuildRandom("7", 40);
    EXPECT_EQ(a.size(), 12u);  // two lead-ins, 8 random blocks, the goal's lead-in, goal
    EXPECT_EQ(BuildRandom("7", 40), a);
    EXPECT_EQ(BuildRandom("6", 41), a);
    EXPECT_EQ(BuildRandom("+7", 40), a);
    // Sums 48 to 52 are tried and one different course is enough, since two sums may happen to
    // draw the same blocks.
    bool anotherDiffers = false;
    for (int level = 41; level < 46; ++level) anotherDiffers |= BuildRandom("7", level) != a;
    EXPECT_TRUE(anotherDiffers);

    // Text that is not a decimal integer seeds with 0.
    sw::LogCapture log;
    EXPECT_EQ(BuildRandom("abc", 9), BuildRandom("0", 9));
    EXPECT_TRUE(log.ContainsSubstring(sw::LogLevel::Warning, "not a decimal integer"));
}

// Replays the generator's draws beside the real build and compares the names. Adding, dropping or
// reordering a draw in the build shifts every later one and breaks this test.
TEST_F(StageDataTest, ARandomCourseTurnsAtMostOnceInTheFixedDrawOrder) {
    const StageRandomSetting* random = StageRandomSetting::Instance();
    ASSERT_NE(random, nullptr);
    int coursesWithATurn = 0;
    for (int level = 1; level <= 60; ++level) {
        const std::vector<std::string> built = BuildRandom("123", level);
        // The same draws: v, then w only when a turn is possible and v < 0.3, then the index.
        sw::Random::InitState(123 + level);
        std::vector<std::string> expected{"Dummy", "Dummy"};
        int turn = 0;
        for (int i = 0; i < random->MaxBlockNum; ++i) {
            // Each block starts from the straight list, so after the one turn the rest of the
            // course is straight again.
            const std::vector<sw::TemplateRef>* list = &random->StraightBlockList;
            // The draw stands left of the && so that it happens for each block, even after the
            // turn. A straight block thus takes two draws and the turning one three.
            if (sw::Random::value() < 0.3f && turn == 0) {
                turn = sw::Random::value() < 0.5f ? -1 : 1;
                list = turn < 0 ? &random->LeftBlockList : &random->RightBlockList;
            }
            // The upper bound is exclusive, so a list of 3 gives index 0, 1 or 2.
            const auto& ref =
                (*list)[static_cast<size_t>(sw::Random::Range(0, static_cast<int>(list->size())))];
            // Keeps what follows the slash, so B/S2 becomes S2. Without a slash, find gives npos,
            // adding 1 wraps to 0 and the whole name is kept.
            expected.push_back(ref.name.substr(ref.name.find('/') + 1));
        }
        // The closing pair is fixed and takes no draws.
        expected.insert(expected.end(), {"Dummy", "Goal"});
        EXPECT_EQ(built, expected) << "level " << level;
        const auto turns = std::count_if(built.begin(), built.end(),
                                         [](const std::string& n) { return n == "L" || n == "R"; });
        EXPECT_LE(turns, 1) << "level " << level;
        coursesWithATurn += turns > 0;
    }
    // Guards the test itself: if no level from 1 to 60 had a turn, the turn branch would never
    // have been compared.
    EXPECT_GT(coursesWithATurn, 0);
}

TEST_F(StageDataTest, RandomCourseEdgeSettings) {
    assets.Write("settings/StageRandomSetting.json",
                 R"({"StraightBlockList":["B/S2"],"LeftBlockList":[],"RightBlockList":[],
                     "FoodList":[],"MaxBlockNum":0})");
    // The setting was loaded earlier, so the cache has to be emptied before the rewritten file can
    // take effect. With MaxBlockNum 0 just the four fixed blocks are left.
    sw::Content::ClearCaches();
    EXPECT_EQ(BuildRandom("1", 1), (std::vector<std::string>{"Dummy", "Dummy", "Dummy", "Goal"}));

    // An empty list chosen by the draws leaves that block out.
    assets.Write("settings/StageRandomSetting.json",
                 R"({"StraightBlockList":["B/S2"],"LeftBlockList":[],"RightBlockList":[],
                     "FoodList":[],"MaxBlockNum":40})");
    sw::Content::ClearCaches();
    sw::LogCapture log;
    const std::vector<std::string> built = BuildRandom("5", 5);
    // Forty random blocks and the four fixed ones would make 44, so a smaller count shows that at
    // least one was left out. The fixed seed and level make the outcome repeatable.
    EXPECT_LT(built.size(), 44u);
    EXPECT_TRUE(log.ContainsSubstring(sw::LogLevel::Warning, "blocks for random courses"));
    EXPECT_EQ(built.back(), "Goal");
}

TEST_F(StageDataTest, HandMadeCoursesListTheirBlocksAfresh) {
    // Stage05 is the first entry of the order, so its record comes first.
    StageData* stage05 = manager->StageSceneList[0].StageData.Get();
    ASSERT_NE(stage05, nullptr);
    std::vector<StageGrid*> grids = stage05->GetGridList();
    ASSERT_EQ(grids.size(), 3u);  // the inactive block included, in hierarchy order
    EXPECT_EQ(grids[1]->gameObject()->name(), "Second");
    EXPECT_FALSE(grids[1]->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(stage05->MinY(), 0.0f);
    sw::Instantiate("B/S2", stage05->GridRoot.Get());
    // The list grows from 3 to 4 right after a block is put under GridRoot, so it is gathered on
    // each call rather than kept from the load.
    EXPECT_EQ(stage05->GetGridList().size(), 4u);
}

TEST_F(StageDataTest, WayPointsAreConvertedByTheBlocksPlacement) {
    // The quarter turn about y maps local (x, y, z) to (z, y, -x). The centre point (-10,0,10)
    // becomes (10,0,10), and adding the placement (10,2,5) gives (20,2,15).
    sw::Transform* exit = blank->AddStageGrid(
        {"B/L"}, {10, 2, 5}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    ASSERT_NE(exit, nullptr);
    // A newly added block goes to the end of the list.
    StageGrid* block = blank->GetGridList().back();
    ExpectNear(block->GetWayPointList()[2], {20, 2, 15}, "centre");  // local (-10,0,10)
    ExpectNear(block->GetWayPointListL()[0], {10, 2, 10}, "left");   // local (-5,0,0)
    ExpectNear(block->GetWayPointListR()[0], {10, 2, 0}, "right");
    ExpectNear(exit->position(), {20, 2, 15}, "exit");
    EXPECT_EQ(block->WayPoints[2], glm::vec3(-10, 0, 10));  // the authored list is untouched
}

// Adds the prefabs that food points need; just three kinds are filled in, the ones these tests
// build with.
class StageFoodTest : public StageDataTest {
protected:
    void SetUp() override {
        StageDataTest::SetUp();
        game = sw::GameObject::Create("GameManager")->AddComponent<GameManager>();
        // The list is indexed by the FoodType value, so it must have its size before the slots
        // below are assigned.
        game->FoodPrefabList.resize(18);
        game->FoodPrefabList[static_cast<size_t>(FoodType::TOMATO)] = {"F/Tomato"};
        game->FoodPrefabList[static_cast<size_t>(FoodType::LETTUCE)] = {"F/Lettuce"};
        game->FoodPrefabList[static_cast<size_t>(FoodType::CHEESE)] = {"F/Cheese"};
    }
    GameManager* game = nullptr;
};

// Follows the S1 block of Course, whose three food points cover both outcomes: two have an Index
// inside the two-entry food list, the third does not.
TEST_F(StageFoodTest, FoodPointsWithinTheListBecomeFoodOfThatKind) {
    blank->CreateStageBlock("Course");  // FoodList TOMATO, LETTUCE
    const sw::Transform* s1Food = blank->GetGridList()[2]->FoodRoot.Get();
    ASSERT_EQ(s1Food->parent(), blank->FoodRoot.Get());

    struct Case {
        FoodType type;
        glm::vec3 local;  // the food point's place in the block
    };
    const Case cases[] = {{FoodType::TOMATO, {-2, 0, 3}}, {FoodType::LETTUCE, {2, 0, 6}}};
    const std::vector<Food*> items = s1Food->gameObject()->GetComponentsInChildren<Food>(true);
    ASSERT_EQ(items.size(), 2u);
    const sw::Transform* s1 = blank->GetGridList()[2]->transform();
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(items[i]->Type, cases[i].type);
        EXPECT_EQ(items[i]->transform()->parent(), s1Food);
        // The food hangs under the moved food root, but its place still comes from the block: the
        // point's local position put through the S1 transform.
        ExpectNear(items[i]->transform()->position(), s1->TransformPoint(cases[i].local), "item");
        EXPECT_FALSE(items[i]->InitialHide);
    }
    // Points within the list go at the end of the frame; the one beyond it stays.
    std::vector<FoodPoint*> points = s1Food->gameObject()->GetComponentsInChildren<FoodPoint>(true);
    // Destruction is only requested at this stage, so the used points are still found until Step
    // ends the frame.
    ASSERT_EQ(points.size(), 3u);
    EXPECT_TRUE(points[0]->gameObject()->IsDestroyRequested());
    EXPECT_FALSE(points[2]->gameObject()->IsDestroyRequested());
    Step();
    points = s1Food->gameObject()->GetComponentsInChildren<FoodPoint>(true);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0]->Index, 9);

    // The goal keeps its food root: its point is not the course's.
    EXPECT_EQ(blank->GoalGrid->gameObject()
                  ->GetComponentInChildren<FoodPoint>(true)
                  ->gameObject()
                  ->name(),
              "GoalPoint");

    // Filling again (same frame or later) never doubles the food.
    blank->CreateStageBlockFood(std::vector<FoodType>{FoodType::CHEESE, FoodType::CHEESE});
    // The used points are gone and Index 9 lies outside this two-entry list too, so the second
    // fill finds nothing to do.
    EXPECT_EQ(s1Food->gameObject()->GetComponentsInChildren<Food>(true).size(), 2u);
}

TEST_F(StageFoodTest, RebuildingInTheFrameOfTheLastBuildStartsClean) {
    blank->CreateStageBlock("Course");
    blank->CreateStageBlock("Course");  // the food points of the first build await their end
    Step();
    const auto items = blank->FoodRoot->gameObject()->GetComponentsInChildren<Food>(true);
    // Points left over from the first build would show here as extra food or extra points. One
    // build gives two items and leaves one point.
    EXPECT_EQ(items.size(), 2u);
    EXPECT_EQ(blank->FoodRoot->gameObject()->GetComponentsInChildren<FoodPoint>(true).size(), 1u);
}

// Gate food sits under the trap root and starts with InitialHide set, unlike the food made from a
// block's food points.
TEST_F(StageFoodTest, GateFoodIsHiddenAtStart) {
    blank->CreateStageBlock("Course");
    const std::vector<FoodCreate*> gates =
        blank->TrapRoot->gameObject()->GetComponentsInChildren<FoodCreate>(true);
    ASSERT_EQ(gates.size(), 1u);
    ASSERT_EQ(gates[0]->GoodFoodList().size(), 1u);
    ASSERT_EQ(gates[0]->BadFoodList().size(), 1u);
    EXPECT_TRUE(gates[0]->GoodFoodList()[0]->InitialHide);
    EXPECT_TRUE(gates[0]->BadFoodList()[0]->InitialHide);
}

TEST_F(StageFoodTest, RandomCoursesUseTheRandomFoodList) {
    const std::vector<std::string> blocks = BuildRandom("3", 3);
    const std::vector<Food*> items =
        blank->FoodRoot->gameObject()->GetComponentsInChildren<Food>(true);
    // CHEESE is the list's only entry: each S1 block's point 0 gets one.
    for (const Food* item : items) EXPECT_EQ(item->Type, FoodType::CHEESE);
    // With one entry in the list only Index 0 is in range, so the food count equals the number of
    // S1 blocks drawn.
    EXPECT_EQ(static_cast<long>(items.size()), std::count(blocks.begin(), blocks.end(), "S1"));
}

}  // namespace
