/*
 * Checks how a finished stack of food is turned into stars, a face, a pepper colour and an offer
 * of rewards. The tests build stacks and courses from small item builders, pass them to the static
 * functions of ResultEvaluation and compare the answers with tables of cases. No level is played;
 * besides the arguments, the tuning values and a debug option steer the outcome. Tests that need
 * another tuning set it with ConfigData::SetLocalValue before the call it should affect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../data/DataTestEnvironment.h"
#include "data/ConfigData.h"
#include "data/DebugOptions.h"
#include "game/flow/ResultEvaluation.h"
#include "support/Restore.h"

namespace {

using Item = ResultEvaluation::Item;
using ResultType = ResultFace::ResultType;
using HotType = ResultFace::HotType;

// The braces fill the item by position: type, then the flag that makes it bad, then the flag that
// makes it hot. The flags are set by hand, so the type alone does not make an item bad or hot
// here.
Item Good(FoodType type = FoodType::TOMATO) {
    return {type, false, false};
}
Item Bad(FoodType type = FoodType::GARBAGE) {
    return {type, true, false};
}
// Hot but not bad, so it counts as good food for the stars and towards the hot share for the face.
Item Pepper(FoodType type = FoodType::HOTPEPPER) {
    return {type, false, true};
}
// A tomato painted more than once.
Item PaintedTomato() {
    // Keeps the type TOMATO while being hot. That separates the hot share, which counts it, from
    // the pepper colour, which goes by the type.
    return {FoodType::TOMATO, false, true};
}

// n copies of `item`, followed by `rest`.
std::vector<Item> Stack(int n, Item item, std::vector<Item> rest = {}) {
    // n must not be negative: the cast would turn it into a huge size. With n = 0 only `rest`
    // remains.
    std::vector<Item> out(static_cast<size_t>(n), item);
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

class ResultEvaluationTest : public DataTestEnvironment {
protected:
    // GoogleTest builds a new fixture for each test, so this runs before every test body that
    // reads or changes the tuning.
    ResultEvaluationTest() { StartConfig(); }
    // FaceType writes this shared option for each of its rows; the guard keeps that change from
    // reaching other tests.
    sw::test::Restore<bool> hotExtra_{DebugOptions::Current().GoalHeadHotExtra};
};

// courseGood is the number of good items the course offered, against which the good items in the
// stack are measured.
struct StarCase {
    const char* name;
    std::vector<Item> stack;
    int courseGood;
    int stars;
};

TEST_F(ResultEvaluationTest, StarsWithTheDefaults) {
    // Each rule for 0 stars is hit alone. One poop is enough, even as 1 item of 10. Three bad
    // items are enough by number, though 3 of 33 is only 9 %. Two bad items fail by share at 2 of
    // 6, but pass at 2 of 7, where 5 good of 10 then give 2 stars.
    const std::vector<StarCase> cases = {
        {"one poop is 0 stars", Stack(9, Good(), {Bad(FoodType::POOP)}), 10, 0},
        {"3 bad among many", Stack(30, Good(), Stack(3, Bad())), 30, 0},
        {"2 bad among 6 (33 %)", Stack(4, Good(), Stack(2, Bad())), 10, 0},
        {"2 bad among 7 (28.6 %)", Stack(5, Good(), Stack(2, Bad())), 10, 2},
        {"8 of 10 good", Stack(8, Good()), 10, 3},
        {"7 of 10 good", Stack(7, Good()), 10, 2},
        {"5 of 10 good", Stack(5, Good()), 10, 2},
        {"4 of 10 good", Stack(4, Good()), 10, 1},
        {"peppers are good food", Stack(8, Pepper()), 10, 3},
        {"empty stack, course without good food", {}, 0, 3},
        {"empty stack, course with good food", {}, 10, 1},
    };
    for (const StarCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The 5 bad items must not count towards what the course offered. If they did, 8 good
        // would be 8 of 15 (53 %) and earn 2 stars instead of the expected 3.
        const std::vector<Item> course = Stack(c.courseGood, Good(), Stack(5, Bad()));
        EXPECT_EQ(ResultEvaluation::GetResultStar(c.stack, course), c.stars);
    }
}

// The shares and rates are single precision: 3 / 10 equals 30 / 100 there (not in double).
TEST_F(ResultEvaluationTest, ThresholdsCompareInSinglePrecision) {
    const std::vector<Item> course = Stack(10, Good());
    // A limit of 100 puts the rule on the number of bad items out of reach, so only their share
    // decides. 3 of 10 reaches the limit and gives 0 stars; 3 of 11 (27 %) stays below it, and 8
    // good of 10 give 3.
    ConfigData::SetLocalValue(Config::Star0BadFoodNum, 100);
    EXPECT_EQ(ResultEvaluation::GetResultStar(Stack(7, Good(), Stack(3, Bad())), course), 0);
    EXPECT_EQ(ResultEvaluation::GetResultStar(Stack(8, Good(), Stack(3, Bad())), course), 3);

    // 0.3f × 10 rounds to exactly 3 in single precision.
    ConfigData::SetLocalValue(Config::Star2GoodFoodRate, 30.0f);
    EXPECT_EQ(ResultEvaluation::GetResultStar(Stack(3, Good()), course), 2);
    EXPECT_EQ(ResultEvaluation::GetResultStar(Stack(2, Good()), course), 1);

    // Now the number decides alone: 2 bad of 22 are only 9 %, yet they reach the lowered limit.
    // The 20 good items, twice what the course offered, do not make up for it.
    ConfigData::SetLocalValue(Config::Star0BadFoodNum, 2);
    EXPECT_EQ(ResultEvaluation::GetResultStar(Stack(20, Good(), Stack(2, Bad())), course), 0);
}

TEST_F(ResultEvaluationTest, AHotFaceCostsAStarWhenTuned) {
    ConfigData::SetLocalValue(Config::HotFaceDeductStar, true);
    // The star is taken off after the normal count. In the first row 10 good of 10 earn 3 stars
    // and 3 hot of 10 cost one. In the third, 4 good of 10 earn 1 star, and although half the
    // stack is hot it does not drop to 0. An empty stack has no hot share, so nothing is deducted.
    const std::vector<StarCase> cases = {
        {"3 becomes 2", Stack(7, Good(), Stack(3, Pepper())), 10, 2},
        {"2 becomes 1", Stack(3, Good(), Stack(2, Pepper())), 10, 1},
        {"1 stays 1", Stack(2, Good(), Stack(2, Pepper())), 10, 1},
        {"a painted tomato is hot", Stack(7, Good(), Stack(3, PaintedTomato())), 10, 2},
        {"below the hot share", Stack(8, Good(), Stack(2, Pepper())), 10, 3},
        {"empty stack keeps its stars", {}, 0, 3},
    };
    for (const StarCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResultEvaluation::GetResultStar(c.stack, Stack(c.courseGood, Good())), c.stars);
    }
}

TEST_F(ResultEvaluationTest, FaceType) {
    struct Case {
        const char* name;
        std::vector<Item> stack;
        bool hotExtra;
        ResultType face;
    };
    // Yucky is decided before hot, so one poop on top of ten peppers still gives YUCKY. The hot
    // share starts at 3 of 10; 2 of 7 (28.6 %) is too little. The stacks of 9 and 10 peppers are
    // both entirely hot, so it is the number of hot items that separates HOT from HOT_EX, and only
    // with the option on.
    const std::vector<Case> cases = {
        {"poop", Stack(5, Good(), {Bad(FoodType::POOP)}), false, ResultType::YUCKY},
        {"3 of 10 hot is hot", Stack(7, Good(), Stack(3, Pepper())), false, ResultType::HOT},
        {"2 of 7 hot is not", Stack(5, Good(), Stack(2, Pepper())), false, ResultType::SUCCESS},
        {"painted tomatoes", Stack(7, Good(), Stack(3, PaintedTomato())), false, ResultType::HOT},
        {"10 hot without the extra", Stack(10, Pepper()), false, ResultType::HOT},
        {"10 hot with the extra", Stack(10, Pepper()), true, ResultType::HOT_EX},
        {"9 hot with the extra", Stack(9, Pepper()), true, ResultType::HOT},
        {"extra hot of a yucky stack", Stack(10, Pepper(), {Bad(FoodType::POOP)}), true,
         ResultType::YUCKY},
        {"empty stack", {}, false, ResultType::SUCCESS},
    };
    const std::vector<Item> course = Stack(10, Good());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DebugOptions::Current().GoalHeadHotExtra = c.hotExtra;
        EXPECT_EQ(ResultEvaluation::GetResultFaceType(c.stack, course), c.face);
    }
}

TEST_F(ResultEvaluationTest, PepperColour) {
    struct Case {
        int r, g, y;
        HotType hot;
    };
    // The largest count wins, and ties go to red first, then green, then yellow: 3, 3, 2 is red
    // and 1, 3, 3 is green. Without peppers the answer is red.
    const std::vector<Case> cases = {
        {3, 3, 2, HotType::Red},    {1, 3, 3, HotType::Green}, {1, 2, 3, HotType::Yellow},
        {0, 0, 0, HotType::Red},    {2, 2, 2, HotType::Red},   {0, 1, 0, HotType::Green},
        {0, 0, 1, HotType::Yellow}, {2, 0, 2, HotType::Red},   {2, 0, 3, HotType::Yellow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.r) + " red, " + std::to_string(c.g) + " green, " +
                     std::to_string(c.y) + " yellow");
        std::vector<Item> stack = Stack(c.r, Pepper(FoodType::HOTPEPPER));
        for (const Item& i : Stack(c.g, Pepper(FoodType::HOTPEPPER_GREEN))) stack.push_back(i);
        for (const Item& i : Stack(c.y, Pepper(FoodType::HOTPEPPER_YELLOW))) stack.push_back(i);
        // Painted tomatoes are hot but no pepper.
        for (const Item& i : Stack(5, PaintedTomato())) stack.push_back(i);
        EXPECT_EQ(ResultEvaluation::GetHotType(stack), c.hot);
    }
}

TEST_F(ResultEvaluationTest, ZeroStarsClearTheLevelUnlessTunedToFail) {
    // With the default tuning a result of 0 stars still clears the level, and a cleared level
    // shows at least 1 star. Once Star0GameOver is set, 0 stars fail, 1 star still clears, and the
    // failed level shows its 0.
    EXPECT_TRUE(ResultEvaluation::IsStageClear(0));
    EXPECT_EQ(ResultEvaluation::ShownStar(0, true), 1);
    EXPECT_EQ(ResultEvaluation::ShownStar(2, true), 2);
    ConfigData::SetLocalValue(Config::Star0GameOver, true);
    EXPECT_FALSE(ResultEvaluation::IsStageClear(0));
    EXPECT_TRUE(ResultEvaluation::IsStageClear(1));
    EXPECT_EQ(ResultEvaluation::ShownStar(0, false), 0);
}

// Needs no fixture, since the coins, the clear flag and the roulette flag are all passed in.
TEST(ResultEvaluationRewardTest, WhatTheResultOffers) {
    using Plan = ResultEvaluation::RewardPlan;
    struct Case {
        const char* name;
        int coin;
        bool clear, roulette;
        Plan plan;
    };
    // The first flag needs a clear, the roulette and coins to win. Without the roulette, 50 coins
    // set the second and third flags, while 0 coins leave just the third. A failed level sets only
    // the last, whatever the roulette setting is.
    const std::vector<Case> cases = {
        {"roulette", 50, true, true, {true, false, false, false}},
        {"next button with the reward", 50, true, false, {false, true, true, false}},
        // The reward table's 0 would leave no button with the roulette on.
        {"0 coins with the roulette", 0, true, true, {false, false, true, false}},
        {"0 coins without the roulette", 0, true, false, {false, false, true, false}},
        {"failed", 0, false, true, {false, false, false, true}},
        {"failed without the roulette", 0, false, false, {false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResultEvaluation::PlanReward(c.coin, c.clear, c.roulette), c.plan);
    }
}

}  // namespace
