#pragma once

#include <vector>

#include "engine/content/Reflection.h"
#include "game/skins/SkinOrder.h"

// The orders in which the mysterious bonus offers secret skins, the settings asset
// "MysteriousSkinSetting". The tuning value MysteriousOrderBank picks one by direct index.
struct MysteriousSkinSetting {
    static constexpr const char* kResourceName = "MysteriousSkinSetting";

    std::vector<SkinOrder> SkinOrderList;

    // Loaded on first use and kept; null (and a logged error) when the asset is missing or
    // malformed.
    static const MysteriousSkinSetting* Instance();

    // SkinOrderList[MysteriousOrderBank]; null, with a logged error, outside the list.
    const SkinOrder* CurrentOrder() const;

    static void Reflect(sw::Fields<MysteriousSkinSetting>& f) {
        f.Field("SkinOrderList", &MysteriousSkinSetting::SkinOrderList);
    }
};
