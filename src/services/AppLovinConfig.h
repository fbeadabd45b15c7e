/*
 * Holds one block of advertisement settings per platform and routes each getter through Current(),
 * so callers need no platform checks of their own. The getters return references into this object,
 * which must outlive them.
 */
#pragma once

#include <string>

#include "engine/content/Reflection.h"
#include "engine/core/Color.h"
#include "services/AppLovinConfigDetail.h"

// The advertisement network's configuration, authored on the services root. The getters
// answer for the platform the game runs on.
struct AppLovinConfig {
    std::string key;
    AppLovinConfigDetail android;
    AppLovinConfigDetail ios;

    const std::string& BannerAdUnitId() const { return Current().bannerAdUnitId; }
    const sw::Color& BannerBackgroundColor() const { return Current().bannerBackgroundColor; }
    const std::string& InterstitialAdUnitId() const { return Current().interstitialAdUnitId; }
    const std::string& RewardedAdUnitId() const { return Current().rewardedAdUnitId; }

    // Decided by the compiler's target macro, so the answer is fixed for a given build.
    static constexpr bool RunsOnAndroid() {
#if defined(__ANDROID__)
        return true;
#else
        return false;
#endif
    }

    static void Reflect(sw::Fields<AppLovinConfig>& f) {
        f.Field("key", &AppLovinConfig::key)
            .Field("android", &AppLovinConfig::android)
            .Field("ios", &AppLovinConfig::ios);
    }

private:
    // Every target other than Android, desktop builds included, reads the ios block.
    const AppLovinConfigDetail& Current() const {
        return RunsOnAndroid() ? android : ios;
    }
};
