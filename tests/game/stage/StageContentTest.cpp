// The authored stage content: block templates, course scenes, the blank scene, the settings
// assets and the build list, loaded from the real asset folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "StageTestWorld.h"
#include "engine/content/Content.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "game/flow/GameManager.h"
#include "game/flow/IBaseGameObject.h"
#include "game/runner/Food.h"
#include "game/runner/FoodCreate.h"
#include "game/runner/FoodPoint.h"
#include "game/stage/AutoRotate.h"
#include "game/stage/BGChangerOnGate.h"
#include "game/stage/DestroyFromTime.h"
#include "game/stage/Door.h"
#include "game/stage/HitPole.h"
#include "game/stage/RandomRotate.h"
#include "game/stage/Rock.h"
#include "game/stage/Rotator.h"
#include "game/stage/SceneNo.h"
#include "game/stage/SinMove.h"
#include "game/stage/StageBlockSetting.h"
#include "game/stage/StageOrderSetting.h"
#include "game/stage/StageRandomSetting.h"
#include "game/stage/TrapKnife.h"
#include "game/stage/TriggerObject.h"

namespace {

using stage_test::ScopedRandomBuild;
using stage_test::StageWorld;

// Seam points closer than this are dropped by the waypoint path (squared distance 0.001).
constexpr float kSeamDistance = 0.0316228f;
constexpr float kHalfWidth = 5.0f;
// A narrowing leaves at least this much either side of the centre line.
constexpr float kMinHalfWidth = 2.5f;
// How far towards an edge line the edge runs go (the capsule stays on the ground).
constexpr float kEdgeRun = 0.9f;

// Searching backwards from position 0 can only match at the very start, so this is a prefix test.
// Order entries that match are treated as scenes, the others as IDs of block-built courses.
bool IsStageScene(const std::string& entry) {
    return entry.rfind("Stage", 0) == 0;
}

// Collects the names in a set because courses and the random lists may share blocks; each template
// is then built once, in sorted order. Missing settings give an empty list, which the caller's
// minimum size turns into a failure.
std::vector<std::string> AllBlockTemplates() {
    std::set<std::string> names;
    const StageBlockSetting* blocks = StageBlockSetting::Instance();
    const StageRandomSetting* random = StageRandomSetting::Instance();
    if (!blocks || !random) return {};
    names.insert(blocks->DummyGrid.name);
    names.insert(blocks->GoalGrid.name);
    for (const StageSetting& course : blocks->SettingList)
        for (const sw::TemplateRef& b : course.BlockList) names.insert(b.name);
    for (const auto* list :
         {&random->StraightBlockList, &random->LeftBlockList, &random->RightBlockList})
        for (const sw::TemplateRef& b : *list) names.insert(b.name);
    return {names.begin(), names.end()};
}

TEST(StageContentTest, SettingsHaveEveryKindOfBlock) {
    const StageRandomSetting* random = StageRandomSetting::Instance();
    const StageBlockSetting* blocks = StageBlockSetting::Instance();
    ASSERT_NE(random, nullptr);
    ASSERT_NE(blocks, nullptr);
    EXPECT_GE(random->StraightBlockList.size(), 2u);
    EXPECT_GE(random->LeftBlockList.size(), 2u);
    EXPECT_GE(random->RightBlockList.size(), 2u);
    EXPECT_GT(random->MaxBlockNum, 0);
    EXPECT_FALSE(random->FoodList.empty());
    ASSERT_FALSE(blocks->SettingList.empty());
    for (const StageSetting& course : blocks->SettingList) {
        // An id that is loaded as a scene must be one: a block-built scene of its own.
        if (IsStageScene(course.ID)) {
            EXPECT_TRUE(std::filesystem::exists(sw::Content::AssetRoot() / "scenes" /
                                                (course.ID + ".json")))
                << course.ID << " would be loaded as a scene";
        }
        EXPECT_FALSE(course.BlockList.empty()) << course.ID;
        EXPECT_FALSE(course.FoodList.empty()) << course.ID;
    }
}

TEST(StageContentTest, BlockTemplatesMeetThePathInvariants) {
    sw::Engine engine;
    const std::vector<std::string> templates = AllBlockTemplates();
    ASSERT_GE(templates.size(), 8u);
    for (const std::string& name : templates) {
        std::string error;
        std::unique_ptr<sw::GameObject> block = sw::Content::BuildTemplate(name, error);
        ASSERT_NE(block, nullptr) << error;
        const StageGrid* grid = block->GetComponentInChildren<StageGrid>(true);
        ASSERT_NE(grid, nullptr) << name;
        ASSERT_NE(grid->NextTransform.Get(), nullptr) << name;
        EXPECT_NE(grid->FoodRoot.Get(), nullptr) << name;
        EXPECT_NE(grid->TrapRoot.Get(), nullptr) << name;
        const auto& c = grid->WayPoints;
        ASSERT_GE(c.size(), 2u) << name;
        ASSERT_EQ(grid->WayPointsL.size(), c.size()) << name;
        ASSERT_EQ(grid->WayPointsR.size(), c.size()) << name;
        // A block starts at its origin and ends on its exit anchor, where the next one starts.
        EXPECT_LT(glm::length(c.front()), 1e-4f) << name;
        EXPECT_LT(glm::length(c.back() - grid->NextTransform->localPosition()), 1e-4f) << name;
        for (size_t i = 0; i < c.size(); ++i) {
            // The runner's offset of -5 / +5 is the edge line: as far out on either side, the
            // full half width where blocks meet, narrower only inside a block.
            const float l = glm::length(grid->WayPointsL[i] - c[i]);
            EXPECT_NEAR(glm::length(grid->WayPointsR[i] - c[i]), l, 1e-3f) << name << i;
            if (i == 0 || i + 1 == c.size()) {
                EXPECT_NEAR(l, kHalfWidth, 1e-3f) << name << i;
            } else {
                EXPECT_TRUE(l >= kMinHalfWidth && l <= kHalfWidth + 1e-3f) << name << i;
            }
            if (i == 0) continue;
            for (const auto* list : {&c, &grid->WayPointsL, &grid->WayPointsR})
                EXPECT_GT(glm::length((*list)[i] - (*list)[i - 1]), kSeamDistance) << name << i;
            // Left is left of the heading.
            const glm::vec3 heading = c[i] - c[i - 1];
            const glm::vec3 left = grid->WayPointsL[i] - c[i];
            EXPECT_LT(glm::cross(heading, left).y, 0.0f) << name << i;
        }
    }
}

TEST(StageContentTest, TheGoalBlockHasItsMouthFaceAndCameras) {
    sw::Engine engine;
    const StageBlockSetting* blocks = StageBlockSetting::Instance();
    ASSERT_NE(blocks, nullptr);
    std::string error;
    std::unique_ptr<sw::GameObject> goal = sw::Content::BuildTemplate(blocks->GoalGrid.name, error);
    ASSERT_NE(goal, nullptr) << error;
    const GoalGrid* g = goal->GetComponentInChildren<GoalGrid>(true);
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->MouthRoot.Get(), nullptr);
    ASSERT_NE(g->ResultFace.Get(), nullptr);
    // The mouth tilts with the face.
    EXPECT_EQ(g->MouthRoot->parent(), g->ResultFace->transform());
    ASSERT_NE(g->VCamera_Goal.Get(), nullptr);
    ASSERT_NE(g->VCamera_Result.Get(), nullptr);
    // Both cameras have to be authored inactive.
    EXPECT_FALSE(g->VCamera_Goal->gameObject()->activeSelf());
    EXPECT_FALSE(g->VCamera_Result->gameObject()->activeSelf());
    // One tagged object anywhere in the block is enough, so the results are joined with |=.
    bool hasGoalTag = false;
    for (const sw::Transform* t : goal->GetComponentsInChildren<sw::Transform>(true))
        hasGoalTag |= t->gameObject()->CompareTag("Goal");
    EXPECT_TRUE(hasGoalTag);
}

TEST(StageContentTest, TheBuildListHoldsEveryCourseSceneInBuildOrder) {
    std::vector<std::string> buildList;
    std::string error;
    ASSERT_TRUE(sw::Content::ReadBuildList(buildList, error)) << error;
    ASSERT_FALSE(buildList.empty());
    EXPECT_EQ(buildList.front(), "Loading");
    // Starting at -1 with a strict comparison rejects negative indexes and duplicates as well as
    // wrong order: indexes 0, 1, 1 fail at the third name.
    int previous = -1;
    for (const std::string& name : buildList) {
        const int index = SceneNo::IndexOf(name);
        EXPECT_GT(index, previous) << name << " is out of the build order";
        previous = index;
    }
    const StageOrderSetting* orders = StageOrderSetting::Instance();
    ASSERT_NE(orders, nullptr);
    const StageBlockSetting* blocks = StageBlockSetting::Instance();
    ASSERT_NE(blocks, nullptr);
    for (const StageOrder& bank : orders->OrderList) {
        // A copy, so that adding the blank scene does not change the settings asset.
        std::vector<std::string> needed = bank.Order;
        needed.push_back(StageSceneManager::DEFAULT_BLANK_SCENE_NAME);
        for (const std::string& entry : needed) {
            // An entry that is no scene has to be the ID of a block-built course and needs neither
            // a build list entry nor a scene file.
            if (!IsStageScene(entry)) {
                EXPECT_NE(blocks->GetStageSetting(entry), nullptr) << entry;
                continue;
            }
            EXPECT_NE(std::find(buildList.begin(), buildList.end(), entry), buildList.end())
                << entry;
            EXPECT_TRUE(
                std::filesystem::exists(sw::Content::AssetRoot() / "scenes" / (entry + ".json")))
                << entry;
        }
    }
}

// The course path as the waypoint follower joins it: each list drops a point closer than
// kSeamDistance to its last one.
struct JoinedPath {
    // Parallel lists: At reads the same index in all three, so they must have equal lengths.
    // RunCourse asserts this before it uses the path.
    std::vector<glm::vec3> centre, left, right;

    static void Append(std::vector<glm::vec3>& list, const std::vector<glm::vec3>& points) {
        // The comparison is with the last point kept, not the last one read. A block ending at (0,
        // 0, 10) followed by one starting there gives a squared distance of 0, so the seam point
        // is stored once.
        for (const glm::vec3& p : points)
            if (list.empty() || glm::dot(p - list.back(), p - list.back()) >= 0.001f)
                list.push_back(p);
    }

    explicit JoinedPath(StageData& stage) {
        for (StageGrid* grid : stage.GetGridList()) {
            Append(centre, grid->GetWayPointList());
            Append(left, grid->GetWayPointListL());
            Append(right, grid->GetWayPointListR());
        }
    }

    // The point `distance` along the centre line (clamped to its end), moved sideways the way
    // the runner's offset does: the fraction `side` of the way to the left (< 0) or right
    // (> 0) edge point at the same place of the segment.
    glm::vec3 At(float distance, float side = 0.0f) const {
        // Uses up the distance segment by segment. With segments of 10 and 20, a distance of 14
        // leaves 4 for the second one, so t = 0.2.
        for (size_t i = 0; i + 1 < centre.size(); ++i) {
            const float length = glm::length(centre[i + 1] - centre[i]);
            if (distance > length) {
                distance -= length;
                continue;
            }
            // The length cannot be zero, because Append keeps neighbouring points apart.
            const float t = distance / length;
            const glm::vec3 c = centre[i] + (centre[i + 1] - centre[i]) * t;
            // At side 0 this picks the right edge, but the factor of 0 below still returns the
            // centre point. A side of -0.9 goes nine tenths of the way to the left edge, 4.5 units
            // on a course with a half width of 5.
            const auto& edge = side < 0.0f ? left : right;
            const glm::vec3 e = edge[i] + (edge[i + 1] - edge[i]) * t;
            return c + (e - c) * std::abs(side);
        }
        // Reached once the distance is longer than the whole path. The sideways offset is not
        // applied here, and the list must not be empty.
        return centre.back();
    }

    // Length along the centre line up to the waypoint nearest to the point. It snaps to waypoints:
    // with waypoints at 0, 10 and 20 on a straight line, a point at 13 gives 10. On a tie the
    // earlier waypoint wins.
    float LengthTo(const glm::vec3& point) const {
        float total = 0.0f, best = 0.0f, bestDistance = 1e30f;
        for (size_t i = 0; i < centre.size(); ++i) {
            if (i > 0) total += glm::length(centre[i] - centre[i - 1]);
            if (const float d = glm::length(centre[i] - point); d < bestDistance) {
                bestDistance = d;
                best = total;
            }
        }
        return best;
    }
};

// The food templates in FoodType order, as the game scene's controller lists them.
const char* const kFoodTemplates[] = {
    "Food/Tomato",         "Food/Sushi",      "Food/Chicken", "Food/Lettuce",
    "Food/Steak",          "Food/Egg",        "Food/Garbage", "Food/Cheese",
    "Food/HotPepper",      "Food/Bacon",      "Food/Socks",   "Food/Meat",
    "Food/Kraken",         "Food/BananaPeel", "Food/Poop",    "Food/HotPepperYellow",
    "Food/HotPepperGreen", "Food/Avocado"};

class StageCourseContentTest : public StageWorld {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.scenes().LoadBuildList());
        // Only its food creation is used here: kept disabled so its start routine stays off.
        auto* game = sw::GameObject::Create("GameManager")->AddComponent<GameManager>();
        game->SetEnabled(false);
        for (const char* name : kFoodTemplates) game->FoodPrefabList.push_back({name});
    }

    static size_t FoodCount(const StageData& stage) {
        return stage.FoodRoot->gameObject()->GetComponentsInChildren<Food>(true).size();
    }

    // Runs a character controller along the centre line from the start to the goal: the
    // ground must carry it all the way.
    void RunCourse(StageData& stage, const std::string& what) {
        // Three separate runs: on the centre line and nine tenths of the way to each edge, so a
        // gap at the side of a block is found too.
        for (const float side : {0.0f, -kEdgeRun, kEdgeRun}) RunCourse(stage, what, side);
    }

    void RunCourse(StageData& stage, const std::string& what, float side) {
        JoinedPath path(stage);
        ASSERT_GE(path.centre.size(), 2u) << what;
        ASSERT_EQ(path.left.size(), path.centre.size()) << what;
        ASSERT_EQ(path.right.size(), path.centre.size()) << what;
        ASSERT_NE(stage.GoalGrid.Get(), nullptr) << what;
        const float goal = path.LengthTo(stage.GoalGrid->transform()->position()) + 12.0f;

        sw::GameObject* runner = sw::GameObject::Create("Runner");
        auto* controller = runner->AddComponent<sw::CharacterController>();
        const float start = 22.0f;  // past the run-up behind the start line
        runner->transform()->SetPosition(path.At(start, side) + glm::vec3(0, 1.2f, 0));
        constexpr float kSpeed = 15.0f;
        constexpr float kDown = 0.3f;
        // A jump pad throws the runner this far along the path (a gap may follow it).
        constexpr float kJumpSpan = 7.0f;
        std::vector<float> jumps;
        for (const sw::Transform* root : {stage.GridRoot.Get(), stage.TrapRoot.Get()})
            for (const sw::Collider* c :
                 root->gameObject()->GetComponentsInChildren<sw::Collider>(true))
                if (c->gameObject()->CompareTag("Jump"))
                    jumps.push_back(path.LengthTo(c->transform()->position()));
        float worstDrop = 0.0f;
        for (float s = start; s < goal; s += kSpeed * stage_test::kDt) {
            const glm::vec3 target = path.At(s, side);
            if (std::any_of(jumps.begin(), jumps.end(),
                            [&](float at) { return s >= at && s <= at + kJumpSpan; })) {
                runner->transform()->SetPosition(target + glm::vec3(0, 1.2f, 0));
                Step();
                continue;
            }
            const glm::vec3 pos = runner->transform()->position();
            controller->Move({target.x - pos.x, -kDown, target.z - pos.z});
            Step();
            const float feet = runner->transform()->position().y - controller->height() / 2.0f;
            worstDrop = std::max(worstDrop, target.y - feet);
        }
        EXPECT_LT(worstDrop, 0.5f) << what << " lets the runner fall at side " << side;
        sw::DestroyImmediate(runner);
    }
};

TEST_F(StageCourseContentTest, EveryCourseOfTheBankLoadsAndCanBeRun) {
    const StageOrder& bank = StageOrderSetting::GetCurrentStageOrder();
    ASSERT_GE(bank.Order.size(), 5u);
    std::vector<std::string> expected;
    for (const std::string& entry : bank.Order)
        if (IsStageScene(entry)) expected.push_back(entry);
    EXPECT_GE(expected.size(), 4u);
    EXPECT_LT(expected.size(), bank.Order.size()) << "the bank names no block-built course";
    expected.push_back("Stage_Blank");

    StageSceneManager* manager = CreateManager();
    manager->LoadAllStage();
    std::vector<size_t> recordsSeen;
    for (int i = 0; i < 600 && !manager->IsDone(); ++i) {
        recordsSeen.push_back(manager->StageSceneList.size());
        Step();
    }
    ASSERT_TRUE(manager->IsDone());
    // One scene after the other: the record list grew one by one.
    EXPECT_TRUE(std::is_sorted(recordsSeen.begin(), recordsSeen.end()));
    EXPECT_EQ(recordsSeen.front(), 1u);
    std::vector<std::string> names;
    for (const auto& info : manager->StageSceneList) {
        names.push_back(info.SceneName);
        ASSERT_NE(StageSceneManager::ResolveScene(info), nullptr) << info.SceneName;
        ASSERT_NE(info.StageData.Get(), nullptr) << info.SceneName;
        EXPECT_FALSE(info.StageData->gameObject()->activeSelf()) << info.SceneName;
        // Block-built: the blank scene and the scenes of named block courses.
        EXPECT_EQ(info.StageData->IsBlockBuild,
                  info.SceneName == "Stage_Blank" ||
                      StageBlockSetting::Instance()->GetStageSetting(info.SceneName) != nullptr)
            << info.SceneName;
    }
    EXPECT_EQ(names, expected);

    ScopedRandomBuild randomBuild(true);
    Data::SetSeed("7");
    const int levels = static_cast<int>(bank.Order.size());
    for (int level = 1; level <= levels + 2; ++level) {
        Data::SetCurrentLevel(level);
        manager->ChangeScene(level);
        StageData* stage = manager->GetCurrentStageData();
        ASSERT_NE(stage, nullptr) << level;
        EXPECT_TRUE(stage->gameObject()->activeInHierarchy());
        const std::string what =
            "level " + std::to_string(level) + " (" +
            (level <= levels ? bank.Order[static_cast<size_t>(level - 1)] : std::string("random")) +
            ")";
        EXPECT_GE(FoodCount(*stage), 8u) << what;
        // The level reset walks the food and trap roots only: nothing to reset below the blocks.
        EXPECT_TRUE(
            stage->GridRoot->gameObject()->GetComponentsInChildren<IBaseGameObject>(true).empty())
            << what;
        if (level <= levels) {
            EXPECT_GT(stage->TrapRoot->gameObject()
                          ->GetComponentsInChildren<IBaseGameObject>(true)
                          .size(),
                      0u)
                << what;
        }
        RunCourse(*stage, what);
        // No obstacle reaches the food standing on the course (knocked-off food hides); gate
        // food waits hidden for its gate.
        for (const Food* food : stage->FoodRoot->gameObject()->GetComponentsInChildren<Food>(true))
            if (!food->InitialHide) {
                EXPECT_TRUE(food->gameObject()->activeSelf())
                    << what << " " << food->gameObject()->name();
            }
    }
}

// Goes far beyond the bank with a second seed: four levels, each run along the centre and both
// edges. Only the ground and the amount of food are checked here, not the lanes beside blades.
TEST_F(StageCourseContentTest, RandomCoursesOfManyLevelsCanBeRun) {
    StageSceneManager* manager = CreateManager();
    manager->LoadAllStage();
    ASSERT_TRUE(WaitDone(*manager));
    Data::SetSeed("311");
    for (int level = 100; level < 104; ++level) {
        Data::SetCurrentLevel(level);
        manager->ChangeScene("");
        StageData& stage = *manager->GetCurrentStageData();
        EXPECT_GE(FoodCount(stage), 6u) << level;
        RunCourse(stage, "random level " + std::to_string(level));
    }
}

}  // namespace

namespace {

// True if at least one T sits on an object that has no Food component of its own. The extra
// template keyword is required because the type of c depends on T.
template <class T>
bool HasOnCourse(const sw::GameObject& root) {
    // Food spins on its own; a spinning prop must be more than that.
    for (const T* c : root.GetComponentsInChildren<T>(true))
        if (!c->gameObject()->template GetComponent<Food>()) return true;
    return false;
}

// Looks at objects with a collider only, so a tag on a bare object does not count.
bool HasTag(const sw::GameObject& root, const char* tag) {
    for (const sw::Collider* c : root.GetComponentsInChildren<sw::Collider>(true))
        if (c->gameObject()->CompareTag(tag)) return true;
    return false;
}

// Over the first five levels of the bank a player meets every kind of obstacle and prop, and
// every gate pair hides its food until its own gate is passed and tells the background.
TEST_F(StageCourseContentTest, TheFirstLevelsShowEveryKindOfObstacleAndProp) {
    StageSceneManager* manager = CreateManager();
    manager->LoadAllStage();
    ASSERT_TRUE(WaitDone(*manager));
    // A named local, so that it lives until the end of the test; a temporary would be gone before
    // the first level is built.
    ScopedRandomBuild randomBuild(true);
    Data::SetSeed("7");
    using Probe = bool (*)(const sw::GameObject&);
    // One row for each thing to look for. The probes are plain function pointers, which template
    // instances and lambdas without captures both convert to. The seen flag adds up over the
    // levels, so the array cannot be const.
    struct Kind {
        const char* what;
        Probe probe;
        bool seen;
    };
    Kind kinds[] = {
        {"Rock", HasOnCourse<Rock>, false},
        {"HitPole", HasOnCourse<HitPole>, false},
        {"Door", HasOnCourse<Door>, false},
        {"TrapKnife", HasOnCourse<TrapKnife>, false},
        {"TriggerObject", HasOnCourse<TriggerObject>, false},
        {"SinMove", HasOnCourse<SinMove>, false},
        {"Rotator", HasOnCourse<Rotator>, false},
        {"AutoRotate", HasOnCourse<AutoRotate>, false},
        {"RandomRotate", HasOnCourse<RandomRotate>, false},
        {"DestroyFromTime", HasOnCourse<DestroyFromTime>, false},
        {"gate pair", HasOnCourse<FoodCreate>, false},
        {"jump pad", [](const sw::GameObject& r) { return HasTag(r, "Jump"); }, false},
        {"Hide trigger", [](const sw::GameObject& r) { return HasTag(r, "Hide"); }, false},
    };
    for (int level = 1; level <= 5; ++level) {
        Data::SetCurrentLevel(level);
        manager->ChangeScene(level);
        StageData* stage = manager->GetCurrentStageData();
        ASSERT_NE(stage, nullptr) << level;
        // Once a kind has been seen its probe is not called again.
        for (Kind& kind : kinds) kind.seen = kind.seen || kind.probe(*stage->gameObject());
        for (const FoodCreate* gates :
             stage->TrapRoot->gameObject()->GetComponentsInChildren<FoodCreate>(true)) {
            const std::string what =
                "level " + std::to_string(level) + " " + gates->gameObject()->name();
            // Both lists must hold something, or the loop over hidden food below would pass
            // without checking any.
            EXPECT_FALSE(gates->GoodFoodList().empty()) << what;
            EXPECT_FALSE(gates->BadFoodList().empty()) << what;
            for (const auto* list : {&gates->GoodFoodList(), &gates->BadFoodList()})
                for (const sw::Ref<Food>& food : *list) {
                    EXPECT_TRUE(food->InitialHide) << what;
                    EXPECT_FALSE(food->gameObject()->activeSelf()) << what;
                }
            for (const auto* events : {&gates->EventOnPassGoodGate, &gates->EventOnPassBadGate,
                                       &gates->EventOnInitGate}) {
                // Exactly one listener per event; this also makes the call to front below valid.
                ASSERT_EQ(events->size(), 1u) << what;
                const sw::GameObject* target = events->front().Target.Get();
                // The target has to lie below this level's own stage. Several courses are loaded
                // at the same time, so a gate could otherwise be bound to the background of
                // another one.
                EXPECT_TRUE(target && target->GetComponent<BGChangerOnGate>() &&
                            target->transform()->IsChildOf(stage->transform()))
                    << what << " is not bound to its course's background";
            }
        }
    }
    // Judged after the last level, because a kind needs to appear on only one of the five.
    for (const Kind& kind : kinds) EXPECT_TRUE(kind.seen) << kind.what << " is on none of them";
}

}  // namespace
