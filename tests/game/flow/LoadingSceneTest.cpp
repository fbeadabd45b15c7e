/*
 * Checks how the boot scene hands over to the game. It loads a loader scene, steps frames and
 * watches the services, the stage list and the open scenes. One test holds back the remote-values
 * flag to see when loading waits, one looks at the scenes left after a normal boot, and one swaps
 * in loaders that skip the courses. Cases that start anew create their own engine and set the
 * network before the scene is loaded.
 */
#include <gtest/gtest.h>

#include <string>

#include "FlowTestWorld.h"
#include "data/StaticValues.h"
#include "game/flow/LoadingScene.h"
#include "game/stage/StageOrderSetting.h"
#include "services/FirebaseController.h"
#include "services/FirebaseModel.h"
#include "services/ThirdPartyManager.h"

namespace {

class LoadingSceneTest : public FlowTestWorld {
protected:
    // The start wait in frames, at 60 frames a second.
    static constexpr int kStartWaitFrames = static_cast<int>(LoadingScene::kStartWaitSeconds * 60);

    // Steps until the services root exists and has started.
    ThirdPartyManager* StartServices() {
        // The build list has to be known before a scene can be loaded by name. The checks are
        // EXPECT because ASSERT cannot be used in a function that returns a value, so the caller
        // tests the result for null.
        engine().scenes().LoadBuildList();
        EXPECT_NE(engine().scenes().LoadScene("Loading"), nullptr);
        Step(3);
        ThirdPartyManager* services = StaticValues::ThirdPartyManager();
        EXPECT_NE(services, nullptr);
        return services;
    }

    // A filled scene list is taken as the sign that loading has begun; it says nothing about
    // loading being complete.
    static bool CourseLoadingStarted() { return Stages() && !Stages()->StageSceneList.empty(); }
};

TEST_F(LoadingSceneTest, WaitsForRemoteValuesOnlyWhileOnline) {
    struct Case {
        sw::NetworkReachability network;
        bool fetched;
        bool waits;
    };
    const Case cases[] = {
        {sw::NetworkReachability::NotReachable, false, false},
        {sw::NetworkReachability::ReachableViaCarrier, false, true},
        {sw::NetworkReachability::ReachableViaLocalArea, false, true},
        // Fetched before the start wait ends: no further waiting.
        {sw::NetworkReachability::ReachableViaLocalArea, true, false},
    };
    for (const Case& c : cases) {
        // Folds both inputs into one number for the trace.
        SCOPED_TRACE(static_cast<int>(c.network) * 10 + c.fetched);
        sw::Engine boot;
        device.SetInternetReachability(c.network);
        ThirdPartyManager* services = StartServices();
        ASSERT_NE(services, nullptr);
        // The root of this build always ends its start with the flag set; hold it back.
        services->Firebase().Model().SetisFetchFirebase(c.fetched);

        // Starts at 3 for the frames StartServices has already stepped, so the count runs from the
        // scene load.
        int frames = 3;
        // The limit lies 300 frames, 5 s, past the start wait. A waiting case uses all of it,
        // which shows that it really waits; the others leave as soon as the list fills.
        while (!CourseLoadingStarted() && frames < kStartWaitFrames + 300) {
            Step();
            ++frames;
        }
        if (c.waits) {
            EXPECT_FALSE(CourseLoadingStarted());
            // The flag is the only thing changed here, so loading that begins within two frames
            // was waiting for it.
            services->Firebase().Model().SetisFetchFirebase(true);
            Step(2);
            EXPECT_TRUE(CourseLoadingStarted());
        } else {
            EXPECT_TRUE(CourseLoadingStarted());
            // Two frames of slack cover the step on which the wait ends and the one on which the
            // list fills.
            EXPECT_LE(frames, kStartWaitFrames + 2) << "loading starts right after the start wait";
        }
    }
}

TEST_F(LoadingSceneTest, MainComesOnTopOfTheCoursesAndTheBootSceneGoes) {
    ASSERT_TRUE(Boot());
    // The unload of the boot scene completes on a later frame.
    Step(3);
    sw::SceneManager& scenes = engine().scenes();
    EXPECT_EQ(scenes.GetSceneByName("Loading"), nullptr);
    EXPECT_NE(scenes.GetSceneByName("Main"), nullptr);
    for (const std::string& entry : StageOrderSetting::GetCurrentStageOrder().Order) {
        // Entries without the "Stage" prefix name no scene of their own, so there is nothing to
        // look up.
        if (entry.rfind("Stage", 0) != 0) continue;
        EXPECT_NE(scenes.GetSceneByName(entry), nullptr) << entry;
    }
    EXPECT_NE(scenes.GetSceneByName("Stage_Blank"), nullptr);
    ASSERT_NE(Stages(), nullptr);
    EXPECT_TRUE(Stages()->IsDone());
    // The loader and the controller outlive the boot scene.
    EXPECT_EQ(Stages()->gameObject()->scene(), scenes.PersistentScene());
    EXPECT_EQ(Game()->gameObject()->scene(), scenes.PersistentScene());
    // Every loaded course registered its root and hides it but the shown one.
    int shown = 0;
    for (const StageSceneManager::StageSceneInfo& info : Stages()->StageSceneList) {
        ASSERT_NE(info.StageData.Get(), nullptr) << info.SceneName;
        // Counts active roots; exactly one may remain, since two would show courses on top of each
        // other.
        shown += info.StageData.Get()->gameObject()->activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(shown, 1);
}

TEST_F(LoadingSceneTest, LoadersThatGoStraightToMainLeaveTheCoursesToTheController) {
    struct Case {
        // JSON of the loader component, spliced into the scene below.
        const char* loader;
        sw::NetworkReachability network;
    };
    const Case cases[] = {
        {R"({"type":"SplashLoadingScene"})", sw::NetworkReachability::ReachableViaLocalArea},
        {R"({"type":"Loading","nextSceneName":"Main"})", sw::NetworkReachability::NotReachable},
        {R"({"type":"Loading","nextSceneName":"Main"})",
         sw::NetworkReachability::ReachableViaCarrier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loader);
        device.SetInternetReachability(c.network);
        // Each case registers the scene again under the same name with its own loader. The
        // services and the stage manager stay the same, so the loader and the network are what
        // differ.
        AddScene("Splash", std::string(R"({"objects":[
            {"name":"CheckThridParty","components":[{"type":"CheckThridParty","manager":"ThirdPartyManager"}]},
            {"name":"StageSceneManager","components":[{"type":"StageSceneManager"}]},
            {"name":"Loader","components":[)") +
                               c.loader + "]}]}");
        sw::Engine launch;
        engine().scenes().LoadBuildList();
        ASSERT_NE(engine().scenes().LoadScene("Splash"), nullptr);
        // Bounded so that a loader that never gets there fails the check below instead of hanging.
        int frames = 0;
        while (!(Game() && Game()->IsReady()) && frames++ < kBootFrames) Step();
        ASSERT_TRUE(Game() && Game()->IsReady());
        EXPECT_EQ(engine().scenes().GetSceneByName("Splash"), nullptr);
        // These loaders name no course, so a loaded blank scene and a finished stage manager show
        // that the courses were loaded on the way to a ready controller.
        EXPECT_NE(engine().scenes().GetSceneByName("Stage_Blank"), nullptr);
        EXPECT_TRUE(Stages()->IsDone());
    }
}

}  // namespace
