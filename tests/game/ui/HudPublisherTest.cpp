#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../flow/FlowTestWorld.h"
#include "publisher/SdkController.h"
#include "ui/HudManager.h"

namespace {

// What the HUD tells the publisher, on an ad channel: the home-show event, the native panel,
// the banner and the small video panel as its screens come and go.
class HudPublisherTest : public FlowTestWorld {
protected:
    HudPublisherTest() { sdk.setting().Channel = "oppo"; }
    ~HudPublisherTest() override {
        SdkController::isYsAdOpen = SdkController::isOpenAdWhenRead = false;
        SdkController::isOpenHt = SdkController::isShowAd = false;
    }

    // The calls since the last look, as "Operation placement [detail]".
    std::vector<std::string> NewCalls() {
        std::vector<std::string> out;
        const std::vector<sw::PublisherCall> calls = sdk.Calls();
        for (size_t i = seen_; i < calls.size(); ++i) {
            const sw::PublisherCall& c = calls[i];
            if (c.operation == "IsAdReady" || c.operation == "ChannelName" ||
                c.operation == "ProjectId" || c.operation == "IsAdAllowedInLevel" ||
                c.operation == "GetConfigValue" || c.operation == "GetCustomSwitch")
                continue;
            out.push_back(c.operation + " " + c.placement +
                          (c.detail.empty() ? "" : " [" + c.detail + "]"));
        }
        seen_ = calls.size();
        return out;
    }
    static bool Has(const std::vector<std::string>& calls, const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    size_t seen_ = 0;
};

TEST_F(HudPublisherTest, TheHomeScreenReportsItselfAndShowsTheBannerAndSmallVideo) {
    ASSERT_TRUE(Boot());
    const std::vector<std::string> boot = NewCalls();
    EXPECT_TRUE(Has(boot, "ReportEvent app_home_show")) << ::testing::PrintToString(boot);
    EXPECT_TRUE(Has(boot, "OpenNativeAdWhenReady mini_video"));
    EXPECT_TRUE(Has(boot, "ShowBanner banner"));
    EXPECT_TRUE(sdk.overlay().bannerVisible());

    Hud()->ClosePlayButton();
    EXPECT_EQ(NewCalls(), std::vector<std::string>{"CloseAd mini_video"});
    EXPECT_FALSE(SdkController::isOpenAdWhenRead);
    Hud()->OpenPlayButton();
    EXPECT_EQ(NewCalls(),
              (std::vector<std::string>{"OpenNativeAdWhenReady mini_video", "ShowBanner banner"}));
}

// A failure's continue button and the result each open the native panel (the banner makes
// way) and report the in-game event with "final" 1 or 0; closing brings the banner back.
TEST_F(HudPublisherTest, ContinueAndResultOpenTheNativePanelAndReportTheInGameEvent) {
    ASSERT_TRUE(Boot());
    NewCalls();
    Hud()->OpenContinueButton();
    EXPECT_EQ(NewCalls(), (std::vector<std::string>{"HideBanner banner", "OpenNativeAd load_msg",
                                                    "ReportEvent self_ingame [final=1]"}));
    EXPECT_FALSE(sdk.overlay().bannerVisible());
    ASSERT_EQ(sdk.overlay().nativeAds().size(), 2u);  // the small video is still up
    Hud()->CloseContinueButton();
    EXPECT_EQ(NewCalls(), (std::vector<std::string>{"ShowBanner banner", "CloseAd load_msg"}));

    Hud()->OpenResult();
    const std::vector<std::string> result = NewCalls();
    ASSERT_GE(result.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(result.end() - 3, result.end()),
              (std::vector<std::string>{"HideBanner banner", "OpenNativeAd load_msg",
                                        "ReportEvent self_ingame [final=0]"}));
    // The panel is open already: a second opening asks the SDK for nothing.
    Hud()->OpenContinueButton();
    EXPECT_EQ(NewCalls(), std::vector<std::string>{"ReportEvent self_ingame [final=1]"});
}

// The mysterious offer's info panel opens and closes the native panel with itself.
TEST_F(HudPublisherTest, TheClaimInfoPanelOpensAndClosesTheNativePanel) {
    ASSERT_TRUE(Boot());
    NewCalls();
    Hud()->ShowClaimBreadInfo();
    EXPECT_EQ(NewCalls(), (std::vector<std::string>{"HideBanner banner", "OpenNativeAd load_msg"}));
    Hud()->HideClaimBreadInfo();
    EXPECT_EQ(NewCalls(), (std::vector<std::string>{"ShowBanner banner", "CloseAd load_msg"}));
}

}  // namespace
