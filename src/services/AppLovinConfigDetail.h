/*
 * Plain data for one platform, filled through Reflect; AppLovinConfig keeps two of these and picks
 * one.
 */
#pragma once

#include <string>

#include "engine/content/Reflection.h"
#include "engine/core/Color.h"

// One platform's advertisement units.
struct AppLovinConfigDetail {
    std::string bannerAdUnitId;
    // Opaque black unless the asset authors another colour.
    sw::Color bannerBackgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;

    static void Reflect(sw::Fields<AppLovinConfigDetail>& f) {
        f.Field("bannerAdUnitId", &AppLovinConfigDetail::bannerAdUnitId)
            .Field("bannerBackgroundColor", &AppLovinConfigDetail::bannerBackgroundColor)
            .Field("interstitialAdUnitId", &AppLovinConfigDetail::interstitialAdUnitId)
            .Field("rewardedAdUnitId", &AppLovinConfigDetail::rewardedAdUnitId);
    }
};
