/*
 * Checks that SimulatedAdOverlayView draws what the simulated SDK currently has open: full-screen
 * ads with a countdown, native ads in their areas, and the banner. Requests go to the SDK directly
 * or through SdkController, and the view picks up the change on the next engine step, so each
 * check follows a step. Input runs the other way: pressing the skip button ends the ad in the SDK,
 * whose result then reaches the caller's callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PublisherUiWorld.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/publisher/SimulatedAdOverlayView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

class SimulatedAdOverlayViewTest : public PublisherUiWorld {
protected:
    // The SDK is installed before the view is created, and one frame is stepped so that the view
    // has started before a test uses it. If the prefab cannot be loaded or lacks the component,
    // view stays null, which the first test asserts against.
    SimulatedAdOverlayViewTest() {
        UseChannel("oppo");
        sw::GameObject* go = sw::Instantiate("UI/SimulatedAdOverlay");
        view = go ? go->GetComponent<sw::SimulatedAdOverlayView>() : nullptr;
        engine.Step(kDt);
    }

    bool FullScreenShown() const { return view->fullScreenPanel->activeSelf(); }
    // Slots can be null or inactive, so the list is limited to the ads now on screen, in slot
    // order.
    std::vector<std::string> NativeLabels() const {
        std::vector<std::string> labels;
        for (const auto& v : view->nativeViews())
            if (v && v->activeSelf())
                labels.push_back(v->GetComponentInChildren<sw::Text>(true)->text());
        return labels;
    }

    sw::SimulatedAdOverlayView* view = nullptr;
};

TEST_F(SimulatedAdOverlayViewTest, AVideoShowsItsPlacementAndCountdownAndSkippingFailsIt) {
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(FullScreenShown());
    std::vector<bool> results;
    SdkController::creatVideoAd("shop_mfzs", [&](bool ok) { results.push_back(ok); });
    engine.Step(kDt);
    ASSERT_TRUE(FullScreenShown());
    EXPECT_EQ(view->titleLabel->text(), "激励视频 (模拟): shop_mfzs");
    // Remaining time is rounded up to whole seconds. One step has used 0.25 s, so 1.75 shows as 2;
    // three more steps leave 1.0, which shows as 1.
    EXPECT_EQ(view->countdownLabel->text(), "2") << "1.75 s left of 2";
    EXPECT_TRUE(view->skipButton->gameObject()->activeSelf());
    EXPECT_EQ(view->skipLabel->text(), "跳过");

    // The countdown runs in real time: a paused game still sees the ad end.
    sw::Time::SetTimeScale(0.0f);
    engine.StepFrames(3, kDt);
    EXPECT_EQ(view->countdownLabel->text(), "1");

    view->skipButton->Press();
    // The press is followed by one step before the checks, so that the result is delivered and the
    // panel redrawn.
    engine.Step(kDt);
    EXPECT_EQ(results, std::vector<bool>{false}) << "a skipped video grants nothing";
    EXPECT_FALSE(FullScreenShown());
    // A value of -1 means that no countdown is on display.
    EXPECT_EQ(view->shownSeconds(), -1);
}

TEST_F(SimulatedAdOverlayViewTest, AnInterstitialRunsOutOrClosesWithSuccess) {
    int closed = 0;
    SdkController::creatCPAd("game_win", 5, [&] { ++closed; });
    engine.Step(kDt);
    ASSERT_TRUE(FullScreenShown());
    EXPECT_EQ(view->titleLabel->text(), "插屏广告 (模拟): game_win");
    EXPECT_EQ(view->skipLabel->text(), "关闭");
    // The button is not pressed, so the callback count of one comes from the ad running out by
    // itself.
    engine.StepFrames(8, kDt);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(FullScreenShown());

    // A video that may not be skipped shows no skip button.
    sdk->setting().VideoSkippable = false;
    SdkController::creatVideoAd("dj_mfzs", nullptr);
    engine.Step(kDt);
    EXPECT_FALSE(view->skipButton->gameObject()->activeSelf());
}

TEST_F(SimulatedAdOverlayViewTest, NativeAdsAndTheBannerAreDrawnWhereTheSdkPutsThem) {
    const sw::ScreenRect area{108, 192, 540, 384};
    sdk->OpenNativeAd(area, "load_msg");
    // A placement that is not ready still gets its slot, marked with a loading suffix.
    sdk->setting().NotReadyPlacements = {"mini_video"};
    sdk->OpenNativeAdWhenReady({0, 0, 10, 10}, "mini_video");
    sdk->ShowBanner("banner");
    engine.Step(kDt);
    EXPECT_EQ(NativeLabels(), (std::vector<std::string>{"load_msg", "mini_video (加载中)"}));
    engine.Step(kDt);  // the layout is written at the end of a frame
    const sw::Rect drawn = view->nativeViews()[0]->GetComponent<sw::RectTransform>()->screenRect();
    // The layout turns screen pixels into canvas units and back, so the edges are compared with a
    // small tolerance.
    EXPECT_NEAR(drawn.x, area.x, 0.01f);
    EXPECT_NEAR(drawn.y, area.y, 0.01f);
    EXPECT_NEAR(drawn.width, area.width, 0.01f);
    EXPECT_NEAR(drawn.height, area.height, 0.01f);
    EXPECT_TRUE(view->bannerPanel->activeSelf());
    EXPECT_EQ(view->bannerLabel->text(), "banner");

    // Once the placement is ready, the suffix goes away without the ad being opened again.
    sdk->setting().NotReadyPlacements.clear();
    sdk->CloseAd("load_msg");
    sdk->HideBanner("banner");
    engine.Step(kDt);
    EXPECT_EQ(NativeLabels(), std::vector<std::string>{"mini_video"});
    EXPECT_FALSE(view->bannerPanel->activeSelf());
}

TEST_F(SimulatedAdOverlayViewTest, ThePublisherOverlayCarriesTheView) {
    sw::GameObject* root = sw::Instantiate("UI/SDKUseUI");
    ASSERT_NE(root, nullptr);
    // This is a second view beside the fixture's own; both draw from the same installed SDK. The
    // search includes inactive children.
    auto* carried = root->GetComponentInChildren<sw::SimulatedAdOverlayView>(true);
    ASSERT_NE(carried, nullptr);
    engine.Step(kDt);
    SdkController::creatVideoAd("shop_mfzs", nullptr);
    engine.Step(kDt);
    EXPECT_TRUE(carried->fullScreenPanel->activeSelf());
    EXPECT_EQ(carried->titleLabel->text(), "激励视频 (模拟): shop_mfzs");
    // The panel was activated in the previous step, and its rectangle is valid only after the
    // layout at the end of a frame.
    engine.Step(kDt);
    const sw::Rect covered =
        carried->fullScreenPanel->GetComponent<sw::RectTransform>()->screenRect();
    EXPECT_EQ(covered, sw::Rect(0, 0, 1080, 1920))
        << "nested in the overlay it still fills the screen";
}

TEST_F(SimulatedAdOverlayViewTest, ItFollowsTheInstalledSdk) {
    sdk->ShowBanner("banner");
    engine.Step(kDt);
    EXPECT_TRUE(view->bannerPanel->activeSelf());
    // This replaces the SDK under a living view. The view has to look up the installed SDK again
    // instead of keeping the first one, or the old banner would stay on screen.
    UseChannel("vivo");
    engine.Step(kDt);
    EXPECT_FALSE(view->bannerPanel->activeSelf()) << "the new SDK shows no banner";
}

}  // namespace
