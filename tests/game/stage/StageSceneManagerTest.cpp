/*
 * Drives StageSceneManager through loading, switching and unloading courses in a small synthetic
 * world. Loads and unloads run as sequences over frames, so the tests start one, wait until the
 * manager is done and then look at its record list. Each record ties a scene name to a loaded
 * scene and its root object. Switching works on these records: a name that has one shows its root,
 * while other names end up in the blank scene, which builds its course from blocks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageTestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {

using stage_test::ScopedRandomBuild;
using stage_test::SyntheticStageWorld;

class StageSceneManagerTest : public SyntheticStageWorld {
protected:
    // Googletest's fatal assertions need a function returning void, so a load that does not finish
    // is reported here without stopping the test.
    StageSceneManager* LoadAll() {
        StageSceneManager* manager = CreateManager();
        manager->LoadAllStage();
        EXPECT_TRUE(WaitDone(*manager));
        return manager;
    }

    // Names come in record order, which is the order of loading, and duplicates are kept.
    static std::vector<std::string> RecordNames(const StageSceneManager& manager) {
        std::vector<std::string> names;
        for (const auto& info : manager.StageSceneList) names.push_back(info.SceneName);
        return names;
    }

    // With duplicate names the first record wins. Null can mean that no record has the name or
    // that the record has no root.
    static StageData* RootOf(const StageSceneManager& manager, const std::string& name) {
        for (const auto& info : manager.StageSceneList)
            if (info.SceneName == name) return info.StageData.Get();
        return nullptr;
    }
};

TEST_F(StageSceneManagerTest, LoadAllLoadsTheOrdersScenesThenTheBlankOneOneAfterTheOther) {
    StageSceneManager* manager = CreateManager();
    // Not being done does not mean that a sequence is running: a manager that has loaded nothing
    // is not done either.
    EXPECT_FALSE(manager->IsDone());
    manager->LoadAllStage();

    // The first record exists at once; its load completes on a later frame.
    ASSERT_EQ(RecordNames(*manager), std::vector<std::string>{"Stage05"});
    // IsLoadedStage answers by record, so it is already true here while the record's scene is
    // still null.
    EXPECT_TRUE(manager->IsLoadedStage("Stage05"));
    EXPECT_FALSE(manager->IsLoadedStage("Stage02"));
    EXPECT_EQ(manager->StageSceneList[0].Scene, nullptr);
    EXPECT_FALSE(manager->IsDone());

    ASSERT_TRUE(WaitDone(*manager));
    EXPECT_EQ(RecordNames(*manager),
              (std::vector<std::string>{"Stage05", "Stage02", "Stage_Blank"}));
    // "Course" is in the order as level 2, but it is built from blocks and has no scene of its
    // own, so it gets no record.
    EXPECT_FALSE(manager->IsLoadedStage("Course"));
    for (const auto& info : manager->StageSceneList) {
        // The fatal checks come first because the lines after them dereference the scene and the
        // root.
        ASSERT_NE(StageSceneManager::ResolveScene(info), nullptr) << info.SceneName;
        EXPECT_EQ(info.Scene->name(), info.SceneName);
        ASSERT_NE(info.StageData.Get(), nullptr) << info.SceneName;
        EXPECT_EQ(info.StageData->gameObject()->scene(), info.Scene);
        // Every course starts hidden.
        EXPECT_FALSE(info.StageData->gameObject()->activeSelf()) << info.SceneName;
    }
    EXPECT_TRUE(manager->GetStageDataList()[2]->IsBlockBuild);
    EXPECT_EQ(manager->GetStageDataList().size(), 3u);
}

// With time to spare in a frame the next scene loads in it: the same records in the same
// order, each root in its own scene's record, done once the blank scene is in. Without, the
// next one waits for the next frame.
TEST_F(StageSceneManagerTest, AFrameWithLoadingTimeLeftLoadsTheNextScenesInIt) {
    StageSceneManager* manager = CreateManager();
    // A budget far above what these small scenes need, so the whole sequence fits into one frame.
    manager->FrameLoadBudget = 60.0f;
    std::vector<std::string> namesInTheFrame;
    bool doneInTheFrame = false;
    // The names and the done flag are read inside the hook, right after the call, so no later
    // frame can have helped. The check for an empty list keeps the hook from starting a second
    // load.
    const auto hook = engine.AddHook(sw::FramePhase::AfterCoroutines, [&] {
        if (!manager->StageSceneList.empty()) return;
        manager->LoadAllStage();
        namesInTheFrame = RecordNames(*manager);
        doneInTheFrame = manager->IsDone();
    });
    Step();
    // The hook refers to locals of this test, so it must not outlive them.
    engine.RemoveHook(hook);
    EXPECT_TRUE(doneInTheFrame);
    EXPECT_EQ(namesInTheFrame, (std::vector<std::string>{"Stage05", "Stage02", "Stage_Blank"}));
    for (const auto& info : manager->StageSceneList) {
        ASSERT_NE(StageSceneManager::ResolveScene(info), nullptr) << info.SceneName;
        EXPECT_EQ(info.Scene->name(), info.SceneName);
        ASSERT_NE(info.StageData.Get(), nullptr) << info.SceneName;
        EXPECT_EQ(info.StageData->gameObject()->scene(), info.Scene) << info.SceneName;
        EXPECT_FALSE(info.StageData->gameObject()->activeSelf()) << info.SceneName;
    }
    manager->ChangeScene("Course");
    EXPECT_EQ(manager->GetCurrentStageData(), RootOf(*manager, "Stage_Blank"));
    EXPECT_EQ(BlockNames(*manager->GetCurrentStageData()).size(), 8u);

    // Loaded again with no time to spare: one scene a frame from the frame after the call.
    manager->FrameLoadBudget = 0.0f;
    std::vector<size_t> recordsAtFrameEnd;
    // Counting at the end of each frame shows how the load is spread over frames, which the final
    // list could not tell.
    const auto count = engine.AddHook(sw::FramePhase::EndOfFrame, [&] {
        recordsAtFrameEnd.push_back(manager->StageSceneList.size());
    });
    manager->LoadAllStage();
    ASSERT_TRUE(WaitDone(*manager));
    engine.RemoveHook(count);
    // The call itself makes the first record, the first frame adds the second and the next frame
    // the blank scene's. The third frame only completes that last load, hence 2, 3, 3. The old
    // records are dropped first, or the counts would go beyond 3.
    EXPECT_EQ(recordsAtFrameEnd, (std::vector<size_t>{2, 3, 3}));
}

TEST_F(StageSceneManagerTest, ChangeSceneShowsOneCourseAndFallsBackToTheBlankScene) {
    StageSceneManager* manager = LoadAll();
    StageData* stage05 = RootOf(*manager, "Stage05");
    StageData* stage02 = RootOf(*manager, "Stage02");
    StageData* blank = RootOf(*manager, "Stage_Blank");

    // The first change hides the blank root: no record matches "no name yet".
    blank->gameObject()->SetActive(true);
    manager->ChangeScene("Stage05");
    EXPECT_FALSE(blank->gameObject()->activeSelf());
    EXPECT_TRUE(stage05->gameObject()->activeSelf());
    EXPECT_EQ(manager->GetCurrentStageData(), stage05);
    EXPECT_EQ(sw::Scenes().GetActiveScene()->name(), "Stage05");

    struct Case {
        std::string request;
        StageData* shown;
        std::vector<std::string> blocks;  // what the blank scene builds
    };
    // The cases run in sequence on one manager, so each also checks that the course shown before
    // it gets hidden. An empty block list means that the blocks are not compared.
    const std::vector<Case> cases = {
        {"Stage02", stage02, {}},
        {"Course", blank, {"Dummy", "Dummy", "S1", "L", "S2", "Down", "Dummy", "Goal"}},
        {"Empty", blank, {"Dummy", "Dummy", "Dummy", "Goal"}},
        {"Stage99", blank, {}},  // not loaded: a random course
        {"", blank, {}},         // no name: a random course
        {"Stage05", stage05, {}},
    };
    for (const Case& c : cases) {
        manager->ChangeScene(c.request);
        // These checks run before the frame is stepped, so a change has to take effect within the
        // call.
        for (StageData* root : {stage05, stage02, blank})
            EXPECT_EQ(root->gameObject()->activeSelf(), root == c.shown) << c.request;
        EXPECT_EQ(manager->GetCurrentStageData(), c.shown) << c.request;
        EXPECT_EQ(sw::Scenes().GetActiveScene(), c.shown->gameObject()->scene()) << c.request;
        if (!c.blocks.empty()) {
            EXPECT_EQ(BlockNames(*blank), c.blocks) << c.request;
        }
        // A random course cannot be listed in advance, so only its length is checked. Four is what
        // "Empty" gives: three Dummy blocks and the Goal, with no blocks of its own between them.
        if (c.shown == blank) {
            EXPECT_GE(BlockNames(*blank).size(), 4u) << c.request;
        }
        Step();
    }
}

TEST_F(StageSceneManagerTest, ChangingToTheShownBlockCourseBuildsItAgain) {
    StageSceneManager* manager = LoadAll();
    StageData* blank = RootOf(*manager, "Stage_Blank");
    manager->ChangeScene("Course");
    // The reference turns false once its object is destroyed, which a raw pointer could not show.
    const sw::Ref<sw::GameObject> firstBlock(blank->GridRoot->GetChild(0)->gameObject());
    manager->ChangeScene("Course");
    EXPECT_TRUE(blank->gameObject()->activeSelf());
    EXPECT_FALSE(firstBlock);  // destroyed at once by the rebuild
    // Still 8 blocks and not 16: the rebuild replaces the old course instead of adding to it.
    EXPECT_EQ(BlockNames(*blank).size(), 8u);
}

TEST_F(StageSceneManagerTest, LevelsPlayTheBankThenRandomCourses) {
    StageSceneManager* manager = LoadAll();
    // With the flag on, a level past the bank has no name and leads to a random course. With it
    // off, an entry of the bank would be drawn, and level 4 could show any of them.
    ScopedRandomBuild randomBuild(true);
    manager->ChangeScene(1);
    EXPECT_EQ(manager->GetCurrentStageData(), RootOf(*manager, "Stage05"));
    manager->ChangeScene(2);
    EXPECT_EQ(BlockNames(*manager->GetCurrentStageData()).size(), 8u);  // "Course"
    manager->ChangeScene(3);
    EXPECT_EQ(manager->GetCurrentStageData(), RootOf(*manager, "Stage02"));
    manager->ChangeScene(4);
    EXPECT_EQ(manager->GetCurrentStageData(), RootOf(*manager, "Stage_Blank"));
    // The current record is that of the scene really shown, even though the level had no name.
    EXPECT_EQ(manager->GetCurrentStageSceneInfo().SceneName, "Stage_Blank");
}

TEST_F(StageSceneManagerTest, ASceneListedTwiceGetsTwoRecordsAndChangeSceneTakesTheFirst) {
    // The order is replaced before the manager is created, so that the load goes by this list.
    assets.Write("settings/StageOrderSetting.json",
                 R"({"OrderList":[{"Order":["Stage02","Stage02"]}]})");
    StageSceneManager* manager = LoadAll();
    ASSERT_EQ(RecordNames(*manager),
              (std::vector<std::string>{"Stage02", "Stage02", "Stage_Blank"}));
    // Taken by position, since RootOf would return the first root for both.
    StageData* first = manager->StageSceneList[0].StageData.Get();
    StageData* second = manager->StageSceneList[1].StageData.Get();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(manager->StageSceneList[0].Scene, manager->StageSceneList[1].Scene);
    manager->ChangeScene("Stage02");
    EXPECT_EQ(manager->GetCurrentStageData(), first);
    EXPECT_FALSE(second->gameObject()->activeSelf());
}

TEST_F(StageSceneManagerTest, AnOrderEntryWithoutASceneIsPlayedAsABlockCourse) {
    assets.Write("settings/StageOrderSetting.json",
                 R"({"OrderList":[{"Order":["StageMissing","Stage02"]}]})");
    // The capture has to exist before the load, as the warning is logged during it.
    sw::LogCapture log;
    StageSceneManager* manager = LoadAll();
    // A scene that fails to load leaves no record behind and does not stop the sequence: the next
    // entry and the blank scene still follow.
    EXPECT_EQ(RecordNames(*manager), (std::vector<std::string>{"Stage02", "Stage_Blank"}));
    EXPECT_TRUE(log.ContainsSubstring(sw::LogLevel::Warning, "StageMissing could not be loaded"));
    manager->ChangeScene("StageMissing");
    EXPECT_EQ(manager->GetCurrentStageData(), RootOf(*manager, "Stage_Blank"));
}

TEST_F(StageSceneManagerTest, UnloadAllThenLoadMissing) {
    StageSceneManager* manager = LoadAll();
    manager->ChangeScene("Stage02");
    manager->UnloadAllStage();
    // Unloading is a sequence over frames too, so the manager stops being done until it has
    // finished.
    EXPECT_FALSE(manager->IsDone());
    ASSERT_TRUE(WaitDone(*manager));
    EXPECT_TRUE(manager->StageSceneList.empty());
    // An empty record list alone would not prove that the scenes themselves are gone.
    for (const char* name : {"Stage05", "Stage02", "Stage_Blank"})
        EXPECT_EQ(sw::Scenes().GetSceneByName(name), nullptr) << name;
    // The current record is kept, but it no longer leads to a scene or a root.
    EXPECT_EQ(manager->GetCurrentStageSceneInfo().SceneName, "Stage02");
    EXPECT_EQ(StageSceneManager::ResolveScene(manager->GetCurrentStageSceneInfo()), nullptr);
    EXPECT_EQ(manager->GetCurrentStageData(), nullptr);

    manager->LoadMissingStage();
    ASSERT_TRUE(WaitDone(*manager));
    // Only course scenes: the blank scene is not part of it.
    EXPECT_EQ(RecordNames(*manager), (std::vector<std::string>{"Stage05", "Stage02"}));
    // Both course scenes have records by now, so a second call adds nothing and the count stays at
    // 2.
    manager->LoadMissingStage();
    ASSERT_TRUE(WaitDone(*manager));
    EXPECT_EQ(RecordNames(*manager).size(), 2u);
}

TEST_F(StageSceneManagerTest, ASecondSequenceWhileOneRunsIsRefused) {
    StageSceneManager* manager = CreateManager();
    sw::LogCapture log;
    manager->LoadAllStage();
    // One frame further, the sequence is under way but not finished, which the two refused calls
    // below depend on.
    Step();
    manager->LoadAllStage();
    manager->UnloadAllStage();
    size_t refused = 0;
    for (const sw::LogRecord& r : log.Records())
        if (r.level == sw::LogLevel::Warning && r.text.find("still running") != std::string::npos)
            ++refused;
    // One warning for the load and one for the unload. The running sequence goes on undisturbed,
    // so its three records appear once and in order.
    EXPECT_EQ(refused, 2u);
    ASSERT_TRUE(WaitDone(*manager));
    EXPECT_EQ(RecordNames(*manager),
              (std::vector<std::string>{"Stage05", "Stage02", "Stage_Blank"}));
    manager->LoadAllStage();  // allowed again once done
    ASSERT_TRUE(WaitDone(*manager));
    // A full load replaces the records instead of adding to them, so there are 3 and not 6.
    EXPECT_EQ(RecordNames(*manager).size(), 3u);
}

TEST_F(StageSceneManagerTest, ARootLoadedByOtherMeansIsNotRecorded) {
    StageSceneManager* manager = LoadAll();
    sw::LogCapture log;
    // This scene has the same name as one already recorded, so matching by name alone could tie
    // the new root to the wrong record.
    sw::Scene* extra = sw::Scenes().LoadScene("Stage02", sw::LoadSceneMode::Additive);
    ASSERT_NE(extra, nullptr);
    EXPECT_TRUE(log.ContainsSubstring(sw::LogLevel::Warning, "not recorded"));
    EXPECT_EQ(RecordNames(*manager).size(), 3u);
    for (const auto& info : manager->StageSceneList)
        EXPECT_NE(info.StageData->gameObject()->scene(), extra);
}

TEST_F(StageSceneManagerTest, ACourseOpenedOnItsOwnRestartsTheGameAtItsLevel) {
    // The restart needs a Loading scene to go to; one plain object is enough for it.
    assets.Write("scenes/Loading.json", R"({"objects":[{"name":"Boot"}]})");
    // Any level other than 5 will do: the check below must see the value change to the number in
    // the scene's name.
    Data::SetCurrentLevel(17);
    sw::LogCapture log;
    ASSERT_NE(sw::Scenes().LoadScene("Stage05"), nullptr);
    EXPECT_EQ(Data::CurrentLevel(), 5);
    EXPECT_TRUE(log.ContainsSubstring(sw::LogLevel::Error, "StageSceneManager"));
    // The level is set during the load itself, while the change to the Loading scene is given two
    // frames to happen.
    Step(2);
    ASSERT_NE(sw::Scenes().GetSceneByName("Loading"), nullptr);
    EXPECT_EQ(sw::Scenes().GetSceneByName("Stage05"), nullptr);
}

}  // namespace
