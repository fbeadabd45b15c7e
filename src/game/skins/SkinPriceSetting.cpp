/*
 * Finds the prices for a rarity in two steps: the tuning value picks a set, then that set is
 * searched for the rarity. The result points into the loaded settings, so the caller must not free
 * it.
 */
#include "game/skins/SkinPriceSetting.h"

#include <string>

#include "data/OptionSetting.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"

const SkinPriceSetting* SkinPriceSetting::Instance() {
    return sw::Content::Settings<SkinPriceSetting>(kResourceName);
}

const std::vector<int32_t>* SkinPriceSetting::GetSkinPriceList(SkinRarity rarity) const {
    const int bank = OptionSetting::SkinPriceBank();
    // With two sets, banks 0 and 1 pass. The sign is tested before the cast to an unsigned size.
    if (bank < 0 || static_cast<size_t>(bank) >= SkinPriceSetList.size()) {
        sw::Log::Error("SkinPriceSetting: SkinPriceBank " + std::to_string(bank) +
                       " is not one of the " + std::to_string(SkinPriceSetList.size()) +
                       " price sets");
        return nullptr;
    }
    for (const SkinPriceList& list : SkinPriceSetList[static_cast<size_t>(bank)].PriceSetList)
        if (list.Rarity == rarity) return &list.PriceList;
    sw::Log::Error("SkinPriceSetting: price set " + std::to_string(bank) + " has no prices for " +
                   std::string(sw::EnumToString(rarity)));
    return nullptr;
}
