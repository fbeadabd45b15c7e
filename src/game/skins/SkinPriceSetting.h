#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/Reflection.h"
#include "game/skins/SkinPriceSet.h"
#include "game/skins/SkinRarity.h"

// Unlock prices in alternative sets, the settings asset "SkinPriceSetting". The tuning value
// SkinPriceBank picks the set by direct index.
struct SkinPriceSetting {
    static constexpr const char* kResourceName = "SkinPriceSetting";

    std::vector<SkinPriceSet> SkinPriceSetList;

    // Loaded on first use and kept; null (and a logged error) when the asset is missing or
    // malformed.
    static const SkinPriceSetting* Instance();

    // The prices of the first list of that rarity in set SkinPriceBank. Null, with a logged
    // error, when the bank is not a set or the set has no list for the rarity.
    const std::vector<int32_t>* GetSkinPriceList(SkinRarity rarity) const;

    static void Reflect(sw::Fields<SkinPriceSetting>& f) {
        f.Field("SkinPriceSetList", &SkinPriceSetting::SkinPriceSetList);
    }
};
