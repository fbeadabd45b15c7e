#pragma once

#include <string_view>
#include <vector>

#include "engine/content/Reflection.h"
#include "game/skins/FaceSkin.h"

// The face skin catalogue, the settings asset "FaceSkinSetting".
struct FaceSkinSetting {
    static constexpr const char* kResourceName = "FaceSkinSetting";

    std::vector<FaceSkin> SettingList;

    // Loaded on first use and kept; null (and a logged error) when the asset is missing or
    // malformed.
    static const FaceSkinSetting* Instance();

    // The first skin with this id (ordinal comparison), or null.
    const FaceSkin* GetFaceSkin(std::string_view id) const;

    static void Reflect(sw::Fields<FaceSkinSetting>& f) {
        f.Field("SettingList", &FaceSkinSetting::SettingList);
    }
};
