/*
 * Checks how ServerManager asks the publisher SDK for the "vlogo" switch and the "zdcp"
 * configuration value, and how AdLogoControl icons follow the switch. The switch is queried by a
 * timed loop that begins with the manager's first frame, so those tests script the answers, run
 * the engine and read the query times from the SDK's call record. The configuration tests start
 * ServerDataRequest themselves and step one frame. Both flows use static flags on ServerManager,
 * isGetCustomSwitch and isRequest, which are shared by all managers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PublisherUiWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "publisher/AdLogoControl.h"
#include "publisher/ServerManager.h"

namespace {

class ServerManagerTest : public PublisherUiWorld {
protected:
    // No frame is stepped here, so a test can still set static flags before the queries start.
    ServerManager* CreateManager(int authoredTime = 30) {
        auto* manager = sw::GameObject::Create("ServerManager")->AddComponent<ServerManager>();
        manager->de_Interstitial_Gametime = authoredTime;
        return manager;
    }
    // Created and through its first frame, where its queries start.
    ServerManager* StartedManager() {
        ServerManager* manager = CreateManager();
        engine.Step(kDt);
        return manager;
    }
    // The engine time (unscaled seconds) of every "vlogo" query.
    std::vector<double> QueryTimes() const {
        // Times come from the recorded frame number, so they go on counting while the time scale
        // is zero.
        std::vector<double> times;
        for (const auto& c : CallsOf("GetCustomSwitch")) {
            EXPECT_EQ(c.placement, "vlogo");
            times.push_back(static_cast<double>(c.frame) * kDt);
        }
        return times;
    }
    // The cast drops a partial frame, so a duration that is not a multiple of kDt runs slightly
    // short.
    void RunSeconds(double seconds) { engine.StepFrames(static_cast<int>(seconds / kDt), kDt); }
    // The unanswered queries come first and the value answers the next one. With a null value the
    // list stays empty and no query gets an answer.
    void SwitchAnswers(int unanswered, const char* value) {
        sdk->setting().CustomSwitchUnansweredQueries = unanswered;
        sdk->setting().CustomSwitches.clear();
        if (value) sdk->setting().CustomSwitches.push_back({"vlogo", value});
    }
};

TEST_F(ServerManagerTest, TheLogoSwitchIsAskedUntilItAnswersAtMostFiveTimes) {
    struct Case {
        int unanswered;
        const char* value;  // null: the server never has the switch
        std::vector<double> queries;
        bool logos;
    };
    // Queries come 3 s apart and stop at the first answer: two unanswered ones give 3, 6 and 9.
    // With five unanswered, the limit is reached at 15 s, the "0" is not seen and the default true
    // remains. Of the answers tried, "1" alone shows the logos; "yes" hides them like "0".
    const Case cases[] = {
        {0, "1", {3}, true},
        {0, "0", {3}, false},
        {0, "yes", {3}, false},
        {2, "0", {3, 6, 9}, false},
        {4, "0", {3, 6, 9, 12, 15}, false},
        {5, "0", {3, 6, 9, 12, 15}, true},
        {0, nullptr, {3, 6, 9, 12, 15}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.unanswered << " unanswered, then " << (c.value ? c.value : "nothing"));
        UseChannel("oppo");
        SwitchAnswers(c.unanswered, c.value);
        ServerManager* manager = StartedManager();
        // The engine's frame count runs on from case to case, so query times are measured from the
        // end of this manager's first frame.
        const int64_t start = engine.frame();
        RunSeconds(30);
        std::vector<double> relative;
        for (double t : QueryTimes()) relative.push_back(t - static_cast<double>(start) * kDt);
        EXPECT_EQ(relative, c.queries);
        EXPECT_EQ(manager->IsGetAuditswaich(), c.logos);
        // A manager left alive could go on querying and add its calls to the next case.
        sw::DestroyImmediate(manager->gameObject());
    }
}

TEST_F(ServerManagerTest, TheFirstQueryWaitsRealTimeAndRetriesWaitGameTime) {
    SwitchAnswers(1, "0");
    // With the scale at zero, game time stands still while frames still pass. The first query
    // comes after 3 s all the same, but the retry is still waiting after 30 more and comes 3 s
    // after the scale returns to one.
    sw::Time::SetTimeScale(0.0f);
    ServerManager* manager = StartedManager();
    RunSeconds(3);
    EXPECT_EQ(Calls("GetCustomSwitch"), 1u) << "asked while paused";
    RunSeconds(30);
    EXPECT_EQ(Calls("GetCustomSwitch"), 1u) << "the retry waits for the game";
    sw::Time::SetTimeScale(1.0f);
    RunSeconds(3);
    EXPECT_EQ(Calls("GetCustomSwitch"), 2u);
    EXPECT_FALSE(manager->IsGetAuditswaich());
}

TEST_F(ServerManagerTest, TheStopFlagEndsTheQueries) {
    SwitchAnswers(0, "0");
    ServerManager* manager = CreateManager();
    // The flag is set before the first frame. Twenty seconds cover all five query times, the last
    // at 15 s, so a count of zero means that none was sent.
    ServerManager::isGetCustomSwitch = true;
    RunSeconds(20);
    EXPECT_EQ(Calls("GetCustomSwitch"), 0u);
    EXPECT_TRUE(manager->IsGetAuditswaich());
}

TEST_F(ServerManagerTest, LogoIconsFollowTheSwitchEachTimeTheyAreEnabled) {
    SwitchAnswers(0, "0");
    CreateManager();
    auto* early = sw::GameObject::Create("EarlyLogo");
    early->AddComponent<AdLogoControl>();
    EXPECT_TRUE(early->activeSelf()) << "before the answer the default shows";

    // Four seconds take the run past the query at 3 s, so the "0" has arrived before the next icon
    // is added.
    RunSeconds(4);
    auto* late = sw::GameObject::Create("LateLogo");
    late->AddComponent<AdLogoControl>();
    EXPECT_FALSE(late->activeSelf()) << "\"0\" hides icons enabled afterwards";
    EXPECT_TRUE(early->activeSelf()) << "an icon already up is not re-read";
    early->SetActive(false);
    // Enabling the icon makes it read the switch again and turn itself off, so activeSelf is false
    // right after SetActive(true).
    early->SetActive(true);
    EXPECT_FALSE(early->activeSelf());
}

TEST_F(ServerManagerTest, WithoutAServerManagerLogoIconsShow) {
    auto* logo = sw::GameObject::Create("Logo");
    logo->AddComponent<AdLogoControl>();
    EXPECT_TRUE(logo->activeSelf());
}

TEST_F(ServerManagerTest, TheGameConfigurationSetsAPositiveInterstitialTime) {
    struct Case {
        const char* zdcp;
        bool development;
        int time;
        const char* info;  // the log line, or null
        bool error;
    };
    // The value is logged once it parses, but it replaces the authored 30 only if it is positive
    // and this is not a development run. " 12 " shows that surrounding spaces are accepted;
    // "99999999999" is beyond a 32-bit int and counts as an error, like "4.5" and the empty text.
    const Case cases[] = {
        {"45", false, 45, "获取插屏时间============45", false},
        {" 12 ", false, 12, "获取插屏时间============12", false},
        {"0", false, 30, "获取插屏时间============0", false},
        {"-3", false, 30, "获取插屏时间============-3", false},
        {"45", true, 30, "获取插屏时间============45", false},
        {"4.5", false, 30, nullptr, true},
        {"", false, 30, nullptr, true},
        {"99999999999", false, 30, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.zdcp << "\", development " << c.development);
        // The flag is static and each case sets it, even one whose value does not parse; without
        // this reset the next case would not load anything.
        ServerManager::isRequest = false;
        sdk->setting().ConfigValues = {{"zdcp", c.zdcp}};
        SdkController::SetInDevelopmentEnvironment(c.development);
        ServerManager* manager = CreateManager(30);
        sw::LogCapture cap;
        manager->StartCoroutine(manager->ServerDataRequest());
        // The coroutine runs up to the load request inside StartCoroutine, so the call is visible
        // before any frame is stepped.
        EXPECT_EQ(CallsOf("LoadGameConfig").size(), 1u);
        engine.Step(kDt);
        EXPECT_TRUE(ServerManager::isRequest);
        EXPECT_EQ(manager->GetInterstitial_Gametime(), c.time);
        if (c.info) {
            EXPECT_TRUE(cap.Contains(sw::LogLevel::Info, c.info));
        }
        EXPECT_EQ(cap.Count(sw::LogLevel::Error), c.error ? 1u : 0u);
        sw::DestroyImmediate(manager->gameObject());
        sdk->ClearCalls();
    }
}

TEST_F(ServerManagerTest, TheGameConfigurationIsLoadedOncePerProcess) {
    sdk->setting().ConfigValues = {{"zdcp", "45"}};
    // A failed load leaves isRequest false, which lets the second attempt ask again. The third
    // finds it true, so the total is two calls: one failed and one successful.
    sdk->setting().GameConfigLoads = false;
    ServerManager* manager = CreateManager(30);
    manager->StartCoroutine(manager->ServerDataRequest());
    engine.Step(kDt);
    EXPECT_FALSE(ServerManager::isRequest) << "a failed load changes nothing";
    EXPECT_EQ(manager->GetInterstitial_Gametime(), 30);

    sdk->setting().GameConfigLoads = true;
    manager->StartCoroutine(manager->ServerDataRequest());
    engine.Step(kDt);
    EXPECT_EQ(manager->GetInterstitial_Gametime(), 45);
    manager->StartCoroutine(manager->ServerDataRequest());
    EXPECT_EQ(Calls("LoadGameConfig"), 2u) << "not asked again once it has arrived";
}

}  // namespace
