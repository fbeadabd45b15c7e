#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "FlowTestWorld.h"
#include "app/headless/HeadlessGame.h"
#include "data/Data.h"
#include "game/results/RouletteController.h"

namespace {

class HeadlessRouletteTest : public FlowTestWorld {};

// The autopilot takes the roulette after a result: the claim through the rewarded video on odd
// levels, the decline on even ones. Where no result sequence of the game shows the roulette,
// a stand-in shows it once the goal's sequence is over.
TEST_F(HeadlessRouletteTest, ClaimsOnOddLevelsAndDeclinesOnEvenOnes) {
    std::ostringstream out;
    HeadlessGame::ApplySeed(7);
    HeadlessGame game({.levels = 3}, out);
    ASSERT_TRUE(game.Boot());

    int goalsShown = 0;
    const auto hook = game.engine().AddHook(sw::FramePhase::AfterCoroutines, [&] {
        GameManager* g = HeadlessGame::Game();
        HudManager* hud = g ? g->HudManager.Get() : nullptr;
        RouletteController* roulette = hud ? hud->RouletteController.Get() : nullptr;
        const std::vector<HeadlessGame::Attempt>& attempts = game.Attempts();
        int goals = 0;
        for (const HeadlessGame::Attempt& a : attempts) goals += a.outcome == "goal";
        if (!roulette || g->IsResultRunning() || goals == goalsShown) return;
        goalsShown = goals;
        if (!roulette->gameObject()->activeInHierarchy()) hud->ShowRoulette(30);
    });
    const int coins = Data::Coin();
    const HeadlessGame::Result result = game.Play();
    game.engine().RemoveHook(hook);

    EXPECT_EQ(result, HeadlessGame::Result::Finished);
    EXPECT_EQ(game.Goals(), 3);
    const std::vector<HeadlessGame::RouletteTake>& takes = game.RouletteTakes();
    ASSERT_EQ(takes.size(), 2u) << "the third goal ends the game";
    EXPECT_EQ(takes[0].level, 1);
    EXPECT_TRUE(takes[0].claimed);
    EXPECT_GE(takes[0].coins, 60);  // x2 at the least
    EXPECT_EQ(takes[1].level, 2);
    EXPECT_FALSE(takes[1].claimed);
    EXPECT_EQ(takes[1].coins, 30);
    EXPECT_EQ(Data::Coin(), coins + takes[0].coins + takes[1].coins);
    EXPECT_EQ(Data::CurrentLevel(), 3);
}

TEST(HeadlessRouletteRule, ClaimsOnOddLevels) {
    for (int level : {1, 3, 5}) EXPECT_TRUE(HeadlessGame::ClaimsRoulette(level)) << level;
    for (int level : {2, 4}) EXPECT_FALSE(HeadlessGame::ClaimsRoulette(level)) << level;
}

}  // namespace
