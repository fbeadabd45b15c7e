#pragma once

#include <cstdint>
#include <span>

#include "game/results/ResultFace.h"
#include "game/runner/FoodType.h"

// The judgement of a finished sandwich: stars, the taster's face and the dominant pepper,
// and what the result offers next. Tuning values are read at every call.
class ResultEvaluation {
public:
    // What the judgement needs of one food item.
    struct Item {
        ::FoodType FoodType = ::FoodType::TOMATO;
        bool IsBad = false;
        // A pepper, or an item painted more than once.
        bool IsHot = false;
    };

    // Hot items at which the extra-hot face can show.
    static constexpr int32_t kHotExtraNum = 10;

    // Stars 0 to 3 of the stack (bottom first, no bread) against the course's food.
    static int32_t GetResultStar(std::span<const Item> getFoodlist,
                                 std::span<const Item> allFoodlist);
    static ResultFace::ResultType GetResultFaceType(std::span<const Item> getFoodlist,
                                                    std::span<const Item> allFoodlist);
    static ResultFace::HotType GetHotType(std::span<const Item> getFoodlist);

    // A level is cleared unless 0 stars fail it (Star0GameOver).
    static bool IsStageClear(int32_t star);
    // The stars shown: a cleared level shows at least one.
    static int32_t ShownStar(int32_t star, bool stageClear);

    // What the result offers once the stars are shown.
    struct RewardPlan {
        bool ShowRoulette = false;
        // The reward and the advertisement button that multiplies it.
        bool ShowRewardCoin = false;
        bool OpenNextButton = false;
        bool OpenContinueButton = false;
        bool operator==(const RewardPlan&) const = default;
    };
    // `coin` is the reward table's entry for the stars shown. An entry of 0 with the
    // roulette on would leave a cleared level without a button, so it then gets the Next
    // button (paying nothing) in place of the roulette.
    static RewardPlan PlanReward(int32_t coin, bool stageClear, bool roulette);
};
