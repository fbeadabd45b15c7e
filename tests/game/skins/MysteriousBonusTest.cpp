/*
 * Drives the bonus that follows a cleared level: a gauge counts up by a rate, and at 100 points an
 * offer for a secret bread skin opens, which is claimed by video or declined. Tests boot the game
 * in SetUp, write the stored percent, owned skins or tuning, then start the sequence and step
 * frames. Results show up at different times: stored data changes when the sequence starts, the
 * gauge and offer follow as frames pass, and the level being played moves on only after an offer
 * is answered. Frame counts assume sixty steps a second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "../flow/FlowTestWorld.h"
#include "data/ConfigData.h"
#include "data/Data.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "game/flow/MysteriousGauge.h"
#include "game/skins/BreadSkinPageSetting.h"

namespace {

// The secret page of the authored catalogue.
const std::vector<std::string> kSecret = {"BREAD_15", "BREAD_16", "BREAD_17",
                                          "BREAD_18", "BREAD_19", "BREAD_20"};

class MysteriousBonusTest : public FlowTestWorld {
protected:
    void SetUp() override { ASSERT_TRUE(Boot()); }

    static MysteriousGauge* Gauge() { return Hud()->MysteriousGauge.Get(); }
    static bool GaugeShown() { return Gauge() && Gauge()->gameObject()->activeInHierarchy(); }
    static bool OfferShown() { return Visible(Hud()->ClaimBreadButton); }
    // Replaces the whole owned list, and starting from a fresh SkinData means its other fields are
    // saved at their defaults too.
    static void Own(const std::vector<std::string>& ids) {
        Data::SkinData skins;
        skins.HaveSkin = ids;
        skins.Save();
    }
    static bool Owns(const std::string& id) {
        const std::vector<std::string> owned = Data::Skin().HaveSkin;
        return std::find(owned.begin(), owned.end(), id) != owned.end();
    }

    struct Run {
        // The gauge's value on each frame it was shown, repeats removed.
        std::vector<int> shown;
        bool advanced = false;
        bool offered = false;
        int frames = 0;
    };
    // Starts the sequence and steps until the level advances or the offer opens.
    Run StartAndWatch(int maxFrames = 600) {
        Run run;
        const int level = Game()->Level();
        Game()->StartMysteriousBonus();
        for (; run.frames < maxFrames; ++run.frames) {
            if (GaugeShown()) {
                const int value = Gauge()->PercentValue();
                if (run.shown.empty() || run.shown.back() != value) run.shown.push_back(value);
            }
            if (Game()->Level() != level) {
                run.advanced = true;
                break;
            }
            if (OfferShown()) {
                run.offered = true;
                break;
            }
            Step();
        }
        return run;
    }
    static std::vector<int> Counting(int from, int to) {
        std::vector<int> v;
        for (int i = from; i <= to; ++i) v.push_back(i);
        return v;
    }
    // Looks the button up unchecked, so call it only once an offer is known to be shown.
    static void PressClaim() { Hud()->ClaimBreadButton.Get()->GetComponent<sw::Button>()->Press(); }
    static void PressNoThanks() {
        Hud()->ContinueButton_skin.Get()->GetComponent<sw::Button>()->Press();
    }
};

TEST_F(MysteriousBonusTest, TheGaugeCountsUpFrameByFrameAndOffersASecretSkinWhenFull) {
    struct Case {
        int percent;
        int rate;
        std::vector<int> shown;
        bool offer;
        int stored;  // after the sequence (and the answer)
    };
    // The stored value is percent plus rate, less 100 when an offer is due: 90 + 30 leaves 20, 40
    // + 20 stays 60 with no offer, and 100 + 5 leaves 5. The gauge itself stops at 100, so a full
    // one shows that single value.
    const Case cases[] = {
        {90, 30, Counting(90, 100), true, 20},
        {40, 20, Counting(40, 60), false, 60},
        {100, 5, Counting(100, 100), true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        ConfigData::SetLocalValue(Config::MysteriousFastRate, c.rate);
        Data::SetMysteriousPercent(c.percent);
        Game()->StartMysteriousBonus();
        // Stored whole before the gauge moves (the offer's 100 points taken off), then popped
        // in from nothing.
        EXPECT_EQ(Data::MysteriousPercent(), c.stored);
        ASSERT_TRUE(GaugeShown());
        EXPECT_EQ(Gauge()->PercentValue(), c.percent);
        EXPECT_EQ(Gauge()->transform()->localScale(), glm::vec3(0.0f));
        // Half a second of rest, one frame per point, then a second on the final value.
        Step(29);
        EXPECT_EQ(Gauge()->PercentValue(), c.percent);
        // From 90 with rate 30 this is min(30, 11) = 11, from 40 with rate 20 it is 20, and from
        // 100 it is 1: a count cut off at 100 is given one frame more than the points it gains.
        const int counted = std::min(c.rate, 100 - c.percent + 1);
        Step(1 + counted);
        EXPECT_EQ(Gauge()->PercentValue(), std::min(c.percent + c.rate, 100));
        EXPECT_FLOAT_EQ(Gauge()->transform()->localScale().x, 1.0f);
        // Drops the half-finished sequence; left running, it would go on to advance the level or
        // open the offer during the watched run.
        Game()->StopAllCoroutines();
        // Again from the start, watched frame by frame.
        Data::SetMysteriousPercent(c.percent);
        // Read after the dropped run, so a level that run already stored isn't counted against the
        // watched one.
        const int level = Data::CurrentLevel();
        const Run run = StartAndWatch();
        EXPECT_EQ(run.shown, c.shown);
        EXPECT_EQ(run.offered, c.offer);
        EXPECT_FALSE(GaugeShown());
        if (c.offer) {
            EXPECT_TRUE(Game()->m_bMysteriousBonusDemo);
            // Stored with the win; shown once the offer is answered.
            EXPECT_EQ(Data::CurrentLevel(), level + 1);
            EXPECT_NE(Game()->Level(), Data::CurrentLevel());
            PressNoThanks();
            // The offer's own pause, then its close.
            Step(25);
        }
        EXPECT_EQ(Data::CurrentLevel(), level + 1);
        // Answering the offer takes nothing more off: the 100 points went when the sequence began.
        EXPECT_EQ(Data::MysteriousPercent(), c.stored);
        EXPECT_FALSE(Game()->m_bMysteriousBonusDemo);
        EXPECT_FALSE(OfferShown());
    }
}

TEST_F(MysteriousBonusTest, WithTheTuningDefaultsTheThirdClearedLevelOpensTheOffer) {
    Data::SetMysteriousPercent(0);
    // Rate 34 from zero gives 34, then 68, then 102, which passes 100 and leaves 2 once the
    // offer's 100 are taken.
    const std::vector<int> stored = {34, 68, 2};
    const std::vector<std::vector<int>> shown = {Counting(0, 34), Counting(34, 68),
                                                 Counting(68, 100)};
    for (size_t level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        const Run run = StartAndWatch();
        EXPECT_EQ(run.shown, shown[level]);
        EXPECT_EQ(run.offered, level == 2);
        EXPECT_EQ(Data::MysteriousPercent(), stored[level]);
    }
    // The order's first secret skin is on offer.
    EXPECT_EQ(Game()->MysteriousBonusSkin, kSecret[0]);
}

// Stored counters at their limits are read in range and the win's sums saturate.
TEST_F(MysteriousBonusTest, AWinOnStoredLimitsNeitherOverflowsNorHandsOutMore) {
    // Written through Prefs and not the Data setters, so the reading side is what has to bring
    // them into range.
    sw::Prefs::SetInt("CurrentLevel", INT_MAX);
    sw::Prefs::SetInt("MysteriousPercent", INT_MAX);
    sw::Prefs::SetInt("Coin", INT_MAX);
    // The coin counter is already at INT_MAX, so adding this 100 has to stop there and not wrap to
    // a negative sum.
    Game()->m_RewardCoin = 100;
    const Run run = StartAndWatch();
    EXPECT_TRUE(run.offered) << "a full gauge offers one skin";
    EXPECT_EQ(Data::CurrentLevel(), INT_MAX);
    EXPECT_EQ(Data::Coin(), INT_MAX);
    EXPECT_EQ(Data::MysteriousPercent(), 34) << "100, plus the rate, less the offer";
}

TEST_F(MysteriousBonusTest, WithNothingToOfferTheLevelAdvancesAtOnce) {
    struct Case {
        const char* name;
        bool bonus;
        bool allSecretOwned;
    };
    // Each case blocks the offer in one way alone: the first leaves the bonus on, the second
    // leaves the secret skins unowned.
    for (const Case c :
         {Case{"all secret skins owned", true, true}, Case{"bonus off", false, false}}) {
        SCOPED_TRACE(c.name);
        ConfigData::SetLocalValue(Config::EnableMysteriousBonus, c.bonus);
        std::vector<std::string> owned = {"BREAD_01"};
        if (c.allSecretOwned) owned.insert(owned.end(), kSecret.begin(), kSecret.end());
        Own(owned);
        Data::SetMysteriousPercent(50);
        const int level = Data::CurrentLevel();
        Game()->StartMysteriousBonus();
        EXPECT_EQ(Data::CurrentLevel(), level + 1);
        EXPECT_FALSE(GaugeShown());
        // With no sequence the gauge isn't fed: the default rate would have made it 84.
        EXPECT_EQ(Data::MysteriousPercent(), 50);
        Step(5);
        EXPECT_FALSE(GaugeShown());
    }
}

TEST_F(MysteriousBonusTest, TheOrderPicksTheFirstSecretSkinNotOwned) {
    WriteAsset("settings/MysteriousSkinSetting.json",
               R"({"SkinOrderList": [{"Comment": "a", "Order": [2, 0, 1]},
                                     {"Comment": "b", "Order": []},
                                     {"Comment": "c", "Order": [5, 9, 4]}]})");
    struct Case {
        int bank;
        std::vector<int> owned;  // indexes into the secret page
        std::optional<int> offered;
    };
    // Bank 0 tries 2, then 0, then 1: with 2 and 0 owned it offers 1, and with 3 to 5 owned still
    // 2. Once its three are owned it offers nothing, even though 3 to 5 remain locked. In bank 2,
    // index 5 is owned and 9 lies beyond the six skins, so 4 is left.
    const Case cases[] = {
        {0, {2, 0}, 1},
        {0, {}, 2},
        {0, {0, 1, 2}, std::nullopt},
        {0, {3, 4, 5}, 2},
        {1, {}, std::nullopt},
        // An index outside the page is skipped.
        {2, {5}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bank);
        ConfigData::SetLocalValue(Config::MysteriousOrderBank, c.bank);
        std::vector<std::string> owned = {"BREAD_01"};
        for (int k : c.owned) owned.push_back(kSecret[static_cast<size_t>(k)]);
        Own(owned);
        const std::optional<std::string> next = Game()->GetNextMysteriousBonusSkin();
        if (c.offered)
            EXPECT_EQ(next, kSecret[static_cast<size_t>(*c.offered)]);
        else
            EXPECT_EQ(next, std::nullopt);
    }
    // One past the last bank, as three orders are numbered 0 to 2. The lookup then gives no skin
    // and logs an error, without falling back to another order.
    ConfigData::SetLocalValue(Config::MysteriousOrderBank, 3);
    sw::LogCapture log;
    EXPECT_EQ(Game()->GetNextMysteriousBonusSkin(), std::nullopt);
    EXPECT_TRUE(
        log.Contains(sw::LogLevel::Error,
                     "MysteriousSkinSetting: MysteriousOrderBank 3 is not one of the 3 orders"));
}

TEST_F(MysteriousBonusTest, TheRateCountsEveryOwnedBreadSecretOnesIncluded) {
    struct Case {
        std::vector<std::string> owned;
        int rate;
    };
    // Five owned breads still give 34 and the sixth drops it to 23; leaving out the three secret
    // ones would make that six a three. The last row also has six ids, but just one is a bread, so
    // it stays at 34.
    const Case cases[] = {
        {{"BREAD_01"}, 34},
        {{"BREAD_01", "BREAD_02", "BREAD_03", "BREAD_15", "BREAD_16"}, 34},
        {{"BREAD_01", "BREAD_02", "BREAD_03", "BREAD_15", "BREAD_16", "BREAD_17"}, 23},
        // Faces and packs are not bread skins of the catalogue.
        {{"BREAD_01", "FACE_01", "FACE_02", "FACE_03", "FACE_04", "PACK_01"}, 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owned.size());
        Own(c.owned);
        EXPECT_EQ(Game()->GetMysteriousBonusRate(), c.rate);
    }
}

TEST_F(MysteriousBonusTest, AClaimUnlocksTheSkinOnlyWhenTheVideoSucceeds) {
    sdk.setting().Channel = "oppo";
    // Half a second is thirty frames, so a video's answer is still out after 20 steps and in after
    // 50.
    sdk.setting().DelaySeconds = 0.5f;
    sdk.setting().AdsReady = false;
    Data::SetMysteriousPercent(90);
    const int level = Data::CurrentLevel();
    ASSERT_TRUE(StartAndWatch().offered);
    const std::string prize = Game()->MysteriousBonusSkin;
    EXPECT_EQ(prize, kSecret[0]);
    // The prize bread is built under its root: its upper and lower slice.
    Step(30);
    EXPECT_EQ(Hud()->MysteriousBreadRoot.Get()->childCount(), 2u);
    EXPECT_FLOAT_EQ(Hud()->MysteriousBreadRoot.Get()->localScale().x, 1.0f);
    // The way out is there even while no video can be shown.
    EXPECT_TRUE(Visible(Hud()->ContinueButton_skin));

    PressClaim();
    // Twice the delay passes, yet the failed claim leaves the offer open for another try.
    Step(60);
    EXPECT_FALSE(Owns(prize));
    EXPECT_TRUE(OfferShown());
    EXPECT_EQ(Game()->Level(), level) << "the next level shows once the offer is answered";

    sdk.setting().AdsReady = true;
    PressClaim();
    Step(20);
    EXPECT_FALSE(Owns(prize));
    Step(30);
    EXPECT_TRUE(Owns(prize));
    // Claiming unlocks the skin without putting it on.
    EXPECT_EQ(Data::SelectSkin(), "BREAD_01");
    Step(15);
    EXPECT_FALSE(OfferShown());
    EXPECT_EQ(Data::CurrentLevel(), level + 1);
    EXPECT_EQ(Hud()->MysteriousBreadRoot.Get()->childCount(), 0u);
    const std::vector<std::string> owned = Data::Skin().HaveSkin;
    EXPECT_EQ(std::count(owned.begin(), owned.end(), prize), 1);
}

TEST_F(MysteriousBonusTest, DecliningKeepsTheSkinLockedAndAsksForTheInterstitial) {
    sdk.setting().Channel = "oppo";
    sdk.setting().DelaySeconds = 0.5f;
    Data::SetMysteriousPercent(95);
    const int level = Data::CurrentLevel();
    ASSERT_TRUE(StartAndWatch().offered);
    EXPECT_EQ(Data::MysteriousPercent(), 95 + 34 - 100);
    // Forgets the calls made up to now, so a match in the loop can come only from the decline.
    sdk.ClearCalls();
    PressNoThanks();
    bool interstitial = false;
    for (const sw::PublisherCall& call : sdk.Calls())
        if (call.operation == "OpenAd" && call.placement == "level_win") interstitial = true;
    EXPECT_TRUE(interstitial);
    Step(25);
    EXPECT_EQ(Data::CurrentLevel(), level + 1);
    EXPECT_FALSE(Owns(kSecret[0]));
    // Lets the interstitial's half second run out before the second offer, so its answer can't mix
    // with the claim video's.
    Step(60);

    // A claim video that ends after the offer was declined grants nothing.
    Data::SetMysteriousPercent(95);
    ASSERT_TRUE(StartAndWatch().offered);
    PressClaim();
    // Declined while the video is still out; its answer is due thirty frames later, within the 90
    // stepped below.
    PressNoThanks();
    Step(90);
    EXPECT_FALSE(Owns(kSecret[0]));
    // Two rather than three: the late video answer doesn't advance the level a second time.
    EXPECT_EQ(Data::CurrentLevel(), level + 2);
}

TEST_F(MysteriousBonusTest, ThePrizeDisplayShowsOneBreadOfAPackAndOnlyTheLastOne) {
    sw::Transform* root = Hud()->MysteriousBreadRoot.Get();
    ASSERT_NE(root, nullptr);
    Hud()->OpenMysteriousBread("PACK_01");
    Step();
    ASSERT_EQ(root->childCount(), 2u);
    const std::string top = root->GetChild(0)->gameObject()->name();
    // Either bread of the pack may be the one shown, so both names are accepted.
    EXPECT_TRUE(top == "BREAD_10_Top" || top == "BREAD_11_Top") << top;

    Hud()->OpenMysteriousBread("BREAD_17");
    // Opened again before a frame has passed: the second request must replace the first, and the
    // pack's two slices must be gone as well, or the root would hold more than two.
    Hud()->OpenMysteriousBread("BREAD_16");
    EXPECT_EQ(root->localScale(), glm::vec3(0.0f));
    Step();
    ASSERT_EQ(root->childCount(), 2u);
    const sw::Transform* upper = root->GetChild(0);
    const sw::Transform* lower = root->GetChild(1);
    EXPECT_EQ(upper->gameObject()->name(), "BREAD_16_Top");
    EXPECT_EQ(lower->gameObject()->name(), "BREAD_16_Bottom");
    EXPECT_FLOAT_EQ(upper->localPosition().y, 0.02f);
    EXPECT_FLOAT_EQ(lower->localPosition().y, -0.02f - 2.0f * 0.35f);
    EXPECT_FLOAT_EQ(upper->localScale().x, 2.0f);
    EXPECT_FLOAT_EQ(lower->localScale().x, 2.0f);
    // Pops in after a fifth of a second, over a fifth of a second.
    Step(11);
    // Together with the earlier single step this makes twelve frames, exactly the wait, so the
    // scale is still zero.
    EXPECT_NEAR(root->localScale().x, 0.0f, 1e-5f);
    Step(14);
    EXPECT_FLOAT_EQ(root->localScale().x, 1.0f);

    Hud()->CloseMysteriousBread();
    Step(14);
    EXPECT_NEAR(root->localScale().x, 0.0f, 1e-5f);
    EXPECT_EQ(root->childCount(), 0u);
}

}  // namespace
