/*
 * Selects the active skin order by a tuning value, read again on each call; a bad index is
 * rejected, not wrapped.
 */
#include "game/skins/MysteriousSkinSetting.h"

#include <string>

#include "data/OptionSetting.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"

const MysteriousSkinSetting* MysteriousSkinSetting::Instance() {
    return sw::Content::Settings<MysteriousSkinSetting>(kResourceName);
}

const SkinOrder* MysteriousSkinSetting::CurrentOrder() const {
    const int bank = OptionSetting::MysteriousOrderBank();
    // With 3 orders, 0 to 2 pass while -1 and 3 give null; an empty list rejects every index.
    if (bank < 0 || static_cast<size_t>(bank) >= SkinOrderList.size()) {
        sw::Log::Error("MysteriousSkinSetting: MysteriousOrderBank " + std::to_string(bank) +
                       " is not one of the " + std::to_string(SkinOrderList.size()) + " orders");
        return nullptr;
    }
    return &SkinOrderList[static_cast<size_t>(bank)];
}
