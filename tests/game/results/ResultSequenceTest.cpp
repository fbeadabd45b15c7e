/*
 * Plays the real game to the goal and checks the result from the first speech bubble to the next
 * level's play button. A test boots the world, presses play, lets RunToGoal steer with the
 * autopilot, and has WatchResult note the frame at which each part appears. It then presses the
 * way on and calls StepUntilPlay before it reads the new balance and level. Settings that differ
 * from the defaults are made before the run, so that they apply when the goal is reached. Each
 * helper has a frame limit, so a stuck game fails the test instead of hanging it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../flow/FlowTestWorld.h"
#include "app/headless/AutoPilot.h"
#include "data/ConfigData.h"
#include "data/Data.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/results/ResultFoodList.h"
#include "game/results/ResultFoodListItem.h"
#include "game/results/ResultStar.h"
#include "game/results/UIResult.h"
#include "game/runner/Food.h"
#include "game/runner/Player.h"
#include "game/skins/RewardSetting.h"
#include "publisher/SdkController.h"

namespace {

constexpr int kFps = 60;

// The real game played to the goal by the autopilot; the result is watched frame by frame.
class ResultSequenceTest : public FlowTestWorld {
protected:
    // Frames at which the result's steps first showed, counted from the goal.
    struct Timeline {
        // -1 means that the part never appeared, which lets the tests check for absence with
        // t.cont < 0.
        int bubble = -1;
        int foodRows = -1;
        int name = -1;
        int next = -1;
        int cont = -1;
    };

    UIResult* Panel() const { return Hud()->ResultContents.Get(); }

    void PressPlay() {
        Hud()->PlayButton.Get()->GetComponent<sw::Button>()->Press();
        // One frame lets the press take effect before the caller goes on.
        Step();
    }

    // Steers to the goal; false when the run ends otherwise.
    bool RunToGoal() {
        AutoPilot pilot;
        // At most 180 s of game time, 10800 frames.
        for (int i = 0; i < kFps * 180; ++i) {
            if (Game()->IsResultRunning()) return true;
            // A runner that stands still has ended its run. The first second is exempt, because
            // the runner may not have started to move yet.
            if (!Runner()->IsMove() && i > kFps) return Game()->IsResultRunning();
            // The pilot steers before the frame is stepped, so its input counts for that frame.
            pilot.Step(*Runner(), Stages()->GetCurrentStageData());
            Step();
        }
        return false;
    }

    // Steps until the result has opened its way on, noting when each part appeared.
    Timeline WatchResult() {
        Timeline t;
        UIResult* panel = Panel();
        const auto anyBubble = [panel] {
            for (const auto& b : panel->FukidashiList)
                if (b.Get() && b.Get()->activeInHierarchy()) return true;
            return false;
        };
        // Looks for the food model in the first row and not for an active object, so the noted
        // frame is the one in which the list was filled.
        const auto row0 = [panel] {
            const ResultFoodListItem* row = panel->ResultFoodList.Get()->ItemList[0].Get();
            return row->Food() != nullptr;
        };
        // At most 20 s. Frame 0 is examined before a step is made, so a part that is already
        // visible at the goal is noted as 0.
        for (int frame = 0; frame < kFps * 20; ++frame) {
            if (t.bubble < 0 && anyBubble()) t.bubble = frame;
            if (t.foodRows < 0 && row0()) t.foodRows = frame;
            if (t.name < 0 && panel->NameText.Get()->gameObject()->activeInHierarchy())
                t.name = frame;
            if (t.next < 0 && Visible(Hud()->NextButton)) t.next = frame;
            if (t.cont < 0 && Visible(Hud()->ContinueButton)) t.cont = frame;
            // Checked after the notes are taken, so parts that appear in the same frame in which
            // the result ends are still recorded. If the time runs out, the missing parts stay at
            // -1.
            if (!Game()->IsResultRunning()) break;
            Step();
        }
        return t;
    }

    // After the way on: the mysterious bonus, then the next level's play button.
    bool StepUntilPlay() {
        // At most 10 s, enough for the bonus and the change of level.
        for (int i = 0; i < kFps * 10; ++i) {
            if (Visible(Hud()->PlayButton)) return true;
            Step();
        }
        return false;
    }

    static int StarCoin(int stars) { return RewardSetting::Instance()->GetStarCoin(stars); }
};

TEST_F(ResultSequenceTest, AClearedLevelShowsTheResultInTimeThenNextPays) {
    sw::Prefs::SetInt("EnableRouletteBonus", 0);
    ASSERT_TRUE(Boot());
    // Balance and level are read before the run, as the reference for what the Next button changes
    // at the end.
    const int coinsBefore = Data::Coin();
    const int level = Data::CurrentLevel();
    PressPlay();
    ASSERT_TRUE(RunToGoal());
    const Timeline t = WatchResult();
    const GameManager::ResultInfo& result = Game()->LastResult();
    UIResult* panel = Panel();

    // The bubble with the reaction, 1.7 s + 0.8 s to the food list, a frame to the stars and
    // the name, 1.5 s to the Next button.
    ASSERT_GE(t.bubble, 0);
    // The bubbles are ordered like the face types, so the face value serves as the index.
    EXPECT_TRUE(panel->FukidashiList[static_cast<size_t>(result.Face)].Get()->activeSelf());
    // 2.5 s are 150 frames and the 1.5 s below are 90. Two frames of tolerance absorb the rounding
    // of delays to whole frames. The name has none: it must follow the food rows by exactly one
    // frame.
    EXPECT_NEAR(t.foodRows - t.bubble, static_cast<int>(2.5 * kFps), 2);
    EXPECT_EQ(t.name - t.foodRows, 1);
    EXPECT_NEAR(t.next - t.name, static_cast<int>(1.5 * kFps), 2);
    EXPECT_LT(t.cont, 0);

    ASSERT_TRUE(result.StageClear);
    EXPECT_TRUE(panel->CompleteLogo.Get()->activeSelf());
    EXPECT_FALSE(panel->FailureLogo.Get()->activeSelf());
    EXPECT_FALSE(result.Name.empty());
    EXPECT_EQ(panel->NameText.Get()->text(), result.Name);
    EXPECT_GE(result.ShownStar, 1);
    const ResultStar* stars = panel->ResultStar.Get();
    EXPECT_TRUE(stars->gameObject()->activeSelf()) << "revealed by the display list";
    // Each entry stands for a whole score and not for a single star. With 2 stars only the entry
    // at index 1 is active and the other two are off.
    for (size_t i = 0; i < stars->StarList.size(); ++i)
        EXPECT_EQ(stars->StarList[i].Get()->activeSelf(),
                  static_cast<int>(i) + 1 == result.ShownStar);
    EXPECT_TRUE(panel->RewardCoinContents.Get()->activeSelf());
    EXPECT_EQ(panel->RewardCoinText.Get()->text(), std::to_string(StarCoin(result.ShownStar)));
    EXPECT_TRUE(panel->AdButton.Get()->activeSelf());
    // The reward is only pending here. It reaches the balance after the Next button, which is
    // checked further down.
    EXPECT_EQ(Game()->m_RewardCoin, StarCoin(result.ShownStar));

    // The rows list the stack's kinds, most frequent first.
    std::vector<FoodType> stack;
    // The expected rows are computed from the foods the runner really carries, because the
    // autopilot's catch isn't fixed in the test. Rows beyond the number of kinds must be hidden,
    // and kinds beyond the number of rows are not checked.
    for (const auto& f : Runner()->GetFoodList()) stack.push_back(f.Get()->Type);
    const auto counts = SandwichNaming::CreateFoodCountList(stack);
    const ResultFoodList* list = panel->ResultFoodList.Get();
    for (size_t i = 0; i < list->ItemList.size(); ++i) {
        const ResultFoodListItem* row = list->ItemList[i].Get();
        if (i < counts.size())
            EXPECT_EQ(row->NumText.Get()->text(), "x " + std::to_string(counts[i].Count));
        else
            EXPECT_FALSE(row->gameObject()->activeSelf());
    }

    Hud()->NextButton.Get()->GetComponent<sw::Button>()->Press();
    ASSERT_TRUE(StepUntilPlay());
    EXPECT_EQ(Data::Coin(), coinsBefore + StarCoin(result.ShownStar));
    EXPECT_EQ(Data::CurrentLevel(), level + 1);
    EXPECT_TRUE(Visible(Hud()->PlayButton));
    // The parts of the result must be hidden again before the next level, or they would show over
    // it.
    EXPECT_FALSE(panel->CompleteLogo.Get()->activeSelf());
    EXPECT_FALSE(panel->NameText.Get()->gameObject()->activeSelf());
    EXPECT_FALSE(stars->gameObject()->activeSelf());
    for (const auto& b : panel->FukidashiList) EXPECT_FALSE(b.Get()->activeSelf());
}

// One poop in the stack: 0 stars and the yucky face; the tuning decides whether that fails.
TEST_F(ResultSequenceTest, ZeroStarsClearOrFailAsTuned) {
    for (const bool gameOver : {false, true}) {
        SCOPED_TRACE(gameOver ? "Star0GameOver on" : "Star0GameOver off");
        // The world is booted in the first round only. The second round goes on in the same game,
        // one level further, since the first one cleared its level.
        if (!Game()) {
            ASSERT_TRUE(Boot());
        }
        ConfigData::SetLocalValue(Config::EnableRouletteBonus, false);
        ConfigData::SetLocalValue(Config::Star0GameOver, gameOver);
        const int level = Data::CurrentLevel();
        PressPlay();
        // The poop is put into the stack by hand. One is enough for 0 stars whatever else is
        // collected, so the outcome doesn't depend on the autopilot's route.
        sw::GameObject* poop = Game()->CreateFood(FoodType::POOP);
        ASSERT_TRUE(poop);
        Runner()->AddFood(poop->GetComponent<Food>());
        ASSERT_TRUE(RunToGoal());
        const Timeline t = WatchResult();
        const GameManager::ResultInfo& result = Game()->LastResult();
        // The raw score is 0 in both rounds. Only the clear flag and what follows from it change:
        // the shown star, the logo and the button that leads on.
        EXPECT_EQ(result.Star, 0);
        EXPECT_EQ(result.Face, ResultFace::ResultType::YUCKY);
        EXPECT_EQ(result.StageClear, !gameOver);
        EXPECT_EQ(result.ShownStar, gameOver ? 0 : 1);
        EXPECT_EQ(Panel()->CompleteLogo.Get()->activeSelf(), !gameOver);
        EXPECT_EQ(Panel()->FailureLogo.Get()->activeSelf(), gameOver);
        EXPECT_EQ(t.next >= 0, !gameOver);
        EXPECT_EQ(t.cont >= 0, gameOver);
        if (gameOver) {
            const std::vector<nlohmann::json> events = AnalyticsEvents();
            bool zeroStar = false;
            // Searches the text of the whole event, so it doesn't matter in which field the word
            // stands.
            for (const auto& e : events)
                if (e.dump().find("zero_star") != std::string::npos) zeroStar = true;
            EXPECT_TRUE(zeroStar);
            Hud()->ContinueButton.Get()->GetComponent<sw::Button>()->Press();
            ASSERT_TRUE(StepUntilPlay());
            EXPECT_EQ(Data::CurrentLevel(), level) << "the same level again";
        } else {
            // A cleared zero-star level is paid like the one star it shows.
            EXPECT_EQ(Game()->m_RewardCoin, StarCoin(1));
            Hud()->NextButton.Get()->GetComponent<sw::Button>()->Press();
            ASSERT_TRUE(StepUntilPlay());
        }
        // The next round begins with PressPlay, which needs this button on screen.
        ASSERT_TRUE(Visible(Hud()->PlayButton));
    }
}

// A reward table entry of 0 with the roulette on: the Next button is the way on.
TEST_F(ResultSequenceTest, AZeroRewardWithTheRouletteOnOpensTheNextButton) {
    // Written before Boot, so that the game loads this table. The list has one entry for each
    // score from 0 to 3, so the reward is 0 whatever the autopilot achieves.
    WriteAsset("settings/RewardSetting.json",
               R"({"StarCoin": [0, 0, 0, 0], "ResultAdCoinPow": 3, "SkinAdCoin": 150})");
    sw::Prefs::SetInt("EnableRouletteBonus", 1);
    ASSERT_TRUE(Boot());
    const int coinsBefore = Data::Coin();
    PressPlay();
    ASSERT_TRUE(RunToGoal());
    // The capture starts after the run, so the warning has to come from the result itself.
    sw::LogCapture log;
    const Timeline t = WatchResult();
    const int shown = Game()->LastResult().ShownStar;
    EXPECT_GE(t.next, 0);
    EXPECT_FALSE(Panel()->RewardCoinContents.Get()->activeSelf());
    EXPECT_TRUE(log.Contains(sw::LogLevel::Warning,
                             "GameManager: the reward for " + std::to_string(shown) +
                                 " stars is 0; the Next button takes the roulette's place"));
    Hud()->NextButton.Get()->GetComponent<sw::Button>()->Press();
    ASSERT_TRUE(StepUntilPlay());
    // The Next button leads on but pays nothing, so the balance is unchanged.
    EXPECT_EQ(Data::Coin(), coinsBefore);
    EXPECT_TRUE(Visible(Hud()->PlayButton));
}

// The advertisement button multiplies the pending reward only when its video pays out; the
// Next button then pays what is shown.
TEST_F(ResultSequenceTest, TheAdvertisementButtonMultipliesTheRewardWhenTheVideoPays) {
    sw::Prefs::SetInt("EnableRouletteBonus", 0);
    ASSERT_TRUE(Boot());
    const int pow = RewardSetting::Instance()->ResultAdCoinPow;
    for (const bool pays : {false, true}) {
        SCOPED_TRACE(pays ? "the video pays" : "the video fails");
        // Read again in each round, because the failed video of the first round still leaves its
        // base reward in the balance.
        const int coinsBefore = Data::Coin();
        PressPlay();
        ASSERT_TRUE(RunToGoal());
        WatchResult();
        ASSERT_TRUE(Panel()->AdButton.Get()->activeSelf());
        const int base = Game()->m_RewardCoin;
        // With a base of 0 the multiplied and the plain reward would be equal, and the test could
        // not tell the two outcomes apart.
        ASSERT_GT(base, 0);
        // Videos are shown (not granted at once) and report the chosen result at their end.
        SdkController::isAd = true;
        sdk.setting().Channel = "vivo";
        // The video reports after half a second, about 30 frames. The full second stepped below
        // leaves enough time for the answer.
        sdk.setting().DelaySeconds = 0.5f;
        sdk.setting().Result = pays ? sw::AdResult::Success : sw::AdResult::Failed;
        Panel()->AdButton.Get()->GetComponent<sw::Button>()->Press();
        // The button disappears with the press, before the video has answered, so the reward can't
        // be multiplied twice.
        EXPECT_FALSE(Panel()->AdButton.Get()->activeSelf());
        Step(kFps);
        // With a base of 50 and a factor of 3, for example, a paying video gives 150 and a failed
        // one leaves 50. The text and the later payment must both follow this amount.
        const int reward = pays ? base * pow : base;
        EXPECT_EQ(Game()->m_RewardCoin, reward);
        EXPECT_EQ(Panel()->RewardCoinText.Get()->text(), std::to_string(reward));
        Hud()->NextButton.Get()->GetComponent<sw::Button>()->Press();
        ASSERT_TRUE(StepUntilPlay());
        EXPECT_EQ(Data::Coin(), coinsBefore + reward);
    }
}

}  // namespace
