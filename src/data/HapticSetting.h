#pragma once

#include <vector>

#include "data/HapticSettingSet.h"
#include "engine/content/Reflection.h"
#include "engine/platform/HapticPattern.h"

// Which vibration each game event plays: one HapticSettingSet per bank, the bank chosen by
// the tuning key HapticPatternBank at every call. Settings asset "HapticSetting".
struct HapticSetting {
    static constexpr const char* kAssetName = "HapticSetting";

    std::vector<HapticSettingSet> HapticSettingSetList;

    // The asset, loaded on first use; an empty list (after the loader's error) when it is
    // missing or malformed.
    static const HapticSetting& Instance();
    // The set of the current bank. A bank outside the list logs an error and gives a new
    // set's patterns.
    static const HapticSettingSet& GetCurrentHapticSettingSet();
    static sw::HapticPattern GetFoodGood();
    static sw::HapticPattern GetFoodBad();
    static sw::HapticPattern DropFood();
    static sw::HapticPattern DropAllFood();

    static void Reflect(sw::Fields<HapticSetting>& f) {
        f.Field("HapticSettingSetList", &HapticSetting::HapticSettingSetList);
    }
};
