/*
 * Turns a star count into coins through the loaded StarCoin table.
 */
#include "game/skins/RewardSetting.h"

#include <string>

#include "engine/content/Content.h"
#include "engine/core/Log.h"

const RewardSetting* RewardSetting::Instance() {
    return sw::Content::Settings<RewardSetting>(kResourceName);
}

int32_t RewardSetting::GetStarCoin(int star) const {
    // With four entries, 0 to 3 pass and 4 is logged and pays 0.
    if (star < 0 || static_cast<size_t>(star) >= StarCoin.size()) {
        sw::Log::Error("RewardSetting: no StarCoin entry for " + std::to_string(star) + " stars");
        return 0;
    }
    return StarCoin[static_cast<size_t>(star)];
}
