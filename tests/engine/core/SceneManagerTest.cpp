/*
 * Checks how scenes are loaded, unloaded and made active, and which loads are refused. The fixture
 * writes four small scenes and a build list, then has the scene manager read the list, so each
 * test starts with known indices and nothing loaded. Immediate loads return the scene or null,
 * while async ones return an operation that later steps complete. Failures are judged by the
 * captured log or by the operation's error text.
 */
#include <gtest/gtest.h>

#include "../TempAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each scene gets one root named after it, for example "MainRoot" in Main, so a fresh
        // scene has a root count of 1.
        for (const char* name : {"Loading", "Main", "Stage_1", "Stage_2"})
            assets.Write(std::string("scenes/") + name + ".json",
                         std::string(R"({"objects":[{"name":")") + name + R"(Root"}]})");
        // The position in this list is the build index: Loading is 0.
        assets.Write("scenes/BuildList.json", R"(["Loading","Main","Stage_1","Stage_2"])");
        ASSERT_TRUE(engine.scenes().LoadBuildList());
    }
    TempAssets assets;
    sw::Engine engine;
    // Bound to the engine above, so it has to be declared after it.
    sw::SceneManager& scenes = engine.scenes();
};

TEST_F(SceneManagerTest, SingleLoadReplacesAndAdditiveAdds) {
    ASSERT_NE(scenes.LoadScene("Loading"), nullptr);
    EXPECT_EQ(scenes.GetActiveScene()->name(), "Loading");
    EXPECT_EQ(scenes.GetActiveScene()->buildIndex(), 0);
    ASSERT_NE(scenes.LoadScene("Stage_1", sw::LoadSceneMode::Additive), nullptr);
    EXPECT_EQ(scenes.sceneCount(), 2);
    EXPECT_EQ(scenes.GetActiveScene()->name(), "Loading") << "additive loads keep the active scene";
    sw::GameObject::Create("New");
    // LoadingRoot and New make two. The additively loaded Stage_1 gets nothing.
    EXPECT_EQ(scenes.GetSceneByName("Loading")->rootCount(), 2)
        << "new objects go to the active scene";

    // Without a mode the load is Single and drops both open scenes.
    ASSERT_NE(scenes.LoadScene("Main"), nullptr);
    EXPECT_EQ(scenes.sceneCount(), 1);
    EXPECT_EQ(scenes.GetSceneByName("Stage_1"), nullptr);
    EXPECT_EQ(scenes.GetActiveScene()->name(), "Main");
}

TEST_F(SceneManagerTest, AsyncLoadsCompleteOnLaterFramesOneAfterTheOther) {
    auto a = scenes.LoadSceneAsync("Stage_1", sw::LoadSceneMode::Additive);
    auto b = scenes.LoadSceneAsync("Stage_2", sw::LoadSceneMode::Additive);
    EXPECT_FALSE(a->isDone());
    // One queued load completes per step: Stage_1 here, Stage_2 in the next, in the order of the
    // requests.
    engine.Step(kDt);
    EXPECT_TRUE(a->isDone());
    EXPECT_FALSE(b->isDone());
    EXPECT_NE(scenes.GetSceneByName("Stage_1"), nullptr);
    engine.Step(kDt);
    EXPECT_TRUE(b->isDone());
    EXPECT_NE(scenes.GetSceneByName("Stage_2"), nullptr);

    auto u = scenes.UnloadSceneAsync("Stage_1");
    // The unload is queued as well, so the scene can still be found until the next step.
    EXPECT_NE(scenes.GetSceneByName("Stage_1"), nullptr);
    engine.Step(kDt);
    EXPECT_TRUE(u->isDone());
    EXPECT_TRUE(u->error().empty());
    EXPECT_EQ(scenes.GetSceneByName("Stage_1"), nullptr);
}

TEST_F(SceneManagerTest, TheFirstSceneComesFromTheBuildListAndEveryFailureNamesTheFile) {
    ASSERT_NE(scenes.LoadFirstScene(), nullptr);
    EXPECT_EQ(scenes.GetActiveScene()->name(), "Loading");

    const struct {
        const char* list;
        const char* error;
    } cases[] = {
        {"[]", "scenes/BuildList.json: names no scene"},
        {"[7]", "scenes/BuildList.json: /0: expected a string, got an integer"},
        {R"(["Ghost"])", "scenes/Ghost.json: file not found"},
    };
    for (const auto& c : cases) {
        assets.Write("scenes/BuildList.json", c.list);
        // The list was rewritten on disk; without this, an earlier parsed copy could be used in
        // place of it.
        sw::Content::ClearCaches();
        sw::LogCapture log;
        // The counter runs on from case to case, so the check compares it with its value before
        // the load.
        const int errorsBefore = sw::Content::ErrorsReported();
        EXPECT_EQ(scenes.LoadFirstScene(), nullptr) << c.list;
        ASSERT_EQ(log.Records().size(), 1u) << c.list;
        // rfind with position 0 can match at the very start alone, so the message has to begin
        // with the file's path.
        EXPECT_EQ(log.Records()[0].text.rfind(c.error, 0), 0u) << log.Records()[0].text;
        EXPECT_EQ(sw::Content::ErrorsReported(), errorsBefore + 1) << "counted as a content error";
    }
}

TEST_F(SceneManagerTest, ScenesOutsideTheBuildListOrMissingFail) {
    // The file exists and is well formed, so the missing entry in the build list is the one reason
    // to refuse it.
    assets.Write("scenes/Secret.json", R"({"objects":[]})");
    sw::LogCapture log;
    EXPECT_EQ(scenes.LoadScene("Secret"), nullptr);
    EXPECT_TRUE(
        log.Contains(sw::LogLevel::Error,
                     "Scene 'Secret' couldn't be loaded because it is not in the build list "
                     "(scenes/BuildList.json)"));
    auto op = scenes.LoadSceneAsync("Nowhere", sw::LoadSceneMode::Additive);
    engine.Step(kDt);
    // A load that can't succeed still finishes, with its error set; code waiting for isDone would
    // otherwise wait forever.
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->error().empty());
}

TEST_F(SceneManagerTest, ActiveSceneCanBeChosenAndFallsBackWhenUnloaded) {
    scenes.LoadScene("Stage_1");
    sw::Scene* s2 = scenes.LoadScene("Stage_2", sw::LoadSceneMode::Additive);
    EXPECT_TRUE(scenes.SetActiveScene(s2));
    EXPECT_EQ(scenes.GetActiveScene(), s2);
    // Unloading the active scene hands that role to the one still loaded, so there is an active
    // scene afterwards.
    scenes.UnloadScene(s2);
    EXPECT_EQ(scenes.GetActiveScene()->name(), "Stage_1");
}

}  // namespace
