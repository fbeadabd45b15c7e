#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/Reflection.h"

// Coin rewards, the settings asset "RewardSetting".
struct RewardSetting {
    static constexpr const char* kResourceName = "RewardSetting";

    // Base reward of a result by the number of stars shown (0 to 3).
    std::vector<int32_t> StarCoin;
    // Multiplier of the result's advertisement button.
    int32_t ResultAdCoinPow = 1;
    // Coins paid by the skin window's advertisement button.
    int32_t SkinAdCoin = 0;

    // Loaded on first use and kept; null (and a logged error) when the asset is missing or
    // malformed.
    static const RewardSetting* Instance();

    // StarCoin[star]; 0 with a logged error for a star count outside the table.
    int32_t GetStarCoin(int star) const;

    static void Reflect(sw::Fields<RewardSetting>& f) {
        f.Field("StarCoin", &RewardSetting::StarCoin)
            .Field("ResultAdCoinPow", &RewardSetting::ResultAdCoinPow)
            .Field("SkinAdCoin", &RewardSetting::SkinAdCoin);
    }
};
