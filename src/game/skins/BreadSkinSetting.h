#pragma once

#include <string_view>
#include <vector>

#include "engine/content/Reflection.h"
#include "game/skins/BreadSkin.h"
#include "game/skins/BreadSkinPackSet.h"

// The bread skin catalogue, the settings asset "BreadSkinSetting".
struct BreadSkinSetting {
    static constexpr const char* kResourceName = "BreadSkinSetting";

    std::vector<BreadSkin> SettingList;
    std::vector<BreadSkinPackSet> SkinPackList;

    // Loaded on first use and kept; null (and a logged error) when the asset is missing or
    // malformed.
    static const BreadSkinSetting* Instance();

    // The first skin with this id (ordinal comparison), or null.
    const BreadSkin* GetBreadSkin(std::string_view id) const;
    // The first pack with this id, or null.
    const BreadSkinPackSet* GetBreadSkinPackSet(std::string_view packId) const;

    static void Reflect(sw::Fields<BreadSkinSetting>& f) {
        f.Field("SettingList", &BreadSkinSetting::SettingList)
            .Field("SkinPackList", &BreadSkinSetting::SkinPackList);
    }
};
