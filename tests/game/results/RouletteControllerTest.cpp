/*
 * Drives the roulette through simulated frames and compares needle position, reward, labels, dial
 * material and posted notifications with values worked out by hand. Most tests tune the store if
 * needed, call Spawn, then SetBaseCoin, which rereads the tuning and puts the needle back at the
 * left edge, so frame numbers count from that call. Pressing the claim button goes through the
 * simulated publisher. An earned video stops the needle, the highlight blinks, and only then does
 * the claim reach the recorded events. Declining posts its notification at once.
 */
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "RouletteTestWorld.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/results/RouletteArrow.h"
#include "game/results/RouletteMultiText.h"

namespace {

using Value = ConfigData::Value;

// Each helper looks its object up again on every call, so after a second Spawn they follow the
// newest roulette. Find gives null for a path that does not exist, and the text helpers
// dereference it directly, so they need a spawned roulette with those children.
class RouletteControllerTest : public RouletteTestWorld {
protected:
    std::string ClaimText() { return Find<sw::Text>("ClaimButton/Text")->text(); }
    std::string NoThanksText() { return Find<sw::Text>("NoThanksButton/Text")->text(); }
    sw::Button* ClaimButton() { return Find<sw::Button>("ClaimButton"); }
    sw::Button* NoThanksButton() { return Find<sw::Button>("NoThanksButton"); }
    sw::Material* DialMaterial() { return roulette->RouletteMat().get(); }
    float Alpha() { return DialMaterial()->GetFloat(RouletteController::_matNameAddColorAlpha); }
    float NeedleAngle() { return ZAngle(roulette->transform()->Find("Dial/ArrowCenter")); }
};

// ---------------------------------------------------------------------------------------------
// Needle

TEST(RouletteEasing, CorrectPointIsFastThroughTheCentreAndSymmetric) {
    // The expected values fit c = sign(p) * (1 - (1 - |p|)^2). For p = 0.1 that is 1 - 0.9^2 =
    // 0.19, and for p = -0.5 it is -(1 - 0.25) = -0.75. The slope is steepest at 0 and flattens
    // towards both ends.
    struct Case {
        float p, c;
    };
    for (const Case& k : {Case{-1.0f, -1.0f}, Case{-0.5f, -0.75f}, Case{0.0f, 0.0f},
                          Case{0.1f, 0.19f}, Case{0.5f, 0.75f}, Case{1.0f, 1.0f}})
        EXPECT_NEAR(RouletteController::CorrectPoint(k.p), k.c, 1e-6f) << "p = " << k.p;
}

TEST_F(RouletteControllerTest, NeedleSwingsEdgeToEdgeAtTheTunedSpeed) {
    Spawn();
    roulette->SetBaseCoin(30);
    // Tuning defaults: speed 1.5, so one 2-unit sweep is 80 frames (1.33 s).
    struct Case {
        int frame;
        bool increase;
        float p, c;
    };
    // At speed 1.5 a frame moves p by 1.5 / 60 = 0.025. Frame 20 is therefore -1 + 0.5 = -0.5, and
    // frame 100 is 20 frames into the return sweep, 1 - 0.5 = 0.5. The turning frames 80 and 160
    // are left out, because rounding could put the wrap on either side of them.
    const std::vector<Case> cases = {
        {1, true, -1.0f + 0.025f, -(1.0f - 0.025f * 0.025f)},
        {20, true, -0.5f, -0.75f},
        {40, true, 0.0f, 0.0f},
        {60, true, 0.5f, 0.75f},
        {100, false, 0.5f, 0.75f},  // on the way back
        {120, false, 0.0f, 0.0f},
        {140, false, -0.5f, -0.75f},
        {180, true, -0.5f, -0.75f},  // second wrap: forward again
    };
    int at = 0;
    for (const Case& k : cases) {
        // Frames are absolute in the table, so only the difference from the previous case is
        // stepped.
        Frames(k.frame - at);
        at = k.frame;
        SCOPED_TRACE("frame " + std::to_string(k.frame));
        EXPECT_EQ(roulette->Increase(), k.increase);
        EXPECT_NEAR(roulette->GaugeRangePoint(), k.p, 1e-4f);
        EXPECT_NEAR(roulette->CorrectPointValue(), k.c, 1e-4f);
        // The needle turns by the eased value, not the linear one, and reaches 25 degrees at
        // either edge.
        EXPECT_NEAR(NeedleAngle(), 25.0f * k.c, 1e-2f);
        // The elapsed value must wrap before it reaches the range, otherwise the position would
        // run past the edge.
        EXPECT_LT(roulette->ElapseTime(), roulette->GaugeRange());
    }
}

TEST_F(RouletteControllerTest, AuthoredSpeedSweepsInTwoSecondsFromTheLeftEdge) {
    UseAuthoredValues();
    Spawn();
    roulette->SetBaseCoin(30);
    // With the bonus off the speed is 1.0, so a sweep of 2 units takes 120 frames and p moves by
    // 1/60 per frame. Frame 30 gives p = -0.5 and c = -0.75.
    EXPECT_FLOAT_EQ(roulette->ArrowSpeed(), 1.0f);
    Frames(30);
    EXPECT_NEAR(roulette->CorrectPointValue(), -0.75f, 1e-4f);
    Frames(90);  // 2 s: at the far edge, about to turn
    // Rounding decides whether the turn has already happened on this frame, so only the magnitude
    // is compared. The easing is flat here, which keeps the value close to 1 either way.
    EXPECT_NEAR(std::abs(roulette->CorrectPointValue()), 1.0f, 1e-3f);
    Frames(30);
    EXPECT_FALSE(roulette->Increase());
    EXPECT_NEAR(roulette->CorrectPointValue(), 0.75f, 1e-4f);
}

TEST_F(RouletteControllerTest, TimeSharesOfTheBandsFollowTheEasing) {
    // Time is spread evenly over the linear position p, so a band's share is the width of p that
    // maps into it. For a centre of 0.2, |c| < 0.2 means |p| < 1 - sqrt(0.8) = 0.106. For |c| <
    // 0.6 the limit is 1 - sqrt(0.4) = 0.368, which leaves 0.262 for the semi-centre and 0.632 for
    // the edge.
    struct Case {
        float center, semiCenter;
        double centerShare, semiShare, edgeShare;
    };
    for (const Case& k :
         {Case{0.2f, 0.4f, 0.106, 0.262, 0.632}, Case{0.3f, 0.4f, 0.163, 0.289, 0.548}}) {
        Tune(Config::RouletteRangeCenter, Value(k.center));
        Tune(Config::RouletteRangeSemiCenter, Value(k.semiCenter));
        Tune(Config::RouletteSpeed, Value(0.1f));  // 1200 frames per sweep
        // One roulette serves both cases, since SetBaseCoin picks up the new widths and starts a
        // full sweep from the left edge.
        if (!roulette) Spawn();
        roulette->SetBaseCoin(1);
        int counts[3] = {0, 0, 0};
        constexpr int kSweep = 1200;
        for (int i = 0; i < kSweep; ++i) {
            Frames(1);
            const float r = std::abs(roulette->CorrectPointValue());
            ++counts[r < k.center ? 0 : r < k.center + k.semiCenter ? 1 : 2];
        }
        // The tolerance of 0.003 allows about 3.6 of the 1200 frames to fall on the other side of
        // a band limit.
        EXPECT_NEAR(counts[0] / double(kSweep), k.centerShare, 0.003) << k.center;
        EXPECT_NEAR(counts[1] / double(kSweep), k.semiShare, 0.003) << k.center;
        EXPECT_NEAR(counts[2] / double(kSweep), k.edgeShare, 0.003) << k.center;
    }
}

// ---------------------------------------------------------------------------------------------
// Multipliers

TEST_F(RouletteControllerTest, MultiplierAtEachBandBoundary) {
    Spawn();  // tuning defaults: C 0.2, S 0.4; x5, x3, x2
    struct Case {
        float r;
        int multi;
    };
    // Bands include their inner limit and exclude their outer one: exactly 0.2 already pays the
    // semi-centre multiplier and exactly 0.6 the edge one. The argument is the distance from the
    // centre, so it is not negative.
    for (const Case& k : {Case{0.0f, 5}, Case{0.1999f, 5}, Case{0.2f, 3}, Case{0.5999f, 3},
                          Case{0.6f, 2}, Case{0.75f, 2}, Case{1.0f, 2}})
        EXPECT_EQ(roulette->GetMultiNum(k.r), k.multi) << "r = " << k.r;
}

TEST_F(RouletteControllerTest, ClaimButtonShowsTheRewardUnderTheNeedle) {
    Spawn();
    roulette->SetBaseCoin(30);
    EXPECT_EQ(NoThanksText(), "30");
    struct Case {
        int frame;
        int coins;  // c: -0.75 edge, -0.4375 semi-centre, -0.19 centre, +0.75 edge
    };
    int at = 0;
    // At frame 30, p = -1 + 30 * 0.025 = -0.25, so c = -(1 - 0.75^2) = -0.4375. That lies between
    // 0.2 and 0.6, and 30 coins times 3 make 90. Frame 36 gives |c| = 0.19, just inside the
    // centre, for 30 * 5 = 150.
    for (const Case& k : {Case{20, 60}, Case{30, 90}, Case{36, 150}, Case{60, 60}}) {
        Frames(k.frame - at);
        at = k.frame;
        EXPECT_EQ(roulette->ResultCoins, k.coins) << "frame " << k.frame;
        EXPECT_EQ(ClaimText(), std::to_string(k.coins)) << "frame " << k.frame;
    }
}

TEST_F(RouletteControllerTest, OverlappingRangesAreAnErrorAndNeverReachTheEdgeBand) {
    Spawn();
    sw::Material* mat = DialMaterial();
    ASSERT_NE(mat, nullptr);
    ASSERT_FLOAT_EQ(mat->GetFloat("_RangeCenter"), 0.2f);
    Tune(Config::RouletteRangeCenter, Value(0.5f));
    Tune(Config::RouletteRangeSemiCenter, Value(0.7f));
    // The capture has to be open before SetBaseCoin, the call that checks the widths and logs.
    sw::LogCapture log;
    roulette->SetBaseCoin(10);
    EXPECT_TRUE(
        log.Contains(sw::LogLevel::Error, "Roulette Range [Center + SemiCenter] is Over 1.0f"));
    // The rejected widths do not reach the material, which still holds the pair written by Spawn.
    // The multiplier lookup does use the new ones: 0.5 + 0.7 = 1.2, so even r = 1.0 falls in the
    // semi-centre band.
    EXPECT_FLOAT_EQ(mat->GetFloat("_RangeCenter"), 0.2f);
    EXPECT_FLOAT_EQ(mat->GetFloat("_RangeSemiCenter"), 0.4f);
    EXPECT_EQ(roulette->GetMultiNum(1.0f), 3);
    // 80 frames cover one whole sweep at speed 1.5. An edge result would be 10 * 2 = 20.
    for (int i = 0; i < 80; ++i) {
        Frames(1);
        ASSERT_NE(roulette->ResultCoins, 20) << "frame " << i;
    }
}

TEST_F(RouletteControllerTest, HugeTunedMultipliersSaturateTheReward) {
    Tune(Config::RouletteNumEdge, Value(2000000000));
    Spawn();
    // 30 * 2000000000 is 60000000000, far above the largest 32-bit int, so the product has to be
    // clamped rather than wrapped to some other number.
    roulette->SetBaseCoin(30);
    Frames(1);  // at the edge
    EXPECT_EQ(roulette->ResultCoins, 2147483647);
}

// ---------------------------------------------------------------------------------------------
// Material and labels

TEST_F(RouletteControllerTest, BandWidthsGoIntoTheDialsOwnMaterialCopy) {
    Spawn();
    sw::Image* body = Find<sw::Image>("Dial/Body");
    sw::Material* mat = DialMaterial();
    ASSERT_NE(mat, nullptr);
    EXPECT_TRUE(mat->isInstance());
    // The image must draw with the very object the controller writes to, otherwise later width and
    // alpha changes would not be seen on the dial.
    EXPECT_EQ(body->sharedMaterial().get(), mat);
    EXPECT_FLOAT_EQ(mat->GetFloat(RouletteController::_matNameCenterRange), 0.2f);
    EXPECT_FLOAT_EQ(mat->GetFloat(RouletteController::_matNameSemiCenterRange), 0.4f);
    EXPECT_FLOAT_EQ(mat->GetFloat(RouletteController::_matNameAddColorAlpha), 0.0f);
    // The asset other dials share keeps its authored widths.
    const std::shared_ptr<sw::Material> asset = sw::MaterialLibrary::Load("UI/RouletteDial");
    EXPECT_FLOAT_EQ(asset->GetFloat("_RangeCenter"), 0.3f);

    // A later show keeps the same copy.
    Tune(Config::RouletteRangeCenter, Value(0.1f));
    // Same pointer, new value: a show writes into the existing copy instead of making another one.
    roulette->SetBaseCoin(30);
    EXPECT_EQ(DialMaterial(), mat);
    EXPECT_FLOAT_EQ(mat->GetFloat("_RangeCenter"), 0.1f);
}

TEST_F(RouletteControllerTest, PropertiesTheMaterialLacksAreSkipped) {
    UseAuthoredValues();
    sw::GameObject* c = sw::GameObject::Create("Canvas");
    c->AddComponent<sw::Canvas>();
    // The roulette is built by hand instead of with Spawn, because Spawn runs the first frame and
    // the bare material must be on the image before the controller starts.
    sw::GameObject* root = sw::Instantiate("UI/Roulette", c->transform());
    auto bare = std::make_shared<sw::Material>("Bare", "UI/Plain");
    // Starting at 0 makes the later 0.3 proof that the one property present was written. The
    // semi-centre width and the highlight alpha are absent on purpose.
    bare->SetFloat("_RangeCenter", 0.0f);
    root->transform()
        ->Find("Dial/Body")
        ->gameObject()
        ->GetComponent<sw::Image>()
        ->SetSharedMaterial(bare);
    roulette = root->GetComponent<RouletteController>();
    Frames(1);
    sw::Material* mat = DialMaterial();
    ASSERT_NE(mat, nullptr);
    EXPECT_FLOAT_EQ(mat->GetFloat("_RangeCenter"), 0.3f);
    EXPECT_FALSE(mat->HasProperty("_RangeSemiCenter"));
    roulette->StopRoulette();
    // Ten frames run into the blink, when the alpha would be written. HasProperty staying false
    // shows that the write does not create the property.
    Frames(10);
    EXPECT_FALSE(mat->HasProperty("_AddColorAlpha"));
}

TEST_F(RouletteControllerTest, DialDrawsTheMaterialsBandsAndHighlight) {
    Spawn();  // C 0.2, S 0.4
    const auto wedge = [&](const char* path) {
        sw::Image* image = Find<sw::Image>(path);
        return std::pair{image->fillAmount() * 360.0f, ZAngle(image->transform())};
    };
    // A wedge of 2 × half degrees, turned back by half so it centres on the needle's rest.
    struct Case {
        const char* path;
        float half;
    };
    // Half angles are 25 degrees times the band's outer limit: 25 * 0.2 = 5, 25 * 0.6 = 15 and 25
    // * 1 = 25. The wedges therefore overlap, each reaching from the needle's rest out to its own
    // limit.
    for (const Case& k : {Case{"Dial/CenterBand", 5.0f}, Case{"Dial/SemiCenterBand", 15.0f},
                          Case{"Dial/EdgeBand", 25.0f}}) {
        const auto [degrees, turn] = wedge(k.path);
        EXPECT_NEAR(degrees, 2.0f * k.half, 1e-3f) << k.path;
        EXPECT_NEAR(turn, k.half, 1e-3f) << k.path;
    }
    sw::Image* highlight = Find<sw::Image>("Dial/Highlight");
    EXPECT_FLOAT_EQ(highlight->color().a, 0.0f);
    ClaimButton()->Press();
    Frames(7);
    // The drawn alpha is three quarters of the material's. Seven frames into the blink the
    // material holds 7 / 7.5 = 0.933, so the image shows about 0.7; the next check rules out both
    // being zero.
    EXPECT_NEAR(highlight->color().a, Alpha() * 0.75f, 1e-5f);
    EXPECT_GT(highlight->color().a, 0.5f);
}

TEST_F(RouletteControllerTest, LabelsShowTheirMultipliersOverTheirBands) {
    struct Case {
        bool tuned;
        float semi, edge;
        int center, semiMulti, edgeMulti;
    };
    // Labels sit slightly outside the middle of their band. With widths 0.2 and 0.4 the
    // semi-centre band spans 5 to 15 degrees and its label is at 10.375; the edge band spans 15 to
    // 25 and its label is at 20.25. With a centre of 0.3 the limits move out to 7.5 and 17.5, and
    // the labels follow to 12.875 and 21.5.
    for (const Case& k :
         {Case{true, 10.375f, 20.25f, 5, 3, 2}, Case{false, 12.875f, 21.5f, 5, 3, 2}}) {
        SCOPED_TRACE(k.tuned ? "tuning defaults" : "construction defaults");
        Tune(Config::EnableRouletteBonus, Value(k.tuned));
        if (k.tuned) {
            Tune(Config::RouletteNumCenter, Value(k.center));
            Tune(Config::RouletteNumSemiCenter, Value(k.semiMulti));
            Tune(Config::RouletteNumEdge, Value(k.edgeMulti));
        }
        Spawn();  // values read once stay while the bonus is off: a fresh roulette per case
        roulette->SetBaseCoin(30);
        struct Label {
            const char* path;
            float angle;
            int multi;
        };
        for (const Label& l : {Label{"Dial/Label_Center", 0.0f, k.center},
                               Label{"Dial/Label_SemiCenterRight", k.semi, k.semiMulti},
                               Label{"Dial/Label_SemiCenterLeft", -k.semi, k.semiMulti},
                               Label{"Dial/Label_EdgeRight", k.edge, k.edgeMulti},
                               Label{"Dial/Label_EdgeLeft", -k.edge, k.edgeMulti}}) {
            sw::Transform* t = roulette->transform()->Find(l.path);
            ASSERT_NE(t, nullptr) << l.path;
            EXPECT_NEAR(ZAngle(t), l.angle, 1e-3f) << l.path;
            EXPECT_EQ(Find<sw::Text>((std::string(l.path) + "/Text").c_str())->text(),
                      "x" + std::to_string(l.multi))
                << l.path;
        }
    }
}

TEST_F(RouletteControllerTest, TunedMultipliersAreReadAtEveryShow) {
    Spawn();
    Tune(Config::RouletteNumCenter, Value(10));
    Tune(Config::RouletteSpeed, Value(3.0f));
    // The changes were made after Spawn, so it is this show that has to pick them up.
    roulette->SetBaseCoin(7);
    EXPECT_EQ(roulette->MultiNumCenter, 10);
    EXPECT_FLOAT_EQ(roulette->ArrowSpeed(), 3.0f);
    EXPECT_EQ(Find<sw::Text>("Dial/Label_Center/Text")->text(), "x10");
    // Off: the values read last stay.
    UseAuthoredValues();
    Tune(Config::RouletteNumCenter, Value(20));
    roulette->SetBaseCoin(7);
    EXPECT_EQ(roulette->MultiNumCenter, 10);
}

// ---------------------------------------------------------------------------------------------
// Claim and decline

TEST_F(RouletteControllerTest, DeclinePaysTheBaseAmountWhateverTheNeedleShows) {
    Spawn();
    roulette->SetBaseCoin(30);
    Frames(40);  // centre: the claim button offers 150
    ASSERT_EQ(roulette->ResultCoins, 150);
    NoThanksButton()->Press();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, GameEventType::NotificationClickCancelRoulette);
    // The pointer form of any_cast returns null when the stored type differs, so a payload of
    // another type fails the next check instead of throwing.
    const int* amount = std::any_cast<int>(&events[0].param);
    ASSERT_NE(amount, nullptr) << "the amount is a boxed int";
    EXPECT_EQ(*amount, 30);
    EXPECT_TRUE(roulette->Working());
}

TEST_F(RouletteControllerTest, EarnedVideoStopsTheNeedleBlinksAndClaimsTheAmount) {
    Spawn();
    ASSERT_TRUE(ClaimButton()->gameObject()->activeSelf());
    roulette->SetBaseCoin(30);
    Frames(30);              // semi-centre: 90
    ClaimButton()->Press();  // ad-free channel: earned at once
    EXPECT_TRUE(roulette->RouletteStop());
    EXPECT_FALSE(roulette->Working());
    EXPECT_TRUE(roulette->IsBlinking());
    const float needle = roulette->CorrectPointValue();

    // The highlight rises and falls every 0.25 s, three times.
    struct Case {
        int frame;
        float alpha;
    };
    int at = 0;
    // One pulse lasts 15 frames, 7.5 up and 7.5 down. Frame 20 is 5 frames into the second pulse,
    // 5 / 7.5 = 2/3, and frame 44 is one frame before the end of the third, 1 / 7.5 = 0.133. No
    // claim may be posted during any of this.
    for (const Case& k : {Case{0, 0.0f}, Case{3, 0.4f}, Case{7, 1.0f - 0.5f / 7.5f},
                          Case{20, 2.0f / 3.0f}, Case{44, 1.0f - 6.5f / 7.5f}}) {
        Frames(k.frame - at);
        at = k.frame;
        EXPECT_NEAR(Alpha(), k.alpha, 1e-3f) << "frame " << k.frame;
        EXPECT_TRUE(events.empty()) << "frame " << k.frame;
    }
    Frames(2);  // past 0.75 s
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(roulette->IsBlinking());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, GameEventType::NotificationClickClimeRoulette);
    const int* amount = std::any_cast<int>(&events[0].param);
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(*amount, 90);
    // Frozen meanwhile.
    EXPECT_EQ(roulette->CorrectPointValue(), needle);
    EXPECT_EQ(roulette->ResultCoins, 90);
    EXPECT_EQ(ClaimText(), "90");
}

TEST_F(RouletteControllerTest, OnlyTheFirstEarnedVideoStopsAndBlinks) {
    Spawn();
    roulette->SetBaseCoin(30);
    Frames(10);
    ClaimButton()->Press();
    Frames(20);
    ClaimButton()->Press();  // a second reward while blinking
    // The first blink ends 45 frames after the first press, and one restarted by the second press
    // would end 20 frames later. 80 frames in total pass both points, so a duplicate claim would
    // have been recorded.
    Frames(60);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, GameEventType::NotificationClickClimeRoulette);
    EXPECT_EQ(sdk->CallCount("OpenAd"), 0u);  // ad-free: nothing opened
}

TEST_F(RouletteControllerTest, FailedOrSkippedVideoLeavesTheNeedleSwinging) {
    UseChannel("vivo");
    Spawn();
    roulette->SetBaseCoin(30);
    ClaimButton()->Press();
    EXPECT_EQ(sdk->CallCount("OpenAd"), 1u);
    const float before = roulette->ElapseTime();
    Frames(5);  // the video is up; the game keeps stepping under it
    ASSERT_TRUE(sdk->Skip());
    Frames(2);
    EXPECT_FALSE(roulette->RouletteStop());
    EXPECT_TRUE(roulette->Working());
    // At most 7 frames have passed, less than one sweep, so the elapsed value cannot have wrapped
    // and a plain comparison shows that the needle moved.
    EXPECT_GT(roulette->ElapseTime(), before);
    // Longer than the 45-frame blink, so a claim started by the skipped video would have been
    // posted by now.
    Frames(60);
    EXPECT_TRUE(events.empty());
}

TEST_F(RouletteControllerTest, VideoWatchedToTheEndOnAChannelWithAds) {
    UseChannel("vivo");
    Spawn();
    roulette->SetBaseCoin(30);
    ClaimButton()->Press();
    ASSERT_FALSE(roulette->RouletteStop());
    Frames(70);  // the simulated video runs 1 s of real time
    EXPECT_TRUE(roulette->RouletteStop());
    // The reward comes about 60 frames after the press and the blink takes 45 more, so the claim
    // falls near frame 105, inside the 120 stepped here.
    Frames(50);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, GameEventType::NotificationClickClimeRoulette);
}

TEST_F(RouletteControllerTest, ClaimButtonShowsOnlyWhenTheVideoWasReadyAtFirstActivation) {
    UseChannel("vivo", {"double_mfzs"});
    Spawn();
    EXPECT_FALSE(ClaimButton()->gameObject()->activeSelf());
    // Making the placement ready again, followed by a new show and a frame, must not bring the
    // button back: its visibility is settled once.
    sdk->setting().NotReadyPlacements.clear();
    roulette->SetBaseCoin(30);
    Frames(1);
    EXPECT_FALSE(ClaimButton()->gameObject()->activeSelf());
}

TEST_F(RouletteControllerTest, VideoNotReadyAtTheClaimChangesNothing) {
    UseChannel("vivo");
    Spawn();
    roulette->SetBaseCoin(30);
    // Readiness is withdrawn only after Spawn, so the button is visible and the press itself meets
    // the missing video.
    sdk->setting().NotReadyPlacements = {"double_mfzs"};
    sw::LogCapture log;  // the bridge's "not loaded" tip
    ClaimButton()->Press();
    Frames(60);
    EXPECT_EQ(log.Count(sw::LogLevel::Warning), 1u);
    EXPECT_TRUE(roulette->Working());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(sdk->CallCount("OpenAd"), 0u);
}

// ---------------------------------------------------------------------------------------------
// Restarts

TEST_F(RouletteControllerTest, ShowingAgainRestartsFromTheEdgeAndDropsAStaleBlink) {
    Spawn();
    roulette->SetBaseCoin(30);
    Frames(20);
    ClaimButton()->Press();
    Frames(10);
    ASSERT_TRUE(roulette->IsBlinking());
    roulette->SetBaseCoin(50);
    EXPECT_FALSE(roulette->IsBlinking());
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    EXPECT_TRUE(roulette->Working());
    EXPECT_FALSE(roulette->RouletteStop());
    EXPECT_EQ(roulette->BaseCoins, 50);
    // No frame has run since the restart, so the reward is still the plain base amount without a
    // multiplier.
    EXPECT_EQ(roulette->ResultCoins, 50);
    EXPECT_EQ(NoThanksText(), "50");
    Frames(1);
    EXPECT_NEAR(roulette->CorrectPointValue(), -1.0f, 1e-3f);
    // The dropped blink had 35 frames left. Running beyond that shows its claim was cancelled and
    // not merely hidden.
    Frames(60);
    EXPECT_TRUE(events.empty());
}

TEST_F(RouletteControllerTest, ResetFlagRestartsOnTheNextFrame) {
    Spawn();
    roulette->SetBaseCoin(30);
    Frames(30);
    ClaimButton()->Press();
    Frames(5);
    roulette->SetReset(true);
    Frames(1);
    EXPECT_FALSE(roulette->Reset());
    EXPECT_TRUE(roulette->Working());
    EXPECT_FALSE(roulette->RouletteStop());
    // The frame that clears the flag also takes one needle step from zero, so the elapsed value is
    // the frame time scaled by the speed, 1.5 / 60 = 0.025.
    EXPECT_NEAR(roulette->ElapseTime(), kDt * roulette->ArrowSpeed(), 1e-5f);
    Frames(60);
    EXPECT_TRUE(events.empty());
}

}  // namespace
