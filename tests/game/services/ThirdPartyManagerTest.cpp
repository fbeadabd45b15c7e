/*
 * Checks how the services root starts up, stays the only one, and answers ad and notification
 * requests. Tests instantiate the root from its template, add it bare, or let a checker component
 * bring it up, then step the engine at sixty frames a second so that start-up and timed answers
 * can happen. What the root's events tell is collected in local variables and compared with the
 * model, the log and the frame number. StaticValues and ConfigData are shared by successive roots,
 * so tests also check that they are cleared with a root or left alone by a second one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../data/DataTestEnvironment.h"
#include "data/Config.h"
#include "data/ConfigData.h"
#include "data/StaticValues.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "services/AppLovinController.h"
#include "services/CheckThridParty.h"
#include "services/ILocalPushNotification.h"
#include "services/LocalPushNotificationAndroid.h"
#include "services/ThirdPartyManager.h"
#include "support/AssetFolder.h"

// A notification scheduler that counts the daily triggers it was asked for, with the frame.
class CountingScheduler : public sw::Component, public ILocalPushNotification {
public:
    std::vector<int64_t> frames;
    // Keeps the frame number and not a bare count, so a test can tell a trigger in the frame of a
    // change from one a frame late.
    void AddCalenderTrigger() override { frames.push_back(sw::Time::frameCount()); }
};

// Runs `action` in its Update, as the debug panel's edits arrive during a frame.
class UpdateProbe : public sw::Component {
public:
    std::function<void()> action;
    void Update() override {
        // The exchange empties the field before the call, so an action runs once and may store a
        // follow-up without it being wiped afterwards.
        if (action) std::exchange(action, nullptr)();
    }
};

// Registered so a scene can place a second component after the root's own.
class WakeProbe : public sw::Component {
    SW_COMPONENT(WakeProbe)
public:
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};
SW_REGISTER_COMPONENT(WakeProbe)

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ThirdPartyManagerTest : public DataTestEnvironment {
protected:
    // Returns before any frame has run, so a test can still change switches or add listeners ahead
    // of start-up. Null when the object can't be made or lacks the component.
    ThirdPartyManager* CreateRoot() {
        sw::GameObject* go = sw::Instantiate("ThirdPartyManager");
        return go ? go->GetComponent<ThirdPartyManager>() : nullptr;
    }
    void RunFor(double seconds) {
        // Adding a half rounds to the nearest frame: 0.15 seconds gives 9 even if the product
        // lands just under 9, where truncation would give 8.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        engine.StepFrames(frames, kFrame);
    }
};

TEST_F(ThirdPartyManagerTest, CheckThridPartyCreatesTheRootFromItsTemplate) {
    auto* check = sw::GameObject::Create("Check")->AddComponent<CheckThridParty>();
    check->manager.name = "ThirdPartyManager";
    EXPECT_EQ(StaticValues::ThirdPartyManager(), nullptr);
    engine.Step(kFrame);

    ThirdPartyManager* root = StaticValues::ThirdPartyManager();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->gameObject()->scene(), engine.scenes().PersistentScene());
    EXPECT_EQ(root->Notification(), root->transform()
                                        ->Find("NotificationAndroid")
                                        ->gameObject()
                                        ->GetComponent<LocalPushNotificationAndroid>())
        << "the Android scheduler on every platform";
    ASSERT_NE(ConfigData::Instance(), nullptr);
    EXPECT_EQ(ConfigData::Instance()->gameObject(), root->gameObject());
    // Addresses are compared, so the config store must point at the root's own controller and not
    // at another instance.
    EXPECT_EQ(ConfigData::FirebaseControllerInstance(), &root->Firebase());

    engine.Step(kFrame);
    EXPECT_TRUE(root->IsFetchFirebase());
    EXPECT_TRUE(root->AppLovin().Model().IsInitialized);
    EXPECT_TRUE(root->Firebase().Model().IsInitialized);
}

TEST_F(ThirdPartyManagerTest, RootEndsWithTheFetchFlagSetInEveryConfiguration) {
    for (int online = 0; online < 2; ++online) {
        // Two network states times sixteen switch sets give 32 passes. Each bit is one switch: 5,
        // binary 0101, turns on isAppLovin and isFacebook and leaves the other two off.
        for (int switches = 0; switches < 16; ++switches) {
            device().SetInternetReachability(online ? sw::NetworkReachability::ReachableViaCarrier
                                                    : sw::NetworkReachability::NotReachable);
            ThirdPartyManager* root = CreateRoot();
            ASSERT_NE(root, nullptr);
            root->isAppLovin = switches & 1;
            root->isTenjin = switches & 2;
            root->isFacebook = switches & 4;
            root->isFirebase = switches & 8;
            std::vector<bool> heard;
            root->OnIsFetchFirebase().Add([&](bool v) { heard.push_back(v); });
            EXPECT_FALSE(root->IsFetchFirebase());

            engine.Step(kFrame);
            EXPECT_TRUE(root->IsFetchFirebase())
                << "online " << online << ", switches " << switches;
            EXPECT_FALSE(heard.empty());
            for (bool v : heard) EXPECT_TRUE(v);
            // Initialisation needs both the network and the switch, so switches 5 offline leaves
            // it false while the fetch flag is still set.
            EXPECT_EQ(root->AppLovin().Model().IsInitialized, online && root->isAppLovin);
            // Destroyed at once, since the next pass instantiates a root that would otherwise be
            // the second one.
            sw::DestroyImmediate(root->gameObject());
            EXPECT_EQ(StaticValues::ThirdPartyManager(), nullptr);
        }
    }
}

TEST_F(ThirdPartyManagerTest, ARootAuthoredWithoutItsControllersStillServes) {
    sw::LogCapture cap;
    auto* root = sw::GameObject::Create("Bare")->AddComponent<ThirdPartyManager>();
    root->isFirebase = true;
    root->isAppLovin = true;
    engine.Step(kFrame);
    EXPECT_TRUE(root->IsFetchFirebase());
    EXPECT_TRUE(
        cap.Contains(sw::LogLevel::Warning, "ThirdPartyManager: no firebase set; using a new one"));
    bool granted = false;
    root->RewardedAdCallback().Add([&](bool v) { granted = v; });
    root->ShowRewardedAd();
    // No frame runs between the request and this check, so the reward has to be granted inside the
    // call even though no ad controller was authored.
    EXPECT_TRUE(granted);
    EXPECT_EQ(root->gameObject()->GetComponent<FirebaseController>(), &root->Firebase());
}

TEST_F(ThirdPartyManagerTest, ASecondRootDestroysItselfAndTheFirstKeepsServing) {
    sw::test::AssetFolder assets;
    // The real template and the assets it names, copied so a scene beside it can place a
    // second root.
    const std::string root = SW_SOURCE_ASSET_DIR;
    for (const char* file :
         {"prefabs/ThirdPartyManager.json", "settings/LocalPushMessage_01.json",
          "settings/LocalPushMessage_02.json", "settings/LocalPushMessage_03.json"}) {
        std::ifstream in(root + "/" + file);
        std::stringstream text;
        text << in.rdbuf();
        assets.Write(file, text.str());
    }
    ThirdPartyManager* first = CreateRoot();
    ASSERT_NE(first, nullptr);
    ConfigData* liveConfig = ConfigData::Instance();
    engine.Step(kFrame);

    // The scene adds the probe to the template's own components, which places it behind the copy's
    // root component in wake order.
    assets.Write("scenes/Later.json", R"({"objects":[
        {"template":"ThirdPartyManager","name":"Copy","components":[{"type":"WakeProbe"}]}]})");
    WakeProbe::awakes = 0;
    ASSERT_NE(engine.scenes().LoadScene("Later"), nullptr);
    engine.Step(kFrame);

    EXPECT_EQ(StaticValues::ThirdPartyManager(), first);
    EXPECT_EQ(ConfigData::Instance(), liveConfig) << "the copy's config store never took over";
    EXPECT_EQ(WakeProbe::awakes, 0) << "nothing after the copy's root component wakes";
    EXPECT_EQ(engine.scenes().GetSceneByName("Later")->rootCount(), 0);
    EXPECT_EQ(sw::Scenes().FindObjectsOfType<ThirdPartyManager>().size(), 1u);
}

TEST_F(ThirdPartyManagerTest, RewardedRequestReachesTheListenerBeforeReturning) {
    ThirdPartyManager* root = CreateRoot();
    std::vector<bool> results;
    sw::EventToken token = 0;
    // The caller's contract: remove and re-add its own listener, which removes itself.
    auto listen = [&] {
        root->RewardedAdCallback().Remove(token);
        token = root->RewardedAdCallback().Add([&](bool completed) {
            // Removes itself while the event is calling it and then still uses its captures, so
            // the event must keep the callable alive until it returns.
            root->RewardedAdCallback().Remove(token);
            results.push_back(completed);
        });
    };
    listen();
    // The second call swaps the first listener out, so one request adds one result and not two.
    listen();
    root->ShowRewardedAd();
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(root->RewardedAdCallback().count(), 0u);
}

TEST_F(ThirdPartyManagerTest, InterstitialSoonAfterLaunchIsNotReadyAtOnce) {
    ThirdPartyManager* root = CreateRoot();
    // Three seconds put the clock at 3000 ms. The logged 3200 is that plus the 200 ms delay, still
    // below 7000, so the request is turned down inside the call.
    RunFor(3.0);
    std::vector<InterstitialState> heard;
    root->OnInterstitialState().Add([&](InterstitialState s) { heard.push_back(s); });
    sw::LogCapture cap;
    root->ShowInterstitial();
    EXPECT_EQ(heard, std::vector<InterstitialState>{InterstitialState::NotReady});
    EXPECT_TRUE(cap.Contains(sw::LogLevel::Info,
                             "ShowInterstitialDelay - LastTimeShowAds: 3200 < AdInterval: 7000"));
    RunFor(1.0);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(ThirdPartyManagerTest, InterstitialAfterTheIntervalIsNotReadyAfterItsDelay) {
    ThirdPartyManager* root = CreateRoot();
    RunFor(60.0);
    std::vector<InterstitialState> heard;
    root->OnInterstitialState().Add([&](InterstitialState s) { heard.push_back(s); });
    sw::LogCapture cap;
    // At 60000 ms the sum with the delay is 60200, above 7000, so nothing is told yet and the 0.2
    // second delay starts.
    root->ShowInterstitial();
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(cap.Contains(sw::LogLevel::Info, "ShowInterstitialDelay - delay: 0.2"));
    // Six frames fall short of the twelve in the delay; the nine that follow make fifteen, which
    // is past it.
    RunFor(0.1);
    EXPECT_TRUE(heard.empty());
    RunFor(0.15);
    EXPECT_EQ(heard, std::vector<InterstitialState>{InterstitialState::NotReady});
    EXPECT_TRUE(cap.Contains(sw::LogLevel::Info, "LastTimeShowAds: 60200 >= AdInterval: 7000"));
    EXPECT_EQ(root->AppLovin().Model().interstitialState(), InterstitialState::NotReady);
}

TEST_F(ThirdPartyManagerTest, TheIntervalFollowsTheTuningAndTheTimerDiesWithTheRoot) {
    ThirdPartyManager* root = CreateRoot();
    // With the default interval a request at three seconds is refused at once, as 3200 is below
    // 7000. Lowering the value sends it down the delayed path, which gives the test a pending
    // timer to destroy.
    ConfigData::SetLocalValue(Config::AdInterval, 2);
    RunFor(3.0);
    int heard = 0;
    root->OnInterstitialState().Add([&](InterstitialState) { ++heard; });
    sw::LogCapture cap;
    root->ShowInterstitial();
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(cap.Contains(sw::LogLevel::Info, "ShowInterstitialDelay - delay: 0.2"));
    // Destroyed with the delay still running, so neither the listener nor the log may hear from it
    // in the second that follows.
    sw::DestroyImmediate(root->gameObject());
    RunFor(1.0);
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(cap.ContainsSubstring(sw::LogLevel::Info, ">= AdInterval"));
}

TEST_F(ThirdPartyManagerTest, ModelPropertiesStoreThenTellOnEveryWrite) {
    ThirdPartyManager* root = CreateRoot();
    AppLovinModel& model = root->AppLovin().Model();
    std::vector<bool> banner;
    model.OnIsShowBanner.Add([&](bool v) {
        EXPECT_EQ(model.isShowBanner(), v) << "stored before it is told";
        banner.push_back(v);
    });
    root->SetIsShowBanner(true);
    // Writing the same value again is told again: three writes give three entries, with no filter
    // for unchanged values.
    root->SetIsShowBanner(true);
    root->SetIsShowBanner(false);
    EXPECT_EQ(banner, (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(root->IsShowBanner());
    root->SetSkipReward(true);
    EXPECT_TRUE(model.SkipReward);
    EXPECT_TRUE(root->SkipReward());
}

TEST_F(ThirdPartyManagerTest, ButtonIsInteractableExactlyWhileTheRewardIsLoaded) {
    ThirdPartyManager* root = CreateRoot();
    AppLovinModel& model = root->AppLovin().Model();
    auto* button = sw::GameObject::Create("AdButton")->AddComponent<sw::Button>();
    root->LoadedRewardThenEnableToButton(button);
    EXPECT_FALSE(button->interactable());
    model.SetrewardedState(RewardedState::Loaded);
    EXPECT_TRUE(button->interactable());
    model.SetrewardedState(RewardedState::AdDisplayed);
    EXPECT_FALSE(button->interactable());
    sw::DestroyImmediate(button->gameObject());
    // The subscription ends with the button, so the Loaded write below reaches no listener holding
    // a destroyed one.
    EXPECT_EQ(model.OnRewardedState.count(), 0u);
    model.SetrewardedState(RewardedState::Loaded);
}

TEST_F(ThirdPartyManagerTest, NotificationTimeChangeReschedulesInTheSameFrame) {
    ThirdPartyManager* root = CreateRoot();
    sw::GameObject* holder = sw::GameObject::Create("NotificationAndroid", root->transform());
    auto* scheduler = holder->AddComponent<CountingScheduler>();
    root->activeNotification = holder;
    ASSERT_EQ(root->Notification(), scheduler);

    auto* check = sw::GameObject::Create("Check")->AddComponent<CheckThridParty>();
    check->manager.name = "ThirdPartyManager";
    auto* probe = sw::GameObject::Create("Probe")->AddComponent<UpdateProbe>();
    engine.Step(kFrame);
    ASSERT_EQ(scheduler->frames.size(), 1u) << "scheduled when the checker starts";
    EXPECT_EQ(check->currentNotificationTime, "19:00");
    // Three frames without an edit add no trigger: scheduling follows a change of the time, not
    // the passing of frames.
    engine.StepFrames(3, kFrame);
    EXPECT_EQ(scheduler->frames.size(), 1u);

    const sw::DebugOption* option = panel.Find("RemoteConfig", "NotificationTime");
    ASSERT_NE(option, nullptr);
    const sw::DebugOptionToken token = option->token;
    // Run from the probe's Update, the edit lands in the middle of a frame, which is where a
    // checker could react one frame late.
    probe->action = [&] { panel.Set<std::string>(token, "8:30"); };
    engine.Step(kFrame);
    ASSERT_EQ(scheduler->frames.size(), 2u);
    EXPECT_EQ(scheduler->frames[1], sw::Time::frameCount()) << "in the frame of the change";
    EXPECT_EQ(check->currentNotificationTime, "8:30");
    EXPECT_EQ(sw::Scenes().FindObjectsOfType<ThirdPartyManager>().size(), 1u);
}

TEST_F(ThirdPartyManagerTest, WithoutASchedulerTheCheckerWarnsOncePerChange) {
    CreateRoot()->activeNotification.Reset();
    sw::LogCapture cap;
    auto* check = sw::GameObject::Create("Check")->AddComponent<CheckThridParty>();
    check->manager.name = "ThirdPartyManager";
    engine.StepFrames(5, kFrame);
    // The count takes warnings of any origin, so five frames must yield just this one; a retry
    // each frame would add more.
    EXPECT_EQ(cap.Count(sw::LogLevel::Warning), 1u);
    EXPECT_TRUE(cap.Contains(sw::LogLevel::Warning,
                             "CheckThridParty: the services root has no notification scheduler"));
}

}  // namespace
