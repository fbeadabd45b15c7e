/*
 * Plays three levels on autopilot and follows the coins through the roulette after each goal.
 * Every take is matched with the goal of the same level, its payment is compared with the star
 * reward, and a running sum has to agree with each recorded balance and with the stored one. The
 * rule that picks claim or decline is checked separately.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "FlowTestWorld.h"
#include "app/headless/HeadlessGame.h"
#include "data/Data.h"
#include "game/skins/RewardSetting.h"

namespace {

class HeadlessRouletteTest : public FlowTestWorld {};

// The autopilot takes the roulette each result shows: the claim through the rewarded video on
// odd levels, the decline on even ones; either pays before the level's line is printed.
TEST_F(HeadlessRouletteTest, ClaimsOnOddLevelsAndDeclinesOnEvenOnes) {
    std::ostringstream out;
    HeadlessGame::ApplySeed(7);
    // The sums below count roulette takes alone, so no shop visit may change the balance in
    // between.
    HeadlessGame game({.levels = 3, .shopEveryLevels = 0}, out);
    const int coins = Data::Coin();
    const HeadlessGame::Result result = game.Play();

    EXPECT_EQ(result, HeadlessGame::Result::Finished);
    EXPECT_EQ(game.Goals(), 3);
    std::vector<HeadlessGame::Attempt> goals;
    // Failed attempts are left out, so that goals[i] and takes[i] belong to the same level.
    for (const HeadlessGame::Attempt& a : game.Attempts())
        if (a.outcome == "goal") goals.push_back(a);
    const std::vector<HeadlessGame::RouletteTake>& takes = game.RouletteTakes();
    ASSERT_EQ(takes.size(), 3u);
    ASSERT_EQ(goals.size(), 3u);
    int paid = 0;
    for (size_t i = 0; i < takes.size(); ++i) {
        SCOPED_TRACE(i);
        // The star reward is the unit of payment: with a base of 20, a decline pays exactly 20 and
        // a claim 40 or more.
        const int base = RewardSetting::Instance()->GetStarCoin(goals[i].stars);
        EXPECT_EQ(takes[i].level, static_cast<int>(i) + 1);
        EXPECT_EQ(takes[i].claimed, HeadlessGame::ClaimsRoulette(takes[i].level));
        if (takes[i].claimed)
            EXPECT_GE(takes[i].coins, 2 * base) << "x2 at the least";
        else
            EXPECT_EQ(takes[i].coins, base);
        // Added before the balance check because the recorded coins already include this take.
        paid += takes[i].coins;
        EXPECT_EQ(goals[i].coins, coins + paid) << "the line shows the balance after the take";
    }
    EXPECT_EQ(Data::Coin(), coins + paid);
    // Three goals starting from level 1 leave level 4 as the next to play.
    EXPECT_EQ(Data::CurrentLevel(), 4);
}

TEST(HeadlessRouletteRule, ClaimsOnOddLevels) {
    for (int level : {1, 3, 5}) EXPECT_TRUE(HeadlessGame::ClaimsRoulette(level)) << level;
    for (int level : {2, 4}) EXPECT_FALSE(HeadlessGame::ClaimsRoulette(level)) << level;
}

}  // namespace
