/*
 * Checks the game controller from boot to level change in a complete game built by the shared flow
 * world. A test boots, acts through the HUD buttons or the controller, lets frames pass and then
 * reads stored data, widgets, the runner and recorded analytics. The seed clock is swapped for a
 * settable one around each test. Tables of cases run in one loop, often on the same store or game,
 * so a case has to set up or undo what the previous one left.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "FlowTestWorld.h"
#include "data/Data.h"
#include "data/DebugOptions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/results/UIResult.h"
#include "game/runner/Player.h"
#include "game/stage/StageOrderSetting.h"
#include "publisher/SdkController.h"
#include "services/GDPR_UI.h"
#include "ui/OptionMenu.h"

namespace {

// Value the replaced clock returns. It is a global because the clock hook is a plain function
// pointer and cannot carry state, and it keeps its last value from one test to the next.
int g_millisecond = 0;
int FixedMillisecond() {
    return g_millisecond;
}

// The publisher of a store channel that shows interstitials; remembers, for each one asked
// for, whether the level was already prepared (play button up, runner idle) at that moment.
class WatchingPublisher : public sw::SimulatedPublisherSdk {
public:
    // The channel is set at construction, so it is in place before a test installs the publisher
    // and boots.
    WatchingPublisher() { setting().Channel = "oppo"; }
    // Records the request and then hands it to the base class, so watching does not change the
    // answer.
    bool IsAdAllowedInLevel(std::string_view placement, int level) override {
        // A request may arrive when no game exists; the null checks then make levelPrepared false
        // instead of dereferencing nothing.
        const HudManager* hud =
            HeadlessGame::Game() ? HeadlessGame::Game()->HudManager.Get() : nullptr;
        const Player* runner = HeadlessGame::Game() ? HeadlessGame::Game()->Player.Get() : nullptr;
        asked.push_back({std::string(placement), level,
                         hud && hud->PlayButton.Get() &&
                             hud->PlayButton.Get()->activeInHierarchy() && runner &&
                             !runner->IsMove()});
        return SimulatedPublisherSdk::IsAdAllowedInLevel(placement, level);
    }
    struct Asked {
        std::string placement;
        int level;
        bool levelPrepared;
    };
    std::vector<Asked> asked;
};

class GameManagerTest : public FlowTestWorld {
protected:
    void SetUp() override { GameManager::CurrentMillisecond = &FixedMillisecond; }
    // Puts back the pointer saved at construction, so later tests do not read the fixed clock.
    void TearDown() override { GameManager::CurrentMillisecond = previousClock_; }

    // Starts a run the way a player does and confirms it. A failed ASSERT here returns from this
    // helper alone; the calling test goes on with the failure recorded.
    void PressPlay() {
        ASSERT_TRUE(Visible(Hud()->PlayButton));
        Hud()->PlayButton.Get()->GetComponent<sw::Button>()->Press();
        Step();
        ASSERT_TRUE(Runner()->IsMove());
    }

private:
    // Initialised while the fixture is constructed, which is before SetUp replaces the pointer, so
    // it holds the real clock.
    int (*previousClock_)() = GameManager::CurrentMillisecond;
};

TEST_F(GameManagerTest, FirstLaunchDrawsTheSeedFromTheClockMillisecond) {
    struct Case {
        const char* stored;  // nullptr: a fresh store
        int millisecond;
        const char* expected;
    };
    // The fresh case has to come first, because each boot leaves a seed in the store. Later cases
    // overwrite it: "0" counts as not yet drawn, so 999 replaces it, while "42" is kept whatever
    // the clock says.
    const Case cases[] = {
        {nullptr, 537, "537"},
        {"0", 999, "999"},
        // A millisecond of 0 keeps "0": the next launch draws again.
        {"0", 0, "0"},
        {"42", 537, "42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "fresh");
        if (c.stored) Data::SetSeed(c.stored);
        g_millisecond = c.millisecond;
        // A separate engine per case, destroyed at the end of the iteration, so that each boot is
        // a new launch on the same store.
        sw::Engine launch;
        ASSERT_TRUE(Boot());
        EXPECT_EQ(Data::Seed(), c.expected);
    }
}

TEST_F(GameManagerTest, VibrationsCloserThanTheWaitAreDropped) {
    ASSERT_TRUE(Boot());
    struct Case {
        float gap;
        bool vibrationOn;
        size_t played;
    };
    // HapticWaitSecond is 1/30 s: a second vibration 0.02 s later is dropped, 0.05 s later plays.
    const Case cases[] = {{0.02f, true, 1}, {0.05f, true, 2}, {0.05f, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        Data::SetIsVibrationOn(c.vibrationOn);
        // Ten frames, about 0.17 s, take the last vibration of the previous case well past the
        // wait; otherwise the first one here could be dropped.
        Step(10);
        haptics.played.clear();
        Game()->Haptic(sw::HapticPattern::LightImpact);
        // One single frame as long as the gap, so the time between the two calls is exactly the
        // one in the table.
        engine().Step(c.gap);
        Game()->Haptic(sw::HapticPattern::HeavyImpact);
        ASSERT_EQ(haptics.played.size(), c.played);
        if (c.played > 0) {
            // Of two close vibrations the earlier one survives; the later neither replaces it nor
            // is queued.
            EXPECT_EQ(haptics.played[0].pattern, sw::HapticPattern::LightImpact);
        }
    }
}

TEST_F(GameManagerTest, AddCoinNeverLeavesTheBalanceNegativeAndReportsWhatChanged) {
    ASSERT_TRUE(Boot());
    struct Case {
        int stored;
        int add;
        int expected;
        const char* event;  // nullptr: nothing reported
        int reported;
    };
    // The reported value is the size of the request, not of the clamped change: 30 - 50 stops at 0
    // and reports 50, and INT_MAX - 5 plus 100 stops at INT_MAX and reports 100.
    const Case cases[] = {
        {30, -50, 0, "spend_virtual_currency", 50},
        {30, 20, 50, "earn_virtual_currency", 20},
        {30, 0, 30, nullptr, 0},
        // No wrap-around at the top either.
        {INT_MAX - 5, 100, INT_MAX, "earn_virtual_currency", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.add);
        Data::SetCoin(c.stored);
        // Counted after SetCoin, so the difference below belongs to AddCoin alone.
        const size_t before = AnalyticsEvents().size();
        Game()->AddCoin(c.add, "skin_open");
        EXPECT_EQ(Data::Coin(), c.expected);
        EXPECT_EQ(Hud()->CoinText.Get()->text(), std::to_string(c.expected));
        const std::vector<nlohmann::json> events = AnalyticsEvents();
        if (!c.event) {
            EXPECT_EQ(events.size(), before);
            continue;
        }
        ASSERT_EQ(events.size(), before + 1);
        EXPECT_EQ(events.back()["name"], c.event);
        EXPECT_EQ(events.back()["parameters"]["value"], c.reported);
    }
}

TEST_F(GameManagerTest, ContinueReplaysTheSameLevelThenAsksForTheFailInterstitial) {
    // Declared before the scope that installs it, so it is destroyed after that scope ends. Both
    // precede Boot so that the game starts with this publisher.
    WatchingPublisher publisher;
    sw::ScopedPublisherSdk scope(publisher);
    ASSERT_TRUE(Boot());
    const int level = Data::CurrentLevel();
    PressPlay();
    Step(30);
    Runner()->Dead(Player::DeadType::Trap);
    Step();
    ASSERT_TRUE(Visible(Hud()->ContinueButton));
    EXPECT_TRUE(Visible(Hud()->ResultContents.Get()->FailureLogo));

    // Forgets requests made during boot and the run; what is left afterwards was caused by the
    // continue button.
    publisher.asked.clear();
    Hud()->ContinueButton.Get()->GetComponent<sw::Button>()->Press();
    Step();

    EXPECT_EQ(Data::CurrentLevel(), level);
    EXPECT_EQ(Game()->Level(), level);
    EXPECT_FALSE(Visible(Hud()->ContinueButton));
    EXPECT_FALSE(Visible(Hud()->ResultContents.Get()->FailureLogo));
    EXPECT_TRUE(Visible(Hud()->PlayButton));
    ASSERT_EQ(publisher.asked.size(), 1u);
    EXPECT_EQ(publisher.asked[0].placement, "game_fail");
    EXPECT_EQ(publisher.asked[0].level, level);
    EXPECT_TRUE(publisher.asked[0].levelPrepared)
        << "the interstitial comes after the level is prepared";
    // It plays out and lifts the bridge's one-at-a-time guard (process-wide, so later tests
    // would otherwise see an advertisement still showing).
    for (int i = 0; i < 60 * 30 && SdkController::isShowAd; ++i) Step();
    // The loop stops after 1800 frames, 30 s, even if the advertisement never ends; this check
    // tells that apart from a normal finish.
    EXPECT_FALSE(SdkController::isShowAd);
}

TEST_F(GameManagerTest, ADeathReportsItsCauseThenTheLevelEnd) {
    ASSERT_TRUE(Boot());
    // Both deaths happen in one game. The continue press at the end of each pass brings back the
    // play button that the next PressPlay needs.
    for (Player::DeadType cause : {Player::DeadType::Trap, Player::DeadType::Fall}) {
        PressPlay();
        const size_t before = AnalyticsEvents().size();
        Runner()->Dead(cause);
        EXPECT_FALSE(Runner()->IsMove());
        const std::vector<nlohmann::json> events = AnalyticsEvents();
        // No frame passes between the death and this check, so both events must be sent within
        // Dead itself, cause first.
        ASSERT_EQ(events.size(), before + 2);
        EXPECT_EQ(events[before]["parameters"]["failure_type"],
                  cause == Player::DeadType::Trap ? "trap" : "fall");
        EXPECT_EQ(events[before + 1]["name"], "level_end");
        EXPECT_EQ(events[before + 1]["parameters"]["is_clear"], false);
        // The fall camera is switched on for a fall and stays off for a trap; continuing must
        // switch it off again.
        EXPECT_EQ(Game()->FallVCamera.Get()->gameObject()->activeSelf(),
                  cause == Player::DeadType::Fall);
        Hud()->ContinueButton.Get()->GetComponent<sw::Button>()->Press();
        Step();
        EXPECT_FALSE(Game()->FallVCamera.Get()->gameObject()->activeSelf());
    }
}

TEST_F(GameManagerTest, SetGameLevelPreparesTheCourseWithoutStartingIt) {
    ASSERT_TRUE(Boot());
    PressPlay();
    Step(20);
    const std::vector<std::string>& order = StageOrderSetting::GetCurrentStageOrder().Order;
    // Guards the read of order[1] below, the entry for level 2, since levels count from 1 and the
    // list from 0.
    ASSERT_GE(order.size(), 2u);

    Game()->SetGameLevel(2);
    Step();

    EXPECT_EQ(Data::CurrentLevel(), 2);
    EXPECT_EQ(Game()->Level(), 2);
    EXPECT_FALSE(Runner()->IsMove());
    EXPECT_TRUE(Visible(Hud()->PlayButton));
    EXPECT_TRUE(Visible(Hud()->TutorialInfo));
    EXPECT_FALSE(Visible(Hud()->ContinueButton));
    EXPECT_EQ(Hud()->LevelText.Get()->text(), "2");
    const std::string& shown = Stages()->GetCurrentStageSceneInfo().SceneName;
    // An entry that begins with "Stage" names a scene and must be the one shown; for any other
    // entry the blank scene stands in.
    EXPECT_EQ(shown, order[1].rfind("Stage", 0) == 0 ? order[1] : Stages()->BlankSceneName);
    Step(60);
    EXPECT_FALSE(Runner()->IsMove()) << "the run waits for the play button";
}

TEST_F(GameManagerTest, ALevelChangeEndsTheRunnersSlideAndHop) {
    // The goal's slide into the mouth lasts 1 s and a knock-back hop 0.5 s; a level prepared
    // in the meantime keeps the bread at the new course's start, idle.
    struct Case {
        const char* what;
        void (*start)(Player&);
    };
    const Case cases[] = {
        {"goal slide", [](Player& p) { p.Goal(); }},
        {"knock-back hop", [](Player& p) { p.Drop(true); }},
    };
    ASSERT_TRUE(Boot());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case left the game at level 2, so each case goes back to level 1 before it
        // runs.
        Game()->SetGameLevel(1);
        Step();
        PressPlay();
        Step(30);
        c.start(*Runner());
        // Ten frames, about 0.17 s, are fewer than either movement needs, so the level changes
        // while it is still under way.
        Step(10);
        Game()->SetGameLevel(2);
        Step();
        const glm::vec3 start = Runner()->transform()->position();
        // 90 frames, 1.5 s, outlast both movements; one that was still running would have shifted
        // the runner by now.
        Step(90);
        const glm::vec3 now = Runner()->transform()->position();
        EXPECT_NEAR(now.x, start.x, 1e-3f);
        EXPECT_NEAR(now.z, start.z, 1e-3f);
        EXPECT_FALSE(Runner()->IsMove());
        EXPECT_EQ(Runner()->FoodRoot->localPosition(), glm::vec3(0.0f));
    }
}

TEST_F(GameManagerTest, TheGameIsPausedWhileTheConsentWindowOrTheOptionMenuShows) {
    ASSERT_TRUE(Boot());
    GDPR_UI* consent = Game()->gdpr.Get();
    OptionMenu* menu = Game()->optionMenu.Get();
    ASSERT_TRUE(consent && menu);
    ASSERT_FALSE(consent->IsShowGdpr());
    EXPECT_EQ(sw::Time::timeScale(), 1.0f);
    // This local type hides the fixture's Step function for the rest of the test.
    struct Step {
        bool consent;
        bool menu;
        bool running;
    };
    // Applied in order: the clock runs only once both are closed, at the speed it had before
    // the first of them opened, whichever closes last.
    const Step steps[] = {{true, false, false}, {true, true, false},  {false, true, false},
                          {false, false, true}, {false, true, false}, {true, true, false},
                          {true, false, false}, {false, false, true}, {false, true, false},
                          {false, false, true}};
    // The 0.5 pass tells restoring the earlier speed apart from simply setting 1. Each pass ends
    // with both windows closed, so the next speed is set on a running clock.
    for (float speed : {1.0f, 0.5f}) {
        sw::Time::SetTimeScale(speed);
        for (const Step& step : steps) {
            consent->SetIsShowGdpr(step.consent);
            // The menu is called only on a change, but the consent setter also gets repeated
            // values. A second true must not save the paused 0 as the speed to return to.
            if (step.menu != menu->IsShow()) step.menu ? menu->ShowMenu() : menu->HideMenu();
            EXPECT_EQ(sw::Time::timeScale(), step.running ? speed : 0.0f)
                << speed << " " << step.consent << step.menu;
        }
    }
    // The second pass leaves the clock at half speed.
    sw::Time::SetTimeScale(1.0f);
}

}  // namespace
