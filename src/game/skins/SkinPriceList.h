#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/Reflection.h"
#include "game/skins/SkinRarity.h"

// Prices of unlocks on pages of one rarity: entry k is the price when k skins of the page are
// already owned.
struct SkinPriceList {
    SkinRarity Rarity = SkinRarity::Common;
    std::vector<int32_t> PriceList;

    static void Reflect(sw::Fields<SkinPriceList>& f) {
        f.Field("Rarity", &SkinPriceList::Rarity).Field("PriceList", &SkinPriceList::PriceList);
    }
};
