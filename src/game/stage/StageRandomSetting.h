#pragma once

#include <vector>

#include "engine/content/Content.h"
#include "engine/content/Reflection.h"
#include "game/runner/FoodType.h"

// What random courses are built from (settings asset "StageRandomSetting").
class StageRandomSetting {
public:
    static constexpr const char* StageRandomSettingResourceName = "StageRandomSetting";

    std::vector<sw::TemplateRef> StraightBlockList;
    std::vector<sw::TemplateRef> LeftBlockList;
    std::vector<sw::TemplateRef> RightBlockList;
    // The food of the food points of random courses.
    std::vector<FoodType> FoodList;
    // Random blocks per course.
    int MaxBlockNum = 0;

    static void Reflect(sw::Fields<StageRandomSetting>& f) {
        f.Field("StraightBlockList", &StageRandomSetting::StraightBlockList)
            .Field("LeftBlockList", &StageRandomSetting::LeftBlockList)
            .Field("RightBlockList", &StageRandomSetting::RightBlockList)
            .Field("FoodList", &StageRandomSetting::FoodList)
            .Field("MaxBlockNum", &StageRandomSetting::MaxBlockNum);
    }

    // Loaded on first use and kept; loaded again once the asset cache was dropped. Null (and
    // an error log) when the asset is missing or malformed.
    static const StageRandomSetting* Instance();
};
