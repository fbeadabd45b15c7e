/*
 * Pins down how the simulated publisher SDK behaves when engine frames are stepped by hand. A
 * full-screen ad opened with OpenAd sits on the overlay, counts down as frames pass, and then
 * reports an integer to its callback: 0 for success, 1 for failure, -1 for not ready. Ending an ad
 * early through Skip, Finish or CloseAd also reports on a later frame, so the tests step the
 * engine before reading the result. Ad-free channels differ and answer inside OpenAd. Later tests
 * build the SDK from a JSON settings asset with optional overrides, and replace the instance that
 * Publisher hands out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/publisher/Publisher.h"
#include "engine/publisher/SimulatedPublisherSdk.h"
#include "support/AssetFolder.h"

namespace {

// A fixed step turns delays into frame counts: 60 steps make one second, so a 0.5 second ad lasts
// about 30 steps.
constexpr float kFrame = 1.0f / 60.0f;

sw::PublisherSimulationSetting Channel(const char* channel, float delaySeconds = 2.0f) {
    sw::PublisherSimulationSetting s;
    s.Channel = channel;
    s.DelaySeconds = delaySeconds;
    return s;
}

// Collects ad results and where they arrived.
struct Results {
    std::vector<int> codes;
    std::vector<int64_t> frames;
    std::vector<std::thread::id> threads;
    // The returned callback keeps a raw pointer to this object, so a Results must outlive the ads
    // that may still report to it. It also reads the current engine, so one must exist when the
    // result arrives.
    sw::AdCallback Callback() {
        return [this](int result) {
            codes.push_back(result);
            frames.push_back(sw::Engine::Current().frame());
            threads.push_back(std::this_thread::get_id());
        };
    }
};

}  // namespace

TEST(SimulatedPublisherSdk, RewardedVideoShowsForItsDelayThenSucceeds) {
    sw::Engine engine;
    sw::SimulatedPublisherSdk sdk(Channel("oppo", 2.0f));
    Results results;
    // The listener fires when the ad appears and again when it goes, not for each countdown tick.
    // That is why the count is still only 2 after 121 frames.
    int overlayChanges = 0;
    sdk.overlay().AddListener([&] { ++overlayChanges; });

    sdk.OpenAd(sw::AdType::RewardedVideo, "shop_mfzs", results.Callback());
    ASSERT_TRUE(sdk.overlay().fullScreen());
    EXPECT_EQ(sdk.overlay().fullScreen()->placement, "shop_mfzs");
    EXPECT_EQ(sdk.overlay().fullScreen()->type, sw::AdType::RewardedVideo);
    EXPECT_TRUE(sdk.overlay().fullScreen()->skippable);
    EXPECT_EQ(overlayChanges, 1);

    engine.StepFrames(60, kFrame);
    ASSERT_TRUE(sdk.overlay().fullScreen());
    EXPECT_NEAR(sdk.overlay().fullScreen()->remainingSeconds, 1.0f, 0.02f);
    // 60 + 58 = 118 frames is just short of the 2 second delay, which is 120 frames, and 3 more
    // pass it. The margin on both sides absorbs float rounding in the summed frame times.
    engine.StepFrames(58, kFrame);
    EXPECT_TRUE(results.codes.empty());
    engine.StepFrames(3, kFrame);
    EXPECT_EQ(results.codes, (std::vector<int>{0}));
    EXPECT_FALSE(sdk.overlay().fullScreen());
    EXPECT_EQ(overlayChanges, 2);
    // Two more seconds without a second code show that the callback is called once per ad.
    engine.StepFrames(120, kFrame);
    EXPECT_EQ(results.codes.size(), 1u);
}

TEST(SimulatedPublisherSdk, NotReadyReportsMinusOneOnTheNextFrameWithoutShowing) {
    sw::Engine engine;
    auto setting = Channel("vivo");
    // The list blocks single placements: dj_mfzs is refused while shop_mfzs stays ready.
    setting.NotReadyPlacements = {"dj_mfzs"};
    sw::SimulatedPublisherSdk sdk(setting);
    Results results;

    EXPECT_FALSE(sdk.IsAdReady("dj_mfzs"));
    EXPECT_TRUE(sdk.IsAdReady("shop_mfzs"));
    sdk.OpenAd(sw::AdType::RewardedVideo, "dj_mfzs", results.Callback());
    EXPECT_TRUE(results.codes.empty()) << "never called back from inside OpenAd";
    EXPECT_FALSE(sdk.overlay().fullScreen());
    engine.Step(kFrame);
    EXPECT_EQ(results.codes, (std::vector<int>{-1}));

    // setting() gives access to the live settings, so a change affects an SDK that is already
    // running. AdsReady set to false blocks every placement checked here, including shop_mfzs,
    // which is not on the list.
    sdk.setting().AdsReady = false;
    EXPECT_FALSE(sdk.IsAdReady("shop_mfzs"));
    sdk.OpenAd(sw::AdType::Interstitial, "game_win", results.Callback());
    engine.Step(kFrame);
    EXPECT_EQ(results.codes, (std::vector<int>{-1, -1}));
}

// The engine is never stepped here, so both codes can only have come from inside OpenAd. Callers
// must therefore cope with a callback that runs before OpenAd returns on these channels, unlike on
// the others. Banner and native requests are dropped without touching the overlay.
TEST(SimulatedPublisherSdk, AdFreeChannelsGrantAtOnceAndShowNothing) {
    sw::Engine engine;
    for (const char* channel : {"common", "bh", "sucai"}) {
        sw::SimulatedPublisherSdk sdk(Channel(channel));
        int overlayChanges = 0;
        sdk.overlay().AddListener([&] { ++overlayChanges; });
        std::vector<int> codes;
        sdk.OpenAd(sw::AdType::RewardedVideo, "shop_mfzs", [&](int r) { codes.push_back(r); });
        sdk.OpenAd(sw::AdType::Interstitial, "game_win", [&](int r) { codes.push_back(r); });
        EXPECT_EQ(codes, (std::vector<int>{0, 0})) << channel;
        sdk.ShowBanner("banner");
        sdk.OpenNativeAd({0, 0, 100, 100}, "load_msg");
        EXPECT_EQ(overlayChanges, 0) << channel;
        EXPECT_FALSE(sdk.overlay().bannerVisible());
        EXPECT_TRUE(sdk.overlay().nativeAds().empty());
    }
}

TEST(SimulatedPublisherSdk, TheDefaultChannelIsCommon) {
    EXPECT_EQ(sw::SimulatedPublisherSdk().ChannelName(), "common");
    EXPECT_TRUE(sw::SimulatedPublisherSdk().IsAdFreeChannel());
}

TEST(SimulatedPublisherSdk, SkippingAVideoFailsAndAnInterstitialSucceeds) {
    sw::Engine engine;
    sw::SimulatedPublisherSdk sdk(Channel("oppo", 5.0f));
    Results results;
    // With no ad on screen there is nothing to skip, and Skip says so by returning false.
    EXPECT_FALSE(sdk.Skip());

    sdk.OpenAd(sw::AdType::RewardedVideo, "double_mfzs", results.Callback());
    engine.StepFrames(10, kFrame);
    EXPECT_TRUE(sdk.Skip());
    EXPECT_FALSE(sdk.overlay().fullScreen());
    engine.Step(kFrame);
    // Leaving a rewarded video early costs the reward, so the code is 1. The interstitial below
    // has no reward to lose and reports 0 when skipped.
    EXPECT_EQ(results.codes, (std::vector<int>{1}));

    sdk.OpenAd(sw::AdType::Interstitial, "level_win", results.Callback());
    EXPECT_TRUE(sdk.Skip());
    engine.Step(kFrame);
    EXPECT_EQ(results.codes, (std::vector<int>{1, 0}));

    // The overlay copies the flag into the ad's skippable field. Skip then refuses and leaves the
    // ad on screen, so Finish can still end it with a success.
    sdk.setting().VideoSkippable = false;
    sdk.OpenAd(sw::AdType::RewardedVideo, "shop_mfzs", results.Callback());
    EXPECT_FALSE(sdk.overlay().fullScreen()->skippable);
    EXPECT_FALSE(sdk.Skip());
    EXPECT_TRUE(sdk.Finish());
    engine.Step(kFrame);
    EXPECT_EQ(results.codes, (std::vector<int>{1, 0, 0}));
}

TEST(SimulatedPublisherSdk, ConfiguredFailureAndClosingAVideoReportOne) {
    sw::Engine engine;
    auto setting = Channel("csj", 0.5f);
    // Result decides what an ad reports once its delay has run out. Here 0.5 seconds is 30 frames,
    // and 40 steps go well past it.
    setting.Result = sw::AdResult::Failed;
    sw::SimulatedPublisherSdk sdk(setting);
    Results results;
    sdk.OpenAd(sw::AdType::RewardedVideo, "shop_mfzs", results.Callback());
    engine.StepFrames(40, kFrame);
    EXPECT_EQ(results.codes, (std::vector<int>{1}));

    sdk.setting().Result = sw::AdResult::Success;
    sdk.OpenAd(sw::AdType::RewardedVideo, "shop_mfzs", results.Callback());
    // Closing the video before its delay ends counts as a failure, even though the configured
    // Result is Success again.
    sdk.CloseAd("shop_mfzs");
    engine.Step(kFrame);
    EXPECT_EQ(results.codes, (std::vector<int>{1, 1}));
}

TEST(SimulatedPublisherSdk, CallbacksArriveOnTheMainThreadDuringAFrameEvenWhenPaused) {
    sw::Engine engine;
    sw::SimulatedPublisherSdk sdk(Channel("oppo", 1.0f));
    Results results;
    // Scaled time stands still at a scale of 0, which the check that timeAsDouble stays 0.0
    // confirms. The ad still ends, so its countdown does not depend on scaled time.
    sw::Time::SetTimeScale(0.0f);
    // The two hooks bracket a frame: the flag is true from FrameStart until EndOfFrame. The
    // callback copies it, which shows whether the result came while a frame was running.
    bool inFrame = false;
    engine.AddHook(sw::FramePhase::FrameStart, [&] { inFrame = true; });
    engine.AddHook(sw::FramePhase::EndOfFrame, [&] { inFrame = false; });
    bool arrivedInFrame = false;

    sdk.OpenAd(sw::AdType::RewardedVideo, "shop_mfzs", [&](int r) {
        arrivedInFrame = inFrame;
        // A fresh recorder is built and called at once, so the frame number and thread are those
        // of this delivery.
        results.Callback()(r);
    });
    engine.StepFrames(61, kFrame);
    ASSERT_EQ(results.codes, (std::vector<int>{0}));
    EXPECT_EQ(results.threads[0], std::this_thread::get_id());
    EXPECT_EQ(results.frames[0], 60);
    EXPECT_DOUBLE_EQ(sw::Time::timeAsDouble(), 0.0);
    // The simulation's hook was added after the test's first one, so inside the frame.
    EXPECT_TRUE(arrivedInFrame);
}

TEST(SimulatedPublisherSdk, OneFullScreenAdAtATimeAndCallbacksMayOpenTheNext) {
    sw::Engine engine;
    sw::SimulatedPublisherSdk sdk(Channel("oppo", 0.1f));
    Results second;
    std::vector<int> first;
    // The callback opens another ad while the SDK is still delivering the first result. This works
    // only if the finished ad has already left the screen by then, as otherwise the new one would
    // be turned away with -1 like the busy request below.
    sdk.OpenAd(sw::AdType::Interstitial, "game_win", [&](int r) {
        first.push_back(r);
        sdk.OpenAd(sw::AdType::RewardedVideo, "dj_mfzs", second.Callback());
    });
    Results busy;
    // The screen is taken by game_win, so this request gets -1 on the next frame and the ad on
    // show is left alone.
    sdk.OpenAd(sw::AdType::RewardedVideo, "shop_mfzs", busy.Callback());
    engine.Step(kFrame);
    EXPECT_EQ(busy.codes, (std::vector<int>{-1}));
    EXPECT_EQ(sdk.overlay().fullScreen()->placement, "game_win");

    // The 0.1 second delay is 6 frames. With the step above, 7 have now run, enough to finish
    // game_win and let its callback put dj_mfzs on screen. Another 7 finish that one.
    engine.StepFrames(6, kFrame);
    EXPECT_EQ(first, (std::vector<int>{0}));
    ASSERT_TRUE(sdk.overlay().fullScreen());
    EXPECT_EQ(sdk.overlay().fullScreen()->placement, "dj_mfzs");
    engine.StepFrames(7, kFrame);
    EXPECT_EQ(second.codes, (std::vector<int>{0}));
}

TEST(SimulatedPublisherSdk, BannersAndNativeAdsAreModelledByPlacement) {
    sw::Engine engine;
    auto setting = Channel("oppo");
    setting.NotReadyPlacements = {"mini_video"};
    sw::SimulatedPublisherSdk sdk(setting);

    sdk.ShowBanner("banner");
    EXPECT_TRUE(sdk.overlay().bannerVisible());
    EXPECT_EQ(sdk.overlay().bannerPlacement(), "banner");
    sdk.HideBanner("banner");
    EXPECT_FALSE(sdk.overlay().bannerVisible());

    const sw::ScreenRect area{10, 20, 300, 200};
    sdk.OpenNativeAd(area, "load_msg");
    // Unlike a full-screen ad, a placement that is not ready gets an entry on the overlay straight
    // away, marked as not loaded.
    sdk.OpenNativeAdWhenReady(area, "mini_video");
    ASSERT_EQ(sdk.overlay().nativeAds().size(), 2u);
    EXPECT_TRUE(sdk.overlay().nativeAds()[0].loaded);
    EXPECT_EQ(sdk.overlay().nativeAds()[0].area, area);
    EXPECT_FALSE(sdk.overlay().nativeAds()[1].loaded);

    // A frame alone does not load the entry. It loads on the first step after its placement has
    // left the not-ready list, so readiness is checked again as frames pass.
    engine.Step(kFrame);
    EXPECT_FALSE(sdk.overlay().nativeAds()[1].loaded);
    sdk.setting().NotReadyPlacements.clear();
    engine.Step(kFrame);
    EXPECT_TRUE(sdk.overlay().nativeAds()[1].loaded);

    // Closing is by placement. Removing load_msg moves mini_video from index 1 to index 0, so
    // indexes into nativeAds() do not survive a close.
    sdk.CloseAd("load_msg");
    ASSERT_EQ(sdk.overlay().nativeAds().size(), 1u);
    EXPECT_EQ(sdk.overlay().nativeAds()[0].placement, "mini_video");
}

TEST(SimulatedPublisherSdk, ConfigurationSwitchesAndLevelGating) {
    sw::PublisherSimulationSetting setting = Channel("oppo");
    setting.ConfigValues = {{"Email", "help@example.com"}};
    setting.CustomSwitches = {{"vlogo", "0"}};
    // The first two queries for vlogo get an empty string and the third gets the configured "0".
    // Callers thus have to treat an empty answer as not known yet and ask again.
    setting.CustomSwitchUnansweredQueries = 2;
    setting.AdsAllowedFromLevel = 2;
    setting.LevelGates = {{"game_win", 4}};
    sw::SimulatedPublisherSdk sdk(setting);

    EXPECT_EQ(sdk.GetConfigValue("Email", "none"), "help@example.com");
    // A key that is not configured returns the caller's default.
    EXPECT_EQ(sdk.GetConfigValue("zdcp", "30"), "30");
    EXPECT_EQ(sdk.GetCustomSwitch("vlogo"), "");
    EXPECT_EQ(sdk.GetCustomSwitch("vlogo"), "");
    EXPECT_EQ(sdk.GetCustomSwitch("vlogo"), "0");
    EXPECT_FALSE(sdk.GetServerSwitch("vlogo"));
    EXPECT_EQ(sdk.GetCustomSwitch("unknown"), "");

    EXPECT_FALSE(sdk.IsAdAllowedInLevel("level_win", 1));
    EXPECT_TRUE(sdk.IsAdAllowedInLevel("level_win", 2));
    // A gate for a placement takes the place of the general minimum: level 3 would pass
    // AdsAllowedFromLevel = 2, but game_win has its own gate of 4. Both limits are inclusive, so
    // level 2 and level 4 are allowed.
    EXPECT_FALSE(sdk.IsAdAllowedInLevel("game_win", 3));
    EXPECT_TRUE(sdk.IsAdAllowedInLevel("game_win", 4));
}

TEST(SimulatedPublisherSdk, PagesGoThroughThePlatformOpenerOnlyWhenTheyHaveAnAddress) {
    sw::RecordingUrlOpener opener;
    // The recording opener stands in for the platform service while this scope lives, so no real
    // page is opened.
    sw::ScopedPlatformService<sw::IUrlOpener> scope(opener);
    auto setting = Channel("oppo");
    setting.PrivacyPolicyUrl = "https://example.com/privacy";
    setting.UserAgreementUrl = "file:///etc/passwd";
    sw::SimulatedPublisherSdk sdk(setting);
    sdk.OpenPrivacyPolicy();
    sdk.OpenUserAgreement();
    // No address is set for this page, so the opener sees neither an open nor a refusal. The call
    // is still logged by the SDK.
    sdk.OpenMoreGames();
    EXPECT_EQ(opener.opened(), (std::vector<std::string>{"https://example.com/privacy"}));
    EXPECT_EQ(opener.refused(), (std::vector<std::string>{"file:///etc/passwd"}));
    EXPECT_EQ(sdk.CallCount("OpenMoreGames"), 1u);
}

TEST(SimulatedPublisherSdk, RecordsTheLatestCallsInOrder) {
    sw::Engine engine;
    auto setting = Channel("oppo");
    // Four calls go into a log of three, so the oldest, ReportLevelStart, falls out. CallCount
    // counts what is still in the log, which is why it gives 0 for that call even though it was
    // made.
    setting.CallLogCapacity = 3;
    sw::SimulatedPublisherSdk sdk(setting);
    sdk.ReportLevelStart("1");
    sdk.ReportEvent("self_ingame", {{"level", "1"}});
    engine.Step(kFrame);
    sdk.IsAdReady("shop_mfzs");
    sdk.ReportLevelFinish("1", "0");
    const auto calls = sdk.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].operation, "ReportEvent");
    EXPECT_EQ(calls[0].placement, "self_ingame");
    EXPECT_EQ(calls[0].detail, "level=1");
    // Each entry carries the frame on which it was made: 0 before the step and 1 after it.
    EXPECT_EQ(calls[0].frame, 0);
    EXPECT_EQ(calls[1].operation, "IsAdReady");
    EXPECT_EQ(calls[1].frame, 1);
    EXPECT_EQ(calls[2].operation, "ReportLevelFinish");
    EXPECT_EQ(sdk.CallCount("ReportLevelStart"), 0u);
    sdk.ClearCalls();
    EXPECT_TRUE(sdk.Calls().empty());
}

TEST(SimulatedPublisherSdk, ExitDialogAndQuit) {
    sw::Engine engine;
    auto setting = Channel("oppo");
    setting.ExitDialogSupported = true;
    sw::SimulatedPublisherSdk sdk(setting);
    EXPECT_TRUE(sdk.IsExitDialogSupported());
    // Opening the dialog is recorded but does not ask the application to quit. Only the explicit
    // Quit sets that flag.
    sdk.OpenExitDialog();
    EXPECT_EQ(sdk.CallCount("OpenExitDialog"), 1u);
    EXPECT_FALSE(sw::Application::isQuitRequested());
    sdk.Quit();
    EXPECT_TRUE(sw::Application::isQuitRequested());
}

TEST(SimulatedPublisherSdk, OutlivesOrPrecedesItsEngineSafely) {
    // The SDK is created before any engine exists in this test, so it cannot rely on one in its
    // constructor. Even with a delay of 0 the result waits for a frame, and the first engine is
    // destroyed without running one.
    sw::SimulatedPublisherSdk sdk(Channel("oppo", 0.0f));
    std::vector<int> codes;
    {
        sw::Engine engine;
        sdk.OpenAd(sw::AdType::RewardedVideo, "shop_mfzs", [&](int r) { codes.push_back(r); });
    }  // the engine goes with the ad still on screen
    EXPECT_TRUE(codes.empty());
    sw::Engine next;
    // The ad opened under the old engine is still held by the SDK. Skipping it reports 1, as for
    // any rewarded video, once the new engine steps.
    sdk.Skip();  // attaches to the running engine
    next.Step(kFrame);
    EXPECT_EQ(codes, (std::vector<int>{1}));
    {
        sw::SimulatedPublisherSdk shortLived(Channel("oppo", 1.0f));
        shortLived.OpenAd(sw::AdType::RewardedVideo, "dj_mfzs", [&](int r) { codes.push_back(r); });
    }  // gone before its result: nothing is delivered, nothing dangles
    // 90 frames are 1.5 seconds, past the 1 second delay of the destroyed SDK, so a leftover frame
    // hook would have had time to fire.
    next.StepFrames(90, kFrame);
    EXPECT_EQ(codes, (std::vector<int>{1}));
}

TEST(PublisherSimOptions, ParseResultNamesAndCodes) {
    // Names match in any letter case, and the numbers are the same codes the ad callbacks receive.
    // Other text, including an empty string, gives nullopt instead of a default result.
    const std::pair<const char*, std::optional<sw::AdResult>> cases[] = {
        {"success", sw::AdResult::Success},
        {"Failed", sw::AdResult::Failed},
        {"NOTREADY", sw::AdResult::NotReady},
        {"-1", sw::AdResult::NotReady},
        {"0", sw::AdResult::Success},
        {"1", sw::AdResult::Failed},
        {"2", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(sw::PublisherSimOptions::ParseResult(text), expected) << text;
}

TEST(PublisherSimOptions, OverrideTheSettingsAsset) {
    sw::test::AssetFolder assets;
    // Content that an earlier test cached could otherwise be served in place of the files written
    // here.
    sw::Content::ClearCaches();
    assets.Write("settings/PublisherSimulation.json",
                 R"({"Channel": "vivo", "ProjectId": "445561", "DelaySeconds": 4.5,
                     "Result": "Failed", "ConfigValues": [{"Name": "Email", "Value": "a@b.c"}]})");
    auto fromAsset = sw::SimulatedPublisherSdk::FromAssets();
    EXPECT_EQ(fromAsset->ChannelName(), "vivo");
    EXPECT_EQ(fromAsset->ProjectId(), "445561");
    EXPECT_FLOAT_EQ(fromAsset->setting().DelaySeconds, 4.5f);
    EXPECT_EQ(fromAsset->setting().Result, sw::AdResult::Failed);
    EXPECT_EQ(fromAsset->GetConfigValue("Email", ""), "a@b.c");

    // Options that are set replace the asset's values, and the rest keep them: the channel changes
    // to oppo while ProjectId stays 445561. The negative delay is raised to 0 with a warning.
    sw::PublisherSimOptions options;
    options.channel = "oppo";
    options.adsReady = false;
    options.result = sw::AdResult::Success;
    options.delaySeconds = -3.0f;
    sw::LogCapture log;
    auto overridden = sw::SimulatedPublisherSdk::FromAssets(options);
    EXPECT_EQ(overridden->ChannelName(), "oppo");
    EXPECT_EQ(overridden->ProjectId(), "445561");
    EXPECT_FALSE(overridden->IsAdReady("shop_mfzs"));
    EXPECT_EQ(overridden->setting().Result, sw::AdResult::Success);
    EXPECT_FLOAT_EQ(overridden->setting().DelaySeconds, 0.0f);
    EXPECT_TRUE(log.ContainsSubstring(sw::LogLevel::Warning, "negative ad delay"));

    // Unready placements from the command line join the asset's, and the default SDK is
    // rebuilt with the options.
    assets.Write("settings/PublisherSimulation.json",
                 R"({"Channel": "vivo", "NotReadyPlacements": ["dj_mfzs"]})");
    sw::PublisherSimOptions unready;
    unready.channel = "oppo";
    unready.notReadyPlacements = {"shop_mfzs", "dj_mfzs"};
    sw::Publisher::SetSimulationOptions(unready);
    sw::IPublisherSdk& sdk = sw::Publisher::Sdk();
    EXPECT_EQ(sdk.ChannelName(), "oppo");
    EXPECT_FALSE(sdk.IsAdReady("shop_mfzs"));
    EXPECT_FALSE(sdk.IsAdReady("dj_mfzs"));
    EXPECT_TRUE(sdk.IsAdReady("double_mfzs"));
    // The asset lists dj_mfzs and the options list shop_mfzs and dj_mfzs. The merged list has two
    // entries, so the duplicate is kept once. The cast relies on the default SDK being a simulated
    // one.
    EXPECT_EQ(static_cast<sw::SimulatedPublisherSdk&>(sdk).setting().NotReadyPlacements.size(), 2u);
    // The options are held by Publisher, not by this test, and would otherwise carry over into
    // later tests.
    sw::Publisher::ResetToDefaults();
    sw::Content::ClearCaches();
}

TEST(PublisherSimOptions, MissingOrMalformedAssetFallsBackToTheBuiltInSettings) {
    sw::test::AssetFolder assets;
    sw::Content::ClearCaches();
    {
        // FromAssets still returns a working SDK when the file is missing. The failure shows up as
        // a single error in the log, not as an exception or a null pointer.
        sw::LogCapture log;
        auto sdk = sw::SimulatedPublisherSdk::FromAssets();
        EXPECT_EQ(sdk->ChannelName(), "common");
        EXPECT_EQ(log.Count(sw::LogLevel::Error), 1u);
    }
    // A number where a string belongs is rejected, and the logged error names the offending key.
    assets.Write("settings/PublisherSimulation.json", R"({"Channel": 7})");
    {
        sw::LogCapture log;
        auto sdk = sw::SimulatedPublisherSdk::FromAssets();
        EXPECT_EQ(sdk->ChannelName(), "common");
        EXPECT_TRUE(log.ContainsSubstring(sw::LogLevel::Error, "Channel"));
    }
    sw::Content::ClearCaches();
}

// No temporary asset folder is set up here, so this reads the project's own settings file and
// fails if an edit there no longer parses or changes the default channel.
TEST(PublisherSimOptions, TheShippedAssetReads) {
    sw::Content::ClearCaches();
    sw::LogCapture log;
    auto sdk = sw::SimulatedPublisherSdk::FromAssets();
    EXPECT_EQ(log.Count(sw::LogLevel::Error), 0u);
    EXPECT_EQ(sdk->ChannelName(), "common");
    EXPECT_TRUE(sdk->GetServerSwitch("vlogo"));
}

TEST(Publisher, InstalledSdkReplacesTheDefaultForAScope) {
    sw::Publisher::ResetToDefaults();
    sw::IPublisherSdk* fallback = &sw::Publisher::Sdk();
    EXPECT_EQ(fallback->ChannelName(), "common");
    {
        sw::SimulatedPublisherSdk oppo(Channel("oppo"));
        // Declared after oppo, so it is destroyed first and Publisher stops using oppo before that
        // object goes away.
        sw::ScopedPublisherSdk scope(oppo);
        EXPECT_EQ(sw::Publisher::Sdk().ChannelName(), "oppo");
    }
    // Comparing addresses shows that the same default instance comes back, not a newly built one
    // with equal settings.
    EXPECT_EQ(&sw::Publisher::Sdk(), fallback);
    sw::Publisher::ResetToDefaults();
}
