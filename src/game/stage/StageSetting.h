#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/Reflection.h"
#include "game/runner/FoodType.h"

// One named block-built course: its blocks in course order and the food of its food points.
struct StageSetting {
    // An authoring label of the course's background; nothing depends on it.
    enum class BackGroundType : int32_t { Sea = 0, Cloud = 1, Lava = 2 };

    // The course id that stage orders use.
    std::string ID;
    BackGroundType BackGround = BackGroundType::Sea;
    // Food point Index k receives the k-th entry.
    std::vector<FoodType> FoodList;
    // Block templates, in course order.
    std::vector<sw::TemplateRef> BlockList;

    static void Reflect(sw::Fields<StageSetting>& f) {
        f.Field("ID", &StageSetting::ID)
            .Field("BackGround", &StageSetting::BackGround)
            .Field("FoodList", &StageSetting::FoodList)
            .Field("BlockList", &StageSetting::BlockList);
    }
};

SW_ENUM_NAMES(StageSetting::BackGroundType, {"Sea", StageSetting::BackGroundType::Sea},
              {"Cloud", StageSetting::BackGroundType::Cloud},
              {"Lava", StageSetting::BackGroundType::Lava})
