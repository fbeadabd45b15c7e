/*
 * Drives the roulette of a booted game through its HUD and buttons, and checks what the claim and
 * decline notifications do to the coins, the analytics events, the ad calls and the level. A
 * paying test opens the roulette with a base amount, steps some frames, presses a button and then
 * steps on until the bonus sequence has advanced the level. Coins and level are read before the
 * roulette opens, so the expectations are differences and not fixed balances. The last test sends
 * the events itself, to control the type of their parameter.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "FlowTestWorld.h"
#include "data/Data.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/GameEventManager.h"
#include "game/results/RouletteController.h"
#include "publisher/SdkController.h"

namespace {

// The roulette of the game scene's HUD, and the controller's handlers of its notifications.
class RouletteHandlersTest : public FlowTestWorld {
protected:
    // The bridge's flags are process-wide; earlier tests may have left an ad "showing".
    RouletteHandlersTest() {
        SdkController::isAd = true;
        SdkController::isShowAd = false;
    }
    static RouletteController* Roulette() { return Hud()->RouletteController.Get(); }
    // The path is relative to the roulette's own transform. The result is null when nothing stands
    // there or the object found has no Button.
    static sw::Button* RouletteButton(const char* path) {
        sw::Transform* t = Roulette()->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<sw::Button>() : nullptr;
    }
    // The bonus sequence that follows the roulette ends by advancing the level; a skin offer
    // it opens on the way is declined.
    static bool StepUntilLevel(int level, int frames = 60 * 20) {
        // The level is compared before each frame, so a level already reached costs no step. After
        // 60 * 20 = 1200 frames the loop gives up and the comparison below returns false.
        for (int i = 0; i < frames && Data::CurrentLevel() != level; ++i) {
            // Read anew in each frame, since the offer can open at any point of the sequence. Only
            // a button active in the hierarchy is pressed.
            sw::GameObject* decline = Hud()->ContinueButton_skin.Get();
            if (decline && decline->activeInHierarchy())
                if (sw::Button* button = decline->GetComponent<sw::Button>()) button->Press();
            Step();
        }
        return Data::CurrentLevel() == level;
    }
    // An event that lacks the key reads as an empty string and so does not match a non-empty
    // value. The parameter must be text: value() throws when it exists with another type.
    size_t CountEvents(const char* name, const char* key, const std::string& value) const {
        size_t n = 0;
        for (const nlohmann::json& e : AnalyticsEvents())
            if (e["name"] == name && e["parameters"].value(key, std::string()) == value) ++n;
        return n;
    }
    std::vector<sw::PublisherCall> OpenAdCalls() const {
        std::vector<sw::PublisherCall> out;
        for (const sw::PublisherCall& c : sdk.Calls())
            if (c.operation == "OpenAd") out.push_back(c);
        return out;
    }
};

TEST_F(RouletteHandlersTest, HudShowsTheRouletteWithTheRewardAndHidesIt) {
    ASSERT_TRUE(Boot());
    ASSERT_NE(Roulette(), nullptr);
    EXPECT_FALSE(Roulette()->gameObject()->activeInHierarchy())
        << "hidden while a level is prepared";

    Hud()->ShowRoulette(40);
    EXPECT_TRUE(Roulette()->gameObject()->activeInHierarchy());
    EXPECT_EQ(Roulette()->BaseCoins, 40);
    // No frame has run yet, so the result is still the bare base amount. The claim test shows it
    // rising above the base later.
    EXPECT_EQ(Roulette()->ResultCoins, 40);
    Step(20);
    EXPECT_TRUE(Roulette()->Working());
    EXPECT_TRUE(RouletteButton("ClaimButton")->gameObject()->activeSelf());

    Hud()->HideRoulette();
    EXPECT_FALSE(Roulette()->gameObject()->activeInHierarchy());
}

TEST_F(RouletteHandlersTest, DeclinePaysTheBaseAmountGoesOnAndAsksForTheWinInterstitial) {
    sdk.setting().Channel = "vivo";  // a channel that shows interstitials
    ASSERT_TRUE(Boot());
    const int level = Data::CurrentLevel();
    const int coins = Data::Coin();
    Hud()->ShowRoulette(40);
    Step(30);
    // Drops the calls made by the boot and by showing the roulette, so the single OpenAd expected
    // below comes from the press.
    sdk.ClearCalls();
    RouletteButton("NoThanksButton")->Press();

    // No step lies between the press and these checks: hiding, paying and asking for the ad all
    // happen inside Press().
    EXPECT_FALSE(Roulette()->gameObject()->activeInHierarchy());
    EXPECT_EQ(Data::Coin(), coins + 40);
    EXPECT_EQ(CountEvents("earn_virtual_currency", "earn_type", "level_end"), 1u);
    EXPECT_EQ(CountEvents("dad_play_reward", "ad_type", "roulette_coin"), 0u);
    const std::vector<sw::PublisherCall> ads = OpenAdCalls();
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0].placement, "game_win");
    EXPECT_TRUE(StepUntilLevel(level + 1));
    // The interstitial plays out, so no later test meets it still showing.
    for (int i = 0; i < 60 * 30 && SdkController::isShowAd; ++i) Step();
    // Tells an interstitial that ended from a loop that ran out of its 1800 frames.
    EXPECT_FALSE(SdkController::isShowAd);
}

TEST_F(RouletteHandlersTest, ClaimPaysTheAmountUnderTheNeedleAfterTheRewardedVideo) {
    ASSERT_TRUE(Boot());
    const int level = Data::CurrentLevel();
    const int coins = Data::Coin();
    Hud()->ShowRoulette(30);
    Step(25);
    RouletteButton("ClaimButton")->Press();  // ad-free channel: earned at once
    ASSERT_TRUE(Roulette()->RouletteStop());
    // The wheel has stopped, so this amount is final and can be compared with the payment that
    // follows the blink.
    const int claimed = Roulette()->ResultCoins;
    // Strictly more than the base; otherwise a claim that paid only the base amount would pass the
    // balance check below.
    ASSERT_GT(claimed, 30);

    Step(60);  // the blink, then the claim
    EXPECT_FALSE(Roulette()->gameObject()->activeInHierarchy());
    EXPECT_EQ(CountEvents("dad_play_reward", "ad_type", "roulette_coin"), 1u);
    EXPECT_EQ(Data::Coin(), coins + claimed);
    EXPECT_TRUE(StepUntilLevel(level + 1));
}

TEST_F(RouletteHandlersTest, AParamThatIsNotABoxedIntPaysNothingAndTheGameGoesOn) {
    ASSERT_TRUE(Boot());
    struct Case {
        const char* name;
        GameEventType type;
        std::any param;
    };
    // std::any_cast wants the exact type and converts nothing: int64_t{30} is no int although the
    // value would fit, and neither is 30.0f.
    const std::vector<Case> cases = {
        {"claim, text", GameEventType::NotificationClickClimeRoulette, std::string("30")},
        {"claim, 64-bit", GameEventType::NotificationClickClimeRoulette, int64_t{30}},
        {"claim, nothing", GameEventType::NotificationClickClimeRoulette, std::any()},
        {"decline, float", GameEventType::NotificationClickCancelRoulette, 30.0f},
        {"decline, nothing", GameEventType::NotificationClickCancelRoulette, std::any()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses up a level, so level and balance are read again in every round.
        const int level = Data::CurrentLevel();
        const int coins = Data::Coin();
        Hud()->ShowRoulette(30);
        GameEventManager::SendEvent(c.type, c.param);
        EXPECT_FALSE(Roulette()->gameObject()->activeInHierarchy());
        EXPECT_EQ(Data::Coin(), coins);
        EXPECT_TRUE(StepUntilLevel(level + 1));
        Step(5);
    }
    // Counted once after the loop, which covers the five cases together.
    EXPECT_EQ(CountEvents("dad_play_reward", "ad_type", "roulette_coin"), 0u);
    EXPECT_EQ(CountEvents("earn_virtual_currency", "earn_type", "level_end"), 0u);
}

}  // namespace
