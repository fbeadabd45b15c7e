/*
 * Boots the game flow in a test world and checks that a course's food layout holds from one show
 * to the next: authored places come back after a run, replaced food keeps its place and parent,
 * and repeated shows pile nothing up. The tests read the course in two ways, by walking the
 * hierarchy and through the GameManager's layout snapshot, whose references must point at live
 * items. Stage order and food preferences are set before Boot, because booting already prepares
 * the first course. Destruction completes with a frame, so steps come before the counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "FlowTestWorld.h"
#include "app/headless/AutoPilot.h"
#include "data/Data.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "game/runner/Food.h"
#include "game/runner/FoodCreate.h"
#include "game/runner/Player.h"
#include "game/stage/StageData.h"

namespace {

// A course whose food stands on a turned block: two poop items, socks that start hidden,
// the three other bad kinds and a tomato, each turned so that a replacement's rotation shows.
const char* const kTestCourse = R"({"objects":[{"name":"Stage",
  "components":[{"type":"StageData","StageID":1,"GridRoot":"Stage/GridRoot","FoodRoot":"Stage/FoodRoot",
                 "TrapRoot":"Stage/TrapRoot","GoalGrid":"Stage/GridRoot/Goal"}],
  "children":[
    {"name":"GridRoot","children":[
      {"template":"Stage/Block/Dummy","name":"Block00","position":[0,0,-20]},
      {"template":"Stage/Block/Dummy","name":"Block01","position":[0,0,0]},
      {"template":"Stage/Block/Straight_A","name":"Block02","position":[0,0,20]},
      {"template":"Stage/Block/Dummy","name":"Block03","position":[0,0,40]},
      {"template":"Stage/Block/Goal","name":"Goal","position":[0,0,60]}]},
    {"name":"FoodRoot","children":[
      {"name":"Block","position":[1,0,25],"rotation":[0,30,0],"children":[
        {"name":"PoopA","tag":"Food","position":[-2,0,0],"rotation":[0,45,0],
         "components":[{"type":"Food","Type":"POOP"},{"type":"SphereCollider","isTrigger":true,"radius":0.5}]},
        {"name":"Socks","tag":"Food","position":[0,0,3],"rotation":[10,0,0],
         "components":[{"type":"Food","Type":"SOCKS","InitialHide":true},{"type":"SphereCollider","isTrigger":true,"radius":0.5}]},
        {"name":"PoopB","tag":"Food","position":[2,0,6],"rotation":[0,90,0],
         "components":[{"type":"Food","Type":"POOP"},{"type":"SphereCollider","isTrigger":true,"radius":0.5}]},
        {"name":"Garbage","tag":"Food","position":[-2,0,9],"rotation":[0,20,0],
         "components":[{"type":"Food","Type":"GARBAGE"},{"type":"SphereCollider","isTrigger":true,"radius":0.5}]},
        {"name":"Kraken","tag":"Food","position":[0,0,12],"rotation":[0,20,0],
         "components":[{"type":"Food","Type":"KRAKEN"},{"type":"SphereCollider","isTrigger":true,"radius":0.5}]},
        {"name":"Banana","tag":"Food","position":[2,0,15],"rotation":[0,20,0],
         "components":[{"type":"Food","Type":"BANANA_PEEL"},{"type":"SphereCollider","isTrigger":true,"radius":0.5}]},
        {"name":"Tomato","tag":"Food","position":[0,0,18],"rotation":[0,60,0],
         "components":[{"type":"Food","Type":"TOMATO"},{"type":"SphereCollider","isTrigger":true,"radius":0.5}]}]}]},
    {"name":"TrapRoot"}]}]})";

// Serves both overloads below, as a distance for positions and as a margin on the dot product for
// rotations.
constexpr float kEps = 1e-4f;

bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(a - b) < kEps;
}
// A quaternion and its negative are the same rotation, hence the absolute value. The dot product
// is the cosine of half the angle between the two, so 0.9999 lets through about 1.6 degrees, while
// a turn of 1 radian gives about 0.88 and fails.
bool Near(const glm::quat& a, const glm::quat& b) {
    return std::abs(glm::dot(a, b)) > 1.0f - kEps;
}

class StageLayoutTest : public FlowTestWorld {
protected:
    // A copy of the values, so that a layout taken before a run can still be compared after the
    // items have moved. The parent is a plain pointer and is only good while its object lives.
    struct Placement {
        std::string name;
        FoodType type;
        glm::vec3 position;
        glm::quat rotation;
        glm::quat localRotation;
        const sw::Transform* parent;
        bool initialHide;
        bool active;
    };

    // Every food item of the shown course, in hierarchy order.
    static std::vector<Placement> CourseFood() {
        std::vector<Placement> out;
        const StageData* stage = Stages()->GetCurrentStageData();
        // The argument true includes inactive items. Without it, food that starts hidden would be
        // missing and the indices used by the tests would shift.
        for (const Food* f :
             stage->FoodRoot.Get()->gameObject()->GetComponentsInChildren<Food>(true)) {
            const sw::Transform* t = f->transform();
            // Position and rotation are in world space, localRotation is relative to the parent.
            // The braces fill Placement by position, so the order here must follow the order of
            // its fields.
            out.push_back({f->gameObject()->name(), f->Type, t->position(), t->rotation(),
                           t->localRotation(), t->parent(), f->InitialHide,
                           f->gameObject()->activeSelf()});
        }
        return out;
    }

    // Starts a run the way a player does, through the HUD button, and gives the game one frame to
    // take it up.
    void PressPlay() {
        Hud()->PlayButton.Get()->GetComponent<sw::Button>()->Press();
        Step();
    }
};

TEST_F(StageLayoutTest, EveryRunOfACourseStartsFromItsAuthoredLayout) {
    ASSERT_TRUE(Boot());
    // Kept to prove later that the continue button showed the same course again and not the next
    // one.
    const std::string course = Stages()->GetCurrentStageSceneInfo().SceneName;
    const GameManager::StageLayout* layout = Game()->GetStageLayout(course);
    ASSERT_NE(layout, nullptr);
    ASSERT_FALSE(layout->m_FoodInfoList.empty());
    const std::vector<Placement> authored = CourseFood();
    // The hierarchy and the snapshot are two separate views of the food and must agree before the
    // run disturbs anything.
    ASSERT_EQ(authored.size(), layout->m_FoodInfoList.size());

    // First run: the autopilot stacks what it can; one item is knocked off the stack as a
    // physical copy and one is shoved aside on the course.
    PressPlay();
    AutoPilot pilot;
    // Runs for 60 * 6 = 360 frames at most, and stops sooner if the runner no longer moves, so a
    // stuck run cannot hang the test.
    for (int i = 0; i < 60 * 6 && Runner()->IsMove(); ++i) {
        // The pilot acts before the frame is stepped, so its steering counts in that same frame.
        pilot.Step(*Runner(), Stages()->GetCurrentStageData());
        Step();
    }
    // Two items are needed: the front one is knocked off below and the stack still holds another
    // when the run ends.
    ASSERT_GE(Runner()->GetFoodList().size(), 2u) << "the first run stacked food";
    Runner()->GetFoodList().front().Get()->Drop(true, true);
    for (const GameManager::FoodInfo& info : layout->m_FoodInfoList) {
        Food* f = info.Object.Get();
        // Picks an item still lying on the course: active and with no Parent, which links stacked
        // food. The reference is tested first because it may be empty.
        if (f && !f->Parent() && f->gameObject()->activeSelf()) {
            // Place and rotation are both changed, far beyond the tolerance of Near, so a reset
            // that restored only one of them would fail.
            f->transform()->SetPosition(f->transform()->position() + glm::vec3(3.0f, 1.0f, 0.0f));
            f->transform()->SetRotation(glm::angleAxis(1.0f, glm::vec3(0, 0, 1)));
            break;
        }
    }
    // Ten frames let the knocked-off copy move about before the run ends.
    Step(10);
    Runner()->Dead(Player::DeadType::Fall);
    Hud()->ContinueButton.Get()->GetComponent<sw::Button>()->Press();
    Step();

    // Second run of the same course.
    ASSERT_EQ(Stages()->GetCurrentStageSceneInfo().SceneName, course);
    const std::vector<Placement> again = CourseFood();
    // The loop below indexes both lists with one counter, so they must be equally long. Matching
    // by index also requires the hierarchy order to survive the run.
    ASSERT_EQ(again.size(), authored.size());
    for (size_t i = 0; i < again.size(); ++i) {
        SCOPED_TRACE(again[i].name);
        EXPECT_TRUE(Near(again[i].position, authored[i].position));
        EXPECT_TRUE(Near(again[i].rotation, authored[i].rotation));
        // Compared with the authored InitialHide and not with the earlier active state: an item
        // picked up in the first run must be visible again, and one that starts hidden must be
        // hidden again.
        EXPECT_EQ(again[i].active, !authored[i].initialHide);
    }
    EXPECT_TRUE(Runner()->GetFoodList().empty());
    for (const GameManager::FoodInfo& info : layout->m_FoodInfoList) {
        // The snapshot's references must still lead to existing items after the reset, or the next
        // check would read through null.
        ASSERT_NE(info.Object.Get(), nullptr);
        EXPECT_EQ(info.Object.Get()->Parent(), nullptr) << "no item is still linked into a stack";
    }
}

TEST_F(StageLayoutTest, ReplacementKeepsParentsPlacesAndInitialHide) {
    struct Case {
        bool enablePoop;
        bool enableBadFood;
        std::map<FoodType, int> expected;
    };
    // EnablePoop governs the poop and the socks, EnableBadFood the garbage, the kraken and the
    // banana peel. With both off, 2 + 1 items become cheese and 3 become lettuce, while the tomato
    // is kept in each case, so every row adds up to 7.
    const Case cases[] = {
        {false,
         true,
         {{FoodType::CHEESE, 3},
          {FoodType::GARBAGE, 1},
          {FoodType::KRAKEN, 1},
          {FoodType::BANANA_PEEL, 1},
          {FoodType::TOMATO, 1}}},
        {true,
         false,
         {{FoodType::POOP, 2},
          {FoodType::SOCKS, 1},
          {FoodType::LETTUCE, 3},
          {FoodType::TOMATO, 1}}},
        {false, false, {{FoodType::CHEESE, 3}, {FoodType::LETTUCE, 3}, {FoodType::TOMATO, 1}}},
    };
    AddScene("Stage_Test", kTestCourse);
    UseStageOrder({"Stage_Test"});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.enablePoop) + std::to_string(c.enableBadFood));
        sw::Prefs::SetInt("EnablePoop", c.enablePoop ? 1 : 0);
        sw::Prefs::SetInt("EnableBadFood", c.enableBadFood ? 1 : 0);
        sw::Prefs::SetInt("ReplacePoopFood", static_cast<int>(FoodType::CHEESE));
        sw::Prefs::SetInt("ReplaceBadFood", static_cast<int>(FoodType::LETTUCE));
        // A new engine for each case, so that Boot acts as a fresh launch that reads the
        // preferences just written. It ends with the loop body.
        sw::Engine launch;
        ASSERT_TRUE(Boot());
        const std::vector<Placement> food = CourseFood();
        std::map<FoodType, int> counts;
        for (const Placement& p : food) ++counts[p.type];
        // The maps must match exactly, so one leftover item of a replaced kind fails the case.
        EXPECT_EQ(counts, c.expected);

        const sw::Transform* block = food.front().parent;
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->gameObject()->name(), "Block");
        // Hierarchy order is kept: item k stands where the k-th authored item stood.
        const glm::vec3 authoredLocal[] = {{-2, 0, 0}, {0, 0, 3},  {2, 0, 6}, {-2, 0, 9},
                                           {0, 0, 12}, {2, 0, 15}, {0, 0, 18}};
        // Guards the index into authoredLocal, which has seven entries.
        ASSERT_EQ(food.size(), 7u);
        for (size_t i = 0; i < food.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(food[i].parent, block);
            // The block stands away from the origin and is turned by 30 degrees, so an item placed
            // without regard to its parent would miss this point.
            EXPECT_TRUE(Near(food[i].position, block->TransformPoint(authoredLocal[i])));
            // Items 0 to 2 are poop, socks and poop, items 3 to 5 the other bad kinds, and item 6
            // is the tomato, which neither switch touches.
            const bool replaced =
                (!c.enablePoop && (i <= 2)) || (!c.enableBadFood && i >= 3 && i <= 5);
            if (replaced) {
                // glm takes w first, so this is the identity. Each authored item has a turn of its
                // own, so an unturned one shows that a replacement stands there.
                EXPECT_TRUE(Near(food[i].localRotation, glm::quat(1, 0, 0, 0)));
            }
            // The socks (index 1) start hidden, replaced or not.
            EXPECT_EQ(food[i].initialHide, i == 1);
            EXPECT_EQ(food[i].active, i != 1);
        }
        // The snapshot was taken again: it refers to the items on the course now.
        const GameManager::StageLayout* layout = Game()->GetStageLayout("Stage_Test");
        ASSERT_NE(layout, nullptr);
        ASSERT_EQ(layout->m_FoodInfoList.size(), 7u);
        for (const GameManager::FoodInfo& info : layout->m_FoodInfoList)
            EXPECT_NE(info.Object.Get(), nullptr);

        // A replaced item moves with its block.
        sw::Transform* blockTransform =
            Stages()->GetCurrentStageData()->FoodRoot.Get()->Find("Block");
        ASSERT_NE(blockTransform, nullptr);
        const glm::vec3 before =
            layout->m_FoodInfoList.front().Object.Get()->transform()->position();
        // Moving only the block must carry the item by the same 2 units, which shows that it is
        // really parented and not just put in the right place.
        blockTransform->SetPosition(blockTransform->position() + glm::vec3(0, 0, 2));
        EXPECT_TRUE(Near(layout->m_FoodInfoList.front().Object.Get()->transform()->position(),
                         before + glm::vec3(0, 0, 2)));
    }
}

// Gate food belongs to the course's food root: the layout snapshot (the course's food list
// for the result) holds it, the food replacement reaches it, and the gate's list and icon
// follow the replacement.
TEST_F(StageLayoutTest, GateFoodIsInTheLayoutAndIsReplaced) {
    UseStageOrder({"Stage02"});
    sw::Prefs::SetInt("EnablePoop", 0);
    sw::Prefs::SetInt("EnableBadFood", 0);
    sw::Prefs::SetInt("ReplacePoopFood", static_cast<int>(FoodType::CHEESE));
    sw::Prefs::SetInt("ReplaceBadFood", static_cast<int>(FoodType::LETTUCE));
    ASSERT_TRUE(Boot());
    const StageData* stage = Stages()->GetCurrentStageData();
    // The gate hangs under the trap root while its food is looked for under the food root further
    // down. Inactive gates are included.
    const auto gates = stage->TrapRoot->gameObject()->GetComponentsInChildren<FoodCreate>(true);
    ASSERT_EQ(gates.size(), 1u);
    const FoodCreate& pair = *gates.front();
    const GameManager::StageLayout* layout = Game()->GetStageLayout("Stage02");
    ASSERT_NE(layout, nullptr);
    std::set<const Food*> snapshot;
    for (const GameManager::FoodInfo& info : layout->m_FoodInfoList)
        snapshot.insert(info.Object.Get());
    // A multiset because cheese is expected twice, which a plain set would fold into one.
    std::multiset<FoodType> bad;
    // The lists are walked by address so that the loop body can tell the bad one from the good
    // one.
    for (const auto* list : {&pair.GoodFoodList(), &pair.BadFoodList()}) {
        ASSERT_FALSE(list->empty());
        for (const sw::Ref<Food>& food : *list) {
            ASSERT_NE(food.Get(), nullptr);
            EXPECT_TRUE(snapshot.contains(food.Get())) << food->gameObject()->name();
            EXPECT_TRUE(food->transform()->IsChildOf(stage->FoodRoot.Get()));
            EXPECT_TRUE(food->InitialHide);
            if (list == &pair.BadFoodList()) bad.insert(food->Type);
        }
    }
    // Garbage, socks and poop behind the bad gate, replaced.
    EXPECT_EQ(bad,
              (std::multiset<FoodType>{FoodType::LETTUCE, FoodType::CHEESE, FoodType::CHEESE}));
    ASSERT_NE(pair.BadFoodIcon.Get(), nullptr);
    // The icon's index is the numeric value of the food type, so it has to follow the first bad
    // item as it is after replacement. The good side shows a tomato, which no switch replaces.
    EXPECT_EQ(pair.BadFoodIcon->Index, static_cast<int32_t>(pair.BadFoodList().front()->Type));
    EXPECT_EQ(pair.GoodFoodIcon->Index, static_cast<int32_t>(FoodType::TOMATO));
}

}  // namespace

namespace {

// Showing a course again, hand-made or block-built, must leave behind nothing of its last
// show: no food, copies or colliders pile up from level to level.
TEST_F(FlowTestWorld, PreparingLevelsAgainCreatesNothingNew) {
    UseStageOrder({"Stage01", "Stage02"});
    ASSERT_TRUE(Boot());
    struct Counts {
        size_t objects;
        int colliders;
    };
    // Sets the level, prepares it and steps before counting. Counted any earlier, objects already
    // marked for destruction would still be included.
    auto prepare = [](int level) {
        Data::SetCurrentLevel(level);
        Game()->ReInitGame();
        // Destroyed objects go at the end of a frame.
        Step(2);
        return Counts{sw::Object::LiveCount(), sw::PhysicsWorld::Get().collidersInWorld()};
    };
    // Level 1 also closes the list, so every round starts with level 1 following itself, and each
    // position has the same predecessor in every measured round.
    const std::vector<int> levels = {1, 2, 3, 4, 1};
    // The first show of each course makes its paint copies once.
    for (int level : levels) prepare(level);
    std::vector<Counts> first;
    // The baseline, taken after the warm-up round so that copies made only once are already in it.
    for (int level : levels) first.push_back(prepare(level));
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < levels.size(); ++i) {
            // Compared by position and not by level, since level 1 stands in the list twice with
            // different predecessors. The counts must be equal, so one object left behind by a
            // show is enough to fail.
            const Counts now = prepare(levels[i]);
            EXPECT_EQ(now.objects, first[i].objects) << "level " << levels[i];
            EXPECT_EQ(now.colliders, first[i].colliders) << "level " << levels[i];
        }
}

}  // namespace
