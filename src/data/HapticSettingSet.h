/*
 * Holds one choice of vibration per food event and lists the fields by name for the content
 * reader.
 */
#pragma once

#include <string>

#include "engine/content/Reflection.h"
#include "engine/platform/HapticPattern.h"

// The vibration patterns of one bank of HapticSetting.
struct HapticSettingSet {
    std::string Comment;
    // These initial values are also the fallback patterns HapticSetting gives for a bank outside
    // its list.
    sw::HapticPattern GetFoodGood = sw::HapticPattern::LightImpact;
    sw::HapticPattern GetFoodBad = sw::HapticPattern::HeavyImpact;
    sw::HapticPattern DropFood = sw::HapticPattern::MediumImpact;
    sw::HapticPattern DropAllFood = sw::HapticPattern::HeavyImpact;

    static void Reflect(sw::Fields<HapticSettingSet>& f) {
        // The texts are the keys used in the asset, so renaming one means changing the content
        // with it.
        f.Field("Comment", &HapticSettingSet::Comment)
            .Field("GetFoodGood", &HapticSettingSet::GetFoodGood)
            .Field("GetFoodBad", &HapticSettingSet::GetFoodBad)
            .Field("DropFood", &HapticSettingSet::DropFood)
            .Field("DropAllFood", &HapticSettingSet::DropAllFood);
    }
};
