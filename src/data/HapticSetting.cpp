/*
 * Picks the vibration pattern for a food event: each getter asks for the current bank's set and
 * returns one of its fields. Bank and asset are looked up again at every call, so a change of
 * either takes effect at the next event.
 */
#include "data/HapticSetting.h"

#include <string>

#include "data/OptionSetting.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"

const HapticSetting& HapticSetting::Instance() {
    // Not kept here: the content cache owns the asset (and may be cleared).
    if (const HapticSetting* loaded = sw::Content::Settings<HapticSetting>(kAssetName))
        return *loaded;
    // Lives as long as the process, so the returned reference stays valid. Its set list is empty,
    // which puts every bank outside it.
    static const HapticSetting missing;
    return missing;
}

const HapticSettingSet& HapticSetting::GetCurrentHapticSettingSet() {
    const std::vector<HapticSettingSet>& sets = Instance().HapticSettingSetList;
    const int bank = OptionSetting::HapticPatternBank();
    // With 2 sets, banks 0 and 1 are taken; 2 and -1 fall through to the default patterns.
    if (bank >= 0 && static_cast<size_t>(bank) < sets.size())
        return sets[static_cast<size_t>(bank)];
    sw::Log::Error("HapticPatternBank " + std::to_string(bank) + " is outside the " +
                   std::to_string(sets.size()) +
                   " sets of HapticSetting; the default patterns are used");
    static const HapticSettingSet fallback;
    return fallback;
}

sw::HapticPattern HapticSetting::GetFoodGood() {
    return GetCurrentHapticSettingSet().GetFoodGood;
}
sw::HapticPattern HapticSetting::GetFoodBad() {
    return GetCurrentHapticSettingSet().GetFoodBad;
}
sw::HapticPattern HapticSetting::DropFood() {
    return GetCurrentHapticSettingSet().DropFood;
}
sw::HapticPattern HapticSetting::DropAllFood() {
    return GetCurrentHapticSettingSet().DropAllFood;
}
