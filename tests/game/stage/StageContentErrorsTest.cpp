// Settings that name courses or blocks that do not exist: a clear error when the asset is
// loaded, and a level that still plays (a random course in the blank scene).
#include <gtest/gtest.h>

#include <string>

#include "StageTestWorld.h"
#include "engine/core/Log.h"
#include "game/stage/StageBlockSetting.h"
#include "game/stage/StageOrderSetting.h"

namespace {

using stage_test::ScopedRandomBuild;
using stage_test::SyntheticStageWorld;

// Each test writes its settings before the first Instance() call, because the errors are logged
// when the asset loads.
class StageContentErrorsTest : public SyntheticStageWorld {
protected:
    // Shows the level's course and expects a playable one: a path to a goal.
    void ExpectPlayable(StageSceneManager& manager, int level, const std::string& what) {
        // The level is set before ChangeScene, as the game data and the manager must agree on
        // which level is played.
        Data::SetCurrentLevel(level);
        manager.ChangeScene(level);
        StageData* stage = manager.GetCurrentStageData();
        // A failed ASSERT leaves only this helper: it guards the dereferences below, and the
        // caller goes on with its next level.
        ASSERT_NE(stage, nullptr) << what;
        EXPECT_TRUE(stage->IsBlockBuild) << what << " is not played in the blank scene";
        // The lead-in blocks, the dummy and the goal make 4, so more than 4 means at least one
        // random block was placed.
        EXPECT_NE(stage->GoalGrid.Get(), nullptr) << what;
        // Two lead-in blocks, the random ones, the dummy and the goal.
        EXPECT_GT(stage->GetGridList().size(), 4u) << what;
    }
};

TEST_F(StageContentErrorsTest, ABankEntryThatNamesNoCourseIsReportedAndPlaysARandomCourse) {
    assets.Write("scenes/BuildList.json", R"(["Stage05","Stage02","Stage_Blank"])");
    // Stage04 has a scene file but is not in the build list, so the engine cannot load it.
    assets.Write("scenes/Stage04.json", stage_test::StageSceneJson(4, false, ""));
    // Only entries 1 to 4 of the first bank are unknown. Stage02 and both entries of the second
    // bank must pass without an error, which the exact count below checks.
    assets.Write("settings/StageOrderSetting.json",
                 R"({"OrderList":[{"Order":["Stage02","Stage99","Nope","Stage04",""]},
                                  {"Order":["Stage05","Course"]}]})");
    // Read before the orders are loaded, so that Stage04 can be told apart from the scenes the
    // engine can load.
    ASSERT_TRUE(engine.scenes().LoadBuildList());
    // Capturing has to begin before the first Instance(): the errors come once, at that load, and
    // a later capture would miss them.
    sw::LogCapture log;
    ASSERT_NE(StageOrderSetting::Instance(), nullptr);
    const char* expected[] = {
        "settings/StageOrderSetting.json: /OrderList/0/Order/1: unknown course \"Stage99\" "
        "(played as a random course)",
        "settings/StageOrderSetting.json: /OrderList/0/Order/2: unknown course \"Nope\" "
        "(played as a random course)",
        "settings/StageOrderSetting.json: /OrderList/0/Order/3: unknown course \"Stage04\" "
        "(played as a random course)",
        "settings/StageOrderSetting.json: /OrderList/0/Order/4: unknown course \"\" "
        "(played as a random course)",
    };
    for (const char* text : expected) EXPECT_TRUE(log.Contains(sw::LogLevel::Error, text)) << text;
    // The loop above finds each expected text; the count rules out errors beyond those four.
    EXPECT_EQ(log.Count(sw::LogLevel::Error), std::size(expected));
    // Once per load, not on every use.
    StageOrderSetting::Instance();
    EXPECT_EQ(log.Count(sw::LogLevel::Error), std::size(expected));

    StageSceneManager* manager = CreateManager();
    manager->LoadAllStage();
    ASSERT_TRUE(WaitDone(*manager)) << "the loader got stuck on a missing scene";
    ScopedRandomBuild randomBuild(true);
    // A set seed keeps the random courses the same from run to run.
    Data::SetSeed("5");
    // Level n plays entry n - 1 of the bank, so levels 2 to 5 cover the four unknown entries, from
    // "Stage99" at index 1 to the last at index 4.
    for (int level = 2; level <= 5; ++level)
        ExpectPlayable(*manager, level, "level " + std::to_string(level));
}

TEST_F(StageContentErrorsTest, ACourseNamingAMissingBlockIsLeftOutAndItsLevelPlaysARandomCourse) {
    // "Broken" has one good block and one missing block. The whole row is dropped, not just the
    // missing block, while "Good" stays usable.
    assets.Write("settings/StageBlockSetting.json",
                 R"({"SettingList":[
                       {"ID":"Good","FoodList":["TOMATO"],"BlockList":["B/S1","B/S2"]},
                       {"ID":"Broken","FoodList":["TOMATO"],"BlockList":["B/S1","B/Missing"]}],
                     "GoalGrid":"B/Goal","DummyGrid":"B/Dummy"})");
    assets.Write("settings/StageOrderSetting.json",
                 R"({"OrderList":[{"Order":["Good","Broken"]}]})");
    sw::LogCapture log;
    const StageBlockSetting* blocks = StageBlockSetting::Instance();
    ASSERT_NE(blocks, nullptr) << "one bad course cost the whole asset";
    // The path counts from 0: /SettingList/1/BlockList/1 is the second block of the second row,
    // "B/Missing".
    EXPECT_TRUE(
        log.ContainsSubstring(sw::LogLevel::Error,
                              "settings/StageBlockSetting.json: /SettingList/1/BlockList/1: "
                              "cannot load template \"B/Missing\": prefabs/B/Missing.json: file "
                              "not found"));
    EXPECT_TRUE(log.ContainsSubstring(sw::LogLevel::Error, "(the row is left out)"));
    ASSERT_NE(blocks->GetStageSetting("Good"), nullptr);
    EXPECT_EQ(blocks->GetStageSetting("Broken"), nullptr);
    // The orders are loaded after the blocks. "Broken" is written in the block settings, but its
    // row was left out, so the order entry counts as unknown: one bad block gives an error in both
    // assets.
    ASSERT_NE(StageOrderSetting::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(sw::LogLevel::Error,
                             "settings/StageOrderSetting.json: /OrderList/0/Order/1: unknown "
                             "course \"Broken\" (played as a random course)"));

    StageSceneManager* manager = CreateManager();
    manager->LoadAllStage();
    ASSERT_TRUE(WaitDone(*manager));
    ScopedRandomBuild randomBuild(true);
    Data::SetSeed("5");
    // Level 2 is entry 1 of the bank, "Broken", so it has to fall back to a random course.
    ExpectPlayable(*manager, 2, "the level of the broken course");
}

}  // namespace
