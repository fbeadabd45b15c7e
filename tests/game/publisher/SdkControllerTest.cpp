/*
 * Tests the static bridge between the game and the publisher SDK: channel matching, video,
 * interstitial, native and banner ads, test-build detection and store pages. A test picks a
 * channel, which installs a fresh simulated SDK, may register a recording UI, calls SdkController,
 * and then reads callbacks, flags and the SDK's call log. Some results must arrive before the call
 * returns, others after the simulated delay, so where a test steps frames matters. The bridge's
 * state is static and is reset before and after each test.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/publisher/Publisher.h"
#include "engine/publisher/SimulatedPublisherSdk.h"
#include "publisher/SdkController.h"
#include "support/AssetFolder.h"

// Stands in for the publisher overlay: records what the bridge asks of it.
class RecordingSdkUseUI : public sw::Component, public ISdkUseUI {
public:
    std::vector<std::string> tips;
    std::vector<bool> bannerStates;
    // The two areas differ in every field, so a test can tell which one the bridge passed to the
    // SDK.
    sw::ScreenRect loadMsg{10, 20, 300, 400};
    sw::ScreenRect miniVideo{5, 6, 70, 80};

    void creatShowTips(const std::string& text) override { tips.push_back(text); }
    sw::ScreenRect LoadMsgRect() const override { return loadMsg; }
    sw::ScreenRect MiniVideoRect() const override { return miniVideo; }
    void SetIsshowBanner(bool isshow) override { bannerStates.push_back(isshow); }
};

namespace {

// Sixty such frames make about one second, twice the simulated delay of 0.5 s, so an open ad has
// finished by then.
constexpr float kFrame = 1.0f / 60.0f;

// The flags would otherwise carry over from one test to the next. It runs again in TearDown,
// before the fixture's members are destroyed, so the bridge lets go of the UI while the engine
// still holds its objects.
void ResetBridge() {
    SdkController::isAd = true;
    SdkController::isShowAd = false;
    SdkController::isYsAdOpen = false;
    SdkController::isOpenAdWhenRead = false;
    SdkController::isOpenHt = false;
    SdkController::SetInDevelopmentEnvironment(false);
    SdkController::ClearUseUI();
}

sw::PublisherSimulationSetting OnChannel(const std::string& channel) {
    sw::PublisherSimulationSetting s;
    s.Channel = channel;
    s.DelaySeconds = 0.5f;
    return s;
}

class SdkControllerTest : public ::testing::Test {
protected:
    void SetUp() override { ResetBridge(); }
    void TearDown() override { ResetBridge(); }

    // The old scope ends before emplace destroys the SDK it was built on. The new SDK has an empty
    // call log and default settings, so tests must change settings after this call.
    void UseChannel(const std::string& channel) {
        scope.reset();
        sdk.emplace(OnChannel(channel));
        scope.emplace(*sdk);
    }
    // Each call registers a new recorder in place of the last one; the object itself stays with
    // the engine.
    RecordingSdkUseUI* AddUI() {
        auto* ui = sw::GameObject::Create("SDKUseUI")->AddComponent<RecordingSdkUseUI>();
        SdkController::SetUseUI(ui);
        return ui;
    }
    size_t Calls(const char* operation) const { return sdk->CallCount(operation); }
    std::vector<sw::PublisherCall> CallsOf(const char* operation) const {
        std::vector<sw::PublisherCall> out;
        for (const auto& c : sdk->Calls())
            if (c.operation == operation) out.push_back(c);
        return out;
    }

    // Members are destroyed in reverse order: first the scope, then the SDK it refers to, then the
    // engine.
    sw::Engine engine;
    std::optional<sw::SimulatedPublisherSdk> sdk;
    std::optional<sw::ScopedPublisherSdk> scope;
};

// The matches list holds the types that must answer true; every other type in the test's list must
// answer false.
struct ChannelCase {
    const char* name;
    std::vector<channelType> matches;
    bool isChannel;
    bool isCommon;
};

TEST_F(SdkControllerTest, ChannelNamesMatchTheirGroups) {
    // Groups overlap and are not plain prefixes: vivoml matches both vivo and vivoml, while vivosd
    // matches vivoml alone. The name bh counts as common in IsCommon yet matches no type, the name
    // none does not match channelType::none, and case matters, as OPPO shows.
    const std::vector<ChannelCase> cases = {
        {"oppo", {channelType::oppo}, false, false},
        {"oppoml", {channelType::oppo}, false, false},
        {"oppomj", {channelType::oppo}, false, false},
        {"oppo2", {channelType::oppo}, false, false},
        {"vivo", {channelType::vivo}, false, false},
        {"vivoml", {channelType::vivo, channelType::vivoml}, false, false},
        {"vivosd", {channelType::vivoml}, false, false},
        {"csj", {channelType::csj}, false, false},
        {"common", {channelType::common}, false, true},
        {"bh", {}, false, true},
        {"sucai", {channelType::sucai}, true, false},
        {"none", {}, false, false},
        {"", {}, false, false},
        {"OPPO", {}, false, false},
    };
    const channelType all[] = {channelType::none,  channelType::oppo,   channelType::vivo,
                               channelType::csj,   channelType::common, channelType::sucai,
                               channelType::vivoml};
    for (const auto& c : cases) {
        UseChannel(c.name);
        for (channelType t : all) {
            const bool expected =
                std::find(c.matches.begin(), c.matches.end(), t) != c.matches.end();
            EXPECT_EQ(SdkController::GetchannelType(t), expected)
                << "channel \"" << c.name << "\", type " << static_cast<int>(t);
        }
        EXPECT_EQ(SdkController::IsChannel(), c.isChannel) << c.name;
        EXPECT_EQ(SdkController::IsCommon(), c.isCommon) << c.name;
    }
}

TEST_F(SdkControllerTest, AdFreeChannelsGrantVideosAtOnceAndSkipEverythingElse) {
    for (const char* channel : {"sucai", "common", "bh"}) {
        UseChannel(channel);
        // No ad is ready, so the granted video and the true answer from adReady come from the
        // channel and not from the SDK.
        sdk->setting().AdsReady = false;
        auto* ui = AddUI();
        std::vector<bool> results;
        SdkController::creatVideoAd("shop_mfzs", [&](bool ok) { results.push_back(ok); });
        EXPECT_EQ(results, std::vector<bool>{true}) << channel << ": granted before returning";
        EXPECT_TRUE(SdkController::adReady(AdType::Video, "shop_mfzs")) << channel;

        int interstitialDone = 0;
        // The callback must run even though no ad is shown, because the caller continues its flow
        // from there.
        SdkController::creatCPAd("game_win", 10, [&] { ++interstitialDone; });
        EXPECT_EQ(interstitialDone, 1) << channel;
        SdkController::creatYsAD(true);
        SdkController::OpenYsAdWhenRead(true, false);
        SdkController::showcAdBanner(true);
        EXPECT_FALSE(SdkController::isYsAdOpen) << channel;
        EXPECT_FALSE(SdkController::isOpenAdWhenRead) << channel;

        for (const char* op : {"OpenAd", "OpenNativeAd", "OpenNativeAdWhenReady", "ShowBanner",
                               "HideBanner", "CloseAd", "IsAdAllowedInLevel"})
            EXPECT_EQ(Calls(op), 0u) << channel << ": " << op;
        EXPECT_TRUE(ui->tips.empty()) << channel;
        EXPECT_TRUE(ui->bannerStates.empty()) << channel;
        // A second of frames gives a late, repeated grant the chance to show up.
        engine.StepFrames(60, kFrame);
        EXPECT_EQ(results.size(), 1u) << channel;
    }
}

TEST_F(SdkControllerTest, ReadyVideoOpensAndReportsTheResultAsAFlag) {
    UseChannel("oppo");
    std::vector<bool> results;
    SdkController::creatVideoAd("dj_mfzs", [&](bool ok) { results.push_back(ok); });
    EXPECT_TRUE(results.empty()) << "the video is on screen";
    const auto opened = CallsOf("OpenAd");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].placement, "dj_mfzs");
    EXPECT_EQ(opened[0].detail, "RewardedVideo");
    // Asking for a video that is ready reports one event naming its placement; the interstitial
    // and not-ready tests expect none.
    const auto events = CallsOf("ReportEvent");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].placement, "ad_video_ready");
    EXPECT_EQ(events[0].detail, "ad_pos=dj_mfzs");

    engine.StepFrames(60, kFrame);
    EXPECT_EQ(results, std::vector<bool>{true});

    // Closed early: the SDK reports failure and no reward is due.
    SdkController::creatVideoAd("double_mfzs", [&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(sdk->Skip());
    // One frame is far shorter than the 0.5 s delay, so the false result comes from the skip and
    // not from the ad running out.
    engine.Step(kFrame);
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
}

TEST_F(SdkControllerTest, VideoThatIsNotReadyFailsAtOnceWithTheTip) {
    UseChannel("vivo");
    // This makes one placement unavailable, while AdsReady, used in other tests, turns all of them
    // off.
    sdk->setting().NotReadyPlacements = {"shop_mfzs"};
    auto* ui = AddUI();
    std::vector<bool> results;
    SdkController::creatVideoAd("shop_mfzs", [&](bool ok) { results.push_back(ok); });
    // No frame has been stepped, so the failure must be delivered inside the call.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(ui->tips, std::vector<std::string>{"广告未加载......"});
    EXPECT_EQ(Calls("OpenAd"), 0u);
    EXPECT_EQ(Calls("ReportEvent"), 0u) << "a placement that is not ready is not reported";
    EXPECT_FALSE(SdkController::adReady(AdType::Video, "shop_mfzs"));
}

TEST_F(SdkControllerTest, WithoutThePublisherUiTheTipIsLoggedAndTheRequestStillFails) {
    UseChannel("vivo");
    sdk->setting().AdsReady = false;
    sw::LogCapture cap;
    std::vector<bool> results;
    SdkController::creatVideoAd("shop_mfzs", [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_TRUE(cap.Contains(sw::LogLevel::Warning,
                             "SdkController: no publisher UI; tip not shown: 广告未加载......"));
    // A destroyed overlay counts as none.
    auto* ui = AddUI();
    // The bridge still had this overlay registered when it was destroyed, so UseUI must notice
    // that and return null instead of a dangling pointer.
    sw::DestroyImmediate(ui->gameObject());
    EXPECT_EQ(SdkController::UseUI(), nullptr);
    // An empty callback must be accepted. The tip still goes to the log, which makes the second
    // warning after the one from the first request.
    SdkController::creatVideoAd("shop_mfzs", {});
    EXPECT_EQ(cap.Count(sw::LogLevel::Warning), 2u);
}

TEST_F(SdkControllerTest, MasterSwitchOffGrantsVideosSkipsInterstitialsKeepsNativeAndBanner) {
    UseChannel("oppo");
    AddUI();
    // The master switch covers videos and interstitials. A video counts as watched and an
    // interstitial as finished, both at once and without an OpenAd call.
    SdkController::isAd = false;
    std::vector<bool> results;
    SdkController::creatVideoAd("shop_mfzs", [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, std::vector<bool>{true});
    int done = 0;
    SdkController::creatCPAd("game_fail", 5, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Calls("OpenAd"), 0u);

    // Opening the native ad hides the banner rather than showing it, so the single ShowBanner
    // counted below belongs to the next call.
    SdkController::creatYsAD(true);
    SdkController::showcAdBanner(true);
    EXPECT_EQ(Calls("OpenNativeAd"), 1u);
    EXPECT_EQ(Calls("ShowBanner"), 1u);
}

TEST_F(SdkControllerTest, OnlyOneInterstitialAtATime) {
    UseChannel("oppo");
    int first = 0, second = 0;
    SdkController::creatCPAd("level_win", 3, [&] { ++first; });
    EXPECT_TRUE(SdkController::isShowAd);
    EXPECT_EQ(first, 0);
    // The first ad is still on screen because no frame has run, so isShowAd blocks this one.
    SdkController::creatCPAd("game_win", 3, [&] { ++second; });
    EXPECT_EQ(second, 1) << "skipped, so its callback runs at once";
    const auto opened = CallsOf("OpenAd");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].placement, "level_win");
    EXPECT_EQ(opened[0].detail, "Interstitial");

    engine.StepFrames(60, kFrame);
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(SdkController::isShowAd);
    // The result must have cleared the guard, or this request would be skipped too. It also shows
    // that an empty callback is accepted.
    SdkController::creatCPAd("game_win", 3, {});
    EXPECT_EQ(Calls("OpenAd"), 2u) << "the guard is cleared by the result";
}

TEST_F(SdkControllerTest, InterstitialFollowsLevelGatingAndReadiness) {
    UseChannel("vivo");
    // The gate admits level 4 and above: the request at level 3 is skipped and its callback runs,
    // while those at level 4 pass on to the readiness check.
    sdk->setting().LevelGates = {{"game_fail", 4}};
    int done = 0;
    SdkController::creatCPAd("game_fail", 3, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Calls("IsAdReady"), 0u) << "readiness is asked only once the level allows it";
    sdk->setting().NotReadyPlacements = {"game_fail"};
    SdkController::creatCPAd("game_fail", 4, nullptr);
    EXPECT_EQ(Calls("OpenAd"), 0u);
    // An ad that never opened must not leave the guard set, or the request after this one would be
    // blocked for good.
    EXPECT_FALSE(SdkController::isShowAd);
    sdk->setting().NotReadyPlacements.clear();
    SdkController::creatCPAd("game_fail", 4, nullptr);
    EXPECT_EQ(Calls("OpenAd"), 1u);
    EXPECT_EQ(Calls("ReportEvent"), 0u) << "interstitial readiness is not reported";
}

TEST_F(SdkControllerTest, NativeMessageAdOpensOnceAndSwapsWithTheBanner) {
    UseChannel("oppo");
    auto* ui = AddUI();
    SdkController::creatYsAD(true);
    // isYsAdOpen is already true, so the repeat must do nothing: one native ad is opened and the
    // banner is hidden once.
    SdkController::creatYsAD(true);
    EXPECT_TRUE(SdkController::isYsAdOpen);
    EXPECT_EQ(Calls("OpenNativeAd"), 1u);
    EXPECT_EQ(Calls("HideBanner"), 1u);
    ASSERT_EQ(sdk->overlay().nativeAds().size(), 1u);
    EXPECT_EQ(sdk->overlay().nativeAds()[0].placement, "load_msg");
    EXPECT_EQ(sdk->overlay().nativeAds()[0].area, ui->loadMsg);

    sw::LogCapture cap;
    SdkController::creatYsAD(false);
    SdkController::creatYsAD(false);
    EXPECT_FALSE(SdkController::isYsAdOpen);
    EXPECT_EQ(Calls("ShowBanner"), 1u);
    const auto closed = CallsOf("CloseAd");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].placement, "load_msg");
    EXPECT_TRUE(sdk->overlay().nativeAds().empty());
    EXPECT_TRUE(sdk->overlay().bannerVisible());
    // The UI hears one false from opening and one true from closing; the repeated calls add no
    // entries.
    EXPECT_EQ(ui->bannerStates, (std::vector<bool>{false, true}));
    EXPECT_TRUE(cap.Contains(sw::LogLevel::Info, "开始调用banner广告"));
}

TEST_F(SdkControllerTest, MiniVideoRemembersWhetherToReopenAfterTheExitPanel) {
    UseChannel("csj");
    auto* ui = AddUI();
    // isOpenAdWhenRead says whether mini_video is on screen now, isOpenHt whether it should come
    // back later. Opening sets both.
    SdkController::OpenYsAdWhenRead(true, false);
    EXPECT_TRUE(SdkController::isOpenAdWhenRead);
    EXPECT_TRUE(SdkController::isOpenHt);
    ASSERT_EQ(sdk->overlay().nativeAds().size(), 1u);
    EXPECT_EQ(sdk->overlay().nativeAds()[0].placement, "mini_video");
    EXPECT_EQ(sdk->overlay().nativeAds()[0].area, ui->miniVideo);

    // The exit panel hides it, passing along whether it was visible.
    SdkController::OpenYsAdWhenRead(false, SdkController::isOpenAdWhenRead);
    EXPECT_FALSE(SdkController::isOpenAdWhenRead);
    EXPECT_TRUE(SdkController::isOpenHt);
    EXPECT_EQ(CallsOf("CloseAd").at(0).placement, "mini_video");

    // A second hide passes false and wipes the memory, so whoever hides the ad for a panel must do
    // it once per opening.
    SdkController::OpenYsAdWhenRead(false, SdkController::isOpenAdWhenRead);
    EXPECT_FALSE(SdkController::isOpenHt);
}

TEST_F(SdkControllerTest, BannerIsShownHiddenAndMirrored) {
    UseChannel("vivo");
    auto* ui = AddUI();
    SdkController::showcAdBanner(true);
    EXPECT_TRUE(sdk->overlay().bannerVisible());
    EXPECT_EQ(sdk->overlay().bannerPlacement(), "banner");
    SdkController::showcAdBanner(false);
    EXPECT_FALSE(sdk->overlay().bannerVisible());
    EXPECT_EQ(ui->bannerStates, (std::vector<bool>{true, false}));
    // mini_video was never opened here, yet the request still reaches the SDK with its name.
    SdkController::closeAd("mini_video");
    EXPECT_EQ(CallsOf("CloseAd").at(0).placement, "mini_video");
}

TEST_F(SdkControllerTest, TestBuildsAreDevelopmentTestProjectsOrTheMaterialChannel) {
    struct Case {
        const char* channel;
        const char* projectId;
        bool dev;
        bool expected;
    };
    // Project ids are matched one by one, not as a range: 333349 and 333351 count as test
    // projects, but 333350 between them does not. The sucai channel or the development flag is
    // enough on its own.
    const Case cases[] = {
        {"oppo", "333351", false, true},  {"oppo", "333313", false, true},
        {"oppo", "333349", false, true},  {"oppo", "445561", false, true},
        {"oppo", "333350", false, false}, {"sucai", "1", false, true},
        {"common", "1", false, false},    {"vivo", "1", true, true},
    };
    for (const Case& c : cases) {
        UseChannel(c.channel);
        // Set after UseChannel, because that call replaces the SDK together with its settings.
        sdk->setting().ProjectId = c.projectId;
        SdkController::SetInDevelopmentEnvironment(c.dev);
        EXPECT_EQ(SdkController::IsTest(), c.expected) << c.channel << " " << c.projectId;
    }
}

TEST_F(SdkControllerTest, FeedbackAddressComesFromTheSdkOrThePlaceholder) {
    sw::test::AssetFolder assets;
    assets.Write("settings/SdkControllerSetting.json",
                 R"({"DevelopmentEmail": "dev@example.com"})");
    UseChannel("vivo");
    // The SDK's Email value is used first. Once the development flag is set, the address from the
    // settings file replaces it, although the SDK value is still there.
    sdk->setting().ConfigValues = {{"Email", "support@example.org"}};
    EXPECT_EQ(SdkController::GetVivoEmail(), "反馈邮箱:support@example.org");
    SdkController::SetInDevelopmentEnvironment(true);
    EXPECT_EQ(SdkController::GetVivoEmail(), "反馈邮箱:dev@example.com");
}

TEST_F(SdkControllerTest, StorePagesAreSingleSdkCalls) {
    UseChannel("oppo");
    // These calls need neither a registered UI nor a frame: each reaches the SDK before it
    // returns.
    SdkController::MoreSplendid_op();
    SdkController::UserAgreementBy();
    SdkController::PrivacyPolicy();
    SdkController::OnClickOpenDaemonScreenDebugDialog();
    for (const char* op :
         {"OpenMoreGames", "OpenUserAgreement", "OpenPrivacyPolicy", "OpenDebugDialog"})
        EXPECT_EQ(Calls(op), 1u) << op;
}

// Delivers each ad result twice, as a faulty SDK might.
class RepeatingSdk : public sw::SimulatedPublisherSdk {
public:
    using SimulatedPublisherSdk::SimulatedPublisherSdk;
    // Both results arrive before OpenAd returns, so the bridge's handler runs while the bridge is
    // still inside its own call.
    void OpenAd(sw::AdType, std::string_view, sw::AdCallback callback) override {
        callback(static_cast<int>(sw::AdResult::Success));
        callback(static_cast<int>(sw::AdResult::Success));
    }
};

TEST_F(SdkControllerTest, ARepeatedResultGrantsOnce) {
    // This test installs its own SDK and leaves the fixture's sdk empty, so the Calls helpers must
    // not be used here. The scope is declared second and therefore ends before the SDK it refers
    // to.
    RepeatingSdk repeating(OnChannel("oppo"));
    sw::ScopedPublisherSdk use(repeating);
    int granted = 0, closed = 0;
    SdkController::creatVideoAd("shop_mfzs", [&](bool ok) { granted += ok ? 1 : 0; });
    SdkController::creatCPAd("game_win", 2, [&] { ++closed; });
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(closed, 1);
    // The result came during OpenAd, so the guard has to be set before that call; set afterwards,
    // it would stay true and block later interstitials.
    EXPECT_FALSE(SdkController::isShowAd);
}

}  // namespace
