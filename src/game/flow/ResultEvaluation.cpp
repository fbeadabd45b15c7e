/*
 * Judges a stack by tallying its items and comparing counts and shares with the option values,
 * keeping no state between calls. The star count comes first: it decides whether the level is
 * cleared, and GetResultFaceType recomputes it so that zero stars and the yucky face go together.
 * ShownStar and PlanReward then turn the outcome into what is displayed.
 */
#include "game/flow/ResultEvaluation.h"

#include "data/DebugOptions.h"
#include "data/OptionSetting.h"

namespace {

// Each item is either bad or good, so bad + good == n; poop and hot are counted on top and may
// overlap with both.
struct Counts {
    int32_t n = 0;
    int32_t bad = 0;
    int32_t poop = 0;
    int32_t good = 0;
    int32_t hot = 0;
};

Counts CountStack(std::span<const ResultEvaluation::Item> items) {
    Counts c;
    for (const ResultEvaluation::Item& item : items) {
        ++c.n;
        if (item.IsBad)
            ++c.bad;
        else
            ++c.good;
        if (item.FoodType == FoodType::POOP) ++c.poop;
        if (item.IsHot) ++c.hot;
    }
    return c;
}

int32_t CountGood(std::span<const ResultEvaluation::Item> items) {
    int32_t good = 0;
    for (const ResultEvaluation::Item& item : items)
        if (!item.IsBad) ++good;
    return good;
}

// Shares are single precision, as the tuning rates are; an empty stack gives NaN, which
// fails every comparison.
float Share(int32_t count, int32_t n) {
    return static_cast<float>(count) / static_cast<float>(n);
}

float Rate(float percent) {
    return percent / 100.0f;
}

bool IsHotFace(const Counts& c) {
    return Share(c.hot, c.n) >= Rate(OptionSetting::HotFaceRate());
}

}  // namespace

int32_t ResultEvaluation::GetResultStar(std::span<const Item> getFoodlist,
                                        std::span<const Item> allFoodlist) {
    const Counts c = CountStack(getFoodlist);
    if (c.poop >= 1) return 0;
    if (c.bad >= OptionSetting::Star0BadFoodNum()) return 0;
    // For an empty stack the share is NaN, so this test does not fail it and the star thresholds
    // below decide.
    if (Share(c.bad, c.n) >= Rate(OptionSetting::Star0BadFoodRate())) return 0;

    const auto goodAll = static_cast<float>(CountGood(allFoodlist));
    const auto good = static_cast<float>(c.good);
    int32_t star = 1;
    // The highest threshold is tested first. With a rate of 50 and 20 good items on the course, 10
    // collected are enough; a course without good food has a threshold of 0, which gives three
    // stars.
    if (Rate(OptionSetting::Star3GoodFoodRate()) * goodAll <= good)
        star = 3;
    else if (Rate(OptionSetting::Star2GoodFoodRate()) * goodAll <= good)
        star = 2;

    // A hot face costs one star but never the last: 3 becomes 2, while 2 and 1 both end at 1.
    if (OptionSetting::HotFaceDeductStar() && IsHotFace(c)) star = star == 3 ? 2 : 1;
    return star;
}

ResultFace::ResultType ResultEvaluation::GetResultFaceType(std::span<const Item> getFoodlist,
                                                           std::span<const Item> allFoodlist) {
    if (GetResultStar(getFoodlist, allFoodlist) == 0) return ResultFace::ResultType::YUCKY;
    const Counts c = CountStack(getFoodlist);
    // This is a count, not a share, and it is tested before the share so that the extra-hot face
    // wins when both hold.
    if (c.hot >= kHotExtraNum && DebugOptions::Current().GoalHeadHotExtra)
        return ResultFace::ResultType::HOT_EX;
    return IsHotFace(c) ? ResultFace::ResultType::HOT : ResultFace::ResultType::SUCCESS;
}

ResultFace::HotType ResultEvaluation::GetHotType(std::span<const Item> getFoodlist) {
    int32_t r = 0;
    int32_t g = 0;
    int32_t y = 0;
    for (const Item& item : getFoodlist) {
        // Other hot food reaches the default case and has no say in the colour.
        if (!item.IsHot) continue;
        switch (item.FoodType) {
            case FoodType::HOTPEPPER:
                ++r;
                break;
            case FoodType::HOTPEPPER_GREEN:
                ++g;
                break;
            case FoodType::HOTPEPPER_YELLOW:
                ++y;
                break;
            default:
                break;
        }
    }
    // Ties favour red, then green: r=2, g=2, y=2 gives Red and r=1, g=2, y=2 gives Green. With no
    // hot peppers at all the result is Red.
    if (r >= g) return y > r ? ResultFace::HotType::Yellow : ResultFace::HotType::Red;
    return y > g ? ResultFace::HotType::Yellow : ResultFace::HotType::Green;
}

bool ResultEvaluation::IsStageClear(int32_t star) {
    return star > 0 || !OptionSetting::Star0GameOver();
}

int32_t ResultEvaluation::ShownStar(int32_t star, bool stageClear) {
    return stageClear && star == 0 ? 1 : star;
}

ResultEvaluation::RewardPlan ResultEvaluation::PlanReward(int32_t coin, bool stageClear,
                                                          bool roulette) {
    RewardPlan plan;
    if (coin >= 1) {
        plan.ShowRoulette = roulette;
        plan.ShowRewardCoin = !roulette;
    }
    // Next waits while the roulette is shown; a failed level gets Continue whether or not there is
    // a reward.
    if (stageClear)
        plan.OpenNextButton = !plan.ShowRoulette;
    else
        plan.OpenContinueButton = true;
    return plan;
}
